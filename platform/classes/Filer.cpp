// Writing and reading the binary component stream.
//
// Writing:  TStream::WriteComponent → TWriter::WriteDescendent → WriteSignature → WriteComponent
//           (csWriting around TComponent::WriteState) → WriteData: prefix, class and name,
//           WriteProperties (published, stored and not default → WriteProperty; then
//           DefineProperties) and the children from GetChildren, each against its ancestor.
// Reading:  TStream::ReadComponent → TReader::ReadRootComponent → ReadSignature, header, root's
//           TComponent::ReadState → ReadData: ReadProperty until the end of the list (published
//           property first, DefineProperties second), then ReadComponent for each child (which
//           creates it, names it and calls its ReadState) → FixupReferences → Loaded on every
//           component read, root first. On failure the components keep no loading state, a root
//           the reader made is freed, and nothing waits for a reference.
// Safety:   every length is checked against what is left of the stream before anything is
//           allocated, nesting is bounded, and every loop consumes bytes.
#include "platform/classes/Filer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/classes/Collection.h"
#include "platform/classes/FilerStrings.h"
#include "platform/classes/Streams.h"
#include "platform/classes/Strings.h"
#include "platform/classes/TextCodec.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TFiler);
VESK_IMPLEMENT_CLASS(TWriter);
VESK_IMPLEMENT_CLASS(TReader);

namespace {

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
// TDepthGuard counts nested components, collections and skipped values together against this
// bound. Level 100 is accepted and level 101 throws.
constexpr int kMaxDepth = 100;

// The 10-byte x87 extended type: 64-bit mantissa with explicit integer bit, 15-bit exponent.
double ExtendedToDouble(const uint8_t* b) {
    // The bytes are little-endian, so the loop starts at the highest one. For 1.0 the mantissa is
    // 2^63 and the exponent 16383, and ldexp(2^63, 16383 - 16383 - 63) gives 1 again.
    uint64_t mant = 0;
    for (int i = 7; i >= 0; --i) mant = (mant << 8) | b[i];
    const int se = b[8] | (b[9] << 8);
    const bool neg = (se & 0x8000) != 0;
    const int exp = se & 0x7FFF;
    double v;
    // In the infinity case, the shift drops the explicit integer bit, so a mantissa with no
    // fraction bits means infinity and one with fraction bits means NaN. Zero is tested first
    // because its exponent field carries no scale.
    if (exp == 0 && mant == 0) v = 0.0;
    else if (exp == 0x7FFF) v = (mant << 1) == 0 ? HUGE_VAL : std::nan("");
    else v = std::ldexp(static_cast<double>(mant), exp - 16383 - 63);
    return neg ? -v : v;
}

// Works with frexp and so does not depend on the host having an 80-bit type. For 1.0, frexp yields
// m = 0.5 and e = 1: the mantissa becomes 2^63 and the exponent 1 - 1 + 16383 = 16383. A double
// has 53 significant bits, so the 64-bit mantissa holds it without rounding.
void DoubleToExtended(double d, uint8_t* b) {
    std::memset(b, 0, 10);
    // signbit also sees the sign of negative zero, which a comparison with 0 would lose.
    int se = std::signbit(d) ? 0x8000 : 0;
    uint64_t mant = 0;
    if (std::isnan(d)) {
        se |= 0x7FFF;
        mant = 0xC000000000000000ull;
    } else if (std::isinf(d)) {
        se |= 0x7FFF;
        mant = 0x8000000000000000ull;
    } else if (d != 0.0) {
        int e = 0;
        const double m = std::frexp(std::fabs(d), &e);  // 0.5 <= m < 1
        mant = static_cast<uint64_t>(std::ldexp(m, 64));
        se |= (e - 1 + 16383) & 0x7FFF;
    }
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mant >> (8 * i));
    b[8] = static_cast<uint8_t>(se);
    b[9] = static_cast<uint8_t>(se >> 8);
}

// Finds a name for error messages. A component gives its name, or its class when it is nameless;
// other objects give their name path, such as a collection item with its index.
String InstanceName(TPersistent* Instance) {
    if (!Instance) return String();
    if (auto* c = dynamic_cast<TComponent*>(Instance)) return c->GetName().empty() ? c->ClassName() : c->GetName();
    const String path = Instance->GetNamePath();
    return path.empty() ? Instance->ClassName() : path;
}

bool IsIntTag(TValueType v) { return v == vaInt8 || v == vaInt16 || v == vaInt32 || v == vaInt64; }

// Whether Instance is Target or lies below it through GetOwner (sub-objects, items).
bool BelongsTo(TPersistent* Instance, TPersistent* Target) {
    // The owner chain is followed for at most 64 steps, so a cycle among owners cannot hang the
    // reader.
    int guard = 0;
    for (TPersistent* p = Instance; p && guard < 64; p = p->GetOwner(), ++guard)
        if (p == Target) return true;
    return false;
}

// Collects the component and everything owned below it. A component already in the set ends the
// branch, so it is visited once.
void CollectOwned(TComponent* c, std::unordered_set<TComponent*>& out) {
    if (!out.insert(c).second) return;
    for (int i = 0; i < c->GetComponentCount(); ++i) CollectOwned(c->GetComponent(i), out);
}

bool IsComponentClass(const TClassInfo* ci) { return ci && ci->InheritsFrom(TComponent::StaticClass()); }

}  // namespace

// ============================================================================================
// TWriter
// ============================================================================================

void TWriter::SetRoot(TComponent* Value) {
    // The lookup root is what ComponentReference writes as Owner and what method pointers are
    // compared with, so it has to be set before any property is written.
    FRoot = Value;
    FLookupRoot = Value;
}

void TWriter::Write(const void* Buffer, int64_t Count) {
    if (Count > 0) FStream->WriteBuffer(Buffer, Count);
}

int64_t TWriter::GetPosition() const { return FStream->GetPosition(); }

void TWriter::WriteValue(TValueType Value) {
    const uint8_t b = Value;
    Write(&b, 1);
}

void TWriter::WriteSignature() { Write(kSignature, 4); }

// Without flags no byte is written, and the object starts directly with the length byte of its
// class name. The high four bits mark a prefix, and the low ones carry the flags. ReadPrefix
// relies on this to tell the two apart.
void TWriter::WritePrefix(TFilerFlags Flags, int AChildPos) {
    if (Flags.Empty()) return;
    const uint8_t b = static_cast<uint8_t>(0xF0 | Flags.Mask());
    Write(&b, 1);
    if (Flags.Contains(ffChildPos)) WriteInteger(AChildPos);
}

namespace {
// Emits the low byte first on any host, so the stream does not depend on the machine's byte order.
// The 16-bit value 0x012C goes out as 2C 01.
template <typename T>
void PutLE(TWriter* w, T v) {
    uint8_t b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    w->Write(b, sizeof(T));
}
}  // namespace

