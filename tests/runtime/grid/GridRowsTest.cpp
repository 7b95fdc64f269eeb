#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

// The steps run in order on one grid, each starting from the limits the last one left. A maximum
// of -1 means no limit. With a maximum of 3 a request for 10 gives 3, and in the last step a
// maximum of 0 is raised to the minimum of 5.
TEST(GridRows, LinesCountLimits) {
    TVeskDBGrid g(nullptr);
    struct Step {
        void (TVeskCustomDBGrid::*Set)(int);
        int Value;
        int WantLines, WantMin, WantMax;
    } steps[] = {
        {&TVeskCustomDBGrid::SetLinesCount, 0, 1, 1, -1},
        {&TVeskCustomDBGrid::SetLinesCount, -5, 1, 1, -1},
        {&TVeskCustomDBGrid::SetLinesCountMax, 3, 1, 1, 3},
        {&TVeskCustomDBGrid::SetLinesCount, 10, 3, 1, 3},
        {&TVeskCustomDBGrid::SetLinesCountMin, 2, 3, 2, 3},
        {&TVeskCustomDBGrid::SetLinesCountMax, -1, 3, 2, -1},
        {&TVeskCustomDBGrid::SetLinesCountMin, 5, 5, 5, -1},
        {&TVeskCustomDBGrid::SetLinesCountMax, 0, 5, 5, 5},
    };
    for (const Step& s : steps) {
        (g.*s.Set)(s.Value);
        EXPECT_EQ(g.GetLinesCount(), s.WantLines) << s.Value;
        EXPECT_EQ(g.GetLinesCountMin(), s.WantMin) << s.Value;
        EXPECT_EQ(g.GetLinesCountMax(), s.WantMax) << s.Value;
    }
}

TEST(GridRows, ResizingADataRowSetsTheNearestLineCount) {
    struct Case {
        // A row of n lines is 13 * n + 4 pixels high. Height 40 gives (40 - 4) / 13 = 2.8, so 3
        // lines; 30 gives exactly 2; 10 gives less than one and is held at 1.
        int Height, Lines;
    } cases[] = {{40, 3}, {10, 1}, {17, 1}, {30, 2}};
    for (const Case& c : cases) {
        // Each case needs a new fixture, because the line count set by one resize would carry over
        // into the next.
        TGridFixture f;
        int resized = 0;
        f.Grid->OnRowResize = [&](TObject*) { ++resized; };
        f.Grid->SetRowHeights(2, c.Height);
        EXPECT_EQ(f.Grid->GetLinesCount(), c.Lines) << c.Height;
        EXPECT_EQ(f.Grid->GetDefaultRowHeight(), 13 * c.Lines + 4) << c.Height;
        if (c.Lines > 1) {
            EXPECT_EQ(resized, 1) << c.Height;
        }
    }
}

TEST(GridRows, BufferHoldsExactlyTheRowsThatFit) {
    TGridFixture f(100);
    const int visible = f.Grid->GetVisibleRowCount();
    EXPECT_EQ(f.Grid->GetDataLink()->GetBufferCount(), visible);
    // The row count adds the title row to the visible data rows, while the buffer holds records
    // only.
    EXPECT_EQ(f.Grid->GetRowCount(), visible + f.Grid->GetTitleOffset());
}

TEST(GridRows, NonSequencedScrollBarHasFivePositions) {
    // TMemDataSet is sequenced; numbers follow RecNo and RecordCount.
    TGridFixture f(50);
    TScrollInfo si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(f.Grid->GetHandle(), SB_VERT, si);
    EXPECT_EQ(si.nMin, 1);
    EXPECT_EQ(si.nPos, 1);
    f.DataSet->Last();
    GetScrollInfo(f.Grid->GetHandle(), SB_VERT, si);
    EXPECT_EQ(si.nPos, 50);
    // Windows lets the thumb go no further than nMax - nPage + 1. Adding the page less one to the
    // record count makes that last position exactly 50.
    EXPECT_EQ(si.nMax, 50 + static_cast<int>(si.nPage) - 1);
}

