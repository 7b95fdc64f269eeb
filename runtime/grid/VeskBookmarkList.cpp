// The bookmark list of the selected rows.
//
// Find (cache → binary search by CompareBookmarks) → insert or delete at the index found.
// A selection of everything: SelectEverything keeps a count and the records left out; Select and
//   Unselect take a record out of that list or put it in; WriteOut (for Items, IndexOf, Delete)
//   walks the dataset once and turns the selection into bookmarks.

#include "runtime/grid/VeskBookmarkList.h"

#include <vector>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

TVeskBookmarkList::TVeskBookmarkList(TVeskCustomDBGrid* AGrid) : FGrid(AGrid) {
    // Edits made through InsertAt, DeleteAt, Append and ClearSilently also reach this handler, so
    // none of them has to reset the cache itself.
    FList.OnChange = [this](TObject* Sender) { StringsChanged(Sender); };
}

TVeskBookmarkList::~TVeskBookmarkList() {
    Clear();
    // FCacheItem is destroyed before FList, so the handler is detached to keep a late change
    // notice from touching it.
    FList.OnChange = nullptr;
}

void TVeskBookmarkList::StringsChanged(TObject*) {
    FCacheItem.clear();
    // The index, not the empty text, marks the cache as unused; otherwise a search for an empty
    // bookmark would match the cleared item.
    FCacheIndex = -1;
}

void TVeskBookmarkList::ClearSilently() {
    FAll = false;
    FAllCount = 0;
    FShrunk = false;
    FCountBeforeInsert = -1;
    FList.Clear();
    StringsChanged(nullptr);
}

void TVeskBookmarkList::Clear() {
    const bool had = GetCount() > 0;
    if (!had && !FAll && FList.GetCount() == 0) return;
    ClearSilently();
    if (!had) return;
    FGrid->SelectionChanged(saClear);
    if (!FGrid->GetComponentState().Contains(csDestroying)) FGrid->Invalidate();
}

int TVeskBookmarkList::Compare(const String& Item1, const String& Item2) const {
    ++FCompareCount;
    return FGrid->GetDataLink()->GetDataSource()->GetDataSet()->CompareBookmarks(Item1, Item2);
}

String TVeskBookmarkList::CurrentRow() const {
    if (!FLinkIsActive) ThrowGridError(SDataSetClosed);
    return FGrid->GetDataLink()->GetDataSource()->GetDataSet()->GetBookmarkStr();
}

bool TVeskBookmarkList::GetCurrentRowSelected() {
    int index;
    return Find(CurrentRow(), index);
}

void TVeskBookmarkList::SetCurrentRowSelected(bool Value) {
    const String b = CurrentRow();
    if (b.empty()) return;
    if (Value ? !Select(b) : !Unselect(b)) return;
    FGrid->SelectionChanged(Value ? saSelect : saUnselect);
    FGrid->InvalidateRow(FGrid->GetRow());
}

bool TVeskBookmarkList::FindInList(const String& Item, int& Index) {
    if (Item == FCacheItem && FCacheIndex >= 0) {
        Index = FCacheIndex;
        return FCacheFound;
    }
    int lo = 0, hi = FList.GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        const int i = (lo + hi) >> 1;
        const int r = Compare(FList.Get(i), Item);
        if (r < 0) {
            lo = i + 1;
        } else {
            hi = i - 1;
            if (r == 0) {
                found = true;
                lo = i;
            }
        }
    }
    Index = lo;
    FCacheItem = Item;
    FCacheIndex = lo;
    FCacheFound = found;
    return found;
}

bool TVeskBookmarkList::Find(const String& Item, int& Index) {
    const bool listed = FindInList(Item, Index);
    return FAll ? !listed : listed;
}

int TVeskBookmarkList::IndexOf(const String& Item) {
    WriteOut();
    int index;
    return Find(Item, index) ? index : -1;
}

String TVeskBookmarkList::GetItem(int Index) {
    WriteOut();
    return FList.Get(Index);
}

bool TVeskBookmarkList::Select(const String& Item) {
    if (Item.empty()) return false;
    int index;
    const bool listed = FindInList(Item, index);
    if (listed != FAll) return false;  // already selected
    if (FAll) FList.Delete(index);
    else FList.Insert(index, Item);
    return true;
}

bool TVeskBookmarkList::Unselect(const String& Item) {
    if (Item.empty()) return false;
    int index;
    const bool listed = FindInList(Item, index);
    if (listed == FAll) return false;  // not selected
    if (FAll) FList.Insert(index, Item);
    else FList.Delete(index);
    return true;
}

void TVeskBookmarkList::SelectEverything(int Count) {
    ClearSilently();
    FAll = true;
    FAllCount = Count;
}

void TVeskBookmarkList::LinkActive(bool Value) {
    // Runs on activation and deactivation alike, so no bookmark outlives a change of the link
    // state.
    Clear();
    FLinkIsActive = Value;
}

namespace {
// The dataset the selection belongs to; nil while the grid has no data source or dataset.
TDataSet* SelectionDataSet(TVeskCustomDBGrid* Grid) {
    TDataSource* source = Grid->GetDataLink()->GetDataSource();
    return source ? source->GetDataSet() : nullptr;
}
}  // namespace

