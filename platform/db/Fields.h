// Field components: TField and the descendants for each data type, the object fields (ADT,
// array, nested dataset), lookup and calculated fields, and the field lists of a dataset.
//
// A field holds no value: it reads and writes the dataset's active record buffer through
// TDataSet::GetFieldValue / SetFieldValue. Data fields address a slot of the record (FieldNo),
// calculated and lookup fields a slot of the record's calculated values.
#pragma once

#include "platform/classes/Alignment.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/Variant.h"

namespace vesk {

class TDataSet;
class TField;
class TObjectField;

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;

// An ordered list of fields. The dataset's Fields and an object field's Fields own their
// fields (Clear frees them); the flat FieldList only refers to them.
class TFields {
public:
    TFields(TDataSet* ADataSet, bool AOwnsFields) : FDataSet(ADataSet), FOwnsFields(AOwnsFields) {}
    TFields(const TFields&) = delete;
    TFields& operator=(const TFields&) = delete;
    ~TFields();

    int GetCount() const { return static_cast<int>(FList.size()); }
    TField* GetField(int Index) const;  // EDatabaseError out of range
    TField* operator[](int Index) const { return GetField(Index); }
    int IndexOf(const TField* Field) const;
    // By field name (FieldName, or FullName in the flat list); case-insensitive.
    TField* FindField(const String& Name) const;
    TField* FieldByName(const String& Name) const;  // SFieldNotFound when absent
    TField* FieldByNumber(int FieldNo) const;
    TDataSet* GetDataSet() const { return FDataSet; }

    void Add(TField* Field);
    void Remove(TField* Field);
    void Clear();  // frees owned fields
    void SetFieldIndex(TField* Field, int Value);
    void SetMatchFullName(bool v) { FMatchFullName = v; }
    const std::vector<TField*>& Items() const { return FList; }
    std::vector<TField*>::const_iterator begin() const { return FList.begin(); }
    std::vector<TField*>::const_iterator end() const { return FList.end(); }

private:
    friend class TDataSet;
    friend class TObjectField;
    TDataSet* FDataSet;
    bool FOwnsFields;
    bool FMatchFullName = false;
    std::vector<TField*> FList;
};

// Key-to-result pairs cached for a lookup field (its lookup list).
class TLookupList {
public:
    void Add(const Variant& AKey, const Variant& AValue) { FItems.emplace_back(AKey, AValue); }
    void Clear() { FItems.clear(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // Null when the key is not in the list.
    Variant ValueOfKey(const Variant& AKey) const;
    const std::vector<std::pair<Variant, Variant>>& Items() const { return FItems; }

private:
    std::vector<std::pair<Variant, Variant>> FItems;
};

class TField : public TComponent {
    VESK_CLASS(TField, TComponent)
public:
    explicit TField(TComponent* AOwner);
    ~TField() override;

    // Identity and structure
    TDataSet* GetDataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* Value);
    TObjectField* GetParentField() const { return FParentField; }
    void SetParentField(TObjectField* Value);
    const String& GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    String GetFullName() const;
    TFieldType GetDataType() const { return FDataType; }
    TFieldKind GetFieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    bool GetCalculated() const { return FFieldKind == fkCalculated; }
    bool GetLookup() const { return FFieldKind == fkLookup; }
    void SetLookup(bool Value) { SetFieldKind(Value ? fkLookup : fkData); }
    int GetFieldNo() const { return FFieldNo; }  // record slot, 0 for calculated and lookup fields
    int GetSize() const { return FSize; }
    virtual void SetSize(int Value);
    int GetIndex() const;  // position in the dataset's (or the parent field's) Fields
    void SetIndex(int Value);
    virtual bool IsBlob() const { return false; }

    // Presentation
    String GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& Value);
    String GetDisplayName() const { return GetDisplayLabel(); }
    int GetDisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth(); }
    void SetDisplayWidth(int Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetRequired() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    const String& GetEditMask() const { return FEditMask; }
    void SetEditMask(const String& Value);
    // Moves the focus to a control showing this field (deFocusControl to the data links).
    void FocusControl();

    // Lookup
    const String& GetKeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value);
    TDataSet* GetLookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const String& GetLookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& Value);
    const String& GetLookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& Value);
    bool GetLookupCache() const { return FLookupCache; }
    void SetLookupCache(bool Value);
    TLookupList* GetLookupList();
    void RefreshLookupList();

    // Value
    bool IsNull() const;
    Variant GetValue() const { return GetAsVariant(); }
    void SetValue(const Variant& v) { SetAsVariant(v); }
    virtual Variant GetAsVariant() const;
    virtual void SetAsVariant(const Variant& v);
    virtual String GetAsString() const;
    virtual void SetAsString(const String& v);
    virtual int GetAsInteger() const;
    virtual void SetAsInteger(int v);
    virtual int64_t GetAsLargeInt() const;
    virtual void SetAsLargeInt(int64_t v);
    virtual double GetAsFloat() const;
    virtual void SetAsFloat(double v);
    double GetAsCurrency() const { return GetAsFloat(); }
    void SetAsCurrency(double v) { SetAsFloat(v); }
    virtual bool GetAsBoolean() const;
    virtual void SetAsBoolean(bool v);
    virtual TDateTime GetAsDateTime() const;
    virtual void SetAsDateTime(TDateTime v);
    // The text for editing, and the text for display (both through OnGetText when assigned).
    String GetText() const;
    void SetText(const String& Value);  // through OnSetText when assigned, else AsString
    String GetDisplayText() const;
    virtual void Clear() { SetAsVariant(Variant::Null()); }
    virtual bool CanModify() const;
    virtual bool IsValidChar(char Ch) const;
    void AssignValue(const Variant& v) { SetAsVariant(v); }

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnValidate;  // raised before a new value is stored; raise to refuse it
    TFieldNotifyEvent OnChange;    // raised after a new value is stored

