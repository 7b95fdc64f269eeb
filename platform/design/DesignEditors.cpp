// Property editors and the inspector's list of them.
//
//   GetComponentProperties → for each published property of the first object: every object has
//   it, the editor class (FindPropertyEditor, else DefaultPropertyEditor) is the same for all,
//   paMultiSelect when several → new editor, SetPropEntry for each object, Initialize → Proc
//   SetValue of every kind → writes each object through TypInfo → Modified → the designer

#include "platform/design/DesignEditors.h"

#include <algorithm>

#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
const char* const kInvalidValue = "Invalid property value";
}

// --- the base editor ----------------------------------------------------------------------------
TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, int APropCount)
    : FDesigner(ADesigner), FEntries(static_cast<size_t>(std::max(APropCount, 1))) {}

// Must be called for each index from 0 to PropCount() - 1 before the editor is used, because
// GetAttributes, GetName and the value methods read the entries without a null check. The vector
// is sized once by the constructor, with at least one entry, and an index outside it makes at()
// throw std::out_of_range. The prop info is stored per object because objects of different classes
// can each have their own for the same name.
void TPropertyEditor::SetPropEntry(int Index, TPersistent* Instance, const TPropInfo* PropInfo) {
    TEntry& e = FEntries.at(static_cast<size_t>(Index));
    e.Instance = Instance;
    e.Prop = PropInfo;
}

TPersistent* TPropertyEditor::GetComponent(int Index) const { return FEntries.at(static_cast<size_t>(Index)).Instance; }

// Reads the prop info, so the entries have to be set first. Many editors below start from this set
// and add or remove flags, which means a flag added here reaches them too.
TPropertyAttributes TPropertyEditor::GetAttributes() {
    TPropertyAttributes a{paMultiSelect, paRevertable};
    if (GetPropInfo()->IsReadOnly()) a += paReadOnly;
    return a;
}

// Without a type there is no way to compare values, so several objects count as different. Editors
// that can compare override this.
bool TPropertyEditor::AllEqual() { return PropCount() == 1; }
void TPropertyEditor::Edit() {}
String TPropertyEditor::GetName() const { return GetPropInfo()->Name; }
String TPropertyEditor::GetValue() { return "(unknown)"; }
void TPropertyEditor::SetValue(const String& Value) { (void)Value; }
void TPropertyEditor::GetValues(const TGetStrProc& Proc) { (void)Proc; }
void TPropertyEditor::GetProperties(const TGetPropProc& Proc) { (void)Proc; }

// A stored default comes first and needs an ordinal setter; otherwise a string becomes empty and a
// component reference becomes null. A property that fits none of these branches keeps its value.
// The writes go through the Set...Value methods, so every selected object is reverted and the
// designer is told.
void TPropertyEditor::Revert() {
    const TPropInfo* p = GetPropInfo();
    if (p->IsReadOnly()) return;
    if (p->HasDefault && p->SetOrd) SetOrdValue(p->Default);
    else if (p->Kind == pkString) SetStrValue(String());
    else if (p->Kind == pkComponent) SetObjectValue(nullptr);
}

// Shows a value only when it holds for the whole selection: two objects with Width 50 and 80 give
// an empty text, not the first one's 50.
String TPropertyEditor::GetVisualValue() { return AllEqual() ? GetValue() : String(); }

int64_t TPropertyEditor::GetOrdValueAt(int Index) const {
    const TEntry& e = FEntries.at(static_cast<size_t>(Index));
    return GetOrdProp(e.Instance, e.Prop);
}
double TPropertyEditor::GetFloatValueAt(int Index) const {
    const TEntry& e = FEntries.at(static_cast<size_t>(Index));
    return GetFloatProp(e.Instance, e.Prop);
}
String TPropertyEditor::GetStrValueAt(int Index) const {
    const TEntry& e = FEntries.at(static_cast<size_t>(Index));
    return GetStrProp(e.Instance, e.Prop);
}
TObject* TPropertyEditor::GetObjectValueAt(int Index) const {
    const TEntry& e = FEntries.at(static_cast<size_t>(Index));
    return GetObjectProp(e.Instance, e.Prop);
}

