// The one Qt application object of the process.
#pragma once

namespace vesk {

// Creates the QApplication when there is none yet (a Qt program that embeds our controls has
// made its own). argc and argv, when given, must outlive the application, as Qt requires;
// without them the application gets a program name only. Without a display (no DISPLAY or
// WAYLAND_DISPLAY and no QT_QPA_PLATFORM) it runs on the offscreen platform.
void EnsureQtApplication(int* argc = nullptr, char** argv = nullptr);

// True when a Qt application object exists (ours or the host program's).
bool QtApplicationExists();

}  // namespace vesk
