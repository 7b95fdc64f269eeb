/*
 * Checks how the grid turns a dataset's fields into columns, fixed columns, titles and row
 * heights, and how column properties limit, store and restore themselves. Default columns are
 * rebuilt from the fields whenever the layout changes, while customised ones stay put and only
 * bind or unbind their fields. Data columns count from 0, but the raw grid puts the indicator at
 * 0, so data column n is raw column n + 1. Most tests start from a fixture grid over a small
 * memory dataset and swap in another dataset where they need persistent, nested or SQL fields.
 */
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TempDir.h"

using namespace vesk;
using namespace vesk::test;

// TCustomGrid::GetFixedCols is called by its qualified name because it counts the indicator; the
// grid's own GetFixedCols leaves it out.
TEST(GridLayout, DefaultColumnsFollowTheFields) {
    TGridFixture f;
    TVeskDBGrid* g = f.Grid;
    EXPECT_EQ(g->GetColumns()->GetState(), csDefault);
    ASSERT_EQ(g->GetColumns()->GetCount(), 4);
    EXPECT_EQ(g->GetColCount(), 5);  // the indicator and four fields
    EXPECT_EQ(g->TCustomGrid::GetFixedCols(), 1);
    EXPECT_EQ(g->GetColWidths(0), 11);
    EXPECT_EQ(g->GetColumns()->GetColumn(1)->GetField(), f.DataSet->FieldByName("NAME"));
    EXPECT_EQ(g->GetTitleOffset(), 1);
    EXPECT_EQ(g->GetRowCount(), 6);  // a title row and five records
}

// With no fields to show, the grid still keeps one unbound column and one blank data row, so the
// row count is 1 title + 1 = 2. Opening and closing the dataset rebuilds the columns without any
// call on the grid.
TEST(GridLayout, ClosedOrEmptyDataSetLeavesOneEmptyColumnAndRow) {
    TGridFixture f(5, false);
    EXPECT_EQ(f.Grid->GetColumns()->GetCount(), 1);
    EXPECT_EQ(f.Grid->GetColumns()->GetColumn(0)->GetField(), nullptr);
    EXPECT_EQ(f.Grid->GetRowCount(), 2);
    f.DataSet->Open();
    EXPECT_EQ(f.Grid->GetColumns()->GetCount(), 4);
    f.DataSet->Close();
    EXPECT_EQ(f.Grid->GetColumns()->GetCount(), 1);
}

TEST(GridLayout, HiddenFieldLeavesDefaultColumnsButNotCustomised) {
    TGridFixture f;
    f.DataSet->FieldByName("CITY")->SetVisible(false);
    EXPECT_EQ(f.Grid->GetColumns()->GetCount(), 3);
    f.DataSet->FieldByName("CITY")->SetVisible(true);
    // Once customised, the column set no longer follows field visibility: hiding CITY took the
    // default set from 4 to 3, but here the count stays 4.
    f.Grid->GetColumns()->SetState(csCustomized);
    f.DataSet->FieldByName("CITY")->SetVisible(false);
    EXPECT_EQ(f.Grid->GetColumns()->GetCount(), 4);
}

TEST(GridLayout, CustomisedColumnWithAMissingFieldStaysUnbound) {
    TGridFixture f;
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    cols->Clear();
    cols->Add()->SetFieldName("NAME");
    cols->Add()->SetFieldName("NOSUCH");
    ASSERT_EQ(cols->GetCount(), 2);
    EXPECT_EQ(cols->GetColumn(1)->GetField(), nullptr);
    // GetTabStops takes a raw column, so 2 is the unbound NOSUCH column and 1 is NAME. A column
    // without a field is skipped by the Tab key, yet its caption still falls back to the field
    // name it was given.
    EXPECT_FALSE(f.Grid->GetTabStops(2));
    EXPECT_TRUE(f.Grid->GetTabStops(1));
    EXPECT_EQ(cols->GetColumn(1)->GetTitle()->GetCaption(), "NOSUCH");
}

TEST(GridLayout, FixedColumnsAreLimited) {
    TGridFixture f;
    // The request for 10 is cut to 3 so that at least one of the four columns can still scroll.
    // The base grid then reports 3 + 1 = 4, with the indicator.
    f.Grid->SetFixedCols(10);
    EXPECT_EQ(f.Grid->GetFixedCols(), 3);
    EXPECT_EQ(f.Grid->TCustomGrid::GetFixedCols(), 4);
}

