/*
 * Drives the application's hint logic with simulated mouse moves and hand-advanced timers, so
 * delays are checked exactly and without real waiting. The fixture sets fixed pauses on
 * Application before each test, and HintShown looks at the hint window it currently has.
 * TCellHintControl answers the hint messages itself, which lets a test control text, cursor area
 * and pause per cell. The last test builds a hint window directly and checks its size and pixels.
 */
#include <gtest/gtest.h>

#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

class HintFixture : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Application->SetHintPause(500);
        Application->SetHintShortPause(50);
        Application->SetHintHidePause(2500);
        Probe->SetHint("Short|Long");
        Probe->SetShowHint(true);
    }
    // Having no hint window at all counts as not shown.
    bool HintShown() {
        THintWindow* w = Application->GetHintWindow();
        return w && w->IsShowing();
    }
};

TEST_F(HintFixture, HintShowsAfterThePauseAndHidesAfterTheHidePause) {
    SendMouse(Probe, WM_MOUSEMOVE, 20, 20);
    // 499 and then 1 make exactly the 500 of SetHintPause; the hide pause below is split the same
    // way, 2499 and 1.
    AdvanceTimers(499);
    EXPECT_FALSE(HintShown());
    AdvanceTimers(1);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->GetHintWindow()->GetCaption(), "Short");
    AdvanceTimers(2499);
    EXPECT_TRUE(HintShown());
    AdvanceTimers(1);
    EXPECT_FALSE(HintShown());
    // Moving inside the same control does not bring it back.
    SendMouse(Probe, WM_MOUSEMOVE, 22, 20);
    AdvanceTimers(1000);
    EXPECT_FALSE(HintShown());
}

struct TCellHintControl : TProbeControl {
    using TProbeControl::TProbeControl;
    int Asked = 0;
    int LastPauseKind = 0;
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_HINTSHOW) {
            ++Asked;
            THintInfo* info = TCMHintShow(m).HintInfo();
            // One hint per 50-pixel column; the left column has none.
            const int col = info->CursorPos.X / 50;
            // The text holds for this rectangle only. X = 60 gives column 1 and 50 to 100, so a
            // move to 90 asks nothing new, while 120 falls outside and asks again.
            info->CursorRect = TRect(col * 50, 0, col * 50 + 50, GetHeight());
            info->HintStr = "Column " + std::to_string(col);
            info->HideTimeout = 100000;
            m.Result = col == 0 ? 1 : 0;
            return;
        }
        if (m.Msg == CM_HINTSHOWPAUSE) {
            TCMHintShowPause p(m);
            // 1 means a hint was active when the pause was asked for, 2 that none was. The pause
            // written back, 10 or 300, is used instead of the fixture's 50 or 500.
            LastPauseKind = p.WasActive() ? 1 : 2;
            *p.Pause() = p.WasActive() ? 10 : 300;
            return;
        }
        TProbeControl::Dispatch(m);
    }
};

TEST_F(HintFixture, CursorRectDecidesWhenTheHintIsAskedAgain) {
    auto* c = new TCellHintControl(Form);
    c->SetParent(Form);
    c->SetBounds(10, 120, 200, 50);
    c->SetShowHint(true);
    SendMouse(c, WM_MOUSEMOVE, 60, 10);
    EXPECT_EQ(c->LastPauseKind, 2);
    AdvanceTimers(300);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->GetHintWindow()->GetCaption(), "Column 1");
    EXPECT_EQ(c->Asked, 1);
    SendMouse(c, WM_MOUSEMOVE, 90, 30);  // same cell: nothing new
    AdvanceTimers(1000);
    EXPECT_EQ(c->Asked, 1);
    EXPECT_TRUE(HintShown());
    SendMouse(c, WM_MOUSEMOVE, 120, 10);  // next cell: the short pause, while one is showing
    EXPECT_EQ(c->LastPauseKind, 1);
    EXPECT_FALSE(HintShown());
    AdvanceTimers(10);
    EXPECT_EQ(Application->GetHintWindow()->GetCaption(), "Column 2");
    SendMouse(c, WM_MOUSEMOVE, 10, 10);  // a result of 1 suppresses the window
    AdvanceTimers(1000);
    EXPECT_FALSE(HintShown());
    // Columns 1, 2 and 0 were asked once each; the suppressed one counts too, because Asked goes
    // up before the result is set.
    EXPECT_EQ(c->Asked, 3);
}

TEST_F(HintFixture, CancelHintOnOtherControlsAndWithoutShowHint) {
    SendMouse(Probe, WM_MOUSEMOVE, 20, 20);
    AdvanceTimers(500);
    ASSERT_TRUE(HintShown());
    Application->CancelHint();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(Application->GetHintControl(), nullptr);

    Probe->SetShowHint(false);
    SendMouse(Probe, WM_MOUSEMOVE, 21, 20);
    AdvanceTimers(5000);
    EXPECT_FALSE(HintShown());
    // The hint of a control without ShowHint comes from the nearest parent that shows hints.
    Form->SetShowHint(true);
    Form->SetHint("Form hint");
    // Keeps Probe from following Form's ShowHint, so the caption has to be Form's and not Probe's
    // own "Short".
    Probe->SetParentShowHint(false);
    SendMouse(Probe, WM_MOUSEMOVE, 22, 20);
    AdvanceTimers(500);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->GetHintWindow()->GetCaption(), "Form hint");
}

TEST_F(HintFixture, HintWindowSizesAndPaintsItsText) {
    auto* w = new THintWindow(Form);
    const TRect r = w->CalcHintRect(1000, "Hello", nullptr);
    EXPECT_EQ(r.Left, 0);
    EXPECT_GT(r.Right, 6);
    EXPECT_EQ(r.Bottom, w->GetCanvas()->TextHeight("Hello") + 2);
    w->ActivateHint(Bounds(100, 100, r.Width(), r.Height()), "Hello");
    EXPECT_TRUE(w->IsShowing());
    const TRasterImage img = Render(w);
    const TColorRef bk = ColorToRGB(clInfoBk);
    // TColorRef keeps red in its low byte while TPixel has it in bits 16 to 23, so the channels
    // are moved one by one and alpha is set to opaque.
    const TPixel background = 0xFF000000u | (TPixel(GetRValue(bk)) << 16) | (TPixel(GetGValue(bk)) << 8) | GetBValue(bk);
    EXPECT_EQ(img.At(1, 1), background);
    int ink = 0;
    for (Integer y = 0; y < img.Height(); ++y)
        for (Integer x = 0; x < img.Width(); ++x) ink += img.At(x, y) != background;
    EXPECT_GT(ink, 10);
    w->ReleaseHandle();
    EXPECT_FALSE(w->IsShowing());
}

}  // namespace
}  // namespace vesk::test
