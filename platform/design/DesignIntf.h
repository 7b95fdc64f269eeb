// The design environment's interfaces: the designer a form is edited through, selection lists,
// component editors, and the registrations a design package makes (palette pages, component
// editors, property editors, property categories).
//
// Registrations made while a package's registration entry runs belong to that package and go
// away when it unloads (DesignPackages.h); the environment's own belong to no package.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Controls.h"

namespace vesk {

class TPropertyEditor;
class TDesignWindow;
class TCollection;
class IDesigner;

using TGetStrProc = std::function<void(const String& S)>;
using IProperty = std::shared_ptr<TPropertyEditor>;
using TGetPropProc = std::function<void(const IProperty& Prop)>;

// --- selection lists ---------------------------------------------------------------------------
// The objects selected in a designer: components, collection items, collections.
class TDesignerSelections {
public:
    TDesignerSelections() = default;
    TDesignerSelections(std::initializer_list<TPersistent*> Items) : FItems(Items) {}
    void Add(TPersistent* Item);  // once
    void Remove(TPersistent* Item);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TPersistent* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TPersistent* operator[](int Index) const { return Get(Index); }
    bool Contains(const TPersistent* Item) const;
    const std::vector<TPersistent*>& Items() const { return FItems; }
    bool operator==(const TDesignerSelections& Other) const { return FItems == Other.FItems; }

private:
    std::vector<TPersistent*> FItems;
};

// --- edit actions of design windows -------------------------------------------------------------
enum TEditAction { eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaDelete, eaSelectAll, eaPrint, eaBringToFront,
                   eaSendToBack, eaAlignToGrid };
enum TEditStateItem { esCanUndo, esCanRedo, esCanCut, esCanCopy, esCanPaste, esCanDelete, esCanZOrder,
                      esCanAlignGrid, esCanEditOle, esCanTabOrder, esCanCreationOrder, esCanPrint,
                      esCanSelectAll };
using TEditState = TSet<TEditStateItem, 13>;

// --- the designer -------------------------------------------------------------------------------
// What editors and design windows may ask of the form designer that edits a root component.
class IDesigner {
public:
    virtual ~IDesigner() = default;

    // The component being designed (a form) and its components.
    virtual TComponent* GetRoot() const = 0;
    // The form changed: design windows hear ItemsModified, the environment marks it unsaved.
    virtual void Modified() = 0;
    // A component of the root by name (case-insensitive), the root itself by its name.
    virtual TComponent* GetComponent(const String& Name) = 0;
    // The names of the root's components of ClassInfo (or derived), in creation order.
    virtual void GetComponentNames(const TClassInfo* ClassInfo, const TGetStrProc& Proc) = 0;
    // "Button1" for "TButton" or "Button7": the base without a leading T and trailing digits,
    // numbered with the first number no component of the root carries.
    virtual String UniqueName(const String& BaseName) = 0;

    // Selection
    std::unique_ptr<TDesignerSelections> CreateSelectionList() const { return std::make_unique<TDesignerSelections>(); }
    virtual void SetSelection(const TDesignerSelections& List) = 0;
    virtual void GetSelections(TDesignerSelections& List) = 0;
    virtual void SelectComponent(TPersistent* Instance) = 0;

    // Clipboard: the selected components as text form.
    virtual void CutSelection() = 0;
    virtual void CopySelection() = 0;
    virtual void PasteSelection() = 0;
    virtual void DeleteSelection() = 0;
    virtual bool ClipboardComponents() = 0;

    // The settings key under which the environment and its editors keep their settings.
    virtual String GetBaseRegKey() = 0;
    // Hands the keyboard to the property inspector, with a first key (0: none); the inspector gives
    // it back to ReturnWindow when the edit ends (Enter or Esc).
    virtual void ModalEdit(TKeyChar EditKey, TDesignWindow* ReturnWindow) = 0;

