/*
 * Selection in the grid is driven through its row calls and the bookmark list, then checked from
 * three sides: which IDs are selected, which OnRowSelect actions were raised, and where the
 * current record ends up. Each test builds its own fixture, so no selection carries over from one
 * to the next. The list has two forms, stored bookmarks and "everything less the rows left out",
 * and reading its items turns the second into the first. Checks on the second form therefore have
 * to come before SelectedIds is called.
 */
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Reads the IDs by moving the dataset to each bookmark in list order. The GetItem calls end a
// select-everything state, so a test that still needs that state must check it first.
std::vector<int> SelectedIds(TGridFixture& f) {
    std::vector<int> ids;
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    // The loop moves the current record, and callers compare RecNo or select the current row
    // afterwards, so the position is put back at the end.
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
    // The anchor is record 3 and the current one is 7. Both ends belong to the range, which gives
    // five rows and one event for each.
    f.DataSet->SetRecNo(3);
    f.Grid->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->SetRecNo(7);
    f.Grid->SelectRows();
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(f.DataSet->GetRecNo(), 7);
    EXPECT_EQ(actions.size(), 5u);
}

TEST(Selection, InvertRowsWithoutAnchorInvertsTheCurrentRow) {
    TGridFixture f(10);
    f.DataSet->SetRecNo(4);
    f.Grid->InvertRows();
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{4}));
    // With no anchor set, the inverted row becomes the anchor, ready for a later range.
    EXPECT_EQ(f.Grid->GetSelectionAnchor(), f.DataSet->GetBookmarkStr());
}

TEST(Selection, ClearOnEmptyListRaisesNothingSelectAllRaisesClear) {
    TGridFixture f(4);
    std::vector<TSelectAction> actions;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { actions.push_back(a); };
    f.Grid->GetBookmarks()->Clear();
    EXPECT_TRUE(actions.empty());
    f.Grid->SelectAll();
    // One saClear comes first although nothing was selected, then one saSelect for each of the
    // four records. Clear on the empty list above stays silent.
    EXPECT_EQ(actions, (std::vector<TSelectAction>{saClear, saSelect, saSelect, saSelect, saSelect}));
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 4);
}

TEST(Selection, CachedFindComparesNothing) {
    TGridFixture f(50);
    // A range from record 1 to the anchor on 50 fills the list with real bookmarks. SelectAll
    // would not do here, since its lookups make no comparisons to count.
    f.DataSet->SetRecNo(50);
    f.Grid->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->First();
    f.Grid->SelectRows();  // fifty bookmarks in the list
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    const String bm = f.DataSet->GetBookmarkStr();
    int index;
    const int64_t before = b->GetCompareCount();
    EXPECT_TRUE(b->Find(bm, index));
    const int64_t first = b->GetCompareCount() - before;
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 7);  // a binary search over 50 entries
    EXPECT_TRUE(b->Find(bm, index));
    // The total still equals the cost of the first Find, so repeating the same bookmark was
    // answered from the remembered result.
    EXPECT_EQ(b->GetCompareCount() - before, first);
}

// Selecting everything keeps no bookmark a record: a bookmark is found without a comparison,
// and what follows (Ctrl and Shift gestures, reading the items, deleting, inserting, copying)
// acts on the whole dataset less the records left out.
TEST(Selection, SelectAllStoresNoBookmarkPerRecord) {
    TGridFixture f(50);
    f.DataSet->SetRecNo(7);
    const String current = f.DataSet->GetBookmarkStr();
    f.Grid->SelectAll();
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    EXPECT_TRUE(b->GetSelectsEverything());
    EXPECT_EQ(b->GetCount(), 50);
    EXPECT_EQ(f.Grid->GetSelectionAnchor(), current);
    EXPECT_EQ(f.DataSet->GetRecNo(), 7);
    const int64_t before = b->GetCompareCount();
    // First, middle and last record: each must count as selected while the comparison counter
    // stands still.
    for (int rec : {1, 25, 50}) {
        f.DataSet->SetRecNo(rec);
        EXPECT_TRUE(b->GetCurrentRowSelected()) << rec;
    }
    EXPECT_EQ(b->GetCompareCount(), before);
}

