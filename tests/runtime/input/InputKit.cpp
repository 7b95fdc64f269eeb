/*
 * Turns clicks, moves and keys into window messages and hands them straight to a control's
 * Perform, so they take effect before the call returns and need no message loop. The mouse helpers
 * build on Press and Release, and points are in the control's client coordinates. Key state,
 * scripted dialogs and menu choices are shared by the whole process, so the fixture clears them
 * around each test.
 */
#include "tests/runtime/input/InputKit.h"

namespace vesk::test {

namespace {
// The button's own flag is set only while it goes down, as Windows reports the state after the
// event: Ctrl with the left button gives MK_CONTROL and MK_LBUTTON on the press, MK_CONTROL alone
// on the release.
WPARAM MouseKeys(TShiftState Shift, TMouseButton Button, bool Down) {
    WPARAM keys = 0;
    if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    if (Shift.Contains(ssAlt)) keys |= MK_ALT;
    if (Down) keys |= Button == mbLeft ? MK_LBUTTON : Button == mbRight ? MK_RBUTTON : MK_MBUTTON;
    return keys;
}
UINT ButtonMessage(TMouseButton Button, bool Down) {
    switch (Button) {
        case mbRight: return Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case mbMiddle: return Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default: return Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}
}  // namespace

TPoint CellCenter(TVeskCustomDBGrid* Grid, int Col, int Row) {
    const TRect r = Grid->CellRect(Col, Row);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void Press(TWinControl* Control, TPoint P, TShiftState Shift, TMouseButton Button) {
    Control->Perform(ButtonMessage(Button, true), MouseKeys(Shift, Button, true), PointToLParam(P));
}

void Release(TWinControl* Control, TPoint P, TShiftState Shift, TMouseButton Button) {
    Control->Perform(ButtonMessage(Button, false), MouseKeys(Shift, Button, false), PointToLParam(P));
}

void MoveTo(TWinControl* Control, TPoint P, TShiftState Shift) {
    // The real cursor moves too, so code that asks for the cursor position agrees with the
    // message.
    SetCursorPos(Control->ClientToScreen(P));
    Control->Perform(WM_MOUSEMOVE, MouseKeys(Shift, mbLeft, false), PointToLParam(P));
}

void Click(TWinControl* Control, TPoint P, TShiftState Shift, TMouseButton Button) {
    Press(Control, P, Shift, Button);
    Release(Control, P, Shift, Button);
}

void DoubleClick(TWinControl* Control, TPoint P) {
    Click(Control, P);
    // Windows sends this message in place of the second press, so the order is down, up, double
    // click, up.
    Control->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(P));
    Release(Control, P);
}

void Key(TWinControl* Control, Word VKey, TShiftState Shift) {
    SetKeyDown(VK_SHIFT, Shift.Contains(ssShift));
    SetKeyDown(VK_CONTROL, Shift.Contains(ssCtrl));
    // Alt travels as bit 29 of the key data, not in the key state.
    const LPARAM data = Shift.Contains(ssAlt) ? 0x20000000 : 0;
    Control->Perform(WM_KEYDOWN, VKey, data);
    Control->Perform(WM_KEYUP, VKey, data);
    ResetKeyState();
}

void Char(TWinControl* Control, TKeyChar Ch) { Control->Perform(WM_CHAR, Ch, 0); }

void GridInput::SetUp() {
    ResetKeyState();
    // Wide enough for every column of the people dataset.
    F.Form->SetBounds(0, 0, 820, 300);
    G->SetBounds(0, 0, 800, 280);
    G->SetFocus();
    TGridFixture::Pump();
}

// These hooks outlive the fixture, so an unused answer would otherwise reach the next test.
void GridInput::TearDown() {
    Application->ClearScriptedDialog();
    TPopupMenu::SetScriptedChoice(nullptr);
    ResetKeyState();
}

String GridInput::ColumnOrder() {
    String s;
    for (int i = 0; i < G->GetColumns()->GetCount(); ++i) {
        if (i) s += " ";
        s += Col(i)->GetFieldName();
    }
    return s;
}

}  // namespace vesk::test
