// The cell drawing routines on plain bitmaps: text helpers, text placement on both paths,
// picture placement per mode, tiling, image-list images on mirrored canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/runtime/render/RenderSupport.h"

namespace vesk::test {
namespace {

// Draws cells on a small bitmap and measures the pixels that result, so placement is checked
// without showing a grid. A drawing test paints the bitmap in one colour, sets the brush that
// fills the cell, calls a drawing routine, and then reads back ink bounds, pixel counts or single
// pixels. Expected text positions come from the canvas's own measurements, not from fixed numbers.
// Bitmap and canvas are shared within a test, so mapping mode and colour depth have to be put back
// before the next drawing.
class DrawRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize(0, nullptr);
        Paint(Bmp, 200, 80, clWhite);
        C = Bmp.GetCanvas();
        C->GetFont()->SetColor(clBlack);
    }
    // Ink of text drawn in Cell on a fresh white bitmap.
    TRect TextInk(const TRect& Cell, const String& Text, TAlignment A, TVAlignment V, int DX = 2, int DY = 2,
                  bool Ellipsis = true, bool Wrap = true) {
        // A fresh background for each call, or the previous text would widen the bounds; with a
        // white brush the cell's own fill does not count as ink either.
        Paint(Bmp, 200, 80, clWhite);
        C->GetBrush()->SetColor(clWhite);
        DrawCellText(C, Cell, DX, DY, Text, A, false, Ellipsis, Wrap, V);
        return InkBounds(Bmp, clWhite);
    }
    TBitmap Bmp;
    TCanvas* C = nullptr;
};

