/*
 * Describes the columns of a record as a tree of definitions and turns each definition into a live
 * field component. A definition creates its child collection on first use and passes itself as the
 * owner, so lookups for the parent or the dataset climb from owner to owner. CreateField picks a
 * class from the data type, names and sizes the field, attaches it to a parent field or to the
 * dataset, and then recurses into the children. A change to a name, type or size reaches the
 * collection's Update, which marks the definitions as no longer up to date.
 */
#include "platform/db/FieldDefs.h"

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TFieldDef);
VESK_IMPLEMENT_CLASS(TFieldDefs);

String FieldTypeName(TFieldType t) {
    // The enum value is the index, so the names must stay in the order of TFieldType: ftSmallint
    // is 2 and gives "Smallint". A type added to the enum needs its name at the same position.
    static const char* const names[] = {
        "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency", "BCD",
        "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic",
        "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString",
        "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob", "Variant",
        "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd"};
    // A negative value becomes a huge size_t, so one bounds test catches both ends.
    const auto i = static_cast<size_t>(t);
    return i < std::size(names) ? names[i] : "Unknown";
}

bool IsObjectType(TFieldType t) { return t == ftADT || t == ftArray || t == ftDataSet || t == ftReference; }

bool IsBlobType(TFieldType t) {
    // ftBytes and ftVarBytes answer false here, although GetFieldClass gives them TBlobField too.
    switch (t) {
        case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
        case ftDBaseOle: case ftTypedBinary: case ftOraBlob: case ftOraClob:
            return true;
        default:
            return false;
    }
}

// --- TFieldDef -------------------------------------------------------------------------------

TFieldDef::TFieldDef(TCollection* Collection) : TCollectionItem(Collection) {}
TFieldDef::~TFieldDef() = default;

void TFieldDef::SetName(const String& v) {
    if (FName == v) return;
    FName = v;
    Changed(false);
}

void TFieldDef::SetDataType(TFieldType v) {
    if (FDataType == v) return;
    FDataType = v;
    Changed(false);
}

void TFieldDef::SetSize(int v) {
    if (FSize == v) return;
    FSize = v;
    Changed(false);
}

// Tests the pointer first, so that asking does not create an empty collection as GetChildDefs
// would.
bool TFieldDef::HasChildDefs() const { return FChildDefs && FChildDefs->GetCount() > 0; }

TFieldDefs* TFieldDef::GetChildDefs() {
    // With this definition as the owner, the children's GetParentDef finds its way back here.
    if (!FChildDefs) FChildDefs = std::make_unique<TFieldDefs>(this);
    return FChildDefs.get();
}

TFieldDef* TFieldDef::AddChild() { return GetChildDefs()->AddFieldDef(); }

TFieldDef* TFieldDef::GetParentDef() const {
    auto* defs = static_cast<TFieldDefs*>(GetCollection());
    return defs ? defs->GetParentDef() : nullptr;
}

// Under an object definition "POS" the child "X" is "POS.X". Under an array "ARR" the first child
// is "ARR[0]", whatever its own name is.
String TFieldDef::GetFullName() const {
    TFieldDef* parent = GetParentDef();
    if (!parent) return FName;
    if (parent->GetDataType() == ftArray) return parent->GetFullName() + "[" + IntToStr(GetIndex()) + "]";
    return parent->GetFullName() + "." + FName;
}

const TClassInfo* TFieldDef::GetFieldClass() const {
    switch (FDataType) {
        case ftString: case ftFixedChar: case ftWideString: case ftGuid: return TStringField::StaticClass();
        case ftSmallint: return TSmallintField::StaticClass();
        case ftInteger: return TIntegerField::StaticClass();
        case ftWord: return TWordField::StaticClass();
        case ftAutoInc: return TAutoIncField::StaticClass();
        case ftLargeint: return TLargeintField::StaticClass();
        case ftBoolean: return TBooleanField::StaticClass();
        case ftFloat: case ftBCD: case ftFMTBcd: return TFloatField::StaticClass();
        case ftCurrency: return TCurrencyField::StaticClass();
        case ftDate: return TDateField::StaticClass();
        case ftTime: return TTimeField::StaticClass();
        case ftDateTime: case ftTimeStamp: return TDateTimeField::StaticClass();
        case ftMemo: case ftFmtMemo: case ftOraClob: return TMemoField::StaticClass();
        case ftGraphic: return TGraphicField::StaticClass();
        case ftBlob: case ftBytes: case ftVarBytes: case ftTypedBinary: case ftOraBlob:
        case ftParadoxOle: case ftDBaseOle: return TBlobField::StaticClass();
        case ftADT: return TADTField::StaticClass();
        case ftArray: return TArrayField::StaticClass();
        case ftDataSet: return TDataSetField::StaticClass();
        default: return nullptr;
    }
}

