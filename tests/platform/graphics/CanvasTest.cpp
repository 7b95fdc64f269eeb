/*
 * Draws small shapes on a bitmap and checks the exact pixels, so the edge rules of the canvas are
 * pinned down: rectangles leave out their right and bottom edges, and lines leave out their end
 * point. The fixture supplies a white 40 by 30 bitmap and its canvas, and tests repaint the bitmap
 * between steps to count just the newest drawing. Pen, brush, clipping and mapping settings
 * outlast a repaint, so later steps in a test build on earlier ones. Some tests go through the
 * device context to check that direct changes and the canvas work together. The last groups cover
 * canvases over raw images, scrolling and copy modes.
 */
#include <gtest/gtest.h>

#include "platform/graphics/GdiUtils.h"
#include "tests/support/PixelProbe.h"

using namespace vesk;
using namespace vesk::test;

namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paint(Bmp, 40, 30, clWhite);
        // Fetched once and used throughout, even after a test repaints or changes the bitmap.
        C = Bmp.GetCanvas();
    }
    TBitmap Bmp;
    TCanvas* C = nullptr;
};

}  // namespace

TEST_F(CanvasTest, FillAndFrameAreExact) {
    C->GetBrush()->SetColor(clRed);
    C->FillRect({2, 3, 6, 8});
    // Columns 2 to 5 and rows 3 to 7 are filled, which makes 4 by 5 pixels.
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(2, 3, 6, 8));
    EXPECT_EQ(CountPixels(Bmp, clRed), 4 * 5);

    Paint(Bmp, 40, 30, clWhite);
    C->GetBrush()->SetColor(clBlue);
    C->FrameRect({10, 10, 15, 14});
    // The frame is 5 wide and 4 high: two full rows of 5, and two side pixels in each of the two
    // rows between them.
    EXPECT_EQ(CountPixels(Bmp, clBlue), 2 * 5 + 2 * 2);
    EXPECT_EQ(PixelAt(Bmp, 12, 12), clWhite);
    EXPECT_EQ(PixelAt(Bmp, 14, 13), clBlue);
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    C->GetPen()->SetColor(clBlack);
    C->GetBrush()->SetColor(clLime);
    C->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(PixelAt(Bmp, 0, 0), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 5, 4), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 6, 4), clWhite);
    // The one-pixel outline takes a row and a column on each side, so 6 by 5 leaves 4 by 3 for the
    // brush.
    EXPECT_EQ(CountPixels(Bmp, clLime), 4 * 3);

    // Without a pen the filled area loses its right column and bottom row.
    Paint(Bmp, 40, 30, clWhite);
    C->GetPen()->SetStyle(psClear);
    C->GetBrush()->SetColor(clLime);
    C->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(0, 0, 5, 4));
}

TEST_F(CanvasTest, LinesLeaveOutTheEndPointAndFollowPenStyleAndMode) {
    C->GetPen()->SetColor(clBlack);
    C->MoveTo(2, 5);
    C->LineTo(10, 5);
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(2, 5, 10, 6));
    // The end point is not painted, but the pen still moves there, so the next line starts on it.
    EXPECT_EQ(C->GetPenPos(), TPoint(10, 5));

    C->MoveTo(3, 10);
    C->LineTo(3, 20);
    EXPECT_EQ(CountPixels(Bmp, clBlack, {3, 10, 4, 20}), 10);

    Paint(Bmp, 40, 30, clWhite);
    C->GetPen()->SetStyle(psDot);
    C->GetBrush()->SetStyle(bsClear);  // gaps stay transparent
    C->MoveTo(0, 0);
    C->LineTo(10, 0);
    // Dots and gaps are one pixel each and start with a dot, so five of ten pixels are drawn.
    EXPECT_EQ(CountPixels(Bmp, clBlack, {0, 0, 10, 1}), 5);
    EXPECT_EQ(PixelAt(Bmp, 0, 0), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 1, 0), clWhite);

    // XOR twice restores what was there.
    Paint(Bmp, 40, 30, clTeal);
    // The dotted style set above would still apply, so the pen is made solid again first.
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetMode(pmXor);
    C->GetPen()->SetColor(clWhite);
    C->Polyline({{0, 2}, {20, 2}, {20, 12}});
    // Teal is 0x808000 as a colour value, and XOR with white flips every bit to give 0x7F7FFF.
    EXPECT_EQ(PixelAt(Bmp, 5, 2), static_cast<TColor>(0x7F7FFF));
    C->Polyline({{0, 2}, {20, 2}, {20, 12}});
    EXPECT_EQ(InkBounds(Bmp, clTeal), TRect());
}

