// Field components. Values pass through the dataset's active buffer:
//   GetAsVariant → TDataSet::GetFieldValue;  SetAsVariant → ConvertValue → TDataSet::SetFieldValue
//   GetText / GetDisplayText → OnGetText or FormatText;  SetText → OnSetText or SetAsString
#include "platform/db/Fields.h"

#include <cmath>
#include <limits>

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TField);
VESK_IMPLEMENT_CLASS(TStringField);
VESK_IMPLEMENT_CLASS(TNumericField);
VESK_IMPLEMENT_CLASS(TIntegerField);
VESK_IMPLEMENT_CLASS(TSmallintField);
VESK_IMPLEMENT_CLASS(TWordField);
VESK_IMPLEMENT_CLASS(TAutoIncField);
VESK_IMPLEMENT_CLASS(TLargeintField);
VESK_IMPLEMENT_CLASS(TFloatField);
VESK_IMPLEMENT_CLASS(TCurrencyField);
VESK_IMPLEMENT_CLASS(TBooleanField);
VESK_IMPLEMENT_CLASS(TDateTimeField);
VESK_IMPLEMENT_CLASS(TDateField);
VESK_IMPLEMENT_CLASS(TTimeField);
VESK_IMPLEMENT_CLASS(TBlobField);
VESK_IMPLEMENT_CLASS(TMemoField);
VESK_IMPLEMENT_CLASS(TGraphicField);
VESK_IMPLEMENT_CLASS(TObjectField);
VESK_IMPLEMENT_CLASS(TADTField);
VESK_IMPLEMENT_CLASS(TArrayField);
VESK_IMPLEMENT_CLASS(TDataSetField);

// --- TFields ---------------------------------------------------------------------------------

TFields::~TFields() { Clear(); }

TField* TFields::GetField(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EDatabaseError(SFieldIndexError);
    return FList[static_cast<size_t>(Index)];
}

int TFields::IndexOf(const TField* Field) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == Field) return static_cast<int>(i);
    return -1;
}

// With FMatchFullName set, a child is found as "POS.X", otherwise as "X". Case is ignored and the
// first match wins. An unknown name gives null here, while FieldByName raises.
TField* TFields::FindField(const String& Name) const {
    for (TField* f : FList)
        if (SameText(FMatchFullName ? f->GetFullName() : f->GetFieldName(), Name)) return f;
    return nullptr;
}

TField* TFields::FieldByName(const String& Name) const {
    TField* f = FindField(Name);
    if (!f) throw EDatabaseError(Format(SFieldNotFound, Name));
    return f;
}

TField* TFields::FieldByNumber(int FieldNo) const {
    for (TField* f : FList)
        if (f->GetFieldNo() == FieldNo) return f;
    return nullptr;
}

void TFields::Add(TField* Field) {
    // A second Add of the same field does nothing, so an owning list cannot free a field twice.
    if (IndexOf(Field) < 0) FList.push_back(Field);
}

void TFields::Remove(TField* Field) {
    const int i = IndexOf(Field);
    if (i >= 0) FList.erase(FList.begin() + i);
}

void TFields::Clear() {
    // A list that does not own its fields only forgets the pointers.
    if (!FOwnsFields) {
        FList.clear();
        return;
    }
    while (!FList.empty()) {
        // Each field leaves the list before it is freed, so the list holds no pointer to a dead
        // field at any moment.
        TField* f = FList.back();
        FList.pop_back();
        // The field must not try to leave the list it is being freed from.
        f->FDataSet = nullptr;
        f->FParentField = nullptr;
        f->Free();
    }
}

void TFields::SetFieldIndex(TField* Field, int Value) {
    const int cur = IndexOf(Field);
    if (cur < 0) return;
    // Positions outside the list are moved to the nearest end: with three fields, 10 becomes 2 and
    // -1 becomes 0.
    Value = std::clamp(Value, 0, GetCount() - 1);
    if (Value == cur) return;
    // Value is the final position, counted after the removal: moving A to 2 in A, B, C gives B, C,
    // A.
    FList.erase(FList.begin() + cur);
    FList.insert(FList.begin() + Value, Field);
    if (FDataSet) {
        FDataSet->DataEvent(deFieldListChange, 0);
        if (FDataSet->GetActive()) FDataSet->DataEvent(deLayoutChange, 0);
    }
}