TField* TFieldDef::CreateField(TComponent* Owner, TField* ParentField, const String& FieldName, bool CreateChildren) {
    const TClassInfo* cls = GetFieldClass();
    // Types without a field class, such as ftCursor or ftVariant, are refused before anything is
    // created.
    if (!cls || !cls->NewComponent)
        throw EDatabaseError(Format("Field '%s' is of an unknown type", GetFullName()));
    auto* field = static_cast<TField*>(cls->NewComponent(Owner));
    try {
        // The name is set before the field is attached, because TField::SetDataSet compares it
        // with the fields already in the dataset.
        field->SetFieldName(FieldName.empty() ? FName : FieldName);
        // For an array the size is its element count. Object and dataset fields are given none.
        if (FDataType != ftArray && FDataType != ftADT && FDataType != ftDataSet) field->SetSize(FSize);
        else if (FDataType == ftArray) field->SetSize(FSize);
        field->SetRequired(FRequired);
        // The cast is unchecked: a ParentField must be a TObjectField. A child takes its dataset
        // from that parent.
        if (ParentField) field->SetParentField(static_cast<TObjectField*>(ParentField));
        else {
            auto* defs = static_cast<TFieldDefs*>(GetCollection());
            if (TDataSet* ds = defs ? defs->GetDataSet() : nullptr) field->SetDataSet(ds);
        }
        if (CreateChildren && HasChildDefs()) {
            if (FDataType == ftADT) {
                for (int i = 0; i < FChildDefs->GetCount(); ++i) FChildDefs->GetItem(i)->CreateField(Owner, field);
            } else if (FDataType == ftArray) {
                // The first child definition is the pattern for every element: "ARR" with size 3
                // makes "ARR[0]", "ARR[1]" and "ARR[2]". Further child definitions are not used.
                TFieldDef* element = FChildDefs->GetItem(0);
                for (int i = 0; i < FSize; ++i)
                    element->CreateField(Owner, field, field->GetFieldName() + "[" + IntToStr(i) + "]");
            }
        }
    } catch (...) {
        // The destructor takes the half-built field out of the list it may have joined, and an
        // object field frees the children it already has.
        field->Free();
        throw;
    }
    return field;
}

void TFieldDef::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TFieldDef*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The members are written directly, not through the setters, so that the copy reports one
    // change at the end.
    FName = src->FName;
    FDataType = src->FDataType;
    FSize = src->FSize;
    FPrecision = src->FPrecision;
    FRequired = src->FRequired;
    // Without children in the source, the existing ones are cleared, so that none of the old
    // structure stays behind.
    if (src->HasChildDefs()) GetChildDefs()->Assign(src->FChildDefs.get());
    else if (FChildDefs) FChildDefs->Clear();
    Changed(false);
}

// --- TFieldDefs ------------------------------------------------------------------------------

TFieldDefs::TFieldDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TFieldDef::StaticClass()) {}

TFieldDef* TFieldDefs::AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }

TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType, int Size, bool Required) {
    if (Name.empty()) throw EDatabaseError(SFieldNameMissing);
    // IndexOf ignores case, so "Id" and "ID" count as duplicates.
    if (IndexOf(Name) >= 0) throw EDatabaseError(Format(SDuplicateFieldName, Name));
    // The setters below each report a change; the update bracket holds these back until the
    // definition is complete.
    BeginUpdate();
    TFieldDef* def = AddFieldDef();
    def->SetName(Name);
    def->SetDataType(DataType);
    def->SetSize(Size);
    def->SetRequired(Required);
    EndUpdate();
    return def;
}

int TFieldDefs::IndexOf(const String& Name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (SameText(GetItem(i)->GetName(), Name)) return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const String& Name) const {
    const int i = IndexOf(Name);
    if (i < 0) throw EDatabaseError(Format(SFieldDefNotFound, Name));
    return GetItem(i);
}

// Gives null for top-level definitions, whose owner is not a definition.
TFieldDef* TFieldDefs::GetParentDef() const { return dynamic_cast<TFieldDef*>(GetOwner()); }

TDataSet* TFieldDefs::GetDataSet() const {
    // Climbs until a collection has no parent definition; only that outermost one can be owned by
    // the dataset. The result is null when its owner is something else.
    const TFieldDefs* defs = this;
    while (TFieldDef* parent = defs->GetParentDef()) defs = static_cast<TFieldDefs*>(parent->GetCollection());
    return dynamic_cast<TDataSet*>(defs->GetOwner());
}

void TFieldDefs::Update(TCollectionItem* Item) {
    (void)Item;
    FUpdated = false;
    // A changed child also makes the collection that holds its parent out of date.
    if (TFieldDef* parent = GetParentDef())
        if (auto* up = static_cast<TFieldDefs*>(parent->GetCollection())) up->SetUpdated(false);
}

}  // namespace vesk
