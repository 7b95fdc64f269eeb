// A dialog as the keyboard works it: Enter and Esc, accelerators, the tab walk, key preview,
// the close query, and the frame's limits while the user sizes the window.
#include <gtest/gtest.h>

#include "platform/qt/QtDisplay.h"
#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

namespace {

// Bit 29 of a key message's lParam, which Windows sets while Alt is held.
constexpr LPARAM kAlt = 0x20000000;

// The dialog has a check box, a default button and a cancel button, created in this order, which
// is also their tab order. Keys are sent straight to a control, and Clicks records by caption what
// they set off.
class DialogKeysTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Dlg = new TForm(Application);
        Dlg->SetBounds(100, 100, 300, 200);
        Name = AddButton<TCheckBox>("&Name", 10);
        Ok = AddButton<TButton>("&OK", 40);
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        Cancel = AddButton<TButton>("Cancel", 70);
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        Dlg->Show();
        // Focus can only be set once the form shows, so this follows Show().
        Name->SetFocus();
        Idle();
    }
    void TearDown() override {
        // The test for Shift+Tab leaves Shift held; without this the next test would start with it
        // down.
        ResetKeyState();
        Dlg->Free();
        ControlsFixture::TearDown();
    }
    template <typename B>
    B* AddButton(const char* caption, Integer top) {
        auto* b = new B(Dlg);
        b->SetParent(Dlg);
        b->SetBounds(10, top, 100, 25);
        b->SetCaption(caption);
        // Keeps the pointer, not a copy of the text, so captions must be string literals or live
        // as long as the button.
        b->OnClick = [this, caption](TObject*) { Clicks.push_back(caption); };
        return b;
    }
    // As the window delivers a key: down, then its character.
    void Key(TWinControl* c, Word vk, TKeyChar ch = 0, LPARAM data = 1) {
        // With Alt the key comes as WM_SYSKEYDOWN. The default data of 1 is a repeat count of one
        // and no Alt, and a ch of 0 sends no character at all.
        SendMessage(c->GetHandle(), data & kAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data);
        if (ch) SendMessage(c->GetHandle(), WM_CHAR, static_cast<WPARAM>(ch), data);
    }

    TForm* Dlg = nullptr;
    TCheckBox* Name = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    std::vector<String> Clicks;
};

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    struct Case {
        Word Key;
        const char* Clicked;
        TModalResult Result;
    };
    for (const Case& c : {Case{VK_RETURN, "&OK", mrOk}, Case{VK_ESCAPE, "Cancel", mrCancel}}) {
        Clicks.clear();
        // The result stays on the form after a click, so it is cleared before each case; otherwise
        // the second could pass on the first one's value.
        Dlg->SetModalResult(mrNone);
        Key(Name, c.Key, c.Key == VK_RETURN ? U'\r' : U'\x1b');
        // Exactly one click, although the key arrives both as key down and as character.
        EXPECT_EQ(Clicks, (std::vector<String>{c.Clicked}));
        EXPECT_EQ(Dlg->GetModalResult(), c.Result);
    }
    // Without a default button Enter does nothing.
    Ok->SetDefault(false);
    Clicks.clear();
    Key(Name, VK_RETURN);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(DialogKeysTest, AcceleratorsWorkWithAltAndAsCharactersNoControlWants) {
    // The focus is on the check box, so the accelerator has to be looked up across the whole form.
    Key(Name, 'O', U'o', 1 | kAlt);  // Alt+O: its character is not typed as well
    EXPECT_EQ(Clicks, (std::vector<String>{"&OK"}));
    Clicks.clear();

    Key(Cancel, 'N', U'n');  // a plain "n" on a button that wants no characters
    EXPECT_EQ(Clicks, (std::vector<String>{"&Name"}));
    // For a check box the accelerator is a real click: it fires OnClick and changes the state.
    EXPECT_TRUE(Name->GetChecked());

    Ok->SetEnabled(false);  // a disabled control has no accelerator
    Clicks.clear();
    Key(Name, 'O', U'o', 1 | kAlt);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(DialogKeysTest, TabWalksTheTabOrderAndShiftTabWalksBack) {
    // Moving Cancel to the front pushes the other two back by one and keeps their order.
    Cancel->SetTabOrder(0);  // Cancel, Name, OK
    Key(Cancel, VK_TAB);
    EXPECT_EQ(Dlg->GetActiveControl(), Name);
    Key(Name, VK_TAB);
    EXPECT_EQ(Dlg->GetActiveControl(), Ok);
    Key(Ok, VK_TAB);
    EXPECT_EQ(Dlg->GetActiveControl(), Cancel);  // round again

    Name->SetTabStop(false);  // skipped, as a disabled control is
    SetKeyDown(VK_SHIFT, true);
    // Going back from OK, the walk would meet Name first; without a tab stop it is passed over and
    // Cancel is next.
    Key(Ok, VK_TAB);
    EXPECT_EQ(Dlg->GetActiveControl(), Cancel);
}

TEST_F(DialogKeysTest, KeyPreviewShowsTheFormEveryKeyFirst) {
    std::vector<Word> seen;
    // The key comes by reference, and setting it to 0 takes it from the control and from the
    // default button.
    Dlg->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back(key);
        if (key == VK_RETURN) key = 0;  // the form takes Enter for itself
    };
    Key(Name, VK_RETURN);
    EXPECT_TRUE(seen.empty());  // without KeyPreview the form hears nothing
    EXPECT_EQ(Clicks.size(), 1u);

    Clicks.clear();
    Dlg->SetKeyPreview(true);
    Key(Name, VK_RETURN);
    Key(Name, VK_ESCAPE);
    EXPECT_EQ(seen, (std::vector<Word>{VK_RETURN, VK_ESCAPE}));
    // Enter was zeroed by the form, so OK is not pressed. Esc was seen but left alone, and still
    // reaches Cancel.
    EXPECT_EQ(Clicks, (std::vector<String>{"Cancel"}));
}

