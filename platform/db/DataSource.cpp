// TDataSource and TDataLink: how dataset notifications reach data-aware controls.
//
// TDataSet::DataEvent → TDataSource::DataEvent → (deUpdateState) UpdateState → SetState →
//   every link's UpdateState → SetActive (ActiveChanged) and SetEditing (EditingChanged);
// otherwise NotifyDataLinks (links that are not visual controls first) → TDataLink::DataEvent:
//   deFieldChange / deRecordChange → RecordChanged(field)  (muted while the link writes data)
//   deDataSetChange / deDataSetScroll / deLayoutChange → move the link's window so that the
//     active record stays inside it (the buffers moved by Info) → DataSetChanged,
//     DataSetScrolled(rows the window moved) or LayoutChanged
//   deUpdateRecord → UpdateRecord → UpdateData;  deCheckBrowseMode → CheckBrowseMode;
//   deFocusControl → FocusControl(field reference)
#include "platform/db/DataSource.h"

#include <algorithm>

#include "platform/db/DBConsts.h"
#include "platform/rtl/ScopeExit.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TDataSource);
VESK_IMPLEMENT_CLASS(TDataLink);

// --- TDataSource -----------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Both handlers are cleared before SetDataSet, so detaching from the dataset cannot call into user
// code. The links outlive this object: each pass of the loop takes the last one off the list and
// leaves it with no source.
TDataSource::~TDataSource() {
    Destroying();
    OnDataChange = nullptr;
    OnStateChange = nullptr;
    SetDataSet(nullptr);
    while (!FDataLinks.empty()) RemoveDataLink(FDataLinks.back());
}

// Setting the current dataset again does nothing. Otherwise the old dataset is let go before the
// new one is joined, and the free notification lets Notification detach this source when the
// dataset is destroyed first.
void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        FDataSet->RemoveFreeNotification(this);
        FDataSet->RemoveDataSource(this);
    }
    if (Value) {
        Value->AddDataSource(this);
        Value->FreeNotification(this);
    }
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

// A disabled source takes the state dsInactive whatever the dataset's state is, so its links go
// inactive while the dataset itself stays open.
void TDataSource::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateState();
}

// Does nothing outside dsBrowse, so a second request during an edit or insert never reaches the
// dataset.
void TDataSource::Edit() {
    if (FAutoEdit && FState == dsBrowse && FDataSet) FDataSet->Edit();
}

// Walks up through the parent datasets of nested-dataset fields until one matches or there is no
// parent. Without a dataset, or for a null argument, the answer is false.
bool TDataSource::IsLinkedTo(TDataSet* DataSet) const {
    // A nested dataset is linked to the datasets above it.
    for (TDataSet* ds = FDataSet; ds; ds = ds->GetDataSetField() ? ds->GetDataSetField()->GetDataSet() : nullptr)
        if (ds == DataSet) return true;
    return false;
}

void TDataSource::UpdateState() {
    SetState(FEnabled && FDataSet ? FDataSet->GetState() : dsInactive);
}

void TDataSource::SetState(TDataSetState Value) {
    if (FState == Value) return;
    const TDataSetState prior = FState;
    // Stored before the links are told, because TDataLink::UpdateState reads it back through
    // GetState.
    FState = Value;
    NotifyDataLinks(deUpdateState, 0);
    if (!FComponentState.Contains(csDestroying)) {
        if (OnStateChange) OnStateChange(this);
        // Leaving dsInactive also counts as a data change: there is now a record to show. The null
        // field means no single field is concerned.
        if (prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
    }
}

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info) {
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive) return;
    NotifyDataLinks(Event, Info);
    switch (Event) {
        case deFieldChange:
        case deRecordChange:
            if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
            break;
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            // For these events Info is a distance, not a field pointer, so it must not be passed
            // on as a TField.
            if (OnDataChange) OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            // Runs after the links have handled deUpdateRecord, so the handler sees the values
            // they wrote and can still change them.
            if (OnUpdateData) OnUpdateData(this, nullptr);
            break;
        default:
            break;
    }
}

void TDataSource::NotifyDataLinks(TDataEvent Event, intptr_t Info) {
    // Links that drive other datasets hear first, so that controls see settled data.
    for (bool visual : {false, true}) {
        // Each pass copies the list afresh and walks it from the newest link to the oldest. A
        // visual link added during the first pass is therefore still reached in the second.
        const std::vector<TDataLink*> links = FDataLinks;
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            TDataLink* l = *it;
            if (l->FVisualControl != visual) continue;
            if (std::find(FDataLinks.begin(), FDataLinks.end(), l) == FDataLinks.end()) continue;
            l->DataEvent(Event, Info);
        }
    }
}

void TDataSource::AddDataLink(TDataLink* Link) {
    FDataLinks.push_back(Link);
    Link->FDataSource = this;
    // The buffer count is brought up to date before UpdateState, since activating the link runs
    // UpdateRange, which reads the dataset's buffer count.
    if (FDataSet) FDataSet->UpdateBufferCount();
    Link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* Link) {
    // With the source cleared first, UpdateState finds none and turns both active and editing off.
    Link->FDataSource = nullptr;
    FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), Link), FDataLinks.end());
    Link->UpdateState();
    if (FDataSet) FDataSet->UpdateBufferCount();
}

// --- TDataLink -------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
    if (FDataSource) {
        // No notifications to a half-destroyed descendant: leave quietly.
        TDataSource* s = FDataSource;
        FDataSource = nullptr;
        s->FDataLinks.erase(std::remove(s->FDataLinks.begin(), s->FDataLinks.end(), this), s->FDataLinks.end());
        if (s->FDataSet) s->FDataSet->UpdateBufferCount();
    }
}