// The four setters share one pattern: write the value to every object through that object's own
// prop info, then call Modified once for the whole selection. They check nothing themselves, so a
// SetValue that takes text must validate it before calling them, or the first objects would be
// written before the error shows.
void TPropertyEditor::SetOrdValue(int64_t Value) {
    for (const TEntry& e : FEntries) SetOrdProp(e.Instance, e.Prop, Value);
    Modified();
}
void TPropertyEditor::SetFloatValue(double Value) {
    for (const TEntry& e : FEntries) SetFloatProp(e.Instance, e.Prop, Value);
    Modified();
}
void TPropertyEditor::SetStrValue(const String& Value) {
    for (const TEntry& e : FEntries) SetStrProp(e.Instance, e.Prop, Value);
    Modified();
}
void TPropertyEditor::SetObjectValue(TObject* Value) {
    for (const TEntry& e : FEntries) SetObjectProp(e.Instance, e.Prop, Value);
    Modified();
}

// An editor may be built without a designer; changes are then written to the objects but reported
// to no one. Code that writes objects without the Set...Value methods has to call this itself.
void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

// Leaves AWidth as the caller set it, so that measure stands. An override adjusts the passed
// value, as TColorProperty does when it adds room for its swatch.
void TPropertyEditor::ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth) {
    (void)Value;
    (void)ACanvas;
    (void)AWidth;
}
void TPropertyEditor::ListMeasureHeight(const String& Value, TCanvas* ACanvas, int& AHeight) {
    (void)Value;
    (void)ACanvas;
    (void)AHeight;
}
void TPropertyEditor::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
}
// The three drawing methods forward to free functions, so an override can draw its own part and
// still call the default look for the rest, as the colour editor does.
void TPropertyEditor::PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    (void)ASelected;
    DefaultPropertyDrawName(this, ACanvas, ARect);
}
void TPropertyEditor::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    (void)ASelected;
    DefaultPropertyDrawValue(this, ACanvas, ARect);
}

// --- the default looks --------------------------------------------------------------------------
void DefaultPropertyListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    (void)ASelected;
    // Centres the text vertically: a 20 pixel row and a 14 pixel text give an offset of 3. When
    // the text is taller than the row, max keeps it at the top edge. Measuring the fixed "Wg"
    // rather than Value puts all values at the same height, with or without descenders.
    const int y = ARect.Top + std::max(0, (ARect.Height() - ACanvas->TextHeight("Wg")) / 2);
    ACanvas->TextRect(ARect, ARect.Left + 2, y, Value);
}
void DefaultPropertyDrawName(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
    DefaultPropertyListDrawValue(Prop->GetName(), ACanvas, ARect, false);
}
void DefaultPropertyDrawValue(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
    // Uses GetVisualValue rather than GetValue, so a selection with differing values is drawn
    // blank.
    DefaultPropertyListDrawValue(Prop->GetVisualValue(), ACanvas, ARect, false);
}

// --- ordinals -----------------------------------------------------------------------------------
bool TOrdinalProperty::AllEqual() {
    // Starts at 1 because the first object is what the others are compared with; for a single
    // object the loop does not run and the answer is true.
    for (int i = 1; i < PropCount(); ++i)
        if (GetOrdValueAt(i) != GetOrdValue()) return false;
    return true;
}

TPropertyAttributes TIntegerProperty::GetAttributes() { return TPropertyEditor::GetAttributes(); }
// Integers with names (colours, cursors, charsets) show and take them, as form files do.
String TIntegerProperty::GetValue() {
    String ident;
    // FindIntegerIdents may answer null for a plain integer, and ToIdent may not know the number;
    // both cases fall through to the decimal text.
    const TIntegerIdents* idents = FindIntegerIdents(GetPropInfo());
    if (idents && idents->ToIdent(GetOrdValue(), ident)) return ident;
    return IntToStr(GetOrdValue());
}
void TIntegerProperty::SetValue(const String& Value) {
    int64_t v = 0;
    const TIntegerIdents* idents = FindIntegerIdents(GetPropInfo());
    // Names are tried first and digits second, so a property with identifiers still accepts a
    // plain number. The text is refused only when both readings fail.
    if (!(idents && idents->FromIdent(Trim(Value), v)) && !TryStrToInt64(Trim(Value), v))
        throw EConvertError(Format("'%s' is not a valid integer value", Value));
    const TPropInfo* p = GetPropInfo();
    // The limits come from the property's own type information and both ends are allowed: with a
    // range of 0 to 255, 255 is written and 256 raises. The check runs on the 64-bit value, before
    // anything is written.
    if (v < p->MinValue || v > p->MaxValue)
        throw EPropertyError(Format("Value must be between %d and %d", p->MinValue, p->MaxValue));
    SetOrdValue(v);
}