TEST_F(DrawRoutines, LineHelpers) {
    // "\r\n" is one break but "\n\r" is two, since the pair counts in that order alone: "a\n\rb"
    // gives "a" and leaves "\rb", three lines in all. A break at the very end opens a last empty
    // line, so "end\r\n" counts two.
    struct Case {
        const char* Text;
        int Lines;
        const char* First;
        const char* Rest;
    } cases[] = {
        {"", 1, "", ""},           {"one", 1, "one", ""},       {"a\rb", 2, "a", "b"},
        {"a\nb", 2, "a", "b"},     {"a\r\nb\nc", 3, "a", "b\nc"}, {"a\n\rb", 3, "a", "\rb"},
        {"end\r\n", 2, "end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(CountTextLines(c.Text), c.Lines);
        String text = c.Text, line;
        CutFirstLine(text, line);
        EXPECT_EQ(line, c.First);
        EXPECT_EQ(text, c.Rest);
    }
    EXPECT_EQ(MaxLineWidth("a\r\nlonger line\nb", C), C->TextWidth("longer line"));
    EXPECT_EQ(MaxLineWidth("", C), 0);
}

TEST_F(DrawRoutines, WrapBreaksOnlyAtSpacesAndStopsAtTheLineLimit) {
    struct Case {
        const char* Text;
        const char* FitsWidthOf;
        // How many breaks may be inserted, -1 for no limit. With 1, "one two three" at the width
        // of "one" breaks once and leaves "two three" together, though it is too wide; with 0 it
        // stays whole.
        int Limit;
        const char* Expected;
    } cases[] = {
        {"one two three", "one two", -1, "one two\rthree"},
        {"one two three", "one", -1, "one\rtwo\rthree"},
        {"one two three", "one", 1, "one\rtwo three"},
        {"one two three", "one", 0, "one two three"},
        {"abcdefghijkl", "a", -1, "abcdefghijkl"},            // a word is never split
        {"abcdefghijkl mn", "a", -1, "abcdefghijkl\rmn"},
        {"a b\r\nc d", "a b c d", -1, "a b\r\nc d"},           // existing breaks stay
        {"cc dd\r\ncc dd ee", "cc dd", -1, "cc dd\r\ncc dd\ree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        String text = c.Text;
        // A space that becomes a break is replaced by a single "\r", so inserted breaks can be
        // told from the "\r\n" already in the text.
        WrapTextAtSpaces(text, C, C->TextWidth(c.FitsWidthOf), c.Limit);
        EXPECT_EQ(text, c.Expected);
    }
}

// Only words too wide are split, at whole characters; wrapped at spaces, every line fits.
TEST_F(DrawRoutines, LongWordsAreBrokenToFitAtWholeCharacters) {
    String word;
    for (int i = 0; i < 300; ++i) word += "é";
    const int limit = C->TextWidth("éééééééééé");
    String text = "ab " + word + " cd";
    // Long words first: WrapTextAtSpaces leaves a word whole, so without this step the 300
    // characters would remain one line far over the limit.
    BreakLongWords(text, C, limit);
    WrapTextAtSpaces(text, C, limit, -1);
    String joined, line;
    int lines = 0;
    for (String rest = text; !rest.empty(); ++lines) {
        CutFirstLine(rest, line);
        EXPECT_LE(C->TextWidth(line), limit) << line;
        // Decoding and encoding again would change a line that began or ended inside a multi-byte
        // character.
        EXPECT_EQ(Utf8Encode(Utf8Decode(line)), line);  // no character cut in two
        joined += line;
    }
    // 300 characters at no more than the width of 10 take at least 300 / 10 = 30 lines.
    EXPECT_GE(lines, 30);
    EXPECT_EQ(joined, "ab" + word + "cd");
    String fits = "one two";
    BreakLongWords(fits, C, std::max(C->TextWidth("one"), C->TextWidth("two")));
    EXPECT_EQ(fits, "one two");  // words that fit are left to the wrapping at spaces
}

TEST_F(DrawRoutines, EllipsisKeepsTheTextWithinTheWidth) {
    String fits = "short";
    TruncateWithEllipsis(fits, C, C->TextWidth("short"));
    EXPECT_EQ(fits, "short");
    const String long_ = "Bob Brown with a rather long name";
    for (int width : {40, 80, 120, 160}) {
        String t = long_;
        TruncateWithEllipsis(t, C, width);
        SCOPED_TRACE(t);
        ASSERT_GE(t.size(), 4u);
        EXPECT_EQ(t.substr(t.size() - 3), "...");
        EXPECT_LE(C->TextWidth(t), width);
        EXPECT_EQ(long_.compare(0, t.size() - 3, t, 0, t.size() - 3), 0);
        // One more character would not have fitted.
        EXPECT_GT(C->TextWidth(long_.substr(0, t.size() - 2) + "..."), width);
    }
    String narrow = "Wide";
    // Three pixels are too few for "W...", yet the first character is kept: too small a width does
    // not empty the text.
    TruncateWithEllipsis(narrow, C, 3);
    EXPECT_EQ(narrow, "W...");
    String utf8 = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // never splits a character
    TruncateWithEllipsis(utf8, C, C->TextWidth("\xC3\xA9\xC3\xA9..."));
    EXPECT_EQ(utf8, "\xC3\xA9\xC3\xA9...");
}

TEST_F(DrawRoutines, TextLandsWhereAlignmentAndMarginsSay) {
    const TRect cell(10, 5, 130, 65);
    const int dx = 3, dy = 2, tw = C->TextWidth("Wg"), lh = C->TextHeight("Wg");
    // Ink starts a little beside the text's box, so the checks compare distances between two
    // drawings of the same text, where that shift cancels out. For a text 20 wide in the 120 wide
    // cell, right starts at 120 - 20 - 3 - 1 = 96, centre at 60 - 10 = 50 and left at 3, so they
    // lie 93 and 47 apart.
    const TRect left = TextInk(cell, "Wg", taLeftJustify, tvTopJustify, dx, dy);
    const TRect right = TextInk(cell, "Wg", taRightJustify, tvTopJustify, dx, dy);
    const TRect centre = TextInk(cell, "Wg", taCenter, tvTopJustify, dx, dy);
    const TRect bottom = TextInk(cell, "Wg", taLeftJustify, tvBottomJustify, dx, dy);
    const TRect middle = TextInk(cell, "Wg", taLeftJustify, tvCenter, dx, dy);
    ASSERT_FALSE(left.IsEmpty());
    // Left starts at Left + DX; right ends DX + 1 before the right edge; centre is centred.
    EXPECT_EQ(right.Left - left.Left, (cell.Width() - tw - dx - 1) - dx);
    EXPECT_EQ(centre.Left - left.Left, (cell.Width() / 2 - tw / 2) - dx);
    const int spare = cell.Height() - 2 * dy - lh;
    EXPECT_EQ(bottom.Top - left.Top, spare);
    EXPECT_EQ(middle.Top - left.Top, spare / 2);
    EXPECT_EQ(bottom.Left, left.Left);
    // A cell lower than one line still shows it, at the top.
    const TRect low(10, 5, 130, 5 + lh - 2);
    const TRect lowInk = TextInk(low, "Wg", taLeftJustify, tvBottomJustify, dx, dy);
    // The spare height is negative here and must not push a bottom-aligned text above the top
    // margin.
    EXPECT_EQ(lowInk.Top, left.Top);
}

TEST_F(DrawRoutines, WrapAndEllipsisFillTheCellsLines) {
    const int lh = C->TextHeight("Wg");
    const TRect twoLines(0, 0, 90, 2 * lh + 4);
    const String text = "alpha beta gamma delta epsilon zeta eta theta";
    const TRect wrapped = TextInk(twoLines, text, taLeftJustify, tvTopJustify);
    const TRect single = TextInk(twoLines, text, taLeftJustify, tvTopJustify, 2, 2, true, false);
    EXPECT_GT(wrapped.Height(), lh);  // two lines of ink
    EXPECT_LE(single.Height(), lh);
    EXPECT_LE(wrapped.Right, twoLines.Right);
    // Without ellipsis the text wraps on, but nothing is drawn below the cell.
    const TRect unlimited = TextInk(twoLines, text, taLeftJustify, tvTopJustify, 2, 2, false, true);
    EXPECT_LE(unlimited.Bottom, twoLines.Bottom);
    EXPECT_GT(unlimited.Height(), lh);
}

TEST_F(DrawRoutines, DitheredColoursGoThroughTheWorkBitmap) {
    auto grid = std::make_unique<TVeskDBGrid>(nullptr);  // keeps the shared work bitmap alive
    const TColor odd = static_cast<TColor>(RGB(0x13, 0x57, 0x9B));
    const TRect cell(20, 10, 140, 40);
    // Draws the cell on one of the two paths and returns a copy, as the next call paints over Bmp.
    // At 16 bits the colour has no exact match, which sends the text through the work bitmap; at
    // 32 it is drawn directly.
    auto draw = [&](bool reduced, bool clear) {
        Paint(Bmp, 200, 80, clWhite);
        C->GetBrush()->SetColor(clLime);
        C->FillRect(TRect(cell.Right - 10, cell.Top, cell.Right, cell.Bottom));  // a wallpaper strip
        SetDCBitsPerPixel(C->GetHandle(), reduced ? 16 : 32);
        // Makes sure the depth switch has the wanted effect; otherwise both drawings could take
        // the same path and their agreement would prove nothing.
        EXPECT_EQ(GetNearestColor(C->GetHandle(), ColorToRGB(odd)) != ColorToRGB(odd), reduced);
        C->GetBrush()->SetColor(odd);
        if (clear) C->GetBrush()->SetStyle(bsClear);
        DrawCellText(C, cell, 2, 2, "Wg", taLeftJustify, false, true, true, tvCenter);
        SetDCBitsPerPixel(C->GetHandle(), 32);
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(&Bmp);
        return copy;
    };
    auto directBmp = draw(false, false), offscreenBmp = draw(true, false);
    TBitmap& direct = *directBmp;
    TBitmap& offscreen = *offscreenBmp;
    EXPECT_GE(TVeskCustomDBGrid::GridWorkBitmap()->GetWidth(), 0);
    // The same background and the same place for the text.
    EXPECT_EQ(CountPixels(offscreen, odd, cell), CountPixels(direct, odd, cell));
    EXPECT_EQ(InkBounds(offscreen, odd, cell), InkBounds(direct, odd, cell));
    EXPECT_GE(TVeskCustomDBGrid::GridWorkBitmap()->GetWidth(), cell.Width());
    EXPECT_GE(TVeskCustomDBGrid::GridWorkBitmap()->GetHeight(), cell.Height());
    // A clear brush keeps what is below the text on both paths.
    for (bool reduced : {false, true}) {
        // The strip is 10 by 30, so 300 lime pixels must remain, and no pixel of the brush colour
        // may appear.
        auto bp = draw(reduced, true);
        TBitmap& b = *bp;
        EXPECT_EQ(CountPixels(b, clLime, cell), 10 * cell.Height()) << reduced;
        EXPECT_EQ(CountPixels(b, odd, cell), 0) << reduced;
    }
}

// A mirrored canvas over a bitmap, as a right-to-left grid paints.
void Mirror(TCanvas* C, int Width, int Height) {
    // Maps x to (x - Width) * Width / -Width = Width - x and leaves y alone: in a width of 200, x
    // 20 lands at 180. The mode comes first because the extents are ignored in MM_TEXT.
    HDC dc = C->GetHandle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, Width, 0);
    SetViewportExtEx(dc, Width, Height);
    SetWindowExtEx(dc, -Width, Height);
}

// MM_TEXT resets the extents but not the window origin, which would still shift later drawing by
// Width.
void Unmirror(TCanvas* C) {
    SetMapMode(C->GetHandle(), MM_TEXT);
    SetWindowOrgEx(C->GetHandle(), 0, 0);
}

TEST_F(DrawRoutines, BothPathsPlaceTextAlikeOnAMirroredCanvas) {
    auto grid = std::make_unique<TVeskDBGrid>(nullptr);
    const TColor odd = static_cast<TColor>(RGB(0x13, 0x57, 0x9B));
    const TRect cell(20, 10, 140, 40);
    for (bool rtl : {false, true})
        for (TAlignment a : {taLeftJustify, taRightJustify}) {
            TRect ink[2];
            for (int reduced = 0; reduced < 2; ++reduced) {
                Paint(Bmp, 200, 80, clWhite);
                Mirror(C, 200, 80);
                SetDCBitsPerPixel(C->GetHandle(), reduced ? 16 : 32);
                C->GetBrush()->SetColor(odd);
                DrawCellText(C, cell, 2, 2, "Wg", a, rtl, true, true, tvTopJustify);
                SetDCBitsPerPixel(C->GetHandle(), 32);
                Unmirror(C);
                ink[reduced] = InkBounds(Bmp, odd, TRect(200 - cell.Right, cell.Top, 200 - cell.Left, cell.Bottom));
            }
            // Within a pixel or two: the two paths keep different right margins.
            EXPECT_NEAR(ink[0].Left, ink[1].Left, 2) << "rtl " << rtl << " alignment " << a;
        }
}

// --- pictures ---------------------------------------------------------------------------------
struct TImageCase {
    TImageDraw Mode;
    TAlignment Align;
    TVAlignment VAlign;
    // Shift the picture when it is aligned; with idStretch they are margins on both sides, so 1
    // and 2 make 11 to 49 by 12 to 28 out of the cell.
    int OffX, OffY;
    TRect Expected;  // where the 8 × 8 picture lands in the 40 × 20 cell at (10, 10)
};

TEST_F(DrawRoutines, PicturePlacementPerMode) {
    TBitmap pic;
    TestPicture(pic, 8, 8);
    const TRect cell(10, 10, 50, 30);
    // Centred, the picture starts at 10 + (40 - 8) / 2 = 26 across and 10 + (20 - 8) / 2 = 16
    // down. idOpposite swaps left with right and top with bottom but leaves centred as it is,
    // idCenter ignores the alignments, and idScaled is bound by the cell height: 20 by 20,
    // starting at 10 + (40 - 20) / 2 = 20.
    const TImageCase cases[] = {
        {idAlignment, taLeftJustify, tvTopJustify, 2, 3, {12, 13, 20, 21}},
        {idAlignment, taRightJustify, tvBottomJustify, 0, 0, {42, 22, 50, 30}},
        {idAlignment, taCenter, tvCenter, 1, -1, {27, 15, 35, 23}},
        {idOpposite, taLeftJustify, tvTopJustify, 0, 0, {42, 22, 50, 30}},
        {idOpposite, taCenter, tvCenter, 0, 0, {26, 16, 34, 24}},
        {idCenter, taLeftJustify, tvTopJustify, 0, 0, {26, 16, 34, 24}},
        {idStretch, taLeftJustify, tvTopJustify, 1, 2, {11, 12, 49, 28}},
        {idScaled, taLeftJustify, tvTopJustify, 0, 0, {20, 10, 40, 30}},  // square, centred across
    };
    for (const TImageCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.Mode << " align " << c.Align << " valign " << c.VAlign);
        Paint(Bmp, 200, 80, clWhite);
        C->GetBrush()->SetColor(clWhite);
        DrawCellImage(C, cell, &pic, c.Align, false, c.VAlign, c.Mode, c.OffX, c.OffY, true, false);
        EXPECT_EQ(InkBounds(Bmp, clWhite), c.Expected);
        EXPECT_EQ(PixelAt(Bmp, c.Expected.Left, c.Expected.Top), clYellow);
    }
    // No picture: the cell in the brush colour.
    C->GetBrush()->SetColor(clAqua);
    DrawCellImage(C, cell, nullptr, taLeftJustify, false, tvTopJustify, idCenter, 0, 0, true, false);
    EXPECT_EQ(CountPixels(Bmp, clAqua), cell.Width() * cell.Height());
}

