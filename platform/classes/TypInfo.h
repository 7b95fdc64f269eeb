// Published properties: for every class, the properties a filer streams and a designer shows, in
// published order (inherited ones first), each with its kind, typed accessors bound to member
// functions, its default and its stored rule.
//
// A class publishes its properties once, in its own .cpp:
//
//   VESK_PUBLISH(TFoo) {
//       Prop.Integer("Width", &TFoo::GetWidth, &TFoo::SetWidth).Default(64).Stored(&TFoo::IsWidthStored);
//       Prop.Enum("Align", kAlignInfo, &TFoo::GetAlign, &TFoo::SetAlign).Default(alNone);
//       Prop.Set("Options", kFooOptionInfo, &TFoo::GetOptions, &TFoo::SetOptions).Default(kDefaultOptions);
//       Prop.Str("Caption", &TFoo::GetCaption, &TFoo::SetCaption);
//       Prop.Object("Font", &TFoo::GetFont, &TFoo::SetFont);        // a TPersistent sub-object
//       Prop.Component("DataSource", &TFoo::GetDataSource, &TFoo::SetDataSource);
//       Prop.Event("OnClick", &TFoo::OnClick);                        // streamed as a method name
//       Prop.Event("OnPaint");                                        // shown, never streamed
//   }
//
// Write the class name unqualified, inside the class's namespace.
// The block runs the first time anyone asks for the class's properties, so enumeration infos and
// other globals it names are alive by then. Getters may return any integer, enumeration, bool,
// TSet, floating type or TDateTime; setters may take them by value or const reference. A data
// member pointer may stand in for a getter or a setter; nullptr as setter makes the property
// read-only (sub-objects are then read into the object the getter answers).
//
// Events (kind pkMethod) are std::function members. Published with the member, an event is
// streamed as the name of a method of the root it is bound to (a form), and bound back by that
// name when read. The root's class publishes its handler methods and its component fields in
// the same block; a form resource (FormResources.h) binds them by name:
//
//   class TPickForm : public TForm {
//       VESK_CLASS(TPickForm, TForm)
//   public:
//       explicit TPickForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }
//       TButton* OkButton = nullptr;          // bound to the component named OkButton
//       void OkButtonClick(TObject* Sender);  // bound to OkButton's OnClick
//   };
//
//   VESK_PUBLISH(TPickForm) {
//       Prop.Field("OkButton", &TPickForm::OkButton);
//       Prop.Method("OkButtonClick", &TPickForm::OkButtonClick);
//   }
//
//   object PickForm: TPickForm               (PickForm.vfm, compiled in as TPickForm's resource)
//     Caption = 'Pick'
//     object OkButton: TButton
//       Caption = 'OK'
//       OnClick = OkButtonClick
//     end
//   end
//
// A method binds to an event only when its parameters are exactly the event's. Assigning a
// lambda to an event unbinds it from any method name; SetMethodProp binds by method.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Set.h"

namespace vesk {

class TComponent;

enum TPropKind {
    pkInteger,      // any integer type
    pkEnumeration,  // value names from a TEnumInfo
    pkSet,          // element names from a TEnumInfo; the value is the member mask
    pkBoolean,
    pkString,
    pkFloat,
    pkClass,        // a TPersistent sub-object, streamed with its own properties
    pkComponent,    // a reference to a component, streamed as its name
    pkMethod        // an event; streamed as a method name when published with its member
};

enum TFloatKind { fkDouble, fkSingle, fkCurrency, fkDateTime };

// The value names of one enumeration type, in ordinal order from 0. Declared once per enumeration
// by whoever owns the type; a set property names the enumeration of its elements.
struct TEnumInfo {
    TEnumInfo(const char* ATypeName, std::initializer_list<const char*> ANames);
    String TypeName;
    std::vector<String> Names;