TPropertyAttributes TCharProperty::GetAttributes() { return TPropertyEditor::GetAttributes(); }
// Printable ASCII shows as itself and code points from 127 up as UTF-8. Everything else is shown
// as # and the number, so a space reads "#32" and a tab "#9" instead of looking empty.
String TCharProperty::GetValue() {
    const int64_t c = GetOrdValue();
    if (c > 32 && c < 127) return String(1, static_cast<char>(c));
    if (c >= 127 && c <= 0x10FFFF) return Utf8FromCodePoint(static_cast<char32_t>(c));
    return "#" + IntToStr(c);
}
// The text is not trimmed, because a single space is a valid character here.
void TCharProperty::SetValue(const String& Value) {
    int64_t v = 0;
    // Takes the form GetValue writes: "#65" gives 65, the letter A. A lone "#" fails the size test
    // and is read below as the character itself, and "#x" is not a number, so it goes on to the
    // length check and is refused.
    if (Value.size() > 1 && Value[0] == '#' && TryStrToInt64(Value.substr(1), v)) {
    } else {
        // Decoding first makes the length count code points, not bytes: "é" is two bytes in UTF-8
        // but one character, with value 233. Empty text and longer text both raise.
        const std::u32string u = Utf8Decode(Value);
        if (u.size() != 1) throw EPropertyError(kInvalidValue);
        v = static_cast<int64_t>(u[0]);
    }
    const TPropInfo* p = GetPropInfo();
    if (v < p->MinValue || v > p->MaxValue) throw EPropertyError(kInvalidValue);
    SetOrdValue(v);
}

TPropertyAttributes TEnumProperty::GetAttributes() {
    TPropertyAttributes a = TPropertyEditor::GetAttributes();
    a += paValueList;
    a += paSortList;
    return a;
}
String TEnumProperty::GetValue() { return GetEnumName(*GetPropInfo()->EnumInfo, GetOrdValue()); }
void TEnumProperty::GetValues(const TGetStrProc& Proc) {
    for (const String& n : GetPropInfo()->EnumInfo->Names) Proc(n);
}
void TEnumProperty::SetValue(const String& Value) {
    // A negative result means the name is not in the enumeration; it must be caught here, since
    // SetOrdValue would write it as an ordinal.
    const int v = GetEnumValue(*GetPropInfo()->EnumInfo, Trim(Value));
    if (v < 0) throw EPropertyError(kInvalidValue);
    SetOrdValue(v);
}

TPropertyAttributes TBoolProperty::GetAttributes() {
    TPropertyAttributes a = TPropertyEditor::GetAttributes();
    a += paValueList;
    a += paSortList;
    return a;
}
// Any nonzero ordinal reads as "True", while SetValue writes exactly 1 or 0.
String TBoolProperty::GetValue() { return GetOrdValue() ? "True" : "False"; }
void TBoolProperty::GetValues(const TGetStrProc& Proc) {
    Proc("False");
    Proc("True");
}
void TBoolProperty::SetValue(const String& Value) {
    const String v = Trim(Value);
    if (SameText(v, "True")) SetOrdValue(1);
    else if (SameText(v, "False")) SetOrdValue(0);
    else throw EPropertyError(kInvalidValue);
}

