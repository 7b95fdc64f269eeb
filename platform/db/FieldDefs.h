// Field types and field definitions: what a dataset's records hold, independent of the field
// components that show them. Object, array and nested-dataset definitions carry child
// definitions.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Collection.h"

namespace vesk {

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd
};

// The type's name without the "ft" prefix ("String", "Integer", …).
String FieldTypeName(TFieldType t);
bool IsObjectType(TFieldType t);  // ftADT, ftArray, ftDataSet, ftReference
bool IsBlobType(TFieldType t);    // ftBlob, ftMemo, ftGraphic, ftFmtMemo, …

class TComponent;
class TDataSet;
class TField;
class TFieldDefs;

class TFieldDef : public TCollectionItem {
    VESK_CLASS(TFieldDef, TCollectionItem)
public:
    explicit TFieldDef(TCollection* Collection);
    ~TFieldDef() override;

    const String& GetName() const { return FName; }
    void SetName(const String& v);
    TFieldType GetDataType() const { return FDataType; }
    void SetDataType(TFieldType v);
    // Characters for strings, elements for arrays, 0 where the type fixes the size.
    int GetSize() const { return FSize; }
    void SetSize(int v);
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int v) { FPrecision = v; }
    bool GetRequired() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    // 1-based position among the definitions of the parent; set by the collection.
    int GetFieldNo() const { return GetIndex() + 1; }
    String GetDisplayName() const override { return FName; }
    // Parent name, "." and the name for children of object definitions; array elements are
    // named by the array ("ARR[0]").
    String GetFullName() const;

    bool HasChildDefs() const;
    TFieldDefs* GetChildDefs();
    TFieldDef* GetParentDef() const;
    TFieldDef* AddChild();

    // The field component class for this definition's type.
    const TClassInfo* GetFieldClass() const;
    // Makes a field for this definition, owned by Owner, child of ParentField when given.
    TField* CreateField(TComponent* Owner, TField* ParentField = nullptr, const String& FieldName = String(),
                        bool CreateChildren = true);
    void Assign(TPersistent* Source) override;

private:
    String FName;
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FPrecision = 0;
    bool FRequired = false;
    std::unique_ptr<TFieldDefs> FChildDefs;
};

class TFieldDefs : public TOwnedCollection {
    VESK_CLASS(TFieldDefs, TOwnedCollection)
public:
    // Owner is the dataset (top-level definitions) or the parent definition.
    explicit TFieldDefs(TPersistent* AOwner);

    TFieldDef* Add(const String& Name, TFieldType DataType, int Size = 0, bool Required = false);
    TFieldDef* AddFieldDef();
    TFieldDef* GetItem(int Index) const { return static_cast<TFieldDef*>(TCollection::GetItem(Index)); }
    TFieldDef* operator[](int Index) const { return GetItem(Index); }
    int IndexOf(const String& Name) const;  // case-insensitive; -1 when absent
    TFieldDef* Find(const String& Name) const;  // EDatabaseError when absent
    TFieldDef* GetParentDef() const;
    TDataSet* GetDataSet() const;
    // False after a change; the dataset refreshes its definitions from its source then.
    bool GetUpdated() const { return FUpdated; }
    void SetUpdated(bool v) { FUpdated = v; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    bool FUpdated = false;
};

}  // namespace vesk