TEST(GridLayout, RowHeightsComeFromTheTextHeight) {
    TGridFixture f;
    // "Wg" is 13 pixels in the default font: 13 + 3 + 1 for data rows, 13 + 4 for titles.
    EXPECT_EQ(f.Grid->GetTextLineHeight(), 13);
    EXPECT_EQ(f.Grid->GetDefaultRowHeight(), 17);
    EXPECT_EQ(f.Grid->GetRowHeights(0), 17);
    // Without titles row 0 is already a data row, so the offset from grid rows to records drops
    // from 1 to 0.
    f.Grid->SetOptions(f.Grid->GetOptions() - dgTitles);
    EXPECT_EQ(f.Grid->GetTitleOffset(), 0);
}

TEST(GridLayout, HeaderRowsRaiseTheTitleRow) {
    TGridFixture f;
    f.Grid->GetColumns()->SetState(csCustomized);
    f.Grid->SetHeaderLinesCount(2);
    // The bar splits a header into levels, one header row each, so "A|B" in a single column is
    // enough to give the whole grid two header rows.
    f.Grid->GetColumns()->GetColumn(0)->GetTitle()->SetHeader("A|B");
    EXPECT_EQ(f.Grid->GetMaxHeaderRows(), 2);
    // One header row is two text lines plus borders, 13 * 2 + 4 + 1 = 31 pixels. The title row
    // then grows from 17 to 17 + 2 * 31 = 79.
    EXPECT_EQ(f.Grid->GetHeaderRowHeight(), 13 * 2 + 4 + 1);
    EXPECT_EQ(f.Grid->GetRowHeights(0), 17 + 2 * f.Grid->GetHeaderRowHeight());
}

TEST(GridLayout, FindColumnIgnoresCase) {
    TGridFixture f;
    EXPECT_EQ(f.Grid->FindColumn("name"), f.Grid->GetColumns()->GetColumn(1));
    EXPECT_EQ(f.Grid->ColumnByName("City"), f.Grid->GetColumns()->GetColumn(2));
    // An unknown name gives null from FindColumn but an exception from ColumnByName, so only
    // callers of the first have to test the result.
    EXPECT_EQ(f.Grid->FindColumn("nope"), nullptr);
    EXPECT_THROW(f.Grid->ColumnByName("nope"), EInvalidGridOperation);
}

TEST(GridLayout, SelectedFieldShownTwiceMakesTheLaterColumnCurrent) {
    TGridFixture f;
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    cols->Clear();
    // NAME sits at 0 and 2. Selecting by field has to settle on one of them, and the later one
    // wins.
    for (const char* n : {"NAME", "ID", "NAME"}) cols->Add()->SetFieldName(n);
    f.Grid->SetSelectedField(f.DataSet->FieldByName("NAME"));
    EXPECT_EQ(f.Grid->GetSelectedIndex(), 2);
}

namespace {
// An open dataset of ID and NAME with persistent fields owned by the fixture's form.
TMemDataSet* PersistentIdAndName(TGridFixture& f, TIntegerField*& id, TStringField*& name) {
    // The fields are attached before CreateDataSet opens the dataset, so it binds to these objects
    // instead of making its own. They live on through Close and Open, which lets the callers
    // compare field pointers across a reopen.
    auto* ds = new TMemDataSet(f.Form);
    ds->GetFieldDefs()->Add("ID", ftInteger);
    ds->GetFieldDefs()->Add("NAME", ftString, 10);
    id = new TIntegerField(f.Form);
    id->SetFieldName("ID");
    id->SetDataSet(ds);
    name = new TStringField(f.Form);
    name->SetFieldName("NAME");
    name->SetDataSet(ds);
    ds->CreateDataSet();
    return ds;
}
}  // namespace