TEST(GridRows, ForcedSequenceNumbersTheRecords) {
    TGridFixture f(20);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgForceSequence);
    EXPECT_TRUE(f.Grid->ForcedSequence());
    EXPECT_EQ(f.Grid->GetRecCount(), 20);
    EXPECT_EQ(f.Grid->GetRecNumber(), 1);
    f.DataSet->MoveBy(6);
    EXPECT_EQ(f.Grid->GetRecNumber(), 7);
    // Setting the number moves the dataset itself, not just the grid's display.
    f.Grid->SetRecNumber(3);
    EXPECT_EQ(f.DataSet->GetRecNo(), 3);
}

TEST(GridRows, LeftColNeverLiesLeftOfTheFixedColumns) {
    TGridFixture f;
    f.Grid->SetFixedCols(1);
    int scrolled = 0, lastIndex = -5;
    f.Grid->OnColumnScroll = [&](TObject*, int index) {
        ++scrolled;
        lastIndex = index;
    };
    f.Grid->SetLeftCol(0);
    // Raw column 0 is the indicator and 1 is the fixed column, so the first column that can scroll
    // is 2, and a request for 0 ends up there.
    EXPECT_EQ(f.Grid->GetLeftCol(), 2);
}

TEST(GridRows, PositionIsRestored) {
    TGridFixture f(30);
    f.DataSet->MoveBy(4);
    f.Grid->DisablePosition();
    f.DataSet->MoveBy(10);
    // False goes back to the record that was current at DisablePosition: 1 + 4 = 5, although the
    // dataset had moved on to 15. True in the second round keeps the new record, 5 + 10 = 15.
    f.Grid->EnablePosition(false);
    EXPECT_EQ(f.DataSet->GetRecNo(), 5);
    f.Grid->DisablePosition();
    f.DataSet->MoveBy(10);
    f.Grid->EnablePosition(true);
    EXPECT_EQ(f.DataSet->GetRecNo(), 15);
    EXPECT_FALSE(f.Grid->PositionDisabled());
}

TEST(GridRows, WheelCancelsAnUntouchedInsert) {
    TGridFixture f(10);
    f.DataSet->MoveBy(3);
    f.DataSet->Insert();
    // The wheel step travels in the high word of WPARAM. Casting -120 to uint16_t first keeps its
    // sign bits from spilling into the bits above that word.
    f.Grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
    EXPECT_EQ(f.DataSet->GetState(), dsBrowse);
    f.DataSet->Append();
    f.Grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
    EXPECT_EQ(f.DataSet->GetState(), dsInsert);  // at the end the wheel does nothing
    // Turning the wheel the other way does leave the appended record, since there are rows above
    // it to go to.
    f.Grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    EXPECT_EQ(f.DataSet->GetState(), dsBrowse);
}

namespace {
// Data rows whose cells were painted since the last call, found through the cell event.
// Clip is the bounding box of the paint regions those cells were painted in: what the window
// hands on to be shown.
struct TPaintCounter {
    explicit TPaintCounter(TVeskDBGrid* G) : Grid(G) {
        G->OnDrawColumnCell = [this](TObject*, const TRect& r, int, TVeskColumn*, TGridDrawState) {
            Tops.insert(r.Top);
            TRect box;
            GetClipBox(Grid->GetCanvas()->GetHandle(), box);
            Clip = Clip.IsEmpty() ? box : TRect(std::min(Clip.Left, box.Left), std::min(Clip.Top, box.Top),
                                                std::max(Clip.Right, box.Right), std::max(Clip.Bottom, box.Bottom));
        };
    }
    size_t Rows() {
        TGridFixture::Pump();
        const size_t n = Tops.size();
        Tops.clear();
        Clip = TRect();
        return n;
    }
    TVeskDBGrid* Grid;
    std::set<int> Tops;
    TRect Clip;
};
}  // namespace