// --- sets ---------------------------------------------------------------------------------------
TPropertyAttributes TSetProperty::GetAttributes() {
    TPropertyAttributes a = TPropertyEditor::GetAttributes();
    a += paSubProperties;
    // The line for the whole set is marked read-only because the set is changed through its
    // sub-properties, one True or False line for each element.
    a += paReadOnly;
    return a;
}
String TSetProperty::GetValue() {
    return SetToString(*GetPropInfo()->EnumInfo, static_cast<uint64_t>(GetOrdValue()));
}
void TSetProperty::SetValue(const String& Value) {
    SetOrdValue(static_cast<int64_t>(StringToSet(*GetPropInfo()->EnumInfo, Value)));
}
void TSetProperty::GetProperties(const TGetPropProc& Proc) {
    const TEnumInfo& info = *GetPropInfo()->EnumInfo;
    // The set is held as a 64-bit mask, so elements stop at 63; shifting by 64 or more is
    // undefined in C++.
    for (int i = 0; i < info.Count() && i < 64; ++i) {
        auto element = std::make_shared<TSetElementProperty>(Designer(), PropCount(), i);
        // Each element editor covers the same objects and the same property as this editor and
        // differs only in its bit, so one change to an element reaches the whole selection.
        for (int k = 0; k < PropCount(); ++k) element->SetPropEntry(k, GetComponent(k), GetPropInfo());
        Proc(element);
    }
}

TSetElementProperty::TSetElementProperty(IDesigner* ADesigner, int APropCount, int Element)
    : TPropertyEditor(ADesigner, APropCount), FElement(Element) {}
TPropertyAttributes TSetElementProperty::GetAttributes() {
    TPropertyAttributes a{paMultiSelect, paValueList, paSortList};
    if (GetPropInfo()->IsReadOnly()) a += paReadOnly;
    return a;
}
// Compares only this element's bit. With the masks 5 (binary 101) and 4 (binary 100), element 2 is
// equal and shows True, while element 0 differs and shows blank.
bool TSetElementProperty::AllEqual() {
    const uint64_t bit = uint64_t(1) << FElement;
    for (int i = 1; i < PropCount(); ++i)
        if ((GetOrdValueAt(i) & bit) != (GetOrdValue() & bit)) return false;
    return true;
}
String TSetElementProperty::GetName() const { return GetPropInfo()->EnumInfo->GetName(FElement); }
// Shifts the element's bit down to position 0: mask 5 with element 2 gives 1, "True"; with element
// 1 it gives 2, whose lowest bit is 0, "False".
String TSetElementProperty::GetValue() { return (static_cast<uint64_t>(GetOrdValue()) >> FElement) & 1 ? "True" : "False"; }
void TSetElementProperty::GetValues(const TGetStrProc& Proc) {
    Proc("False");
    Proc("True");
}
void TSetElementProperty::SetValue(const String& Value) {
    bool on;
    if (SameText(Trim(Value), "True")) on = true;
    else if (SameText(Trim(Value), "False")) on = false;
    else throw EPropertyError(kInvalidValue);
    const uint64_t bit = uint64_t(1) << FElement;
    // Each object keeps its other elements.
    for (int i = 0; i < PropCount(); ++i) {
        // Read, change and write back for each object. SetOrdValue would not do, as it gives all
        // objects one mask and would overwrite their other elements. From mask 5, switching
        // element 1 on gives 7 and switching element 0 off gives 4.
        uint64_t v = static_cast<uint64_t>(GetOrdValueAt(i));
        v = on ? (v | bit) : (v & ~bit);
        SetOrdProp(GetComponent(i), GetPropInfo(), static_cast<int64_t>(v));
    }
    // Needed because SetOrdProp is called directly here, without the report to the designer that
    // SetOrdValue includes.
    Modified();
}

// --- floats and strings -------------------------------------------------------------------------
TPropertyAttributes TFloatProperty::GetAttributes() { return TPropertyEditor::GetAttributes(); }
// The comparison is exact, with no tolerance, so values that differ only in the last bits count as
// different and show blank.
bool TFloatProperty::AllEqual() {
    for (int i = 1; i < PropCount(); ++i)
        if (GetFloatValueAt(i) != GetFloatValue()) return false;
    return true;
}
String TFloatProperty::GetValue() { return FloatToStr(GetFloatValue()); }
void TFloatProperty::SetValue(const String& Value) {
    double v = 0;
    if (!TryStrToFloat(Trim(Value), v)) throw EConvertError(Format("'%s' is not a valid floating point value", Value));
    SetFloatValue(v);
}