    int Count() const { return static_cast<int>(Names.size()); }
    // The name of an ordinal; the number itself for one outside the type.
    String GetName(int64_t Value) const;
    // The ordinal of a name (case-insensitive); -1 when there is none.
    int GetValue(const String& Name) const;
};

String GetEnumName(const TEnumInfo& Info, int64_t Value);
int GetEnumValue(const TEnumInfo& Info, const String& Name);
// "[a,b]" (or "a,b" without brackets), in ordinal order.
String SetToString(const TEnumInfo& Info, uint64_t Mask, bool Brackets = true);
// Accepts "[a, b]", "a,b", "[]" and ""; EPropertyError for a name that is not an element.
uint64_t StringToSet(const TEnumInfo& Info, const String& Text);

// A published method of a class: a handler an event can be bound to by name. Caller holds a
// std::function<R(TObject* Self, A...)> for the method's signature R(A...).
struct TMethodInfo {
    String Name;
    const TClassInfo* Owner = nullptr;
    const std::type_info* Signature = nullptr;
    std::shared_ptr<const void> Caller;
};

// A method bound to an object: what an event property holds when it names a method.
struct TMethod {
    TObject* Data = nullptr;
    const TMethodInfo* Code = nullptr;
    explicit operator bool() const { return Data && Code; }
};

// A published field of a class: a pointer member that a form resource sets to the component of
// the same name.
struct TFieldInfo {
    String Name;
    const TClassInfo* Owner = nullptr;
    const TClassInfo* FieldClass = nullptr;
    std::function<TObject*(TObject*)> Get;
    std::function<void(TObject*, TObject*)> Set;  // the value is of FieldClass (checked) or nullptr
};

class TPropInfo {
public:
    String Name;
    TPropKind Kind = pkInteger;
    const TClassInfo* Owner = nullptr;       // the class that published it
    const TEnumInfo* EnumInfo = nullptr;     // enumerations and sets
    const TClassInfo* PropClass = nullptr;   // class and component properties: the declared class
    TFloatKind FloatKind = fkDouble;
    int64_t MinValue = INT32_MIN;            // the range of an integer property's type
    int64_t MaxValue = INT32_MAX;

    // Ordinal kinds (integer, enumeration, set, Boolean) may have a default; values equal to it
    // are not written. A property without one is always written (unless its stored rule says no).
    bool HasDefault = false;
    int64_t Default = 0;

    // Stored rule: StoredFn when set, else Stored.
    bool Stored = true;
    std::function<bool(TObject*)> StoredFn;

    std::function<int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<String(TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<TObject*(TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    // Events published with their member: the signature R(A...) of the std::function, and the
    // method it is bound to (an empty TMethod when it holds none, or something else).
    const std::type_info* EventSignature = nullptr;
    std::function<TMethod(TObject*)> GetMethod;
    std::function<void(TObject*, const TMethod&)> SetMethod;
    // The handler itself, as a std::any holding the event's own std::function type (EventType),
    // for code that moves handlers between objects without knowing their types.
    const std::type_info* EventType = nullptr;
    std::function<std::any(TObject*)> GetEvent;
    std::function<void(TObject*, const std::any&)> SetEvent;

    bool IsReadOnly() const;
    bool IsStoredFor(TObject* Instance) const { return StoredFn ? StoredFn(Instance) : Stored; }
};

using TPropList = std::vector<const TPropInfo*>;

// Names for some values of an integer type (colours "clWindow", cursors "crHandPoint", charsets
// "DEFAULT_CHARSET"): filers write such a value as its identifier where it has a name and as a
// number otherwise, and read either; an inspector shows and takes the names.
struct TIntegerIdents {
    bool (*ToIdent)(int64_t Value, String& Ident) = nullptr;
    bool (*FromIdent)(const String& Ident, int64_t& Value) = nullptr;
};
// The owner of an integer type registers its names for the integer properties whose name ends
// in NameSuffix, case-insensitively ("Color" covers Color, FixedColor and a font's Color); the
// longest matching suffix wins. Our integer types are aliases, so the name is what tells them.
void RegisterIntegerIdents(const String& NameSuffix, const TIntegerIdents& Idents);
// The names for an integer property's values; nullptr for other properties.
const TIntegerIdents* FindIntegerIdents(const TPropInfo* Prop);

// The published properties of a class, inherited ones first (a class may publish an inherited
// name again to change its default or stored rule; it keeps its place).
const TPropList& GetPropList(const TClassInfo* ClassInfo);
const TPropList& GetPropList(const TObject* Instance);
// Case-insensitive; nullptr when the class has no such published property.
const TPropInfo* GetPropInfo(const TClassInfo* ClassInfo, const String& Name);
const TPropInfo* GetPropInfo(const TObject* Instance, const String& Name);
bool IsPublishedProp(const TObject* Instance, const String& Name);
// Drops a class's published properties and publishers (a design package's class, before its
// code goes away).
void UnregisterClassProps(const TClassInfo* ClassInfo);

// Typed access; EPropertyError when the kind does not fit or the property is read-only.
int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop);
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value);
double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value);
String GetStrProp(TObject* Instance, const TPropInfo* Prop);
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);