TEST_F(CanvasTest, EllipseAndPolygonFillInsideOnly) {
    C->GetPen()->SetColor(clBlack);
    C->GetBrush()->SetColor(clYellow);
    // The odd sizes give the ellipse a true centre pixel at (10, 5), with the middle of each side
    // on the outline.
    C->Ellipse(0, 0, 21, 11);
    EXPECT_EQ(PixelAt(Bmp, 10, 5), clYellow);
    EXPECT_EQ(PixelAt(Bmp, 0, 0), clWhite);
    EXPECT_EQ(PixelAt(Bmp, 20, 10), clWhite);
    EXPECT_EQ(PixelAt(Bmp, 10, 0), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 0, 5), clBlack);
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(0, 0, 21, 11));

    Paint(Bmp, 40, 30, clWhite);
    C->GetPen()->SetStyle(psClear);
    C->GetBrush()->SetColor(clRed);
    // The slanted edge runs along x + y = 20. Point (2, 2) sums to 4 and lies inside, while (15,
    // 15) sums to 30 and lies outside.
    C->Polygon({{0, 0}, {20, 0}, {0, 20}});
    EXPECT_EQ(PixelAt(Bmp, 2, 2), clRed);
    EXPECT_EQ(PixelAt(Bmp, 15, 15), clWhite);
    EXPECT_EQ(PixelAt(Bmp, 25, 1), clWhite);
}

TEST_F(CanvasTest, PixelsReadBackAndIgnoreOutside) {
    C->SetPixel(3, 4, clNavy);
    EXPECT_EQ(C->GetPixel(3, 4), clNavy);
    EXPECT_EQ(C->GetPixel(-1, 0), clNone);
    C->SetPixel(100, 100, clRed);  // no effect, no fault
    C->SetPixel(5, 5, clBtnShadow);
    // A system colour is stored as what it stands for at that moment, so reading gives the
    // resolved RGB value and not the symbolic constant.
    EXPECT_EQ(C->GetPixel(5, 5), static_cast<TColor>(ColorToRGB(clBtnShadow)));
}

TEST_F(CanvasTest, ClippingThroughTheDeviceContext) {
    HDC dc = C->GetHandle();
    C->GetBrush()->SetColor(clRed);
    IntersectClipRect(dc, 5, 5, 10, 10);
    EXPECT_EQ(C->GetClipRect(), TRect(5, 5, 10, 10));
    C->FillRect({0, 0, 40, 30});
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(5, 5, 10, 10));

    // SaveDC/RestoreDC bring the clipping back; SelectClipRgn(nullptr) removes it.
    const int saved = SaveDC(dc);
    // This cuts a hole of 2 by 2 pixels into the clipping area, which is why (7, 7) keeps the
    // earlier red while (5, 5) turns blue.
    ExcludeClipRect(dc, 6, 6, 8, 8);
    C->GetBrush()->SetColor(clBlue);
    C->FillRect({0, 0, 40, 30});
    EXPECT_EQ(PixelAt(Bmp, 7, 7), clRed);
    EXPECT_EQ(PixelAt(Bmp, 5, 5), clBlue);
    RestoreDC(dc, saved);
    EXPECT_EQ(C->GetClipRect(), TRect(5, 5, 10, 10));
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(C->GetClipRect(), TRect(0, 0, 40, 30));

    HRGN rgn = CreateRectRgn(0, 0, 2, 2);
    SelectClipRgn(dc, rgn);
    DeleteObject(rgn);  // the context keeps its own copy
    C->GetBrush()->SetColor(clLime);
    C->FillRect({0, 0, 40, 30});
    // Just the 2 by 2 region lets the fill through.
    EXPECT_EQ(CountPixels(Bmp, clLime), 4);
}

TEST_F(CanvasTest, SystemClipOutlivesSelectClipRgn) {
    HDC dc = C->GetHandle();
    const TRegion update({0, 0, 10, 10});
    SetSystemClipRegion(dc, &update);
    // Removing the ordinary clip region leaves the system clip in force, so the fill still stops
    // at 10 by 10.
    SelectClipRgn(dc, nullptr);
    C->GetBrush()->SetColor(clRed);
    C->FillRect({0, 0, 40, 30});
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(0, 0, 10, 10));

    // Both limits together: only what both let through.
    Paint(Bmp, 40, 30, clWhite);
    TRegion split({0, 0, 4, 10});
    split.Union({6, 0, 10, 10});
    SetSystemClipRegion(dc, &split);
    IntersectClipRect(dc, 2, 2, 8, 8);
    // The clip rectangle is the bounding box of what is left, so it does not show the gap in
    // columns 4 and 5.
    EXPECT_EQ(C->GetClipRect(), TRect(2, 2, 8, 8));
    C->GetBrush()->SetColor(clBlue);
    C->FillRect({0, 0, 40, 30});
    // Columns 2, 3, 6 and 7 remain, in rows 2 to 7: two strips of 2 by 6, or 24 pixels.
    EXPECT_EQ(CountPixels(Bmp, clBlue), 2 * 2 * 6);
    EXPECT_EQ(PixelAt(Bmp, 5, 5), clWhite);
    // The system clip is taken off while the local regions are still alive.
    SetSystemClipRegion(dc, nullptr);
}