// Leaving the old source deactivates an active link and resets its window to 0. Moving between two
// active sources therefore calls ActiveChanged twice, once for each side.
void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) FDataSource->RemoveDataLink(this);
    if (Value) Value->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    // Turning read-only on during an edit ends editing for this link only; the dataset stays in
    // its edit state.
    UpdateState();
}

void TDataLink::UpdateState() {
    // Active is settled before editing, so when a dataset closes during an edit, ActiveChanged
    // runs while FEditing is still true.
    SetActive(FDataSource && FDataSource->GetState() != dsInactive);
    SetEditing(FDataSource && (FDataSource->GetState() == dsEdit || FDataSource->GetState() == dsInsert ||
                               FDataSource->GetState() == dsSetKey) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    // The window is placed before ActiveChanged, so that a control asking for its row there gets a
    // valid one.
    if (Value) UpdateRange();
    else FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
    if (FEditing == Value) return;
    FEditing = Value;
    EditingChanged();
}

// Clamps FFirstRecord so that the window holds the active record and, where possible, stays within
// the dataset's buffers. With 10 buffers, active record 7 and a window of 4 rows, lo is 4 and hi
// is 6: a first record of 0 becomes 4, and 8 becomes 6.
void TDataLink::UpdateRange() {
    TDataSet* ds = GetDataSet();
    if (!ds) return;
    int lo = ds->FActiveRecord - FBufferCount + 1;
    if (lo < 0) lo = 0;
    int hi = ds->FBufferCount - FBufferCount;
    if (hi < 0) hi = 0;
    if (hi > ds->FActiveRecord) hi = ds->FActiveRecord;
    if (FFirstRecord < lo) FFirstRecord = lo;
    if (FFirstRecord > hi) FFirstRecord = hi;
}

// Converts the dataset's buffer index to a row of this window: active record 7 with first record 5
// is row 2. In dsSetKey the answer is row 0.
int TDataLink::GetActiveRecord() const {
    if (!FActive || FDataSource->GetState() == dsSetKey) return 0;
    return GetDataSet()->FActiveRecord - FFirstRecord;
}

// The reverse of GetActiveRecord. It changes the dataset's own active record without fetching or
// notifying, so a caller that visits other rows must put the old value back.
void TDataLink::SetActiveRecord(int Value) {
    if (!FActive || FDataSource->GetState() == dsSetKey) return;
    GetDataSet()->SetActiveRecord(Value + FFirstRecord);
}

void TDataLink::SetBufferCount(int Value) {
    if (Value < 1) Value = 1;
    if (FBufferCount == Value) return;
    FBufferCount = Value;
    if (FActive) {
        UpdateRange();
        GetDataSet()->UpdateBufferCount();
        // Repeated because UpdateBufferCount may have changed the buffer count that the window was
        // just clamped against.
        UpdateRange();
    }
}

int TDataLink::GetRecordCount() const {
    if (!FActive) return 0;
    const int n = GetDataSet()->FRecordCount - FFirstRecord;
    // Counts only filled rows from the window's start: 10 filled records with first record 8 and a
    // window of 4 give 2.
    return std::clamp(n, 0, FBufferCount);
}

bool TDataLink::GetBOF() const { return FActive ? GetDataSet()->GetBOF() : true; }
bool TDataLink::GetEOF() const { return FActive ? GetDataSet()->GetEOF() : true; }
int TDataLink::MoveBy(int Distance) { return FActive ? GetDataSet()->MoveBy(Distance) : 0; }

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    // Reports the outcome, not the request: a successful edit has come back by now as
    // deUpdateState and set FEditing. With AutoEdit off the answer stays false unless the link was
    // already editing.
    return FEditing;
}

void TDataLink::UpdateRecord() {
    // Fields written by UpdateData come straight back as deFieldChange; while FUpdating is set,
    // DataEvent drops them, so the control is not reloaded halfway through its own write.
    TRestoreGuard<bool> guard(FUpdating, true);
    UpdateData();
}

bool TDataLink::ExecuteAction(TBasicAction* Action) {
    (void)Action;
    return false;
}

bool TDataLink::UpdateAction(TBasicAction* Action) {
    (void)Action;
    return false;
}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info) {
    // Handled before the FActive test, because this event is what makes an inactive link active.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (Event) {
        case deFieldChange:
        case deRecordChange:
            if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
            break;
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange: {
            int count = 0;
            if (FDataSource->GetState() != dsSetKey) {
                // The buffers moved by Info; keep the active record inside this link's window.
                const int active = GetDataSet()->FActiveRecord;
                // The window follows the records first and then shifts only as far as the active
                // record requires. With first record 2, 4 rows, active record 5 and Info -1, first
                // is 1 and last is 4, so count is 1 and FFirstRecord ends at 2: the control
                // scrolls one row.
                const int first = FFirstRecord + static_cast<int>(Info);
                const int last = first + FBufferCount - 1;
                if (active > last) count = active - last;
                else if (active < first) count = active - first;
                FFirstRecord = first + count;
            }
            if (Event == deDataSetChange) DataSetChanged();
            else if (Event == deDataSetScroll) DataSetScrolled(count);
            else LayoutChanged();
            break;
        }
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            FocusControl(reinterpret_cast<TFieldRef>(Info));
            break;
        default:
            break;
    }
}

}  // namespace vesk
