/*
 * Checks text layout by drawing on a white bitmap and taking the bounds of the pixels that are no
 * longer white, or by letting DrawText measure without drawing. Expected positions are computed
 * from the canvas's own TextWidth and TextHeight, so they follow the font in use. Most drawing
 * goes through the fixture's Draw, which clears the bitmap first. Tests about measuring or
 * background fill call DrawText directly, because they need the changed rectangle or a brush that
 * Draw would reset.
 */
#include <gtest/gtest.h>

#include "platform/graphics/GdiUtils.h"
#include "tests/support/PixelProbe.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Keeps a bitmap, its canvas and the height of one text line. C points into Bmp and is valid as
// long as the bitmap lives.
class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paint(Bmp, 120, 60, clWhite);
        C = Bmp.GetCanvas();
        C->GetFont()->SetColor(clBlack);
        // A clear brush leaves the text background unpainted. A filled background would count as
        // ink and spoil the bounds.
        C->GetBrush()->SetStyle(bsClear);
        LineHeight = C->TextHeight("Wg");
    }
    // Returns the bounds of the ink that this one call leaves. The rectangle is passed by value,
    // so callers can reuse theirs whatever DrawText does to it, and the brush is cleared again
    // because tests and painting may have changed it.
    TRect Draw(const String& text, TRect r, Cardinal flags) {
        Paint(Bmp, 120, 60, clWhite);
        C->GetBrush()->SetStyle(bsClear);
        DrawText(C->GetHandle(), text, r, flags);
        return InkBounds(Bmp, clWhite);
    }
    TBitmap Bmp;
    TCanvas* C = nullptr;
    Integer LineHeight = 0;
};

}  // namespace

TEST_F(DrawTextTest, HorizontalAlignmentPlacesTheLine) {
    const TRect r(10, 5, 110, 25);
    const Integer w = C->TextWidth("HH");
    // The rectangle is 100 wide from 10 to 110. For a text 16 pixels wide the boxes would start at
    // 10, 94 and 52.
    const struct {
        Cardinal Flags;
        Integer BoxLeft;  // where the text box starts
    } cases[] = {
        {DT_LEFT, 10},
        {DT_RIGHT, 110 - w},
        {DT_CENTER, 10 + (100 - w) / 2},
    };
    for (const auto& c : cases) {
        const TRect ink = Draw("HH", r, c.Flags | DT_SINGLELINE | DT_NOPREFIX);
        ASSERT_FALSE(ink.IsEmpty()) << c.Flags;
        // Glyph ink sits inside the text box, within a pixel or two of its edges.
        EXPECT_GE(ink.Left, c.BoxLeft) << c.Flags;
        EXPECT_LE(ink.Left, c.BoxLeft + 2) << c.Flags;
        EXPECT_LE(ink.Right, c.BoxLeft + w) << c.Flags;
        EXPECT_GE(ink.Right, c.BoxLeft + w - 2) << c.Flags;
    }
}

TEST_F(DrawTextTest, VerticalAlignmentOfASingleLine) {
    const TRect r(0, 0, 120, 60);
    const TRect top = Draw("H", r, DT_SINGLELINE);
    const TRect mid = Draw("H", r, DT_SINGLELINE | DT_VCENTER);
    const TRect bottom = Draw("H", r, DT_SINGLELINE | DT_BOTTOM);
    // Taking differences cancels the gap between the top of the line and the top of the H. With a
    // line height of 13 the shifts would be 23 and 47.
    EXPECT_EQ(mid.Top - top.Top, (60 - LineHeight) / 2);
    EXPECT_EQ(bottom.Top - top.Top, 60 - LineHeight);
    // Without DT_SINGLELINE vertical centring does not apply.
    EXPECT_EQ(Draw("H", r, DT_VCENTER).Top, top.Top);
}

TEST_F(DrawTextTest, WordBreakWrapsAtSpacesAndCalcRectMeasures) {
    const String text = "alpha beta gamma";
    // One pixel too narrow for the first two words together, so each word has to go on a line of
    // its own.
    const Integer narrow = C->TextWidth("alpha beta") - 1;
    TRect calc(0, 0, narrow, 0);
    const Integer h = DrawText(C->GetHandle(), text, calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * LineHeight);
    EXPECT_EQ(calc.Bottom, 3 * LineHeight);
    // Measuring also pulls the right edge in from the wrap width to the widest line, here the
    // wider of the first and last words.
    EXPECT_EQ(calc.Right, C->TextWidth("gamma") > C->TextWidth("alpha") ? C->TextWidth("gamma") : C->TextWidth("alpha"));
    EXPECT_TRUE(InkBounds(Bmp, clWhite).IsEmpty());  // DT_CALCRECT draws nothing

    const TRect ink = Draw(text, {0, 0, narrow, 60}, DT_WORDBREAK);
    EXPECT_GT(ink.Bottom, 2 * LineHeight);
    EXPECT_LE(ink.Right, narrow);

    // An empty rectangle is enough for a single line: the width does not limit it and is set to
    // the full text width.
    TRect single(0, 0, 0, 0);
    DrawText(C->GetHandle(), text, single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.Right, C->TextWidth(text));
    EXPECT_EQ(single.Bottom, LineHeight);

    // Explicit breaks count as lines.
    TRect lines(0, 0, 100, 0);
    // The pair \r\n is one break, so there are two breaks and three lines, not four.
    EXPECT_EQ(DrawText(C->GetHandle(), "a\r\nb\nc", lines, DT_CALCRECT), 3 * LineHeight);
}

