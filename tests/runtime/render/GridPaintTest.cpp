// The grid's painting pipeline, read back from its back buffer: events and their order,
// highlight and selection colours, the indicator per record state, the fixed-cell looks.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tests/runtime/render/RenderSupport.h"
#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {
namespace {

// Cell rectangle of a data cell (raw coordinates of the fixture's grid).
TRect Cell(TGridFixture& f, int DataCol, int DataRow) {
    // Adding the title offset makes data row 0 the first row under the titles, so a DataRow of -1
    // names the title row. The loading test relies on that.
    return f.Grid->CellRect(f.Grid->DataToRawColumn(DataCol), f.Grid->GetTitleOffset() + DataRow);
}

// Parallel lists: entry i of each vector belongs to the same event, so note() must push to all
// four or the indexes drift apart.
struct TEventLog {
    std::vector<String> Events;
    std::vector<String> Names;  // NAME of the painted row as each event saw it
    std::vector<int> Offsets;   // DrawnRecordOffset inside the event
    std::vector<TRect> Rects;
};

// Installs three handlers that log one data column, so the log reads as one run of events per
// painted row. The handlers hold f and log by reference, and both must outlive any painting.
void Listen(TGridFixture& f, TEventLog& log, int DataCol) {
    TVeskDBGrid* g = f.Grid;
    auto note = [&f, &log, g](const char* what, const TRect& r) {
        log.Events.push_back(what);
        // Reads the dataset while the event runs, not afterwards. The name is right only if
        // painting has moved the link to the row being drawn.
        log.Names.push_back(f.DataSet->FieldByName("NAME")->GetAsString());
        log.Offsets.push_back(g->GetDrawnRecordOffset());
        log.Rects.push_back(r);
    };
    g->OnPaintColumnCell = [note, DataCol](TObject*, const TRect& r, int col, TVeskColumn*, bool, TSelections, TColor&,
                                           TFont*, TPersistent*&) {
        if (col == DataCol) note("paint", r);
    };
    // This event passes no column index, so the column is recognised by comparing its field with
    // the one the event brings.
    g->OnDrawDataCell = [note, &f, DataCol](TObject*, const TRect& r, TField* field, TGridDrawState) {
        if (field == f.Grid->GetColumns()->GetColumn(DataCol)->GetField()) note("data", r);
    };
    g->OnDrawColumnCell = [note, DataCol](TObject*, const TRect& r, int col, TVeskColumn*, TGridDrawState) {
        if (col == DataCol) note("column", r);
    };
}

// Runs each case on a fresh three-row grid: default drawing adds the "paint" event, and customised
// columns drop the "data" event. The current record is the middle row, so rows before and after it
// are both painted.
TEST(GridPaint, EventsFireInOrderForThePaintedRow) {
    struct Case {
        bool DefaultDrawing;
        bool Customised;
        std::vector<String> PerCell;
    } cases[] = {
        {true, false, {"paint", "data", "column"}},
        {false, false, {"data", "column"}},
        {true, true, {"paint", "column"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "default drawing " << c.DefaultDrawing << " customised " << c.Customised);
        TGridFixture f(3);
        f.Grid->SetDefaultDrawing(c.DefaultDrawing);
        if (c.Customised) f.Grid->GetColumns()->SetState(csCustomized);
        f.DataSet->SetRecNo(2);
        TEventLog log;
        Listen(f, log, 1);
        TBitmap bmp;
        Snapshot(f.Grid, bmp);
        // Fatal on a mismatch, because the loop derives the row from the index. With three events
        // per cell there are 9 entries, and entry 4 is row 4 / 3 = 1, event 4 % 3 = 1, "data".
        ASSERT_EQ(log.Events.size(), 3 * c.PerCell.size());
        const int active = f.Grid->GetDataLink()->GetActiveRecord();
        for (size_t i = 0; i < log.Events.size(); ++i) {
            const size_t row = i / c.PerCell.size();
            EXPECT_EQ(log.Events[i], c.PerCell[i % c.PerCell.size()]);
            EXPECT_EQ(log.Names[i], PeopleRows()[row].Name);
            // The offset is relative to the current record: with record 2 current, active is 1 and
            // rows 0, 1 and 2 report -1, 0 and 1.
            EXPECT_EQ(log.Offsets[i], int(row) - active);
            EXPECT_EQ(log.Rects[i], Cell(f, 1, int(row)));
        }
        // Back on the current record after painting.
        EXPECT_EQ(f.DataSet->GetRecNo(), 2);
        EXPECT_EQ(f.Grid->GetDrawnRecordOffset(), 0);
    }
}

TEST(GridPaint, HandlersCanAskForTheDefaultContent) {
    TGridFixture f(2);
    TVeskDBGrid* g = f.Grid;
    // With default drawing off the grid draws no cell content itself, so whatever appears in
    // columns 1 and 2 must come from the two default-draw calls in the handler below.
    g->SetDefaultDrawing(false);
    TBitmap bmp;
    const TRect cell = Cell(f, 1, 0);
    int paints = 0;
    g->OnPaintColumnCell = [&](TObject*, const TRect&, int col, TVeskColumn*, bool, TSelections, TColor& c, TFont*,
                               TPersistent*&) {
        if (col == 1) {
            ++paints;
            // The colour is passed by reference. Changing it here must affect the background that
            // DefaultDrawColumnCell goes on to fill.
            c = clYellow;
        }
    };
    g->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TVeskColumn* column, TGridDrawState state) {
        if (col == 1) g->DefaultDrawColumnCell(r, col, column, state);
        if (col == 2) g->DefaultDrawDataCell(r, column->GetField(), state);
    };
    Snapshot(g, bmp);
    EXPECT_EQ(paints, 2);    // once per row, from DefaultDrawColumnCell
    // Text covers part of the cell, so the test asks for more than half of it in yellow and,
    // separately, for some black.
    EXPECT_GT(CountPixels(bmp, clYellow, cell), cell.Width() * cell.Height() / 2);
    EXPECT_GT(CountPixels(bmp, clBlack, cell), 0);
    EXPECT_GT(CountPixels(bmp, clBlack, Cell(f, 2, 0)), 0);
}

TEST(GridPaint, WhileLoadingEveryCellShowsTheGridColour) {
    TGridFixture f(3);
    f.Grid->SetColor(clAqua);
    f.Grid->SetLoading(true);
    int events = 0;
    f.Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TVeskColumn*, TGridDrawState) { ++events; };
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    f.Grid->SetLoading(false);
    EXPECT_EQ(events, 0);
    // One cell of each kind: the top left corner, a title and a data cell. The count must equal
    // the full area, so a single pixel of text, line or edge would fail it.
    for (const TRect& r : {f.Grid->CellRect(0, 0), Cell(f, 1, -1), Cell(f, 1, 1)})
        EXPECT_EQ(CountPixels(bmp, clAqua, r), r.Width() * r.Height());
}

