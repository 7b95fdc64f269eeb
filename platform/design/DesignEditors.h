// Property editors: how the property inspector shows, lists, edits and draws one property of the
// selected objects. One editor serves the same property of every selected object at once; it
// shows a value only when all of them agree (GetVisualValue) and sets all of them.
#pragma once

#include <vector>

#include "platform/design/DesignIntf.h"

namespace vesk {

class TCanvas;

enum TPropertyAttribute { paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate, paSortList,
                          paReadOnly, paRevertable, paFullWidthName, paVolatileSubProperties,
                          paNotNestable, paValueEditable };
using TPropertyAttributes = TSet<TPropertyAttribute, 12>;

using TPropKinds = TSet<TPropKind, 9>;
// What the properties page shows, and the events page.
inline constexpr TPropKinds tkProperties{pkInteger, pkEnumeration, pkSet, pkBoolean, pkString, pkFloat, pkClass,
                                         pkComponent};
inline constexpr TPropKinds tkMethods{pkMethod};

class TPropertyEditor : public TObject {
public:
    TPropertyEditor(IDesigner* ADesigner, int APropCount);
    // After the entries are set, before first use.
    virtual void Initialize() {}
    void SetPropEntry(int Index, TPersistent* Instance, const TPropInfo* PropInfo);

    virtual TPropertyAttributes GetAttributes();
    // Whether every selected object has the same value.
    virtual bool AllEqual();
    // The "…" button (paDialog) or a double-click on the value.
    virtual void Edit();
    virtual String GetName() const;
    virtual String GetValue();
    virtual void SetValue(const String& Value);
    // The value list (paValueList).
    virtual void GetValues(const TGetStrProc& Proc);
    // The sub-properties (paSubProperties).
    virtual void GetProperties(const TGetPropProc& Proc);
    // Back to the default (paRevertable).
    virtual void Revert();
    // The value when the selected objects agree, otherwise empty.
    String GetVisualValue();

    TPersistent* GetComponent(int Index) const;
    int PropCount() const { return static_cast<int>(FEntries.size()); }
    IDesigner* Designer() const { return FDesigner; }
    const TPropInfo* GetPropInfo() const { return FEntries.at(0).Prop; }
    TPropertyType GetPropType() const { return TypeOfProp(GetPropInfo()); }

    // Owner drawing: the sizes and looks of value-list entries, and of the name and value.
    virtual void ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth);
    virtual void ListMeasureHeight(const String& Value, TCanvas* ACanvas, int& AHeight);
    virtual void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected);
    virtual void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected);
    virtual void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected);

protected:
    int64_t GetOrdValue() const { return GetOrdValueAt(0); }
    int64_t GetOrdValueAt(int Index) const;
    void SetOrdValue(int64_t Value);
    double GetFloatValue() const { return GetFloatValueAt(0); }
    double GetFloatValueAt(int Index) const;
    void SetFloatValue(double Value);
    String GetStrValue() const { return GetStrValueAt(0); }
    String GetStrValueAt(int Index) const;
    void SetStrValue(const String& Value);
    TObject* GetObjectValue() const { return GetObjectValueAt(0); }
    TObject* GetObjectValueAt(int Index) const;
    void SetObjectValue(TObject* Value);
    // Tells the designer the form changed.
    void Modified();

private:
    struct TEntry {
        TPersistent* Instance = nullptr;
        const TPropInfo* Prop = nullptr;
    };
    IDesigner* FDesigner;
    std::vector<TEntry> FEntries;
};

class TOrdinalProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
};

// Numbers within the range of the property's integer type.
class TIntegerProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

// A character held in an integer: shown as itself when printable, otherwise as #n.
class TCharProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

class TEnumProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;
};

class TBoolProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;
};

// A set, shown as "[a,b]"; each element is a True/False sub-property.
class TSetProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    void GetProperties(const TGetPropProc& Proc) override;
};

// One element of a set property.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(IDesigner* ADesigner, int APropCount, int Element);
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetName() const override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;

private:
    int FElement;
};

class TFloatProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

// A component's Name: one component at a time, and the designer checks the name.
class TComponentNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
};

// A sub-object (a font, a title…): its class name in parentheses, its properties below it.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void GetProperties(const TGetPropProc& Proc) override;
};

// A string list (a query's SQL): its lines shown on one line, and a text typed there becomes
// its only line.
class TStringsProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;

private:
    String GetValueAt(int Index) const;
};

// A collection: edited in the environment's collection editor.
class TCollectionProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
};

// A reference to another component of the form, picked from the designer's components of the
// property's class.
class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;
};

// An event: the name of its handler; Edit makes one ("Grid1TitleClick") when it has none.
class TMethodProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    void Edit() override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;
};

// A colour: its name when it has one, the named colours as a list with a swatch beside each.
class TColorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const String& Value) override;
    void ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth) override;
    void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
    void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
};

// The editors the inspector shows for a selection: one per property that every selected object
// publishes with a kind in Filter and the same editor class, in the first object's published
// order; with several objects selected only editors with paMultiSelect.
void GetComponentProperties(const TDesignerSelections& Components, TPropKinds Filter, IDesigner* Designer,
                            const TGetPropProc& Proc);
// The editor class used for a property when nothing is registered for it.
TPropertyEditorClass DefaultPropertyEditor(const TPropInfo* Prop);

// The default looks: the text of a list entry, of the property's name, of its value.
void DefaultPropertyListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected);
void DefaultPropertyDrawName(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect);
void DefaultPropertyDrawValue(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect);

}  // namespace vesk