TPropertyAttributes TStringProperty::GetAttributes() { return TPropertyEditor::GetAttributes(); }
bool TStringProperty::AllEqual() {
    for (int i = 1; i < PropCount(); ++i)
        if (GetStrValueAt(i) != GetStrValue()) return false;
    return true;
}
String TStringProperty::GetValue() { return GetStrValue(); }
// The text is stored as typed, without trimming, since spaces can be part of a string value.
void TStringProperty::SetValue(const String& Value) { SetStrValue(Value); }

// Component names are not shared, so paMultiSelect is removed and GetComponentProperties leaves
// this property out when several objects are selected. Removing paRevertable keeps it from being
// offered for a reset, which would set the name to an empty string.
TPropertyAttributes TComponentNameProperty::GetAttributes() {
    TPropertyAttributes a = TStringProperty::GetAttributes();
    a -= paMultiSelect;
    a -= paRevertable;
    return a;
}

// --- sub-objects and collections ----------------------------------------------------------------
TPropertyAttributes TClassProperty::GetAttributes() { return {paMultiSelect, paSubProperties, paReadOnly}; }
String TClassProperty::GetValue() { return "(" + GetPropType().Name() + ")"; }
// Collects the sub-object of each selected object and runs them through GetComponentProperties as
// a selection of their own. The nested lines therefore follow the same rules: only properties
// common to all sub-objects appear, and a change is written to each of them.
void TClassProperty::GetProperties(const TGetPropProc& Proc) {
    TDesignerSelections subs;
    for (int i = 0; i < PropCount(); ++i)
        if (auto* p = dynamic_cast<TPersistent*>(GetObjectValueAt(i))) subs.Add(p);
    if (subs.Count() != PropCount()) return;  // one of them has none
    GetComponentProperties(subs, tkProperties, Designer(), Proc);
}

TPropertyAttributes TStringsProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }
bool TStringsProperty::AllEqual() {
    for (int i = 1; i < PropCount(); ++i)
        if (GetValueAt(i) != GetValueAt(0)) return false;
    return true;
}
// A missing list, or an object that is not a TStrings, reads as empty text instead of failing.
String TStringsProperty::GetValueAt(int Index) const {
    auto* list = dynamic_cast<TStrings*>(GetObjectValueAt(Index));
    if (!list) return String();
    String text;
    for (int i = 0; i < list->GetCount(); ++i) text += (i ? " " : "") + list->Get(i);
    return text;
}
String TStringsProperty::GetValue() { return GetValueAt(0); }
// Changes the contents of the existing lists and leaves the object references alone, which is why
// it calls Modified itself instead of using SetObjectValue. Objects without a list are skipped.
void TStringsProperty::SetValue(const String& Value) {
    for (int i = 0; i < PropCount(); ++i)
        if (auto* list = dynamic_cast<TStrings*>(GetObjectValueAt(i))) list->SetText(Value);
    Modified();
}

// Without paMultiSelect this editor is dropped for a selection of several objects, so Edit can
// work with component 0 alone.
TPropertyAttributes TCollectionProperty::GetAttributes() { return {paDialog, paReadOnly}; }
void TCollectionProperty::Edit() {
    auto* collection = dynamic_cast<TCollection*>(GetObjectValue());
    // Editing the items is left to the designer; without one, or without a collection, Edit does
    // nothing.
    if (collection && Designer()) Designer()->EditCollection(GetComponent(0), GetName(), collection);
}