TEST(GridPaint, InactiveLinkFillsCellsAndFiresNoEvents) {
    TGridFixture f(3, false);
    // The colour differs from the grid's own, which shows that the fill comes from the column even
    // though there is no record to paint.
    f.Grid->GetColumns()->Add()->SetColor(clYellow);
    int events = 0;
    f.Grid->OnPaintColumnCell = [&](TObject*, const TRect&, int, TVeskColumn*, bool, TSelections, TColor&, TFont*,
                                    TPersistent*&) { ++events; };
    f.Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TVeskColumn*, TGridDrawState) { ++events; };
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(events, 0);
    const TRect r = Cell(f, 0, 0);
    EXPECT_EQ(CountPixels(bmp, clYellow, r), r.Width() * r.Height());
}

// A grid whose DrawCell a test may call.
class TProbeGrid : public TVeskDBGrid {
public:
    using TVeskDBGrid::TVeskDBGrid;
    using TVeskCustomDBGrid::DrawCell;
};

TEST(GridPaint, AnExceptionInAHandlerLeavesTheLinkOnTheCurrentRecord) {
    TGridFixture f(4);
    // Owned by the form, so the test does not delete it. It shares the fixture's data source but
    // has a link of its own, and that link is the one checked below.
    auto* g = new TProbeGrid(f.Form);
    g->SetParent(f.Form);
    g->SetBounds(0, 0, 300, 200);
    g->SetDataSource(f.Source);
    f.DataSet->SetRecNo(1);
    g->OnDrawColumnCell = [](TObject*, const TRect&, int, TVeskColumn*, TGridDrawState) {
        throw std::runtime_error("handler");
    };
    TCanvas* canvas = g->GetCanvas();
    TBitmap target(300, 200);
    // DrawCell is called directly here, outside any paint message, so the canvas has to be given a
    // device context to draw on.
    canvas->SetHandle(target.GetCanvas()->GetHandle());
    // Aims at data row 2 while row 0 is current, so the link has to move before the handler
    // throws. Without a restore on the exception path, the active record would stay at 2 and the
    // name would not be "Ann".
    EXPECT_THROW(g->DrawCell(1, g->GetTitleOffset() + 2, TRect(0, 0, 50, 18), {}), std::runtime_error);
    // The handle belongs to target, which is destroyed before the grid, so the canvas must let go
    // of it first.
    canvas->SetHandle(nullptr);
    EXPECT_EQ(g->GetDataLink()->GetActiveRecord(), 0);
    EXPECT_EQ(g->GetDrawnRecordOffset(), 0);
    EXPECT_EQ(f.DataSet->FieldByName("NAME")->GetAsString(), "Ann");
}