    // Event handlers by name.
    virtual String GetMethodName(TPersistent* Instance, const TPropInfo* Prop) = 0;
    virtual void SetMethodName(TPersistent* Instance, const TPropInfo* Prop, const String& Name) = 0;
    virtual void GetMethods(const TGetStrProc& Proc) = 0;
    // Opens the environment's editor of a collection property.
    virtual void EditCollection(TPersistent* Owner, const String& PropName, TCollection* Collection) = 0;
};

// --- component editors --------------------------------------------------------------------------
// Made by the designer for one component and one use (a double-click, a context menu).
class TComponentEditor : public TObject {
public:
    TComponentEditor(TComponent* AComponent, IDesigner* ADesigner) : FComponent(AComponent), FDesigner(ADesigner) {}
    // A double-click on the component.
    virtual void Edit();
    // The verbs of the component's context menu.
    virtual int GetVerbCount() { return 0; }
    virtual String GetVerb(int Index) { (void)Index; return String(); }
    virtual void ExecuteVerb(int Index) { (void)Index; }
    TComponent* Component() const { return FComponent; }
    IDesigner* Designer() const { return FDesigner; }

private:
    TComponent* FComponent;
    IDesigner* FDesigner;
};

// Edit walks the component's properties and hands each to EditProperty until one says stop;
// when nobody stopped, the best event of the component (OnCreate, OnChange, OnClick, else the
// first one) gets a handler.
class TDefaultEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;

protected:
    virtual void EditProperty(const IProperty& Prop, bool& Continue);

private:
    IProperty FBest;
    int FBestRank = 0;
};

// --- registration -------------------------------------------------------------------------------
using TComponentEditorClass = TComponentEditor* (*)(TComponent* Component, IDesigner* Designer);
using TPropertyEditorClass = TPropertyEditor* (*)(IDesigner* Designer, int PropCount);

template <typename T>
TComponentEditorClass ComponentEditorClass() {
    return [](TComponent* c, IDesigner* d) -> TComponentEditor* { return new T(c, d); };
}
template <typename T>
TPropertyEditorClass PropertyEditorClass() {
    return [](IDesigner* d, int n) -> TPropertyEditor* { return new T(d, n); };
}

// The property type a property editor serves: a kind, and for class and component properties
// the class (derived classes fit too), for enumerations and sets optionally the value names.
struct TPropertyType {
    TPropKind Kind = pkInteger;
    const TClassInfo* Class = nullptr;
    const TEnumInfo* Enum = nullptr;
    // "Integer", "String", "Boolean", "Double", the class or enumeration name, …
    String Name() const;
    bool Fits(const TPropInfo* Prop) const;
};
TPropertyType TypeOfProp(const TPropInfo* Prop);
inline TPropertyType IntegerType() { return {pkInteger}; }
inline TPropertyType StringType() { return {pkString}; }
inline TPropertyType BooleanType() { return {pkBoolean}; }
inline TPropertyType FloatType() { return {pkFloat}; }
inline TPropertyType MethodType() { return {pkMethod}; }
inline TPropertyType EnumType(const TEnumInfo& Info) { return {pkEnumeration, nullptr, &Info}; }
inline TPropertyType SetType(const TEnumInfo& Info) { return {pkSet, nullptr, &Info}; }
// A sub-object or component property of Class.
inline TPropertyType ClassPropType(const TClassInfo* Class) { return {pkClass, Class}; }
template <typename T>
TPropertyType ClassPropTypeOf() { return ClassPropType(T::StaticClass()); }

void RegisterComponents(const String& Page, std::initializer_list<const TClassInfo*> Classes);
void RegisterComponentEditor(const TClassInfo* ComponentClass, TComponentEditorClass EditorClass);
// ComponentClass nullptr: any class; PropertyName empty: any property of the type.
void RegisterPropertyEditor(const TPropertyType& PropertyType, const TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass EditorClass);
void RegisterPropertiesInCategory(const String& Category, const TClassInfo* ComponentClass,
                                  std::initializer_list<const char*> PropertyNames);
void RegisterPropertiesInCategory(const String& Category, const TClassInfo* ComponentClass,
                                  const std::vector<String>& PropertyNames);

// The palette: pages in the order they were first named, classes in registration order.
struct TPalettePage {
    String Name;
    std::vector<const TClassInfo*> Classes;
};
std::vector<TPalettePage> GetPalettePages();

// The editor for a component: the latest registration for its class or the nearest base class;
// TDefaultEditor when there is none.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer);
// The editor class for a property of an instance of InstanceClass: registrations that name the
// property before those that do not, a derived component class before its base, a derived
// property type before its base, later before earlier; nullptr when nothing is registered.
TPropertyEditorClass FindPropertyEditor(const TClassInfo* InstanceClass, const TPropInfo* Prop);
// The categories a property of InstanceClass was registered in, in registration order.
std::vector<String> GetPropertyCategories(const TClassInfo* InstanceClass, const String& PropertyName);
// Where a property with no registered category is listed.
inline constexpr const char* SMiscellaneousCategory = "Miscellaneous";

// The package whose registrations are being made (0: the environment); DesignPackages sets it.
int CurrentRegistrationPackage();
void SetCurrentRegistrationPackage(int Package);
// Drops every registration of a package.
void UnregisterPackageItems(int Package);

}  // namespace vesk