Variant TLookupList::ValueOfKey(const Variant& AKey) const {
    // A null key and an unknown key both give Null, so the caller cannot tell them apart. When a
    // key occurs more than once, its first entry is used.
    if (AKey.IsEmptyOrNull()) return Variant::Null();
    for (auto& [k, v] : FItems)
        if (k == AKey) return v;
    return Variant::Null();
}

// --- TField ----------------------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
    // Leave the dataset's lists; a parent field's list is left by SetParentField.
    if (FParentField) {
        // A child is listed by its parent only, so there is one list to leave. When TFields::Clear
        // frees the field, both pointers are already null and nothing happens here.
        FParentField->FFields->Remove(this);
        if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
    } else if (FDataSet) {
        FDataSet->FFields->Remove(this);
        FDataSet->DataEvent(deFieldListChange, 0);
    }
}

void TField::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    // Both datasets are checked before anything changes, so a field stays where it was when either
    // one is open.
    if (FDataSet) FDataSet->CheckInactive();
    if (Value) Value->CheckInactive();
    if (FParentField) {
        // A child field belongs to its parent's dataset; SetParentField moves it.
        FDataSet = Value;
        return;
    }
    if (FDataSet) {
        FDataSet->FFields->Remove(this);
        FDataSet->DataEvent(deFieldListChange, 0);
    }
    FDataSet = Value;
    if (FDataSet) {
        // Names are checked when a field joins the list; a field that has no name yet passes.
        if (!FFieldName.empty() && FDataSet->FFields->FindField(FFieldName))
            throw EDatabaseError(Format(SDuplicateFieldName, FFieldName));
        FDataSet->FFields->Add(this);
        FDataSet->DataEvent(deFieldListChange, 0);
    }
}

void TField::SetParentField(TObjectField* Value) {
    if (Value == FParentField) return;
    if (FDataSet) FDataSet->CheckInactive();
    // The field is in exactly one list, its parent's or the dataset's, and leaves it before
    // joining the next.
    if (FParentField) FParentField->FFields->Remove(this);
    else if (FDataSet) FDataSet->FFields->Remove(this);
    // Must be set before SetDataSet is called below: with a parent present, SetDataSet only stores
    // the pointer and does not add the child to the dataset's own list.
    FParentField = Value;
    // A new parent brings its dataset along. Without a parent the field keeps its dataset and
    // returns to the top-level list.
    TDataSet* ds = Value ? Value->GetDataSet() : FDataSet;
    if (Value) Value->FFields->Add(this);
    else if (ds) ds->FFields->Add(this);
    if (Value) SetDataSet(ds);
    else FDataSet = ds;
    if (ds) ds->DataEvent(deFieldListChange, 0);
}