TEST_F(DrawRoutines, TilingIsAnchoredToTheGridOrToTheCell) {
    TBitmap pic;
    TestPicture(pic, 8, 8);
    pic.GetCanvas()->SetPixel(5, 6, clLime);
    // Some cells start at 10, which is no multiple of 8, so a pattern counted from the cell
    // differs from one counted from the canvas origin.
    const TRect cells[] = {{10, 10, 31, 27}, {32, 10, 53, 27}, {10, 28, 31, 45}};
    auto expectPattern = [&](TImageDraw mode, int offX, int offY) {
        Paint(Bmp, 200, 80, clWhite);
        C->GetBrush()->SetColor(clWhite);
        for (const TRect& r : cells) DrawCellImage(C, r, &pic, taLeftJustify, false, tvTopJustify, mode, offX, offY, true, false);
        int wrong = 0;
        for (const TRect& r : cells)
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) {
                    const bool gridX = mode == idTileGrid || mode == idTileRow;
                    const bool gridY = mode == idTileGrid || mode == idTileCol;
                    // The picture column expected at x. Adding 8 keeps the index from going below
                    // 0: at the cell's left edge with offset 3, -3 % 8 is -3, and -3 + 8 gives
                    // column 5.
                    const int px = (((gridX ? x : x - r.Left) - offX) % 8 + 8) % 8;
                    const int py = (((gridY ? y : y - r.Top) - offY) % 8 + 8) % 8;
                    wrong += PixelAt(Bmp, x, y) != PixelAt(pic, px, py);
                }
        EXPECT_EQ(wrong, 0) << "mode " << mode << " offsets " << offX << "," << offY;
    };
    for (TImageDraw mode : {idTileCell, idTileGrid, idTileCol, idTileRow}) {
        expectPattern(mode, 0, 0);
        expectPattern(mode, 3, 5);
    }
}

