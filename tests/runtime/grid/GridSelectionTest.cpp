/*
 * Checks the grid's selected rows, which are kept as a list of dataset bookmarks, and the
 * OnRowSelect events that report changes to it. The tests select by range, by row or all at once,
 * then compare the list and the recorded actions. Since the list holds bookmarks and not record
 * numbers, deleting a record elsewhere leaves its entry behind until Refresh removes it.
 */
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Reading an ID means moving the dataset to each bookmark in turn, so the current record is saved
// first and restored at the end; callers can still check the position afterwards. The IDs come
// back in list order.
std::vector<int> SelectedIds(TGridFixture& f) {
    std::vector<int> ids;
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    const String keep = f.DataSet->GetBookmarkStr();
    for (int i = 0; i < b->GetCount(); ++i) {
        f.DataSet->SetBookmarkStr(b->GetItem(i));
        ids.push_back(f.DataSet->FieldByName("ID")->GetAsInteger());
    }
    f.DataSet->SetBookmarkStr(keep);
    return ids;
}
}  // namespace

TEST(Selection, RangeFromCurrentToAnchor) {
    TGridFixture f(10);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    std::vector<TSelectAction> actions;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { actions.push_back(a); };
    f.DataSet->SetRecNo(3);
    f.Grid->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->SetRecNo(7);
    // Both ends belong to the range, so anchor 3 and current record 7 give five rows, with one
    // event for each. The walk over them ends back on record 7.
    f.Grid->SelectRows();
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(f.DataSet->GetRecNo(), 7);
    EXPECT_EQ(actions.size(), 5u);
}

TEST(Selection, InvertRowsWithoutAnchorInvertsTheCurrentRow) {
    TGridFixture f(10);
    f.DataSet->SetRecNo(4);
    // With no anchor set, the range is just the current row, and that row becomes the anchor for
    // the next range.
    f.Grid->InvertRows();
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{4}));
    EXPECT_EQ(f.Grid->GetSelectionAnchor(), f.DataSet->GetBookmarkStr());
}

TEST(Selection, ClearOnEmptyListRaisesNothingSelectAllRaisesClear) {
    TGridFixture f(4);
    std::vector<TSelectAction> actions;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { actions.push_back(a); };
    f.Grid->GetBookmarks()->Clear();
    EXPECT_TRUE(actions.empty());
    f.Grid->SelectAll();
    // SelectAll clears first and reports it even though the list is already empty, unlike the
    // direct Clear above.
    EXPECT_EQ(actions, (std::vector<TSelectAction>{saClear, saSelect, saSelect, saSelect, saSelect}));
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 4);
}

TEST(Selection, CachedFindComparesNothing) {
    TGridFixture f(50);
    f.Grid->SelectAll();
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    const String bm = f.DataSet->GetBookmarkStr();
    int index;
    // Only differences from this point count, because selecting all rows may already have made
    // comparisons of its own.
    const int64_t before = b->GetCompareCount();
    EXPECT_TRUE(b->Find(bm, index));
    const int64_t first = b->GetCompareCount() - before;
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 7);  // a binary search over 50 entries
    // Looking up the same bookmark again is answered from the remembered result, so the total
    // stays where the first search left it.
    EXPECT_TRUE(b->Find(bm, index));
    EXPECT_EQ(b->GetCompareCount() - before, first);
}

TEST(Selection, DeleteRemovesTheSelectedRecords) {
    TGridFixture f(6);
    for (int rec : {2, 4, 5}) {
        f.DataSet->SetRecNo(rec);
        f.Grid->SelectRow();
    }
    int deletes = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { deletes += a == saDelete; };
    f.Grid->GetBookmarks()->Delete();
    // The whole batch of three records is reported by a single event, not one per record.
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(f.DataSet->GetRecordCount(), 3);
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 0);
}

TEST(Selection, RefreshDropsInvalidBookmarks) {
    TGridFixture f(6);
    f.Grid->SelectAll();
    int refreshes = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { refreshes += a == saRefresh; };
    // While every bookmark still leads to a record, Refresh returns false and raises no event.
    EXPECT_FALSE(f.Grid->GetBookmarks()->Refresh());
    f.DataSet->SetRecNo(3);
    // The record is deleted through the dataset, not through the list, so the list still holds its
    // bookmark until the next Refresh.
    f.DataSet->Delete();
    EXPECT_TRUE(f.Grid->GetBookmarks()->Refresh());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 5);
}

TEST(Selection, GridWithoutDataSourceHasNothingToRefreshOrDelete) {
    TGridFixture f(3);
    f.Grid->SetDataSource(nullptr);
    int events = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction) { ++events; };
    EXPECT_FALSE(f.Grid->GetBookmarks()->Refresh());
    // Without a data source these calls have no row to work on and return quietly, with no
    // exception and no event.
    f.Grid->GetBookmarks()->Delete();
    f.Grid->SelectRow();
    f.Grid->InvertRow();
    f.Grid->UnselectRow();
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 0);
    EXPECT_EQ(events, 0);
}

TEST(Selection, CurrentRowNeedsAnOpenDataSet) {
    TGridFixture f(3, false);
    // Asking about the current row is an error when the dataset is closed, since false would
    // wrongly suggest that there is a row.
    EXPECT_THROW(f.Grid->GetBookmarks()->GetCurrentRowSelected(), EInvalidGridOperation);
}

TEST(Selection, SwitchingMultiSelectOffClearsTheSelection) {
    TGridFixture f(3);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    f.Grid->SelectRow();
    std::vector<TSelectAction> actions;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { actions.push_back(a); };
    f.Grid->SetOptions(f.Grid->GetOptions() - dgMultiSelect);
    EXPECT_EQ(actions, (std::vector<TSelectAction>{saClear}));
    actions.clear();
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    // The selection is already empty this time, so switching the option off has nothing to clear
    // and raises no event.
    f.Grid->SetOptions(f.Grid->GetOptions() - dgMultiSelect);
    EXPECT_TRUE(actions.empty());
}