TEST(Selection, RowsLeftOutOfSelectAllAndSelectedAgain) {
    TGridFixture f(10);
    f.Grid->SelectAll();
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    std::vector<TSelectAction> actions;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { actions.push_back(a); };
    for (int rec : {4, 8, 4}) {  // the second time record 4 is already out
        f.DataSet->SetRecNo(rec);
        f.Grid->UnselectRow();
    }
    f.DataSet->SetRecNo(9);
    b->SetCurrentRowSelected(false);
    // Four calls raise three events, for records 4, 8 and 9, because leaving out record 4 again
    // changes nothing. The count is then 10 - 3 = 7.
    EXPECT_EQ(actions, (std::vector<TSelectAction>{saUnselect, saUnselect, saUnselect}));
    EXPECT_EQ(b->GetCount(), 7);
    EXPECT_TRUE(b->GetSelectsEverything());
    // Shift from record 7 to the anchor on 9 brings 8 and 9 back.
    f.DataSet->SetRecNo(9);
    f.Grid->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->SetRecNo(7);
    f.Grid->SelectRows();
    // The range 7 to 9 brings back the two rows that were out, 7 + 2 = 9, and leaves only record 4
    // unselected.
    EXPECT_EQ(b->GetCount(), 9);
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(b->GetSelectsEverything()) << "reading the items writes the bookmarks out";
    EXPECT_EQ(f.DataSet->GetRecNo(), 7);
}

TEST(Selection, InvertAllAfterSelectAllLeavesTheRowsLeftOut) {
    TGridFixture f(6);
    f.Grid->SelectAll();
    for (int rec : {2, 5}) {
        f.DataSet->SetRecNo(rec);
        // Under a select-everything state InvertRow leaves the row out, so InvertAll then has just
        // these two rows to select.
        f.Grid->InvertRow();
    }
    f.Grid->InvertAll();
    EXPECT_EQ(SelectedIds(f), (std::vector<int>{2, 5}));
}

TEST(Selection, DeleteAfterSelectAllKeepsTheRowsLeftOut) {
    TGridFixture f(6);
    f.Grid->SelectAll();
    f.DataSet->SetRecNo(2);
    f.Grid->UnselectRow();
    int deletes = 0;
    // The comparison adds 1 for saDelete and 0 for other actions. Five records go, yet the whole
    // batch raises a single saDelete.
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { deletes += a == saDelete; };
    f.Grid->GetBookmarks()->Delete();
    EXPECT_EQ(deletes, 1);
    ASSERT_EQ(f.DataSet->GetRecordCount(), 1);
    EXPECT_EQ(f.DataSet->FieldByName("ID")->GetAsInteger(), 2);
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 0);
}

TEST(Selection, ARecordInsertedAfterSelectAllIsNotSelected) {
    TGridFixture f(4);
    f.Grid->SelectAll();
    f.DataSet->AppendRecord({99, "New", "Oslo", 1.0});
    // The checks below ask about the current row, so they mean something only if the appended
    // record is the current one.
    ASSERT_EQ(f.DataSet->FieldByName("ID")->GetAsInteger(), 99);
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    EXPECT_FALSE(b->GetCurrentRowSelected());
    EXPECT_EQ(b->GetCount(), 4);
    f.DataSet->Append();
    f.DataSet->Cancel();  // a cancelled insert changes nothing
    EXPECT_EQ(b->GetCount(), 4);
    EXPECT_EQ(SelectedIds(f).size(), 4u);
    // The new record is left out by default but not barred: selecting it explicitly takes the
    // count from 4 to 5.
    b->SetCurrentRowSelected(true);
    EXPECT_EQ(b->GetCount(), 5);
}

