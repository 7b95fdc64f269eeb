// Registration tables and the editors every component gets.
//
//   Register… → one entry each, stamped with CurrentRegistrationPackage()
//   GetComponentEditor → the nearest registered class, else TDefaultEditor
//   FindPropertyEditor → the best fitting entry (name, class depth, type depth, order)
//   UnregisterPackageItems → every table drops the package's entries

#include "platform/design/DesignIntf.h"

#include <algorithm>
#include <tuple>

#include "platform/design/DesignEditors.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// --- selection lists ---------------------------------------------------------------------------
void TDesignerSelections::Add(TPersistent* Item) {
    // A null or an object already listed is dropped silently, so the list keeps the order of first
    // selection. The constructor that takes a list does not go through this check.
    if (Item && !Contains(Item)) FItems.push_back(Item);
}
void TDesignerSelections::Remove(TPersistent* Item) { std::erase(FItems, Item); }
bool TDesignerSelections::Contains(const TPersistent* Item) const {
    return std::find(FItems.begin(), FItems.end(), Item) != FItems.end();
}

// --- property types -----------------------------------------------------------------------------
String TPropertyType::Name() const {
    switch (Kind) {
    case pkInteger: return "Integer";
    case pkBoolean: return "Boolean";
    case pkString: return "String";
    case pkFloat: return "Double";
    case pkMethod: return "TMethod";
    case pkEnumeration:
    // For a set, Enum describes its elements, so the set goes by the element enumeration's name.
    // The generic word is used only when no value names were given.
    case pkSet: return Enum ? Enum->TypeName : String(Kind == pkSet ? "Set" : "Enumeration");
    case pkClass:
    case pkComponent: return Class ? String(Class->Name) : String("TObject");
    }
    return String();
}

// Sub-object and component kinds are interchangeable here, because ClassPropType always builds a
// pkClass type and must still match component properties. Without a Class every such property
// fits; with one, a property that carries no class info does not.
bool TPropertyType::Fits(const TPropInfo* Prop) const {
    if (!Prop) return false;
    if (Kind == pkClass || Kind == pkComponent) {
        if (Prop->Kind != pkClass && Prop->Kind != pkComponent) return false;
        return !Class || (Prop->PropClass && Prop->PropClass->InheritsFrom(Class));
    }
    if (Prop->Kind != Kind) return false;
    // The value names are compared by address, so two separate infos with equal contents do not
    // match.
    return !Enum || Enum == Prop->EnumInfo;
}

TPropertyType TypeOfProp(const TPropInfo* Prop) {
    TPropertyType t;
    // A null property gives the default type: pkInteger with neither class nor value names.
    if (!Prop) return t;
    t.Kind = Prop->Kind;
    t.Class = Prop->PropClass;
    t.Enum = Prop->EnumInfo;
    return t;
}

// --- component editors --------------------------------------------------------------------------
void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}

// FBest and FBestRank carry the choice from one EditProperty call to the next, so both are reset
// before the walk. FBest is cleared again at the end so that this object does not keep the
// property editor alive.
void TDefaultEditor::Edit() {
    FBest.reset();
    FBestRank = 0;
    bool go = true;
    TDesignerSelections one{Component()};
    TPropKinds all = tkProperties;
    all += pkMethod;
    std::vector<IProperty> props;
    // The editors are gathered before the first EditProperty call, so an override acts only after
    // the enumeration has finished.
    GetComponentProperties(one, all, Designer(), [&](const IProperty& p) { props.push_back(p); });
    for (const IProperty& p : props) {
        EditProperty(p, go);
        if (!go) break;
    }
    // An override that clears Continue has dealt with the double-click itself, and then no event
    // is opened.
    if (go && FBest) FBest->Edit();
    FBest.reset();
}

