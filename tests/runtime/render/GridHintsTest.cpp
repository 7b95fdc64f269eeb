// Hints of the grid's areas, tooltips over cut cell text, OnCellHint, and the hint cycle.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "platform/controls/Forms.h"
#include "tests/runtime/support/GridFixture.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {
namespace {

// Asks the grid for hints with the messages an application sends and checks the text, rectangle,
// position and timing it answers. Ask fills a THintInfo, which the grid changes in place, and
// returns it with the result: 0 lets the hint window appear, 1 keeps it away. Pause takes no
// point, so it answers for the place asked last and has to follow Ask. The fixture collects the
// OnCellHint calls. The last two tests send a mouse move instead and let manual timers open the
// real window.
struct THintAnswer {
    LRESULT Result;
    THintInfo Info;
};

// Asks the grid as the application's hint cycle does.
THintAnswer Ask(TVeskCustomDBGrid* g, TPoint p) {
    THintInfo info;
    info.HintControl = g;
    info.CursorPos = p;
    // The starting values are those of the whole control; the grid narrows the rectangle to the
    // cell and replaces text and window class where it has something to say.
    info.CursorRect = g->GetClientRect();
    info.HintPos = g->ClientToScreen({p.X, p.Y + 20});
    info.HintMaxWidth = Screen->GetWidth();
    info.HintStr = g->GetHint();
    info.HideTimeout = Application->GetHintHidePause();
    info.HintWindowClass = THintWindow::StaticClass();
    const LRESULT r = g->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return {r, info};
}

Integer Pause(TVeskCustomDBGrid* g) {
    // No pause set in these tests has this value, so getting 777 back means that the grid left the
    // pause alone.
    Integer pause = 777;
    g->Perform(CM_HINTSHOWPAUSE, 0, reinterpret_cast<LPARAM>(&pause));
    return pause;
}

TPoint Center(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Hint rectangles take in the grid lines right of and below a cell, which CellRect leaves out.
TRect WithLines(TVeskCustomDBGrid* g, TRect r) {
    r.Right += g->GetColLineWidth();
    r.Bottom += g->GetRowLineWidth();
    return r;
}

// The size the tooltip's own window gives it.
TRect TooltipSize(const THintInfo& info) {
    // Made from the class the grid put into the answer and measured with the answer's own width,
    // text and data, so the size is that of the real tooltip.
    THintWindow* w = dynamic_cast<THintWindow*>(info.HintWindowClass->NewComponent(Application));
    EXPECT_NE(w, nullptr);
    const TRect r = w->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    w->Free();
    return r;
}

class GridHints : public ::testing::Test {
protected:
    void SetUp() override {
        // Three different times, so that the value in an answer tells which setting it came from.
        Application->SetHintPause(500);
        Application->SetHintShortPause(50);
        Application->SetHintHidePause(2500);
        G->SetHint("grid");
        G->FindColumn("NAME")->GetTitle()->SetHint("Who it is");
        G->SetFillerHint("filler");
        G->SetIndicatorHint("row");
        G->OnCellHint = [this](TObject* Sender, TVeskColumn* Column, int Index, THintCell Cell, String& Text) {
            EXPECT_EQ(Sender, G);
            Calls.push_back({Column, Index, Cell, Text});
        };
        F.Pump();
    }
    // Turns the column index into the raw column, which also counts the indicator; row 0 holds the
    // titles, row 1 the first record.
    TRect Cell(const char* Name, int Row) { return G->CellRect(G->DataToRawColumn(G->FindColumn(Name)->GetIndex()), Row); }

    struct TCall {
        TVeskColumn* Column;
        int Index;
        THintCell Cell;
        String Text;
    };
    TGridFixture F{3};
    TVeskDBGrid* G = F.Grid;
    std::vector<TCall> Calls;
};

TEST_F(GridHints, TitlesFillerAndIndicatorWithTheDefaultOptions) {
    struct {
        TRect Cell;
        String Text;
        THintCell HintCell;
        int Index;  // titles are below the (empty) header rows
    } cases[] = {
        {Cell("NAME", 0), "Who it is", hcTitle, -1},
        {Cell("CITY", 0), "CITY", hcTitle, -1},  // no hint: the caption
        {G->CellRect(0, 0), "filler", hcFiller, 0},
    };
    for (const auto& c : cases) {
        Calls.clear();
        const THintAnswer a = Ask(G, Center(c.Cell));
        EXPECT_EQ(a.Result, 0) << c.Text;
        EXPECT_EQ(a.Info.HintStr, c.Text);
        EXPECT_EQ(a.Info.CursorRect, WithLines(G, c.Cell)) << c.Text;
        EXPECT_EQ(G->GetHint(), c.Text);
        EXPECT_EQ(Pause(G), 500);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].Cell, c.HintCell);
        EXPECT_EQ(Calls[0].Index, c.Index);
    }
    // The indicator of a data row has nothing to say, and asks for the short pause.
    const THintAnswer a = Ask(G, Center(G->CellRect(0, 1)));
    EXPECT_EQ(a.Result, 1);
    EXPECT_EQ(Pause(G), 50);