TEST_F(CanvasTest, TextRectFillsTheRectangleAndClipsTheText) {
    C->GetBrush()->SetColor(clYellow);
    C->GetFont()->SetColor(clBlack);
    const TRect r(5, 5, 20, 20);
    // The text is far wider than the 15-pixel rectangle, so it has to be cut off at the right.
    C->TextRect(r, 6, 6, "WWWWWWWWWW");
    EXPECT_EQ(InkBounds(Bmp, clWhite), r);
    EXPECT_GT(CountPixels(Bmp, clYellow), 0);
    // Yellow and white together must be the 1200 pixels less the text found inside the rectangle.
    // Any text pixel outside it would make the left side smaller.
    EXPECT_EQ(CountPixels(Bmp, clYellow) + CountPixels(Bmp, clWhite), 40 * 30 - [&] {
        int ink = 0;  // everything else is text, and only inside r
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) ink += PixelAt(Bmp, x, y) != clYellow;
        return ink;
    }());

    // A clear brush keeps the background; the text still lands.
    Paint(Bmp, 40, 30, clAqua);
    C->GetBrush()->SetStyle(bsClear);
    C->TextRect(r, 6, 6, "W");
    EXPECT_EQ(CountPixels(Bmp, clYellow), 0);
    EXPECT_FALSE(InkBounds(Bmp, clAqua, r).IsEmpty());
}

TEST_F(CanvasTest, TextOutIsOpaqueUnlessTheBrushIsClear) {
    C->GetBrush()->SetColor(clLime);
    C->TextOut(2, 2, "Wg");
    const TRect box = InkBounds(Bmp, clWhite);
    // The filled box is exactly as large as the measured text, so measuring and drawing have to
    // agree.
    EXPECT_EQ(box, Bounds(2, 2, C->TextWidth("Wg"), C->TextHeight("Wg")));

    // Direct changes through the handle stay until the canvas changes the brush again.
    Paint(Bmp, 40, 30, clWhite);
    C->GetBrush()->SetColor(clLime);
    SetBkMode(C->GetHandle(), TRANSPARENT);
    C->TextOut(2, 2, "Wg");
    EXPECT_EQ(CountPixels(Bmp, clLime), 0);
    C->GetBrush()->SetColor(clLime);  // same colour: no change, still transparent
    C->TextOut(2, 2, "Wg");
    EXPECT_EQ(CountPixels(Bmp, clLime), 0);
    C->GetBrush()->SetColor(clRed);
    // A real colour change makes the canvas apply its brush again, which puts the background mode
    // back to opaque.
    EXPECT_EQ(GetBkMode(C->GetHandle()), OPAQUE);
}

TEST_F(CanvasTest, MirroredCanvasIsRightToLeft) {
    HDC dc = C->GetHandle();
    EXPECT_EQ(C->GetCanvasOrientation(), coLeftToRight);
    // The extents below take effect only in a mapping mode that allows them to be set freely.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 40, 0);
    SetWindowExtEx(dc, 1, 1);
    // The negative extent turns the x axis round: device x is 40 minus logical x, so logical 0 to
    // 10 lands on 30 to 40.
    SetViewportExtEx(dc, -1, 1);
    EXPECT_EQ(C->GetCanvasOrientation(), coRightToLeft);

    C->GetBrush()->SetColor(clRed);
    C->FillRect({0, 0, 10, 5});
    EXPECT_EQ(InkBounds(Bmp, clWhite), TRect(30, 0, 40, 5));
    // The clip rectangle is given in logical units, and the mirrored width still runs from 0 to
    // 40.
    EXPECT_EQ(C->GetClipRect(), TRect(0, 0, 40, 30));

    // Text stays inside the logical box it was given.
    Paint(Bmp, 40, 30, clWhite);
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetColor(clBlack);
    C->TextRect({0, 0, 20, 15}, 0, 0, "W");
    const TRect ink = InkBounds(Bmp, clWhite);
    // Logical 0 to 20 is device 20 to 40, so text that ran on to the left of the box would show up
    // below 20.
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 40);
}