void TDefaultEditor::EditProperty(const IProperty& Prop, bool& Continue) {
    (void)Continue;
    if (Prop->GetPropInfo()->Kind != pkMethod) return;
    // The event a developer most likely wants: creation, then change, then click, then any.
    const String name = Prop->GetName();
    int rank = 1;
    if (SameText(name, "OnCreate")) rank = 4;
    else if (SameText(name, "OnChange")) rank = 3;
    else if (SameText(name, "OnClick")) rank = 2;
    // The strict comparison keeps the earliest among equals. Events in the order OnEnter, OnClick,
    // OnExit rank 1, 2, 1, so OnClick is chosen; with OnEnter and OnExit alone, OnEnter stays.
    if (rank > FBestRank) {
        FBest = Prop;
        FBestRank = rank;
    }
}

// --- registration tables ------------------------------------------------------------------------
namespace {

// Copied into each entry as it is registered; changing it later does not move existing entries to
// another package.
int gCurrentPackage = 0;

struct TPaletteEntry {
    String Page;
    const TClassInfo* Class;
    int Package;
};
struct TComponentEditorEntry {
    const TClassInfo* Class;
    TComponentEditorClass Editor;
    int Package;
};
struct TPropertyEditorEntry {
    TPropertyType Type;
    const TClassInfo* Class;
    String Name;
    TPropertyEditorClass Editor;
    int Package;
};
struct TCategoryEntry {
    String Category;
    const TClassInfo* Class;
    std::vector<String> Names;
    int Package;
};

struct TTables {
    std::vector<TPaletteEntry> Palette;
    std::vector<TComponentEditorEntry> ComponentEditors;
    std::vector<TPropertyEditorEntry> PropertyEditors;
    std::vector<TCategoryEntry> Categories;
};

// The tables are built on first use, so a registration made during static initialization already
// finds them constructed.
TTables& Tables() {
    static TTables tables;
    return tables;
}

// Counts the class and its ancestors: null gives 0 and a class without a parent gives 1, so an
// entry bound to no class ranks below one bound to any class.
int Depth(const TClassInfo* c) {
    int d = 0;
    for (; c; c = c->Parent) ++d;
    return d;
}

}  // namespace

int CurrentRegistrationPackage() { return gCurrentPackage; }
void SetCurrentRegistrationPackage(int Package) { gCurrentPackage = Package; }

void RegisterComponents(const String& Page, std::initializer_list<const TClassInfo*> Classes) {
    for (const TClassInfo* c : Classes) {
        if (!c) continue;
        RegisterClassInfo(c);  // a stream may name it from now on
        // Repeated registrations are stored as they come; GetPalettePages merges them when it
        // builds the pages.
        Tables().Palette.push_back({Page, c, gCurrentPackage});
    }
}

void RegisterComponentEditor(const TClassInfo* ComponentClass, TComponentEditorClass EditorClass) {
    if (!ComponentClass || !EditorClass) return;
    Tables().ComponentEditors.push_back({ComponentClass, EditorClass, gCurrentPackage});
}

void RegisterPropertyEditor(const TPropertyType& PropertyType, const TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass EditorClass) {
    // A null editor is refused so that a null result from FindPropertyEditor can only mean that no
    // entry fits. A null ComponentClass is kept as a wildcard.
    if (!EditorClass) return;
    Tables().PropertyEditors.push_back({PropertyType, ComponentClass, PropertyName, EditorClass, gCurrentPackage});
}

void RegisterPropertiesInCategory(const String& Category, const TClassInfo* ComponentClass,
                                  const std::vector<String>& PropertyNames) {
    Tables().Categories.push_back({Category, ComponentClass, PropertyNames, gCurrentPackage});
}

void RegisterPropertiesInCategory(const String& Category, const TClassInfo* ComponentClass,
                                  std::initializer_list<const char*> PropertyNames) {
    std::vector<String> names;
    for (const char* n : PropertyNames) names.emplace_back(n);
    RegisterPropertiesInCategory(Category, ComponentClass, names);
}

