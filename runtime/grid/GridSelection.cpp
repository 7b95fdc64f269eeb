// The grid's multi-selection: single rows, ranges to the anchor, all rows, and the event.
//
// Ranges: SelectRows/UnselectRows/InvertRows walk from the current record to the anchor inside
// DisablePosition … EnablePosition(false). Whole dataset: SelectAll, InvertAll.

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// The current record's bookmark; empty without a dataset.
String CurrentBookmark(TVeskGridDataLink* Link) {
    TDataSet* ds = Link->GetDataSet();
    return ds ? ds->GetBookmarkStr() : String();
}
}  // namespace

void TVeskCustomDBGrid::SelectionChanged(TSelectAction Action) {
    if (GetComponentState().Contains(csDestroying)) return;
    if (OnRowSelect) OnRowSelect(this, Action);
}

void TVeskCustomDBGrid::SetSelectionAnchor(const String& Value) {
    if (Value == FSelectionAnchor) return;
    FSelectionAnchor = Value;
    if (FOptions.Contains(dgIndicator) && HandleAllocated()) InvalidateCol(0);
}

int TVeskCustomDBGrid::CompareRows() const {
    TDataSet* ds = FDataLink->GetDataSet();
    return ds->CompareBookmarks(ds->GetBookmarkStr(), FSelectionAnchor);
}

void TVeskCustomDBGrid::SelectRow() {
    const String b = CurrentBookmark(FDataLink.get());
    int index;
    if (b.empty() || FBookmarks->Find(b, index)) return;
    FBookmarks->InsertAt(index, b);
    SelectionChanged(saSelect);
}

void TVeskCustomDBGrid::UnselectRow() {
    const String b = CurrentBookmark(FDataLink.get());
    int index;
    if (b.empty() || !FBookmarks->Find(b, index)) return;
    FBookmarks->DeleteAt(index);
    SelectionChanged(saUnselect);
}

void TVeskCustomDBGrid::InvertRow() {
    const String b = CurrentBookmark(FDataLink.get());
    if (b.empty()) return;
    int index;
    if (FBookmarks->Find(b, index)) {
        FBookmarks->DeleteAt(index);
        SelectionChanged(saUnselect);
    } else {
        FBookmarks->InsertAt(index, b);
        SelectionChanged(saSelect);
    }
}

template <typename Op>
void TVeskCustomDBGrid::ForRange(Op op) {
    if (!FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    ds->CheckBrowseMode();
    DisablePosition();
    ScopeExit restore([this] { EnablePosition(false); });
    if (FSelectionAnchor.empty()) FSelectionAnchor = ds->GetBookmarkStr();
    if (CompareRows() > 0) {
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
    if (!FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    ds->CheckBrowseMode();
    const String current = ds->GetBookmarkStr();
    {
        DisablePosition();
        ScopeExit restore([this] { EnablePosition(false); });
        FBookmarks->ClearSilently();
        SelectionChanged(saClear);
        ds->First();
        while (!ds->GetEOF()) {
            FBookmarks->Append(ds->GetBookmarkStr());
            SelectionChanged(saSelect);
            ds->Next();
        }
    }
    SetSelectionAnchor(current);
}

void TVeskCustomDBGrid::InvertAll() {
    if (!FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    ds->CheckBrowseMode();
    DisablePosition();
    ScopeExit restore([this] { EnablePosition(false); });
    ds->First();
    while (!ds->GetEOF()) {
        InvertRow();
        ds->Next();
    }
}

void TVeskCustomDBGrid::UnselectAll() {
    FBookmarks->Clear();
    SetSelectionAnchor(String());
}

}  // namespace vesk