void TWriter::WriteObjectHeader(TFilerFlags Flags, int AChildPos, const String& ClassName, const String& Name) {
    // A class name's length byte of 0xF0 or more would be read back as a prefix. Names of up to
    // 239 bytes are therefore accepted, fewer than WriteStr alone would allow.
    if (ClassName.size() >= 0xF0) throw EWriteError(Format(SStrTooLong, ClassName.substr(0, 64)));
    WritePrefix(Flags, AChildPos);
    WriteStr(ClassName);
    WriteStr(Name);
}

// Picks the smallest tag that holds the value. 100 takes vaInt8 and one byte; 200 exceeds 127 and
// takes vaInt16 with the bytes C8 00. Negative values go out in two's complement, and the reader
// restores the sign from the width.
void TWriter::WriteInteger(int64_t Value) {
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        WriteValue(vaInt8);
        PutLE<uint8_t>(this, static_cast<uint8_t>(Value));
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        WriteValue(vaInt16);
        PutLE<uint16_t>(this, static_cast<uint16_t>(Value));
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        PutLE<uint32_t>(this, static_cast<uint32_t>(Value));
    } else {
        WriteValue(vaInt64);
        PutLE<uint64_t>(this, static_cast<uint64_t>(Value));
    }
}

// Writes a length byte and the text, without a type tag. It serves names, where the position in
// the stream already says what follows.
void TWriter::WriteStr(const String& Value) {
    if (Value.size() > 255) throw EWriteError(Format(SStrTooLong, Value.substr(0, 64)));
    const uint8_t n = static_cast<uint8_t>(Value.size());
    Write(&n, 1);
    Write(Value.data(), n);
}

// Text outside ASCII goes out as UTF-8. The two other tags are kept for ASCII because the reader
// converts their bytes from a single-byte character set, which would garble UTF-8. A 256-byte
// ASCII string no longer fits the one-byte length and takes vaLString.
void TWriter::WriteString(const String& Value) {
    if (Value.size() > UINT32_MAX) throw EWriteError(SWriteError);
    if (!codec::IsAscii(Value)) {
        WriteValue(vaUTF8String);
        PutLE<uint32_t>(this, static_cast<uint32_t>(Value.size()));
    } else if (Value.size() <= 255) {
        WriteValue(vaString);
        PutLE<uint8_t>(this, static_cast<uint8_t>(Value.size()));
    } else {
        WriteValue(vaLString);
        PutLE<uint32_t>(this, static_cast<uint32_t>(Value.size()));
    }
    Write(Value.data(), static_cast<int64_t>(Value.size()));
}

// These three words have tags of their own and no text after them. ReadIdent turns the tags back
// into the same words.
void TWriter::WriteIdent(const String& Ident) {
    if (SameText(Ident, "False")) WriteValue(vaFalse);
    else if (SameText(Ident, "True")) WriteValue(vaTrue);
    else if (SameText(Ident, "nil")) WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteFloat(double Value) {
    uint8_t b[10];
    DoubleToExtended(Value, b);
    WriteValue(vaExtended);
    Write(b, 10);
}

void TWriter::WriteDouble(double Value) {
    uint64_t bits;
    std::memcpy(&bits, &Value, 8);
    WriteValue(vaDouble);
    PutLE<uint64_t>(this, bits);
}

void TWriter::WriteSingle(float Value) {
    uint32_t bits;
    std::memcpy(&bits, &Value, 4);
    WriteValue(vaSingle);
    PutLE<uint32_t>(this, bits);
}

// Stores four decimals as a scaled integer: 12.34567 becomes 123456.7, is rounded to 123457 and
// reads back as 12.3457.
void TWriter::WriteCurrency(double Value) {
    const double scaled = std::nearbyint(Value * 10000.0);
    // The negated form also rejects NaN, for which both comparisons are false. The bounds lie just
    // inside the int64_t range, so the cast that follows is defined.
    if (!(scaled >= -9.2e18 && scaled <= 9.2e18)) throw EWriteError(SInvalidPropertyValue);
    WriteCurrencyRaw(static_cast<int64_t>(scaled));
}

void TWriter::WriteCurrencyRaw(int64_t Scaled) {
    WriteValue(vaCurrency);
    PutLE<uint64_t>(this, static_cast<uint64_t>(Scaled));
}

void TWriter::WriteDate(TDateTime Value) {
    uint64_t bits;
    std::memcpy(&bits, &Value.Value, 8);
    WriteValue(vaDate);
    PutLE<uint64_t>(this, bits);
}

// Elements are stored by name, so the stream does not depend on their numbers. With elements A, B
// and C, mask 5 has bits 0 and 2 set and writes A and C. Bits beyond the named elements are
// dropped.
void TWriter::WriteSet(uint64_t Mask, const TEnumInfo& ElementInfo) {
    std::vector<String> names;
    for (int i = 0; i < ElementInfo.Count() && i < 64; ++i)
        if (Mask & (uint64_t(1) << i)) names.push_back(ElementInfo.Names[static_cast<size_t>(i)]);
    WriteSetNames(names);
}

// An empty string ends the set, so an empty name has to be skipped; written out, it would cut off
// the names after it.
void TWriter::WriteSetNames(const std::vector<String>& Names) {
    WriteValue(vaSet);
    for (const String& n : Names)
        if (!n.empty()) WriteStr(n);
    WriteStr(String());
}

void TWriter::WriteBinary(const void* Data, int64_t Count) {
    if (Count < 0 || Count > UINT32_MAX) throw EWriteError(SWriteError);
    WriteValue(vaBinary);
    PutLE<uint32_t>(this, static_cast<uint32_t>(Count));
    Write(Data, Count);
}

// FPropPath holds the names of the sub-objects being written, each followed by a dot. With the
// path Font. and the name Size, the stream gets Font.Size.
void TWriter::WritePropName(const String& Name) { WriteStr(FPropPath + Name); }

void TWriter::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
    (void)ReadData;
    // Nothing is written without data, not even the name, because the reader expects a value after
    // every property name.
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                   bool HasData) {
    (void)ReadData;
    if (!HasData || !WriteData) return;
    // The block's length comes before its bytes, so the data is collected in memory first. If
    // WriteData throws, neither the name nor a partial block has reached the stream.
    TMemoryStream data;
    WriteData(&data);
    WritePropName(Name);
    WriteBinary(data.Memory(), data.GetSize());
}

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

// FRootAncestor stays fixed as the place to look up counterparts by name, while FAncestor follows
// the object being written. With no ancestor, values are compared with their defaults instead.
void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    SetRoot(Root);
    FRootAncestor = AAncestor;
    FAncestor = AAncestor;
    WriteSignature();
    WriteComponent(Root);
}

// The flag goes back to what it was, even on an exception, so a component that was already being
// written does not lose it halfway.
void TWriter::WriteComponent(TComponent* Component) {
    const bool wasWriting = Component->GetComponentState().Contains(csWriting);
    Component->SetWriting(true);
    ScopeExit restore([&] { Component->SetWriting(wasWriting); });
    Component->WriteState(this);
}

