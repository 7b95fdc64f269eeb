/*
 * Drives the fixture's Probe control with focus calls and simulated key, mouse and wheel messages,
 * then checks the events that come out. Results are read in two ways: from handlers that append to
 * local logs, and from the probe's count of each message it received. Some tests add a second
 * probe control on the same form, so that focus or the mouse has somewhere to go. Focus, capture,
 * key state and cursor are shared by all windows, so the steps within a test depend on their
 * order, and the message counts add up from the start of the test.
 */
#include <gtest/gtest.h>

#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

TEST_F(ControlsFixture, FocusMovesWithEnterAndExitAlongTheWay) {
    auto* other = new TProbeControl(Form);
    other->SetParent(Form);
    other->SetBounds(10, 150, 100, 40);
    std::vector<String> log;
    Probe->OnEnter = [&](TObject*) { log.push_back("enter probe"); };
    Probe->OnExit = [&](TObject*) { log.push_back("exit probe"); };
    other->OnEnter = [&](TObject*) { log.push_back("enter other"); };

    ASSERT_TRUE(Probe->CanFocus());
    Probe->SetFocus();
    EXPECT_TRUE(Probe->Focused());
    EXPECT_EQ(Probe->Count(WM_SETFOCUS), 1);
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(Probe->Count(WM_KILLFOCUS), 1);
    // The old control's exit comes before the new one's enter. The other control has no exit
    // handler, so its later exits leave no trace here.
    EXPECT_EQ(log, (std::vector<String>{"enter probe", "exit probe", "enter other"}));
    EXPECT_EQ(Screen->GetActiveControl(), other);
    EXPECT_EQ(Form->GetActiveControl(), other);

    // Tab goes to the next tab stop, Shift+Tab back.
    SendKey(other, VK_TAB);
    EXPECT_TRUE(Probe->Focused());
    // The key message itself does not carry Shift, so the key state has to say it is down; it is
    // released again so that later keys are not taken as shifted.
    SetKeyDown(VK_LSHIFT, true);
    SendKey(Probe, VK_TAB);
    SetKeyDown(VK_LSHIFT, false);
    EXPECT_TRUE(other->Focused());

    // A hidden or disabled control cannot take it; hiding the focused one moves it away.
    other->Hide();
    EXPECT_FALSE(other->Focused());
    EXPECT_FALSE(other->CanFocus());
    Probe->SetEnabled(false);
    EXPECT_FALSE(Probe->CanFocus());
    // Naming a control that cannot take the focus raises an error instead of being ignored.
    EXPECT_THROW(Form->SetActiveControl(Probe), EInvalidOperation);
}

TEST_F(ControlsFixture, KeysReachKeyDownAndKeyPressAndCanBeEaten) {
    std::vector<Word> downs;
    std::vector<TKeyChar> chars;
    // The key comes by reference, and setting it to 0 eats it. F2 is logged before it is cleared,
    // so it still shows up in downs.
    Probe->OnKeyDown = [&](TObject*, Word& k, TShiftState) {
        downs.push_back(k);
        if (k == VK_F2) k = 0;
    };
    Probe->OnKeyPress = [&](TObject*, TKeyChar& c) {
        chars.push_back(c);
        if (c == U'x') c = 0;
    };
    Probe->SetFocus();
    SendKey(Probe, VK_DOWN);
    EXPECT_EQ(SendMessage(Probe->GetHandle(), WM_CHAR, U'é', 1), 0);
    // The message is kept in a variable because the eaten key is seen only in its WParam
    // afterwards, which must have become 0.
    TMessage eaten{WM_KEYDOWN, VK_F2, 1, 0};
    SendMessage(Probe->GetHandle(), eaten);
    EXPECT_EQ(eaten.WParam, 0u);
    TMessage ch{WM_CHAR, U'x', 1, 0};
    SendMessage(Probe->GetHandle(), ch);
    EXPECT_EQ(ch.WParam, 0u);
    EXPECT_EQ(downs, (std::vector<Word>{VK_DOWN, VK_F2}));
    EXPECT_EQ(chars, (std::vector<TKeyChar>{U'é', U'x'}));
}