    // Title hints not shown in a window still become the grid's hint until the mouse leaves.
    G->SetHintOptions(G->GetHintOptions() - hoShowTitleHints);
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 0))).Result, 1);
    EXPECT_EQ(G->GetHint(), "Who it is");
    EXPECT_EQ(Pause(G), 50);
    G->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(G->GetHint(), "grid");
    EXPECT_EQ(G->GetGridHint(), "grid");
    // With the mouse gone the grid no longer answers for a cell, so the pause keeps its starting
    // value.
    EXPECT_EQ(Pause(G), 777);
}

TEST_F(GridHints, HeaderRowsAndTheCaptionBelowThem) {
    TVeskColumn* name = G->FindColumn("NAME");
    TVeskColumn* city = G->FindColumn("CITY");
    // Equal first parts in neighbouring columns merge into one header cell, "People", with "Who"
    // and "Where" in the row below.
    name->GetTitle()->SetHeader("People|Who");
    name->GetTitle()->SetHeaderHint("All of them");
    city->GetTitle()->SetHeader("People|Where");
    name->SetWidth(60);
    city->SetWidth(60);
    F.Pump();
    const int h = G->GetHeaderRowHeight();
    ASSERT_GT(h, 0);
    const TRect n = Cell("NAME", 0), c = Cell("CITY", 0);

    // The merged first row: its hint, over the whole visible part of the merged cell.
    THintAnswer a = Ask(G, {c.Left + 3, c.Top + h / 2});
    EXPECT_EQ(a.Result, 0);
    EXPECT_EQ(a.Info.HintStr, "People");  // CITY has no header hint: its caption
    // The same merged cell, but with the mouse over NAME, whose header hint is used; over CITY it
    // was the header's text. The rectangle spans both columns and is one header row high.
    a = Ask(G, {n.Left + 3, n.Top + h / 2});
    EXPECT_EQ(a.Info.HintStr, "All of them");
    EXPECT_EQ(a.Info.CursorRect, TRect(n.Left, n.Top, c.Right + G->GetColLineWidth(), n.Top + h));
    // Second row of CITY.
    a = Ask(G, {c.Left + 3, c.Top + h + h / 2});
    EXPECT_EQ(a.Info.HintStr, "Where");
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[2].Cell, hcHeader);
    EXPECT_EQ(Calls[2].Index, 1);
    EXPECT_EQ(Calls[2].Column, city);
    // Below the header rows: the caption area.
    a = Ask(G, {n.Left + 3, n.Bottom - 2});
    EXPECT_EQ(a.Info.HintStr, "Who it is");
    // The caption starts under the two header rows, so its rectangle leaves out the top 2 * h.
    EXPECT_EQ(a.Info.CursorRect.Top, n.Top + 2 * h);
    EXPECT_EQ(Calls.back().Cell, hcTitle);
    EXPECT_EQ(Calls.back().Index, -1);
}

// The title of an expanded object column spans its children: its hint covers that whole span,
// so that it stays while the mouse moves over it.
TEST(GridObjectHints, ExpandedParentTitleHintCoversItsSpan) {
    TGridFixture f(0, false);
    f.Source->SetDataSet(AddressDataSet(f.Form));
    f.Pump();
    TVeskDBGrid* g = f.Grid;
    TVeskColumn* parent = g->FindColumn("ADDR");
    parent->GetTitle()->SetHint("Address");
    TVeskColumn* master = nullptr;
    // Asked for a child at depth 0, the call stores in master the column whose title covers it
    // there, here the parent, and returns the whole span.
    TRect span = g->CalcTitleRect(g->FindColumn("ADDR.CITY"), 0, master);
    ASSERT_EQ(master, parent);
    span.Right += g->GetColLineWidth();
    span.Bottom += g->GetRowLineWidth();
    // Points near both ends and in the middle must get one and the same rectangle; a narrower one
    // would end the hint as the mouse crossed to the next child.
    for (const TPoint p : {TPoint{span.Left + 3, span.Top + 3}, Center(span), TPoint{span.Right - 4, span.Bottom - 3}}) {
        const THintAnswer a = Ask(g, p);
        EXPECT_EQ(a.Result, 0);
        EXPECT_EQ(a.Info.HintStr, "Address");
        EXPECT_EQ(a.Info.CursorRect, span) << p.X;
        EXPECT_TRUE(PtInRect(a.Info.CursorRect, p));
    }
}