// --- references ---------------------------------------------------------------------------------
TPropertyAttributes TComponentProperty::GetAttributes() {
    TPropertyAttributes a{paMultiSelect, paValueList, paSortList, paRevertable};
    if (GetPropInfo()->IsReadOnly()) a += paReadOnly;
    return a;
}
bool TComponentProperty::AllEqual() {
    for (int i = 1; i < PropCount(); ++i)
        if (GetObjectValueAt(i) != GetObjectValue()) return false;
    return true;
}
String TComponentProperty::GetValue() {
    auto* c = dynamic_cast<TComponent*>(GetObjectValue());
    return c ? c->GetName() : String();
}
// Passes the wanted class on, so the designer can limit the names to components that fit the
// property.
void TComponentProperty::GetValues(const TGetStrProc& Proc) {
    if (Designer()) Designer()->GetComponentNames(GetPropInfo()->PropClass, Proc);
}
void TComponentProperty::SetValue(const String& Value) {
    const String name = Trim(Value);
    // Empty text is a valid entry and clears the reference; it has to be handled before the
    // lookup, where it would raise an error.
    if (name.empty()) {
        SetObjectValue(nullptr);
        return;
    }
    TComponent* c = Designer() ? Designer()->GetComponent(name) : nullptr;
    const TClassInfo* wanted = GetPropInfo()->PropClass;
    // The name is typed text, so the component found may be of the wrong class; the class is
    // checked before the pointer is written. Without a designer no name can be resolved and any
    // text that is not empty raises. A property with no declared class accepts any component.
    if (!c || (wanted && !c->InheritsFrom(wanted))) throw EPropertyError(kInvalidValue);
    SetObjectValue(c);
}

// --- events -------------------------------------------------------------------------------------
TPropertyAttributes TMethodProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList, paRevertable}; }
// Handlers are compared by the method names the designer knows, not by the properties' values.
// Without a designer there are no names to compare, so the objects count as equal.
bool TMethodProperty::AllEqual() {
    if (!Designer()) return true;
    const String first = Designer()->GetMethodName(GetComponent(0), GetPropInfo());
    for (int i = 1; i < PropCount(); ++i)
        if (Designer()->GetMethodName(GetComponent(i), GetPropInfo()) != first) return false;
    return true;
}
String TMethodProperty::GetValue() {
    return Designer() ? Designer()->GetMethodName(GetComponent(0), GetPropInfo()) : String();
}
void TMethodProperty::GetValues(const TGetStrProc& Proc) {
    if (Designer()) Designer()->GetMethods(Proc);
}
void TMethodProperty::SetValue(const String& Value) {
    const String name = Trim(Value);
    // Only a name with text must be a valid identifier; an empty one is passed on to the designer
    // for each object. The check comes before the designer test, so a bad name raises even when
    // there is no designer.
    if (!name.empty() && !IsValidIdent(name)) throw EPropertyError(Format("'%s' is not a valid method name", name));
    if (!Designer()) return;
    for (int i = 0; i < PropCount(); ++i) Designer()->SetMethodName(GetComponent(i), GetPropInfo(), name);
    Modified();
}
void TMethodProperty::Edit() {
    // Makes up a handler name only when no object has one. If the objects differ, or already share
    // a handler, nothing is changed.
    if (!AllEqual() || !GetValue().empty()) return;
    // "Button1" + "Click" for OnClick; the form's own events are named after the form class.
    String base;
    // The name comes from the first object and all selected objects get the same handler: with
    // Button1 and Button2 selected, OnClick becomes Button1Click for both. The prefix is the word
    // "Form" when the first object is not a component or has no name.
    if (auto* c = dynamic_cast<TComponent*>(GetComponent(0))) base = c->GetName();
    if (base.empty()) base = "Form";
    String event = GetName();
    // Drops the two letters of the prefix; an event whose name does not begin with "On" is used
    // whole.
    if (StartsText("On", event)) event = event.substr(2);
    SetValue(base + event);
}