// Records the grid did not see arrive (appended with the controls disabled) must not count as
// selected: the selection of everything ends instead, and a delete removes nothing.
TEST(Selection, RecordsThatCameUnseenAfterSelectAllAreNeverDeleted) {
    TGridFixture f(4);
    f.Grid->SelectAll();
    f.DataSet->SetRecNo(2);
    f.Grid->UnselectRow();
    int clears = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { clears += a == saClear; };
    // With the controls disabled the append passes the grid by, so it cannot mark the new record
    // as left out.
    f.DataSet->DisableControls();
    f.DataSet->AppendRecord({99, "New", "Oslo", 1.0});
    f.DataSet->EnableControls();
    TVeskBookmarkList* b = f.Grid->GetBookmarks();
    EXPECT_FALSE(b->GetCurrentRowSelected());
    EXPECT_EQ(b->GetCount(), 0);
    EXPECT_EQ(clears, 1);
    // Nothing is selected any more, so the four old records and the new one all survive.
    b->Delete();
    EXPECT_EQ(f.DataSet->GetRecordCount(), 5);

    // Records that went keep the rest selected.
    f.Grid->SelectAll();
    f.DataSet->SetRecNo(1);
    f.Grid->UnselectRow();
    f.DataSet->DisableControls();
    f.DataSet->SetRecNo(3);
    f.DataSet->Delete();
    f.DataSet->EnableControls();
    // Five records less record 1, left out, and less the one deleted unseen make 3. A shrinking
    // dataset cannot bring in an unwanted record, so the selection may live on, and the delete
    // below spares only record 1.
    EXPECT_EQ(b->GetCount(), 3);
    b->Delete();
    EXPECT_EQ(f.DataSet->GetRecordCount(), 1);
}

TEST(Selection, DeleteRemovesTheSelectedRecords) {
    TGridFixture f(6);
    // Records picked one by one are stored as bookmarks, the other form that Delete has to handle.
    // It too reports once for the batch.
    for (int rec : {2, 4, 5}) {
        f.DataSet->SetRecNo(rec);
        f.Grid->SelectRow();
    }
    int deletes = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { deletes += a == saDelete; };
    f.Grid->GetBookmarks()->Delete();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(f.DataSet->GetRecordCount(), 3);
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 0);
}

TEST(Selection, RefreshDropsInvalidBookmarks) {
    TGridFixture f(6);
    f.Grid->SelectAll();
    int refreshes = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction a) { refreshes += a == saRefresh; };
    // Refresh returns whether it dropped something. Here all six records exist, so it returns
    // false and raises no saRefresh; the total of 1 below belongs to the second call.
    EXPECT_FALSE(f.Grid->GetBookmarks()->Refresh());
    f.DataSet->SetRecNo(3);
    f.DataSet->Delete();
    EXPECT_TRUE(f.Grid->GetBookmarks()->Refresh());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 5);
}

TEST(Selection, GridWithoutDataSourceHasNothingToRefreshOrDelete) {
    TGridFixture f(3);
    // Without a data source these calls do nothing and raise no event, rather than throw.
    f.Grid->SetDataSource(nullptr);
    int events = 0;
    f.Grid->OnRowSelect = [&](TObject*, TSelectAction) { ++events; };
    EXPECT_FALSE(f.Grid->GetBookmarks()->Refresh());
    f.Grid->GetBookmarks()->Delete();
    f.Grid->SelectRow();
    f.Grid->InvertRow();
    f.Grid->UnselectRow();
    EXPECT_EQ(f.Grid->GetBookmarks()->GetCount(), 0);
    EXPECT_EQ(events, 0);
}

TEST(Selection, CurrentRowNeedsAnOpenDataSet) {
    TGridFixture f(3, false);
    // Unlike the calls on a grid without a data source, asking about the current row of a closed
    // dataset is an error.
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
    // Drops the saClear of the first round, so that the second, which switches the option off with
    // nothing selected, can be seen to raise none.
    actions.clear();
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    f.Grid->SetOptions(f.Grid->GetOptions() - dgMultiSelect);
    EXPECT_TRUE(actions.empty());
}
