#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/graphics/GdiUtils.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/SysLocale.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

TEST_F(ControlsFixture, InvalidRegionIsPaintedOnceWhenIdle) {
    HWND h = Probe->GetHandle();
    const TRect a(0, 0, 50, 20), b(0, 20, 50, 40);
    InvalidateRect(h, &a, false);
    InvalidateRect(h, &b, false);
    TRect u;
    ASSERT_TRUE(GetUpdateRect(h, &u, false));
    EXPECT_EQ(u, TRect(0, 0, 50, 40));
    EXPECT_TRUE(Probe->PaintRects.empty());  // nothing paints before the queue is idle
    Idle();
    ASSERT_EQ(Probe->PaintRects.size(), 1u);
    EXPECT_EQ(Probe->PaintRects[0], TRect(0, 0, 50, 40));
    EXPECT_FALSE(GetUpdateRect(h, &u, false));
}

TEST_F(ControlsFixture, ValidateThenInvalidateLeavesOnlyWhatIsStillInvalid) {
    HWND h = Probe->GetHandle();
    // Null stands for the whole client area, and true asks for an erase. That request outlives the
    // partial validate and the later call with false, so one WM_ERASEBKGND is expected.
    InvalidateRect(h, nullptr, true);
    const TRect top(0, 0, 200, 60);
    ValidateRect(h, &top);
    const TRect spot(20, 10, 30, 20);
    InvalidateRect(h, &spot, false);
    TRegion rgn;
    GetUpdateRgn(h, rgn);
    TRegion expected(TRect(0, 60, 200, 100));
    expected.Union(spot);
    EXPECT_TRUE(rgn == expected);
    Probe->Update();  // paints at once
    ASSERT_EQ(Probe->PaintRects.size(), 1u);
    // One box around both parts: the spot starts at y = 10 and the strip ends at 100.
    EXPECT_EQ(Probe->PaintRects[0], TRect(0, 10, 200, 100));
    EXPECT_EQ(Probe->Count(WM_ERASEBKGND), 1);
}

// A lime form, shown, whose client area one child covers (Cover).
std::unique_ptr<TForm> CoveredForm(TProbeControl*& Cover) {
    auto form = std::make_unique<TForm>(Application);
    form->SetBounds(60, 60, 300, 200);
    form->SetColor(clLime);
    Cover = new TProbeControl(form.get());
    Cover->SetParent(form.get());
    Cover->SetAlign(alClient);
    form->Show();
    Idle();
    return form;
}

// A window whose children cover it paints nothing and holds no pixels; what a child uncovers
// by hiding, moving or going is painted then.
TEST_F(ControlsFixture, AWindowItsChildrenCoverHasNoBackBufferUntilUncovered) {
    TProbeControl* cover = nullptr;
    std::unique_ptr<TForm> owner = CoveredForm(cover);
    TForm* f = owner.get();
    const HWND form = f->GetHandle();
    EXPECT_FALSE(HasBackBuffer(form));
    EXPECT_TRUE(HasBackBuffer(cover->GetHandle()));
    EXPECT_EQ(cover->Count(WM_PAINT), 1);
    struct Step {
        const char* What;
        std::function<void()> Uncover;
    } steps[] = {
        {"hidden", [&] { cover->SetVisible(false); }},
        {"moved", [&] {
             cover->SetVisible(true);
             cover->SetAlign(alNone);
             f->Invalidate();
             Idle();
             cover->SetLeft(cover->GetLeft() + 30);
         }},
        {"destroyed", [&] {
             cover->SetLeft(0);
             f->Invalidate();
             Idle();
             delete cover;
         }},
    };
    for (const Step& s : steps) {
        s.Uncover();
        Idle();
        ASSERT_TRUE(HasBackBuffer(form)) << s.What;
        EXPECT_EQ(GetBackBuffer(form)->At(5, f->GetClientHeight() / 2), 0xFF00FF00u) << s.What;
        GetBackBuffer(form)->Fill(0xFF000000);  // so that the next step shows it painted again
    }
}

