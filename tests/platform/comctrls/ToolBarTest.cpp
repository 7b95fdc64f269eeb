// Tool bars: button layout (indent, separators, wrapping, captions), check buttons and their
// groups, the drop-down part; status bars: panel geometry and streaming.
#include <gtest/gtest.h>

#include "platform/classes/FormText.h"
#include "platform/comctrls/ComCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/stdctrls/StdCtrlsKit.h"

namespace vesk::test {
namespace {

// Buttons, Clicks and the expected positions all use one index: 0 and 1 are plain buttons, 2 is
// the separator, 3 to 5 are check buttons. A change to the set-up moves the numbers in the tests
// below.
struct ToolBarFixture : ControlsFixture {
    TToolBar* Bar = nullptr;
    std::vector<TToolButton*> Buttons;
    std::vector<int> Clicks;
    void SetUp() override {
        ControlsFixture::SetUp();
        Probe->Hide();
        Bar = new TToolBar(Form);
        Bar->SetParent(Form);
        // Without edge borders the height of the bar is a plain multiple of the button height,
        // which the row tests count on.
        Bar->SetEdgeBorders({});
        Bar->SetIndent(4);
        Clicks.assign(6, 0);
        // Two buttons, a separator, three check buttons.
        const TToolButtonStyle styles[] = {tbsButton, tbsButton, tbsSeparator, tbsCheck, tbsCheck, tbsCheck};
        for (int i = 0; i < 6; ++i) {
            auto* b = new TToolButton(Form);
            // The bar lines its buttons up in the order they are given to it, so this loop fixes
            // their order from left to right.
            b->SetParent(Bar);
            b->SetStyle(styles[i]);
            b->SetCaption(i == 0 ? "Add" : "B" + IntToStr(i));
            // The index is captured by value, because the loop variable is gone by the time a
            // click comes.
            b->OnClick = [this, i](TObject*) { ++Clicks[static_cast<size_t>(i)]; };
            Buttons.push_back(b);
        }
    }
    std::vector<Integer> Lefts() const {
        std::vector<Integer> v;
        for (auto* b : Buttons) v.push_back(b->GetLeft());
        return v;
    }
    // The separator and the plain buttons are left out: the three values stand for Buttons[3] to
    // Buttons[5].
    std::vector<bool> Downs() const {
        return {Buttons[3]->GetDown(), Buttons[4]->GetDown(), Buttons[5]->GetDown()};
    }
};

TEST_F(ToolBarFixture, ButtonsLineUpFromTheIndentAndWrapWhenTheyPassTheEdge) {
    // Each button is 23 wide and the separator 8: 4, 27, 50, then 50 + 8 = 58, 81 and 104.
    EXPECT_EQ(Lefts(), (std::vector<Integer>{4, 27, 50, 58, 81, 104}));
    EXPECT_EQ(Buttons[2]->GetWidth(), 8);
    EXPECT_EQ(Buttons[0]->GetHeight(), 22);
    // With an alignment the form would decide the width, so it is taken off before 70 is set.
    // AutoSize lets the height follow the rows.
    Bar->SetAlign(alNone);
    Bar->SetAutoSize(true);
    Bar->SetWidth(70);
    // The separator ends at 58. Buttons[3] would end at 58 + 23 = 81, past 70, and opens the
    // second row. There Buttons[4] ends at 50, Buttons[5] would end at 73 and opens the third.
    // Three rows of 22 make 66.
    EXPECT_EQ(Bar->GetRowCount(), 3);
    EXPECT_EQ(Buttons[3]->GetTop(), 22);
    EXPECT_EQ(Buttons[3]->GetLeft(), 4);
    EXPECT_EQ(Buttons[5]->GetTop(), 44);
    EXPECT_EQ(Bar->GetHeight(), 66);
    Bar->SetWrapable(false);
    EXPECT_EQ(Bar->GetRowCount(), 1);
    EXPECT_EQ(Bar->GetHeight(), 22);
    // A break set on a button counts even when the bar itself may not wrap: what follows
    // Buttons[1] starts a new row at the indent.
    Buttons[1]->SetWrap(true);
    EXPECT_EQ(Buttons[2]->GetTop(), 22);
    EXPECT_EQ(Buttons[2]->GetLeft(), 4);
}

TEST_F(ToolBarFixture, CaptionsMakeTheButtonsLargeEnoughAndTheSizesCanBeSetBack) {
    TImageList images(nullptr);
    Bar->SetImages(&images);
    Bar->SetShowCaptions(true);
    TCanvas* m = detail::MeasureCanvas();
    // The measuring canvas needs the bar's font, or the text sizes below would belong to another
    // one.
    m->SetFont(Bar->GetFont());
    // The caption stands under the image, so the height has to hold both: 16 for the image and a
    // line of text.
    EXPECT_GE(Bar->GetButtonHeight(), 16 + m->TextHeight("Wg"));
    EXPECT_GE(Bar->GetButtonWidth(), m->TextWidth("Add"));
    EXPECT_EQ(Buttons[0]->GetHeight(), Bar->GetButtonHeight());
    Bar->SetShowCaptions(false);
    // Width and height are given by hand here, and the layout of the first test comes back.
    Bar->SetButtonWidth(23);
    Bar->SetButtonHeight(22);
    EXPECT_EQ(Lefts(), (std::vector<Integer>{4, 27, 50, 58, 81, 104}));
    // The image list lives on the stack and ends before the bar does, so the bar must let go of it
    // first.
    Bar->SetImages(nullptr);
}

TEST_F(ToolBarFixture, GroupedCheckButtonsGoDownOneAtATime) {
    for (int i = 3; i < 6; ++i) Buttons[static_cast<size_t>(i)]->SetGrouped(true);
    ClickAt(Buttons[3], 5, 5);
    EXPECT_EQ(Downs(), (std::vector<bool>{true, false, false}));
    ClickAt(Buttons[5], 5, 5);
    EXPECT_EQ(Downs(), (std::vector<bool>{false, false, true}));
    ClickAt(Buttons[5], 5, 5);  // stays down: somebody of the group must be
    EXPECT_EQ(Downs(), (std::vector<bool>{false, false, true}));
    Buttons[4]->SetDown(true);  // by code too
    EXPECT_EQ(Downs(), (std::vector<bool>{false, true, false}));
    // Only clicks are counted: one on Buttons[3] and two on Buttons[5], the one that changed
    // nothing included. SetDown on Buttons[4] moved the group without an OnClick.
    EXPECT_EQ(Clicks, (std::vector<int>{0, 0, 0, 1, 0, 2}));
    // A separator splits groups; a lone grouped button that allows all up toggles.
    Buttons[4]->SetStyle(tbsSeparator);
    Buttons[5]->SetAllowAllUp(true);
    // Buttons[5] is up at this point, since Buttons[4] was the one down. The first click puts it
    // down, the second lets it up again.
    ClickAt(Buttons[5], 3, 5);
    ClickAt(Buttons[5], 3, 5);
    EXPECT_FALSE(Buttons[5]->GetDown());
    ClickAt(Buttons[3], 5, 5);
    EXPECT_TRUE(Buttons[3]->GetDown());
    // An ungrouped check button toggles; a press released outside does nothing.
    Buttons[3]->SetGrouped(false);
    ClickAt(Buttons[3], 5, 5);
    EXPECT_FALSE(Buttons[3]->GetDown());
    SendMouse(Buttons[0], WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_TRUE(Buttons[0]->GetPressed());
    // The button is 22 high, so y = 50 lies below it. It shows itself released while the mouse is
    // away, and the release out there makes no click.
    SendMouse(Buttons[0], WM_MOUSEMOVE, 5, 50, MK_LBUTTON);
    EXPECT_FALSE(Buttons[0]->GetPressed());
    SendMouse(Buttons[0], WM_LBUTTONUP, 5, 50);
    EXPECT_EQ(Clicks[0], 0);
}

TEST_F(ToolBarFixture, FlatButtonsLightUpUnderTheMouseAndTheArrowPartDropsTheMenu) {
    Bar->SetFlat(true);
    Buttons[0]->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(Buttons[0]->GetHot());
    Buttons[0]->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(Buttons[0]->GetHot());

    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    menu->GetItems()->Add(item);
    Buttons[1]->SetStyle(tbsDropDown);
    Buttons[1]->SetDropdownMenu(menu);
    // The arrow part adds 14 to the normal width of 23.
    EXPECT_EQ(Buttons[1]->GetWidth(), 23 + 14);
    int shown = 0;
    // Stands in for the user at the menu: it counts the times this menu pops up, and null means
    // that nothing was chosen.
    TPopupMenu::SetScriptedChoice([&](TPopupMenu* m, TPoint) -> TMenuItem* {
        shown += m == menu;
        return nullptr;
    });
    // 37 - 3 = 34 lies in the last 14 pixels, the arrow part, so the menu opens and OnClick stays
    // quiet. At x = 5 it is the other way round.
    ClickAt(Buttons[1], Buttons[1]->GetWidth() - 3, 5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Clicks[1], 0);
    ClickAt(Buttons[1], 5, 5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Clicks[1], 1);
}

TEST_F(ControlsFixture, StatusPanelsSitSideBySideAndTheLastReachesTheGrip) {
    auto* bar = new TStatusBar(Form);
    bar->SetParent(Form);
    EXPECT_EQ(bar->GetAlign(), alBottom);
    for (Integer w : {100, 60, 50}) bar->GetPanels()->Add()->SetWidth(w);
    bar->GetPanels()->GetItem(0)->SetText("Ready");
    const Integer right = bar->GetClientWidth() - 14;
    // A gap of 2 parts the panels: the first covers 0 to 100, the second 102 to 162. The last one
    // ignores its width of 50 and runs on to the grip, 14 short of the client edge.
    EXPECT_EQ(bar->PanelRect(1).Left, 102);
    EXPECT_EQ(bar->PanelRect(1).Right, 162);
    EXPECT_EQ(bar->PanelRect(2).Right, right);
    EXPECT_EQ(bar->PanelAt({130, 10}), 1);
    bar->SetSimplePanel(true);
    // In simple mode there are no panels to hit, so the point that was in panel 1 now gives -1.
    EXPECT_EQ(bar->PanelAt({130, 10}), -1);

    const String text = WriteComponentText(Form);
    EXPECT_NE(text.find("Text = 'Ready'"), String::npos);
    EXPECT_NE(text.find("Width = 100"), String::npos);
    EXPECT_NE(text.find("SimplePanel = True"), String::npos);
    // alBottom is the default of a status bar, so it is not written.
    EXPECT_EQ(text.find("Align = alBottom"), String::npos);
}

}  // namespace
}  // namespace vesk::test