void TField::SetFieldName(const String& Value) {
    if (FFieldName == Value) return;
    if (FDataSet) FDataSet->CheckInactive();
    FFieldName = Value;
    if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

String TField::GetFullName() const {
    if (!FParentField) return FFieldName;
    if (FParentField->GetDataType() == ftArray) {
        // Elements are named after the array: "ARR[2]" under "REC.ARR" is "REC.ARR[2]".
        const String& pname = FParentField->GetFieldName();
        // An element named "ARR[2]" loses the array's name and leaves "[2]"; an element named just
        // "2" is put in brackets, with the same result.
        const String suffix = StartsText(pname, FFieldName) ? FFieldName.substr(pname.size()) : "[" + FFieldName + "]";
        return FParentField->GetFullName() + suffix;
    }
    return FParentField->GetFullName() + "." + FFieldName;
}

void TField::SetFieldKind(TFieldKind Value) {
    if (FFieldKind == Value) return;
    if (FDataSet) FDataSet->CheckInactive();
    FFieldKind = Value;
}

void TField::SetSize(int Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FSize = Value;
}

int TField::GetIndex() const {
    // The index counts within the parent for a child field, and within the dataset otherwise. It
    // is -1 for a field that belongs to neither.
    if (FParentField) return FParentField->FFields->IndexOf(this);
    return FDataSet ? FDataSet->FFields->IndexOf(this) : -1;
}

void TField::SetIndex(int Value) {
    if (FParentField) FParentField->FFields->SetFieldIndex(this, Value);
    else if (FDataSet) FDataSet->FFields->SetFieldIndex(this, Value);
}

void TField::PropertyChanged(bool LayoutAffected) {
    // A closed dataset gets no event. LayoutAffected chooses between a layout change and a plain
    // data change.
    if (FDataSet && FDataSet->GetActive()) FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetDisplayLabel(const String& Value) {
    // A label equal to the field name is stored as empty, so it does not count as a label of its
    // own.
    const String v = Value == FFieldName ? String() : Value;
    if (FDisplayLabel == v) return;
    FDisplayLabel = v;
    PropertyChanged(true);
}

void TField::SetDisplayWidth(int Value) {
    // Compares with the width in effect, so setting the width the field already shows stores
    // nothing.
    if (GetDisplayWidth() == Value) return;
    FDisplayWidth = Value;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    PropertyChanged(false);
}

void TField::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    PropertyChanged(true);
}

void TField::SetEditMask(const String& Value) {
    if (FEditMask == Value) return;
    FEditMask = Value;
    PropertyChanged(false);
}

void TField::FocusControl() {
    if (!FDataSet || !FDataSet->GetActive()) return;
    // The event carries the address of this local variable, which is valid only while DataEvent
    // runs. A receiver must not keep it.
    TField* field = this;
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&field));
}

void TField::SetKeyFields(const String& Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FKeyFields = Value;
}

void TField::SetLookupDataSet(TDataSet* Value) {
    if (Value == FLookupDataSet) return;
    if (FDataSet) FDataSet->CheckInactive();
    // A field cannot look up in the dataset it belongs to. Null is let through and removes the
    // link.
    if (Value == FDataSet && Value) throw EDatabaseError(SCircularDataLink);
    if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = Value;
    // Asks to be told when the lookup dataset is destroyed; Notification then clears the pointer.
    // The request to the previous dataset is withdrawn first.
    if (FLookupDataSet) FLookupDataSet->FreeNotification(this);
    FLookupListValid = false;
}

void TField::SetLookupKeyFields(const String& Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FLookupKeyFields = Value;
    FLookupListValid = false;
}

void TField::SetLookupResultField(const String& Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FLookupResultField = Value;
    FLookupListValid = false;
}

void TField::SetLookupCache(bool Value) {
    // There is no test for an unchanged value, so setting the same value again also makes
    // GetLookupList rebuild the list.
    FLookupCache = Value;
    FLookupListValid = false;
}

TLookupList* TField::GetLookupList() {
    if (!FLookupList) FLookupList = std::make_unique<TLookupList>();
    // The list is filled on first use and again after a lookup property has changed.
    if (!FLookupListValid) RefreshLookupList();
    return FLookupList.get();
}

void TField::RefreshLookupList() {
    if (!FLookupList) FLookupList = std::make_unique<TLookupList>();
    FLookupList->Clear();
    // Set before the test below, so a list left empty because the lookup dataset is closed also
    // counts as valid. Call RefreshLookupList to fill it once that dataset is open.
    FLookupListValid = true;
    TDataSet* ds = FLookupDataSet;
    if (!ds || !ds->GetActive() || FLookupKeyFields.empty() || FLookupResultField.empty()) return;
    // The walk moves the dataset's cursor, so controls are kept quiet meanwhile. The restore
    // object is declared after this guard and therefore runs first: the old record is current
    // again before controls are enabled, also when the walk raises.
    TDisableControlsGuard<TDataSet> quiet(*ds);
    const TBookmarkStr saved = ds->GetBookmark();
    ScopeExit restore([&] {
        if (!saved.empty() && ds->BookmarkValid(saved)) ds->GotoBookmark(saved);
    });
    TField* key = ds->FieldByName(FLookupKeyFields);
    TField* result = ds->FieldByName(FLookupResultField);
    for (ds->First(); !ds->GetEOF(); ds->Next()) FLookupList->Add(key->GetAsVariant(), result->GetAsVariant());
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookupDataSet) {
        FLookupDataSet = nullptr;
        FLookupListValid = false;
    }
}

