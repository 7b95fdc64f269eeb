// Input as the keyboard and the mouse deliver it to the standard controls.
#pragma once

#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

// Key down, the character it types (when given), key up; modifiers held in the key state.
inline void Press(TWinControl* c, Word vk, TShiftState shift = {}, TKeyChar ch = 0) {
    if (shift.Contains(ssShift)) SetKeyDown(VK_SHIFT, true);
    if (shift.Contains(ssCtrl)) SetKeyDown(VK_CONTROL, true);
    const bool alt = shift.Contains(ssAlt);
    if (alt) SetKeyDown(VK_MENU, true);
    // Alt keys come as system keys, with Alt in bit 29 of the key data.
    const LPARAM data = 1 | (alt ? (LPARAM(1) << 29) : 0);
    HWND h = c->GetHandle();
    SendMessage(h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data);
    if (ch) SendMessage(h, WM_CHAR, static_cast<WPARAM>(ch), data);
    SendMessage(h, alt ? WM_SYSKEYUP : WM_KEYUP, vk, data);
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
