// The published-property registry.
//
// RegisterPublisher (static initialisation, one per VESK_PUBLISH block) → on the first
// GetPropList of a class: BuildClass runs the publish blocks of the class and its ancestors once
// (AddPublishedProp collects what they declare) → the class's list is its parent's list with its
// own properties appended (or put in the place of an inherited one of the same name).
#include "platform/classes/TypInfo.h"

#include <cmath>
#include <map>

#include "platform/classes/Component.h"
#include "platform/classes/FilerStrings.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// --- enumerations and sets ------------------------------------------------------------------

TEnumInfo::TEnumInfo(const char* ATypeName, std::initializer_list<const char*> ANames) : TypeName(ATypeName) {
    // The position in the list is the ordinal, so the initializer must name every value from 0
    // upwards with no gaps.
    for (const char* n : ANames) Names.emplace_back(n);
}

String TEnumInfo::GetName(int64_t Value) const {
    // The sign is tested before the cast to size_t, since a negative ordinal would otherwise turn
    // into a huge index.
    if (Value >= 0 && Value < static_cast<int64_t>(Names.size())) return Names[static_cast<size_t>(Value)];
    return std::to_string(Value);
}

int TEnumInfo::GetValue(const String& Name) const {
    // When two names differ only in case, the lower ordinal wins, because the scan stops at its
    // first match.
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], Name)) return static_cast<int>(i);
    return -1;
}

String GetEnumName(const TEnumInfo& Info, int64_t Value) { return Info.GetName(Value); }
int GetEnumValue(const TEnumInfo& Info, const String& Name) { return Info.GetValue(Name); }

String SetToString(const TEnumInfo& Info, uint64_t Mask, bool Brackets) {
    String s;
    // The mask has 64 bits, so elements from ordinal 64 on cannot be represented, and shifting by
    // 64 or more would be undefined. Bits above the last name are dropped silently. With names a,
    // b, c and mask 5 (binary 101) the result is "[a,c]".
    for (int i = 0; i < Info.Count() && i < 64; ++i) {
        if (!(Mask & (uint64_t(1) << i))) continue;
        if (!s.empty()) s += ',';
        s += Info.Names[static_cast<size_t>(i)];
    }
    return Brackets ? "[" + s + "]" : s;
}

uint64_t StringToSet(const TEnumInfo& Info, const String& Text) {
    String t = Trim(Text);
    if (!t.empty() && t.front() == '[') {
        // An opening bracket demands a closing one, so "[a" raises an error. A closing bracket
        // without an opening one is not stripped and stays part of the last name.
        if (t.back() != ']') throw EPropertyError(SInvalidPropertyValue);
        t = t.substr(1, t.size() - 2);
    }
    uint64_t mask = 0;
    size_t start = 0;
    // The bound is <= so that the text after the last comma, possibly empty, still gets its turn.
    // For "a,b" (size 3) the steps start at 0 and 2, and the next start of 4 ends the loop.
    while (start <= t.size()) {
        size_t comma = t.find(',', start);
        if (comma == String::npos) comma = t.size();
        const String name = Trim(t.substr(start, comma - start));
        if (!name.empty()) {
            const int v = Info.GetValue(name);
            if (v < 0 || v >= 64) throw EPropertyError(Format(SInvalidPropertyElement, name));
            // Elements are or-ed together, so naming one twice has no further effect and their
            // order in the text does not matter.
            mask |= uint64_t(1) << v;
        } else if (comma < t.size()) {
            // An empty element followed by a comma is an error (",a" or "a,,b"). An empty last
            // piece passes, which lets "" and "[]" yield 0 and also accepts a trailing comma, as
            // in "a,".
            throw EPropertyError(SInvalidPropertyValue);
        }
        start = comma + 1;
    }
    return mask;
}

// --- the registry ----------------------------------------------------------------------------