bool TField::IsNull() const { return GetAsVariant().IsEmptyOrNull(); }

Variant TField::GetAsVariant() const {
    if (!FDataSet) throw EDatabaseError(SNoDataSet);
    return FDataSet->GetFieldValue(this);
}

void TField::SetAsVariant(const Variant& v) {
    if (!FDataSet) throw EDatabaseError(SNoDataSet);
    // The value is converted before the dataset is touched, so a failed conversion leaves the
    // record as it was. Nulls skip ConvertValue, which spares the typed fields from handling them.
    // A variant error is raised again with the field's display name in it.
    Variant value;
    try {
        value = v.IsEmptyOrNull() ? Variant::Null() : ConvertValue(v);
    } catch (const EVariantError&) {
        throw EDatabaseError(Format(SFieldValueError, GetDisplayName()));
    }
    FDataSet->SetFieldValue(this, value);
}

String TField::GetAsString() const {
    String s;
    // Uses FormatText directly, so an OnGetText handler has no influence on AsString, unlike
    // GetText and GetDisplayText.
    FormatText(s, false);
    return s;
}

// An empty text is stored as null, not as an empty string.
void TField::SetAsString(const String& v) { SetAsVariant(v.empty() ? Variant::Null() : Variant(v)); }

int TField::GetAsInteger() const {
    const Variant v = GetAsVariant();
    // Null reads as 0; use IsNull where the difference matters. The other typed getters also
    // answer null with a neutral value instead of raising.
    if (v.IsEmptyOrNull()) return 0;
    try {
        // Doubles are rounded to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        return v.VarType() == varDouble ? static_cast<int>(std::lround(v.AsFloat())) : v.AsInteger();
    } catch (const EVariantError&) {
        throw EConvertError(Format(SInvalidInteger, v.AsString()));
    }
}

void TField::SetAsInteger(int v) { SetAsVariant(v); }

int64_t TField::GetAsLargeInt() const {
    const Variant v = GetAsVariant();
    if (v.IsEmptyOrNull()) return 0;
    try {
        // Rounds as GetAsInteger does, but in 64 bits.
        return v.VarType() == varDouble ? std::llround(v.AsFloat()) : v.AsInt64();
    } catch (const EVariantError&) {
        throw EConvertError(Format(SInvalidInteger, v.AsString()));
    }
}

void TField::SetAsLargeInt(int64_t v) { SetAsVariant(static_cast<long long>(v)); }

double TField::GetAsFloat() const {
    const Variant v = GetAsVariant();
    if (v.IsEmptyOrNull()) return 0;
    try {
        return v.AsFloat();
    } catch (const EVariantError&) {
        throw EConvertError(Format(SInvalidFloat, v.AsString()));
    }
}

void TField::SetAsFloat(double v) { SetAsVariant(v); }

bool TField::GetAsBoolean() const {
    const Variant v = GetAsVariant();
    if (v.IsEmptyOrNull()) return false;
    try {
        return v.AsBoolean();
    } catch (const EVariantError&) {
        throw EConvertError(Format(SInvalidBoolean, v.AsString()));
    }
}

void TField::SetAsBoolean(bool v) { SetAsVariant(v); }

