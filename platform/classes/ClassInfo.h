// Run-time class information: every platform class has a TClassInfo with its name, its parent
// and, where a reader may create it, a factory. Classes are registered by name when the library
// loads, so that a component stream can name the classes it holds.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/rtl/Types.h"

namespace vesk {

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;

struct TClassInfo {
    const char* Name = "";
    const TClassInfo* Parent = nullptr;
    TComponent* (*NewComponent)(TComponent* owner) = nullptr;       // set for concrete components
    TCollectionItem* (*NewItem)(TCollection* collection) = nullptr; // set for concrete items

    bool InheritsFrom(const TClassInfo* other) const {
        for (const TClassInfo* c = this; c; c = c->Parent)
            if (c == other) return true;
        return false;
    }
};

// The classes known by name. GetClass is case-insensitive and answers nullptr for unknown names.
void RegisterClassInfo(const TClassInfo* info);
// Forgets a class (one of a design package that unloads); another class of that name stays.
void UnregisterClassInfo(const TClassInfo* info);
const TClassInfo* GetClass(const String& name);
std::vector<const TClassInfo*> RegisteredClasses();

namespace detail {
template <typename T>
TComponent* NewComponentOf(TComponent* owner) {
    return new T(owner);
}
template <typename T>
TCollectionItem* NewItemOf(TCollection* collection) {
    return new T(collection);
}
template <typename T>
TClassInfo MakeClassInfo(const char* name, const TClassInfo* parent) {
    TClassInfo info;
    info.Name = name;
    info.Parent = parent;
    if constexpr (!std::is_abstract_v<T>) {
        if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
            info.NewComponent = &NewComponentOf<T>;
        if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>)
            info.NewItem = &NewItemOf<T>;
    }
    return info;
}
struct TClassRegistrar {
    explicit TClassRegistrar(const TClassInfo* info) { RegisterClassInfo(info); }
};
}  // namespace detail

}  // namespace vesk

// In a class body: declares the class information of Name, whose base class is Base.
#define VESK_CLASS(Name, Base)                                      \
public:                                                             \
    using inherited = Base;                                         \
    static const ::vesk::TClassInfo* StaticClass();                 \
    const ::vesk::TClassInfo* ClassType() const override;           \
                                                                    \
private:

// In one source file: defines and registers the class information of Name.
#define VESK_IMPLEMENT_CLASS(Name)                                                          \
    const ::vesk::TClassInfo* Name::StaticClass() {                                         \
        static const ::vesk::TClassInfo info =                                              \
            ::vesk::detail::MakeClassInfo<Name>(#Name, Name::inherited::StaticClass());     \
        return &info;                                                                       \
    }                                                                                       \
    const ::vesk::TClassInfo* Name::ClassType() const { return Name::StaticClass(); }       \
    static const ::vesk::detail::TClassRegistrar Name##_registrar(Name::StaticClass())