TEST(GridPaint, HighlightMultiSelectionAndDisabledText) {
    TGridFixture f(5);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    // Select record 4, then move to record 2. That leaves row 3 selected but not current, row 1
    // current but not selected, and row 0 neither, which the checks below tell apart.
    f.DataSet->SetRecNo(4);
    f.Grid->GetBookmarks()->SetCurrentRowSelected(true);
    f.DataSet->SetRecNo(2);
    ASSERT_EQ(f.Grid->GetBookmarks()->GetCount(), 1);
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    // A selected row is highlighted in every data cell, focused or not; other rows are not.
    for (int col = 0; col < 3; ++col) {  // the columns in view
        const TRect r = Cell(f, col, 3);
        EXPECT_GT(CountPixels(bmp, clHighlight, r), r.Width() * r.Height() / 2) << col;
        EXPECT_EQ(CountPixels(bmp, clHighlight, Cell(f, col, 0)), 0) << col;
    }
    // The selection shows in the selections of the painted cell too.
    std::vector<TSelections> seen;
    f.Grid->OnPaintColumnCell = [&](TObject*, const TRect&, int col, TVeskColumn*, bool, TSelections s, TColor&,
                                    TFont*, TPersistent*&) {
        // Logging one column gives one entry per row, so the index into seen is the data row.
        if (col == 0) seen.push_back(s);
    };
    Snapshot(f.Grid, bmp);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[1].Contains(slRowSelected));
    EXPECT_FALSE(seen[0].Contains(slRowSelected));
    EXPECT_TRUE(seen[3].Contains(slMultiSelected));
    EXPECT_FALSE(seen[2].Contains(slMultiSelected));
    // Disabled: grey text on normal and highlighted cells alike, no black text left.
    const TRect plain = Cell(f, 1, 0), marked = Cell(f, 1, 3);
    // Taken while the grid is still enabled. It proves that the cell has black text to lose,
    // otherwise the zero count after disabling would mean nothing.
    EXPECT_GT(CountPixels(bmp, clBlack, plain), 0);
    f.Grid->SetEnabled(false);
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(CountPixels(bmp, clBlack, plain), 0);
    EXPECT_GT(CountPixels(bmp, clGrayText, plain), 0);
    EXPECT_GT(CountPixels(bmp, clGrayText, marked), 0);
    EXPECT_GT(CountPixels(bmp, clHighlight, marked), 0);
}