// What was left unpainted under a child moves with scrolled pixels: it is painted where those
// pixels are once the child goes.
TEST_F(ControlsFixture, WhatChildrenLeftUnpaintedMovesWithScrolledPixels) {
    TProbeControl* cover = nullptr;
    std::unique_ptr<TForm> owner = CoveredForm(cover);
    TForm* f = owner.get();
    const HWND form = f->GetHandle();
    cover->SetVisible(false);  // the form paints what it skipped when it was shown
    Idle();
    cover->SetVisible(true);
    Idle();
    const TRect spot(0, 0, 50, 20);
    InvalidateRect(form, &spot, false);
    Idle();  // covered: validated without painting
    TRegion rgn;
    GetUpdateRgn(form, rgn);
    ASSERT_TRUE(rgn.IsEmpty());
    const TRect client(0, 0, f->GetClientWidth(), f->GetClientHeight());
    ScrollWindowEx(form, 0, 40, &client, &client, nullptr, nullptr, 0);
    cover->SetVisible(false);
    GetUpdateRgn(form, rgn);
    // Where the skipped pixels went, and the strip they left (no one painted it either).
    TRegion expected(TRect(0, 40, 50, 60));
    expected.Union(spot);
    EXPECT_TRUE(rgn == expected);
}

// Every text of a paint message goes through one painter; a canvas outside painting opens one
// per text.
TEST_F(ControlsFixture, TheTextsOfAPaintMessageShareOnePainter) {
    Probe->OnPaintHook = [](TCanvas* c) {
        for (int i = 0; i < 8; ++i) {
            c->GetFont()->SetColor(i % 2 ? clRed : clBlue);
            c->TextOut(2 + i * 20, 2 + i * 10, "Wg" + IntToStr(i));
        }
    };
    const int64_t before = backend::TextPaintersBegun();
    Probe->Repaint();
    EXPECT_EQ(backend::TextPaintersBegun() - before, 1);
    // the texts landed, in their colours
    const TRasterImage& img = *GetBackBuffer(Probe->GetHandle());
    auto inked = [&](Integer x0, Integer y0, TPixel colour) {
        for (Integer y = y0; y < y0 + 10; ++y)
            for (Integer x = x0; x < x0 + 12; ++x)
                if ((img.At(x, y) & 0xFFFFFF) == colour) return true;
        return false;
    };
    EXPECT_TRUE(inked(2, 2, 0x0000FF));
    EXPECT_TRUE(inked(22, 12, 0xFF0000));
    TBitmap bmp;
    bmp.SetSize(40, 20);
    const int64_t drawn = backend::TextPaintersBegun();
    bmp.GetCanvas()->TextOut(0, 0, "a");
    bmp.GetCanvas()->TextOut(10, 0, "b");
    EXPECT_EQ(backend::TextPaintersBegun() - drawn, 2);
}

TEST_F(ControlsFixture, ScrollWindowExMovesPixelsAndInvalidatesOnlyTheStrip) {
    // Ten bands of 10 pixels, each its own colour.
    Probe->OnPaintHook = [](TCanvas* c) {
        for (int i = 0; i < 10; ++i) {
            c->GetBrush()->SetColor(RGB(Byte(i * 20), 0, 0));
            c->FillRect(TRect(0, i * 10, 200, i * 10 + 10));
        }
    };
    Probe->Invalidate();
    Idle();
    // The bands must be in the back buffer before scrolling, and the log is cleared so that the
    // later count covers the scroll's paint alone.
    Probe->ClearLog();
    HWND h = Probe->GetHandle();
    const TRect area(0, 20, 200, 100);  // the top two bands stay (like fixed rows)
    TRect uncovered;
    ScrollWindowEx(h, 0, -10, &area, &area, nullptr, &uncovered, SW_INVALIDATE);
    EXPECT_EQ(uncovered, TRect(0, 90, 200, 100));
    // Read before Idle, so the pixels come from the move itself and not from a repaint. Row 25 now
    // holds what was at 35, red 3 * 20 = 60.
    const TRasterImage& img = *GetBackBuffer(h);
    EXPECT_EQ(img.At(5, 25) & 0xFFFFFF, 3u * 20u << 16);  // band 3 moved up into band 2's place
    EXPECT_EQ(img.At(5, 15) & 0xFFFFFF, 1u * 20u << 16);  // outside the scrolled area: unchanged
    Idle();
    ASSERT_EQ(Probe->PaintRects.size(), 1u);
    EXPECT_EQ(Probe->PaintRects[0], TRect(0, 90, 200, 100));
}

