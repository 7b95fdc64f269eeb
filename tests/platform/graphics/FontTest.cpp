/*
 * Checks how font descriptions turn into sizes, handles, installed families and drawn glyphs.
 * Metrics are read through a small bitmap's canvas, since text can be measured only with a font
 * selected there. Other tests work on font objects alone and cover shared handles and change
 * events. Two tests go down to pixels, to prove that glyphs and line decorations really appear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/GdiUtils.h"
#include "platform/graphics/GraphicsBackend.h"

using namespace vesk;

TEST(Font, SansAtMinusElevenMeasuresThirteenPixels) {
    TBitmap bmp(10, 10);
    TCanvas* c = bmp.GetCanvas();
    c->GetFont()->SetName("MS Sans Serif");
    c->GetFont()->SetHeight(-11);
    EXPECT_EQ(c->TextHeight("Wg"), 13);
    // A negative height excludes internal leading: 11 pixels at 96 dpi are 11 * 72 / 96 = 8.25
    // points, rounded to 8, while the full line is 13 pixels high.
    EXPECT_EQ(c->GetFont()->GetSize(), 8);
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetrics(c->GetHandle(), tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GT(c->TextWidth("WWW"), c->TextWidth("iii"));
    EXPECT_EQ(c->TextWidth(""), 0);
}

// Chinese and Japanese characters have glyphs of their own: with no font for them every
// character would come out as the same empty box.
TEST(Font, ChineseAndJapaneseTextFindsItsGlyphs) {
    // Draws one character on white and returns all 576 pixels row by row, so that two glyphs can
    // be compared as whole vectors.
    auto draw = [](const char* text) {
        TBitmap bmp(24, 24);
        TCanvas* c = bmp.GetCanvas();
        c->GetBrush()->SetColor(clWhite);
        c->FillRect(TRect(0, 0, 24, 24));
        c->GetFont()->SetName("MS Sans Serif");
        c->GetFont()->SetHeight(-16);
        c->GetFont()->SetColor(clBlack);
        c->TextOut(2, 2, text);
        std::vector<TColor> pixels;
        int ink = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                pixels.push_back(c->GetPixel(x, y));
                ink += c->GetPixel(x, y) != clWhite;
            }
        // Guards the comparisons below: a character that drew almost nothing would still differ
        // from the others.
        EXPECT_GT(ink, 10) << text;
        return pixels;
    };
    const auto sun = draw("日"), book = draw("本"), kana = draw("の"), han = draw("中");
    EXPECT_TRUE(sun != book) << "日 and 本 drawn alike";
    EXPECT_TRUE(kana != han) << "の and 中 drawn alike";
    EXPECT_TRUE(sun != han) << "日 and 中 drawn alike";
}

// Height is minus size * 96 / 72, rounded: 8 points give -10.67, so -11, and 10 points give
// -13.33, so -13. Backwards, 16 pixels are exactly 12 points.
TEST(Font, SizeAndHeightAt96Dpi) {
    TFont f;
    f.SetSize(8);
    EXPECT_EQ(f.GetHeight(), -11);
    f.SetSize(10);
    EXPECT_EQ(f.GetHeight(), -13);
    f.SetHeight(-16);
    EXPECT_EQ(f.GetSize(), 12);
}

TEST(Font, PositiveHeightIsTheCellHeight) {
    TBitmap bmp(10, 10);
    TCanvas* c = bmp.GetCanvas();
    c->GetFont()->SetHeight(20);
    // A positive height asks for the whole line including leading. One pixel of tolerance allows
    // for rounding in the scaled font.
    EXPECT_NEAR(c->TextHeight("Wg"), 20, 1);
}

TEST(Font, HandlesFollowTheDescription) {
    TFont a, b;
    // Two separate fonts with equal descriptions share one handle, so handles can be compared to
    // see whether fonts look the same.
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    b.SetColor(clRed);  // colour is not part of the handle
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    b.SetStyle({fsBold});
    EXPECT_NE(a.GetHandle(), b.GetHandle());
    a.Assign(&b);
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    EXPECT_TRUE(a.Equals(b));
    TFont c;
    // The other direction: a font given just a handle recovers the bold style from it.
    c.SetHandle(b.GetHandle());
    EXPECT_EQ(c.GetStyle(), TFontStyles({fsBold}));
}

TEST(Font, ChangeEventOnlyForRealChanges) {
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    // These three values are the ones a new font already has, so setting them must stay silent.
    f.SetName("MS Sans Serif");
    f.SetHeight(-11);
    f.SetColor(clWindowText);
    EXPECT_EQ(changes, 0);
    f.SetName("Tahoma");
    f.SetStyle({fsItalic});
    f.SetColor(clRed);
    EXPECT_EQ(changes, 3);
    TFont same;
    same.Assign(&f);
    // Assigning equal contents raises no event, even though the source is another object.
    f.Assign(&same);
    EXPECT_EQ(changes, 3);
}

TEST(Font, WindowsFamiliesMapToInstalledFonts) {
    EXPECT_EQ(backend::ResolvedFamily("MS Sans Serif", fpDefault), "DejaVu Sans");
    // The lower-case spelling shows that the family lookup ignores case.
    EXPECT_EQ(backend::ResolvedFamily("segoe ui", fpDefault), "DejaVu Sans");
    EXPECT_EQ(backend::ResolvedFamily("Courier New", fpDefault), "DejaVu Sans Mono");

    TBitmap bmp(10, 10);
    TCanvas* c = bmp.GetCanvas();
    c->GetFont()->SetName("Courier New");
    // Equal widths for wide and narrow letters prove that a fixed-pitch font is really used, not
    // just named.
    EXPECT_EQ(c->TextWidth("WWWW"), c->TextWidth("iiii"));
    c->GetFont()->SetName("Tahoma");
    EXPECT_GT(c->TextWidth("WWWW"), c->TextWidth("iiii"));
}

TEST(Font, UnderlineAndStrikeOutAddInk) {
    // Counts the rows in which more than three quarters of the text width is not white. Nothing is
    // painted beforehand, so this relies on a new bitmap being white.
    auto inkRows = [](TFontStyles style) {
        TBitmap bmp(40, 20);
        TCanvas* c = bmp.GetCanvas();
        c->GetFont()->SetStyle(style);
        c->GetBrush()->SetStyle(bsClear);
        c->TextOut(2, 2, "iiiiii");  // no horizontal strokes of its own
        int rows = 0;
        for (int y = 0; y < 20; ++y) {
            int ink = 0;
            // The mask drops the top byte, which is not part of the colour.
            for (int x = 0; x < 40; ++x) ink += (bmp.GetImage().At(x, y) & 0xFFFFFF) != 0xFFFFFF;
            rows += ink > c->TextWidth("iiiiii") * 3 / 4;  // a line across the text
        }
        return rows;
    };
    EXPECT_EQ(inkRows({}), 0);
    EXPECT_GE(inkRows({fsUnderline}), 1);
    EXPECT_GE(inkRows({fsStrikeOut}), 1);
}
