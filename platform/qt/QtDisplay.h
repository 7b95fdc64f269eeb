// Connects the window manager to Qt: makes the QApplication when there is none and installs
// the Qt display server (window widgets, input, timers, menus, message boxes).
#pragma once

#include "platform/controls/Messages.h"

namespace vesk {

void InstallQtDisplayServer(int* argc = nullptr, char** argv = nullptr);

// Widgets that show windows, alive now (those of destroyed windows go at the next event pass).
int LiveWindowWidgets();

// Sizes a top-level window's widget the way the desktop does when the user drags its frame.
void ResizeWindowAsUser(HWND Wnd, int Width, int Height);

}  // namespace vesk