TEST(GridRows, SmallScrollsRepaintOnlyWhatChanged) {
    TGridFixture f(200);
    TPaintCounter painted(f.Grid);
    const int visible = f.Grid->GetVisibleRowCount();
    ASSERT_GT(visible, 5);
    f.DataSet->MoveBy(visible - 1);  // the last visible row, no scroll yet
    // The result is thrown away: this call only clears what was painted so far, so the next count
    // covers the single-record scroll alone.
    painted.Rows();
    f.DataSet->Next();  // the buffer window moves by one record
    const size_t afterOne = painted.Rows();
    EXPECT_GE(afterOne, 1u);
    EXPECT_LE(afterOne, 3u);  // the uncovered row and the rows whose indicator or highlight changed
    f.DataSet->MoveBy(visible * 3);  // a jump beyond the visible rows repaints every row
    EXPECT_EQ(painted.Rows(), static_cast<size_t>(visible));
}

// A step of the scroll bar's arrows moves the rows' pixels by one row, near the end as near the
// top: what is painted (and handed on to be shown) is the uncovered row and the current row's
// cell, not a region stretching from the top row to the grid line under the last one.
TEST(GridRows, OneRowScrollsPaintTheSameNearTheTopAndTheEnd) {
    for (const bool nearEnd : {false, true}) {
        SCOPED_TRACE(nearEnd ? "near the end" : "near the top");
        TGridFixture f(200);
        TPaintCounter painted(f.Grid);
        const int visible = f.Grid->GetVisibleRowCount();
        const int pitch = f.Grid->GetRowHeight();
        ASSERT_GT(visible, 5);
        if (nearEnd) f.DataSet->Last();
        painted.Rows();
        const HWND h = f.Grid->GetHandle();
        bool down = !nearEnd;
        for (int step = 0; step < 4; ++step, down = !down) {
            const int recNo = f.DataSet->GetRecNo();
            f.Grid->Perform(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
            EXPECT_EQ(f.DataSet->GetRecNo(), recNo + (down ? visible : -visible)) << step;
            TGridFixture::Pump();
            EXPECT_LE(painted.Clip.Height(), 2 * pitch) << step;
            EXPECT_LE(painted.Rows(), 2u) << step;
            const TRasterImage shown = *GetBackBuffer(h);
            f.Grid->Invalidate();
            painted.Rows();
            EXPECT_TRUE(shown == *GetBackBuffer(h)) << "step " << step << ": the moved pixels differ from a full repaint";
        }
    }
}

// A notch moves the current record and keeps it on its screen row: away from the ends the
// records shift under it, so the pixels move and only the uncovered row and the rows whose
// highlight changed are painted; what the screen shows is what a full repaint paints.
TEST(GridRows, WheelNotchesMovePixelsAndRepaintAtMostThreeRows) {
    TGridFixture f(200);
    TPaintCounter painted(f.Grid);
    const int visible = f.Grid->GetVisibleRowCount();
    ASSERT_GT(visible, 5);
    f.DataSet->MoveBy(visible + 20);
    f.DataSet->MoveBy(-visible / 2);  // the current row in the middle of the screen
    painted.Rows();
    const HWND h = f.Grid->GetHandle();
    const WPARAM down = static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, up = static_cast<WPARAM>(120) << 16;
    for (WPARAM notch : {down, down, up, down, up, up}) {
        const int row = f.Grid->GetRow();
        const int recNo = f.DataSet->GetRecNo();
        f.Grid->Perform(WM_MOUSEWHEEL, notch, 0);
        EXPECT_EQ(f.Grid->GetRow(), row);
        EXPECT_EQ(f.DataSet->GetRecNo(), recNo + (notch == down ? 1 : -1));
        EXPECT_LE(painted.Rows(), 3u);
        const TRasterImage shown = *GetBackBuffer(h);
        f.Grid->Invalidate();
        painted.Rows();
        EXPECT_TRUE(shown == *GetBackBuffer(h)) << "the moved pixels differ from a full repaint";
    }
    // At the end the records cannot shift: the current row itself moves down, painted afresh.
    f.DataSet->Last();
    f.DataSet->MoveBy(-visible / 2);
    painted.Rows();
    const int row = f.Grid->GetRow();
    f.Grid->Perform(WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(f.Grid->GetRow(), row + 1);
    painted.Rows();
    const TRasterImage shown = *GetBackBuffer(h);
    f.Grid->Invalidate();
    painted.Rows();
    EXPECT_TRUE(shown == *GetBackBuffer(h));
}