// Events. SetMethodProp raises EPropertyError when the method's signature is not the event's;
// an empty method clears the event.
TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop);
void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Method);
bool MethodFits(const TPropInfo* Prop, const TMethodInfo* Method);

// Published methods and fields, inherited ones included; nullptr when there is none.
const TMethodInfo* GetMethodInfo(const TClassInfo* ClassInfo, const String& Name);
const TFieldInfo* GetFieldInfo(const TClassInfo* ClassInfo, const String& Name);
// Every published field, inherited ones first.
std::vector<const TFieldInfo*> GetFieldList(const TClassInfo* ClassInfo);
// The method Name of Instance's class bound to Instance; an empty TMethod when there is none.
TMethod FindMethod(TObject* Instance, const String& Name);
// Clears the published field of Instance that holds Component (the component goes away).
void ClearFieldReference(TObject* Instance, TComponent* Component);

// Whether the writer would write the property: its stored rule holds and the value differs from
// its default (or, with an ancestor, from the ancestor's value). Sub-objects count as stored.
bool IsStoredProp(TObject* Instance, const TPropInfo* Prop);
bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop, TObject* Ancestor = nullptr);

// Finds the object and property a dotted path ("Font.Name", "Title.Font.Size") names;
// EPropertyError when a step does not exist.
const TPropInfo* ResolvePropPath(TObject*& Instance, const String& Path);
// The value as text, the way a property inspector shows it: numbers, enumeration names,
// "[a,b]" sets, True/False, strings as they are, component names, the class name of a sub-object.
String GetPropValue(TObject* Instance, const String& Path);
// Converts the text and assigns it; EPropertyError (unknown, read-only, wrong kind) or
// EConvertError (text does not convert). A component reference is looked up among the
// components of the instance's root.
void SetPropValue(TObject* Instance, const String& Path, const String& Value);

// --- registration ---------------------------------------------------------------------------