TEST(GridLayout, FreedFieldUnbindsItsColumnsAndPersistentFieldsKeepTheirColumns) {
    TGridFixture f(0, false);
    TIntegerField* id;
    TStringField* name;
    TMemDataSet* ds = PersistentIdAndName(f, id, name);
    ds->AppendRecord({1, "Ann"});
    f.Source->SetDataSet(ds);
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    ASSERT_EQ(cols->GetCount(), 2);
    cols->GetColumn(1)->SetWidth(111);
    // a default column's width lives in its field's display width, so it survives closing and
    // reopening (rounded to whole characters)
    ds->Close();
    ds->Open();
    ASSERT_EQ(cols->GetCount(), 2);
    EXPECT_EQ(cols->GetColumn(1)->GetField(), name);
    EXPECT_NEAR(cols->GetColumn(1)->GetWidth(), 111, 8);
    // a field that goes away leaves no column pointing at it
    cols->SetState(csCustomized);
    // Switching to customised keeps the two existing columns, so this third one makes two columns
    // that refer to NAME when the field is freed.
    cols->Add()->SetFieldName("NAME");
    ds->Close();
    delete name;
    for (int i = 0; i < cols->GetCount(); ++i) {
        // The columns are found by name because the field name stays in the column after the field
        // object is gone; only the pointer is cleared.
        if (cols->GetColumn(i)->GetFieldName() == "NAME") {
            EXPECT_EQ(cols->GetColumn(i)->GetBoundField(), nullptr) << i;
        }
    }
    // The ID column keeps its binding through both the close and the removal of the other field.
    EXPECT_EQ(cols->GetColumn(0)->GetBoundField(), id);
}

TEST(Columns, ColumnOutsideAGrid) {
    // A null owner means there is no grid to take a width, colour or layout from, so the columns
    // fall back on fixed defaults and count as customised from the start.
    TVeskDBGridColumns cols(nullptr, TVeskColumn::StaticClass());
    TVeskColumn* c = cols.Add();
    EXPECT_EQ(c->DefaultWidth(), 64);
    EXPECT_EQ(c->GetColor(), clWindow);
    EXPECT_FALSE(c->GetExpanded());
    EXPECT_TRUE(c->GetShowing());
    EXPECT_EQ(cols.GetState(), csCustomized);
    TVeskColumn alone(nullptr);
    // A column that belongs to no collection has no position: setting an index is ignored and
    // reading it gives -1.
    alone.SetIndex(3);
    EXPECT_EQ(alone.GetIndex(), -1);
}

// A default column without a field is dropped (and remade) by every layout; the setter that
// started that layout must not use the column afterwards.
TEST(Columns, DefaultColumnDroppedByTheLayoutIsNotUsedByItsSetter) {
    // The open pass starts with four bound columns and the closed pass with a single unbound one,
    // which covers both ways a default column can be without a field.
    for (bool open : {true, false}) {
        TGridFixture f(3, open);
        TVeskDBGridColumns* cols = f.Grid->GetColumns();
        const int count = cols->GetCount();
        cols->GetColumn(0)->SetFieldName("NOSUCH");
        EXPECT_EQ(cols->GetCount(), count);
        // The column is fetched again instead of being kept in a variable, since the layout
        // started by the previous setter may have freed the old object.
        cols->GetColumn(0)->SetExpanded(false);
        EXPECT_EQ(cols->GetCount(), count);
        EXPECT_EQ(cols->GetState(), csDefault);
        if (open) {
            EXPECT_EQ(cols->GetColumn(0)->GetField(), f.DataSet->FieldByName("ID"));
        }
    }
}

TEST(Columns, WidthLimits) {
    TVeskDBGridColumns cols(nullptr, TVeskColumn::StaticClass());
    TVeskColumn* c = cols.Add();
    c->SetWidth(40);
    // Raising the minimum pulls the current width up with it, from 40 to 50. A maximum below the
    // minimum is lifted to it, so 30 becomes 50 and the range can't turn inside out.
    c->SetWidthMin(50);
    EXPECT_EQ(c->GetWidth(), 50);
    c->SetWidthMax(30);
    EXPECT_EQ(c->GetWidthMax(), 50);
    TVeskColumn* d = cols.Add();
    d->SetWidthMin(20);
    d->SetWidth(10);
    EXPECT_EQ(d->GetWidth(), 20);
    // A negative minimum is ignored, so the earlier 20 stays in force. The width of 10 asked for
    // before was raised to that same 20.
    d->SetWidthMin(-5);
    EXPECT_EQ(d->GetWidthMin(), 20);
}

TEST(Columns, WidthEqualToTheDefaultStaysUnassigned) {
    TGridFixture f;
    TVeskColumn* c = f.Grid->GetColumns()->GetColumn(1);
    // Giving the default width leaves cvWidth out of the assigned values, so the column goes on
    // following its default.
    c->SetWidth(c->DefaultWidth());
    EXPECT_FALSE(c->GetAssignedValues().Contains(cvWidth));
}