TEST_F(CanvasTest, CopyRectStretchesAndMirrorsWithReversedRectangles) {
    TBitmap src;
    Paint(src, 4, 2, clRed);
    src.GetCanvas()->SetPixel(0, 0, clBlue);
    C->CopyRect({0, 0, 8, 4}, src.GetCanvas(), {0, 0, 4, 2});
    // Both sides are doubled, so the one blue pixel becomes a block of 2 by 2.
    EXPECT_EQ(CountPixels(Bmp, clBlue), 4);
    EXPECT_EQ(PixelAt(Bmp, 1, 1), clBlue);
    EXPECT_EQ(PixelAt(Bmp, 2, 0), clRed);

    Paint(Bmp, 40, 30, clWhite);
    // Source column 0 goes to the right end of the target, which is column 3.
    C->CopyRect({4, 10, 0, 12}, src.GetCanvas(), {0, 0, 4, 2});  // Left > Right mirrors
    EXPECT_EQ(PixelAt(Bmp, 3, 10), clBlue);
    EXPECT_EQ(PixelAt(Bmp, 0, 10), clRed);
}

TEST_F(CanvasTest, DrawHonoursBitmapTransparency) {
    TBitmap glyph;
    Paint(glyph, 3, 3, clOlive);  // bottom-left pixel: the automatic transparent colour
    glyph.GetCanvas()->SetPixel(1, 1, clBlack);
    EXPECT_EQ(glyph.GetTransparentColor(), clOlive);
    glyph.SetTransparent(true);
    Paint(Bmp, 40, 30, clRed);
    C->Draw(5, 5, &glyph);
    EXPECT_EQ(CountPixels(Bmp, clOlive), 0);
    EXPECT_EQ(PixelAt(Bmp, 6, 6), clBlack);

    glyph.SetTransparent(false);
    C->StretchDraw({10, 10, 16, 16}, &glyph);
    // The 3 by 3 glyph is doubled to 36 pixels, of which the black centre takes 4.
    EXPECT_EQ(CountPixels(Bmp, clOlive), 36 - 4);
    EXPECT_EQ(CountPixels(Bmp, clBlack, {10, 10, 16, 16}), 4);

    glyph.SetTransparentColor(clBlack);
    EXPECT_EQ(glyph.GetTransparentMode(), tmFixed);
    glyph.SetTransparent(true);
    Paint(Bmp, 40, 30, clRed);
    C->Draw(0, 0, &glyph);
    // With black as the transparent colour the centre lets the red background through, and olive
    // is drawn like any other colour.
    EXPECT_EQ(PixelAt(Bmp, 1, 1), clRed);
    EXPECT_EQ(PixelAt(Bmp, 0, 0), clOlive);
}

TEST_F(CanvasTest, NearestColourDependsOnTheBitDepth) {
    const TColorRef odd = RGB(0x13, 0x57, 0x9B);
    EXPECT_EQ(GetNearestColor(C->GetHandle(), odd), odd);
    Bmp.SetPixelFormat(pf16bit);
    // With 16 bits a pixel has fewer levels for each channel, so this colour has to be rounded.
    // The result must be a fixed point: asking again for the rounded colour returns it unchanged.
    const TColorRef near = GetNearestColor(C->GetHandle(), odd);
    EXPECT_NE(near, odd);
    EXPECT_EQ(GetNearestColor(C->GetHandle(), near), near);
    EXPECT_EQ(GetNearestColor(C->GetHandle(), RGB(255, 255, 255)), RGB(255, 255, 255));
}

TEST_F(CanvasTest, LockCountsNest) {
    C->Lock();
    C->Lock();
    EXPECT_EQ(C->GetLockCount(), 2);
    C->Unlock();
    C->Unlock();
    EXPECT_EQ(C->GetLockCount(), 0);
}