namespace {

// Everything the registry knows about one class. Publishers collects the blocks, Own, Methods and
// Fields hold what those blocks declared for this class alone, and All is a cache derived from Own
// and the parent's list.
struct TClassProps {
    std::vector<void (*)()> Publishers;
    bool Published = false;
    // Held by pointer so that each TPropInfo keeps its address while the vector grows. The lists
    // of descendants refer to these objects, and a TPropBuilder goes on setting Default and Stored
    // after the property has been added here.
    std::vector<std::unique_ptr<TPropInfo>> Own;
    std::vector<std::unique_ptr<TMethodInfo>> Methods;
    std::vector<std::unique_ptr<TFieldInfo>> Fields;
    TPropList All;
    unsigned Generation = 0;  // of All; 0 = not built
};

// Shared state of the registry. Generation grows with each change that can affect a property list,
// so a list whose own number differs is stale. Publishing is the class whose block is running, or
// nullptr outside any block. The code relies on std::map keeping its nodes in place when others
// are inserted.
struct TRegistry {
    std::map<const TClassInfo*, TClassProps> Classes;
    unsigned Generation = 1;
    const TClassInfo* Publishing = nullptr;
};

TRegistry& Registry() {
    // A function-local static is built on the first call, so registrars in other source files can
    // use it during static initialisation, whatever order those files are initialised in.
    static TRegistry r;
    return r;
}

void RunPublishers(const TClassInfo* ci) {
    TRegistry& r = Registry();
    TClassProps& cp = r.Classes[ci];
    if (cp.Published) return;
    // Set before the blocks run, so that a block which asks for its own class's properties does
    // not start the blocks again.
    cp.Published = true;
    // A block may itself cause another class to be published. Saving and restoring the outer class
    // keeps the rest of the outer block's declarations attributed to the right one.
    const TClassInfo* saved = r.Publishing;
    r.Publishing = ci;
    for (auto* publish : cp.Publishers) publish();
    r.Publishing = saved;
}

}  // namespace

namespace detail {

void RegisterPublisher(const TClassInfo* ClassInfo, void (*Publish)()) {
    TRegistry& r = Registry();
    TClassProps& cp = r.Classes[ClassInfo];
    // Before the class is first asked for, the block is only queued here, and RunPublishers runs
    // it later.
    cp.Publishers.push_back(Publish);
    if (cp.Published) {
        // Late registration (a test, a plug-in): run it now and rebuild every list.
        const TClassInfo* saved = r.Publishing;
        r.Publishing = ClassInfo;
        Publish();
        r.Publishing = saved;
    }
    // Descendants cache their inherited entries, so a change to one class has to make all lists
    // stale, not just its own.
    ++r.Generation;
}

void AddPublishedProp(std::unique_ptr<TPropInfo> Prop) {
    TRegistry& r = Registry();
    // While a block runs, the entry goes to the class being published. Outside one, the Owner
    // already set on the entry decides.
    const TClassInfo* ci = r.Publishing ? r.Publishing : Prop->Owner;
    Prop->Owner = ci;
    r.Classes[ci].Own.push_back(std::move(Prop));
    // Properties are cached in All and so need a new generation. Methods and fields are looked up
    // directly in their vectors on each request, so adding those leaves the number alone.
    ++r.Generation;
}

void AddPublishedMethod(std::unique_ptr<TMethodInfo> Method) {
    TRegistry& r = Registry();
    const TClassInfo* ci = r.Publishing ? r.Publishing : Method->Owner;
    Method->Owner = ci;
    r.Classes[ci].Methods.push_back(std::move(Method));
}

void AddPublishedField(std::unique_ptr<TFieldInfo> Field) {
    TRegistry& r = Registry();
    const TClassInfo* ci = r.Publishing ? r.Publishing : Field->Owner;
    Field->Owner = ci;
    r.Classes[ci].Fields.push_back(std::move(Field));
}

}  // namespace detail