TDateTime TField::GetAsDateTime() const {
    const Variant v = GetAsVariant();
    if (v.IsEmptyOrNull()) return TDateTime();
    try {
        return v.AsDateTime();
    } catch (const EVariantError&) {
        throw EConvertError(Format(SInvalidDateTime, v.AsString()));
    }
}

void TField::SetAsDateTime(TDateTime v) { SetAsVariant(v); }

// A dataset hands a stored value its type cannot hold (a database that keeps any value in any
// column) over as its text: the typed fields show that text as it is, and a value typed in its
// place is converted as usual.
void TField::FormatText(String& Text, bool DisplayText) const {
    (void)DisplayText;
    Text = VarToStr(GetAsVariant());
}

String TField::GetText() const {
    String s;
    // A handler replaces the formatting entirely: it starts with an empty text, and FormatText is
    // not run. The last argument tells it that the text is for editing, not for display.
    if (OnGetText) OnGetText(const_cast<TField*>(this), s, false);
    else FormatText(s, false);
    return s;
}

void TField::SetText(const String& Value) {
    // A handler takes over the whole assignment, so it has to store the value itself.
    if (OnSetText) OnSetText(this, Value);
    else SetAsString(Value);
}

String TField::GetDisplayText() const {
    String s;
    if (OnGetText) OnGetText(const_cast<TField*>(this), s, true);
    else FormatText(s, true);
    return s;
}

bool TField::CanModify() const {
    // Only data and lookup fields can be changed; fields of other kinds answer false whatever the
    // dataset allows.
    if (FReadOnly || (FFieldKind != fkData && FFieldKind != fkLookup)) return false;
    if (!FDataSet || !FDataSet->GetActive() || !FDataSet->GetCanModify()) return false;
    if (FFieldKind == fkLookup) {
        // A lookup field is changed through its key fields.
        if (FKeyFields.empty()) return false;
        TField* key = FDataSet->FindField(FKeyFields);
        // The answer comes from the key field, so a read-only or missing key makes the lookup
        // field read-only too.
        return key && key->CanModify();
    }
    // A read-only object field blocks all its children, at every depth.
    return !FParentField || FParentField->CanModify();
}

// Bytes of multi-byte UTF-8 characters are negative where char is signed, so they are let through.
// Only control characters below 32 are refused.
bool TField::IsValidChar(char Ch) const { return Ch >= 32 || Ch < 0; }

// --- Strings and numbers ---------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftString);
    TField::SetSize(20);
}

void TStringField::SetAsString(const String& v) { SetAsVariant(v.empty() ? Variant::Null() : Variant(v)); }

Variant TStringField::ConvertValue(const Variant& v) const {
    // Text that is too long is cut without an error: with Size 3, "abcd" is stored as "abc". A
    // Size of 0 sets no limit.
    String s = v.AsString();
    // Size counts characters; never split one.
    if (GetSize() > 0 && Utf8Length(s) > GetSize()) s = Utf8Copy(s, 1, GetSize());
    return s;
}

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { SetAlignment(taRightJustify); }

bool TNumericField::IsValidChar(char Ch) const {
    // Looks at one character at a time, so "1e-" passes here and is refused only when the whole
    // text is converted.
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-' || Ch == '.' || Ch == 'e' || Ch == 'E';
}

