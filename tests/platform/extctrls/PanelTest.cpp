// Panels and group boxes as containers: what their frames take from the client area.
#include <gtest/gtest.h>

#include "platform/extctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {
namespace {

TEST_F(ControlsFixture, AlignedChildrenFillWhatTheBevelsBordersAndCaptionsLeave) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 120, 200, 100);
    auto* child = new TPanel(Form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The inset is the bevel width for each bevel that is not bvNone, plus the border width. In
    // the third case two bevels of 2 and a border of 3 give 7; in the fourth bvSpace counts like a
    // drawn bevel, so 1 + 4 = 5.
    struct Case {
        TBevelCut outer, inner;
        Integer bevelWidth, borderWidth, inset;
    } cases[] = {
        {bvRaised, bvNone, 1, 0, 1}, {bvNone, bvNone, 1, 0, 0}, {bvRaised, bvLowered, 2, 3, 7}, {bvSpace, bvNone, 1, 4, 5},
    };
    for (const auto& c : cases) {
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        // With an inset of 7 the child must span 7 to 193 across and 7 to 93 down. Nothing asks
        // for a new layout in the loop, so the setters themselves have to realign the child.
        EXPECT_EQ(child->GetBoundsRect(), TRect(c.inset, c.inset, 200 - c.inset, 100 - c.inset)) << c.inset;
    }
    // A group box's children start below the caption.
    auto* group = new TGroupBox(Form);
    group->SetParent(Form);
    group->SetBounds(210, 120, 150, 100);
    group->SetCaption("&Columns");
    auto* inner = new TPanel(Form);
    inner->SetParent(group);
    inner->SetAlign(alClient);
    TCanvas* m = detail::MeasureCanvas();
    // The caption's height depends on the font, so it is measured with the group's own font
    // instead of being written as a fixed number.
    m->SetFont(group->GetFont());
    EXPECT_EQ(inner->GetTop(), m->TextHeight("0") + 2);
    EXPECT_EQ(inner->GetLeft(), 2);
}

TEST_F(ControlsFixture, PanelsDrawTheirBevelsAndTakeTheParentColourWhenAsked) {
    Form->SetColor(clYellow);
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 120, 100, 60);
    panel->SetColor(clWhite);
    TBitmap bmp;
    bmp.GetImage() = Render(panel);
    // Raised: light on the top-left, shadow on the bottom-right.
    EXPECT_EQ(PixelAt(bmp, 10, 0), ColorToRGB(clBtnHighlight));
    // The panel is 60 high, so row 59 is its last.
    EXPECT_EQ(PixelAt(bmp, 10, 59), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(bmp, 50, 30), ColorToRGB(clWhite));
    panel->SetBevelOuter(bvLowered);
    bmp.GetImage() = Render(panel);
    EXPECT_EQ(PixelAt(bmp, 10, 0), ColorToRGB(clBtnShadow));
    // Taking the parent's colour replaces the white set earlier with the form's yellow.
    panel->SetParentColor(true);
    EXPECT_EQ(panel->GetColor(), clYellow);
    // The bitmap is a snapshot, so the panel has to be rendered again before its new colour can be
    // seen.
    bmp.GetImage() = Render(panel);
    EXPECT_EQ(PixelAt(bmp, 50, 30), ColorToRGB(clYellow));
}

}  // namespace
}  // namespace vesk::test