// --- colours ------------------------------------------------------------------------------------
namespace {
// The drop-down keeps this order, because TColorProperty adds paValueList but not paSortList.
const TColor kListColors[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
                              clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite,
                              clBtnFace, clWindow, clWindowText, clHighlight, clHighlightText, clInfoBk,
                              clBtnShadow, clGrayText, clNone, clDefault};

// Turns the EConvertError of StringToColor into a false result, so drawing can fall back to plain
// text and SetValue can raise its own error. Other exceptions pass through. Out is meaningful only
// when the answer is true.
bool ParseColor(const String& Value, TColor& Out) {
    try {
        Out = StringToColor(Trim(Value));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Draws a square of the colour and then the text. A row 20 pixels high gives side 16: the square
// spans Left + 2 to Left + 18, the text area starts at Left + 20 and the text itself 2 pixels
// further.
void DrawColorValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    TColor color;
    const int side = ARect.Height() - 4;
    // Rows lower than 8 pixels leave no room for a square, and clNone and clDefault have no colour
    // of their own to show, so these cases and unreadable text are drawn as text only. ParseColor
    // must stay ahead of the two comparisons, as it fills color.
    if (side < 4 || !ParseColor(Value, color) || color == clNone || color == clDefault) {
        DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
        return;
    }
    const TColor oldBrush = ACanvas->GetBrush()->GetColor();
    const TColor oldPen = ACanvas->GetPen()->GetColor();
    // The pen takes the brush's colour so that this first rectangle fills the area behind the
    // square without a visible outline. It must be drawn before the brush changes to the shown
    // colour.
    ACanvas->GetPen()->SetColor(oldBrush);
    ACanvas->Rectangle(ARect.Left, ARect.Top, ARect.Left + side + 4, ARect.Bottom);
    ACanvas->GetPen()->SetColor(clBlack);
    ACanvas->GetBrush()->SetColor(color);
    ACanvas->Rectangle(ARect.Left + 2, ARect.Top + 2, ARect.Left + 2 + side, ARect.Top + 2 + side);
    // The canvas belongs to the caller, so its colours are put back, and before the text is drawn,
    // so that the text gets the caller's brush and not the swatch colour.
    ACanvas->GetBrush()->SetColor(oldBrush);
    ACanvas->GetPen()->SetColor(oldPen);
    DefaultPropertyListDrawValue(Value, ACanvas, TRect{ARect.Left + side + 4, ARect.Top, ARect.Right, ARect.Bottom},
                                 ASelected);
}
}  // namespace

TPropertyAttributes TColorProperty::GetAttributes() {
    TPropertyAttributes a = TIntegerProperty::GetAttributes();
    a += paValueList;
    return a;
}
String TColorProperty::GetValue() { return ColorToString(static_cast<TColor>(GetOrdValue())); }
void TColorProperty::GetValues(const TGetStrProc& Proc) {
    for (TColor c : kListColors) Proc(ColorToString(c));
}
void TColorProperty::SetValue(const String& Value) {
    TColor c;
    if (!ParseColor(Value, c)) throw EPropertyError(kInvalidValue);
    SetOrdValue(c);
}
void TColorProperty::ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth) {
    (void)Value;
    // Adds to the width already measured for the text. The height of a line stands in for the
    // width of the square, which DrawColorValue also derives from the row height.
    AWidth += ACanvas->TextHeight("M") + 4;
}
void TColorProperty::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    DrawColorValue(Value, ACanvas, ARect, ASelected);
}
void TColorProperty::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    const String v = GetVisualValue();
    // Empty text means the objects have different colours, so no square is drawn.
    if (v.empty()) DefaultPropertyDrawValue(this, ACanvas, ARect);
    else DrawColorValue(v, ACanvas, ARect, ASelected);
}

// --- the inspector's list -----------------------------------------------------------------------
TPropertyEditorClass DefaultPropertyEditor(const TPropInfo* Prop) {
    switch (Prop->Kind) {
    case pkInteger: return PropertyEditorClass<TIntegerProperty>();
    case pkEnumeration: return PropertyEditorClass<TEnumProperty>();
    case pkSet: return PropertyEditorClass<TSetProperty>();
    case pkBoolean: return PropertyEditorClass<TBoolProperty>();
    case pkString:
        // The owner is tested as well as the name, so a property called Name that another class
        // publishes gets the ordinary string editor and can be edited for several objects at once.
        if (SameText(Prop->Name, "Name") && Prop->Owner == TComponent::StaticClass())
            return PropertyEditorClass<TComponentNameProperty>();
        return PropertyEditorClass<TStringProperty>();
    case pkFloat: return PropertyEditorClass<TFloatProperty>();
    case pkClass:
        // The special classes are tested before the general case; any other class, or a property
        // without class information, gets the expandable TClassProperty.
        if (Prop->PropClass && Prop->PropClass->InheritsFrom(TCollection::StaticClass()))
            return PropertyEditorClass<TCollectionProperty>();
        if (Prop->PropClass && Prop->PropClass->InheritsFrom(TStrings::StaticClass()))
            return PropertyEditorClass<TStringsProperty>();
        return PropertyEditorClass<TClassProperty>();
    case pkComponent: return PropertyEditorClass<TComponentProperty>();
    case pkMethod: return PropertyEditorClass<TMethodProperty>();
    }
    // Reached by a kind the switch does not list; the base editor shows "(unknown)" and ignores
    // what is typed.
    return PropertyEditorClass<TPropertyEditor>();
}