namespace detail {
void AddPublishedProp(std::unique_ptr<TPropInfo> Prop);
void AddPublishedMethod(std::unique_ptr<TMethodInfo> Method);
void AddPublishedField(std::unique_ptr<TFieldInfo> Field);

// What an event holds when it is bound to a published method.
template <typename Sig>
struct TBoundMethod;
template <typename R, typename... A>
struct TBoundMethod<R(A...)> {
    TObject* Data;
    const TMethodInfo* Code;
    R operator()(A... Args) const {
        const auto& call = *static_cast<const std::function<R(TObject*, A...)>*>(Code->Caller.get());
        return call(Data, std::forward<A>(Args)...);
    }
};

template <typename M>
struct MemberFunction;
template <typename C, typename R, typename... A>
struct MemberFunction<R (C::*)(A...)> { using Signature = R(A...); };
template <typename F>
struct FunctionSignature;
template <typename Sig>
struct FunctionSignature<std::function<Sig>> { using type = Sig; };
void RegisterPublisher(const TClassInfo* ClassInfo, void (*Publish)());

template <typename M>
struct MemberArg;
template <typename C, typename R, typename A>
struct MemberArg<R (C::*)(A)> { using type = std::decay_t<A>; };
template <typename C, typename R, typename A>
struct MemberArg<R (C::*)(A) noexcept> { using type = std::decay_t<A>; };
template <typename C, typename M>
struct MemberArg<M C::*> { using type = M; };

template <typename V, typename = void>
struct IsSetType : std::false_type {};
template <typename V>
struct IsSetType<V, std::void_t<decltype(V::FromMask(0)), decltype(std::declval<V>().Mask())>> : std::true_type {};

template <typename V>
int64_t ToOrd(const V& v) {
    if constexpr (IsSetType<V>::value) return static_cast<int64_t>(v.Mask());
    else if constexpr (std::is_same_v<V, bool>) return v ? 1 : 0;
    else return static_cast<int64_t>(v);
}
template <typename V>
V FromOrd(int64_t v) {
    if constexpr (IsSetType<V>::value) return V::FromMask(static_cast<uint64_t>(v));
    else if constexpr (std::is_same_v<V, bool>) return v != 0;
    else return static_cast<V>(v);
}
template <typename V>
double ToFloat(const V& v) {
    if constexpr (std::is_same_v<V, TDateTime>) return v.Value;
    else return static_cast<double>(v);
}
template <typename V>
V FromFloat(double v) {
    if constexpr (std::is_same_v<V, TDateTime>) return TDateTime(v);
    else return static_cast<V>(v);
}

template <typename T, typename G>
auto Get(G g, TObject* o) {
    return std::invoke(g, static_cast<T*>(o));
}
template <typename T, typename S, typename V>
void Put(S s, TObject* o, V&& v) {
    if constexpr (std::is_member_object_pointer_v<S>) static_cast<T*>(o)->*s = std::forward<V>(v);
    else std::invoke(s, static_cast<T*>(o), std::forward<V>(v));
}
template <typename T, typename G>
using GetResult = std::decay_t<std::invoke_result_t<G, T*>>;
}  // namespace detail

template <typename T>
class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo* P) : FProp(P) {}
    // The value that is not written; integers, enumeration values, Booleans or sets.
    template <typename V>
    TPropBuilder& Default(const V& Value) {
        FProp->HasDefault = true;
        FProp->Default = detail::ToOrd(Value);
        return *this;
    }
    TPropBuilder& NoDefault() {
        FProp->HasDefault = false;
        return *this;
    }
    // Stored(false), Stored(true) or Stored(&TFoo::IsXStored) (a const member answering bool).
    template <typename R>
    TPropBuilder& Stored(R Rule) {
        if constexpr (std::is_same_v<R, bool>) {
            FProp->StoredFn = nullptr;
            FProp->Stored = Rule;
        } else {
            FProp->StoredFn = [Rule](TObject* o) { return static_cast<bool>(std::invoke(Rule, static_cast<T*>(o))); };
        }
        return *this;
    }
    TPropInfo* Info() const { return FProp; }

private:
    TPropInfo* FProp;
};

