/*
 * Draws edges, frame controls and focus rectangles into a 20 x 20 bitmap and reads single pixels
 * back. The fixture gives the edge roles distinct greys in the shared system colour table and
 * paints the bitmap red, so a pixel shows which role painted it or that nothing did. Drawing goes
 * through a device context handle taken from the bitmap's canvas, and reading goes through the
 * bitmap itself. The table is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/graphics/GdiUtils.h"
#include "tests/support/PixelProbe.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Pixels read back hold plain RGB, so a system colour has to be resolved before it can be compared
// with one.
TColor Rgb(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// Holds the bitmap and its device context. The colours set here stay in force for the whole test,
// so expected values must be resolved with Rgb while the test runs.
class EdgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        // Distinct colours for each role, so that every pixel tells which role painted it.
        SetSysColor(COLOR_BTNHIGHLIGHT, RGB(250, 250, 250));
        SetSysColor(COLOR_3DLIGHT, RGB(220, 220, 220));
        SetSysColor(COLOR_BTNSHADOW, RGB(128, 128, 128));
        SetSysColor(COLOR_3DDKSHADOW, RGB(64, 64, 64));
        SetSysColor(COLOR_BTNFACE, RGB(200, 200, 200));
        Paint(Bmp, 20, 20, clRed);
        // Taken after Paint has given the bitmap its size. The tests keep using this handle after
        // they repaint at the same size.
        Dc = Bmp.GetCanvas()->GetHandle();
    }
    // The colour table outlives the fixture, so changed entries would leak into other tests.
    void TearDown() override { ResetSysColors(); }
    TBitmap Bmp;
    HDC Dc = nullptr;
};

}  // namespace

TEST_F(EdgeTest, ColourRolesPerEdgeKind) {
    // Each edge is two pixels wide: an outer and an inner line, with one colour pair for left and
    // top and another for right and bottom. Soft swaps the two left and top colours of the raised
    // and sunken edges and leaves right and bottom alone. Flat and mono use the same pair on all
    // sides.
    const struct {
        const char* Name;
        Cardinal Edge, Flags;
        TColor LeftOuter, LeftInner, RightOuter, RightInner;
    } cases[] = {
        {"raised", EDGE_RAISED, 0, cl3DLight, clBtnHighlight, cl3DDkShadow, clBtnShadow},
        {"sunken", EDGE_SUNKEN, 0, clBtnShadow, cl3DDkShadow, clBtnHighlight, cl3DLight},
        {"etched", EDGE_ETCHED, 0, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
        {"bump", EDGE_BUMP, 0, cl3DLight, cl3DDkShadow, cl3DDkShadow, cl3DLight},
        {"raised soft", EDGE_RAISED, BF_SOFT, clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow},
        {"sunken soft", EDGE_SUNKEN, BF_SOFT, cl3DDkShadow, clBtnShadow, clBtnHighlight, cl3DLight},
        {"raised flat", EDGE_RAISED, BF_FLAT, clBtnShadow, clBtnFace, clBtnShadow, clBtnFace},
        {"mono", EDGE_RAISED, BF_MONO, clWindowFrame, clWindow, clWindowFrame, clWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Paint(Bmp, 20, 20, clRed);
        // A new rectangle for each case, as DrawEdge takes it by reference and can shrink it.
        TRect r(0, 0, 20, 20);
        DrawEdge(Dc, r, c.Edge, BF_RECT | c.Flags);
        EXPECT_EQ(PixelAt(Bmp, 0, 10), Rgb(c.LeftOuter));
        EXPECT_EQ(PixelAt(Bmp, 10, 0), Rgb(c.LeftOuter));  // top follows left
        EXPECT_EQ(PixelAt(Bmp, 1, 10), Rgb(c.LeftInner));
        EXPECT_EQ(PixelAt(Bmp, 19, 10), Rgb(c.RightOuter));
        EXPECT_EQ(PixelAt(Bmp, 10, 19), Rgb(c.RightOuter));  // bottom follows right
        // With a right bound of 20 the outer line is column 19 and the inner one column 18,
        // because bounds are exclusive.
        EXPECT_EQ(PixelAt(Bmp, 18, 10), Rgb(c.RightInner));
        EXPECT_EQ(PixelAt(Bmp, 10, 10), clRed);  // no BF_MIDDLE: inside untouched
        // The corners at top-right and bottom-left belong to the bottom-right lines.
        EXPECT_EQ(PixelAt(Bmp, 19, 0), Rgb(c.RightOuter));
        EXPECT_EQ(PixelAt(Bmp, 0, 19), Rgb(c.RightOuter));
    }
}

TEST_F(EdgeTest, SidesAdjustAndMiddle) {
    TRect r(0, 0, 20, 20);
    // A single inner edge is one pixel wide, and BF_ADJUST moves just the sides that were drawn:
    // right and bottom go from 20 to 19, left and top stay at 0.
    DrawEdge(Dc, r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(r, TRect(0, 0, 19, 19));
    EXPECT_EQ(PixelAt(Bmp, 0, 5), clRed);
    EXPECT_EQ(PixelAt(Bmp, 19, 5), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(Bmp, 5, 19), Rgb(clBtnShadow));

    TRect all(0, 0, 20, 20);
    // A double edge takes two pixels from each side, giving 2 to 18, and BF_MIDDLE fills what
    // remains with the button face.
    DrawEdge(Dc, all, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(all, TRect(2, 2, 18, 18));
    EXPECT_EQ(PixelAt(Bmp, 10, 10), Rgb(clBtnFace));

    TRect unadjusted(0, 0, 20, 20);
    DrawEdge(Dc, unadjusted, BDR_RAISEDOUTER, BF_LEFT);
    EXPECT_EQ(unadjusted, TRect(0, 0, 20, 20));
}

TEST_F(EdgeTest, FrameControls) {
    // A scroll arrow is drawn in the button text colour in the middle of a raised button.
    TRect r(0, 0, 16, 16);
    DrawFrameControl(Dc, r, DFC_SCROLL, DFCS_SCROLLDOWN);
    // The highlight is the outermost left line, as in the soft raised edge, not the light colour
    // of the plain raised one.
    EXPECT_EQ(PixelAt(Bmp, 0, 5), Rgb(clBtnHighlight));
    EXPECT_GT(CountPixels(Bmp, clBtnText, {4, 4, 12, 12}), 4);
    EXPECT_EQ(CountPixels(Bmp, clBtnText, {0, 0, 16, 3}), 0);
    // The search area leaves out the two border pixels on each side, so what differs from the
    // button face is the arrow alone.
    const TRect arrow = InkBounds(Bmp, clBtnFace, {2, 2, 14, 14});

    // The down arrow is widest at the top, the up arrow at the bottom.
    auto rowWidth = [&](Integer y) { return CountPixels(Bmp, clBtnText, {0, y, 16, y + 1}); };
    EXPECT_GT(rowWidth(arrow.Top), rowWidth(arrow.Bottom - 1));
    DrawFrameControl(Dc, r, DFC_SCROLL, DFCS_SCROLLUP);
    // The row bounds measured on the down arrow are used again here, which works as long as both
    // arrows cover the same rows.
    EXPECT_LT(rowWidth(arrow.Top), rowWidth(arrow.Bottom - 1));

    // An inactive arrow changes from the text colour to the shadow colour. Counting over the whole
    // bitmap also proves that the previous arrow was painted over.
    DrawFrameControl(Dc, r, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE);
    EXPECT_EQ(CountPixels(Bmp, clBtnText), 0);
    EXPECT_GT(CountPixels(Bmp, clBtnShadow, {3, 3, 13, 13}), 0);

    DrawFrameControl(Dc, r, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_FLAT);
    EXPECT_EQ(PixelAt(Bmp, 0, 5), Rgb(clBtnShadow));

    // Check boxes: a window-coloured box, with a mark when checked.
    Paint(Bmp, 20, 20, clRed);
    DrawFrameControl(Dc, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(PixelAt(Bmp, 6, 6), Rgb(clWindow));
    DrawFrameControl(Dc, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_GT(CountPixels(Bmp, clWindowText), 10);
    DrawFrameControl(Dc, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_EQ(CountPixels(Bmp, clWindowText), 0);

    DrawFrameControl(Dc, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH);
    EXPECT_EQ(PixelAt(Bmp, 10, 10), Rgb(clBtnFace));
    EXPECT_EQ(PixelAt(Bmp, 19, 10), Rgb(cl3DDkShadow));
    // Pushed reverses the relief: the left outer line turns to shadow, as in a sunken edge.
    DrawFrameControl(Dc, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(PixelAt(Bmp, 0, 10), Rgb(clBtnShadow));
}

TEST_F(EdgeTest, FocusRectInvertsEveryOtherBorderPixelAndUndoesItself) {
    // Inverting white gives exactly black, so the touched pixels can be counted.
    Paint(Bmp, 20, 20, clWhite);
    // The rectangle is 10 x 6, so its border has 2 * (10 + 6) - 4 = 28 pixels. The inverted ones
    // start at the top-left corner and alternate along the row.
    DrawFocusRect(Dc, {2, 2, 12, 8});
    EXPECT_EQ(PixelAt(Bmp, 2, 2), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 3, 2), clWhite);
    EXPECT_EQ(PixelAt(Bmp, 4, 2), clBlack);
    EXPECT_EQ(PixelAt(Bmp, 5, 5), clWhite);
    EXPECT_EQ(CountPixels(Bmp, clBlack), 14);  // half of the 28 border pixels
    // Inverting the same pixels again restores them. This call goes through the canvas, so both
    // routes must choose the same pixels.
    Bmp.GetCanvas()->DrawFocusRect({2, 2, 12, 8});
    EXPECT_EQ(CountPixels(Bmp, clBlack), 0);
}