TEST(GridPaint, FixedColumnsKeepTheFixedLookInSelectedRows) {
    TGridFixture f(3);
    f.Grid->SetFixedCols(1);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    f.DataSet->SetRecNo(2);
    f.Grid->GetBookmarks()->SetCurrentRowSelected(true);
    std::vector<std::pair<int, TSelections>> seen;
    f.Grid->OnPaintColumnCell = [&](TObject*, const TRect&, int col, TVeskColumn*, bool highlight, TSelections s,
                                    TColor&, TFont*, TPersistent*&) {
        // Packs column and highlight into one number: column 0 without highlight is 0, column 1
        // with highlight is 1 * 2 + 1 = 3. The offset test keeps just the current row, which is
        // also the selected one.
        if (f.Grid->GetDrawnRecordOffset() == 0) seen.push_back({col * 2 + highlight, s});
    };
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 0);  // the fixed column: not highlighted
    EXPECT_TRUE(seen[0].second.Contains(slCellFixed));
    EXPECT_EQ(seen[1].first, 3);  // the next one is
    const TRect fixed = Cell(f, 0, 1);
    EXPECT_EQ(CountPixels(bmp, clHighlight, fixed), 0);
    TRect inner = fixed;
    // Shrinks the area past the 3D edge, so that mostly the fixed colour and the text are counted.
    inner.Inflate(-2, -2);
    EXPECT_GT(CountPixels(bmp, f.Grid->GetFixedColor(), inner), inner.Width() * inner.Height() / 2);
    // The 3D edge lies on the cell's own border, not one pixel inside.
    EXPECT_EQ(PixelAt(bmp, fixed.Left + 3, fixed.Top), static_cast<TColor>(ColorToRGB(clBtnHighlight)));
}

TEST(GridPaint, IndicatorImagePerRecordState) {
    TGridFixture f(6);
    TVeskDBGrid* g = f.Grid;
    g->SetOptions(g->GetOptions() + dgMultiSelect + dgExtendedSelect);
    std::map<int, int> proposed;  // data row → index
    g->OnCalcImageIndex = [&](TObject*, TVeskColumn* column, int& index) {
        // A null column means the indicator cell. While a row is painted the link's active record
        // is that row, which makes it usable as the key.
        if (!column) proposed[g->GetDataLink()->GetActiveRecord()] = index;
    };
    auto paint = [&] {
        // Emptied before each paint, so an index left from an earlier state cannot satisfy a later
        // check.
        proposed.clear();
        TBitmap bmp;
        Snapshot(g, bmp);
    };
    f.DataSet->SetRecNo(3);
    g->GetBookmarks()->SetCurrentRowSelected(true);  // row 2: current and selected
    f.DataSet->SetRecNo(5);
    g->GetBookmarks()->SetCurrentRowSelected(true);  // row 4: selected
    f.DataSet->SetRecNo(2);
    g->SetSelectionAnchor(f.DataSet->GetBookmarkStr());  // row 1: anchor
    f.DataSet->SetRecNo(6);
    g->SetSelectionAnchor(String());
    f.DataSet->SetRecNo(3);
    paint();
    // Row 2 is current and selected and gives 4, row 4 is selected but not current and gives 3,
    // and plain rows give -1, no image.
    EXPECT_EQ(proposed, (std::map<int, int>{{0, -1}, {1, -1}, {2, 4}, {3, -1}, {4, 3}, {5, -1}}));
    f.DataSet->SetRecNo(5);
    g->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->SetRecNo(2);
    g->SetSelectionAnchor(f.DataSet->GetBookmarkStr());  // anchor not selected, not current
    f.DataSet->SetRecNo(1);
    paint();
    // Row 0 is now current but not selected, so it gets the plain arrow; row 1 is the anchor and
    // nothing else.
    EXPECT_EQ(proposed[0], 0);
    EXPECT_EQ(proposed[1], 6);
    f.DataSet->Edit();
    paint();
    EXPECT_EQ(proposed[0], 1);  // the I-beam, selected or not
    // Ends the edit before the record changes, so the next paint sees browsing state again.
    f.DataSet->Cancel();
    f.DataSet->SetRecNo(5);
    g->SetSelectionAnchor(f.DataSet->GetBookmarkStr());
    f.DataSet->SetRecNo(1);
    paint();
    // Row 4 is still selected from the start of the test and is now the anchor as well, hence 7
    // and not the 6 of an unselected anchor.
    EXPECT_EQ(proposed[4], 7);
    f.DataSet->Insert();
    paint();
    // Looks the row up through the link, so the check does not depend on where the inserted record
    // is shown.
    EXPECT_EQ(proposed[f.Grid->GetDataLink()->GetActiveRecord()], 2);
    f.DataSet->Cancel();
    // The indicator row is a raw grid row and counts the title rows; the active record does not.
    EXPECT_EQ(g->GetActiveIndicatorRow(), g->GetTitleOffset() + g->GetDataLink()->GetActiveRecord());
}

