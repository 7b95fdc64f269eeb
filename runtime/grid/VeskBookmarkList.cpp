// The bookmark list and the grid's selection operations.
//
// Find (cache → binary search by CompareBookmarks) → insert or delete at the index found.
// Ranges: SelectRows/UnselectRows/InvertRows walk from the current record to the anchor inside
// DisablePosition … EnablePosition(false). Whole dataset: SelectAll, InvertAll.

#include "runtime/grid/VeskBookmarkList.h"

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

TVeskBookmarkList::TVeskBookmarkList(TVeskCustomDBGrid* AGrid) : FGrid(AGrid) {
    FList.OnChange = [this](TObject* Sender) { StringsChanged(Sender); };
}

TVeskBookmarkList::~TVeskBookmarkList() {
    Clear();
    FList.OnChange = nullptr;
}

void TVeskBookmarkList::StringsChanged(TObject*) {
    FCacheItem.clear();
    FCacheIndex = -1;
}

void TVeskBookmarkList::Clear() {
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

int TVeskBookmarkList::IndexOf(const String& Item) {
    int index;
    return Find(Item, index) ? index : -1;
}

void TVeskBookmarkList::LinkActive(bool Value) {
    Clear();
    FLinkIsActive = Value;
}

namespace {
// The dataset the selection belongs to; nil while the grid has no data source or dataset.
TDataSet* SelectionDataSet(TVeskCustomDBGrid* Grid) {
    TDataSource* source = Grid->GetDataLink()->GetDataSource();
    return source ? source->GetDataSet() : nullptr;
}

// The current record's bookmark; empty without a dataset.
String CurrentBookmark(TVeskGridDataLink* Link) {
    TDataSet* ds = Link->GetDataSet();
    return ds ? ds->GetBookmarkStr() : String();
}
}  // namespace

void TVeskBookmarkList::Delete() {
    TDataSet* ds = SelectionDataSet(FGrid);
    if (!ds) return;
    ds->DisableControls();
    bool started = false;
    ScopeExit done([&] {
        ds->EnableControls();
        if (started) FGrid->SelectionChanged(saDelete);
    });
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
    for (int i = FList.GetCount() - 1; i >= 0; --i) {
        if (!ds->BookmarkValid(FList.Get(i))) {
            FList.Delete(i);
            removed = true;
        }
    }
    return removed;
}

// --- the grid's selection operations --------------------------------------------------------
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