namespace {
int64_t ToInt64(const Variant& v, const TField* f) {
    // Text must be a whole integer once trimmed, so "1.5" raises, while the double 1.5 is rounded
    // to 2. Dates and other kinds of value are refused as a type mismatch.
    switch (v.VarType()) {
        case varString: {
            int64_t i;
            const String s = Trim(v.AsString());
            if (!TryStrToInt64(s, i)) throw EConvertError(Format(SInvalidInteger, s));
            return i;
        }
        case varDouble: return std::llround(v.AsFloat());
        case varBoolean: return v.AsBoolean() ? 1 : 0;
        case varInt64: return v.AsInt64();
        default: throw EDatabaseError(Format(SFieldTypeMismatch, f->GetDisplayName()));
    }
}
Variant CheckRange(int64_t i, int64_t lo, int64_t hi, const TField* f) {
    // The test is made on the 64-bit value, before any narrowing: 40000 in a smallint field raises
    // instead of wrapping to a negative number. Both limits are allowed values.
    if (i < lo || i > hi) throw EDatabaseError(Format(SFieldRangeError, IntToStr(i), f->GetDisplayName()));
    return static_cast<long long>(i);
}
}  // namespace

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftInteger); }
Variant TIntegerField::ConvertValue(const Variant& v) const {
    return CheckRange(ToInt64(v, this), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), this);
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftSmallint); }
Variant TSmallintField::ConvertValue(const Variant& v) const { return CheckRange(ToInt64(v, this), -32768, 32767, this); }

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftWord); }
Variant TWordField::ConvertValue(const Variant& v) const { return CheckRange(ToInt64(v, this), 0, 65535, this); }

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftAutoInc); }

TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftLargeint); }
// No range check is needed, since ToInt64 already works in the field's full range.
Variant TLargeintField::ConvertValue(const Variant& v) const { return static_cast<long long>(ToInt64(v, this)); }

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }
Variant TFloatField::ConvertValue(const Variant& v) const {
    switch (v.VarType()) {
        case varString: {
            double d;
            const String s = Trim(v.AsString());
            if (!TryStrToFloat(s, d)) throw EConvertError(Format(SInvalidFloat, s));
            return d;
        }
        // Unlike the integer fields, a float field also accepts a date, as its numeric value.
        case varInt64: case varDouble: case varDate: return v.AsFloat();
        case varBoolean: return v.AsBoolean() ? 1.0 : 0.0;
        default: throw EDatabaseError(Format(SFieldTypeMismatch, GetDisplayName()));
    }
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) { SetDataType(ftCurrency); }
void TCurrencyField::FormatText(String& Text, bool DisplayText) const {
    // For 1234.5 the display shows "1234.50" and the edit text is "1234.5". Editing therefore
    // starts from the digits the value has, not from the two decimals shown. A value held as text
    // is shown unchanged.
    const Variant v = GetAsVariant();
    if (v.IsEmptyOrNull()) Text.clear();
    else if (v.VarType() == varString) Text = v.AsString();
    else if (DisplayText) Text = Format("%.2f", v.AsFloat());
    else Text = FloatToStr(v.AsFloat());
}

// --- Booleans and dates ----------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftBoolean);
    // The empty value loads the default texts, so both are set before the first FormatText.
    SetDisplayValues(String());
}

void TBooleanField::SetDisplayValues(const String& Value) {
    FDisplayValues = Value;
    // Pos counts from 1 and gives 0 when there is no semicolon. For "Yes;No" it is 4: the true
    // text is characters 1 to 3 and the false text starts at 5. Without a semicolon the whole
    // value is the true text, and false shows as blank.
    const int p = Pos(";", Value);
    if (Value.empty()) {
        FTrueText = STextTrue;
        FFalseText = STextFalse;
    } else if (p == 0) {
        FTrueText = Value;
        FFalseText.clear();
    } else {
        FTrueText = Copy(Value, 1, p - 1);
        FFalseText = Copy(Value, p + 1, static_cast<int>(Value.size()));
    }
    PropertyChanged(false);
}

void TBooleanField::FormatText(String& Text, bool DisplayText) const {
    (void)DisplayText;
    const Variant v = GetAsVariant();
    if (v.VarType() == varString) Text = v.AsString();
    else Text = v.IsEmptyOrNull() ? String() : (v.AsBoolean() ? FTrueText : FFalseText);
}

void TBooleanField::SetAsString(const String& v) {
    // Text made only of spaces counts as empty and clears the field to null.
    const String s = Trim(v);
    if (s.empty()) SetAsVariant(Variant::Null());
    else SetAsVariant(Variant(s));
}