TEST_F(DialogKeysTest, CloseQueryCanKeepAModalDialogOpen) {
    // SetUp has shown the dialog as a plain window; it is taken down so that ShowModal can bring
    // it up itself.
    Dlg->Hide();
    int asked = 0;
    // Counts and answers in one step: the first question gives 1 > 1, a refusal, the second 2 > 1,
    // a yes.
    Dlg->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    // Esc twice: the first close is refused, the dialog stays up for the second.
    PostMessage(Name->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // Both keys are queued in advance, because ShowModal does not return until the dialog closes
    // and reads them in its own loop. If the second close were refused too, the call would hang.
    PostMessage(Name->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(Dlg->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Dlg->GetVisible());

    // A plain form that refuses stays visible.
    Dlg->Show();
    // The counter goes on from -9, so the query refuses again.
    asked = -10;
    Dlg->Close();
    EXPECT_TRUE(Dlg->GetVisible());
}

TEST_F(DialogKeysTest, TheUserCannotSizeTheWindowPastItsConstraints) {
    Dlg->GetConstraints()->SetMinWidth(200);
    Dlg->GetConstraints()->SetMinHeight(120);
    // The handler adds the upper limits, while the lower ones come from Constraints; both apply to
    // the same sizing.
    Dlg->OnConstrainedResize = [](TObject*, Integer&, Integer&, Integer& maxW, Integer& maxH) {
        maxW = 500;
        maxH = 400;
    };
    struct Case {
        int W, H;
        TSize Expected;
    };
    // One size below both limits, one above both and one between: 100 x 50 grows to 200 x 120, 900
    // x 1000 shrinks to 500 x 400, 320 x 240 stays.
    for (const Case& c : {Case{100, 50, {200, 120}}, Case{900, 1000, {500, 400}}, Case{320, 240, {320, 240}}}) {
        ResizeWindowAsUser(Dlg->GetHandle(), c.W, c.H);
        EXPECT_EQ(Dlg->GetWidth(), c.Expected.cx) << c.W;
        EXPECT_EQ(Dlg->GetHeight(), c.Expected.cy) << c.H;
    }
    // A dialog frame does not size at all.
    Dlg->SetBorderStyle(bsDialog);
    ResizeWindowAsUser(Dlg->GetHandle(), 450, 300);
    // 450 would be within the limits, so it is the frame that keeps the 320 of the last case.
    EXPECT_EQ(Dlg->GetWidth(), 320);
}

// Opens CreateParams to the test, so a frame can be read without creating or showing a window.
struct TStyleForm : TForm {
    using TForm::TForm;
    TCreateParams Params() {
        TCreateParams p;
        CreateParams(p);
        return p;
    }
};

TEST(FormFrames, BorderStylesAndIconsChooseTheFrame) {
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        // Bits that must all be set, bits that must all be clear, and extended bits that must all
        // be set. A 0 asks for nothing.
        DWORD HasStyle, NotStyle, HasEx;
    };
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    const Case cases[] = {
        {bsSizeable, all, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0},
        {bsSingle, TBorderIcons{biSystemMenu, biMinimize}, WS_CAPTION | WS_MINIMIZEBOX, WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
        {bsDialog, all, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsDialog, TBorderIcons{biSystemMenu, biHelp}, WS_SYSMENU, 0, WS_EX_CONTEXTHELP},
        {bsToolWindow, all, WS_CAPTION, WS_MAXIMIZEBOX | WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {bsSizeable, TBorderIcons{}, WS_THICKFRAME, WS_SYSMENU | WS_MINIMIZEBOX, 0},
    };
    for (const Case& c : cases) {
        TStyleForm f(nullptr);
        f.SetBorderStyle(c.Style);
        f.SetBorderIcons(c.Icons);
        const TCreateParams p = f.Params();
        SCOPED_TRACE(static_cast<int>(c.Style));
        // Compared with the whole mask and not just with zero, since WS_CAPTION is made of two
        // bits and one alone is not a caption.
        EXPECT_EQ(p.Style & c.HasStyle, c.HasStyle);
        EXPECT_EQ(p.Style & c.NotStyle, 0u);
        EXPECT_EQ(p.ExStyle & c.HasEx, c.HasEx);
    }
}

}  // namespace
}  // namespace vesk::test