// Writes one object as a header, a property list and a child list. Both list ends are written even
// for empty lists, since the reader waits for two of them.
void TWriter::WriteData(TComponent* Instance) {
    TFilerFlags flags;
    if (FAncestor) flags += ffInherited;
    if (Instance->GetComponentState().Contains(csInline)) flags += ffInline;
    if (FChildPos >= 0) flags += ffChildPos;
    WriteObjectHeader(flags, FChildPos, Instance->ClassName(), Instance->GetName());
    // The position belongs to this header alone. Clearing it keeps it out of headers written
    // further down.
    FChildPos = -1;
    WriteProperties(Instance);
    WriteListEnd();
    if (!FIgnoreChildren) {
        // The ancestor's children in their order, to see which inherited ones have moved.
        std::vector<TComponent*> ancestorChildren;
        // Listed once for this parent and handed to WriteChild, which compares positions against
        // it.
        if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor); ancestor && FRootAncestor)
            ancestor->GetChildren([&](TComponent* c) { ancestorChildren.push_back(c); }, FRootAncestor);
        int index = 0;
        Instance->GetChildren([&](TComponent* Child) { WriteChild(Child, index++, ancestorChildren); }, FRoot);
    }
    WriteListEnd();
}

// Finds the child's counterpart by name among the components owned by the root ancestor. A
// counterpart of a different class is dropped: the child is then written without the inherited
// flag, and a reader creates it instead of looking for it.
void TWriter::WriteChild(TComponent* Child, int Index, const std::vector<TComponent*>& AncestorChildren) {
    TComponent* ancestor = nullptr;
    if (FRootAncestor && !Child->GetName().empty()) ancestor = FRootAncestor->FindComponent(Child->GetName());
    if (ancestor && ancestor->ClassType() != Child->ClassType()) ancestor = nullptr;
    TRestoreGuard<TPersistent*> keep(FAncestor, ancestor);
    // Property names inside a child are relative to that child, so the path of the enclosing
    // object must not leak in.
    TRestoreGuard<String> path(FPropPath, String());
    FChildPos = -1;
    if (ancestor) {
        const auto it = std::find(AncestorChildren.begin(), AncestorChildren.end(), ancestor);
        // A position is written only for an inherited child that has moved. If the ancestor has A,
        // B and this form has N, A, B, then A moved from 0 to 1 and B from 1 to 2, so both get
        // one. N has no counterpart and gets none.
        if (it != AncestorChildren.end() && it - AncestorChildren.begin() != Index) FChildPos = Index;
    }
    WriteComponent(Child);
}

void TWriter::WriteProperties(TPersistent* Instance) {
    for (const TPropInfo* p : GetPropList(Instance))
        if (p->IsStoredFor(Instance)) WriteProperty(Instance, p);
    Instance->DefineProperties(this);
}

// Builds the text that FindReference resolves when reading. The root becomes Owner, a component
// owned by the root its plain name, and a deeper one a dotted path such as Frame1.Label1. An empty
// result means that it cannot be named, for instance because an owner on the way has no name.
String TWriter::ComponentReference(TComponent* Component) const {
    if (!Component) return String();
    if (Component == FLookupRoot) return "Owner";
    if (Component->GetName().empty()) return String();
    String path = Component->GetName();
    for (TComponent* o = Component->Owner(); o; o = o->Owner()) {
        if (o == FLookupRoot) return path;
        if (o->GetName().empty()) return String();
        path = o->GetName() + "." + path;
        if (!o->Owner()) break;
    }
    // Outside this root: owner and name, for a reader that knows that root.
    TComponent* owner = Component->Owner();
    return owner && !owner->GetName().empty() ? owner->GetName() + "." + Component->GetName() : Component->GetName();
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* Prop) {
    TPersistent* ancestor = FAncestor;
    // An ancestor that does not descend from the class declaring the property has no such property
    // to read, so the default serves as the comparison.
    if (ancestor && !ancestor->InheritsFrom(Prop->Owner)) ancestor = nullptr;
    // A component held in a class property is a reference unless it is a sub-component, whose
    // properties are written as dotted names like those of any sub-object.
    bool reference = Prop->Kind == pkComponent;
    if (Prop->Kind == pkClass && IsComponentClass(Prop->PropClass)) {
        auto* held = static_cast<TComponent*>(Prop->GetObj(Instance));
        reference = !held || !held->GetComponentStyle().Contains(csSubComponent);
    }
    if (reference) {
        auto* value = static_cast<TComponent*>(Prop->GetObj(Instance));
        // With an ancestor, the value counts as unchanged when it matches the ancestor's. Without
        // one, nil is the default and stays out of the stream.
        if (ancestor ? IsDefaultPropValue(Instance, Prop, ancestor) : value == nullptr) return;
        // Reached when the ancestor refers to something and this object does not. An explicit nil
        // is needed, or the inherited reference would remain after reading.
        if (!value) {
            WritePropName(Prop->Name);
            WriteValue(vaNil);
            return;
        }
        const String name = ComponentReference(value);
        if (name.empty()) return;  // a nameless component cannot be found again
        WritePropName(Prop->Name);
        WriteIdent(name);
        return;
    }
    switch (Prop->Kind) {
        case pkInteger:
        case pkEnumeration:
        case pkSet:
        case pkBoolean:
        case pkString:
        case pkFloat: {
            if (IsDefaultPropValue(Instance, Prop, ancestor)) return;
            WritePropName(Prop->Name);
            switch (Prop->Kind) {
                case pkInteger: {
                    String ident;
                    // Some integer properties have identifiers for certain values. A value without
                    // one is written as a number, and ReadPropValue accepts both forms.
                    const TIntegerIdents* idents = FindIntegerIdents(Prop);
                    if (idents && idents->ToIdent(Prop->GetOrd(Instance), ident)) WriteIdent(ident);
                    else WriteInteger(Prop->GetOrd(Instance));
                    break;
                }
                case pkEnumeration: WriteIdent(Prop->EnumInfo->GetName(Prop->GetOrd(Instance))); break;
                case pkSet: WriteSet(static_cast<uint64_t>(Prop->GetOrd(Instance)), *Prop->EnumInfo); break;
                case pkBoolean: WriteBoolean(Prop->GetOrd(Instance) != 0); break;
                case pkString: WriteString(Prop->GetStr(Instance)); break;
                case pkFloat:
                    switch (Prop->FloatKind) {
                        case fkSingle: WriteSingle(static_cast<float>(Prop->GetFloat(Instance))); break;
                        case fkCurrency: WriteCurrency(Prop->GetFloat(Instance)); break;
                        case fkDateTime: WriteDate(TDateTime(Prop->GetFloat(Instance))); break;
                        // Double properties are written in the extended format, which holds them
                        // exactly. WriteDouble has its own tag and is not used here.
                        case fkDouble: WriteFloat(Prop->GetFloat(Instance)); break;
                    }
                    break;
                default: break;
            }
            return;
        }
        case pkClass: {
            auto* value = dynamic_cast<TPersistent*>(Prop->GetObj(Instance));
            if (!value) return;
            auto* ancestorValue = ancestor ? dynamic_cast<TPersistent*>(Prop->GetObj(ancestor)) : nullptr;
            if (auto* coll = dynamic_cast<TCollection*>(value)) {
                auto* ancestorColl = dynamic_cast<TCollection*>(ancestorValue);
                // A collection is written whole or not at all; changed items are not picked out.
                // That is why WriteCollection clears FAncestor for the items.
                if (ancestorColl && CollectionsEqual(coll, ancestorColl, FRoot, FRootAncestor)) return;
                WritePropName(Prop->Name);
                WriteCollection(coll);
                return;
            }
            // Sub-objects have no header of their own. Their properties join the owner's list
            // under dotted names, and nested sub-objects lengthen the path.
            TRestoreGuard<String> path(FPropPath, FPropPath + Prop->Name + ".");
            // Sub-properties are compared with the same sub-object of the ancestor. If there is
            // none, they are compared with their defaults.
            TRestoreGuard<TPersistent*> keep(FAncestor, ancestorValue);
            WriteProperties(value);
            return;
        }
        case pkMethod: {
            // Only a method of the root being written can be found again by name.
            const TMethod m = Prop->GetMethod ? Prop->GetMethod(Instance) : TMethod{};
            if (m && m.Data != FLookupRoot) return;
            if (IsDefaultPropValue(Instance, Prop, ancestor)) return;
            WritePropName(Prop->Name);
            // A null method gets this far only if it differs from the comparison value, so nil has
            // to be written to clear an inherited handler.
            if (m) WriteIdent(m.Code->Name);
            else WriteValue(vaNil);
            return;
        }
        case pkComponent: return;
    }
}