// Returns the cached list, rebuilding it when its generation is out of date. The reference is to
// the registry's own vector, so a later rebuild changes the contents under anyone still holding
// it, and UnregisterClassProps ends its life.
const TPropList& GetPropList(const TClassInfo* ClassInfo) {
    static const TPropList empty;
    if (!ClassInfo) return empty;
    TRegistry& r = Registry();
    // Must come before the generation test: a first run adds properties and raises the number,
    // which is what marks the list as unbuilt.
    RunPublishers(ClassInfo);
    TClassProps& cp = r.Classes[ClassInfo];
    if (cp.Generation == r.Generation) return cp.All;
    TPropList all;
    // Recursion brings the parent up to date first, and the copy gives this class a list it can
    // alter without touching the parent's.
    if (ClassInfo->Parent) all = GetPropList(ClassInfo->Parent);
    for (const auto& p : cp.Own) {
        bool replaced = false;
        for (auto& q : all)
            if (SameText(q->Name, p->Name)) {
                // The inherited entry is replaced in place. If the parent lists Name, Tag and this
                // class publishes Tag, Width, the result is Name, Tag, Width, with Tag now
                // pointing to this class's own TPropInfo.
                q = p.get();
                replaced = true;
                break;
            }
        if (!replaced) all.push_back(p.get());
    }
    // Building the parent may have published more; the map node itself stays put.
    TClassProps& again = r.Classes[ClassInfo];
    again.All = std::move(all);
    // Takes the number as it stands now, not as it was on entry. Publishing the parent may have
    // raised it, and an older number would make this fresh list look stale on the next call.
    again.Generation = r.Generation;
    return again.All;
}

const TPropList& GetPropList(const TObject* Instance) { return GetPropList(Instance ? Instance->ClassType() : nullptr); }

const TPropInfo* GetPropInfo(const TClassInfo* ClassInfo, const String& Name) {
    for (const TPropInfo* p : GetPropList(ClassInfo))
        if (SameText(p->Name, Name)) return p;
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& Name) {
    return Instance ? GetPropInfo(Instance->ClassType(), Name) : nullptr;
}

bool IsPublishedProp(const TObject* Instance, const String& Name) { return GetPropInfo(Instance, Name) != nullptr; }

void UnregisterClassProps(const TClassInfo* ClassInfo) {
    TRegistry& r = Registry();
    // Erasing destroys the class's TPropInfo, TMethodInfo and TFieldInfo objects, so pointers to
    // them must not be used afterwards. Raising the generation makes descendants rebuild their
    // lists, which still point to the erased properties, on the next GetPropList.
    if (r.Classes.erase(ClassInfo)) ++r.Generation;
}

bool TPropInfo::IsReadOnly() const {
    // Being read-only is not stored anywhere: it follows from the setter of the property's kind
    // being empty. An event published by name alone has no SetMethod and therefore counts as
    // read-only.
    switch (Kind) {
        case pkInteger:
        case pkEnumeration:
        case pkSet:
        case pkBoolean: return !SetOrd;
        case pkString: return !SetStr;
        case pkFloat: return !SetFloat;
        case pkClass:
        case pkComponent: return !SetObj;
        case pkMethod: return !SetMethod;
    }
    return true;
}

// --- events, methods and fields --------------------------------------------------------------

TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind != pkMethod) throw EPropertyError(Format(SInvalidPropertyType, Prop->Name));
    // An event published without its member has no getter and reads as unbound instead of raising
    // an error.
    return Prop->GetMethod ? Prop->GetMethod(Instance) : TMethod{};
}

bool MethodFits(const TPropInfo* Prop, const TMethodInfo* Method) {
    // The type_info objects are compared by value, because one type may have several of them at
    // different addresses. An event published without its member has no signature, so no method
    // fits it.
    return Prop->EventSignature && Method && Method->Signature && *Prop->EventSignature == *Method->Signature;
}

void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Method) {
    if (Prop->Kind != pkMethod) throw EPropertyError(Format(SInvalidPropertyType, Prop->Name));
    if (!Prop->SetMethod) throw EPropertyError(Format(SPropertyReadOnly, Prop->Name));
    // An empty method skips the fit test, since it has no Code to compare and only clears the
    // event. The test matters because TBoundMethod casts Caller to the event's signature unchecked
    // when the event fires.
    if (Method && !MethodFits(Prop, Method.Code))
        throw EPropertyError(Format(SMethodDoesNotFit, Method.Code->Name, Prop->Name));
    Prop->SetMethod(Instance, Method);
}