TEST_F(ControlsFixture, PressCapturesAndClickNeedsTheReleaseInside) {
    int clicks = 0;
    std::vector<TMouseButton> downs;
    Probe->OnClick = [&](TObject*) { ++clicks; };
    Probe->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, Integer x, Integer y) {
        downs.push_back(b);
        // Demands ssLeft for a left press only; the right press further down passes through the
        // second half.
        EXPECT_TRUE(s.Contains(ssLeft) || b != mbLeft);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
    };
    SendMouse(Probe, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), Probe->GetHandle());
    EXPECT_TRUE(Probe->GetMouseCapture());
    SendMouse(Probe, WM_LBUTTONUP, 5, 6);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 1);
    SendMouse(Probe, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    SendMouse(Probe, WM_LBUTTONUP, 500, 6);  // released outside: no click
    EXPECT_EQ(clicks, 1);
    SendMouse(Probe, WM_RBUTTONDOWN, 5, 6, MK_RBUTTON);
    // Presses are logged whether or not a click follows, so the one released outside counts too.
    EXPECT_EQ(downs, (std::vector<TMouseButton>{mbLeft, mbLeft, mbRight}));
}

TEST_F(ControlsFixture, CancelModeReleasesTheCaptureAndLosingItIsReported) {
    SendMouse(Probe, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    ASSERT_EQ(GetCapture(), Probe->GetHandle());
    CancelMode();  // what a menu or a modal window does first
    EXPECT_EQ(Probe->Count(WM_CANCELMODE), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Probe->Count(WM_CAPTURECHANGED), 1);

    SetCapture(Probe->GetHandle());
    SetCapture(Form->GetHandle());  // another window takes it
    // Moving the capture to the form raises the count from 1 to 2. The release that follows takes
    // it from the form, not from Probe.
    EXPECT_EQ(Probe->Count(WM_CAPTURECHANGED), 2);
    ReleaseCapture();

    // A message box cancels a press in progress.
    Application->SetScriptedAnswer(mrOk);
    SendMouse(Probe, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    MessageDlg("Go on?", mtConfirmation, mbOKCancel);
    // The scripted answer lets MessageDlg return without a user; the press before it was
    // cancelled, the second cancel in this test.
    EXPECT_EQ(Probe->Count(WM_CANCELMODE), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlsFixture, MouseEnterAndLeaveFollowTheMouseMoves) {
    auto* other = new TProbeControl(Form);
    other->SetParent(Form);
    other->SetBounds(10, 150, 100, 40);
    SendMouse(Probe, WM_MOUSEMOVE, 3, 3);
    EXPECT_EQ(Probe->Count(CM_MOUSEENTER), 1);
    SendMouse(Probe, WM_MOUSEMOVE, 4, 3);
    // A further move inside the same control is not a new entry, so the count stays at 1.
    EXPECT_EQ(Probe->Count(CM_MOUSEENTER), 1);
    SendMouse(other, WM_MOUSEMOVE, 3, 3);
    EXPECT_EQ(Probe->Count(CM_MOUSELEAVE), 1);
    EXPECT_EQ(other->Count(CM_MOUSEENTER), 1);
    EXPECT_EQ(GetMouseControl(), other);
}

TEST_F(ControlsFixture, SetCursorAsksTheControlUnderTheMouse) {
    Probe->SetCursor(crHSplit);
    // WM_SETCURSOR carries no coordinates, so the mouse position is set beforehand.
    SetCursorPos(Probe->ClientToScreen({4, 4}));
    HWND h = Probe->GetHandle();
    // The wide parameter names the window under the mouse, the long one packs the hit code with
    // the mouse message. A result of 1 says the cursor has been set.
    EXPECT_EQ(SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(GetCursor(), crHSplit);
    Screen->SetCursor(crHourGlass);  // the screen's cursor wins
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), crHourGlass);
    // Screen is shared, so its override is taken back before the test ends.
    Screen->SetCursor(crDefault);
}

TEST_F(ControlsFixture, WheelNotchesBecomeWheelDownAndUp) {
    int down = 0, up = 0;
    Probe->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& h) {
        ++down;
        h = true;
    };
    Probe->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& h) {
        ++up;
        h = true;
    };
    // The delta sits in the high word as a signed 16-bit number. Casting to Word first keeps only
    // those bits: -240 becomes 0xFF10 and then 0xFF100000.
    auto wheel = [&](int delta) {
        return SendMessage(Probe->GetHandle(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<Word>(delta)) << 16, 0);
    };
    EXPECT_EQ(wheel(-240), 1);
    // One notch is 120, so a single message of -240 raises the event twice.
    EXPECT_EQ(down, 2);
    wheel(60);  // half a notch waits
    EXPECT_EQ(up, 0);
    wheel(60);
    // 60 + 60 makes the full 120, so the remainder of the first message must have been kept.
    EXPECT_EQ(up, 1);
}

}  // namespace
}  // namespace vesk::test
