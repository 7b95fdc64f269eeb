// The grid's data link: the field map of the grid's columns, and the dataset's notifications
// passed on to the grid (activation, changes, scrolling, editing, layout, posting).

#include "runtime/grid/VeskGridDataLink.h"

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"

namespace vesk {

// Translates between the grid's columns and the dataset's fields, and forwards dataset events to
// the grid. AddMapping appends one entry per call, in column order, and GetFields resolves an
// entry through the dataset's field list at the time of the call. FModifiedFlag marks editor text
// not yet written to the field: UpdateData acts on it, Reset chooses what to undo by it, and the
// handlers that reload the grid's data clear it.
VESK_IMPLEMENT_CLASS(TVeskGridDataLink);

TVeskGridDataLink::TVeskGridDataLink(TVeskCustomDBGrid* AGrid) : FGrid(AGrid) { SetVisualControl(true); }

TVeskGridDataLink::~TVeskGridDataLink() { ClearMapping(); }

// Needs a dataset to be attached. With a custom map an unknown name is accepted and stored as -1,
// so the column keeps its place without a field; otherwise FieldByName raises for it.
bool TVeskGridDataLink::AddMapping(const String& FieldName) {
    if (FFieldCount >= MaxMapSize) ThrowGridError(STooManyColumns);
    TDataSet* ds = GetDataSet();
    TField* field = FCustomMap ? ds->FindField(FieldName) : ds->FieldByName(FieldName);
    if (static_cast<int>(FFieldMap.size()) == FFieldCount) {
        // Capacity starts at 8 and doubles, so the ninth column grows it to 16. The vector is then
        // longer than the map and its spare slots hold 0, a valid field index, which is why
        // readers must check against FFieldCount and not the vector's size.
        int len = FFieldMap.empty() ? 8 : static_cast<int>(std::min<int64_t>(int64_t(FFieldMap.size()) * 2, MaxMapSize));
        if (len < FFieldCount) len = FFieldCount + 1;
        FFieldMap.resize(static_cast<size_t>(std::min(len, MaxMapSize)));
    }
    if (field) {
        FFieldMap[static_cast<size_t>(FFieldCount)] = ds->GetFieldList()->IndexOf(field);
        FMappedFields.push_back(field);
        // The grid is told when the field is destroyed and can then ask MapsField about the
        // address.
        field->FreeNotification(FGrid);
    } else {
        FFieldMap[static_cast<size_t>(FFieldCount)] = -1;
    }
    ++FFieldCount;
    return true;
}

void TVeskGridDataLink::ClearMapping() {
    FMappedFields.clear();
    FFieldCount = 0;
    FFieldMap.clear();
    FFieldMap.shrink_to_fit();
}

bool TVeskGridDataLink::MapsField(const TComponent* Field) const {
    return std::find(FMappedFields.begin(), FMappedFields.end(), Field) != FMappedFields.end();
}

int TVeskGridDataLink::GetMappedIndex(int Index) const {
    return Index < 0 || Index >= FFieldCount ? -1 : FFieldMap[static_cast<size_t>(Index)];
}

TField* TVeskGridDataLink::GetFields(int Index) const {
    const int m = GetMappedIndex(Index);
    if (m < 0) return nullptr;
    TDataSet* ds = GetDataSet();
    return ds ? ds->GetFieldList()->GetField(m) : nullptr;
}

bool TVeskGridDataLink::GetDefaultFields() const {
    TDataSet* ds = GetDataSet();
    if (!ds) return true;
    if (!ds->GetDefaultFields()) return false;
    // An entry of -1 in a custom map is a column the dataset cannot supply, so the fields no
    // longer count as default.
    if (FCustomMap)
        for (int i = 0; i < FFieldCount; ++i)
            if (FFieldMap[static_cast<size_t>(i)] < 0) return false;
    return true;
}

// Undoes one level at a time: pending editor text is dropped by refreshing the record, and the
// dataset's own edit is cancelled only when no such text is pending.
void TVeskGridDataLink::Reset() {
    if (FModifiedFlag) RecordChanged(nullptr);
    else if (GetDataSet()) GetDataSet()->Cancel();
}

void TVeskGridDataLink::ActiveChanged() {
    // Refused before the grid hears of the activation, since a grid must be able to move backwards
    // through its records.
    if (GetActive() && GetDataSource() && GetDataSource()->GetDataSet() &&
        GetDataSource()->GetDataSet()->IsUniDirectional())
        throw EDatabaseError(SDataSetUnidirectional);
    FGrid->LinkActive(GetActive());
    FModifiedFlag = false;
}

void TVeskGridDataLink::DataSetChanged() {
    FGrid->DataChanged();
    FModifiedFlag = false;
}

void TVeskGridDataLink::DataSetScrolled(int Distance) { FGrid->Scroll(Distance); }

void TVeskGridDataLink::EditingChanged() { FGrid->EditingChanged(); }

void TVeskGridDataLink::LayoutChanged() {
    {
        // The guard covers the grid's layout pass alone; its flag is back to the earlier value
        // before the base class is called, and also if the pass throws.
        TRestoreGuard<bool> guard(FGrid->FState->Frame.FInDataLinkLayout, true);
        FGrid->LayoutChanged();
    }
    TDataLink::LayoutChanged();
}

void TVeskGridDataLink::RecordChanged(TField* Field) {
    FGrid->RecordChanged(Field);
    FModifiedFlag = false;
}

void TVeskGridDataLink::FocusControl(TField** Field) {
    if (!Field || !*Field) return;
    FGrid->SetSelectedField(*Field);
    if (FGrid->GetSelectedField() == *Field && FGrid->AcquireFocus()) {
        *Field = nullptr;
        FGrid->ShowEditor();
    }
}

void TVeskGridDataLink::UpdateData() {
    // If the grid's update throws, the flag stays set and the text still counts as unsaved.
    if (FModifiedFlag) FGrid->UpdateData();
    FModifiedFlag = false;
}

}  // namespace vesk