// Entries are matched by their stamp alone, so passing 0 would drop the environment's own
// registrations. The entries hold raw class and function pointers, which must not outlive what
// they point to.
void UnregisterPackageItems(int Package) {
    TTables& t = Tables();
    std::erase_if(t.Palette, [&](const auto& e) { return e.Package == Package; });
    std::erase_if(t.ComponentEditors, [&](const auto& e) { return e.Package == Package; });
    std::erase_if(t.PropertyEditors, [&](const auto& e) { return e.Package == Package; });
    std::erase_if(t.Categories, [&](const auto& e) { return e.Package == Package; });
}

// Pages are derived from the entries on each call, so a page vanishes once its last entry has been
// unregistered.
std::vector<TPalettePage> GetPalettePages() {
    std::vector<TPalettePage> pages;
    for (const TPaletteEntry& e : Tables().Palette) {
        auto it = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == e.Page; });
        if (it == pages.end()) {
            pages.push_back({e.Page, {}});
            // The push_back may have moved the vector's storage, so the iterator is taken afresh.
            it = pages.end() - 1;
        }
        // The duplicate check is per page: a class registered on two pages appears on both.
        if (std::find(it->Classes.begin(), it->Classes.end(), e.Class) == it->Classes.end())
            it->Classes.push_back(e.Class);
    }
    return pages;
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer) {
    const TComponentEditorEntry* best = nullptr;
    int bestDepth = -1;
    if (Component) {
        for (const TComponentEditorEntry& e : Tables().ComponentEditors) {
            if (!Component->InheritsFrom(e.Class)) continue;
            const int d = Depth(e.Class);
            // Classes that pass the test all lie on one ancestor chain, so a greater depth means a
            // nearer class. With entries at depths 4, 3 and 4, the third wins: 3 loses to 4, then
            // the equal 4 replaces the first.
            if (d >= bestDepth) {  // later registrations win among equals
                best = &e;
                bestDepth = d;
            }
        }
    }
    if (best) return std::unique_ptr<TComponentEditor>(best->Editor(Component, Designer));
    // A null component also ends up here, since the search is skipped for it.
    return std::make_unique<TDefaultEditor>(Component, Designer);
}

TPropertyEditorClass FindPropertyEditor(const TClassInfo* InstanceClass, const TPropInfo* Prop) {
    if (!Prop) return nullptr;
    const TPropertyEditorEntry* best = nullptr;
    std::tuple<int, int, int> bestRank{-1, -1, -1};
    for (const TPropertyEditorEntry& e : Tables().PropertyEditors) {
        if (!e.Type.Fits(Prop)) continue;
        // An entry limited to a class cannot match when the instance class is unknown; unlimited
        // entries still can.
        if (e.Class && !(InstanceClass && InstanceClass->InheritsFrom(e.Class))) continue;
        if (!e.Name.empty() && !SameText(e.Name, Prop->Name)) continue;
        // Tuples compare from left to right, so a named entry for any class, (1, 0, 0), beats an
        // unnamed one for a deep class, (0, 5, 4). The type depth decides only when the first two
        // are equal.
        const std::tuple<int, int, int> rank{e.Name.empty() ? 0 : 1, Depth(e.Class), Depth(e.Type.Class)};
        if (rank >= bestRank) {
            best = &e;
            bestRank = rank;
        }
    }
    return best ? best->Editor : nullptr;
}

// Unlike the editor lookups, this gathers every match instead of the best one, so categories
// registered for a base class add to those of the derived class. The result is empty when nothing
// matches.
std::vector<String> GetPropertyCategories(const TClassInfo* InstanceClass, const String& PropertyName) {
    std::vector<String> result;
    for (const TCategoryEntry& e : Tables().Categories) {
        if (e.Class && !(InstanceClass && InstanceClass->InheritsFrom(e.Class))) continue;
        const bool named =
            std::any_of(e.Names.begin(), e.Names.end(), [&](const String& n) { return SameText(n, PropertyName); });
        if (named && std::find(result.begin(), result.end(), e.Category) == result.end())
            result.push_back(e.Category);
    }
    return result;
}

}  // namespace vesk
