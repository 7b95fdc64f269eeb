// Connects the window manager to Qt: makes the QApplication when there is none and installs
// the Qt display server (window widgets, input, timers, menus, message boxes).
#pragma once

namespace vesk {

void InstallQtDisplayServer(int* argc = nullptr, char** argv = nullptr);

// Widgets that show windows, alive now (those of destroyed windows go at the next event pass).
int LiveWindowWidgets();

}  // namespace vesk