Variant TBooleanField::ConvertValue(const Variant& v) const {
    switch (v.VarType()) {
        case varBoolean: return v.AsBoolean();
        // Any number other than zero means true.
        case varInt64: case varDouble: return v.AsFloat() != 0;
        case varString: {
            const String s = Trim(v.AsString());
            // A leading part of a text is enough ("T" for "True"), as typing in a grid cell gives.
            if (!FTrueText.empty() && StartsText(s, FTrueText)) return true;
            // The true text is tried first, so letters that begin both mean true: with "On;Off",
            // "O" gives true.
            if (!FFalseText.empty() && StartsText(s, FFalseText)) return false;
            // The default words are still accepted, in full, when other display values are set.
            if (SameText(s, STextTrue)) return true;
            if (SameText(s, STextFalse)) return false;
            throw EConvertError(Format(SInvalidBoolean, s));
        }
        default: throw EDatabaseError(Format(SFieldTypeMismatch, GetDisplayName()));
    }
}

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDateTime); }

void TDateTimeField::SetAsString(const String& v) {
    const String s = Trim(v);
    if (s.empty()) SetAsVariant(Variant::Null());
    else SetAsVariant(Variant(s));
}

Variant TDateTimeField::ConvertValue(const Variant& v) const {
    switch (v.VarType()) {
        case varDate: return v;
        // A number is taken as days, with the time of day in the fraction: .5 is noon.
        case varInt64: case varDouble: return TDateTime(v.AsFloat());
        case varString: {
            TDateTime dt;
            const String s = Trim(v.AsString());
            if (!ParseText(s, dt)) {
                // Date and time fields share this conversion, so the data type selects the message
                // that fits.
                const char* msg = GetDataType() == ftDate ? SInvalidDate : GetDataType() == ftTime ? SInvalidTime : SInvalidDateTime;
                throw EConvertError(Format(msg, s));
            }
            return dt;
        }
        default: throw EDatabaseError(Format(SFieldTypeMismatch, GetDisplayName()));
    }
}

void TDateTimeField::FormatText(String& Text, bool DisplayText) const {
    (void)DisplayText;
    const Variant v = GetAsVariant();
    if (v.VarType() == varString) Text = v.AsString();
    else Text = v.IsEmptyOrNull() ? String() : FormatValue(v.AsDateTime());
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftDate); }
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftTime); }

// --- Blobs -----------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBlob); }

void TBlobField::FormatText(String& Text, bool DisplayText) const {
    const Variant v = GetAsVariant();
    // Text for editing is the contents themselves; only the display text is replaced by the kind.
    if (!DisplayText) {
        Text = VarToStr(v);
        return;
    }
    // The display shows the kind: upper case with contents, lower case when empty.
    const String kind = KindText();
    // A blob of length zero is shown like a null one.
    Text = "(" + (v.IsEmptyOrNull() || v.AsString().empty() ? LowerCase(kind) : kind) + ")";
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftMemo); }
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftGraphic); }

// --- Object fields ---------------------------------------------------------------------------

TObjectField::TObjectField(TComponent* AOwner) : TField(AOwner), FFields(std::make_unique<TFields>(nullptr, true)) {
    // The constructors of the derived classes run later and put their own type in its place.
    SetDataType(ftADT);
}

TObjectField::~TObjectField() {
    // The children are freed while this field is still in its own list; Clear detaches each one
    // first, so none of them calls back into a list being emptied.
    FFields->Clear();
}

void TObjectField::SetDataSet(TDataSet* Value) {
    // The base call comes first because it raises when a dataset is open; the children are then
    // still unchanged.
    TField::SetDataSet(Value);
    // The list needs the dataset too, so that SetFieldIndex can announce a new order among the
    // children.
    FFields->FDataSet = Value;
    for (TField* f : *FFields) f->SetDataSet(Value);
}

Variant TObjectField::GetAsVariant() const {
    std::vector<Variant> values;
    // One element per child in list order, with nulls kept, so positions match what SetAsVariant
    // expects.
    for (TField* f : *FFields) values.push_back(f->GetAsVariant());
    return Variant(std::move(values));
}