TEST(CanvasOverImage, DrawsIntoAnImageItDoesNotOwn) {
    TRasterImage image(8, 8, 0xFFFFFFFF);
    {
        TCanvas canvas(&image);
        canvas.GetBrush()->SetColor(clRed);
        canvas.FillRect({0, 0, 4, 4});
    }
    // Image pixels hold alpha, red, green and blue from the top byte down, so red is 0xFFFF0000
    // here, although the colour constant clRed has red in its lowest byte.
    EXPECT_EQ(image.At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(image.At(4, 4), 0xFFFFFFFFu);

    // An outside device context (as a window's paint cycle hands out) attached and detached.
    HDC dc = CreateImageDC(&image);
    TCanvas canvas;
    // A canvas without a device context refuses to draw, by throwing.
    EXPECT_THROW(canvas.FillRect({0, 0, 1, 1}), EInvalidOperation);
    canvas.SetHandle(dc);
    canvas.GetBrush()->SetColor(clBlue);
    canvas.FillRect({4, 4, 8, 8});
    // Detached before the context is deleted, so the canvas is not left holding a dead handle.
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
    EXPECT_EQ(image.At(7, 7), 0xFF0000FFu);
}

TEST(RasterImage, ScrollMovesPixelsInsideTheArea) {
    TRasterImage image(4, 4, 0);
    // Each pixel holds its own position, y * 4 + x, so a value tells where it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.Set(x, y, TPixel(y * 4 + x));
    image.Scroll({0, 0, 4, 4}, 0, 1);
    EXPECT_EQ(image.At(2, 1), TPixel(2));
    // Row 3 now has what was in row 2: 2 * 4 + 2 = 10.
    EXPECT_EQ(image.At(2, 3), TPixel(10));
    EXPECT_EQ(image.At(2, 0), TPixel(2));  // uncovered strip keeps old pixels
    // Columns 1 and 2 move left inside their own area. Column 1 takes over column 2, and what
    // would land in column 0 is dropped.
    image.Scroll({1, 0, 3, 4}, -1, 0);
    EXPECT_EQ(image.At(1, 1), TPixel(2));
    EXPECT_EQ(image.At(0, 1), TPixel(0));  // outside the area: untouched
}

TEST_F(CanvasTest, CopyModesCombineSourceAndDestination) {
    TBitmap src;
    Paint(src, 2, 2, static_cast<TColor>(RGB(0xF0, 0x0F, 0x33)));
    // These are the channels as the raster operations see them. For the first channel, 0xF0 and
    // 0x3C give 0xFC with OR, 0x30 with AND and 0xCC with XOR. The inverted values in the table
    // are masked to 24 bits, because ~ also sets the unused top byte.
    const TColorRef s = RGB(0xF0, 0x0F, 0x33), d = RGB(0x3C, 0x3C, 0x3C);
    const struct {
        TCopyMode Mode;
        TColorRef Expected;
    } cases[] = {
        {cmSrcCopy, s},        {cmSrcPaint, s | d},       {cmSrcAnd, s & d},
        {cmSrcInvert, s ^ d},  {cmNotSrcCopy, ~s & 0xFFFFFF}, {cmDstInvert, ~d & 0xFFFFFF},
        {cmBlackness, 0},      {cmWhiteness, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        // Several modes read the target, so it has to be reset before each case.
        Paint(Bmp, 40, 30, static_cast<TColor>(d));
        C->SetCopyMode(c.Mode);
        C->CopyRect({0, 0, 2, 2}, src.GetCanvas(), {0, 0, 2, 2});
        EXPECT_EQ(PixelAt(Bmp, 1, 1), static_cast<TColor>(c.Expected)) << std::hex << c.Mode;
        // The first pixel beyond the 2 by 2 copy must keep the background, even in modes that do
        // not use the source.
        EXPECT_EQ(PixelAt(Bmp, 2, 2), static_cast<TColor>(d));
    }
}

TEST_F(CanvasTest, BrushCopyAndHatchedBrushes) {
    TBitmap src;
    Paint(src, 4, 4, clOlive);
    src.GetCanvas()->SetPixel(1, 1, clBlack);
    C->GetBrush()->SetColor(clYellow);
    C->BrushCopy({0, 0, 4, 4}, &src, {0, 0, 4, 4}, clOlive);
    // Olive pixels are replaced by the brush colour: all 16 except the black one.
    EXPECT_EQ(CountPixels(Bmp, clYellow), 15);
    EXPECT_EQ(PixelAt(Bmp, 1, 1), clBlack);

    // A hatch paints its lines in the brush colour; the gaps follow the background mode.
    Paint(Bmp, 40, 30, clWhite);
    C->GetBrush()->SetColor(clRed);
    C->GetBrush()->SetStyle(bsHorizontal);
    C->FillRect({0, 0, 16, 16});
    // The horizontal hatch repeats every 8 rows, so 16 rows hold two lines of 16 pixels, the first
    // of them on row 0.
    EXPECT_EQ(CountPixels(Bmp, clRed), 2 * 16);
    EXPECT_EQ(CountPixels(Bmp, clRed, {0, 0, 16, 1}), 16);
}