void TWriter::WriteCollection(TCollection* Value) {
    // Items have no counterpart to compare with. A leftover ancestor would make WriteProperties
    // drop values that the reader, which creates fresh items, could not recover.
    TRestoreGuard<TPersistent*> keep(FAncestor, nullptr);
    TRestoreGuard<String> path(FPropPath, String());
    WriteValue(vaCollection);
    if (Value)
        for (int i = 0; i < Value->GetCount(); ++i) {
            WriteListBegin();
            WriteProperties(Value->GetItem(i));
            WriteListEnd();
        }
    WriteListEnd();
}

// Writes both collections into memory and compares the bytes, so they are equal when their streams
// would be. Empty collections of one class need no image.
bool CollectionsEqual(TCollection* C1, TCollection* C2, TComponent* Owner1, TComponent* Owner2) {
    if (C1 == C2) return true;
    if (!C1 || !C2) return false;
    if (C1->ClassType() != C2->ClassType() || C1->GetCount() != C2->GetCount()) return false;
    if (C1->GetCount() == 0) return true;
    auto image = [](TCollection* c, TComponent* owner) {
        TMemoryStream ms;
        TWriter w(&ms);
        // Each image uses its own root. A reference to the root then reads Owner in both, and
        // references to components of the same name match although the pointers differ.
        w.SetRoot(owner);
        w.WriteCollection(c);
        return ms.Bytes();
    };
    return image(C1, Owner1) == image(C2, Owner2);
}

// ============================================================================================
// TReader
// ============================================================================================