TEST_F(GridHints, TooltipShowsOnlyForCutText) {
    TVeskColumn* name = G->FindColumn("NAME");
    name->SetWidth(200);
    F.Pump();
    const TPoint p = Center(Cell("NAME", 1));
    THintAnswer a = Ask(G, p);
    EXPECT_EQ(a.Result, 1);  // fits
    EXPECT_EQ(a.Info.HintStr, "Ann");
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Pause(G), 50);
    ASSERT_NE(a.Info.HintData, nullptr);
    EXPECT_STREQ(a.Info.HintWindowClass->Name, "TVeskHintWindow");

    // Exactly as wide as the text: still no tooltip; one pixel less cuts it.
    const TRect r = TooltipSize(a.Info);
    // The tooltip is 6 wider than its text, and the cell needs 2 beyond the text. With a text 20
    // wide the tooltip has 26, a column of 22 shows the text whole, and one of 21 cuts it.
    name->SetWidth(r.Width() - 6 + 2);
    F.Pump();
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 1))).Result, 1);
    name->SetWidth(r.Width() - 6 + 1);
    F.Pump();
    const TRect q = Cell("NAME", 1);
    a = Ask(G, Center(q));
    EXPECT_EQ(a.Result, 0);
    EXPECT_EQ(a.Info.HintStr, "Ann");
    EXPECT_EQ(a.Info.CursorRect, WithLines(G, q));
    EXPECT_EQ(a.Info.HintPos, G->ClientToScreen({q.Left - 1, q.Top - 1}));
    // Twice the 2500 that SetUp sets as the hide pause.
    EXPECT_EQ(a.Info.HideTimeout, 5000);

    G->SetHintOptions(G->GetHintOptions() + hoKeepShowToolTips);
    EXPECT_EQ(Ask(G, Center(q)).Info.HideTimeout, INT_MAX);
    name->SetWidth(200);
    G->SetHintOptions(G->GetHintOptions() + hoAlwaysShowToolTips);
    F.Pump();
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 1))).Result, 0);
    // A column without tooltips shows none.
    name->SetToolTips(false);
    a = Ask(G, Center(Cell("NAME", 1)));
    EXPECT_EQ(a.Result, 1);
    // With tooltips off for the column the text falls back to the grid's own hint, and the result
    // still holds the window back.
    EXPECT_EQ(a.Info.HintStr, "grid");
}

TEST_F(GridHints, TooltipPlacementAndFixedWidth) {
    TVeskColumn* name = G->FindColumn("NAME");
    G->OnColGetText = [name](TVeskColumn* Column, String& Text, TTextKind) {
        if (Column == name) Text = "a rather long name that is cut";
    };
    name->SetAlignment(taRightJustify);
    name->SetWidth(60);
    F.Pump();
    const TRect q = Cell("NAME", 2);
    THintAnswer a = Ask(G, Center(q));
    ASSERT_EQ(a.Result, 0);
    TRect r = TooltipSize(a.Info);
    // Right-aligned over the cell's text, one line.
    EXPECT_EQ(a.Info.HintPos.X + r.Width(), G->ClientToScreen({q.Right, 0}).X);
    EXPECT_EQ(a.Info.HintMaxWidth, Screen->GetWidth() - 6);
    const int oneLine = r.Height();

    // Fixed width wraps to the column.
    name->SetToolTipsWidth(ttFixedWidth);
    a = Ask(G, Center(q));
    EXPECT_EQ(a.Result, 0);
    // The column width less 3 and 2 leaves 55 for the text; the window adds its 6 and is 61 wide.
    EXPECT_EQ(a.Info.HintMaxWidth, 60 - 3 - 2);
    r = TooltipSize(a.Info);
    EXPECT_EQ(r.Width(), 60 - 3 - 2 + 6);
    EXPECT_GT(r.Height(), 2 * (oneLine - 2));

    // Word-wrapped columns of tall rows: as wide as the column, at the bottom of the cell.
    name->SetToolTipsWidth(ttAutoWidth);
    name->SetWordWrap(true);
    name->SetVAlignment(tvBottomJustify);
    // Six lines make the row higher than the tooltip, so there is room in which bottom alignment
    // can show; the assertion on the heights makes sure of it.
    G->SetLinesCount(6);
    F.Pump();
    const TRect tall = Cell("NAME", 1);
    a = Ask(G, Center(tall));
    EXPECT_EQ(a.Info.HintMaxWidth, 60);
    r = TooltipSize(a.Info);
    ASSERT_LT(r.Height(), tall.Height());
    EXPECT_EQ(a.Info.HintPos.Y, G->ClientToScreen({0, tall.Bottom - r.Height() - 2 - 1}).Y);
}

