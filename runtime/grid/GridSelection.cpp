// The grid's multi-selection: single rows, ranges to the anchor, all rows, and the event.
//
// Ranges: SelectRows/UnselectRows/InvertRows walk from the current record to the anchor inside
// DisablePosition … EnablePosition(false). Whole dataset: SelectAll (a dataset that counts its
// records is selected as a whole, see TVeskBookmarkList), InvertAll.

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
    if (FState->Owned.FBookmarks->Select(CurrentBookmark(GetDataLink()))) SelectionChanged(saSelect);
}

void TVeskCustomDBGrid::UnselectRow() {
    if (FState->Owned.FBookmarks->Unselect(CurrentBookmark(GetDataLink()))) SelectionChanged(saUnselect);
}

void TVeskCustomDBGrid::InvertRow() {
    const String b = CurrentBookmark(GetDataLink());
    if (FState->Owned.FBookmarks->Unselect(b)) SelectionChanged(saUnselect);
    else if (FState->Owned.FBookmarks->Select(b)) SelectionChanged(saSelect);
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
    const String current = ds->GetBookmarkStr();
    TVeskBookmarkList* marks = FState->Owned.FBookmarks.get();
    // A dataset that knows its records by number is selected as a whole, without a bookmark
    // a record; the events are raised all the same, one a record.
    const int count = ds->IsUniDirectional() ? -1 : ds->GetRecordCount();
    if (count >= 0 && ds->IsSequenced()) {
        marks->ClearSilently();
        SelectionChanged(saClear);
        marks->SelectEverything(count);
        for (int i = 0; i < count; ++i) SelectionChanged(saSelect);
        Invalidate();
    } else {
        TPositionGuard position(this);
        marks->ClearSilently();
        SelectionChanged(saClear);
        ds->First();
        while (!ds->GetEOF()) {
            marks->Append(ds->GetBookmarkStr());
            SelectionChanged(saSelect);
            ds->Next();
        }
    }
    SetSelectionAnchor(current);
}

void TVeskCustomDBGrid::InvertAll() {
    if (!GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    ds->CheckBrowseMode();
    FState->Owned.FBookmarks->WriteOut();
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