TEST(Columns, AssignedColourEqualToTheGridsIsNotStored) {
    TGridFixture f;
    f.Grid->GetColumns()->SetState(csCustomized);
    TVeskColumn* c = f.Grid->GetColumns()->GetColumn(0);
    // Unlike a width, a colour equal to the inherited one still counts as assigned; it is only
    // left out when the column is stored.
    c->SetColor(f.Grid->GetColor());
    EXPECT_TRUE(c->GetAssignedValues().Contains(cvColor));
    EXPECT_FALSE(c->IsColorStored());
}

TEST(Columns, RestoreDefaultsKeepsNameVisibilityAndMenus) {
    TGridFixture f;
    f.Grid->GetColumns()->SetState(csCustomized);
    TVeskColumn* c = f.Grid->GetColumns()->GetColumn(1);
    auto* menu = new TPopupMenu(f.Form);
    c->SetPopupMenu(menu);
    c->SetVisible(false);
    c->SetDropDownRows(3);
    c->SetColor(clRed);
    c->GetTitle()->SetHeader("A|B");
    // Setting the marker also enters the column in the order list, so restoring the defaults has
    // to take it out of there as well as reset the marker.
    c->GetTitle()->ToggleMarker(true);
    c->RestoreDefaults();
    EXPECT_EQ(c->GetFieldName(), "NAME");
    EXPECT_FALSE(c->GetVisible());
    EXPECT_EQ(c->GetDropDownRows(), 3u);
    EXPECT_EQ(c->GetPopupMenu(), menu);
    EXPECT_FALSE(c->GetAssignedValues().Contains(cvColor));
    EXPECT_EQ(c->GetTitle()->GetHeader(), "");
    EXPECT_EQ(c->GetTitle()->GetMarker(), tmNone);
    EXPECT_TRUE(f.Grid->GetColumns()->OrderList().empty());
}

TEST(Columns, AssignFromAHiddenColumnDoesNotCopyItsWidth) {
    TVeskDBGridColumns cols(nullptr, TVeskColumn::StaticClass());
    TVeskColumn* a = cols.Add();
    a->SetWidth(90);
    TGridFixture f;
    f.Grid->GetColumns()->SetState(csCustomized);
    TVeskColumn* hidden = f.Grid->GetColumns()->GetColumn(1);
    hidden->SetWidth(90);
    hidden->SetVisible(false);
    TVeskColumn* target = f.Grid->GetColumns()->GetColumn(2);
    // The hidden column has an assigned width of 90, but Assign leaves it behind: the target's
    // width stays unassigned.
    target->Assign(hidden);
    EXPECT_FALSE(target->GetAssignedValues().Contains(cvWidth));
}

TEST(Columns, LayoutSaveAndLoad) {
    TGridFixture f;
    f.Grid->GetColumns()->SetState(csCustomized);
    f.Grid->GetColumns()->GetColumn(1)->SetWidth(123);
    f.Grid->GetColumns()->GetColumn(2)->GetTitle()->ToggleMarker(true);
    TMemoryStream layout;
    f.Grid->GetColumns()->SaveToStream(&layout);
    int changes = 0;
    f.Grid->OnOrderChanged = [&](TObject*) { ++changes; };
    f.Grid->GetColumns()->Clear();
    // Saving leaves the stream at its end, so it must be rewound before each load or there would
    // be nothing to read.
    layout.SetPosition(0);
    changes = 0;
    f.Grid->GetColumns()->LoadFromStream(&layout);
    ASSERT_EQ(f.Grid->GetColumns()->GetCount(), 4);
    EXPECT_EQ(f.Grid->GetColumns()->GetColumn(1)->GetWidth(), 123);
    // The order isn't set again by hand after Clear; it comes back from the marker saved with the
    // CITY column.
    EXPECT_EQ(f.Grid->GetOrderFields(), "CITY");
    // loading what was just saved changes nothing in the order
    layout.SetPosition(0);
    changes = 0;
    f.Grid->GetColumns()->LoadFromStream(&layout);
    EXPECT_EQ(changes, 0);
}