namespace {
// The first entry named Name in the class's own list (Which) or its ancestors'.
template <typename E>
const E* FindPublished(const TClassInfo* ClassInfo, const String& Name,
                       std::vector<std::unique_ptr<E>> TClassProps::*Which) {
    // The walk starts at the class itself, so an entry there hides one of the same name in an
    // ancestor. Each class is published just before its vector is read, otherwise its queued
    // blocks would be missed.
    for (const TClassInfo* ci = ClassInfo; ci; ci = ci->Parent) {
        RunPublishers(ci);
        for (const auto& e : Registry().Classes[ci].*Which)
            if (SameText(e->Name, Name)) return e.get();
    }
    return nullptr;
}
}  // namespace

const TMethodInfo* GetMethodInfo(const TClassInfo* ClassInfo, const String& Name) {
    return FindPublished(ClassInfo, Name, &TClassProps::Methods);
}

const TFieldInfo* GetFieldInfo(const TClassInfo* ClassInfo, const String& Name) {
    return FindPublished(ClassInfo, Name, &TClassProps::Fields);
}

std::vector<const TFieldInfo*> GetFieldList(const TClassInfo* ClassInfo) {
    std::vector<const TClassInfo*> chain;
    // Inserting at the front puts the topmost ancestor first, so inherited fields precede the
    // class's own. Unlike GetPropList, a name published again by a descendant is listed twice.
    for (const TClassInfo* ci = ClassInfo; ci; ci = ci->Parent) chain.insert(chain.begin(), ci);
    std::vector<const TFieldInfo*> list;
    for (const TClassInfo* ci : chain) {
        RunPublishers(ci);
        for (const auto& f : Registry().Classes[ci].Fields) list.push_back(f.get());
    }
    return list;
}

TMethod FindMethod(TObject* Instance, const String& Name) {
    if (!Instance || Name.empty()) return {};
    const TMethodInfo* m = GetMethodInfo(Instance->ClassType(), Name);
    return m ? TMethod{Instance, m} : TMethod{};
}

void ClearFieldReference(TObject* Instance, TComponent* Component) {
    if (!Instance || !Component || Component->GetName().empty()) return;
    const TFieldInfo* f = GetFieldInfo(Instance->ClassType(), Component->GetName());
    // The field is cleared only if it still holds this very component. It may have been pointed at
    // another object since, and that reference has to survive.
    if (f && f->Get(Instance) == Component) f->Set(Instance, nullptr);
}

// --- typed access ----------------------------------------------------------------------------

namespace {
[[noreturn]] void KindError(const TPropInfo* Prop) { throw EPropertyError(Format(SInvalidPropertyType, Prop->Name)); }
[[noreturn]] void ReadOnlyError(const TPropInfo* Prop) {
    throw EPropertyError(Format(SPropertyReadOnly, Prop->Name));
}
// These four kinds share GetOrd and SetOrd, with the value carried as an int64_t whatever its real
// type.
bool IsOrdinal(const TPropInfo* Prop) {
    return Prop->Kind == pkInteger || Prop->Kind == pkEnumeration || Prop->Kind == pkSet || Prop->Kind == pkBoolean;
}
}  // namespace

int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop) {
    if (!IsOrdinal(Prop) || !Prop->GetOrd) KindError(Prop);
    return Prop->GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value) {
    // The kind is tested before the setter, so a property of another kind reports a wrong type,
    // not a read-only property. The other typed setters keep the same order.
    if (!IsOrdinal(Prop)) KindError(Prop);
    if (!Prop->SetOrd) ReadOnlyError(Prop);
    // The value is not compared with MinValue and MaxValue here. SetPropValue does that for text,
    // so direct callers must pass a value that fits the type.
    Prop->SetOrd(Instance, Value);
}

double GetFloatProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind != pkFloat || !Prop->GetFloat) KindError(Prop);
    return Prop->GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value) {
    if (Prop->Kind != pkFloat) KindError(Prop);
    if (!Prop->SetFloat) ReadOnlyError(Prop);
    Prop->SetFloat(Instance, Value);
}

String GetStrProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind != pkString || !Prop->GetStr) KindError(Prop);
    return Prop->GetStr(Instance);
}

void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value) {
    if (Prop->Kind != pkString) KindError(Prop);
    if (!Prop->SetStr) ReadOnlyError(Prop);
    Prop->SetStr(Instance, Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) {
    if ((Prop->Kind != pkClass && Prop->Kind != pkComponent) || !Prop->GetObj) KindError(Prop);
    return Prop->GetObj(Instance);
}

void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
    if (Prop->Kind != pkClass && Prop->Kind != pkComponent) KindError(Prop);
    if (!Prop->SetObj) ReadOnlyError(Prop);
    Prop->SetObj(Instance, Value);
}

// With an Ancestor, its current value takes the place of the declared default: if Default is 64
// and the ancestor holds 80, an instance with 64 counts as changed. The accessors cast without a
// check, so both objects must be of the class that published the property or a descendant.
bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop, TObject* Ancestor) {
    switch (Prop->Kind) {
        case pkInteger:
        case pkEnumeration:
        case pkSet:
        case pkBoolean: {
            const int64_t v = Prop->GetOrd(Instance);
            if (Ancestor) return v == Prop->GetOrd(Ancestor);
            // Without a declared default no value counts as default, not even 0, so such a
            // property stays eligible for writing.
            return Prop->HasDefault && v == Prop->Default;
        }
        case pkString: {
            const String v = Prop->GetStr(Instance);
            return Ancestor ? v == Prop->GetStr(Ancestor) : v.empty();
        }
        case pkFloat: {
            const double v = Prop->GetFloat(Instance);
            return Ancestor ? v == Prop->GetFloat(Ancestor) : v == 0.0;
        }
        case pkComponent: {
            TObject* v = Prop->GetObj(Instance);
            if (!Ancestor) return v == nullptr;
            TObject* a = Prop->GetObj(Ancestor);
            // If either reference is null, they match only when both are.
            if (!v || !a) return v == a;
            // The same name means the same reference in an inherited form.
            auto* vc = dynamic_cast<TComponent*>(v);
            auto* ac = dynamic_cast<TComponent*>(a);
            return vc && ac && SameText(vc->GetName(), ac->GetName());
        }
        // An existing sub-object never counts as default, and the ancestor is not consulted,
        // because any differences lie in the sub-object's own properties.
        case pkClass: return Prop->GetObj(Instance) == nullptr;
        case pkMethod: {
            if (!Prop->GetMethod) return true;
            const TMethod v = Prop->GetMethod(Instance);
            if (!Ancestor) return !v;
            const TMethod a = Prop->GetMethod(Ancestor);
            if (!v || !a) return !v == !a;
            // Compared by name and not by bound object, since the same handler in an instance and
            // in its ancestor is bound to two different roots.
            return SameText(v.Code->Name, a.Code->Name);
        }
    }
    return true;
}

bool IsStoredProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind == pkMethod || !Prop->IsStoredFor(Instance)) return false;
    // Compares with the declared default only. A caller that has an ancestor object must use
    // IsDefaultPropValue directly.
    return !IsDefaultPropValue(Instance, Prop, nullptr);
}

// --- by name, as text ------------------------------------------------------------------------