// Pixels of the indicator cell of a data row that are neither the fixed colour nor its edges.
int IndicatorInk(TGridFixture& f, TBitmap& bmp, int DataRow) {
    TRect r = f.Grid->CellRect(0, f.Grid->GetTitleOffset() + DataRow);
    // Drops a two-pixel rim so that cell edges do not count as ink. A result of 0 then means that
    // no image was drawn.
    r.Inflate(-2, -2);
    return r.Width() * r.Height() - CountPixels(bmp, f.Grid->GetFixedColor(), r);
}

TEST(GridPaint, IndicatorDrawingAndSwallowedCalcExceptions) {
    TGridFixture f(3);
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    EXPECT_GT(IndicatorInk(f, bmp, 0), 0);
    EXPECT_EQ(IndicatorInk(f, bmp, 1), 0);
    // The handler may change the index; one that throws gives no image and no error.
    f.Grid->OnCalcImageIndex = [](TObject*, TVeskColumn*, int& index) {
        // Row 0 is current and proposes index 0, so it throws and loses its image, while row 1 is
        // given index 3 and gains one. The two rows swap their earlier results.
        if (index == 0) throw std::runtime_error("calc");
        index = 3;
    };
    EXPECT_NO_THROW(Snapshot(f.Grid, bmp));
    EXPECT_EQ(IndicatorInk(f, bmp, 0), 0);
    EXPECT_GT(IndicatorInk(f, bmp, 1), 0);
    // Mark off: nothing drawn, the handler still asked.
    int calls = 0;
    f.Grid->OnCalcImageIndex = [&](TObject*, TVeskColumn*, int&) { ++calls; };
    f.Grid->SetOptions(f.Grid->GetOptions() + dgIndicatorMarkOff);
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(IndicatorInk(f, bmp, 0), 0);
    // The handler counts calls for any column, so 3 means one call per row for the indicator and
    // none for the data columns.
    EXPECT_EQ(calls, 3);
}

TEST(GridPaint, FineStylesRaiseTheGridLineNextToFixedCells) {
    TGridFixture f(2);
    const TColor shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    for (TFixedStyle style : {fsDefault, fsSoft, fsNice, fsFlat, fsFine, fsMild}) {
        f.Grid->SetFixedStyle(style);
        f.Pump();
        TBitmap bmp;
        Snapshot(f.Grid, bmp);
        const TRect r = f.Grid->CellRect(0, f.Grid->GetTitleOffset());
        // Right is exclusive, so this pixel lies just outside the cell, on the vertical grid line;
        // Bottom gives the horizontal line in the same way.
        const TColor line = PixelAt(bmp, r.Right, (r.Top + r.Bottom) / 2);
        const bool fine = style == fsFine || style == fsMild;
        // Compares two booleans, so the four other styles fail if they do paint the line in the
        // shadow colour.
        EXPECT_EQ(line == shadow, fine) << "style " << style;
        EXPECT_EQ(PixelAt(bmp, (r.Left + r.Right) / 2, r.Bottom) == shadow, fine) << "style " << style;
    }
}

