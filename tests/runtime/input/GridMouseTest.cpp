// The grid's mouse: title buttons, clicks by area, selection by clicks, column moving and sizing,
// check boxes, row dragging, pop-up menus and the designer's questions.
#include <utility>
#include <vector>

#include "runtime/grid/VeskBookmarkList.h"
#include "tests/runtime/input/InputKit.h"
#include "tests/support/TempDir.h"

namespace vesk::test {
namespace {

// Every click event of the grid, as short texts ("title NAME", "header CITY 0", "cell ID"…).
struct TClickLog {
    // Clicks are appended in the order in which the handlers run, so a comparison with a list also
    // checks their sequence.
    std::vector<String> Events;
    // The handlers keep this log's address, so it must stay where it is for as long as clicks
    // reach the grid. A click without a column is logged with "-" as the name.
    explicit TClickLog(TVeskDBGrid* G) {
        auto name = [](TVeskColumn* c) { return c ? c->GetFieldName() : String("-"); };
        G->OnTitleClick = [this, name](TVeskColumn* c) { Events.push_back("title " + name(c)); };
        G->OnCellClick = [this, name](TVeskColumn* c) { Events.push_back("cell " + name(c)); };
        G->OnHeaderClick = [this, name](TVeskColumn* c, int i) {
            Events.push_back("header " + name(c) + " " + IntToStr(i));
        };
        G->OnIndicatorClick = [this](TObject*) { Events.push_back("indicator"); };
        G->OnFillerClick = [this](TObject*) { Events.push_back("filler"); };
        G->OnDblClick = [this](TObject*) { Events.push_back("double"); };
    }
    // Hands out the events and leaves the list empty, so each expectation covers just the clicks
    // since the previous Take.
    std::vector<String> Take() { return std::exchange(Events, {}); }
};

using Texts = std::vector<String>;

class GridMouse : public GridInput {};

// Follows one press through its whole life: pressed, left, re-entered, abandoned, and at last
// released over its own title. The click and the sort happen on release, so both abandoned presses
// must leave the order text empty.
TEST_F(GridMouse, TitleButtonTracksThePressAndClicksOnlyWhenReleasedOverIt) {
    TClickLog log(G);
    int orderChanges = 0;
    G->OnOrderChanged = [&](TObject*) { ++orderChanges; };

    Press(G, Title(1));
    EXPECT_TRUE(G->GetTracking());
    EXPECT_TRUE(G->GetButtonPressed());
    EXPECT_EQ(G->GetPressedColumn(), Col(1));
    // Off the title (straight down, so no column drag): the pressed look goes, and comes back.
    MoveTo(G, Cell(1, 2));
    EXPECT_FALSE(G->GetButtonPressed());
    MoveTo(G, Title(1));
    EXPECT_TRUE(G->GetButtonPressed());
    MoveTo(G, Cell(1, 2));
    Release(G, Cell(1, 2));
    EXPECT_FALSE(G->GetTracking());
    EXPECT_EQ(log.Take(), Texts{});
    EXPECT_EQ(G->GetOrderFields(), "");

    // Released over another column's title: nothing either.
    Press(G, Title(1));
    // The pointer moves one pixel inside title 1 and then the release arrives straight on title 2,
    // with no move there first. The release position itself therefore has to be tested, not just
    // the pressed look left by the last move.
    MoveTo(G, TPoint(Title(1).X, Title(1).Y + 1));
    Release(G, Title(2));
    EXPECT_EQ(log.Take(), Texts{});

    // A real click sorts; Ctrl adds a second sort column; a plain click sorts by one again.
    Click(G, Title(1));
    EXPECT_EQ(log.Take(), Texts{"title NAME"});
    EXPECT_EQ(G->GetOrderFields(), "NAME");
    Click(G, Title(2), {ssCtrl});
    EXPECT_EQ(G->GetOrderFields(), "NAME,CITY");
    EXPECT_EQ(Col(2)->GetTitle()->GetMarkerIndex(), 4);  // the second marker, ascending
    // CITY is already ascending from the Ctrl click. The plain click drops NAME and flips CITY,
    // which gives "CITY DESC" and not a fresh ascending sort.
    Click(G, Title(2));
    EXPECT_EQ(G->GetOrderFields(), "CITY DESC");
    // Three completed clicks make three changes; the two abandoned presses before them add none.
    EXPECT_EQ(orderChanges, 3);
    EXPECT_FALSE(G->GetButtonPressed());
}

TEST_F(GridMouse, CancelModeEndsATrackedPressWithoutAClick) {
    TClickLog log(G);
    Press(G, Title(0));
    // The cancel message must end the tracking at once. The release that follows then finds
    // nothing pressed and may not count as a click.
    G->Perform(WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(G->GetTracking());
    EXPECT_FALSE(G->GetButtonPressed());
    Release(G, Title(0));
    EXPECT_EQ(log.Take(), Texts{});
}

TEST_F(GridMouse, HotLookFollowsThePointerOverButtonTitles) {
    MoveTo(G, Title(2));
    EXPECT_TRUE(G->GetHotButton());
    EXPECT_EQ(G->GetHotColumn(), Col(2));
    EXPECT_EQ(G->GetPressedColumn(), nullptr);  // hot is not pressed
    MoveTo(G, Title(0));
    EXPECT_EQ(G->GetHotColumn(), Col(0));
    MoveTo(G, Cell(0, 1));
    EXPECT_FALSE(G->GetHotButton());
    MoveTo(G, CellCenter(G, 0, 0));  // the filler is a button too
    EXPECT_TRUE(G->GetHotButton());
    // The filler has no column, so a null hot column does not mean that nothing is hot;
    // GetHotButton has to be asked for that.
    EXPECT_EQ(G->GetHotColumn(), nullptr);
    G->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(G->GetHotButton());

    // First a single title loses its button, then the option switches the hot look off for a title
    // that still is a button. Either one is enough to suppress it.
    Col(1)->GetTitle()->SetButton(false);
    MoveTo(G, Title(1));
    EXPECT_FALSE(G->GetHotButton());
    G->SetOptions(G->GetOptions() - dgHotButtons);
    MoveTo(G, Title(2));
    EXPECT_FALSE(G->GetHotButton());
}

TEST_F(GridMouse, TitlesRepaintOnlyWhenTheHotOrPressedLookChanges) {
    // Validating the window first empties its update region, so whatever GetUpdateRect finds
    // afterwards comes from the action. The region counts as touching the titles when its top lies
    // above the bottom of row 0.
    auto titlesInvalidated = [&](auto&& action) {
        ValidateRect(G->GetHandle(), nullptr);
        action();
        TRect r;
        return GetUpdateRect(G->GetHandle(), &r, false) && r.Top < G->CellRect(1, 0).Bottom;
    };
    EXPECT_TRUE(titlesInvalidated([&] { MoveTo(G, Title(1)); }));
    // One pixel to the right is still the same title, so the hot column does not change and
    // nothing may be repainted. The same holds for the pressed title further down.
    EXPECT_FALSE(titlesInvalidated([&] { MoveTo(G, TPoint(Title(1).X + 1, Title(1).Y)); }));
    EXPECT_TRUE(titlesInvalidated([&] { MoveTo(G, Title(2)); }));
    EXPECT_TRUE(titlesInvalidated([&] { Press(G, Title(2)); }));
    EXPECT_FALSE(titlesInvalidated([&] { MoveTo(G, TPoint(Title(2).X, Title(2).Y + 1)); }));
    EXPECT_TRUE(titlesInvalidated([&] { MoveTo(G, Cell(2, 2)); }));
    // Ends the press that is still being tracked, so the test does not finish with a button held
    // down.
    Release(G, Cell(2, 2));
}

TEST_F(GridMouse, SidewaysTitleDragMovesTheColumnAndTheApplicationMayRefuse) {
    std::vector<std::pair<int, int>> moved;
    G->OnColumnMoved = [&](TObject*, int from, int to) { moved.push_back({from, to}); };
    // Presses the title of column from, shows that a vertical move leaves it a button, then goes
    // one pixel beyond the drag threshold sideways. That step turns the tracked press into a
    // column move, and the drop on the title of column to completes it.
    auto drag = [&](int from, int to) {
        const TPoint start = Title(from);
        Press(G, start);
        MoveTo(G, TPoint(start.X, start.Y + 2));  // vertical: still a button
        EXPECT_TRUE(G->GetTracking());
        MoveTo(G, TPoint(start.X + Mouse->GetDragThreshold() + 1, start.Y));
        EXPECT_FALSE(G->GetTracking());
        EXPECT_EQ(G->GetGridState(), gsColMoving);
        MoveTo(G, Title(to));
        Release(G, Title(to));
    };
    // ID goes from index 0 to index 2, and NAME and CITY each move one place to the left.
    drag(0, 2);
    EXPECT_EQ(ColumnOrder(), "NAME CITY ID AMOUNT");
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(G->GetOrderFields(), "");  // a drag is no click

    G->OnColumnMoving = [](TObject*, int, int, bool& accept) { accept = false; };
    // Title 0 now belongs to NAME, since the first drag has changed the order. The move still
    // starts as usual; the refusal takes effect without the column changing place.
    drag(0, 1);
    EXPECT_EQ(ColumnOrder(), "NAME CITY ID AMOUNT");
    // An exception in the handler has the same result as a refusal: the order stays and
    // OnColumnMoved is not raised. It must not leave the grid either, or the drag itself would
    // fail the test.
    G->OnColumnMoving = [](TObject*, int, int, bool&) { throw Exception("no"); };
    drag(1, 0);
    EXPECT_EQ(ColumnOrder(), "NAME CITY ID AMOUNT");
    EXPECT_EQ(moved.size(), 1u);
}

TEST_F(GridMouse, DataCellPressMovesTheCurrentCellAndASecondPressEdits) {
    // Cell counts data columns and rows from zero, so Cell(2, 3) is CITY in the fourth record. The
    // first press only makes it the current cell; the same press repeated finds it current and
    // opens the editor.
    Click(G, Cell(2, 3));
    EXPECT_EQ(RecNo(), 4);
    EXPECT_EQ(G->GetSelectedIndex(), 2);
    EXPECT_FALSE(G->GetEditorMode());
    Click(G, Cell(2, 3));
    ASSERT_NE(G->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(G->GetInplaceEditor()->GetVisible());
    EXPECT_EQ(G->GetInplaceEditor()->GetText(), "Kyiv");
}

TEST_F(GridMouse, RightAndMiddlePressesMoveButNeitherEditNorSelect) {
    // Multi-selection is switched on so that a press which did select would show up in Selected().
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    for (TMouseButton b : {mbRight, mbMiddle}) {
        Click(G, Cell(1, 1), {}, b);
        EXPECT_EQ(RecNo(), 2);
        EXPECT_EQ(G->GetSelectedIndex(), 1);
        Click(G, Cell(1, 1), {}, b);
        EXPECT_FALSE(G->GetEditorMode());
        EXPECT_EQ(Selected(), 0);
        // Goes back to the first record and column, so the middle button has to move the cell
        // itself. Otherwise its checks would pass on the position left by the right button.
        F.DataSet->First();
        G->SetSelectedIndex(0);
    }
}

TEST_F(GridMouse, DoubleClickOnlyRaisesOnDblClick) {
    TClickLog log(G);
    Click(G, Cell(1, 1));
    // Drops the events of the preparing click, so that only those of the double click remain to be
    // compared.
    log.Take();
    const int before = RecNo();
    // Only the double-click message is sent, without a button-down before it, and it points at a
    // cell other than the current one. Any move made by its handling would change the record
    // number or the column.
    G->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(Cell(3, 3)));
    EXPECT_EQ(log.Take(), Texts{"double"});
    EXPECT_EQ(RecNo(), before);
    EXPECT_EQ(G->GetSelectedIndex(), 1);
}

TEST_F(GridMouse, ClicksByArea) {
    TClickLog log(G);
    // CellCenter takes raw grid coordinates: column 0 is the indicator and row 0 the title row.
    // Raw row 2 is thus the second record, which the click makes current.
    Click(G, CellCenter(G, 0, 2));
    EXPECT_EQ(log.Take(), Texts{"indicator"});
    EXPECT_EQ(RecNo(), 2);
    Click(G, Cell(3, 0));
    EXPECT_EQ(log.Take(), Texts{"cell AMOUNT"});
    Click(G, CellCenter(G, 0, 0));
    EXPECT_EQ(log.Take(), Texts{"filler"});
    G->SetFillerButton(false);
    Click(G, CellCenter(G, 0, 0));
    EXPECT_EQ(log.Take(), Texts{});  // not a button: nothing is tracked, so nothing is clicked

    // Without title buttons a release on a title is a click, Ctrl keeping the other markers.
    G->SetOptions(G->GetOptions() - dgTitleButtons);
    // The filler is still set not to be a button, yet it clicks now. That setting only silences it
    // while the titles are buttons; without dgTitleButtons the plain release is enough.
    Click(G, CellCenter(G, 0, 0));
    EXPECT_EQ(log.Take(), Texts{"filler"});
    Click(G, Title(1));
    Click(G, Title(3), {ssCtrl});
    EXPECT_EQ(log.Take(), (Texts{"title NAME", "title AMOUNT"}));
    EXPECT_EQ(G->GetOrderFields(), "NAME,AMOUNT");
    // Without the automatic toggle the title still raises OnTitleClick, but the order is left
    // alone. Otherwise this plain click would have reduced "NAME,AMOUNT" to AMOUNT.
    Col(3)->GetTitle()->SetAutoToggle(false);
    Click(G, Title(3));
    EXPECT_EQ(log.Take(), Texts{"title AMOUNT"});
    EXPECT_EQ(G->GetOrderFields(), "NAME,AMOUNT");
}

// Header rows share the title cell with the title proper, so the vertical position decides which
// of the two a press belongs to.
TEST_F(GridMouse, HeaderRowsClickOnReleaseOverTheSameColumnAndAreNeverTracked) {
    TClickLog log(G);
    Col(1)->GetTitle()->SetHeader("Person");
    Col(2)->GetTitle()->SetHeader("Person");
    TGridFixture::Pump();
    const TRect title = G->CellRect(2, 0);
    // Half a header row below the top of the cell lies inside the first header row, number 0. A
    // point near the bottom of the same cell is in the title proper, for which HeaderRow answers
    // -1.
    const TPoint header(title.Left + 5, title.Top + G->GetHeaderRowHeight() / 2);
    ASSERT_EQ(G->HeaderRow(header.Y, Col(1)), 0);
    EXPECT_EQ(G->HeaderRow(title.Bottom - 2, Col(1)), -1);

    Press(G, header);
    EXPECT_FALSE(G->GetTracking());
    Release(G, header);
    EXPECT_EQ(log.Take(), Texts{"header NAME 0"});
    Press(G, header);
    // The release is over CITY, which carries the same header text as NAME. The click still needs
    // the same column, so equal texts do not make the two one target.
    Release(G, TPoint(G->CellRect(3, 0).Left + 5, header.Y));
    EXPECT_EQ(log.Take(), Texts{});
    // The title row below the header still works as a button.
    Click(G, TPoint(header.X, title.Bottom - 3));
    EXPECT_EQ(log.Take(), Texts{"title NAME"});

    // With the option off the same point no longer lies in a header row, although both titles
    // still have their header text.
    G->SetOptions(G->GetOptions() - dgTitleHeaders);
    EXPECT_EQ(G->HeaderRow(header.Y, Col(1)), -1);
}

// The press table of the multi-selection, from a selection of rows 2 and 4 with the anchor on 2;
// the press goes to row 5 (index 4).
struct TSelectCase {
    const char* Name;
    TShiftState Keys;
    // Added to the options on top of dgMultiSelect. A case that brings dgAutoUnselectOff also
    // loses dgExtendedSelect, which the test takes away itself.
    TVeskDBGridOptions Extra;
    // Compared in the order of the bookmark list. The test selects row 4 before row 2 and still
    // expects 2, 4, so the list has to yield the rows in record order, not in the order of
    // selection.
    std::vector<int> Expected;  // selected record numbers afterwards
};

class GridSelectionPress : public GridInput, public ::testing::WithParamInterface<TSelectCase> {};

// The keys are matched as combinations before they are matched singly: Shift+Ctrl must not be
// taken for plain Shift or plain Ctrl.
TEST_P(GridSelectionPress, AppliesTheFirstMatchingRow) {
    const TSelectCase& c = GetParam();
    G->SetOptions(G->GetOptions() + dgMultiSelect + c.Extra - (c.Extra.Contains(dgAutoUnselectOff)
                                                                   ? TVeskDBGridOptions{dgExtendedSelect}
                                                                   : TVeskDBGridOptions{}));
    // Rows count from zero here, so index 3 is record 4. The later Ctrl click moves the anchor,
    // which is why row 2 comes second; in the opposite order the ranges would start at row 4.
    Click(G, Cell(0, 3), {ssCtrl});  // row 4
    Click(G, Cell(0, 1), {ssCtrl});  // row 2, the anchor
    ASSERT_EQ(Selected(), 2);
    Click(G, Cell(0, 4), c.Keys);
    std::vector<int> selected;
    for (int i = 0; i < Selected(); ++i) {
        // Reading the selection moves the dataset: each bookmark is made current and its record
        // number taken. It therefore comes after the press under test.
        F.DataSet->SetBookmarkStr(G->GetBookmarks()->GetItem(i));
        selected.push_back(RecNo());
    }
    EXPECT_EQ(selected, c.Expected) << c.Name;
}

// The range runs from anchor 2 to the pressed row 5. Inverting it turns 2 and 4 off and 3 and 5
// on, hence {3, 5}; inverting all rows also turns 1 on. Plain Shift selects 2 to 5 and leaves row
// 1 out.
INSTANTIATE_TEST_SUITE_P(
    Table, GridSelectionPress,
    ::testing::Values(TSelectCase{"Shift+Alt selects all", {ssShift, ssAlt}, {}, {1, 2, 3, 4, 5}},
                      TSelectCase{"Alt+Ctrl inverts all", {ssAlt, ssCtrl}, {}, {1, 3, 5}},
                      TSelectCase{"Alt unselects all", {ssAlt}, {}, {}},
                      TSelectCase{"Shift+Ctrl inverts the range", {ssShift, ssCtrl}, {}, {3, 5}},
                      TSelectCase{"Shift selects the range", {ssShift}, {}, {2, 3, 4, 5}},
                      TSelectCase{"Ctrl toggles the row", {ssCtrl}, {}, {2, 4, 5}},
                      TSelectCase{"a plain press selects one row", {}, {}, {5}},
                      TSelectCase{"kept selections: a plain press changes nothing", {}, {dgAutoUnselectOff}, {2, 4}},
                      TSelectCase{"kept selections: Alt unselects all", {ssAlt}, {dgAutoUnselectOff}, {}},
                      TSelectCase{"no extended keys: Shift is a plain press", {ssShift}, {dgAutoUnselectOff}, {2, 4}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GridMouse, ModifierPressOnTheCurrentCellIsNoEditingClick) {
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    Click(G, Cell(1, 1));
    // A second press on the current cell would open the editor if it were plain. With Ctrl it
    // belongs to the selection, and the plain press after it shows that editing is still possible.
    Click(G, Cell(1, 1), {ssCtrl});
    EXPECT_FALSE(G->GetEditorMode());
    Click(G, Cell(1, 1));
    EXPECT_TRUE(G->GetEditorMode());
}

TEST_F(GridMouse, CheckBoxCellsToggleByTheirToggleMode) {
    TVeskDBGridColumns* cols = G->GetColumns();
    // The grid is reduced to one check box column over CITY. Its two values are the texts Oslo and
    // Rome, so a toggle can be seen as a change of the field's text.
    cols->Clear();
    TVeskColumn* flag = cols->Add();
    flag->SetFieldName("CITY");
    flag->SetCheckBox(true);
    flag->SetCheckBoxValues("Oslo;Rome");
    TGridFixture::Pump();
    const TPoint first = CellCenter(G, 1, 1);  // Ann, Oslo
    // For each toggle mode, how many changes the press alone and the release alone must make in
    // the field.
    struct {
        TCheckBoxToggle Mode;
        int PressToggles, ReleaseToggles;
    } cases[] = {{ctSelectClick, 1, 0}, {ctOnCellClick, 0, 1}, {ctKeyPressOnly, 0, 0}, {ctCustomToggle, 0, 0}};
    for (const auto& c : cases) {
        flag->SetCheckBoxToggle(c.Mode);
        // Cancel undoes the toggle of the previous mode while its record is still current, and
        // only then is the first record selected. Each mode thus starts from Oslo.
        F.DataSet->Cancel();
        F.DataSet->First();
        TField* city = F.DataSet->FieldByName("CITY");
        int changes = 0;
        String last = city->GetAsString();
        Press(G, first);  // the current cell already
        // The press and the release are compared separately, with the last text carried along. Two
        // toggles would bring the text back to Oslo, and a single comparison at the end would take
        // that for no change.
        if (city->GetAsString() != last) ++changes, last = city->GetAsString();
        EXPECT_EQ(changes, c.PressToggles) << c.Mode;
        Release(G, first);
        if (city->GetAsString() != last) ++changes;
        EXPECT_EQ(changes, c.PressToggles + c.ReleaseToggles) << c.Mode;
        // The editor may not have been created at all, so it is tested for null first. A press on
        // the current cell would open it in an ordinary column, but not in a check box column.
        EXPECT_FALSE(G->GetInplaceEditor() && G->GetInplaceEditor()->GetVisible());
    }
}

TEST_F(GridMouse, DragRowsStartsADragInsteadOfOnMouseDown) {
    int downs = 0;
    // Counts ordinary presses. The click before row dragging is switched on is the only one that
    // may be counted, so the number is still 1 at the end.
    G->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Click(G, Cell(1, 1));
    EXPECT_EQ(downs, 1);
    G->SetDragRows(true);
    G->SetOptions(G->GetOptions() + dgMultiSelect + dgAutoUnselectOff - dgExtendedSelect);
    Press(G, Cell(1, 2));
    EXPECT_TRUE(G->Dragging());
    EXPECT_EQ(G->GetDragCursor(), crDrag);
    Release(G, Cell(1, 2));
    // The release must have ended the first drag, since the next press has to start one of its own
    // with another cursor.
    ASSERT_FALSE(G->Dragging());
    // With all rows selected the drag carries several of them, and the cursor changes from crDrag
    // to crMultiDrag.
    G->SelectAll();
    Press(G, Cell(1, 3));
    EXPECT_TRUE(G->Dragging());
    EXPECT_EQ(G->GetDragCursor(), crMultiDrag);
    Release(G, Cell(1, 3));
    EXPECT_EQ(downs, 1);
}

// MoveCol takes a raw column, with the indicator as 0, and a direction in which to go on when that
// column is hidden.
TEST_F(GridMouse, MoveColSkipsHiddenColumnsAndYieldsToOnColExit) {
    G->SetSelectedIndex(0);
    Col(1)->SetWidth(0);
    G->SetColWidths(2, 0);
    // Raw column 2 is NAME and has no width, so the cell goes on to CITY, index 2. Once CITY is
    // hidden as well, the next call ends on AMOUNT, index 3.
    G->MoveCol(2, 1);
    EXPECT_EQ(G->GetSelectedIndex(), 2);
    G->SetColWidths(3, 0);
    G->MoveCol(3, 1);
    EXPECT_EQ(G->GetSelectedIndex(), 3);
    G->MoveCol(0, -1);  // never onto the indicator
    EXPECT_EQ(G->GetCol(), 1);

    int enters = 0;
    G->OnColEnter = [&](TObject*) { ++enters; };
    // The handler moves the cell from inside a move that is already under way. OnColEnter may then
    // be raised once only, for the column where the cell ends up.
    G->OnColExit = [&](TObject*) { G->SetSelectedIndex(3); };
    G->SetSelectedIndex(2);
    EXPECT_EQ(G->GetSelectedIndex(), 3);
    EXPECT_EQ(enters, 1);
}

TEST_F(GridMouse, ColumnLineDragSizesTheColumn) {
    const TRect title = G->CellRect(2, 0);
    const int before = Col(1)->GetWidth();
    // Raw column 2 is NAME, so the press on the right edge of its title grabs the line that sizes
    // Col(1). Pulling it 20 pixels must add exactly 20 to the width.
    Press(G, TPoint(title.Right, title.Top + 3));
    EXPECT_EQ(G->GetGridState(), gsColSizing);
    MoveTo(G, TPoint(title.Right + 20, title.Top + 3));
    Release(G, TPoint(title.Right + 20, title.Top + 3));
    EXPECT_EQ(Col(1)->GetWidth(), before + 20);

    G->SetOptions(G->GetOptions() - dgColumnResize);
    // The rectangle is read again because the column is now 20 pixels wider and its line has moved
    // with it.
    Press(G, TPoint(G->CellRect(2, 0).Right, title.Top + 3));
    EXPECT_NE(G->GetGridState(), gsColSizing);
    Release(G, TPoint(title.Right, title.Top + 3));
}

// The option hands column moving over from the left button to the right one. A left drag then
// leaves the order as it was, even across two titles.
TEST_F(GridMouse, RightMovingDragsTitlesWithTheRightButton) {
    G->SetOptions(G->GetOptions() + dgRightMoving);
    Press(G, Title(0));
    MoveTo(G, Title(2));
    EXPECT_NE(G->GetGridState(), gsColMoving);
    Release(G, Title(2));
    EXPECT_EQ(ColumnOrder(), "ID NAME CITY AMOUNT");
    Press(G, Title(0), {}, mbRight);
    // The right press enters the moving state at once. No threshold has to be crossed, unlike the
    // left drag, which begins as a button press.
    EXPECT_EQ(G->GetGridState(), gsColMoving);
    MoveTo(G, Title(2));
    Release(G, Title(2), {}, mbRight);
    EXPECT_EQ(ColumnOrder(), "NAME CITY ID AMOUNT");
}

class GridMenus : public GridInput {
protected:
    // The form owns the menu, so the tests never delete it. The name is what RightClick reports
    // back.
    TPopupMenu* Menu(const char* Name) {
        auto* m = new TPopupMenu(F.Form);
        m->SetName(Name);
        return m;
    }
    // Right-clicks at P; answers the menus that popped, by name.
    String RightClick(TPoint P) {
        String shown;
        // The script answers in place of a user and picks nothing. It writes to a local string and
        // so is valid only until RightClick returns; each call installs its own.
        TPopupMenu::SetScriptedChoice([&](TPopupMenu* m, TPoint) -> TMenuItem* {
            shown += (shown.empty() ? "" : " ") + m->GetName();
            return nullptr;
        });
        Click(G, P, {}, mbRight);
        return shown;
    }
};

TEST_F(GridMenus, EachAreaOpensItsOwnMenu) {
    G->SetFillerPopupMenu(Menu("filler"));
    G->SetIndicatorPopupMenu(Menu("indicator"));
    Col(1)->GetTitle()->SetPopupMenu(Menu("title"));
    Col(1)->SetPopupMenu(Menu("column"));
    G->SetPopupMenu(Menu("grid"));
    EXPECT_EQ(RightClick(CellCenter(G, 0, 0)), "filler");
    EXPECT_EQ(RightClick(CellCenter(G, 0, 2)), "indicator");
    EXPECT_EQ(RightClick(Title(1)), "title");
    // CITY's title has no menu of its own, and the grid's menu, although set by now, does not step
    // in for it.
    EXPECT_EQ(RightClick(Title(2)), "");
    EXPECT_EQ(RightClick(Cell(2, 1)), "grid");
    // With the grid's menu gone, a right click in the NAME cells opens the menu of the column
    // itself.
    G->SetPopupMenu(nullptr);
    EXPECT_EQ(RightClick(Cell(1, 1)), "column");

    // No title menu inside the header rows.
    Col(1)->GetTitle()->SetHeader("Person");
    TGridFixture::Pump();
    const TRect title = G->CellRect(2, 0);
    // Two pixels below the top is inside the header row, three above the bottom in the title
    // proper. Both points lie in the same cell, so only the height tells them apart.
    EXPECT_EQ(RightClick(TPoint(title.Left + 5, title.Top + 2)), "");
    EXPECT_EQ(RightClick(TPoint(title.Left + 5, title.Bottom - 3)), "title");

    G->SetOptions(G->GetOptions() + dgRightMoving);
    EXPECT_EQ(RightClick(Title(1)), "");  // the right button moves columns now
}

// An answer of 1 gives the mouse to the grid at design time, 0 leaves it to the designer. The grid
// asks for it only on a sizing line, and only once the columns are customized.
TEST_F(GridMouse, DesignerTakesTheMouseOnlyWhereSizingIsAllowed) {
    const TRect title = G->CellRect(2, 0);
    const LPARAM onLine = PointToLParam(TPoint(title.Right, title.Top + 3));
    const LPARAM inCell = PointToLParam(Title(1));
    EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0, onLine), 0);  // default columns over default fields
    EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0, inCell), 0);
    G->GetColumns()->SetState(csCustomized);
    TGridFixture::Pump();
    EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0, onLine), 1);
    EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0, inCell), 0);
}

