// Reading a form without creating its components, and writing one object of it back.
//
// ReadFormTree → (text: ObjectTextToBinary) → TReader::ReadSignature → ReadObject (prefix, class,
//   name, properties until the list end, children until the list end) → ReadValue for each
//   property (lists and collections recursively, depth limited like the component reader).
// WriteFormObject → TWriter: signature, object header, WriteValue for each property, two list ends.
#include "platform/classes/FormTree.h"

#include "platform/classes/FilerStrings.h"
#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// Objects and values count against the same limit. The root object is level 1, so 63 objects
// nested inside it still pass, but a property on the innermost one would be level 65 and raises
// EReadError.
constexpr int kMaxDepth = 64;  // as deep as the component reader goes

class TTreeReader {
public:
    explicit TTreeReader(TStream* Stream) : FReader(Stream) {}

    TFormObject Run() {
        FReader.ReadSignature();
        return Object();
    }

private:
    // Holds one level while a call runs and gives it back on exceptions too. The constructor
    // undoes its increment before throwing, because no destructor runs for an object whose
    // constructor failed.
    struct TDepth {
        explicit TDepth(int& d) : D(d) {
            if (++D > kMaxDepth) {
                --D;
                throw EReadError(SNestingTooDeep);
            }
        }
        ~TDepth() { --D; }
        TDepth(const TDepth&) = delete;
        TDepth& operator=(const TDepth&) = delete;
        int& D;
    };

    // The order is the stream's. Without the first ReadListEnd the child loop would meet the end
    // of the properties and stop at once, leaving the children unread.
    TFormObject Object() {
        TDepth depth(FDepth);
        TFormObject o;
        FReader.ReadPrefix(o.Flags, o.ChildPos);
        o.ClassName = FReader.ReadStr();
        o.Name = FReader.ReadStr();
        while (!FReader.EndOfList()) {
            TFormProperty p;
            p.Name = FReader.ReadStr();
            p.Value = Value();
            o.Properties.push_back(std::move(p));
        }
        FReader.ReadListEnd();
        while (!FReader.EndOfList()) o.Children.push_back(Object());
        FReader.ReadListEnd();
        return o;
    }

    // NextValue leaves the tag in the stream for the typed read that follows; lists and
    // collections take it with ReadValue. The integer, float and string cases then fold their tags
    // into one each: 5 stored as vaInt8 becomes vaInt64 with Int 5.
    TFormValue Value() {
        TDepth depth(FDepth);
        TFormValue v;
        v.Type = FReader.NextValue();
        switch (v.Type) {
            case vaList:
                FReader.ReadValue();
                while (!FReader.EndOfList()) v.List.push_back(Value());
                FReader.ReadListEnd();
                break;
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64: v.Int = FReader.ReadInt64(); v.Type = vaInt64; break;
            case vaExtended:
            case vaDouble:
            case vaSingle: v.Float = FReader.ReadFloat(); v.Type = vaExtended; break;
            case vaCurrency: v.Int = FReader.ReadCurrencyRaw(); break;
            case vaDate: v.Float = FReader.ReadDate().Value; break;
            case vaString:
            case vaLString:
            case vaWString:
            case vaUTF8String: v.Text = FReader.ReadString(); v.Type = vaUTF8String; break;
            case vaIdent:
            case vaFalse:
            case vaTrue:
            // True, False and nil keep their own tags, so IsIdent is false for them although their
            // word is in Text.
            case vaNil: v.Text = FReader.ReadIdent(); break;
            case vaBinary: {
                const std::vector<uint8_t> data = FReader.ReadBinary();
                // The bytes may include zeros, so go by the size of Text, not by a terminator.
                v.Text.assign(data.begin(), data.end());
                break;
            }
            case vaSet: v.SetNames = FReader.ReadSetNames(); break;
            case vaCollection:
                FReader.ReadValue();
                while (!FReader.EndOfList()) {
                    const TValueType t = FReader.NextValue();
                    // The index is optional and its value is dropped; an item's place in Items is
                    // the order that remains.
                    if (t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64) FReader.ReadInt64();  // order index
                    FReader.ReadListBegin();
                    std::vector<TFormProperty> item;
                    while (!FReader.EndOfList()) {
                        TFormProperty p;
                        p.Name = FReader.ReadStr();
                        p.Value = Value();
                        item.push_back(std::move(p));
                    }
                    FReader.ReadListEnd();
                    v.Items.push_back(std::move(item));
                }
                FReader.ReadListEnd();
                break;
            default:
                FReader.ReadValue();  // raises: not a value
                throw EReadError(Format(SBadValueTag, static_cast<int>(v.Type)));
        }
        return v;
    }

