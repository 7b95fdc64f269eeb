// The bookmark list of the selected rows.
//
// Find (cache → binary search by CompareBookmarks) → insert or delete at the index found.

#include "runtime/grid/VeskBookmarkList.h"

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

void TVeskBookmarkList::Clear() {
    // Clearing an empty selection raises no event and repaints nothing.
    if (FList.GetCount() == 0) return;
    FList.Clear();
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
    int index;
    // Besides the answer, Find leaves the index used below: the row's own position when selected,
    // or the place where inserting it keeps the list sorted.
    if (Find(b, index) == Value) return;
    if (Value) {
        FList.Insert(index, b);
        FGrid->SelectionChanged(saSelect);
    } else {
        FList.Delete(index);
        FGrid->SelectionChanged(saUnselect);
    }
    FGrid->InvalidateRow(FGrid->GetRow());
}

bool TVeskBookmarkList::Find(const String& Item, int& Index) {
    // Misses are cached too, together with their insertion index, so asking again about an
    // unselected row costs no comparisons.
    if (Item == FCacheItem && FCacheIndex >= 0) {
        Index = FCacheIndex;
        return FCacheFound;
    }
    int lo = 0, hi = FList.GetCount() - 1;
    bool found = false;
    // Searching D in A, C, E: C is smaller, so lo = 2; E is larger, so hi = 1; the loop ends with
    // lo = 2, between C and E. On a match, lo = i and hi = i - 1 end the loop at once.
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

int TVeskBookmarkList::IndexOf(const String& Item) {
    int index;
    return Find(Item, index) ? index : -1;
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

void TVeskBookmarkList::Delete() {
    TDataSet* ds = SelectionDataSet(FGrid);
    if (!ds) return;
    bool started = false;
    // Also runs when a deletion throws, so rows already removed are still reported; an empty
    // selection reports nothing.
    ScopeExit reported([&] {
        if (started) FGrid->SelectionChanged(saDelete);
    });
    TControlsGuard controls(ds);  // closes first: the event comes with the controls enabled
    // Going backwards keeps the remaining indexes valid. The bookmark goes only after its record,
    // so a row whose deletion throws stays selected.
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
    // The cursor position is updated on every exit from here, even by exception, but the event and
    // repaint need at least one dropped bookmark.
    ScopeExit done([&] {
        ds->UpdateCursorPos();
        if (removed) {
            FGrid->SelectionChanged(saRefresh);
            FGrid->Invalidate();
        }
    });
    ds->CheckBrowseMode();
    for (int i = FList.GetCount() - 1; i >= 0; --i) {
        if (!ds->BookmarkValid(FList.Get(i))) {
            FList.Delete(i);
            removed = true;
        }
    }
    return removed;
}

}  // namespace vesk
