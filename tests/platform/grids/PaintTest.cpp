// Which cells DrawCell is asked for after an invalidation, with which state, and what lands in
// the window's pixels.
#include "GridTestKit.h"

namespace vesk::gridtest {
namespace {

using Paint = GridFixture;

using Cells = std::set<std::pair<Integer, Integer>>;

// Drawn lists the calls and DrawnCells the distinct cells, so 25 in both means no cell of the 5 by
// 5 grid was asked for twice.
TEST_F(Paint, AFullPaintDrawsEveryCellInViewOnce) {
    Grid->InvalidateGrid();
    Repaint();
    EXPECT_EQ(Grid->Drawn.size(), 25u);
    EXPECT_EQ(Grid->DrawnCells().size(), 25u);
    // Hidden columns and rows are not drawn.
    Grid->SetColWidths(2, -1);
    // The size changes cause the repaint on their own, with no InvalidateGrid here. Four columns
    // by four rows are left, and a count of 16 rather than 41 also shows that the record starts
    // afresh for each Repaint.
    Grid->SetRowHeights(3, -1);
    Repaint();
    EXPECT_EQ(Grid->Drawn.size(), 16u);
    for (const TDrawCall& d : Grid->Drawn) {
        EXPECT_NE(d.Col, 2);
        EXPECT_NE(d.Row, 3);
    }
}

TEST_F(Paint, InvalidatingACellRedrawsThatCellOnly) {
    Grid->InvalidateCell(2, 3);
    Repaint();
    EXPECT_EQ(Grid->DrawnCells(), (Cells{{2, 3}}));
    // An ASSERT, not an EXPECT: with an empty list the test has to stop before Drawn[0] is read.
    ASSERT_EQ(Grid->Drawn.size(), 1u);
    EXPECT_EQ(Grid->Drawn[0].Rect, Grid->CellRect(2, 3));
    // Row and column invalidation reach into the fixed cells too: (0, 1) is in the first set below
    // and (4, 0) in the second.
    Grid->InvalidateRow(1);
    Repaint();
    EXPECT_EQ(Grid->DrawnCells(), (Cells{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    Grid->InvalidateCol(4);
    Repaint();
    EXPECT_EQ(Grid->DrawnCells(), (Cells{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));
}

TEST_F(Paint, DrawStatesMarkFixedSelectedAndFocusedCells) {
    Grid->SetOptions(Grid->GetOptions() - goEditing);
    Grid->SetSelection(TGridRect(2, 2, 3, 2));  // anchor (2, 2), current (3, 2)
    Grid->InvalidateGrid();
    Repaint();
    for (const TDrawCall& d : Grid->Drawn) {
        // Column 0 and row 0 are the fixed ones. Cell (0, 2) lies in the selected row and still
        // must not carry gdSelected, while (3, 2) carries both gdSelected and gdFocused.
        const bool fixed = d.Col == 0 || d.Row == 0;
        EXPECT_EQ(d.State.Contains(gdFixed), fixed) << d.Col << "," << d.Row;
        EXPECT_EQ(d.State.Contains(gdSelected), d.Row == 2 && (d.Col == 2 || d.Col == 3)) << d.Col << "," << d.Row;
        EXPECT_EQ(d.State.Contains(gdFocused), d.Col == 3 && d.Row == 2) << d.Col << "," << d.Row;
    }
}

TEST_F(Paint, RowSelectMarksTheWholeRowAndMovesTheCurrentColumnAway) {
    Grid->SetOptions(Grid->GetOptions() + goRowSelect);
    Grid->SetRow(2);
    Grid->InvalidateGrid();
    Repaint();
    EXPECT_EQ(Grid->GetCol(), 1);
    // The selection stretches from the first scrolling column to the last, 1 to 4, although the
    // current column stays 1. The fixed cell (0, 2) is left out.
    EXPECT_EQ(Grid->GetSelection(), TGridRect(1, 2, 4, 2));
    for (const TDrawCall& d : Grid->Drawn)
        EXPECT_EQ(d.State.Contains(gdSelected), d.Row == 2 && d.Col >= 1) << d.Col << "," << d.Row;
}

TEST_F(Paint, MovingTheCurrentCellRepaintsTheOldAndTheNewOne) {
    Grid->SetRow(3);
    Repaint();
    // The current cell starts at (1, 1), and only its row changes. Comparing the whole set also
    // proves that the cells in between stay untouched.
    EXPECT_EQ(Grid->DrawnCells(), (Cells{{1, 1}, {1, 3}}));
}

TEST_F(Paint, ScrollingOneColumnRepaintsOnlyTheUncoveredStrip) {
    Grid->SetColCount(10);
    // Uses up the invalidation caused by the new column count, so that the next Repaint shows the
    // effect of the scroll alone.
    Repaint();
    Grid->SetLeftCol(2);
    Repaint();
    // Columns 2 and 3 moved with the pixels; 4 and the cut 5 came into view, titles included.
    Cells expected;
    for (Integer row = 0; row < 5; ++row) {
        expected.insert({4, row});
        expected.insert({5, row});
    }
    EXPECT_EQ(Grid->DrawnCells(), expected);
    // A jump further than the view repaints everything in view.
    Grid->SetLeftCol(7);
    Repaint();
    // From column 7 only 7, 8 and 9 remain, which makes four columns with the fixed one, over five
    // rows.
    EXPECT_EQ(Grid->Drawn.size(), 5u * 4u);
}

TEST_F(Paint, ScrollingOneRowRepaintsTheRowThatCameIntoView) {
    Grid->SetRowCount(20);
    Repaint();
    Grid->SetTopRow(2);
    Repaint();
    // Rows 1 to 7 were in view and 2 to 8 are now. No row is cut at the bottom edge, so one new
    // row is enough where the column scroll needed two.
    EXPECT_EQ(Grid->DrawnCells(), (Cells{{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}}));
}

TEST_F(Paint, TheCellUnderTheEditorIsNotDrawn) {
    Grid->SetOptions(Grid->GetOptions() + goEditing);
    Key(VK_F2);
    Grid->InvalidateGrid();
    Repaint();
    EXPECT_EQ(Grid->DrawnCells().count({1, 1}), 0u);
    // One short of the full 25: the editor sits on the current cell (1, 1).
    EXPECT_EQ(Grid->Drawn.size(), 24u);
}

TEST_F(Paint, DefaultDrawingFillsCellsAndDrawsLines) {
    Grid->SetFocus();
    TCanvas canvas(GetBackBuffer(Grid->GetHandle()));
    // Both sides go through ColorToRGB because names such as clBtnFace stand for system colours,
    // not for RGB values. The lines at x = 64 and 129 put columns 65 pixels apart, so x = 100
    // falls in column 1 and x = 150 in column 2.
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(10, 10)), ColorToRGB(clBtnFace));    // fixed cell
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(100, 60)), ColorToRGB(clWindow));    // data cell
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(129, 60)), ColorToRGB(clSilver));    // line between data cells
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(64, 60)), ColorToRGB(clBlack));      // line of the fixed column
    Grid->SetSelection(TGridRect(2, 2, 3, 3));
    Repaint();
    // Probes the anchor cell's column rather than that of the current cell (3, 3).
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(150, 60)), ColorToRGB(clHighlight));
    // Beyond the last row the grid shows its colour.
    EXPECT_EQ(ColorToRGB(canvas.GetPixel(100, 180)), ColorToRGB(clWindow));
}

TEST_F(Paint, StringGridTextLandsInItsCell) {
    Grid->SetCells(2, 2, "WWWW");
    Repaint();
    TCanvas canvas(GetBackBuffer(Grid->GetHandle()));
    const TRect r = Grid->CellRect(2, 2);
    int dark = 0;
    // Counts pixels whose three channels add up to less than 300 of a possible 765, which leaves
    // out a light background and keeps dark text.
    for (Integer y = r.Top; y < r.Bottom; ++y)
        for (Integer x = r.Left; x < r.Right; ++x)
            if (const TColorRef c = ColorToRGB(canvas.GetPixel(x, y)); GetRValue(c) + GetGValue(c) + GetBValue(c) < 300)
                ++dark;
    EXPECT_GT(dark, 10);
}

}  // namespace
}  // namespace vesk::gridtest