    TReader FReader;
    int FDepth = 0;
};

void WriteValue(TWriter& w, const TFormValue& v) {
    switch (v.Type) {
        case vaList:
            w.WriteListBegin();
            for (const TFormValue& item : v.List) WriteValue(w, item);
            w.WriteListEnd();
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: w.WriteInteger(v.Int); return;
        case vaExtended:
        case vaDouble:
        case vaSingle: w.WriteFloat(v.Float); return;
        case vaCurrency: w.WriteCurrencyRaw(v.Int); return;
        case vaDate: w.WriteDate(TDateTime(v.Float)); return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: w.WriteString(v.Text); return;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil: w.WriteIdent(v.Text); return;
        case vaBinary: w.WriteBinary(v.Text.data(), static_cast<int64_t>(v.Text.size())); return;
        case vaSet: w.WriteSetNames(v.SetNames); return;
        case vaCollection:
            // This tag opens the outer list, so the last WriteListEnd has no WriteListBegin of its
            // own; each item has a full pair.
            w.WriteValue(vaCollection);
            for (const auto& item : v.Items) {
                w.WriteListBegin();
                for (const TFormProperty& p : item) {
                    w.WritePropName(p.Name);
                    WriteValue(w, p.Value);
                }
                w.WriteListEnd();
            }
            w.WriteListEnd();
            return;
        // A value left at its default vaNull is written as nil, which keeps a value behind the
        // property name already in the stream.
        default: w.WriteValue(vaNil); return;
    }
}

}  // namespace

// Tests the object, then each child's subtree in turn, so among equal names the first in stream
// order wins. The pointer leads into this tree and holds only while the tree lives unchanged.
const TFormObject* TFormObject::Find(const String& ObjectName) const {
    if (SameText(Name, ObjectName)) return this;
    for (const TFormObject& c : Children)
        if (const TFormObject* found = c.Find(ObjectName)) return found;
    return nullptr;
}

const TFormProperty* TFormObject::Property(const String& PropName) const {
    for (const TFormProperty& p : Properties)
        if (SameText(p.Name, PropName)) return &p;
    return nullptr;
}

TFormObject ReadFormTree(TStream* Stream) {
    const int64_t start = Stream->GetPosition();
    char signature[4] = {};
    const int64_t got = Stream->Read(signature, 4);
    // Going back lets either route read the first four bytes again, so the stream must be able to
    // seek. Input shorter than four bytes is taken as text.
    Stream->SetPosition(start);
    if (got == 4 && String(signature, 4) == "TPF0") return TTreeReader(Stream).Run();
    TMemoryStream binary;
    ObjectTextToBinary(Stream, &binary);
    binary.SetPosition(0);
    return TTreeReader(&binary).Run();
}

void WriteFormObject(const TFormObject& Object, const String& ClassName, TStream* Stream) {
    TWriter w(Stream);
    w.WriteSignature();
    // The caller's class name goes out instead of Object.ClassName, and the object's own Flags and
    // ChildPos are replaced by empty flags and 0.
    w.WriteObjectHeader(TFilerFlags(), 0, ClassName, Object.Name);
    for (const TFormProperty& p : Object.Properties) {
        w.WritePropName(p.Name);
        WriteValue(w, p.Value);
    }
    // The first end closes the properties, the second an empty list of children, which the format
    // has even when there are none.
    w.WriteListEnd();
    w.WriteListEnd();
}

}  // namespace vesk
