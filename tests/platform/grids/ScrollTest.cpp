// LeftCol / TopRow and what moves them: the properties, the keyboard and the scroll bars.
#include "GridTestKit.h"

namespace vesk::gridtest {
namespace {

class Scroll : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Grid->SetColCount(10);  // three whole columns fit: the first scrolling one goes up to 7
        Grid->SetRowCount(20);  // seven whole rows fit: up to 13
        Grid->TopLeftChangedCount = 0;
    }
};

TEST_F(Scroll, LeftColAndTopRowStayInsideTheScrollingCells) {
    Grid->SetLeftCol(0);
    EXPECT_EQ(Grid->GetLeftCol(), 1);
    Grid->SetLeftCol(50);
    EXPECT_EQ(Grid->GetLeftCol(), 9);
    Grid->SetTopRow(-3);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    Grid->SetFixedRows(2);  // new fixed rows start the view again below them
    EXPECT_EQ(Grid->GetTopRow(), 2);
}

TEST_F(Scroll, TopLeftChangedOncePerActualMove) {
    Grid->SetTopRow(5);
    Grid->SetTopRow(5);
    Grid->SetLeftCol(1);  // already there
    EXPECT_EQ(Grid->TopLeftChangedCount, 1);
    int events = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++events; };
    Grid->SetLeftCol(2);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Grid->TopLeftChangedCount, 2);
}

TEST_F(Scroll, ShrinkingTheGridUnderTheViewMovesTheView) {
    Grid->SetTopRow(12);
    Grid->TopLeftChangedCount = 0;
    Grid->SetRowCount(6);
    EXPECT_EQ(Grid->GetTopRow(), 1);  // the five rows left all fit
    EXPECT_EQ(Grid->TopLeftChangedCount, 1);
    Grid->SetTopRow(5);
    Grid->SetRowCount(20);  // growing leaves the view where it is
    EXPECT_EQ(Grid->GetTopRow(), 5);
}

TEST_F(Scroll, MovingTheCurrentCellOutOfViewScrollsJustEnough) {
    for (int i = 0; i < 7; ++i) Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 8);
    EXPECT_EQ(Grid->GetTopRow(), 2);  // row 8 is now the last whole row
    Key(VK_END, {ssCtrl});
    EXPECT_EQ(Grid->GetCol(), 9);
    EXPECT_EQ(Grid->GetRow(), 19);
    EXPECT_EQ(Grid->GetLeftCol(), 7);
    EXPECT_EQ(Grid->GetTopRow(), 13);
    Key(VK_HOME, {ssCtrl});
    EXPECT_EQ(Grid->GetLeftCol(), 1);
    EXPECT_EQ(Grid->GetTopRow(), 1);
}

TEST_F(Scroll, TabWalksTheTabStopsWithGoTabsOnly) {
    Key(VK_TAB);
    EXPECT_EQ(Grid->GetCol(), 1);
    Grid->SetOptions(Grid->GetOptions() + goTabs);
    Grid->SetTabStops(2, false);
    Grid->SetColWidths(3, -1);  // hidden columns are no stops either
    Key(VK_TAB);
    EXPECT_EQ(Grid->GetCol(), 4);
    Grid->SetCol(9);
    Key(VK_TAB);  // past the last column: the next row
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 2);
    Key(VK_TAB, {ssShift});
    EXPECT_EQ(Grid->GetCol(), 9);
    EXPECT_EQ(Grid->GetRow(), 1);
}

TEST_F(Scroll, PageKeysMoveByWhatIsVisible) {
    Key(VK_NEXT);
    EXPECT_EQ(Grid->GetRow(), 7);  // a page is the visible rows less one
    EXPECT_EQ(Grid->GetTopRow(), 7);
    Key(VK_PRIOR);
    EXPECT_EQ(Grid->GetRow(), 1);
    EXPECT_EQ(Grid->GetTopRow(), 1);
}

TEST_F(Scroll, ScrollBarMessagesMoveTheViewNotTheCurrentCell) {
    Send(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN));
    EXPECT_EQ(Grid->GetTopRow(), 2);
    Send(WM_VSCROLL, MakeScrollWParam(SB_BOTTOM));
    EXPECT_EQ(Grid->GetTopRow(), 13);
    Send(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN));  // nothing below
    EXPECT_EQ(Grid->GetTopRow(), 13);
    Send(WM_HSCROLL, MakeScrollWParam(SB_PAGEDOWN));
    EXPECT_EQ(Grid->GetLeftCol(), 3);
    Send(WM_HSCROLL, MakeScrollWParam(SB_THUMBPOSITION, 4));
    EXPECT_EQ(Grid->GetLeftCol(), 5);
    // Dragging the thumb moves the view only with thumb tracking.
    Send(WM_HSCROLL, MakeScrollWParam(SB_THUMBTRACK, 1));
    EXPECT_EQ(Grid->GetLeftCol(), 5);
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 1);
    EXPECT_EQ(Grid->TopLeftChangedCount, 4);
}

TEST_F(Scroll, WindowScrollBarsFollowTheFirstScrollingCell) {
    Grid->SetScrollBars(ssBoth);
    Process();
    Integer mn = 0, mx = 0;
    GetScrollRange(Grid->GetHandle(), SB_VERT, mn, mx);
    EXPECT_NE(mn, mx);
    Grid->SetTopRow(4);
    EXPECT_EQ(GetScrollPos(Grid->GetHandle(), SB_VERT), 3);
    // Few enough columns to fit leave the horizontal bar with nothing to do.
    Grid->SetColCount(3);
    GetScrollRange(Grid->GetHandle(), SB_HORZ, mn, mx);
    EXPECT_EQ(mn, mx);
}

}  // namespace
}  // namespace vesk::gridtest
