// Labels, buttons, check boxes and radio buttons: accelerators, the form's Enter and Esc,
// mouse and Space.
#include <gtest/gtest.h>

#include "tests/platform/stdctrls/StdCtrlsKit.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {
namespace {

// A doubled ampersand stands for a plain "&" and marks nothing: "Fish && &Chips" answers to C,
// "Fish && Chips" to no key. An ampersand at the very end has no character to mark. Ignoring case
// also works outside ASCII, as Ü shows.
TEST(Accelerators, TheCharacterAfterASingleAmpersandIgnoringCase) {
    struct Case {
        const char* caption;
        TKeyChar ch;
        bool accel;
    } cases[] = {
        {"&Apply", U'a', true},       {"&Apply", U'A', true},    {"&Apply", U'p', false},
        {"Sa&ve", U'v', true},        {"&&Apply", U'a', false},  {"Fish && &Chips", U'c', true},
        {"Fish && Chips", U'c', false}, {"Trailing&", U'g', false}, {"", U'a', false},
        {"&Über", U'ü', true},        {"&Über", U'Ü', true},
    };
    for (const auto& c : cases) {
        // Adds the caption to a failure message, since every case runs through the same EXPECT
        // line.
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(IsAccel(c.ch, c.caption), c.accel);
    }
    // Removes the single marker and turns the doubled ampersand into one.
    EXPECT_EQ(StripHotKey("Fish && &Chips"), "Fish & Chips");
}

// A form with a default button, a cancel button and a plain one with an accelerator, each counting
// its clicks in its own member. The tests send dialog keys to one button at a time and compare who
// answered, the click counts and the form's modal result.
struct DialogFixture : ControlsFixture {
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    TButton* Other = nullptr;
    int OKClicks = 0, CancelClicks = 0, OtherClicks = 0;
    void SetUp() override {
        ControlsFixture::SetUp();
        // The click handler keeps a reference to the counter, so a counter passed in must outlive
        // the button; the fixture's members do.
        auto make = [&](const char* caption, Integer left, int& clicks) {
            auto* b = new TButton(Form);
            b->SetParent(Form);
            b->SetBounds(left, 200, 75, 25);
            b->SetCaption(caption);
            b->OnClick = [&clicks](TObject*) { ++clicks; };
            return b;
        };
        OK = make("OK", 10, OKClicks);
        OK->SetDefault(true);
        OK->SetModalResult(mrOk);
        Cancel = make("Cancel", 90, CancelClicks);
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        Other = make("&Apply", 170, OtherClicks);
        // Starts with the focus away from the buttons, because a focused button would claim Enter
        // for itself and OK would no longer answer.
        Probe->SetFocus();
    }
};

TEST_F(DialogFixture, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    // DialogKey gives 1 when the control takes the key and 0 when it passes. OK answers only
    // Enter, Cancel only Esc, and Other neither.
    EXPECT_EQ(DialogKey(OK, VK_RETURN), 1);
    EXPECT_EQ(Form->GetModalResult(), mrOk);
    EXPECT_EQ(OKClicks, 1);
    EXPECT_EQ(DialogKey(Cancel, VK_RETURN), 0);
    EXPECT_EQ(DialogKey(OK, VK_ESCAPE), 0);
    EXPECT_EQ(DialogKey(Cancel, VK_ESCAPE), 1);
    EXPECT_EQ(Form->GetModalResult(), mrCancel);
    EXPECT_EQ(DialogKey(Other, VK_RETURN), 0);
    EXPECT_EQ(CancelClicks, 1);
    EXPECT_EQ(OtherClicks, 0);
}

TEST_F(DialogFixture, AFocusedButtonTakesEnterItselfAndHiddenOrDisabledButtonsDoNotAnswer) {
    Other->SetFocus();
    // OK is still the default button, but it passes while another button has the focus; the key
    // press then goes to Other directly.
    EXPECT_EQ(DialogKey(OK, VK_RETURN), 0);
    Press(Other, VK_RETURN);
    EXPECT_EQ(OtherClicks, 1);
    EXPECT_EQ(OKClicks, 0);

    Probe->SetFocus();
    OK->SetEnabled(false);
    EXPECT_EQ(DialogKey(OK, VK_RETURN), 0);
    Cancel->Hide();
    EXPECT_EQ(DialogKey(Cancel, VK_ESCAPE), 0);
    // Other has no modal result of its own, and neither OK nor Cancel was clicked, so the form
    // still has none.
    EXPECT_EQ(Form->GetModalResult(), mrNone);
}

TEST_F(DialogFixture, TheDarkFrameShowsOnTheButtonThatEnterWouldPress) {
    // Renders the button into a bitmap and looks at one pixel on its left edge, halfway down its
    // height of 25, where the dark frame would run.
    auto frame = [](TButton* b) {
        TBitmap bmp;
        bmp.GetImage() = Render(b);
        return PixelAt(bmp, 0, 12) == static_cast<TColor>(ColorToRGB(clWindowFrame));
    };
    EXPECT_TRUE(frame(OK));
    EXPECT_FALSE(frame(Other));
    Other->SetFocus();
    EXPECT_FALSE(frame(OK));
    EXPECT_TRUE(frame(Other));
    // With no button focused the frame goes back to the default button.
    Probe->SetFocus();
    EXPECT_TRUE(frame(OK));
    EXPECT_FALSE(frame(Other));
}

TEST_F(DialogFixture, AcceleratorsClickButtonsFocusLabelTargetsAndToggleCheckBoxes) {
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    label->SetCaption("&Name");
    label->SetFocusControl(Probe);
    auto* check = new TCheckBox(Form);
    check->SetParent(Form);
    check->SetCaption("&Visible");
    check->SetBounds(10, 240, 100, 17);
    auto* radio = new TRadioButton(Form);
    radio->SetParent(Form);
    radio->SetCaption("&Right");
    radio->SetBounds(120, 240, 100, 17);
    // Takes the focus away from Probe, so that finding it there after the label's accelerator
    // proves the label moved it.
    OK->SetFocus();

    // No caption marks x, so the key is passed on and nothing is clicked.
    EXPECT_EQ(DialogChar(Other, U'x'), 0);
    EXPECT_EQ(DialogChar(Other, U'a'), 1);
    EXPECT_EQ(OtherClicks, 1);
    EXPECT_EQ(DialogChar(label, U'N'), 1);
    EXPECT_TRUE(Probe->Focused());
    // The accelerator does more than move the focus: the same key also checks the box.
    EXPECT_EQ(DialogChar(check, U'v'), 1);
    EXPECT_TRUE(check->Focused());
    EXPECT_TRUE(check->GetChecked());
    EXPECT_EQ(DialogChar(radio, U'r'), 1);
    EXPECT_TRUE(radio->Focused());
    EXPECT_TRUE(radio->GetChecked());

    // A label whose target went away answers nothing.
    Probe->Free();
    // The control is gone, so the fixture must not keep pointing at it. The label has cleared its
    // own pointer, as the next line checks.
    Probe = nullptr;
    EXPECT_EQ(label->GetFocusControl(), nullptr);
    EXPECT_EQ(DialogChar(label, U'n'), 0);
}

TEST_F(DialogFixture, AMouseClickCountsOnlyWhenReleasedOverTheButtonAndSpaceClicksOnRelease) {
    SendMouse(Other, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_TRUE(Other->GetPressed());
    EXPECT_TRUE(Other->Focused());
    // The button is 75 wide, so x = 200 is outside it. It stops looking pressed while the mouse
    // button is still held, and the release out there does not count.
    SendMouse(Other, WM_MOUSEMOVE, 200, 5, MK_LBUTTON);
    EXPECT_FALSE(Other->GetPressed());
    SendMouse(Other, WM_LBUTTONUP, 200, 5);
    EXPECT_EQ(OtherClicks, 0);
    ClickAt(Other, 5, 5);
    EXPECT_EQ(OtherClicks, 1);

    // Holding Space only presses the button; the click comes with the key's release, so the
    // counter moves from 1 to 2 at the second message.
    SendMessage(Other->GetHandle(), WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(Other->GetPressed());
    EXPECT_EQ(OtherClicks, 1);
    SendMessage(Other->GetHandle(), WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ(OtherClicks, 2);
    // A button with a modal result sets it on the form when clicked by any means.
    ClickAt(Cancel, 5, 5);
    EXPECT_EQ(Form->GetModalResult(), mrCancel);
}

TEST_F(ControlsFixture, CheckBoxesCycleTheirStatesAndReportEveryChange) {
    auto* check = new TCheckBox(Form);
    check->SetParent(Form);
    check->SetBounds(10, 150, 120, 17);
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(check, 3, 8);
    EXPECT_EQ(check->GetState(), cbChecked);
    Press(check, VK_SPACE, {}, U' ');
    EXPECT_EQ(check->GetState(), cbUnchecked);
    check->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        check->Toggle();
        seen.push_back(check->GetState());
    }
    // With AllowGrayed the cycle has three steps, and from unchecked the grayed state comes first.
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    check->SetChecked(false);  // no change, no click
    check->SetChecked(true);
    // One from the mouse, one from Space, three from Toggle and one from SetChecked(true): changes
    // made by the program count as well.
    EXPECT_EQ(clicks, 6);
    // A press that leaves the control changes nothing.
    SendMouse(check, WM_LBUTTONDOWN, 3, 8, MK_LBUTTON);
    // Released at x = 300 on a box 120 wide. Had it counted as a click, the checked box would now
    // be unchecked.
    SendMouse(check, WM_LBUTTONUP, 300, 8);
    EXPECT_TRUE(check->GetChecked());
}

TEST_F(ControlsFixture, RadioButtonsOfOneParentCheckOneAtATime) {
    auto* group = new TGroupBox(Form);
    group->SetParent(Form);
    group->SetBounds(10, 120, 200, 100);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
        auto* r = new TRadioButton(Form);
        r->SetParent(group);
        r->SetBounds(8, 16 + 20 * i, 100, 17);
        radios.push_back(r);
    }
    // Sits on the form and not in the group box, so it belongs to another set of radio buttons and
    // must keep its check throughout.
    auto* outside = new TRadioButton(Form);
    outside->SetParent(Form);
    outside->SetChecked(true);
    ClickAt(radios[1], 3, 8);
    EXPECT_TRUE(radios[1]->GetChecked());
    radios[2]->SetChecked(true);
    EXPECT_FALSE(radios[1]->GetChecked());
    EXPECT_TRUE(outside->GetChecked());
    // Arrows move the check through the group.
    radios[2]->SetFocus();
    // Down on the last button wraps round to the first, which takes both the focus and the check.
    Press(radios[2], VK_DOWN);
    EXPECT_TRUE(radios[0]->GetChecked());
    EXPECT_TRUE(radios[0]->Focused());
    EXPECT_FALSE(radios[2]->GetChecked());
}

TEST_F(ControlsFixture, AnAutoSizedLabelFitsItsTextAndKeepsItsRightEdgeWhenRightAligned) {
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    label->SetBounds(100, 10, 65, 17);
    label->SetAlignment(taRightJustify);
    label->SetCaption("&Lines");
    TCanvas* c = detail::MeasureCanvas();
    // The canvas must measure with the label's own font, or the sizes compared below would not
    // match.
    c->SetFont(label->GetFont());
    // The ampersand is not shown and so adds nothing to the width.
    EXPECT_EQ(label->GetWidth(), c->TextWidth("Lines"));
    EXPECT_EQ(label->GetHeight(), c->TextHeight("Lines"));
    // The right edge was set at 100 + 65 = 165. The label changes its width, so its left side has
    // to move.
    EXPECT_EQ(label->GetLeft() + label->GetWidth(), 165);
    label->SetAutoSize(false);
    label->SetCaption("A longer caption than before");
    EXPECT_EQ(label->GetLeft() + label->GetWidth(), 165);
}

}  // namespace
}  // namespace vesk::test