TEST(GridPaint, FillerImageFollowsFillerIndex) {
    TGridFixture f(2);
    // Repaints with the given index and counts the pixels in the top left corner cell that differ
    // from the filler colour. The two-pixel rim is left out, so edges do not count.
    auto fillerInk = [&](int index) {
        f.Grid->SetFillerIndex(index);
        TBitmap bmp;
        Snapshot(f.Grid, bmp);
        TRect r = f.Grid->CellRect(0, 0);
        r.Inflate(-2, -2);
        return r.Width() * r.Height() - CountPixels(bmp, f.Grid->GetFillerColor(), r);
    };
    EXPECT_GT(fillerInk(-7), 0);  // the default down arrow
    EXPECT_GT(fillerInk(-2), 0);  // the current-row arrow
    EXPECT_EQ(fillerInk(-1), 0);
    EXPECT_EQ(fillerInk(0), 0);   // no title images
}

TEST(GridPaint, ImageAndCheckBoxColumns) {
    TGridFixture f(3);
    TImageList images(nullptr, 8, 8);
    TBitmap strip;
    Paint(strip, 24, 8, clRed);
    strip.GetCanvas()->GetBrush()->SetColor(clLime);
    strip.GetCanvas()->FillRect(TRect(8, 0, 16, 8));
    strip.GetCanvas()->GetBrush()->SetColor(clBlue);
    strip.GetCanvas()->FillRect(TRect(16, 0, 24, 8));
    // The 24 by 8 strip is cut into three 8 by 8 images: 0 red, 1 lime, 2 blue. One image drawn
    // whole and unscaled is therefore 64 pixels of its colour.
    images.Add(&strip, nullptr);
    TVeskColumn* id = f.Grid->FindColumn("ID");
    id->SetImages(&images);  // ID 1, 2, 3 → images 1 (lime), 2 (blue), none
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(CountPixels(bmp, clLime, Cell(f, 0, 0)), 64);
    EXPECT_EQ(CountPixels(bmp, clBlue, Cell(f, 0, 1)), 64);
    EXPECT_EQ(CountPixels(bmp, clRed, Cell(f, 0, 2)) + CountPixels(bmp, clLime, Cell(f, 0, 2)), 0);
    EXPECT_GT(CountPixels(bmp, clBlack, Cell(f, 0, 2)), 0);  // no image: the text
    // The handler may take the image away (text instead) and the index hook may change it.
    f.Grid->OnCalcImageIndex = [](TObject*, TVeskColumn* c, int& index) {
        // The null test leaves the indicator's index alone; data cells all get the red image.
        if (c) index = 0;
    };
    f.Grid->OnPaintColumnCell = [](TObject*, const TRect&, int col, TVeskColumn*, bool, TSelections, TColor&, TFont*,
                                   TPersistent*& image) {
        // The image is passed by reference, and clearing it makes the cell fall back to its text.
        // Both hooks are active in the next snapshot, so the index is chosen first and the image
        // then dropped.
        if (col == 0 && image) image = nullptr;
    };
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(CountPixels(bmp, clRed, Cell(f, 0, 0)), 0);
    EXPECT_GT(CountPixels(bmp, clBlack, Cell(f, 0, 0)), 0);
    f.Grid->OnPaintColumnCell = nullptr;
    Snapshot(f.Grid, bmp);
    // Row 1 showed blue before. Red here proves that the index hook works once the paint handler
    // is gone.
    EXPECT_EQ(CountPixels(bmp, clRed, Cell(f, 0, 1)), 64);
    // Check boxes: checked, unchecked and neither are three different pictures.
    f.Grid->OnCalcImageIndex = nullptr;
    // The list is declared after the fixture and so is destroyed before it. The column must not
    // keep pointing at it.
    id->SetImages(nullptr);
    TVeskColumn* city = f.Grid->FindColumn("CITY");
    city->SetCheckBox(true);
    // The first value means checked and the second unchecked. The third row's city matches
    // neither, which gives the third picture.
    city->SetCheckBoxValues("Oslo;Rome");
    EXPECT_EQ(city->GetCheckBoxValues(), "Oslo;Rome");
    Snapshot(f.Grid, bmp);
    // Collects the pixels of a cell in the CITY column from the latest snapshot, row by row, so
    // whole pictures can be compared as vectors.
    auto cellPixels = [&](int row) {
        std::vector<TColor> px;
        const TRect r = Cell(f, 2, row);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) px.push_back(PixelAt(bmp, x, y));
        return px;
    };
    EXPECT_NE(cellPixels(0), cellPixels(1));
    EXPECT_NE(cellPixels(1), cellPixels(2));
    EXPECT_NE(cellPixels(0), cellPixels(2));
}