// One very long word: the tooltip is no wider than the work area and shows it on many lines.
TEST_F(GridHints, TooltipOfALongWordFitsTheWorkArea) {
    TVeskColumn* name = G->FindColumn("NAME");
    G->OnColGetText = [name](TVeskColumn* Column, String& Text, TTextKind) {
        if (Column == name) Text = String(3000, 'w');
    };
    for (TToolTipsWidth width : {ttAutoWidth, ttFixedWidth}) {
        name->SetToolTipsWidth(width);
        // For the fixed width the column itself is three screens wide, so the work area has to be
        // the limit, not the column.
        name->SetWidth(width == ttFixedWidth ? 3 * Screen->GetWidth() : 60);
        F.Pump();
        // Near the left edge, because the middle of a column three screens wide is far outside the
        // visible grid.
        const THintAnswer a = Ask(G, {Cell("NAME", 1).Left + 5, Center(Cell("NAME", 1)).Y});
        ASSERT_EQ(a.Result, 0) << width;
        const TRect r = TooltipSize(a.Info);
        EXPECT_LE(r.Width(), Screen->GetWorkAreaWidth()) << width;
        EXPECT_GT(r.Height(), 5 * G->GetCanvas()->TextHeight("W")) << width;
    }
}

TEST_F(GridHints, DataHintsAndIndicator) {
    G->SetHintOptions({hoDataHints, hoShowDataHints});
    // CITY has a hint of its own; NAME has none and so offers the cell's text, "Bob" in row 2.
    G->FindColumn("CITY")->SetHint("Where they live");
    struct {
        TRect Cell;
        String Text;
        THintCell HintCell;
    } cases[] = {
        {Cell("NAME", 2), "Bob", hcData},
        {Cell("CITY", 1), "Where they live", hcData},
        {G->CellRect(0, 1), "row", hcIndicator},
    };
    for (const auto& c : cases) {
        Calls.clear();
        const THintAnswer a = Ask(G, Center(c.Cell));
        EXPECT_EQ(a.Result, 0) << c.Text;
        EXPECT_EQ(a.Info.HintStr, c.Text);
        EXPECT_EQ(a.Info.CursorRect, WithLines(G, c.Cell));
        EXPECT_EQ(Pause(G), 500);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].Cell, c.HintCell);
    }
    // Titles are not asked for (no title hints): the grid's hint.
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 0))).Info.HintStr, "grid");

    // Tooltips and data hints: a column without tooltips gets its data hint.
    G->SetHintOptions({hoShowToolTips, hoDataHints});
    G->FindColumn("NAME")->SetToolTips(false);
    const THintAnswer a = Ask(G, Center(Cell("NAME", 2)));
    EXPECT_EQ(a.Result, 1);  // not shown in a window
    EXPECT_EQ(G->GetHint(), "Bob");
    EXPECT_EQ(Pause(G), 50);

    // Check box cells have no text for hints.
    G->FindColumn("NAME")->SetHint("");
    G->FindColumn("NAME")->SetCheckBox(true);
    G->SetHintOptions({hoDataHints, hoShowDataHints});
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 2))).Info.HintStr, "");
}

TEST_F(GridHints, OnCellHintHasTheLastWordAndItsFailureEmptiesTheHint) {
    G->OnCellHint = [](TObject*, TVeskColumn*, int, THintCell Cell, String& Text) {
        // Thrown while the hint is being asked for: the exception does not reach Ask, the text
        // becomes empty instead of "filler", and the grid's own hint is untouched.
        if (Cell == hcFiller) throw std::runtime_error("no");
        Text = "[" + Text + "]";
    };
    EXPECT_EQ(Ask(G, Center(Cell("NAME", 0))).Info.HintStr, "[Who it is]");
    const THintAnswer a = Ask(G, Center(G->CellRect(0, 0)));
    EXPECT_EQ(a.Info.HintStr, "");
    EXPECT_EQ(G->GetHint(), "");
    EXPECT_EQ(G->GetGridHint(), "grid");
}