TEST_F(DrawTextTest, EndEllipsisKeepsTheTextInsideTheRectangle) {
    const String text = "A rather long caption";
    const TRect r(0, 0, C->TextWidth(text) / 2, 20);
    // DT_NOCLIP lets the overflow show. With clipping on, the ellipsis check below would pass even
    // if no text had been shortened.
    EXPECT_GT(Draw(text, r, DT_SINGLELINE | DT_NOCLIP).Right, r.Right);
    const TRect ink = Draw(text, r, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    EXPECT_LE(ink.Right, r.Right);
    // A lower bound as well: the text may fall short of the edge by about one wide character and
    // the dots, so cutting off far too much would fail.
    EXPECT_GT(ink.Right, r.Right - C->TextWidth("W..."));
    // Clipping alone also keeps it inside.
    EXPECT_LE(Draw(text, r, DT_SINGLELINE).Right, r.Right);
}

TEST_F(DrawTextTest, PrefixCharacters) {
    TRect a(0, 0, 0, 0), b(0, 0, 0, 0);
    DrawText(C->GetHandle(), "&File", a, DT_SINGLELINE | DT_CALCRECT);
    DrawText(C->GetHandle(), "&File", b, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // The marker takes no width unless DT_NOPREFIX makes it an ordinary character.
    EXPECT_EQ(a.Right, C->TextWidth("File"));
    EXPECT_EQ(b.Right, C->TextWidth("&File"));
    // The underline adds ink below the baseline of F.
    const TRect plain = Draw("File", {0, 0, 100, 20}, DT_SINGLELINE | DT_NOPREFIX);
    const TRect marked = Draw("&File", {0, 0, 100, 20}, DT_SINGLELINE);
    EXPECT_GT(marked.Bottom, plain.Bottom);
}

TEST_F(DrawTextTest, OpaqueBackgroundModeFillsBehindTheText) {
    // Giving the brush a colour makes it fill again after the clear style from SetUp. The
    // fixture's Draw is avoided here because it would set the clear style back.
    C->GetBrush()->SetColor(clYellow);  // background colour of the context
    TRect r(0, 0, 100, 20);
    DrawText(C->GetHandle(), "Wg", r, DT_SINGLELINE);
    // The fill covers the text's own cell, not the whole 100 x 20 rectangle.
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(0, 0, C->TextWidth("Wg"), LineHeight));
    Paint(Bmp, 120, 60, clWhite);
    C->GetBrush()->SetColor(clYellow);
    // The mode is set on the context after the brush colour and has to survive the next GetHandle
    // call, otherwise yellow would appear.
    SetBkMode(C->GetHandle(), TRANSPARENT);
    DrawText(C->GetHandle(), "Wg", r, DT_SINGLELINE);
    EXPECT_EQ(CountPixels(Bmp, clYellow), 0);
}

// Right to left: reading order puts the full stop of "W." on the left, and a mirrored surface
// puts left-aligned text at the device right.
TEST_F(DrawTextTest, RightToLeftReadingAndMirroredSurfaces) {
    // Gives the topmost inked row in the leftmost inked column, which tells whether a tall letter
    // or a low full stop comes first.
    auto firstInkColumnTop = [&](const TRect& ink) {
        for (Integer y = ink.Top; y < ink.Bottom; ++y)
            if (PixelAt(Bmp, ink.Left, y) != clWhite) return y;
        return ink.Bottom;
    };
    const TRect r(0, 0, 120, 20);
    const TRect ltr = Draw("W.", r, DT_SINGLELINE | DT_NOPREFIX);
    const Integer ltrTop = firstInkColumnTop(ltr);
    const TRect rtl = Draw("W.", r, DT_SINGLELINE | DT_NOPREFIX | DT_RTLREADING);
    const Integer rtlTop = firstInkColumnTop(rtl);
    EXPECT_LT(ltrTop, rtlTop - 4);  // W reaches the cap height; the stop sits on the baseline
    EXPECT_NEAR(ltr.Width(), rtl.Width(), 1);

    HDC dc = C->GetHandle();
    // The anisotropic mode comes first because extents are freely settable only in that mode. With
    // origin 120 and a horizontal extent of -1, device x is 120 - x: logical 0 lands on 120, and
    // logical 60 stays at 60.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 120, 0);
    SetWindowExtEx(dc, 1, 1);
    SetViewportExtEx(dc, -1, 1);
    const TRect mirrored = Draw("HH", {0, 0, 60, 20}, DT_LEFT | DT_SINGLELINE);
    EXPECT_GE(mirrored.Left, 60);
    EXPECT_LE(mirrored.Right, 120);
    EXPECT_GE(mirrored.Right, 120 - 2);
    // Right-aligned text ends at logical 60, which is also device 60, so its ink now starts there
    // and runs to the right.
    const TRect right = Draw("HH", {0, 0, 60, 20}, DT_RIGHT | DT_SINGLELINE);
    EXPECT_GE(right.Left, 60);
    EXPECT_LE(right.Left, 62);
}

TEST_F(DrawTextTest, ExpandTabs) {
    TRect plain(0, 0, 0, 0), tabs(0, 0, 0, 0);
    DrawText(C->GetHandle(), "a\tb", tabs, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    DrawText(C->GetHandle(), "ab", plain, DT_SINGLELINE | DT_CALCRECT);
    TTextMetric tm;
    GetTextMetrics(C->GetHandle(), tm);
    // Tab stops are eight average characters apart, so the letter after the tab starts no earlier
    // than the first stop.
    EXPECT_GE(tabs.Right, 8 * tm.tmAveCharWidth);
    EXPECT_GT(tabs.Right, plain.Right);
}
