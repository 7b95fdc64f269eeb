// The grid's multi-selection: single rows, ranges to the anchor, all rows, and the event.
//
// Ranges: SelectRows/UnselectRows/InvertRows walk from the current record to the anchor inside
// DisablePosition … EnablePosition(false). Whole dataset: SelectAll, InvertAll.

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

namespace {
// The current record's bookmark; empty without a dataset.
String CurrentBookmark(TVeskGridDataLink* Link) {
    TDataSet* ds = Link->GetDataSet();
    return ds ? ds->GetBookmarkStr() : String();
}
}  // namespace

void TVeskCustomDBGrid::SelectionChanged(TSelectAction Action) {
    // While the grid is being destroyed, no handler is called.
    if (GetComponentState().Contains(csDestroying)) return;
    if (OnRowSelect) OnRowSelect(this, Action);
}

void TVeskCustomDBGrid::SetSelectionAnchor(const String& Value) {
    if (Value == FState->Input.FSelectionAnchor) return;
    FState->Input.FSelectionAnchor = Value;
    // Only the indicator column is repainted when the anchor moves, and nothing if that column is
    // off.
    if (FState->Frame.FOptions.Contains(dgIndicator) && HandleAllocated()) InvalidateCol(0);
}

// Positive when the current record comes after the anchor, negative when before it, 0 on the
// anchor. The link must have a dataset.
int TVeskCustomDBGrid::CompareRows() const {
    TDataSet* ds = GetDataLink()->GetDataSet();
    return ds->CompareBookmarks(ds->GetBookmarkStr(), FState->Input.FSelectionAnchor);
}

void TVeskCustomDBGrid::SelectRow() {
    const String b = CurrentBookmark(GetDataLink());
    int index;
    // Find also sets index to the place where a missing bookmark belongs, so inserting there keeps
    // the list in its search order. A selected row raises no second event.
    if (b.empty() || FState->Owned.FBookmarks->Find(b, index)) return;
    FState->Owned.FBookmarks->InsertAt(index, b);
    SelectionChanged(saSelect);
}

void TVeskCustomDBGrid::UnselectRow() {
    const String b = CurrentBookmark(GetDataLink());
    int index;
    if (b.empty() || !FState->Owned.FBookmarks->Find(b, index)) return;
    FState->Owned.FBookmarks->DeleteAt(index);
    SelectionChanged(saUnselect);
}

void TVeskCustomDBGrid::InvertRow() {
    const String b = CurrentBookmark(GetDataLink());
    if (b.empty()) return;
    int index;
    if (FState->Owned.FBookmarks->Find(b, index)) {
        FState->Owned.FBookmarks->DeleteAt(index);
        SelectionChanged(saUnselect);
    } else {
        FState->Owned.FBookmarks->InsertAt(index, b);
        SelectionChanged(saSelect);
    }
}

// Applies op from the current record up to and including the anchor, in either direction. With the
// anchor at record 3 and the current record 6, the loop handles 6, 5 and 4, and the last
// comparison handles 3.
template <typename Op>
void TVeskCustomDBGrid::ForRange(Op op) {
    if (!GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    ds->CheckBrowseMode();
    TPositionGuard position(this);
    // Without an anchor the current record becomes one, so the range is a single row.
    if (FState->Input.FSelectionAnchor.empty()) FState->Input.FSelectionAnchor = ds->GetBookmarkStr();
    if (CompareRows() > 0) {
        // The end test stops the walk if the anchor's record cannot be met; op then does not run
        // again after the loop.
        while (!ds->GetBOF() && CompareRows() > 0) {
            op();
            ds->Prior();
        }
    } else if (CompareRows() < 0) {
        while (!ds->GetEOF() && CompareRows() < 0) {
            op();
            ds->Next();
        }
    }
    if (CompareRows() == 0) op();
}

void TVeskCustomDBGrid::SelectRows() { ForRange([this] { SelectRow(); }); }
void TVeskCustomDBGrid::UnselectRows() { ForRange([this] { UnselectRow(); }); }
void TVeskCustomDBGrid::InvertRows() { ForRange([this] { InvertRow(); }); }

void TVeskCustomDBGrid::SelectAll() {
    if (!GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    ds->CheckBrowseMode();
    // Read before the walk, since the anchor is to be the record the user was on.
    const String current = ds->GetBookmarkStr();
    {
        TPositionGuard position(this);
        FState->Owned.FBookmarks->ClearSilently();
        SelectionChanged(saClear);
        ds->First();
        while (!ds->GetEOF()) {
            // Append needs no search for duplicates: the list has just been emptied and the walk
            // meets each record once.
            FState->Owned.FBookmarks->Append(ds->GetBookmarkStr());
            SelectionChanged(saSelect);
            ds->Next();
        }
    }
    SetSelectionAnchor(current);
}

// Sends one select or unselect event per record through InvertRow, and leaves the anchor alone.
void TVeskCustomDBGrid::InvertAll() {
    if (!GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    ds->CheckBrowseMode();
    TPositionGuard position(this);
    ds->First();
    while (!ds->GetEOF()) {
        InvertRow();
        ds->Next();
    }
}

void TVeskCustomDBGrid::UnselectAll() {
    FState->Owned.FBookmarks->Clear();
    // With the anchor empty, the next range starts from the record current at that time.
    SetSelectionAnchor(String());
}

}  // namespace vesk
