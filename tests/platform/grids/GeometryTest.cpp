// Cell rectangles, hit testing and visible counts of the platform grid.
// The fixture's grid is 300 × 200 pixels, 5 × 5 cells of 64 × 24 with one fixed row and
// column and one-pixel lines: columns start at 0, 65, 130, 195, 260; rows at 0, 25, 50, 75, 100.
#include "GridTestKit.h"

#include "platform/grids/NativeLineEdit.h"

namespace vesk::gridtest {
namespace {

using Geometry = GridFixture;

TEST_F(Geometry, CellRectsFollowFixedCellsLinesAndTheClientEdge) {
    struct Case {
        Integer Col, Row;
        TRect Expected;
    } cases[] = {
        {0, 0, {0, 0, 64, 24}},     // fixed corner
        {1, 0, {65, 0, 129, 24}},   // first scrolling column in the fixed row
        {1, 1, {65, 25, 129, 49}},
        {4, 4, {260, 100, 300, 124}},  // the last column is cut at the client edge
        {5, 1, {}},                  // outside the grid
        {-1, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Grid->CellRect(c.Col, c.Row), c.Expected) << c.Col << "," << c.Row;
    EXPECT_EQ(Grid->BoxRect(1, 1, 2, 2), TRect(65, 25, 194, 74));
}

TEST_F(Geometry, HiddenColumnsTakeNoRoomAndNoLine) {
    Grid->SetColWidths(2, -1);
    EXPECT_TRUE(Grid->CellRect(2, 1).IsEmpty());
    EXPECT_EQ(Grid->CellRect(3, 1), TRect(130, 25, 194, 49));
    EXPECT_EQ(Grid->MouseCoord(140, 30), TGridCoord(3, 1));
    // A zero width keeps its line.
    Grid->SetColWidths(2, 0);
    EXPECT_EQ(Grid->CellRect(3, 1), TRect(131, 25, 195, 49));
}

TEST_F(Geometry, LineWidthAndLineOptionsChangeThePitch) {
    Grid->SetGridLineWidth(3);
    EXPECT_EQ(Grid->CellRect(1, 1), TRect(67, 27, 131, 51));
    // Without vertical lines the columns touch; rows keep their lines.
    Grid->SetOptions(Grid->GetOptions() - goFixedVertLine - goVertLine);
    EXPECT_EQ(Grid->CellRect(1, 1), TRect(64, 27, 128, 51));
}

TEST_F(Geometry, ScrolledCellsLeaveTheView) {
    Grid->SetColCount(10);
    Grid->SetLeftCol(3);
    EXPECT_TRUE(Grid->CellRect(1, 1).IsEmpty());
    EXPECT_TRUE(Grid->CellRect(2, 1).IsEmpty());
    EXPECT_EQ(Grid->CellRect(3, 1), TRect(65, 25, 129, 49));
    EXPECT_EQ(Grid->CellRect(0, 1), TRect(0, 25, 64, 49));  // fixed cells stay
    // A block from the fixed column over scrolled-out columns covers what is shown of it.
    EXPECT_EQ(Grid->BoxRect(0, 1, 3, 1), TRect(0, 25, 129, 49));
}

TEST_F(Geometry, MouseCoordFindsTheCellAndTreatsLinesAsTheCellBefore) {
    struct Case {
        Integer X, Y;
        TGridCoord Expected;
    } cases[] = {
        {0, 0, {0, 0}},     {63, 23, {0, 0}},  {64, 24, {0, 0}},  // the line belongs to the cell before
        {65, 25, {1, 1}},   {299, 110, {4, 4}},
        {100, 150, {-1, -1}},  // below the last row
        {-5, 10, {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Grid->MouseCoord(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(Geometry, VisibleCountsCountWholeCellsOnly) {
    EXPECT_EQ(Grid->GetVisibleColCount(), 3);  // columns 1 to 3; column 4 is cut
    EXPECT_EQ(Grid->GetVisibleRowCount(), 4);
    Grid->SetRowCount(20);
    EXPECT_EQ(Grid->GetVisibleRowCount(), 7);  // 25 + 7 × 25 = 200: the last line may fall outside
    Grid->SetDefaultRowHeight(40);
    EXPECT_EQ(Grid->GetVisibleRowCount(), 3);
}

TEST_F(Geometry, FixedCountsAreCheckedAgainstTheGrid) {
    EXPECT_THROW(Grid->SetFixedCols(5), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetFixedRows(-1), EInvalidGridOperation);
    Grid->SetColCount(1);  // fewer columns than fixed ones: the fixed count follows
    EXPECT_EQ(Grid->GetFixedCols(), 0);
    EXPECT_THROW(Grid->SetColWidths(3, 10), EInvalidGridOperation);
}

TEST_F(Geometry, ExtentsKeepTheirValuesWhenTheGridGrowsAndDefaultsReset) {
    Grid->SetColWidths(1, 100);
    Grid->SetColCount(8);
    EXPECT_EQ(Grid->GetColWidths(1), 100);
    EXPECT_EQ(Grid->GetColWidths(7), 64);
    Grid->SetDefaultColWidth(50);
    EXPECT_EQ(Grid->GetColWidths(1), 50);
}

TEST(EditMask, TranslatesToTheNativeSyntax) {
    struct Case {
        const char* Mask;
        const char* Expected;
    } cases[] = {
        {"", ""},
        {"!99/99/0000;1;_", "00/00/9999;_"},
        {"LLL-000;0;*", "AAA-999;*"},
        {"cC\\0;1;_", "xX\\0;_"},
        {">aaa", ">nnn;_"},
        {"(999) 000-0000;1; ", "(000) 999-9999; "},
        {"Hd;1;_", "\\H\\d;_"},  // letters the native syntax reserves are literals here
    };
    for (const Case& c : cases) EXPECT_EQ(EditMaskToInputMask(c.Mask), c.Expected) << c.Mask;
}

}  // namespace
}  // namespace vesk::gridtest
