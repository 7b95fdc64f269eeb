/*
 * Checks that a grid's order text, the sort markers on its column titles and OnOrderChanged stay
 * in step, and that header texts split into rows and merge across columns. The order tests build a
 * fresh TGridFixture, change the order by text or by marker, and check the text, the markers or
 * the event that results. A marker index packs place and direction into one number: twice the
 * 1-based place, plus one when descending, so CITY DESC in second place reads 5. With
 * dgMarkerAutoSwitch the place drops out, leaving 0 or 1; -1 means no marker.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Column indexes count from 0, so in the fixture's default columns 1 is NAME and 3 is AMOUNT.
TVeskColumnTitle* Title(TGridFixture& f, int i) { return f.Grid->GetColumns()->GetColumn(i)->GetTitle(); }

struct TOrderCase {
    TVeskDBGridOptions Options;
    String Text;
    String Want;
    std::vector<int> MarkerIndexes;  // of ID, NAME, CITY, AMOUNT
};
}  // namespace

// Unknown and empty items are skipped without using up a place: in "name ASC, nosuch, id" NAME
// gets 2 and ID gets 4. A repeated column keeps its first mention, so "NAME,NAME DESC" stays
// ascending, and dgMarkerAscendOnly drops the direction, turning CITY DESC into 2 instead of 3.
// The text read back is normalised to the columns' own spelling, with ASC left out.
TEST(OrderFields, ParsingTable) {
    const TVeskDBGridOptions none{};
    const TOrderCase cases[] = {
        {none, " name , city desc ", "NAME,CITY DESC", {-1, 2, 5, -1}},
        {{dgMarkerAutoSwitch}, "name, city desc", "NAME", {-1, 0, -1, -1}},
        {none, "NAME,,CITY", "NAME,CITY", {-1, 2, 4, -1}},
        {none, "NAME Desc", "NAME DESC", {-1, 3, -1, -1}},
        {none, "NAME DESCENDING", "NAME DESC", {-1, 3, -1, -1}},
        {none, "name ASC, nosuch, id", "NAME,ID", {4, 2, -1, -1}},
        {{dgMarkerAscendOnly}, "CITY DESC", "CITY", {-1, -1, 2, -1}},
        {none, "NAME,NAME DESC", "NAME", {-1, 2, -1, -1}},
    };
    for (const TOrderCase& c : cases) {
        TGridFixture f;
        // dgMarkerAutoToggle is taken out first so that a row's own options decide the marker
        // mode.
        f.Grid->SetOptions((f.Grid->GetOptions() - TVeskDBGridOptions{dgMarkerAutoToggle}) + c.Options);
        f.Grid->SetOrderFields(c.Text);
        EXPECT_EQ(f.Grid->GetOrderFields(), c.Want) << c.Text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Title(f, i)->GetMarkerIndex(), c.MarkerIndexes[i]) << c.Text << " col " << i;
    }
}

// An order holds at most nine columns. The ninth, C8, gets 9 * 2 = 18; the tenth is dropped
// without an error and its title stays unmarked.
TEST(OrderFields, TenItemsMarkNineColumns) {
    TGridFixture f;
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    cols->Clear();
    String text;
    for (int i = 0; i < 10; ++i) {
        cols->Add()->SetFieldName("C" + IntToStr(i));
        text += (i ? "," : "") + String("C") + IntToStr(i);
    }
    f.Grid->SetOrderFields(text);
    EXPECT_EQ(cols->OrderList().size(), 9u);
    EXPECT_EQ(cols->GetColumn(8)->GetTitle()->GetMarkerIndex(), 18);
    EXPECT_EQ(cols->GetColumn(9)->GetTitle()->GetMarkerIndex(), -1);
}

// While the dataset is closed there are no field columns to match, so the text is held as written.
// Opening the dataset turns it into markers, which counts as restoring the order and must not
// raise OnOrderChanged.
TEST(OrderFields, ClosedDataSetWithDefaultColumnsKeepsTheText) {
    TGridFixture f(5, false);
    f.Grid->SetOrderFields("CITY DESC");
    EXPECT_EQ(f.Grid->GetOrderFields(), "CITY DESC");
    int changes = 0;
    f.Grid->OnOrderChanged = [&](TObject*) { ++changes; };
    f.DataSet->Open();
    EXPECT_EQ(Title(f, 2)->GetMarker(), tmDescend);
    EXPECT_EQ(changes, 0);
}

// An exclusive toggle flips between the two directions and does not pass through tmNone.
// dgMarkerAutoSwitch gives the same cycle even for a non-exclusive toggle, since one column holds
// the whole order there.
TEST(Markers, ToggleCycles) {
    struct Case {
        TVeskDBGridOptions Extra;
        bool Exclusive;
        std::vector<TMarker> Cycle;
    } cases[] = {
        {{}, true, {tmAscend, tmDescend, tmAscend, tmDescend}},
        {{dgMarkerAscendOnly}, true, {tmAscend, tmAscend, tmAscend}},
        {{dgMarkerAutoSwitch}, false, {tmAscend, tmDescend, tmAscend}},
    };
    for (const Case& c : cases) {
        TGridFixture f;
        f.Grid->SetOptions(f.Grid->GetOptions() + c.Extra);
        for (TMarker want : c.Cycle) {
            Title(f, 1)->ToggleMarker(c.Exclusive);
            EXPECT_EQ(Title(f, 1)->GetMarker(), want);
        }
    }
}

// A non-exclusive toggle appends the column, then makes it descending, then removes it, but
// removes it only while other columns remain. AMOUNT goes 6, 7, gone; CITY is then toggled from 4
// to descending.
TEST(Markers, CtrlClicksBuildAMultiColumnOrder) {
    TGridFixture f;
    Title(f, 1)->ToggleMarker(true);
    Title(f, 2)->ToggleMarker(false);
    Title(f, 3)->ToggleMarker(false);
    EXPECT_EQ(f.Grid->GetOrderFields(), "NAME,CITY,AMOUNT");
    EXPECT_EQ(Title(f, 3)->GetMarkerIndex(), 6);
    Title(f, 3)->ToggleMarker(false);  // ascending → descending
    EXPECT_EQ(Title(f, 3)->GetMarkerIndex(), 7);
    Title(f, 3)->ToggleMarker(false);  // the last of several goes away
    EXPECT_EQ(f.Grid->GetOrderFields(), "NAME,CITY");
    Title(f, 2)->ToggleMarker(false);
    EXPECT_EQ(Title(f, 2)->GetMarker(), tmDescend);
}

// The descending bit survives the move up: CITY goes from 3 * 2 + 1 = 7 to 2 * 2 + 1 = 5.
TEST(Markers, RemovingTheMiddleRenumbersTheRest) {
    TGridFixture f;
    f.Grid->SetOrderFields("ID,NAME,CITY DESC");
    EXPECT_EQ(Title(f, 2)->GetMarkerIndex(), 7);
    Title(f, 1)->SetMarker(tmNone);
    EXPECT_EQ(Title(f, 2)->GetMarkerIndex(), 5);
    EXPECT_EQ(Title(f, 2)->GetOrderIndex(), 2);
}

// Two changes in one bracket give one event, raised at its end.
TEST(Markers, OneOrderChangedPerBracket) {
    TGridFixture f;
    int changes = 0;
    f.Grid->OnOrderChanged = [&](TObject*) { ++changes; };
    f.Grid->BeginOrderUpdate();
    Title(f, 1)->ToggleMarker(true);
    Title(f, 2)->ToggleMarker(false);
    f.Grid->EndOrderUpdate();
    EXPECT_EQ(changes, 1);
    f.Grid->BeginOrderUpdate();
    // AMOUNT is added and taken away again, so the order at the end equals the one at the start
    // and no event is due.
    Title(f, 3)->ToggleMarker(false);
    Title(f, 3)->SetMarker(tmNone);
    f.Grid->EndOrderUpdate();
    EXPECT_EQ(changes, 1);
}

// The order is changed inside a bracket whose end raises OnOrderChanged: a failing handler must
// reach the caller, leave the bracket closed, and leave the markers on the order the data still has.
TEST(Markers, FailingOrderChangedHandlerReachesTheCallerAndRestoresTheOrder) {
    // These are the four ways into an order change; marker index 3 stands for first place,
    // descending.
    const std::function<void(TGridFixture&)> actions[] = {
        [](TGridFixture& f) { f.Grid->SetOrderFields("NAME DESC"); },
        [](TGridFixture& f) { Title(f, 1)->ToggleMarker(true); },
        [](TGridFixture& f) { Title(f, 1)->SetMarker(tmDescend); },
        [](TGridFixture& f) { Title(f, 1)->SetMarkerIndex(3); },
    };
    for (const auto& action : actions) {
        TGridFixture f;
        f.Grid->SetOrderFields("AMOUNT DESC");
        const int amountMarker = Title(f, 3)->GetMarkerIndex();
        int calls = 0;
        f.Grid->OnOrderChanged = [&](TObject*) {
            ++calls;
            throw EDatabaseError("requery failed");
        };
        EXPECT_THROW(action(f), EDatabaseError);
        // One call means that putting the old order back does not raise the event again.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(f.Grid->GetUpdateLock(), 0);
        EXPECT_EQ(f.Grid->GetOrderFields(), "AMOUNT DESC");
        EXPECT_EQ(Title(f, 1)->GetMarkerIndex(), -1);
        EXPECT_EQ(Title(f, 3)->GetMarkerIndex(), amountMarker);
        // A working handler shows that the grid still reports changes after the failure; a bracket
        // left open would hold this event back.
        f.Grid->OnOrderChanged = [&](TObject*) { ++calls; };
        f.Grid->SetOrderFields("CITY");
        EXPECT_EQ(calls, 2);
    }
}

// Turning on dgMarkerAutoSwitch cuts the order to its first column and recodes the marker without
// its place: CITY DESC goes from 3 to 1.
TEST(Markers, SwitchingToAutoSwitchKeepsTheFirstSortColumn) {
    TGridFixture f;
    f.Grid->SetOrderFields("CITY DESC,NAME");
    f.Grid->SetOptions(f.Grid->GetOptions() - dgMarkerAutoToggle + dgMarkerAutoSwitch);
    EXPECT_EQ(f.Grid->GetOrderFields(), "CITY DESC");
    EXPECT_EQ(Title(f, 2)->GetMarkerIndex(), 1);
}

// The row count is the number of bars plus one, with an empty header counting as 0, so "A|" has
// two rows and the second is blank. Asking for a row past the end, or for row -1, gives an empty
// string.
TEST(Headers, RowsAndTexts) {
    struct Case {
        String Header;
        int Rows;
        String Row0, Row1;
    } cases[] = {{"", 0, "", ""}, {"A", 1, "A", ""}, {"A|", 2, "A", ""}, {"|B", 2, "", "B"}, {"P|N|X", 3, "P", "N"}};
    TVeskDBGridColumns cols(nullptr, TVeskColumn::StaticClass());
    TVeskColumnTitle* t = cols.Add()->GetTitle();
    for (const Case& c : cases) {
        t->SetHeader(c.Header);
        EXPECT_EQ(t->GetHeaderRowCount(), c.Rows) << c.Header;
        EXPECT_EQ(t->GetHeaderRows(0), c.Row0) << c.Header;
        EXPECT_EQ(t->GetHeaderRows(1), c.Row1) << c.Header;
    }
    EXPECT_EQ(TVeskColumnTitle::GetHeaderText("a|b", -1), "");
}

// HeaderRight and HeaderLeft return the neighbour whose text in the given header row is the same,
// or null where the run ends. Row 0 joins the first three columns under Person, while row 1 joins
// just the two Name columns.
TEST(Headers, MergeWithNeighbours) {
    TGridFixture f;
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    cols->SetState(csCustomized);
    const char* headers[] = {"Person|Name", "Person|Name", "Person|Age", "Stock"};
    for (int i = 0; i < 4; ++i) cols->GetColumn(i)->GetTitle()->SetHeader(headers[i]);
    auto* k = cols->GetColumn(0);
    auto* l = cols->GetColumn(1);
    auto* m = cols->GetColumn(2);
    auto* n = cols->GetColumn(3);
    EXPECT_EQ(k->GetTitle()->HeaderRight(0), l);
    EXPECT_EQ(l->GetTitle()->HeaderRight(0), m);
    EXPECT_EQ(m->GetTitle()->HeaderRight(0), nullptr);
    EXPECT_EQ(k->GetTitle()->HeaderRight(1), l);
    EXPECT_EQ(l->GetTitle()->HeaderRight(1), nullptr);
    EXPECT_EQ(n->GetTitle()->HeaderLeft(0), nullptr);
    // a hidden column between equal headers is skipped; case matters; the fixed boundary splits
    m->GetTitle()->SetHeader("Person|Name");
    l->SetVisible(false);
    EXPECT_EQ(k->GetTitle()->HeaderRight(1), m);
    m->GetTitle()->SetHeader("person|Name");
    EXPECT_EQ(k->GetTitle()->HeaderRight(0), nullptr);
    m->GetTitle()->SetHeader("Person|Name");
    // One fixed column puts k and m on opposite sides of the boundary, so equal texts no longer
    // join them.
    f.Grid->SetFixedCols(1);
    EXPECT_EQ(k->GetTitle()->HeaderRight(0), nullptr);
}