TEST_F(ControlsFixture, ScrollWindowExCarriesThePendingUpdateRegion) {
    HWND h = Probe->GetHandle();
    const TRect pending(0, 50, 200, 60);
    InvalidateRect(h, &pending, false);
    // Null rectangles scroll the whole client area. The pending rows 50 to 60 travel up to 30 to
    // 40, and the rows uncovered at the bottom, 80 to 100, join them.
    ScrollWindowEx(h, 0, -20, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    TRegion rgn;
    GetUpdateRgn(h, rgn);
    TRegion expected(TRect(0, 30, 200, 40));
    expected.Union(TRect(0, 80, 200, 100));
    EXPECT_TRUE(rgn == expected);
}

TEST_F(ControlsFixture, ScrollBarsShowWithARangeAndShrinkTheClientArea) {
    HWND h = Probe->GetHandle();
    EXPECT_EQ(Probe->GetClientWidth(), 200);
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 1;
    si.nMax = 20;
    si.nPage = 5;
    si.nPos = 30;  // beyond the last page: clamped
    SetScrollInfo(h, SB_VERT, si, true);
    EXPECT_TRUE(IsScrollBarVisible(h, SB_VERT));
    EXPECT_EQ(Probe->GetClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(Probe->Count(WM_SIZE), 1);
    TScrollInfo got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, got));
    // The last position is 20 - 5 + 1 = 16, so the 30 asked for ends there.
    EXPECT_EQ(got.nPos, 16);
    EXPECT_EQ(got.nPage, 5u);
    int lo = 0, hi = 0;
    GetScrollRange(h, SB_VERT, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 20);
    SetScrollRange(h, SB_VERT, 0, 0, true);  // an empty range hides the bar
    EXPECT_FALSE(IsScrollBarVisible(h, SB_VERT));
    EXPECT_EQ(Probe->GetClientWidth(), 200);
}

TEST_F(ControlsFixture, BordersAndEdgesComeFromTheWindowStyles) {
    // CreateParams adds these fields to the window's styles, so the loop has to set them before
    // HandleNeeded.
    struct Styled : TProbeControl {
        using TProbeControl::TProbeControl;
        DWORD Style = 0, ExStyle = 0;
        void CreateParams(TCreateParams& p) override {
            TProbeControl::CreateParams(p);
            p.Style |= Style;
            p.ExStyle |= ExStyle;
        }
    };
    // Client sizes are 100 by 50 less 1 per side for the border, 2 per side for the client edge
    // and 17 per scroll bar. Last row: 100 - 2 - 17 = 81 wide, 50 - 2 = 48 high.
    const struct {
        DWORD Style, ExStyle;
        TRect Client;
    } cases[] = {
        {0, 0, {0, 0, 100, 50}},
        {WS_BORDER, 0, {0, 0, 98, 48}},
        {0, WS_EX_CLIENTEDGE, {0, 0, 96, 46}},
        {WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 83, 33}},
        {WS_VSCROLL | WS_BORDER, WS_EX_LEFTSCROLLBAR, {0, 0, 81, 48}},
    };
    for (auto& k : cases) {
        auto* c = new Styled(Form);
        c->Style = k.Style;
        c->ExStyle = k.ExStyle;
        c->SetParent(Form);
        c->SetBounds(0, 0, 100, 50);
        EXPECT_EQ(c->GetClientRect(), k.Client) << "before the handle";
        c->HandleNeeded();
        EXPECT_EQ(c->GetClientRect(), k.Client) << "with the handle";
        // The client area starts after the border and a scroll bar on the left.
        const Integer left = (k.Style & WS_BORDER ? 1 : 0) + (k.ExStyle & WS_EX_CLIENTEDGE ? 2 : 0) +
                             (k.ExStyle & WS_EX_LEFTSCROLLBAR ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        // With c at 0, 0 in Form, the difference between the two client origins is c's own left
        // frame alone.
        EXPECT_EQ(c->ClientToScreen({0, 0}).X - Form->ClientToScreen({0, 0}).X, left);
        c->Free();
    }
}