// The `Prop` object of a VESK_PUBLISH block.
template <typename T>
class TPropertyRegistrar {
public:
    template <typename G, typename S>
    TPropBuilder<T> Integer(const char* Name, G Get, S Set) {
        auto* p = Ordinal(Name, pkInteger, Get, Set);
        using R = detail::GetResult<T, G>;
        if constexpr (std::is_integral_v<R>) {
            p->MinValue = static_cast<int64_t>(std::numeric_limits<R>::min());
            p->MaxValue = std::numeric_limits<R>::max() > static_cast<std::make_unsigned_t<R>>(INT64_MAX)
                              ? INT64_MAX
                              : static_cast<int64_t>(std::numeric_limits<R>::max());
        }
        return TPropBuilder<T>(p);
    }
    template <typename G, typename S>
    TPropBuilder<T> Enum(const char* Name, const TEnumInfo& Info, G Get, S Set) {
        auto* p = Ordinal(Name, pkEnumeration, Get, Set);
        p->EnumInfo = &Info;
        return TPropBuilder<T>(p);
    }
    template <typename G, typename S>
    TPropBuilder<T> Set(const char* Name, const TEnumInfo& ElementInfo, G Get, S Set) {
        auto* p = Ordinal(Name, pkSet, Get, Set);
        p->EnumInfo = &ElementInfo;
        return TPropBuilder<T>(p);
    }
    template <typename G, typename S>
    TPropBuilder<T> Boolean(const char* Name, G Get, S Set) {
        return TPropBuilder<T>(Ordinal(Name, pkBoolean, Get, Set));
    }
    template <typename G, typename S>
    TPropBuilder<T> Str(const char* Name, G Get, S Set) {
        auto p = New(Name, pkString);
        p->GetStr = [Get](TObject* o) { return ::vesk::String(detail::Get<T>(Get, o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p->SetStr = [Set](TObject* o, const ::vesk::String& v) { detail::Put<T>(Set, o, v); };
        return TPropBuilder<T>(Add(std::move(p)));
    }
    template <typename G, typename S>
    TPropBuilder<T> Float(const char* Name, G Get, S Set) {
        using R = detail::GetResult<T, G>;
        auto p = New(Name, pkFloat);
        if constexpr (std::is_same_v<R, TDateTime>) p->FloatKind = fkDateTime;
        else if constexpr (std::is_same_v<R, float>) p->FloatKind = fkSingle;
        p->GetFloat = [Get](TObject* o) { return detail::ToFloat(detail::Get<T>(Get, o)); };
        if constexpr (!std::is_null_pointer_v<S>) {
            using A = typename detail::MemberArg<S>::type;
            p->SetFloat = [Set](TObject* o, double v) { detail::Put<T>(Set, o, detail::FromFloat<A>(v)); };
        }
        return TPropBuilder<T>(Add(std::move(p)));
    }
    // A sub-object (TPersistent): its properties are streamed as dotted names, a collection as a
    // collection value, a string list through its own defined "Strings" property.
    template <typename G, typename S>
    TPropBuilder<T> Object(const char* Name, G Get, S Set) {
        return TPropBuilder<T>(ObjectLike(Name, pkClass, Get, Set));
    }
    // A reference to a component that someone else owns; streamed as its name.
    template <typename G, typename S>
    TPropBuilder<T> Component(const char* Name, G Get, S Set) {
        return TPropBuilder<T>(ObjectLike(Name, pkComponent, Get, Set));
    }
    TPropBuilder<T> Event(const char* Name) { return TPropBuilder<T>(Add(New(Name, pkMethod))); }
    // An event member (a std::function, which may be declared by a base class): streamed as the
    // name of the method it is bound to.
    template <typename C, typename F>
    TPropBuilder<T> Event(const char* Name, F C::*Member) {
        static_assert(std::is_base_of_v<C, T>, "the event must be a member of the class or a base");
        using Sig = typename detail::FunctionSignature<F>::type;
        auto p = New(Name, pkMethod);
        p->EventSignature = &typeid(Sig);
        p->EventType = &typeid(F);
        p->GetEvent = [Member](TObject* o) { return std::any(static_cast<T*>(o)->*Member); };
        p->SetEvent = [Member](TObject* o, const std::any& v) {
            if (!v.has_value()) static_cast<T*>(o)->*Member = nullptr;
            else if (const F* e = std::any_cast<F>(&v)) static_cast<T*>(o)->*Member = *e;
            else throw EPropertyError("Invalid property value");
        };
        p->GetMethod = [Member](TObject* o) -> TMethod {
            const auto* bound = (static_cast<T*>(o)->*Member).template target<detail::TBoundMethod<Sig>>();
            return bound ? TMethod{bound->Data, bound->Code} : TMethod{};
        };
        p->SetMethod = [Member](TObject* o, const TMethod& m) {
            if (m) static_cast<T*>(o)->*Member = detail::TBoundMethod<Sig>{m.Data, m.Code};
            else static_cast<T*>(o)->*Member = nullptr;
        };
        return TPropBuilder<T>(Add(std::move(p)));
    }
    // A handler method that events of the class's components can be bound to by name.
    template <typename M>
    void Method(const char* Name, M Member) {
        Method(Name, Member, static_cast<typename detail::MemberFunction<M>::Signature*>(nullptr));
    }
    // A component field that a form resource binds to the component of that name.
    template <typename C, typename F>
    void Field(const char* Name, F* C::*Member) {
        auto f = std::make_unique<TFieldInfo>();
        f->Name = Name;
        f->Owner = T::StaticClass();
        f->FieldClass = F::StaticClass();
        f->Get = [Member](TObject* o) -> TObject* { return static_cast<T*>(o)->*Member; };
        f->Set = [Member](TObject* o, TObject* v) { static_cast<T*>(o)->*Member = static_cast<F*>(v); };
        detail::AddPublishedField(std::move(f));
    }

private:
    template <typename M, typename R, typename... A>
    void Method(const char* Name, M Member, R (*)(A...)) {
        auto m = std::make_unique<TMethodInfo>();
        m->Name = Name;
        m->Owner = T::StaticClass();
        m->Signature = &typeid(R(A...));
        m->Caller = std::make_shared<const std::function<R(TObject*, A...)>>(
            [Member](TObject* self, A... args) -> R { return (static_cast<T*>(self)->*Member)(std::forward<A>(args)...); });
        detail::AddPublishedMethod(std::move(m));
    }
    std::unique_ptr<TPropInfo> New(const char* Name, TPropKind Kind) {
        auto p = std::make_unique<TPropInfo>();
        p->Name = Name;
        p->Kind = Kind;
        p->Owner = T::StaticClass();
        return p;
    }
    TPropInfo* Add(std::unique_ptr<TPropInfo> p) {
        TPropInfo* raw = p.get();
        detail::AddPublishedProp(std::move(p));
        return raw;
    }
    template <typename G, typename S>
    TPropInfo* Ordinal(const char* Name, TPropKind Kind, G Get, S Set) {
        auto p = New(Name, Kind);
        p->GetOrd = [Get](TObject* o) { return detail::ToOrd(detail::Get<T>(Get, o)); };
        if constexpr (!std::is_null_pointer_v<S>) {
            using A = typename detail::MemberArg<S>::type;
            p->SetOrd = [Set](TObject* o, int64_t v) { detail::Put<T>(Set, o, detail::FromOrd<A>(v)); };
        }
        return Add(std::move(p));
    }
    template <typename G, typename S>
    TPropInfo* ObjectLike(const char* Name, TPropKind Kind, G Get, S Set) {
        using R = std::remove_pointer_t<detail::GetResult<T, G>>;
        auto p = New(Name, Kind);
        p->PropClass = R::StaticClass();
        p->GetObj = [Get](TObject* o) -> TObject* { return detail::Get<T>(Get, o); };
        if constexpr (!std::is_null_pointer_v<S>) {
            using A = std::remove_pointer_t<typename detail::MemberArg<S>::type>;
            p->SetObj = [Set](TObject* o, TObject* v) {
                A* typed = dynamic_cast<A*>(v);
                if (v && !typed) throw EPropertyError("Invalid property value");
                detail::Put<T>(Set, o, typed);
            };
        }
        return Add(std::move(p));
    }
};

namespace detail {
struct TPublishRegistrar {
    TPublishRegistrar(const TClassInfo* ClassInfo, void (*Publish)()) { RegisterPublisher(ClassInfo, Publish); }
};
}  // namespace detail

}  // namespace vesk

// In one source file: the published properties of Class, in published order (see above).
#define VESK_PUBLISH(Class)                                                                        \
    static void VeskPublish_##Class(::vesk::TPropertyRegistrar<Class>& Prop);                      \
    static const ::vesk::detail::TPublishRegistrar VeskPublishReg_##Class(Class::StaticClass(), [] { \
        ::vesk::TPropertyRegistrar<Class> registrar;                                               \
        VeskPublish_##Class(registrar);                                                            \
    });                                                                                            \
    static void VeskPublish_##Class([[maybe_unused]] ::vesk::TPropertyRegistrar<Class>& Prop)
