// A shown form with one custom-drawn control, and helpers that send it input and read back its
// pixels. Timers run on the test's clock (AdvanceTimers).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/Forms.h"
#include "platform/graphics/RasterImage.h"

namespace vesk::test {

// Fills itself with its colour and records what it was asked to paint and the messages it got.
class TProbeControl : public TCustomControl {
    VESK_CLASS(TProbeControl, TCustomControl)
public:
    explicit TProbeControl(TComponent* AOwner);
    std::vector<TRect> PaintRects;  // the clip box of every Paint
    std::vector<UINT> Messages;     // every message, in order
    std::function<void(TCanvas*)> OnPaintHook;
    int Count(UINT msg) const;
    void ClearLog() {
        PaintRects.clear();
        Messages.clear();
    }
    TWinControl* AsWin() { return this; }
    using TCustomControl::CreateParams;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
};

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm* Form = nullptr;
    TProbeControl* Probe = nullptr;
};

// Sends a mouse message with client coordinates, as the input bridge would.
LRESULT SendMouse(TControl* c, UINT msg, Integer x, Integer y, WPARAM keys = 0);
LRESULT SendKey(TWinControl* c, Word vk);
// The control's client pixels as they are in its window's back buffer.
TRasterImage Render(TWinControl* c);
// Runs the queue, timers and painting until nothing is left.
void Idle();

}  // namespace vesk::test