TEST(GridPaint, SuppressRTLColumnsGetTheirCellUnmirrored) {
    // Declared before the fixture, so the locale flag is put back after the grid is gone, even
    // when an assertion ends the test early.
    TRestoreGuard<bool> middleEast(SysLocale.MiddleEast, true);
    TGridFixture f(2);
    f.Grid->SetBiDiMode(bdRightToLeft);
    f.Grid->FindColumn("CITY")->SetSuppressRTL(true);
    std::map<int, TRect> rects;
    f.Grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TVeskColumn*, TGridDrawState) {
        // Keeps the rectangles of the current row, one for each column index.
        if (f.Grid->GetDrawnRecordOffset() == 0) rects[col] = r;
    };
    TBitmap bmp;
    Snapshot(f.Grid, bmp);
    const int w = f.Grid->GetClientWidth();
    const TRect name = Cell(f, 1, 0), city = Cell(f, 2, 0);  // window coordinates
    // A mirrored grid paints in logical coordinates; the SuppressRTL cell in window ones.
    EXPECT_EQ(rects[1], TRect(w - name.Right, name.Top, w - name.Left, name.Bottom));
    EXPECT_EQ(rects[2].Right, city.Right);  // window coordinates (the cell runs past the client's left)
    EXPECT_LE(rects[2].Left, city.Left);
    // Its text reads left to right at the physical left of the cell.
    const TRect ink = InkBounds(bmp, clWindow, city);
    EXPECT_LT(ink.Left - city.Left, 5);
    // Painting must leave no right-to-left text flag behind on the canvas, or later drawing would
    // inherit it.
    EXPECT_EQ(f.Grid->GetCanvas()->GetTextFlags(), 0);
}

TEST(GridPaint, FirstEraseAfterAResizeIsSkipped) {
    TGridFixture f(2);
    f.Grid->SetControlStyle(f.Grid->GetControlStyle() - csOpaque);  // so that an erase shows
    // The resize is what makes the grid skip the next erase; the order of this call and the two
    // messages is the point of the test.
    f.Grid->SetBounds(0, 0, 300, 200);
    TBitmap target;
    Paint(target, 400, 300, clRed);
    HDC dc = target.GetCanvas()->GetHandle();
    // WM_ERASEBKGND carries the device context in wParam, so the erase can be aimed at the red
    // bitmap and its effect counted.
    SendMessage(f.Grid->GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(CountPixels(target, clRed), 400 * 300);
    SendMessage(f.Grid->GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // The bitmap is larger than the 300 by 200 grid and may stay red outside it, so the check asks
    // for fewer red pixels, not for none.
    EXPECT_LT(CountPixels(target, clRed), 400 * 300);
}

}  // namespace
}  // namespace vesk::test