void TObjectField::SetAsVariant(const Variant& v) {
    const int n = GetFieldCount();
    for (int i = 0; i < n; ++i) {
        TField* f = FFields->GetField(i);
        // Values go to the children by position. With three children and an array of two, the
        // third becomes null; surplus elements are ignored, and a value that is not an array sets
        // every child to null.
        if (v.IsArray() && i <= v.ArrayHighBound()) f->SetAsVariant(v[i]);
        else f->SetAsVariant(Variant::Null());
    }
}

String TObjectField::GetAsString() const {
    String s;
    FormatText(s, false);
    return s;
}

void TObjectField::FormatText(String& Text, bool DisplayText) const {
    String s(1, '(');
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (i) s.append(", ");
        // Each child formats itself, including its OnGetText handler, which gives a text such as
        // "(12, Main)".
        s.append(DisplayText ? FFields->GetField(i)->GetDisplayText() : FFields->GetField(i)->GetText());
    }
    s.push_back(')');
    Text = std::move(s);
}

TADTField::TADTField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftADT); }
TArrayField::TArrayField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftArray); }

TDataSetField::TDataSetField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftDataSet); }

TDataSetField::~TDataSetField() {
    if (TDataSet* nested = FNestedDataSet) {
        // Cleared before the calls below, so that anything the nested dataset sends back while it
        // is detached and freed finds no pointer here. The field owns the nested dataset and frees
        // it.
        FNestedDataSet = nullptr;
        nested->SetDataSetField(nullptr);
        nested->Free();
    }
}

void TDataSetField::Notification(TComponent* AComponent, TOperation Operation) {
    TObjectField::Notification(AComponent, Operation);
    // The nested dataset may be destroyed before this field; the destructor must then not free it
    // again.
    if (Operation == opRemove && AComponent == FNestedDataSet) FNestedDataSet = nullptr;
}

Variant TDataSetField::GetAsVariant() const {
    // The rows of the nested dataset, each an array of its top-level values.
    std::vector<Variant> rows;
    TDataSet* ds = FNestedDataSet;
    // A missing or closed nested dataset gives an empty array, not an error.
    if (!ds || !ds->GetActive()) return Variant(std::move(rows));
    TDisableControlsGuard<TDataSet> quiet(*ds);
    // Reading the rows moves the nested cursor, so its place is saved here and restored after the
    // loop.
    const TBookmarkStr saved = ds->GetBookmark();
    for (ds->First(); !ds->GetEOF(); ds->Next()) {
        std::vector<Variant> row;
        for (TField* f : *ds->GetFields()) row.push_back(f->GetAsVariant());
        // Two rows of two fields become [[1, "A"], [2, "B"]], the same shape SetAsVariant takes.
        rows.emplace_back(std::move(row));
    }
    if (!saved.empty() && ds->BookmarkValid(saved)) ds->GotoBookmark(saved);
    return Variant(std::move(rows));
}

void TDataSetField::SetAsVariant(const Variant& v) {
    TDataSet* ds = FNestedDataSet;
    if (!ds) throw EDatabaseError(SNoDataSet);
    if (!ds->GetActive()) ds->Open();
    TDisableControlsGuard<TDataSet> quiet(*ds);
    // A pending edit has to be settled before rows are deleted.
    ds->CheckBrowseMode();
    while (!ds->IsEmpty()) ds->Delete();
    // The old rows are gone at this point, so null or any other value that is not an array leaves
    // the nested dataset empty.
    if (!v.IsArray()) return;
    // An element that is not an array stands for a row with a single value: [5, 6] appends two
    // rows, with 5 and 6 in the first field.
    for (const Variant& row : v.AsArray()) ds->AppendRecord(row.IsArray() ? row.AsArray() : std::vector<Variant>{row});
}

void TDataSetField::FormatText(String& Text, bool DisplayText) const {
    (void)DisplayText;
    // A fixed text, so showing the field does not walk through the nested rows.
    Text = "(DATASET)";
}

}  // namespace vesk