TEST(GridLayout, ObjectFieldsBecomeColumnTreesWithTitleRowsByDepth) {
    TGridFixture f;
    TMemDataSet* people = MakePeople(f.Form, true);
    f.Source->SetDataSet(people);
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    // The tree is stored flat, each parent directly before its children: the address column is 1,
    // its children are 2 and 3, and nested columns count towards the 8.
    ASSERT_EQ(cols->GetCount(), 8);
    TVeskColumn* addr = cols->GetColumn(1);
    TVeskColumn* city = cols->GetColumn(2);
    EXPECT_TRUE(addr->GetExpandable());
    EXPECT_TRUE(addr->GetExpanded());
    EXPECT_FALSE(addr->GetShowing());  // an expanded column gives its place to its children
    EXPECT_EQ(city->GetParentColumn(), addr);
    EXPECT_EQ(city->Depth(), 1);
    EXPECT_EQ(addr->GetExpandIndex(), 3);
    // The titles take one row per level of the tree, so a single level of nesting gives an offset
    // of 2.
    EXPECT_EQ(f.Grid->GetTitleOffset(), 2);
    EXPECT_GE(f.Grid->GetRowHeights(0), GetSystemMetrics(SM_CYHSCROLL));

    // fixed columns take in a whole expanded group
    f.Grid->SetFixedCols(2);
    EXPECT_EQ(f.Grid->GetFixedCols(), 4);
    addr->SetExpanded(false);
    EXPECT_TRUE(addr->GetShowing());
    EXPECT_FALSE(city->GetShowing());
    EXPECT_EQ(f.Grid->GetTitleOffset(), 2);  // the phone numbers still show below PHONES
    // A column that isn't showing keeps its place in the raw grid and gets the width -1, so column
    // indexes don't shift when a group is collapsed.
    EXPECT_EQ(f.Grid->GetColWidths(f.Grid->DataToRawColumn(2)), -1);
}

TEST(GridLayout, LaysOutOverASQLiteQuery) {
    TTempDir dir;
    const String file = dir.File("t.db");
    {
        // The inner scope destroys the query that creates the table before the grid's own query
        // opens the same file.
        TSQLiteQuery make(nullptr);
        make.SetDatabase(file);
        make.SetCreateIfMissing(true);
        make.ExecSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(12), price NUMERIC(8,2), born DATE);"
                     "INSERT INTO t VALUES (1, 'a', 1.5, '2020-01-02'), (2, 'b', 2.5, '2021-03-04');");
    }
    TGridFixture f;
    auto* query = new TSQLiteQuery(f.Form);
    query->SetDatabase(file);
    query->GetSQL()->SetText("SELECT * FROM t");
    // The query is attached while still closed, so the columns checked below come from the layout
    // that opening it sets off.
    f.Source->SetDataSet(query);
    query->Open();
    ASSERT_EQ(f.Grid->GetColumns()->GetCount(), 4);
    EXPECT_EQ(f.Grid->GetColCount(), 5);
    EXPECT_EQ(f.Grid->GetRowCount(), 3);
    EXPECT_TRUE(f.Grid->GetTabStops(2));
    // The NUMERIC column is bound to a numeric field, which aligns right by default.
    EXPECT_EQ(f.Grid->GetColumns()->GetColumn(2)->GetAlignment(), taRightJustify);
    query->Close();
}

TEST(GridLayout, FieldRemovedWhileColumnsAndTheMapHoldItLeavesNoReference) {
    TGridFixture f(0, false);
    TIntegerField* id;
    TStringField* name;
    TMemDataSet* ds = PersistentIdAndName(f, id, name);
    f.Source->SetDataSet(ds);
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    cols->Clear();
    cols->Add()->SetFieldName("ID");
    cols->Add()->SetFieldName("NAME");
    cols->Add()->SetFieldName("NAME");
    ASSERT_EQ(f.Grid->GetFields(1), name);
    ASSERT_EQ(cols->GetColumn(2)->GetBoundField(), name);
    // one column lets go of the field; the other column and the map still hold it
    cols->GetColumn(1)->SetField(nullptr);
    // The field is freed while its dataset is open, so both the remaining column and the grid's
    // field map have to drop their pointers at once.
    delete name;
    // Pending messages such as paints run here, after the field is gone, so a leftover pointer
    // would be used before the checks.
    TGridFixture::Pump();
    EXPECT_EQ(cols->GetColumn(2)->GetBoundField(), nullptr);
    EXPECT_FALSE(f.Grid->GetDataLink()->MapsField(name));
    EXPECT_EQ(f.Grid->GetFields(0), id);
    // The map clears the entry but keeps its slot, so the fields after or before it don't change
    // index.
    EXPECT_EQ(f.Grid->GetFields(1), nullptr);
}
