// Splitters: the control they resize, the limits, OnCanResize and snapping.
#include <gtest/gtest.h>

#include "platform/extctrls/ExtCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

// Stacks a 30-pixel bar, a 3-pixel splitter and a panel that fills the rest of the form, so a drag
// changes the bar's height and moves everything below it.
struct SplitterFixture : ControlsFixture {
    TPanel* Bar = nullptr;
    TSplitter* Split = nullptr;
    TPanel* Rest = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Probe->Hide();
        Bar = new TPanel(Form);
        Bar->SetParent(Form);
        Bar->SetAlign(alTop);
        Bar->SetHeight(30);
        Split = new TSplitter(Form);
        Split->SetParent(Form);
        // Both controls are aligned to the top. A top of 40 lies below the bar's 30 pixels, which
        // places the splitter under the bar and not above it.
        Split->SetTop(40);
        Split->SetAlign(alTop);
        Split->SetHeight(3);
        Rest = new TPanel(Form);
        Rest->SetParent(Form);
        Rest->SetAlign(alClient);
    }
    // Presses on the splitter, moves by dy and releases.
    void Drag(Integer dy, std::vector<Integer>* seen = nullptr) {
        SendMouse(Split, WM_LBUTTONDOWN, 5, 1, MK_LBUTTON);
        for (Integer step = 1; step <= 2; ++step) {
            // The first step goes half way and the second the full distance. The division is on
            // integers, so a drag of 5 moves by 2 and then by 5.
            SendMouse(Split, WM_MOUSEMOVE, 5, 1 + dy * step / 2, MK_LBUTTON);
            // Taken while the button is still down, so it shows whether the control is resized
            // during the drag or only at its end.
            if (seen) seen->push_back(Bar->GetHeight());
        }
        SendMouse(Split, WM_LBUTTONUP, 5, 1 + dy);
    }
};

TEST_F(SplitterFixture, DraggingResizesTheControlBesideItWithinTheLimits) {
    EXPECT_EQ(Split->GetTop(), 30);
    EXPECT_EQ(Split->GetCursor(), crVSplit);
    Drag(25);
    EXPECT_EQ(Bar->GetHeight(), 55);
    EXPECT_EQ(Split->GetTop(), 55);
    // The bar's 55 pixels plus the splitter's 3.
    EXPECT_EQ(Rest->GetTop(), 58);
    // No further than what leaves MinSize to the rest of the form.
    Drag(1000);
    EXPECT_EQ(Bar->GetHeight(), Form->GetClientHeight() - Split->GetHeight() - Split->GetMinSize());
    // Down to MinSize and below snaps shut; without AutoSnap it stops at MinSize.
    Drag(-1000);
    EXPECT_EQ(Bar->GetHeight(), 0);
    Bar->SetHeight(60);
    Split->SetAutoSnap(false);
    Drag(-1000);
    // Without snapping the bar stops at 30, which is the splitter's MinSize here.
    EXPECT_EQ(Bar->GetHeight(), 30);
}

TEST_F(SplitterFixture, OnCanResizeRefusesSizesAndTheControlsConstraintsStillHold) {
    Bar->GetConstraints()->SetMinHeight(30);
    Bar->GetConstraints()->SetMaxHeight(44);
    std::vector<Integer> asked;
    Split->OnCanResize = [&](TObject*, Integer& size, bool& accept) {
        asked.push_back(size);
        // Sizes strictly between 30 and 44 are refused, so just the two ends can be reached.
        accept = size <= 30 || size >= 44;
    };
    Drag(5);
    EXPECT_EQ(Bar->GetHeight(), 30);
    // The two steps ask for 30 + 2 and 30 + 5. Both are refused, and the bar keeps its 30 pixels.
    EXPECT_EQ(asked, (std::vector<Integer>{32, 35}));
    Drag(20);
    // The pointer passes 40, which is refused, and ends at 50, where the maximum height holds the
    // bar at 44.
    EXPECT_EQ(Bar->GetHeight(), 44);
    int moved = 0;
    Split->OnMoved = [&](TObject*) { ++moved; };
    Split->SetResizeStyle(rsUpdate);
    std::vector<Integer> live;
    Drag(-14, &live);
    // The first step asks for 44 - 7 = 37 and is refused, so the height stays 44. The second asks
    // for 30 and takes effect before the button is released.
    EXPECT_EQ(live, (std::vector<Integer>{44, 30}));
    // OnMoved fires once for the whole drag, not once for each mouse move.
    EXPECT_EQ(moved, 1);
}

}  // namespace
}  // namespace vesk::test