void GetComponentProperties(const TDesignerSelections& Components, TPropKinds Filter, IDesigner* Designer,
                            const TGetPropProc& Proc) {
    if (Components.Count() == 0 || !Components[0]) return;
    const int n = Components.Count();
    auto editorFor = [](TPersistent* Instance, const TPropInfo* Prop) {
        // A registered editor wins over the default for the kind; this is how a property named
        // Color gets TColorProperty although its kind is integer.
        TPropertyEditorClass c = FindPropertyEditor(Instance->ClassType(), Prop);
        return c ? c : DefaultPropertyEditor(Prop);
    };
    // The first object sets the candidates and their order. Properties that only later objects
    // have are never listed.
    for (const TPropInfo* prop : GetPropList(Components[0])) {
        if (!Filter.Contains(prop->Kind)) continue;
        const TPropertyEditorClass editorClass = editorFor(Components[0], prop);
        std::vector<const TPropInfo*> props{prop};
        bool common = true;
        for (int i = 1; i < n && common; ++i) {
            const TPropInfo* other = GetPropInfo(Components[i], prop->Name);
            // Name, kind and editor class must all agree, as one editor will handle every object.
            // If a class has a different editor registered for the same name, the property is left
            // out of the common list. With one object the loop does not run and each property that
            // passes the filter stays.
            common = other && other->Kind == prop->Kind && editorFor(Components[i], other) == editorClass;
            if (common) props.push_back(other);
        }
        if (!common) continue;
        IProperty editor(editorClass(Designer, n));
        // props runs parallel to Components: entry i holds the prop info found for object i, not
        // the first object's.
        for (int i = 0; i < n; ++i) editor->SetPropEntry(i, Components[i], props[static_cast<size_t>(i)]);
        editor->Initialize();
        // This test needs a finished editor, since GetAttributes reads the prop info set above. It
        // removes component names and collections from a selection of several objects.
        if (n > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        Proc(editor);
    }
}

}  // namespace vesk

// --- the environment's own registrations -----------------------------------------------------
namespace vesk {
namespace {
// The constructor does the work: the single constant below runs it during static initialization,
// before main. Everything these calls use must therefore work that early and not depend on another
// file's globals having been constructed first.
struct TStandardRegistrations {
    TStandardRegistrations() {
        // Without this, DefaultPropertyEditor would give these integer properties
        // TIntegerProperty, with no colour list and no swatch.
        for (const char* name : {"Color", "FixedColor"})
            RegisterPropertyEditor(IntegerType(), nullptr, name, PropertyEditorClass<TColorProperty>());
        const TClassInfo* control = TControl::StaticClass();
        RegisterPropertiesInCategory("Layout", control,
                                     {"Left", "Top", "Width", "Height", "Align", "Anchors", "Constraints", "AutoSize"});
        RegisterPropertiesInCategory("Visual", control,
                                     {"Caption", "Color", "Font", "Visible", "Cursor", "BorderStyle", "ParentColor",
                                      "ParentFont", "Ctl3D", "ParentCtl3D"});
        RegisterPropertiesInCategory("Help and Hints", control,
                                     {"Hint", "ShowHint", "ParentShowHint", "HelpContext"});
        RegisterPropertiesInCategory("Drag, Drop and Docking", control,
                                     {"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDrag",
                                      "OnStartDrag"});
        RegisterPropertiesInCategory("Input", control,
                                     {"Enabled", "ImeMode", "ImeName", "TabStop", "TabOrder", "OnClick", "OnDblClick",
                                      "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
        RegisterPropertiesInCategory("Locale", control, {"BiDiMode", "ParentBiDiMode"});
        // Registered with a null class instead of TControl, since properties such as DataSet are
        // also found on components that are not controls.
        RegisterPropertiesInCategory("Linkage", nullptr, {"DataSource", "DataSet", "PopupMenu"});
    }
};
const TStandardRegistrations kStandardRegistrations;
}  // namespace
}  // namespace vesk