const TPropInfo* ResolvePropPath(TObject*& Instance, const String& Path) {
    // Instance is moved along the path and ends at the object that owns the last property. For
    // "Title.Font.Size" it becomes the Title object, then its Font, and the result describes Size.
    // It may already have moved when an error is raised, so callers that need the original pass a
    // copy.
    if (!Instance) throw EPropertyError(SInvalidPropertyPath);
    size_t start = 0;
    for (;;) {
        const size_t dot = Path.find('.', start);
        const String name = Path.substr(start, dot == String::npos ? String::npos : dot - start);
        const TPropInfo* p = GetPropInfo(Instance, name);
        if (!p) throw EPropertyError(Format(SUnknownProperty, name));
        if (dot == String::npos) return p;
        // Only owned sub-objects can be stepped through. A component reference in the middle of a
        // path is an error.
        if (p->Kind != pkClass) throw EPropertyError(SInvalidPropertyPath);
        TObject* sub = p->GetObj(Instance);
        if (!sub) throw EPropertyError(SInvalidPropertyPath);
        Instance = sub;
        start = dot + 1;
    }
}

namespace {
struct TIdentsEntry {
    String Suffix;
    TIntegerIdents Idents;
};
std::vector<TIdentsEntry>& IdentsTable() {
    static std::vector<TIdentsEntry> table;
    return table;
}
}  // namespace

void RegisterIntegerIdents(const String& NameSuffix, const TIntegerIdents& Idents) {
    for (TIdentsEntry& e : IdentsTable())
        if (SameText(e.Suffix, NameSuffix)) {
            // Registering the same suffix again replaces its names, so the table holds one entry
            // per suffix.
            e.Idents = Idents;
            return;
        }
    IdentsTable().push_back({NameSuffix, Idents});
}

const TIntegerIdents* FindIntegerIdents(const TPropInfo* Prop) {
    if (!Prop || Prop->Kind != pkInteger) return nullptr;
    const TIdentsEntry* best = nullptr;
    for (const TIdentsEntry& e : IdentsTable()) {
        // Skips suffixes longer than the name and those no longer than the best match so far. With
        // "Color" and "FixedColor" registered, FixedColor gets the second whatever the order of
        // registration.
        if (e.Suffix.size() > Prop->Name.size() || (best && best->Suffix.size() >= e.Suffix.size())) continue;
        if (SameText(Prop->Name.substr(Prop->Name.size() - e.Suffix.size()), e.Suffix)) best = &e;
    }
    // The pointer leads into the table's vector, which may reallocate when another suffix is
    // registered, so it should be used at once and not kept.
    return best ? &best->Idents : nullptr;
}

String GetPropValue(TObject* Instance, const String& Path) {
    TObject* obj = Instance;
    const TPropInfo* p = ResolvePropPath(obj, Path);
    switch (p->Kind) {
        case pkInteger: {
            String ident;
            const TIntegerIdents* idents = FindIntegerIdents(p);
            // A value without an identifier falls through to its plain number.
            if (idents && idents->ToIdent(p->GetOrd(obj), ident)) return ident;
            return std::to_string(p->GetOrd(obj));
        }
        case pkEnumeration: return p->EnumInfo->GetName(p->GetOrd(obj));
        case pkSet: return SetToString(*p->EnumInfo, static_cast<uint64_t>(p->GetOrd(obj)), true);
        case pkBoolean: return p->GetOrd(obj) ? STextTrue : STextFalse;
        case pkString: return p->GetStr(obj);
        case pkFloat: return FloatToStr(p->GetFloat(obj));
        case pkComponent: {
            auto* c = dynamic_cast<TComponent*>(p->GetObj(obj));
            return c ? c->GetName() : String();
        }
        case pkClass: {
            TObject* sub = p->GetObj(obj);
            return sub ? "(" + sub->ClassName() + ")" : String();
        }
        case pkMethod: {
            const TMethod m = p->GetMethod ? p->GetMethod(obj) : TMethod{};
            return m ? m.Code->Name : String();
        }
    }
    return String();
}

namespace {
TComponent* RootOf(TObject* Instance) {
    // Climbs in two stages: from a sub-object such as a font through GetOwner to the nearest
    // component, then through component owners to the topmost one. The result is nullptr when no
    // component is found on the way.
    TPersistent* p = dynamic_cast<TPersistent*>(Instance);
    while (p && !dynamic_cast<TComponent*>(p)) p = p->GetOwner();
    auto* c = dynamic_cast<TComponent*>(p);
    while (c && c->Owner()) c = c->Owner();
    return c;
}
}  // namespace