protected:
    // Turns the stored value into the edit or display text.
    virtual void FormatText(String& Text, bool DisplayText) const;
    // Converts a value given to the field to what the record stores; EConvertError when the
    // value cannot be represented.
    virtual Variant ConvertValue(const Variant& v) const { return v; }
    virtual int DefaultDisplayWidth() const { return 10; }
    void SetDataType(TFieldType v) { FDataType = v; }
    // Field properties that change the layout of data-aware controls, or only their contents.
    void PropertyChanged(bool LayoutAffected);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TFields;
    friend class TObjectField;
    TDataSet* FDataSet = nullptr;
    TObjectField* FParentField = nullptr;
    String FFieldName;
    TFieldKind FFieldKind = fkData;
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FFieldNo = 0;
    int FOffset = -1;  // calculated slot
    String FDisplayLabel;
    int FDisplayWidth = 0;
    TAlignment FAlignment = taLeftJustify;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
    String FEditMask;
    String FKeyFields;
    TDataSet* FLookupDataSet = nullptr;
    String FLookupKeyFields;
    String FLookupResultField;
    bool FLookupCache = false;
    std::unique_ptr<TLookupList> FLookupList;
    bool FLookupListValid = false;
};

class TStringField : public TField {
    VESK_CLASS(TStringField, TField)
public:
    explicit TStringField(TComponent* AOwner);
    void SetAsString(const String& v) override;

protected:
    Variant ConvertValue(const Variant& v) const override;
    int DefaultDisplayWidth() const override { return GetSize() > 0 ? GetSize() : 20; }
};

class TNumericField : public TField {
    VESK_CLASS(TNumericField, TField)
public:
    explicit TNumericField(TComponent* AOwner);
    bool IsValidChar(char Ch) const override;
};

class TIntegerField : public TNumericField {
    VESK_CLASS(TIntegerField, TNumericField)
public:
    explicit TIntegerField(TComponent* AOwner);

protected:
    Variant ConvertValue(const Variant& v) const override;
    int DefaultDisplayWidth() const override { return 11; }
};

class TSmallintField : public TIntegerField {
    VESK_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* AOwner);

protected:
    Variant ConvertValue(const Variant& v) const override;
    int DefaultDisplayWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    VESK_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* AOwner);

protected:
    Variant ConvertValue(const Variant& v) const override;
    int DefaultDisplayWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
    VESK_CLASS(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TNumericField {
    VESK_CLASS(TLargeintField, TNumericField)
public:
    explicit TLargeintField(TComponent* AOwner);

protected:
    Variant ConvertValue(const Variant& v) const override;
    int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
    VESK_CLASS(TFloatField, TNumericField)
public:
    explicit TFloatField(TComponent* AOwner);

protected:
    Variant ConvertValue(const Variant& v) const override;
};

// Shows two decimals.
class TCurrencyField : public TFloatField {
    VESK_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* AOwner);

protected:
    void FormatText(String& Text, bool DisplayText) const override;
};