bool TVeskBookmarkList::WriteOut() {
    if (!FAll) return true;
    TDataSet* ds = SelectionDataSet(FGrid);
    std::vector<String> selected;
    if (ds && ds->GetActive()) {
        ds->CheckBrowseMode();
        TPositionGuard position(FGrid);
        for (ds->First(); !ds->GetEOF(); ds->Next()) {
            const String b = ds->GetBookmarkStr();
            int index;
            if (!FindInList(b, index)) selected.push_back(b);
        }
    }
    // More records than were selected: some came without the grid seeing them, and they must
    // not count as selected.
    if (static_cast<int>(selected.size()) > GetCount()) {
        DropEverything();
        return false;
    }
    ClearSilently();
    for (const String& b : selected) FList.Add(b);
    return true;
}

void TVeskBookmarkList::DropEverything() {
    ClearSilently();
    FGrid->SelectionChanged(saClear);
    FGrid->Invalidate();
}

int TVeskBookmarkList::DropInvalid(TDataSet* DataSet) {
    int gone = 0;
    for (int i = FList.GetCount() - 1; i >= 0; --i)
        if (!DataSet->BookmarkValid(FList.Get(i))) {
            FList.Delete(i);
            ++gone;
        }
    return gone;
}

bool TVeskBookmarkList::Reconcile(TDataSet* DataSet) {
    const int before = GetCount();
    const int gone = DropInvalid(DataSet);
    const int count = DataSet->GetActive() ? DataSet->GetRecordCount() : 0;
    // Records that went leave the count; records that came (or a left-out record whose key
    // changed) would count as selected without anybody having selected them.
    if (count < 0 || count > FAllCount - gone) {
        DropEverything();
        return false;
    }
    FAllCount = count;
    if (GetCount() < before) FShrunk = true;  // Refresh reports it, as it reports records gone
    return true;
}

void TVeskBookmarkList::DataSetChanged(TDataSet* DataSet, bool Resynced) {
    if (!FAll || !DataSet || !DataSet->GetActive()) {
        FCountBeforeInsert = -1;
        FEditedLeftOut.clear();
        return;
    }
    const TDataSetState state = DataSet->GetState();
    if (state == dsInsert) {
        if (FCountBeforeInsert < 0) FCountBeforeInsert = DataSet->GetRecordCount();
        return;
    }
    if (state == dsEdit) {
        // A record left out stays out when its key, and so its bookmark, is edited.
        int index;
        if (FEditedLeftOut.empty() && FindInList(DataSet->GetBookmarkStr(), index)) FEditedLeftOut = DataSet->GetBookmarkStr();
        return;
    }
    if (state != dsBrowse) return;
    if (!FEditedLeftOut.empty()) {
        const String now = DataSet->GetBookmarkStr();
        int index;
        if (now != FEditedLeftOut && FindInList(FEditedLeftOut, index)) {
            FList.Delete(index);
            if (!now.empty() && !FindInList(now, index)) FList.Insert(index, now);
        }
        FEditedLeftOut.clear();
    }
    if (FCountBeforeInsert >= 0) {
        if (!Resynced) return;  // the dataset shows the posted record at its resync
        // Posted: the new record is the current one once the dataset shows it.
        const bool posted = DataSet->GetRecordCount() == FCountBeforeInsert + 1;
        FCountBeforeInsert = -1;
        const String b = DataSet->GetBookmarkStr();
        int index;
        if (posted && !b.empty() && !FindInList(b, index)) {
            FList.Insert(index, b);
            ++FAllCount;
        }
    }
    if (DataSet->GetRecordCount() != FAllCount) Reconcile(DataSet);
}

void TVeskBookmarkList::Delete() {
    TDataSet* ds = SelectionDataSet(FGrid);
    if (!ds) return;
    if (!WriteOut())
        throw EInvalidGridOperation("Records were added since all were selected; nothing was deleted, select them again");
    bool started = false;
    ScopeExit reported([&] {
        if (started) FGrid->SelectionChanged(saDelete);
    });
    TControlsGuard controls(ds);  // closes first: the event comes with the controls enabled
    for (int i = FList.GetCount() - 1; i >= 0; --i) {
        started = true;
        ds->SetBookmarkStr(FList.Get(i));
        ds->Delete();
        FList.Delete(i);
    }
}

bool TVeskBookmarkList::Refresh() {
    TDataSet* ds = SelectionDataSet(FGrid);
    if (!ds) return false;
    bool removed = false;
    ScopeExit done([&] {
        ds->UpdateCursorPos();
        if (removed) {
            FGrid->SelectionChanged(saRefresh);
            FGrid->Invalidate();
        }
    });
    ds->CheckBrowseMode();
    if (FAll) {
        // Everything selected: the records there are now, less the ones still left out; records
        // that came meanwhile end the selection rather than join it.
        removed = !Reconcile(ds) || FShrunk;
        FShrunk = false;
    } else {
        removed = DropInvalid(ds) > 0;
    }
    return removed;
}

}  // namespace vesk