TEST_F(ControlsFixture, AlignedControlsShareTheClientArea) {
    auto* top = new TProbeControl(Form);
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetParent(Form);
    auto* left = new TProbeControl(Form);
    left->SetWidth(40);
    left->SetAlign(alLeft);
    left->SetParent(Form);
    // alTop takes the full width, alLeft the height that remains and alClient the rest, so Probe
    // absorbs the 50 added below.
    Probe->SetAlign(alClient);
    const TRect c = Form->GetClientRect();
    EXPECT_EQ(top->GetBoundsRect(), TRect(0, 0, c.Right, 30));
    EXPECT_EQ(left->GetBoundsRect(), TRect(0, 30, 40, c.Bottom));
    EXPECT_EQ(Probe->GetBoundsRect(), TRect(40, 30, c.Right, c.Bottom));
    Form->SetBounds(Form->GetLeft(), Form->GetTop(), Form->GetWidth() + 50, Form->GetHeight());
    EXPECT_EQ(Probe->GetWidth(), c.Right - 40 + 50);

    // An anchored control keeps its distance to the right edge.
    Probe->SetAlign(alNone);
    auto* anchored = new TProbeControl(Form);
    anchored->SetParent(Form);
    anchored->SetBounds(300, 200, 20, 20);
    // akRight without akLeft moves the control instead of stretching it: the form grows by 10 and
    // Left goes from 300 to 310.
    anchored->SetAnchors({akRight, akTop});
    Form->Realign();
    Form->SetBounds(Form->GetLeft(), Form->GetTop(), Form->GetWidth() + 10, Form->GetHeight());
    EXPECT_EQ(anchored->GetLeft(), 310);
}

TEST_F(ControlsFixture, FontColourAndBiDiModeComeFromTheParentUntilSet) {
    Form->GetFont()->SetName("Courier New");
    EXPECT_EQ(Probe->GetFont()->GetName(), "Courier New");
    EXPECT_TRUE(Probe->GetParentFont());
    // Changing the control's own font ends the inheritance but keeps the name already taken over;
    // the later "Arial" no longer reaches it.
    Probe->GetFont()->SetHeight(-20);
    EXPECT_FALSE(Probe->GetParentFont());
    Form->GetFont()->SetName("Arial");
    EXPECT_EQ(Probe->GetFont()->GetName(), "Courier New");

    Probe->SetParentColor(true);
    EXPECT_EQ(Probe->GetColor(), Form->GetColor());
    Form->SetColor(clRed);
    EXPECT_EQ(Probe->GetColor(), clRed);

    // SysLocale is global, so the old value is put back at the end. Only EXPECT checks stand
    // between, and they do not leave the test early.
    const bool saved = SysLocale.MiddleEast;
    SysLocale.MiddleEast = true;
    Form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(Probe->GetBiDiMode(), bdRightToLeft);
    EXPECT_TRUE(Probe->UseRightToLeftAlignment());
    EXPECT_TRUE(Probe->UseRightToLeftScrollBar());
    EXPECT_EQ(Probe->DrawTextBiDiModeFlags(DT_LEFT), DT_RIGHT | DT_RTLREADING);
    SysLocale.MiddleEast = false;
    EXPECT_FALSE(Probe->IsRightToLeft());  // only right-to-left locales read right to left
    SysLocale.MiddleEast = saved;
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// Draws a frame one pixel inside its own bounds, in its own coordinates.
struct TFrameControl : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    int Paints = 0;
    void Paint() override {
        ++Paints;
        GetCanvas()->GetBrush()->SetColor(clBlue);
        GetCanvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
    }
};

TEST_F(ControlsFixture, GraphicControlsPaintOnTheirParentAtTheirPlace) {
    auto* g = new TFrameControl(Form);
    g->SetParent(Probe);
    g->SetBounds(30, 40, 20, 10);
    Idle();
    ASSERT_GE(g->Paints, 1);
    const TRasterImage img = Render(Probe);
    // The mask drops alpha; blue is a pixel's low byte. Right and bottom edges are exclusive, so
    // the last painted pixel is 30 + 20 - 1 = 49 across and 40 + 10 - 1 = 49 down.
    auto blue = [&](Integer x, Integer y) { return (img.At(x, y) & 0xFFFFFF) == 0x0000FF; };
    EXPECT_TRUE(blue(30, 40));
    EXPECT_TRUE(blue(49, 49));
    EXPECT_FALSE(blue(50, 40));  // clipped to its bounds
    EXPECT_FALSE(blue(29, 40));

    // Mouse messages over it reach it in its own coordinates.
    TPoint at;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer x, Integer y) { at = {x, y}; };
    // The control's corner is taken off on the way: 35 - 30 and 45 - 40 give 5, 5.
    SendMouse(Probe, WM_LBUTTONDOWN, 35, 45, MK_LBUTTON);
    SendMouse(Probe, WM_LBUTTONUP, 35, 45);
    EXPECT_EQ(at, TPoint(5, 5));
}

}  // namespace
}  // namespace vesk::test