// Texts are the DisplayValues "true text;false text", by default STextTrue and STextFalse.
class TBooleanField : public TField {
    VESK_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* AOwner);
    const String& GetDisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const String& Value);
    void SetAsString(const String& v) override;

protected:
    Variant ConvertValue(const Variant& v) const override;
    void FormatText(String& Text, bool DisplayText) const override;
    int DefaultDisplayWidth() const override { return 5; }

private:
    String FDisplayValues;
    String FTrueText, FFalseText;
};

class TDateTimeField : public TField {
    VESK_CLASS(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* AOwner);
    void SetAsString(const String& v) override;

protected:
    Variant ConvertValue(const Variant& v) const override;
    void FormatText(String& Text, bool DisplayText) const override;
    int DefaultDisplayWidth() const override { return 19; }
    virtual String FormatValue(TDateTime dt) const { return DateTimeToStr(dt); }
    virtual bool ParseText(const String& s, TDateTime& dt) const { return TryStrToDateTime(s, dt); }
};

class TDateField : public TDateTimeField {
    VESK_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* AOwner);

protected:
    int DefaultDisplayWidth() const override { return 10; }
    String FormatValue(TDateTime dt) const override { return DateToStr(dt); }
    bool ParseText(const String& s, TDateTime& dt) const override { return TryStrToDate(s, dt); }
};

class TTimeField : public TDateTimeField {
    VESK_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* AOwner);

protected:
    int DefaultDisplayWidth() const override { return 8; }
    String FormatValue(TDateTime dt) const override { return TimeToStr(dt); }
    bool ParseText(const String& s, TDateTime& dt) const override { return TryStrToTime(s, dt); }
};

// Binary contents in a String; the display text names the kind ("(BLOB)", "(blob)" when null).
class TBlobField : public TField {
    VESK_CLASS(TBlobField, TField)
public:
    explicit TBlobField(TComponent* AOwner);
    bool IsBlob() const override { return true; }

protected:
    void FormatText(String& Text, bool DisplayText) const override;
    virtual const char* KindText() const { return "BLOB"; }
};

class TMemoField : public TBlobField {
    VESK_CLASS(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* AOwner);

protected:
    const char* KindText() const override { return "MEMO"; }
};

class TGraphicField : public TBlobField {
    VESK_CLASS(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* AOwner);

protected:
    const char* KindText() const override { return "GRAPHIC"; }
};

// A field with child fields. Its value is the array of its children's values.
class TObjectField : public TField {
    VESK_CLASS(TObjectField, TField)
public:
    explicit TObjectField(TComponent* AOwner);
    ~TObjectField() override;
    TFields* GetFields() const { return FFields.get(); }
    int GetFieldCount() const { return FFields->GetCount(); }
    Variant GetAsVariant() const override;
    void SetAsVariant(const Variant& v) override;
    String GetAsString() const override;
    void SetDataSet(TDataSet* Value) override;

protected:
    void FormatText(String& Text, bool DisplayText) const override;

private:
    friend class TField;
    friend class TDataSet;
    std::unique_ptr<TFields> FFields;
};

class TADTField : public TObjectField {
    VESK_CLASS(TADTField, TObjectField)
public:
    explicit TADTField(TComponent* AOwner);
};

// Size is the number of elements; the elements are the child fields "NAME[0]", "NAME[1]", ….
class TArrayField : public TObjectField {
    VESK_CLASS(TArrayField, TObjectField)
public:
    explicit TArrayField(TComponent* AOwner);
};

// A field whose value is a dataset of its own: NestedDataSet browses the rows that belong to
// the current record of the field's dataset. Assigning an array of rows (each an array of
// values) replaces those rows.
class TDataSetField : public TObjectField {
    VESK_CLASS(TDataSetField, TObjectField)
public:
    explicit TDataSetField(TComponent* AOwner);
    ~TDataSetField() override;
    TDataSet* GetNestedDataSet() const { return FNestedDataSet; }
    Variant GetAsVariant() const override;
    void SetAsVariant(const Variant& v) override;
    String GetAsString() const override { return String(); }

protected:
    void FormatText(String& Text, bool DisplayText) const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    TDataSet* FNestedDataSet = nullptr;  // owned by this field
};

}  // namespace vesk
