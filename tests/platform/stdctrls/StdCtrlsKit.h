// Input as the keyboard and the mouse deliver it to the standard controls.
#pragma once

#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

// Key down, the character it types (when given), key up; modifiers held in the key state.
inline void Press(TWinControl* c, Word vk, TShiftState shift = {}, TKeyChar ch = 0) {
    if (shift.Contains(ssShift)) SetKeyDown(VK_SHIFT, true);
    if (shift.Contains(ssCtrl)) SetKeyDown(VK_CONTROL, true);
    HWND h = c->GetHandle();
    SendMessage(h, WM_KEYDOWN, vk, 1);
    if (ch) SendMessage(h, WM_CHAR, static_cast<WPARAM>(ch), 1);
    SendMessage(h, WM_KEYUP, vk, 1);
    ResetKeyState();
}

inline WPARAM MouseKeys(TShiftState shift) {
    WPARAM keys = MK_LBUTTON;
    if (shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    return keys;
}

inline void ClickAt(TControl* c, Integer x, Integer y, TShiftState shift = {}) {
    SendMouse(c, WM_LBUTTONDOWN, x, y, MouseKeys(shift));
    SendMouse(c, WM_LBUTTONUP, x, y, MouseKeys(shift) & ~MK_LBUTTON);
}

inline LRESULT DialogKey(TWinControl* c, Word vk) { return c->Perform(CM_DIALOGKEY, vk, 0); }
inline LRESULT DialogChar(TControl* c, TKeyChar ch) { return c->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(ch), 0); }

}  // namespace vesk::test
