// Feeds synthetic display input to a window's widget, exactly as the desktop would deliver it,
// so that end-to-end tests can check the translation into messages without naming Qt.
#pragma once

#include "platform/controls/Messages.h"

namespace vesk {

// A button press or release (Button: mbLeft, mbRight, mbMiddle) at a client point.
void SimulateMouseButton(HWND Wnd, TMouseButton Button, TPoint ClientPos, bool Down, TShiftState Shift = {});
void SimulateMouseMove(HWND Wnd, TPoint ClientPos, TShiftState Shift = {});
void SimulateWheel(HWND Wnd, TPoint ClientPos, int Delta);
// A key press with the text it types (e.g. VK_ADD on the keypad types "+").
void SimulateKey(HWND Wnd, Word VirtualKey, const String& Text, TShiftState Shift = {});

enum TScrollBarAction { sbaLineDown, sbaLineUp, sbaPageDown, sbaPageUp, sbaToMinimum, sbaToMaximum, sbaDragTo, sbaRelease };
// Uses a window scroll bar as the user would; Pos is where a drag moves the thumb.
void SimulateScrollBar(HWND Wnd, int Bar, TScrollBarAction Action, int Pos = 0);

}  // namespace vesk