void SetPropValue(TObject* Instance, const String& Path, const String& Value) {
    TObject* obj = Instance;
    const TPropInfo* p = ResolvePropPath(obj, Path);
    // Checked before any conversion, so the cases below can call their setters without testing
    // them for null.
    if (p->IsReadOnly()) ReadOnlyError(p);
    const String v = Trim(Value);
    switch (p->Kind) {
        case pkInteger: {
            int64_t n = 0;
            const TIntegerIdents* idents = FindIntegerIdents(p);
            // Identifiers are tried first and plain numbers second, so a type with registered
            // names still accepts digits.
            if (!(idents && idents->FromIdent(v, n)) && !TryStrToInt64(v, n)) throw EConvertError(Format(SInvalidInteger, Value));
            // The setter casts to the member's type and would cut off extra bits. For a uint8_t
            // property the range is 0 to 255, so "300" is refused here instead of arriving as 44.
            if (n < p->MinValue || n > p->MaxValue) throw EConvertError(Format(SInvalidInteger, Value));
            p->SetOrd(obj, n);
            return;
        }
        case pkEnumeration: {
            const int n = p->EnumInfo->GetValue(v);
            if (n < 0) throw EPropertyError(SInvalidPropertyValue);
            p->SetOrd(obj, n);
            return;
        }
        case pkSet: p->SetOrd(obj, static_cast<int64_t>(StringToSet(*p->EnumInfo, v))); return;
        case pkBoolean:
            if (SameText(v, STextTrue)) p->SetOrd(obj, 1);
            else if (SameText(v, STextFalse)) p->SetOrd(obj, 0);
            else throw EConvertError(Format(SInvalidBoolean, Value));
            return;
        // Strings receive the untrimmed Value, because leading and trailing spaces are part of the
        // content.
        case pkString: p->SetStr(obj, Value); return;
        case pkFloat: {
            double d = 0;
            if (!TryStrToFloat(v, d)) throw EConvertError(Format(SInvalidFloat, Value));
            p->SetFloat(obj, d);
            return;
        }
        case pkComponent: {
            if (v.empty()) {
                p->SetObj(obj, nullptr);
                return;
            }
            TComponent* root = RootOf(obj);
            TComponent* c = nullptr;
            // The root's own name is compared first, so a property can also refer to the root
            // itself.
            if (root) c = SameText(root->GetName(), v) ? root : root->FindComponent(v);
            if (!c) throw EPropertyError(SInvalidPropertyValue);
            // A component of the wrong class is refused inside SetObj, which checks the cast and
            // raises EPropertyError.
            p->SetObj(obj, c);
            return;
        }
        case pkMethod: {
            if (v.empty()) {
                SetMethodProp(obj, p, {});
                return;
            }
            // The nearest owner that publishes the method: the form the component sits on.
            TPersistent* holder = dynamic_cast<TPersistent*>(obj);
            while (holder && !dynamic_cast<TComponent*>(holder)) holder = holder->GetOwner();
            TMethod m;
            // The search ends at the first component that publishes the name, starting with the
            // holder itself. The signature is checked only afterwards in SetMethodProp, so a
            // nearer method that does not fit raises an error and the outer owners are not tried.
            for (auto* c = dynamic_cast<TComponent*>(holder); c && !m; c = c->Owner()) m = FindMethod(c, v);
            if (!m) throw EPropertyError(Format(SMethodNotFound, v));
            SetMethodProp(obj, p, m);
            return;
        }
        case pkClass: throw EPropertyError(SInvalidPropertyValue);
    }
}

// --- the platform's own published properties -------------------------------------------------

VESK_PUBLISH(TComponent) {
    // Stored(false) makes IsStoredProp answer false for Name whatever its value, while it stays
    // readable and writable by path.
    Prop.Str("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
    // A Tag of 0 equals the declared default and is therefore not stored.
    Prop.Integer("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
}

}  // namespace vesk