TEST_F(GridHints, StreamingKeepsTheGridsOwnHint) {
    // Makes the title's text the current hint, a passing value that the stream must not pick up.
    Ask(G, Center(Cell("NAME", 0)));
    ASSERT_EQ(G->GetHint(), "Who it is");
    TMemoryStream bin;
    bin.WriteComponent(G);
    bin.SetPosition(0);
    TVeskDBGrid copy(nullptr);
    bin.ReadComponent(&copy);
    EXPECT_EQ(copy.GetHint(), "grid");
    EXPECT_EQ(copy.GetGridHint(), "grid");
}

TEST_F(GridHints, WithAllHintOptionsOffTheGridHintServesEverywhere) {
    // With no option chosen the grid leaves the message as Ask filled it: result 0, its own hint
    // and a pause of 777 come back, and OnCellHint is not called.
    G->SetHintOptions({});
    for (const TRect& r : {Cell("NAME", 0), Cell("CITY", 2), G->CellRect(0, 1)}) {
        const THintAnswer a = Ask(G, Center(r));
        EXPECT_EQ(a.Result, 0);
        EXPECT_EQ(a.Info.HintStr, "grid");
        EXPECT_EQ(Pause(G), 777);
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(GridHints, TheHintCycleShowsTheTooltipWindowOverACutCell) {
    // With manual timers the hint pause of 500 passes through AdvanceTimers, not by waiting;
    // ScopeExit brings the real timers back even when an ASSERT leaves the test early.
    SetManualTimers(true);
    ScopeExit realTimers([] { SetManualTimers(false); });
    G->SetShowHint(true);
    G->FindColumn("NAME")->SetWidth(12);
    F.Pump();
    const TRect q = Cell("NAME", 1);
    TMessage m{WM_MOUSEMOVE, 0, PointToLParam(Center(q)), 0};
    G->WindowProc(m);
    AdvanceTimers(500);
    THintWindow* w = Application->GetHintWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsShowing());
    EXPECT_STREQ(w->ClassType()->Name, "TVeskHintWindow");
    EXPECT_EQ(w->GetCaption(), "Ann");
    EXPECT_EQ(w->GetLeft(), G->ClientToScreen({q.Left - 1, 0}).X);
    // Application outlives the fixture, so the hint is ended here, before the grid is gone.
    G->Perform(CM_MOUSELEAVE, 0, 0);
    Application->CancelHint();
}

TEST_F(GridHints, TheTooltipWindowDrawsWrappedTextInTheColumnsFont) {
    SetManualTimers(true);
    ScopeExit realTimers([] { SetManualTimers(false); });
    G->SetShowHint(true);
    TVeskColumn* name = G->FindColumn("NAME");
    G->OnColGetText = [name](TVeskColumn* Column, String& Text, TTextKind) {
        if (Column == name) Text = "one two three four";
    };
    // Set on the column, not on the grid; the height check below measures with the same font, so
    // the tooltip window has to use it too.
    name->GetFont()->SetSize(16);
    name->SetToolTipsWidth(ttFixedWidth);
    name->SetWidth(70);
    F.Pump();
    TMessage m{WM_MOUSEMOVE, 0, PointToLParam(Center(Cell("NAME", 1))), 0};
    G->WindowProc(m);
    AdvanceTimers(500);
    THintWindow* w = Application->GetHintWindow();
    ASSERT_TRUE(w && w->IsShowing());
    // Makes the window paint at once, so that its back buffer holds the text when it is copied.
    w->Invalidate();
    w->Update();
    TBitmap shot;
    shot.SetImage(*GetBackBuffer(w->GetHandle()));
    TBitmap probe;
    probe.GetCanvas()->SetFont(name->GetFont());
    const int line = probe.GetCanvas()->TextHeight("Ag");
    // The outermost pixel on each side is left out, as a border there would count as ink.
    const TRect ink = InkBounds(shot, clInfoBk, TRect(1, 1, shot.GetWidth() - 1, shot.GetHeight() - 1));
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GT(ink.Height(), 2 * line);  // three lines or more, in the large font
    EXPECT_LE(ink.Right, shot.GetWidth() - 1);
    G->Perform(CM_MOUSELEAVE, 0, 0);
    Application->CancelHint();
}

}  // namespace
}  // namespace vesk::test