TEST_F(GridMouse, DesignedGridWithDefaultColumnsShowsTheArrowOverSizingLines) {
    const TRect title = G->CellRect(2, 0);
    // The real pointer has to be put on the line, because WM_SETCURSOR carries a hit-test code and
    // a message number but no position.
    SetCursorPos(G->ClientToScreen(TPoint(title.Right, title.Top + 3)));
    auto cursorOverLine = [&] {
        // Sets a neutral cursor first, so that the one read back was chosen in answer to this
        // message and is not left over from an earlier call.
        vesk::SetCursor(crDefault);
        G->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(G->GetHandle()), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        return vesk::GetCursor();
    };
    EXPECT_EQ(cursorOverLine(), crHSplit);
    G->SetDesigning(true);
    EXPECT_EQ(cursorOverLine(), LoadCursor(0, IDC_ARROW));
    G->GetColumns()->SetState(csCustomized);
    EXPECT_EQ(cursorOverLine(), crHSplit);
    // Designing is switched off again before the fixture takes the grid down.
    G->SetDesigning(false);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// A grid over object fields: ID, ADDR (CITY, ZIP), PHONES (two), NOTE; title rows by depth.
class GridObjectFields : public GridInput {
protected:
    void SetUp() override {
        // The base class comes first, since the form and the grid used below are set up there.
        GridInput::SetUp();
        auto* ds = new TMemDataSet(F.Form);
        TFieldDefs* defs = ds->GetFieldDefs();
        defs->Add("ID", ftInteger);
        TFieldDef* addr = defs->Add("ADDR", ftADT);
        addr->GetChildDefs()->Add("CITY", ftString, 12);
        addr->GetChildDefs()->Add("ZIP", ftString, 5);
        // An array of size 2 has a single child definition but gives two elements, which appear as
        // PHONES[0] and PHONES[1].
        TFieldDef* phones = defs->Add("PHONES", ftArray, 2);
        phones->GetChildDefs()->Add("PHONE", ftString, 8);
        defs->Add("NOTE", ftString, 10);
        // Object view keeps ADDR and PHONES as parents of their parts, which gives the grid its
        // second title row.
        ds->SetObjectView(true);
        ds->CreateDataSet();
        ds->AppendRecord({1, VarArrayOf({"Oslo", "0150"}), VarArrayOf({"111", "222"}), "n"});
        ds->First();
        auto* source = new TDataSource(F.Form);
        source->SetDataSet(ds);
        G->SetDataSource(source);
        G->GetColumns()->SetState(csCustomized);
        TGridFixture::Pump();
    }
    // Turns a column name into its raw grid column. ADDR.ZIP has index 3 and so lies in raw column
    // 4, behind the indicator. The index is looked up on each call, so it stays right after a drag
    // has reordered the columns.
    int Raw(const char* Name) { return G->ColumnByName(Name)->GetIndex() + G->GetIndicatorOffset(); }
    // Drags the title at P sideways to Q.
    void Drag(TPoint P, TPoint Q) {
        Press(G, P);
        // The first step only crosses the drag threshold, so that the press becomes a column move
        // before the pointer goes on to Q.
        MoveTo(G, TPoint(P.X + Mouse->GetDragThreshold() + 1, P.Y));
        MoveTo(G, Q);
        Release(G, Q);
    }
};

TEST_F(GridObjectFields, TitlesAboveAChildBelongToItsParent) {
    // Two title rows: row 0 holds the parents and row 1 their children. The same raw column thus
    // answers to ADDR or to ADDR.ZIP, depending on the row that is hit.
    ASSERT_EQ(G->GetTitleOffset(), 2);
    ASSERT_EQ(ColumnOrder(), "ID ADDR ADDR.CITY ADDR.ZIP PHONES PHONES[0] PHONES[1] NOTE");
    const TPoint parentRow = CellCenter(G, Raw("ADDR.ZIP"), 0);
    const TPoint childRow = CellCenter(G, Raw("ADDR.ZIP"), 1);
    EXPECT_EQ(G->MouseCoord(parentRow.X, parentRow.Y).X, Raw("ADDR"));
    EXPECT_EQ(G->MouseCoord(childRow.X, childRow.Y).X, Raw("ADDR.ZIP"));
    TVeskColumn* master = nullptr;
    // The rectangle spans the whole group, from the left of CITY to the right of ZIP, and the
    // owner of that title comes back in master.
    const TRect group = G->CalcTitleRect(G->ColumnByName("ADDR.CITY"), 0, master);
    EXPECT_EQ(master, G->ColumnByName("ADDR"));
    EXPECT_EQ(group.Left, G->CellRect(Raw("ADDR.CITY"), 0).Left);
    EXPECT_EQ(group.Right, G->CellRect(Raw("ADDR.ZIP"), 0).Right);

    // The line right of CITY sizes it from its own row only.
    const int line = G->CellRect(Raw("ADDR.CITY"), 1).Right;
    // In row 0 the line right of CITY runs through the middle of ADDR's title, so there is nothing
    // to size there.
    Press(G, TPoint(line, parentRow.Y));
    EXPECT_NE(G->GetGridState(), gsColSizing);
    Release(G, TPoint(line, parentRow.Y));
    Press(G, TPoint(line, childRow.Y));
    EXPECT_EQ(G->GetGridState(), gsColSizing);
    Release(G, TPoint(line, childRow.Y));
}

TEST_F(GridObjectFields, DraggedColumnsStayInTheirGroupAndGroupsMoveWhole) {
    // A child dropped outside its group lands at the group's edge.
    Drag(CellCenter(G, Raw("ADDR.ZIP"), 1), CellCenter(G, Raw("ID"), 1));
    EXPECT_EQ(ColumnOrder(), "ID ADDR ADDR.ZIP ADDR.CITY PHONES PHONES[0] PHONES[1] NOTE");
    // A group dropped on another group lands after the whole of it.
    Drag(CellCenter(G, Raw("ADDR.ZIP"), 0), CellCenter(G, Raw("PHONES[0]"), 0));
    EXPECT_EQ(ColumnOrder(), "ID PHONES PHONES[0] PHONES[1] ADDR ADDR.ZIP ADDR.CITY NOTE");
}

TEST_F(GridObjectFields, ExpandButtonsFoldAGroup) {
    std::vector<String> expanded;
    G->OnColExpand = [&](TVeskColumn* c) { expanded.push_back(c->GetFieldName()); };
    TVeskColumn* master = nullptr;
    const TRect group = G->CalcTitleRect(G->ColumnByName("ADDR.CITY"), 0, master);
    // The button sits at the right end of the group's title. Three pixels inside the right edge
    // hits it, while the same height at the left end does not.
    const TPoint button(group.Right - 3, (group.Top + group.Bottom) / 2);
    TVeskColumn* hit = nullptr;
    ASSERT_TRUE(G->PtInExpandButton(button.X, button.Y, hit));
    EXPECT_EQ(hit, G->ColumnByName("ADDR"));
    EXPECT_FALSE(G->PtInExpandButton(group.Left + 3, button.Y, hit));
    Click(G, button);
    EXPECT_FALSE(G->ColumnByName("ADDR")->GetExpanded());
    // OnColExpand is raised for folding too, not only for unfolding, and it names the parent.
    EXPECT_EQ(expanded, std::vector<String>{"ADDR"});
    EXPECT_EQ(G->GetOrderFields(), "");  // no title click
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
// The usual OnOrderChanged handler reopens the dataset; with default columns that rebuilds every
// column, the one whose title was clicked included, while the click is still being handled.
TEST_F(GridInput, SortingByTitleClickSurvivesColumnsRebuiltByTheHandler) {
    int reopened = 0;
    G->OnOrderChanged = [&](TObject*) {
        F.DataSet->Close();
        F.DataSet->Open();
        ++reopened;
    };
    TVeskColumn* clicked = nullptr;
    G->OnTitleClick = [&](TVeskColumn* c) { clicked = c; };
    Click(G, Title(2));
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(G->GetOrderFields(), "CITY");
    // The column is fetched anew through the grid, because the handler has had all columns
    // rebuilt. The marker has to be on the new one.
    EXPECT_EQ(G->GetColumns()->GetColumn(2)->GetTitle()->GetMarker(), tmAscend);
    // The second click turns the order round, so the sort state must have survived the first
    // rebuilding and not started over as ascending.
    Click(G, Title(2));
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(G->GetOrderFields(), "CITY DESC");
}
}  // namespace vesk::test

namespace vesk::test {
// What the demo does: the query is reopened with the new ORDER BY and the current record found
// again by its key; default columns are rebuilt and get their markers back from the order text.
TEST(GridSorting, ReopeningAQueryKeepsTheGridBoundAndTheMarkers) {
    // Declared first and so destroyed last, after the fixture and the query that use the file in
    // it.
    TTempDir dir;
    const String file = dir.File("s.db");
    {
        // The query that creates the table lives in a block of its own and is gone before the
        // grid's query opens the same file.
        TSQLiteQuery make(nullptr);
        make.SetDatabase(file);
        make.SetCreateIfMissing(true);
        make.ExecSQL("CREATE TABLE p (id INTEGER PRIMARY KEY, name TEXT, city TEXT);"
                     "INSERT INTO p VALUES (1,'Ann','Rome'),(2,'Bob','Oslo'),(3,'Cid','Lima'),(4,'Dee','Bern');");
    }
    TGridFixture f(0);
    auto* q = new TSQLiteQuery(f.Form);
    q->SetDatabase(file);
    q->GetSQL()->SetText("SELECT * FROM p");
    f.Source->SetDataSet(q);
    q->Open();
    q->SetRecNo(2);  // Bob
    f.Grid->OnOrderChanged = [&](TObject*) {
        // The order matters: the key is read while the query is still open, the SQL is changed
        // while it is closed, and the record can be looked for only after it is open again.
        const Variant key = q->FieldByName("id")->GetAsVariant();
        q->Close();
        ModifyOrderFields(q->GetSQL(), f.Grid->GetOrderFields());
        q->Open();
        q->Locate("id", key, {});
    };
    Click(f.Grid, CellCenter(f.Grid, 3, 0));  // the city title
    TGridFixture::Pump();
    EXPECT_EQ(f.Grid->GetOrderFields(), "city");
    // By city the rows run Bern, Lima, Oslo, Rome, so Bob moves from second place to third.
    // Keeping the record number instead of the key would have ended on Cid.
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "Bob");
    ASSERT_EQ(f.Grid->GetColumns()->GetCount(), 3);
    // After the reopening each column must point at the field now at its own index, not at one
    // from before the query was closed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Grid->GetColumns()->GetColumn(i)->GetField(), q->GetFields()->GetField(i)) << i;
    EXPECT_EQ(f.Grid->GetColumns()->GetColumn(2)->GetTitle()->GetMarker(), tmAscend);
    q->First();
    // Unsorted, the first row would be Rome; Bern shows that the ORDER BY has really reached the
    // query.
    EXPECT_EQ(q->FieldByName("city")->GetAsString(), "Bern");
    q->Close();
}
}  // namespace vesk::test
