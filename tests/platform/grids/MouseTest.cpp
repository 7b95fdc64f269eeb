// Sizing and moving with the mouse, driven by mouse messages, and selection with the mouse.
// Column lines of the fixture's grid lie at x = 64, 129, 194, 259; row lines at y = 24, 49, 74, 99.
#include "GridTestKit.h"

namespace vesk::gridtest {
namespace {

class Mouse : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Grid->SetOptions(Grid->GetOptions() + goColSizing + goRowSizing + goColMoving);
        Grid->ColWidthsChangedCount = Grid->RowHeightsChangedCount = 0;
    }
    TGridState SizingStateAt(Integer X, Integer Y) {
        TGridDrawInfo info;
        Grid->CalcDrawInfo(info);
        TGridState state;
        Integer index = -1, pos = 0, ofs = 0;
        Grid->CalcSizingState(X, Y, state, index, pos, ofs, info);
        return state;
    }
};

TEST_F(Mouse, SizingLinesAreFoundNearTheLinesOfTheFixedCells) {
    struct Case {
        Integer X, Y;
        TGridState Expected;
    } cases[] = {
        {129, 10, gsColSizing},  // on the line after column 1, in the fixed row
        {126, 10, gsColSizing},  // a few pixels before it still count
        {133, 10, gsColSizing},
        {120, 10, gsNormal},
        {129, 40, gsNormal},     // below the fixed row columns are not sized
        {30, 49, gsRowSizing},   // the line after row 1, in the fixed column
        {100, 49, gsNormal},
    };
    for (const Case& c : cases) EXPECT_EQ(SizingStateAt(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
    Grid->SetOptions(Grid->GetOptions() - goColSizing);
    EXPECT_EQ(SizingStateAt(129, 10), gsNormal);
    EXPECT_TRUE(Grid->Sizing(30, 49));
    EXPECT_FALSE(Grid->Sizing(129, 10));
    // While the form is designed the boost adds sizing.
    Grid->SetOptions(Grid->GetOptions() - goRowSizing);
    Grid->SetDesigning(true);
    EXPECT_TRUE(Grid->Sizing(129, 10));
    Grid->SetDesignOptionsBoost({});
    EXPECT_FALSE(Grid->Sizing(129, 10));
    Grid->SetDesigning(false);
}

TEST_F(Mouse, DraggingAColumnLineSizesTheColumn) {
    MouseDown(130, 10);
    EXPECT_EQ(Grid->GetGridState(), gsColSizing);
    MouseMove(150, 10);
    MouseMove(160, 12);
    EXPECT_EQ(Grid->ColWidthsChangedCount, 0);  // only the line moves until the release
    MouseUp(160, 12);
    EXPECT_EQ(Grid->GetGridState(), gsNormal);
    EXPECT_EQ(Grid->GetColWidths(1), 94);  // the press was a pixel right of the line
    EXPECT_EQ(Grid->ColWidthsChangedCount, 1);
    EXPECT_EQ(Grid->CellRect(2, 1).Left, 160);
}

TEST_F(Mouse, DraggingARowLineSizesTheRow) {
    MouseDown(30, 49);
    EXPECT_EQ(Grid->GetGridState(), gsRowSizing);
    MouseMove(30, 60);
    MouseUp(30, 60);
    EXPECT_EQ(Grid->GetRowHeights(1), 35);
    EXPECT_EQ(Grid->RowHeightsChangedCount, 1);
}

TEST_F(Mouse, ALineDroppedOnTheCellStartLeavesItsWidth) {
    MouseDown(129, 10);
    MouseMove(60, 10);  // left of the column's start: no width
    MouseUp(60, 10);
    EXPECT_EQ(Grid->GetColWidths(1), 64);
    EXPECT_EQ(Grid->ColWidthsChangedCount, 0);
}

TEST_F(Mouse, DraggingATitleMovesTheColumn) {
    Grid->SetCells(1, 1, "one");
    Grid->SetColWidths(1, 50);
    MouseDown(80, 10);
    EXPECT_EQ(Grid->GetGridState(), gsColMoving);
    MouseMove(150, 10);
    MouseMove(190, 10);  // over column 3
    MouseUp(190, 10);
    EXPECT_EQ(Grid->GetGridState(), gsNormal);
    ASSERT_EQ(Grid->ColumnsMoved.size(), 1u);
    EXPECT_EQ(Grid->ColumnsMoved[0], std::make_pair(1, 3));
    EXPECT_EQ(Grid->GetColWidths(3), 50);  // the width went with it
    EXPECT_EQ(Grid->GetCells(3, 1), "one");
    EXPECT_EQ(Grid->GetCells(1, 1), "");
}

TEST_F(Mouse, DraggingARowTitleMovesTheRow) {
    Grid->SetOptions(Grid->GetOptions() + goRowMoving);
    Grid->SetCells(2, 1, "first");
    MouseDown(10, 30);  // the fixed column of row 1
    EXPECT_EQ(Grid->GetGridState(), gsRowMoving);
    MouseMove(10, 60);
    MouseMove(10, 90);  // row 3
    MouseUp(10, 90);
    EXPECT_EQ(Grid->GetCells(2, 3), "first");
    EXPECT_EQ(Grid->GetCells(2, 1), "");
}

TEST_F(Mouse, AVetoedDragDoesNotStart) {
    Grid->AllowColumnDrag = false;
    MouseDown(80, 10);
    EXPECT_EQ(Grid->GetGridState(), gsNormal);
    MouseUp(190, 10);
    EXPECT_TRUE(Grid->ColumnsMoved.empty());
}

TEST_F(Mouse, CancelModeEndsAMoveWithoutMoving) {
    MouseDown(80, 10);
    MouseMove(190, 10);
    Send(WM_CANCELMODE);
    EXPECT_EQ(Grid->GetGridState(), gsNormal);
    MouseUp(190, 10);
    EXPECT_TRUE(Grid->ColumnsMoved.empty());
}

TEST_F(Mouse, PressAndDragSelectsARange) {
    Grid->SetOptions(Grid->GetOptions() - goColMoving);
    MouseDown(70, 30);
    EXPECT_EQ(Grid->GetGridState(), gsSelecting);
    MouseMove(140, 80);
    MouseUp(140, 80);
    EXPECT_EQ(Grid->GetSelection(), TGridRect(1, 1, 2, 3));
    EXPECT_EQ(Grid->GetCol(), 1);
    // Shift extends from the current cell.
    MouseDown(200, 30, {ssShift});
    MouseUp(200, 30);
    EXPECT_EQ(Grid->GetSelection(), TGridRect(1, 1, 3, 1));
}

TEST_F(Mouse, TimedScrollMovesTheAnchorTowardsTheMouse) {
    Grid->SetRowCount(30);
    Grid->SetOptions(Grid->GetOptions() - goColMoving);
    SetManualTimers(true);
    MouseDown(70, 30);
    SetCursorPos(Grid->ClientToScreen(TPoint(70, 250)));  // below the grid
    for (int tick = 0; tick < 10; ++tick) {
        AdvanceTimers(60);
        Process();
    }
    MouseUp(70, 190);
    SetManualTimers(false);
    EXPECT_GT(Grid->GetSelection().Bottom, 7);
    EXPECT_GT(Grid->GetTopRow(), 1);
}

TEST_F(Mouse, ADoubleClickRaisesOnDblClickOnce) {
    int doubles = 0;
    Grid->OnDblClick = [&](TObject*) { ++doubles; };
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(TPoint(100, 60)));
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(TPoint(100, 60)));
    Grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(TPoint(100, 60)));
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(TPoint(100, 60)));
    EXPECT_EQ(doubles, 1);
}

}  // namespace
}  // namespace vesk::gridtest