class TReader::TDepthGuard {
public:
    // The count is taken back before the throw because the destructor does not run for an object
    // whose constructor failed.
    explicit TDepthGuard(TReader& r) : FReader(r) {
        if (++FReader.FDepth > kMaxDepth) {
            --FReader.FDepth;
            throw EReadError(SNestingTooDeep);
        }
    }
    ~TDepthGuard() { --FReader.FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    TReader& FReader;
};

// The size is taken once, here. Bytes appended to the stream later are not seen by the length
// checks.
TReader::TReader(TStream* Stream) : TFiler(Stream) { FSize = Stream->GetSize(); }

TReader::~TReader() = default;

int64_t TReader::GetPosition() const { return FStream->GetPosition(); }

int64_t TReader::Remaining() const { return std::max<int64_t>(0, FSize - FStream->GetPosition()); }

// Called before a buffer of the stated length is allocated, so a damaged length fails here and not
// in the allocator.
void TReader::CheckLength(int64_t Length) {
    if (Length < 0 || Length > Remaining()) throw EReadError(Format(SBadLength, std::to_string(Length)));
}

void TReader::Read(void* Buffer, int64_t Count) {
    if (Count <= 0) return;
    if (Count > Remaining()) throw EReadError(SReadPastEnd);
    FStream->ReadBuffer(Buffer, Count);
}

void TReader::Skip(int64_t Count) {
    CheckLength(Count);
    FStream->Seek(Count, soCurrent);
}

uint8_t TReader::ReadByte() {
    uint8_t b;
    Read(&b, 1);
    return b;
}

uint32_t TReader::ReadUInt32() {
    uint8_t b[4];
    Read(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

namespace {
// Starts at the highest of the n bytes. The bytes 2C 01 give 0x01, then 0x012C, which is 300.
uint64_t GetLE(const uint8_t* b, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}
const char* ValueTypeName(TValueType v) {
    // Indexed by the tag's number, so the order has to follow TValueType.
    static const char* const names[] = {"end of list", "list", "integer", "integer", "integer", "float", "string",
                                        "identifier", "False", "True", "binary data", "set", "string", "nil",
                                        "collection", "float", "currency", "date", "string", "integer", "string",
                                        "float"};
    return v <= vaLastValueType ? names[v] : "unknown value";
}
}  // namespace

TValueType TReader::ReadValue() {
    const uint8_t b = ReadByte();
    if (b > vaLastValueType) throw EReadError(Format(SBadValueTag, static_cast<int>(b)));
    return static_cast<TValueType>(b);
}

// Reads the tag and steps back over it. Callers use it to choose a path before the reading method
// consumes the tag.
TValueType TReader::NextValue() {
    const TValueType v = ReadValue();
    FStream->Seek(-1, soCurrent);
    return v;
}

// Peeks one byte without judging it: after a property list the next byte may start an object.
bool TReader::EndOfList() {
    const uint8_t b = ReadByte();
    FStream->Seek(-1, soCurrent);
    return b == vaNull;
}

// Throws on every call, so the readers that end in it need no return value afterwards.
void TReader::ValueError(const char* Expected, TValueType Found) {
    throw EReadError(Format(SUnexpectedValue, Expected, ValueTypeName(Found)));
}

void TReader::CheckValue(TValueType Value) {
    const TValueType v = ReadValue();
    if (v != Value) ValueError(ValueTypeName(Value), v);
}

void TReader::ReadSignature() {
    char sig[4];
    if (Remaining() < 4) throw EReadError(SBadSignature);
    Read(sig, 4);
    if (std::memcmp(sig, kSignature, 4) != 0) throw EReadError(SBadSignature);
}

// A byte below 0xF0 is the length of the class name, for example 7 for TButton, and is put back
// for ReadStr. Otherwise the low three bits are the flags, and bit 3 has no meaning and is
// refused.
void TReader::ReadPrefix(TFilerFlags& Flags, int& AChildPos) {
    Flags = TFilerFlags();
    AChildPos = 0;
    const uint8_t b = ReadByte();
    if ((b & 0xF0) != 0xF0) {
        FStream->Seek(-1, soCurrent);
        return;
    }
    if (b & 0x08) throw EReadError(SBadFlags);
    Flags = TFilerFlags::FromMask(b & 0x07);
    if (Flags.Contains(ffChildPos)) AChildPos = ReadInteger();
}

String TReader::ReadStr() {
    const uint8_t n = ReadByte();
    String s(n, '\0');
    Read(s.data(), n);
    return s;
}

// The cast to the signed type of the stored width extends the sign: the byte FF under vaInt8
// becomes -1, while FF 00 under vaInt16 stays 255.
int64_t TReader::ReadInt64() {
    const TValueType v = ReadValue();
    uint8_t b[8];
    switch (v) {
        case vaInt8: Read(b, 1); return static_cast<int8_t>(b[0]);
        case vaInt16: Read(b, 2); return static_cast<int16_t>(GetLE(b, 2));
        case vaInt32: Read(b, 4); return static_cast<int32_t>(GetLE(b, 4));
        case vaInt64: Read(b, 8); return static_cast<int64_t>(GetLE(b, 8));
        default: ValueError("integer", v);
    }
}

Integer TReader::ReadInteger() {
    const int64_t v = ReadInt64();
    // A stream may hold 64-bit integers. One outside the 32-bit range is refused here and not cut
    // down.
    if (v < INT32_MIN || v > INT32_MAX) throw EReadError(SInvalidPropertyValue);
    return static_cast<Integer>(v);
}

bool TReader::ReadBoolean() {
    const TValueType v = ReadValue();
    if (v == vaTrue) return true;
    if (v == vaFalse) return false;
    ValueError("Boolean", v);
}

// Returns UTF-8 whatever the stored form. Only vaUTF8String is passed on as it is; the other forms
// are converted.
String TReader::ReadString() {
    const TValueType v = ReadValue();
    switch (v) {
        case vaString: {
            const uint8_t n = ReadByte();
            String s(n, '\0');
            Read(s.data(), n);
            return codec::SingleByteToUtf8(s);
        }
        case vaLString:
        case vaUTF8String: {
            const uint32_t n = ReadUInt32();
            CheckLength(n);
            String s(n, '\0');
            Read(s.data(), n);
            return v == vaLString ? codec::SingleByteToUtf8(s) : s;
        }
        case vaWString: {
            const uint32_t n = ReadUInt32();
            // The product is formed in 64 bits. In 32 bits a count of 0x80000000 would double to 0
            // and pass the check.
            CheckLength(int64_t(n) * 2);
            std::u16string w(n, u'\0');
            for (uint32_t i = 0; i < n; ++i) {
                uint8_t b[2];
                Read(b, 2);
                w[i] = static_cast<char16_t>(b[0] | (b[1] << 8));
            }
            return codec::Utf16ToUtf8(w);
        }
        default: ValueError("string", v);
    }
}

// Accepts the tags that stand for a word as well as vaIdent, so enumeration values and references
// can be read without knowing how they were stored.
String TReader::ReadIdent() {
    const TValueType v = ReadValue();
    switch (v) {
        case vaIdent: return ReadStr();
        case vaFalse: return "False";
        case vaTrue: return "True";
        case vaNil: return "nil";
        case vaNull: return "Null";
        default: ValueError("identifier", v);
    }
}

double TReader::ReadFloat() {
    // The tag is only peeked at, because ReadSingle, ReadCurrency and ReadInt64 check and consume
    // it themselves. The other branches have to consume it first.
    const TValueType v = NextValue();
    uint8_t b[10];
    switch (v) {
        case vaExtended:
            ReadValue();
            Read(b, 10);
            return ExtendedToDouble(b);
        case vaDouble:
        case vaDate: {
            ReadValue();
            Read(b, 8);
            const uint64_t bits = GetLE(b, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case vaSingle: return ReadSingle();
        case vaCurrency: return ReadCurrency();
        case vaInt8:
        case vaInt16:
        case vaInt32:
        // Whole numbers are accepted for a float property, so a value stored as an integer still
        // loads.
        case vaInt64: return static_cast<double>(ReadInt64());
        default: ReadValue(); ValueError("float", v);
    }
}

float TReader::ReadSingle() {
    CheckValue(vaSingle);
    uint8_t b[4];
    Read(b, 4);
    const uint32_t bits = static_cast<uint32_t>(GetLE(b, 4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

int64_t TReader::ReadCurrencyRaw() {
    CheckValue(vaCurrency);
    uint8_t b[8];
    Read(b, 8);
    return static_cast<int64_t>(GetLE(b, 8));
}

// Undoes the scaling of WriteCurrency: 123457 becomes 12.3457.
double TReader::ReadCurrency() { return static_cast<double>(ReadCurrencyRaw()) / 10000.0; }

TDateTime TReader::ReadDate() {
    // Other float forms are refused here although ReadFloat would take them. The tag stays in the
    // stream for ReadFloat when it fits.
    if (NextValue() != vaDate) {
        const TValueType v = ReadValue();
        ValueError("date", v);
    }
    return TDateTime(ReadFloat());
}

std::vector<String> TReader::ReadSetNames() {
    CheckValue(vaSet);
    std::vector<String> names;
    for (;;) {
        String s = ReadStr();
        if (s.empty()) return names;
        names.push_back(std::move(s));
    }
}

// Each name sets the bit of its element: elements 0 and 2 give 1 | 4 = 5. An unknown name, or an
// element number of 64 or more, which has no bit in the mask, is an error.
uint64_t TReader::ReadSet(const TEnumInfo& ElementInfo) {
    uint64_t mask = 0;
    for (const String& name : ReadSetNames()) {
        const int n = ElementInfo.GetValue(name);
        if (n < 0 || n >= 64) throw EReadError(Format(SInvalidPropertyElement, name));
        mask |= uint64_t(1) << n;
    }
    return mask;
}

std::vector<uint8_t> TReader::ReadBinary() {
    CheckValue(vaBinary);
    const uint32_t n = ReadUInt32();
    CheckLength(n);
    std::vector<uint8_t> data(n);
    Read(data.data(), n);
    return data;
}

// Moves past one value of whatever type without building it. The byte counts must match what the
// writer emits for each tag, or what follows is read from the wrong place.
void TReader::SkipValue() {
    // Lists and collections can contain further values, so skipping recurses and needs the same
    // bound as reading.
    TDepthGuard depth(*this);
    const TValueType v = ReadValue();
    switch (v) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil: return;
        case vaList:
            while (!EndOfList()) SkipValue();
            ReadListEnd();
            return;
        case vaInt8: Skip(1); return;
        case vaInt16: Skip(2); return;
        case vaInt32:
        case vaSingle: Skip(4); return;
        case vaInt64:
        case vaCurrency:
        case vaDate:
        case vaDouble: Skip(8); return;
        case vaExtended: Skip(10); return;
        case vaString:
        case vaIdent: Skip(ReadByte()); return;
        case vaBinary:
        case vaLString:
        case vaUTF8String: Skip(ReadUInt32()); return;
        case vaWString: Skip(int64_t(ReadUInt32()) * 2); return;
        case vaSet:
            while (!ReadStr().empty()) {
            }
            return;
        case vaCollection:
            while (!EndOfList()) {
                // An item may carry an integer before its list. ReadCollection steps over it in
                // the same way.
                if (IsIntTag(NextValue())) ReadInt64();
                ReadListBegin();
                while (!EndOfList()) SkipProperty();
                ReadListEnd();
            }
            ReadListEnd();
            return;
    }
}

void TReader::SkipProperty() {
    ReadStr();
    SkipValue();
}

// Mirrors the layout of WriteData: an optional header, the property list with its end, then the
// child list with its end. It creates nothing and leaves the stream at the next object.
void TReader::SkipComponent(bool SkipHeader) {
    TDepthGuard depth(*this);
    if (SkipHeader) {
        TFilerFlags flags;
        int pos;
        ReadPrefix(flags, pos);
        ReadStr();
        ReadStr();
    }
    while (!EndOfList()) SkipProperty();
    ReadListEnd();
    while (!EndOfList()) SkipComponent(true);
    ReadListEnd();
}

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
    (void)WriteData;
    (void)HasData;
    // An object's DefineProperties offers its names one after another, and the one matching the
    // stored name reads the value. Once FPropFound is set, later offers are ignored, as the value
    // has already been consumed.
    if (FPropFound || !ReadData || !SameText(Name, FPropName)) return;
    FPropFound = true;
    ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                   bool HasData) {
    (void)WriteData;
    (void)HasData;
    if (FPropFound || !ReadData || !SameText(Name, FPropName)) return;
    FPropFound = true;
    // The whole block is taken from the stream before the handler sees it. A handler that reads
    // too little cannot shift the position of the next property.
    const std::vector<uint8_t> data = ReadBinary();
    TMemoryStream ms;
    ms.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    ms.SetPosition(0);
    ReadData(&ms);
}

// Reads one name and value. For Font.Size the loop takes Font, finds that sub-object and makes it
// obj, then leaves with name set to Size, which is looked up on the sub-object. A name that is not
// published goes to DefineProperties.
void TReader::ReadProperty(TPersistent* Instance) {
    const String path = ReadStr();
    TPersistent* obj = Instance;
    String name;
    size_t start = 0;
    // Raises the error unless OnError marks it as handled. In that case the value, which is still
    // unread, has to be skipped so that the next property name follows.
    auto notFound = [&](const String& what) {
        const String msg = Format(SUnknownPropertyOf, InstanceName(Instance), path, what);
        bool handled = false;
        if (OnError) OnError(this, msg, handled);
        if (!handled) throw EReadError(msg);
        SkipValue();
    };
    try {
        for (;;) {
            const size_t dot = path.find('.', start);
            name = path.substr(start, dot == String::npos ? String::npos : dot - start);
            if (dot == String::npos) break;
            const TPropInfo* p = GetPropInfo(obj, name);
            // Only class properties that hold an object can be stepped into. A null sub-object is
            // treated like an unknown name.
            TPersistent* sub = p && p->Kind == pkClass ? dynamic_cast<TPersistent*>(p->GetObj(obj)) : nullptr;
            if (!sub) return notFound(name);
            obj = sub;
            start = dot + 1;
        }
        const TPropInfo* p = GetPropInfo(obj, name);
        if (p) {
            if (p->Kind == pkMethod && !p->SetMethod) SkipValue();  // bound by the program, not the stream
            else if (p->Kind == pkMethod) ReadMethod(Instance, obj, p, path);
            else ReadPropValue(obj, p);
            return;
        }
        // The guards matter because a DefineProperties handler may itself read properties, and
        // that would overwrite the name and the found flag.
        TRestoreGuard<String> keepName(FPropName, name);
        TRestoreGuard<bool> keepFound(FPropFound, false);
        obj->DefineProperties(this);
        if (!FPropFound) notFound(name);
    } catch (const EReadError& e) {
        // A bad value says which property of which component it was read for; a damaged
        // stream is a damaged stream wherever it breaks.
        if (e.Message().rfind("Error reading ", 0) == 0 || e.Message().rfind("Invalid stream format", 0) == 0) throw;
        throw EReadError(Format(SErrorReadingProp, InstanceName(Instance), path, e.Message()));
    } catch (const Exception& e) {
        throw EReadError(Format(SErrorReadingProp, InstanceName(Instance), path, e.Message()));
    }
}

// Binds a handler by looking its name up on the root and checking that its signature fits the
// property. A stored nil clears the handler.
void TReader::ReadMethod(TPersistent* Instance, TPersistent* Owner, const TPropInfo* Prop, const String& Path) {
    if (NextValue() == vaNil) {
        ReadValue();
        Prop->SetMethod(Owner, {});
        return;
    }
    const String name = ReadIdent();
    const TMethod m = FindMethod(FRoot, name);
    String problem;
    if (!m) problem = Format(SMethodOfNotFound, FRoot ? FRoot->ClassName() : String("?"), name);
    else if (!MethodFits(Prop, m.Code)) problem = Format(SMethodDoesNotFit, name, Prop->Name);
    if (problem.empty()) {
        Prop->SetMethod(Owner, m);
        return;
    }
    const String msg = Format(SErrorReadingProp, InstanceName(Instance), Path, problem);
    bool handled = false;
    if (OnError) OnError(this, msg, handled);
    // The identifier has been consumed by now, so a handled error just returns; skipping a value
    // here would swallow the next property.
    if (!handled) throw EReadError(msg);
}

// Fills the root's field of the same name, for components owned directly by the root. It runs once
// the name is set and before the component's own data is read. A component whose class does not
// fit the field is refused.
void TReader::BindField(TComponent* Component) {
    if (!FRoot || Component == FRoot || Component->Owner() != FRoot) return;
    const TFieldInfo* f = GetFieldInfo(FRoot->ClassType(), Component->GetName());
    if (!f) return;
    if (!Component->InheritsFrom(f->FieldClass))
        throw EReadError(Format(SFieldClassMismatch, FRoot->ClassName(), f->Name, f->FieldClass->Name,
                                Component->GetName(), Component->ClassName()));
    f->Set(FRoot, Component);
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo* Prop) {
    const bool reference = Prop->Kind == pkComponent || (Prop->Kind == pkClass && IsComponentClass(Prop->PropClass));
    if (reference) {
        if (NextValue() == vaNil) {
            ReadValue();
            if (Prop->SetObj) Prop->SetObj(Instance, nullptr);
            return;
        }
        const String name = ReadIdent();
        if (!Prop->SetObj) throw EReadError(Format(SPropertyReadOnly, Prop->Name));
        // The component referred to may come later in the stream, so the name is only noted here.
        // FixupReferences resolves it after everything has been read.
        FFixups.push_back({Instance, Prop, name});
        return;
    }
    if (Prop->Kind == pkClass) {
        auto* coll = dynamic_cast<TCollection*>(Prop->GetObj(Instance));
        // Plain sub-objects arrive as dotted names, so the one value that can stand directly
        // behind a class property is a collection.
        if (!coll || NextValue() != vaCollection) {
            const TValueType v = ReadValue();
            ValueError(coll ? "collection" : "sub-object properties", v);
        }
        ReadValue();
        ReadCollection(coll);
        return;
    }
    if (Prop->IsReadOnly()) throw EReadError(Format(SPropertyReadOnly, Prop->Name));
    switch (Prop->Kind) {
        case pkInteger: {
            int64_t v = 0;
            const TIntegerIdents* idents = FindIntegerIdents(Prop);
            if (idents && NextValue() == vaIdent) {
                if (!idents->FromIdent(ReadIdent(), v)) throw EReadError(SInvalidPropertyValue);
            } else {
                v = ReadInt64();
            }
            // Checked in 64 bits against the property's own range before the setter can narrow the
            // value.
            if (v < Prop->MinValue || v > Prop->MaxValue) throw EReadError(SInvalidPropertyValue);
            Prop->SetOrd(Instance, v);
            return;
        }
        case pkEnumeration: {
            const String ident = ReadIdent();
            const int v = Prop->EnumInfo->GetValue(ident);
            if (v < 0) throw EReadError(Format(SErrorReadingProp, InstanceName(Instance), Prop->Name, SInvalidPropertyValue));
            Prop->SetOrd(Instance, v);
            return;
        }
        case pkSet: Prop->SetOrd(Instance, static_cast<int64_t>(ReadSet(*Prop->EnumInfo))); return;
        case pkBoolean: Prop->SetOrd(Instance, ReadBoolean() ? 1 : 0); return;
        case pkString: Prop->SetStr(Instance, ReadString()); return;
        case pkFloat: Prop->SetFloat(Instance, ReadFloat()); return;
        default: SkipValue(); return;
    }
}

// Fixups keep plain pointers to their objects. This has to run before the items are freed, while
// their owners can still be followed.
void TReader::DropFixupsInto(TCollection* Collection) {
    std::erase_if(FFixups, [&](const TFixup& f) { return BelongsTo(f.Instance, Collection); });
}

// Replaces the collection's content: existing items are cleared, and each list in the stream adds
// one. The update bracket holds back Update until the items are complete.
void TReader::ReadCollection(TCollection* Collection) {
    TDepthGuard depth(*this);
    Collection->BeginUpdate();
    try {
        DropFixupsInto(Collection);
        Collection->Clear();
        while (!EndOfList()) {
            if (IsIntTag(NextValue())) ReadInt64();  // the order index of an inherited item
            ReadListBegin();
            TCollectionItem* item = Collection->Add();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // Closing the bracket can call Update, which may throw. That second exception is dropped
        // so that the reading error is the one reported.
        try {
            Collection->EndUpdate();
        } catch (...) {
        }
        throw;
    }
    // Placed outside the try block, so an exception from Update does not end the bracket a second
    // time.
    Collection->EndUpdate();
}

// Resolves a dotted name from the root downwards. For Frame1.Label1 it finds Frame1 in the root
// and then Label1 in Frame1. A missing part gives nullptr.
TComponent* TReader::FindReference(const String& Name) const {
    if (!FRoot) return nullptr;
    TComponent* c = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t dot = Name.find('.', start);
        const String part = Name.substr(start, dot == String::npos ? String::npos : dot - start);
        if (!c) {
            c = FRoot->FindComponent(part);
            // The root stands for itself under Owner or its own name, but a component it owns with
            // that name is found first. This applies to the first part only.
            if (!c && (SameText(part, "Owner") || (!FRoot->GetName().empty() && SameText(part, FRoot->GetName()))))
                c = FRoot;
        } else {
            c = c->FindComponent(part);
        }
        if (!c) return nullptr;
        if (dot == String::npos) return c;
        start = dot + 1;
    }
}

void TReader::FixupReferences() {
    // The list is moved out first, so an error halfway leaves no fixup pending. clear follows
    // because a moved-from vector has unspecified content.
    std::vector<TFixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const TFixup& f : fixups) {
        TComponent* c = FindReference(f.Name);
        if (!c) throw EReadError(Format(SUnresolvedReference, f.Name));
        // The setter receives a plain pointer, so a component of the wrong class has to be stopped
        // here.
        if (f.Prop->PropClass && !c->InheritsFrom(f.Prop->PropClass))
            throw EReadError(Format(SNoReferenceClass, f.Prop->Name, f.Name, f.Prop->PropClass->Name));
        try {
            f.Prop->SetObj(f.Instance, c);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            throw EReadError(Format(SErrorReadingProp, InstanceName(f.Instance), f.Prop->Name, e.Message()));
        }
    }
}

// A component can be read more than once, as with an inherited one. It is listed once, so Loaded
// is not called twice for it.
void TReader::AddLoaded(TComponent* Component) {
    for (TComponent* c : FLoaded)
        if (c == Component) return;
    FLoaded.push_back(Component);
}

// Ends the reading state of the components listed and, on success, calls Loaded in reading order.
// csReading is cleared on all of them before the first Loaded runs.
void TReader::EndLoading(bool Success) {
    std::vector<TComponent*> loaded = std::move(FLoaded);
    FLoaded.clear();
    if (loaded.empty()) return;
    // A failed read may have freed some of them; only those still under the root are touched.
    std::unordered_set<TComponent*> alive;
    // The recorded pointers are only compared with the tree below the root, not followed, because
    // a failed read can leave some that point to freed components.
    if (FRoot) CollectOwned(FRoot, alive);
    std::vector<TComponent*> live;
    for (TComponent* c : loaded)
        if (alive.count(c)) live.push_back(c);
    for (TComponent* c : live) c->SetReading(false);
    if (!Success) {
        for (TComponent* c : live) c->SetLoading(false);
        return;
    }
    size_t i = 0;
    try {
        for (; i < live.size(); ++i) live[i]->Loaded();
    } catch (...) {
        // i still names the component whose Loaded threw, so that one and those after it lose
        // csLoading here.
        for (; i < live.size(); ++i) live[i]->SetLoading(false);
        throw;
    }
}

// Reads a header, finds or creates the component, and lets its ReadState read the rest. An
// inherited component must already exist under its owner by name; others are created from the
// registered class. A component passed in is used as it is.
TComponent* TReader::ReadComponent(TComponent* Component) {
    TDepthGuard depth(*this);
    TFilerFlags flags;
    int childPos = 0;
    ReadPrefix(flags, childPos);
    const String className = ReadStr();
    const String name = ReadStr();
    TComponent* result = Component;
    bool created = false;
    if (!result) {
        if (flags.Contains(ffInherited)) {
            result = FOwner ? FOwner->FindComponent(name) : nullptr;
            if (!result) throw EReadError(Format(SAncestorNotFound, name));
        } else {
            const TClassInfo* ci = GetClass(className);
            if (!ci) throw EReadError(Format(SClassNotFound, className));
            if (!ci->NewComponent || !IsComponentClass(ci)) throw EReadError(Format(SNoComponentClass, className));
            try {
                // FOwner comes from ReadData of the enclosing component. The new component joins
                // it in its constructor, so it already has an owner when it is named.
                result = ci->NewComponent(FOwner);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& e) {
                throw EReadError(Format(SErrorReadingProp, className, name, e.Message()));
            }
            created = true;
        }
    }
    try {
        // Both flags are set before the name, the parent and the properties, so setters can tell
        // that the component is still being loaded.
        result->SetLoading(true);
        result->SetReading(true);
        if (flags.Contains(ffInline)) result->SetInline(true);
        try {
            if (result->GetName() != name) result->SetName(name);
            if (flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(result, childPos);
            // The parent is set before ReadState, so properties are read with the parent in place.
            if (FParent && FParent != result && result->HasParent()) result->SetParentComponent(FParent);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            throw EReadError(Format(SErrorReadingProp, className, name.empty() ? String("Name") : name, e.Message()));
        }
        AddLoaded(result);
        BindField(result);
        result->ReadState(this);
        result->SetReading(false);
    } catch (...) {
        // Only a component made here is freed; an inherited or passed one belongs to someone else.
        // Its entries in both lists go first, while its owners can still be followed.
        if (created) {
            std::erase(FLoaded, result);
            std::erase_if(FFixups, [&](const TFixup& f) { return BelongsTo(f.Instance, result); });
            result->Free();
        }
        throw;
    }
    return result;
}

// Properties come before children in the stream, so the child parent and owner are asked for once
// the properties have taken effect.
void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    // The guards put back the caller's owner and parent on leaving, so siblings read next do not
    // become children of this component.
    TRestoreGuard<TComponent*> keepOwner(FOwner);
    TRestoreGuard<TComponent*> keepParent(FParent);
    FParent = Instance->GetChildParent();
    FOwner = Instance->GetChildOwner();
    if (!FOwner) FOwner = FRoot ? FRoot : Instance;
    while (!EndOfList()) {
        // Ignored children still have to be consumed, or the list end below would not be where the
        // caller expects it.
        if (FIgnoreChildren) SkipComponent(true);
        else ReadComponent(nullptr);
    }
    ReadListEnd();
}

// With a Root passed in, the class name in the stream is read but not compared. Without one, the
// root is created by that name and has no owner.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
    ReadSignature();
    TFilerFlags flags;
    int childPos = 0;
    ReadPrefix(flags, childPos);
    const String className = ReadStr();
    const String name = ReadStr();
    TComponent* result = Root;
    bool created = false;
    if (!result) {
        const TClassInfo* ci = GetClass(className);
        if (!ci) throw EReadError(Format(SClassNotFound, className));
        if (!ci->NewComponent || !IsComponentClass(ci)) throw EReadError(Format(SNoComponentClass, className));
        result = ci->NewComponent(nullptr);
        created = true;
    }
    SetRoot(result);
    FLookupRoot = result;
    FOwner = result;
    FParent = result;
    // A reader can be used again, so entries from an earlier read must not be applied to this
    // root.
    FFixups.clear();
    FLoaded.clear();
    try {
        result->SetLoading(true);
        result->SetReading(true);
        AddLoaded(result);
        // A root in design state keeps the name it has.
        if (!result->GetComponentState().Contains(csDesigning) && result->GetName() != name) {
            // A second instance of a form class gets Name_1, Name_2… beside the first.
            String rootName = name;
            // If the owner holds Form1 and Form1_1, a root named Form1 tries Form1, then Form1_1,
            // then Form1_2, and stops there because that name is free. Without an owner or a name
            // there is nothing to compare, and the loop does not run.
            for (int n = 1; result->Owner() && !rootName.empty(); ++n) {
                TComponent* other = result->Owner()->FindComponent(rootName);
                if (!other || other == result) break;
                rootName = name + "_" + std::to_string(n);
            }
            try {
                result->SetName(rootName);
            } catch (const Exception& e) {
                throw EReadError(Format(SErrorReadingProp, className, "Name", e.Message()));
            }
        }
        result->ReadState(this);
        // References are set before any Loaded runs, so Loaded can use them.
        FixupReferences();
        EndLoading(true);
    } catch (...) {
        FFixups.clear();
        // If Loaded itself threw, the list is already empty and this call does nothing. It has to
        // run before Free, since it visits the components under the root.
        EndLoading(false);
        if (created) result->Free();
        throw;
    }
    return result;
}

// ============================================================================================
// The classes' streaming hooks
// ============================================================================================

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

// Stores the lines as one list under the name Strings. Lines equal to the ancestor's, or no lines
// when there is no ancestor, are left out.
void TStrings::DefineProperties(TFiler* Filer) {
    auto* ancestor = dynamic_cast<TStrings*>(Filer->GetAncestor());
    const bool hasData = ancestor ? !Equals(ancestor) : GetCount() > 0;
    Filer->DefineProperty(
        "Strings",
        [this](TReader* r) {
            r->ReadListBegin();
            // The bracket closes through ScopeExit, so a damaged line does not leave the strings
            // in update state. Clear removes lines that were there before, so the stream replaces
            // them and does not append.
            BeginUpdate();
            ScopeExit done([this] { EndUpdate(); });
            Clear();
            while (!r->EndOfList()) Add(r->ReadString());
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i) w->WriteString(Get(i));
            w->WriteListEnd();
        },
        hasData);
}

void TStream::WriteComponent(TComponent* Instance) { WriteDescendent(Instance, nullptr); }

void TStream::WriteDescendent(TComponent* Instance, TComponent* Ancestor) {
    TWriter writer(this);
    writer.WriteDescendent(Instance, Ancestor);
}

// When Instance is null the reader makes the component without an owner, so freeing the result
// falls to the caller.
TComponent* TStream::ReadComponent(TComponent* Instance) {
    TReader reader(this);
    return reader.ReadRootComponent(Instance);
}

}  // namespace vesk