TEST_F(DrawRoutines, ImageListImagesKeepTheirLookUnlessTheyMayMirror) {
    TImageList list(nullptr, 8, 8);
    TBitmap strip;
    TestPicture(strip, 8, 8);
    list.Add(&strip, nullptr);
    auto draw = [&](bool mirrored, bool mayMirror) {
        Paint(Bmp, 200, 80, clWhite);
        if (mirrored) Mirror(C, 200, 80);
        C->GetBrush()->SetColor(clWhite);
        DrawImageListImage(&list, C, TRect(20, 10, 40, 30), 22, 12, 0, mayMirror);
        SetMapMode(C->GetHandle(), MM_TEXT);
        SetWindowOrgEx(C->GetHandle(), 0, 0);
        return InkBounds(Bmp, clWhite);
    };
    EXPECT_EQ(draw(false, false), TRect(22, 12, 30, 20));
    EXPECT_EQ(PixelAt(Bmp, 22, 12), clYellow);
    // Mirrored, kept: the clip rectangle is mirrored, its content is not (yellow corner still
    // top-left, at the same distance from the clip rectangle's left edge).
    const TRect kept = draw(true, false);
    // The clip's 20 to 40 becomes 160 to 180; the image keeps its distance of 2 from the left edge
    // and covers 162 to 170.
    EXPECT_EQ(kept, TRect(200 - 40 + 2, 12, 200 - 40 + 10, 20));
    EXPECT_EQ(PixelAt(Bmp, kept.Left, 12), clYellow);
    // Mirrored with the grid: one pixel further along, yellow corner at the right.
    const TRect turned = draw(true, true);
    // Plain mirroring of 22 to 30 would give 170 to 178; one pixel along makes it 169 to 177.
    EXPECT_EQ(turned, TRect(200 - 31, 12, 200 - 23, 20));
    EXPECT_EQ(PixelAt(Bmp, turned.Right - 1, 12), clYellow);
    // The clip rectangle limits the image.
    Paint(Bmp, 200, 80, clWhite);
    DrawImageListImage(&list, C, TRect(20, 10, 25, 30), 22, 12, 0, false);
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(22, 12, 25, 20));
}

}  // namespace
}  // namespace vesk::test
