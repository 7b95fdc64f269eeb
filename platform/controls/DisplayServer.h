// The interface between the window manager and the display server that shows the windows.
// platform/qt implements it on Qt widgets; without it (no QApplication yet) windows still
// exist, paint into their back buffers and take messages, they are only not shown.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/Messages.h"

namespace vesk {

class TMenuItem;
class TRasterImage;

// The on-screen side of one window handle.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default;
    // Geometry or styles changed: the peer reads them back from its window.
    virtual void BoundsChanged() = 0;
    virtual void VisibleChanged() = 0;
    virtual void ParentChanged() = 0;
    virtual void TextChanged() = 0;
    virtual void EnabledChanged() = 0;
    // Scroll-bar state (range, page, position, visibility) changed.
    virtual void ScrollBarsChanged() = 0;
    // Pixels of the back buffer in this client rectangle changed: show them.
    virtual void Flush(const TRect& clientRect) = 0;
    // The back buffer's pixels in this client rectangle moved by (dx, dy): move what is shown
    // the same way (what the move uncovered is flushed when it has been painted).
    virtual void Scroll(const TRect& clientRect, Integer dx, Integer dy) = 0;
    virtual void SetFocus() = 0;
    virtual void SetCursorShape(int cursor) = 0;
    virtual void SetInputMethod(bool enabled, int imeMode) = 0;
    virtual void BringToFront() = 0;
};

// What the window manager asks of the display server.
class IDisplayServer {
public:
    virtual ~IDisplayServer() = default;
    virtual std::unique_ptr<IWindowPeer> CreatePeer(HWND wnd) = 0;
    // Runs pending display events (input, exposure) once; with wait, blocks until one arrives.
    virtual void ProcessEvents(bool wait) = 0;
    // Asks for a later call of Application's queue drain from the display's own event loop
    // (needed while Qt runs a loop of its own, such as a menu).
    virtual void RequestDrain() = 0;
    // Calls back after ms milliseconds (the timer table's next due time); a new call replaces
    // the previous one.
    virtual void ScheduleTimerCheck(int ms) = 0;
    virtual TSize ScreenSize() = 0;
    // The part of the screen that windows may cover (without panels and docks).
    virtual TRect WorkArea() = 0;
    virtual TPoint CursorPos() = 0;
    virtual void SetCursorPos(TPoint p) = 0;
    virtual void SetOverrideCursor(int cursor) = 0;  // crDefault ends the override
    virtual std::vector<String> FontFamilies() = 0;
    // Shows a menu at a screen point and answers the item chosen (nullptr when none).
    virtual TMenuItem* PopupMenu(TMenuItem* root, TPoint screenPos) = 0;
    // Renders the window with its frame, scroll bars and child windows as the screen shows it.
    virtual bool GrabWindow(HWND wnd, TRasterImage& out) = 0;
    // A modal message box; answers the index of the button pressed (-1 when closed).
    virtual int MessageBox(const String& caption, const String& text, int dlgType,
                           const std::vector<String>& buttons, int defaultButton) = 0;
    // The system clipboard: its text (false when it cannot be read), and plain text with an
    // optional HTML rendering put on it together.
    virtual bool ClipboardText(String& Out) {
        (void)Out;
        return false;
    }
    virtual void SetClipboard(const String& Text, const String& Html) {
        (void)Text;
        (void)Html;
    }
};

// The display server in use (nullptr until the application has one).
IDisplayServer* DisplayServer();
void SetDisplayServer(IDisplayServer* server);

// How a display server comes up. The display layer registers its connector when it is loaded;
// without one, windows live on with their back buffers only.
class IDisplayConnector {
public:
    virtual ~IDisplayConnector() = default;
    // Makes the display's application object when there is none (argc and argv, when given,
    // outlive it) and installs the display server once.
    virtual void Connect(int* argc, char** argv) = 0;
    // True when an application object of the display exists: the host program's or ours.
    virtual bool ApplicationExists() = 0;
};

void SetDisplayConnector(IDisplayConnector* connector);
// Connect of the registered connector (nothing without one).
void ConnectDisplay(int* argc = nullptr, char** argv = nullptr);
// A program embedding our controls made the display's application itself: its first window
// installs the display server without Application->Initialize.
bool DisplayApplicationExists();

}  // namespace vesk
