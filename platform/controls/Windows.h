// Window services: window handles with their own invalid region and back buffer, painting,
// window scroll bars, focus, capture, the message queue, timers and cursors. Everything runs on
// the user-interface thread.
#pragma once

#include <functional>

#include "platform/controls/Messages.h"

namespace vesk {

class TRegion;
class TRasterImage;
struct TDeviceContext;
using HDC = TDeviceContext*;

// How a window handles a message sent or dispatched to it.
using TWndProc = std::function<void(TMessage& Message)>;

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    Integer X = 0;
    Integer Y = 0;
    Integer Width = 0;
    Integer Height = 0;
    HWND WndParent = nullptr;
    DWORD WindowClassStyle = CS_DBLCLKS;
    String WinClassName;
};

// --- Windows ---------------------------------------------------------------------------------
// A window with WS_CHILD lives in its parent's client area (X, Y relative to it); others are
// top-level windows placed in screen coordinates.
HWND CreateWindowEx(const TCreateParams& Params, TWndProc Proc, void* Owner = nullptr);
void DestroyWindow(HWND Wnd);  // children first go with it
bool IsWindow(HWND Wnd);
void* GetWindowOwner(HWND Wnd);  // the control behind the window
HWND GetParent(HWND Wnd);
void SetParent(HWND Wnd, HWND NewParent);
bool IsChild(HWND Parent, HWND Wnd);  // a descendant, at any depth

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
DWORD GetWindowLong(HWND Wnd, int Index);
void SetWindowLong(HWND Wnd, int Index, DWORD Value);

// Moves and sizes the window (outer bounds); sends WM_MOVE and WM_SIZE when they change.
void MoveWindow(HWND Wnd, Integer X, Integer Y, Integer Width, Integer Height);
TRect GetWindowBounds(HWND Wnd);  // in the parent's client coordinates (screen for top-level)
TRect GetWindowRect(HWND Wnd);    // in screen coordinates
TRect GetClientRect(HWND Wnd);    // (0, 0, client width, client height)
// Where the client area starts inside the window: border, client edge and a left scroll bar.
TPoint GetClientOrigin(HWND Wnd);
TPoint ClientToScreen(HWND Wnd, TPoint P);
TPoint ScreenToClient(HWND Wnd, TPoint P);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNOACTIVATE = 4;
void ShowWindow(HWND Wnd, int Cmd);
bool IsWindowVisible(HWND Wnd);  // the window and all its parents are visible
void EnableWindow(HWND Wnd, bool Enable);
bool IsWindowEnabled(HWND Wnd);
void SetWindowText(HWND Wnd, const String& Text);
String GetWindowText(HWND Wnd);
void BringWindowToTop(HWND Wnd);
// The deepest visible window at a screen point (nullptr when none of ours is there).
HWND WindowFromPoint(TPoint ScreenPos);

// The default handling of a message: paints validate, right clicks ask for a context menu,
// context menus and wheels go to the parent, cancel mode releases the capture.
void DefWindowProc(HWND Wnd, TMessage& Message);
// Keys and characters that reach the default handling of a window unhandled go to this
// handler (the forms' dialog keys and accelerators); it answers whether it used them.
using TUnhandledKeyHandler = bool (*)(HWND Wnd, TMessage& Message);
void SetUnhandledKeyHandler(TUnhandledKeyHandler Handler);

// --- Painting --------------------------------------------------------------------------------
struct TPaintStruct {
    HDC hdc = nullptr;          // over the back buffer, clipped to the update region
    bool fErase = false;        // the background still needs erasing
    TRect rcPaint;              // bounding rectangle of the update region
};
using PAINTSTRUCT = TPaintStruct;

// Adds a client rectangle (nullptr: the whole client area) to the update region.
void InvalidateRect(HWND Wnd, const TRect* Rect, bool Erase);
void InvalidateRgn(HWND Wnd, const TRegion* Rgn, bool Erase);
void ValidateRect(HWND Wnd, const TRect* Rect);
// The bounding rectangle of the update region; false when it is empty.
bool GetUpdateRect(HWND Wnd, TRect* Rect, bool Erase);
// A copy of the update region (client coordinates).
void GetUpdateRgn(HWND Wnd, TRegion& Rgn);
// Sends WM_PAINT at once when the update region is not empty.
void UpdateWindow(HWND Wnd);
// Sends WM_PAINT to every window with a non-empty update region; answers whether any.
bool PaintPendingWindows();
bool HasPendingPaint();

// Starts painting: the update region validated, a device context clipped to it, and
// WM_ERASEBKGND (with that context in WParam) when the background needs erasing. EndPaint
// frees the context and shows the painted pixels.
HDC BeginPaint(HWND Wnd, TPaintStruct& Paint);
void EndPaint(HWND Wnd, const TPaintStruct& Paint);
// A device context over the whole client area of the back buffer (outside WM_PAINT);
// ReleaseDC frees it and shows what was drawn.
HDC GetDC(HWND Wnd);
void ReleaseDC(HWND Wnd, HDC DC);
// The back buffer of the client area (its size follows the client size).
TRasterImage* GetBackBuffer(HWND Wnd);
// True once the window holds pixels of its own: it has painted, or its buffer was asked for.
// A window whose children cover its client area never paints and holds none.
bool HasBackBuffer(HWND Wnd);
// The window as it looks on screen, with its frame, scroll bars and child windows (without a
// display: the client areas of the window and its children put together).
TRasterImage CaptureWindowImage(HWND Wnd);

// Moves the pixels of ScrollRect (nullptr: the client area) by (Dx, Dy), clipped to ClipRect
// (nullptr: the client area). With SW_INVALIDATE the uncovered part becomes invalid; the
// update region inside the scrolled area moves with the pixels. UpdateRgn and UpdateRect, when
// given, receive the uncovered part.
int ScrollWindowEx(HWND Wnd, Integer Dx, Integer Dy, const TRect* ScrollRect, const TRect* ClipRect,
                   TRegion* UpdateRgn, TRect* UpdateRect, UINT Flags);

// --- Window scroll bars ----------------------------------------------------------------------
// A window bar is shown while its range is not empty (with SIF_DISABLENOSCROLL it stays,
// disabled); showing or hiding one changes the client area and sends WM_SIZE.
int SetScrollInfo(HWND Wnd, int Bar, const TScrollInfo& Info, bool Redraw);
bool GetScrollInfo(HWND Wnd, int Bar, TScrollInfo& Info);
void SetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw);
void GetScrollRange(HWND Wnd, int Bar, int& Min, int& Max);
int SetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw);
int GetScrollPos(HWND Wnd, int Bar);
void ShowScrollBar(HWND Wnd, int Bar, bool Show);
bool IsScrollBarVisible(HWND Wnd, int Bar);
void EnableScrollBar(HWND Wnd, int Bar, UINT Arrows);
bool IsScrollBarEnabled(HWND Wnd, int Bar);
// Used by the display while the user drags a thumb: the position SIF_TRACKPOS answers.
void SetScrollTrackPos(HWND Wnd, int Bar, int Pos);

// --- Focus and capture -----------------------------------------------------------------------
// Sends WM_KILLFOCUS to the window losing the focus and WM_SETFOCUS to the one receiving it;
// answers the window that had it.
HWND SetFocus(HWND Wnd);
HWND GetFocus();
HWND SetCapture(HWND Wnd);  // the window losing the capture gets WM_CAPTURECHANGED
bool ReleaseCapture();
HWND GetCapture();
// Sends WM_CANCELMODE to the window with the capture, or to the focused window: what happens
// before a menu or a modal window takes over the mouse.
void CancelMode();

// --- Message queue ---------------------------------------------------------------------------
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
void SendMessage(HWND Wnd, TMessage& Message);
// Looks for the oldest queued message for Wnd (nullptr: any) with a number in [Min, Max]
// (both 0: any). The quit request is answered when no other message matches, whatever the
// filter. Answers false when nothing matches.
bool PeekMessage(TMsg& Msg, HWND Wnd, UINT Min, UINT Max, UINT RemoveFlags);
LRESULT DispatchMessage(const TMsg& Msg);
void PostQuitMessage(int ExitCode);
int QueuedMessageCount();
// Drops every queued message and the quit request (tests start from an empty queue).
void ClearMessageQueue();

// --- Timers ----------------------------------------------------------------------------------
// A timer with a window posts WM_TIMER (one at a time) to it; one without calls Proc. Timers
// run on the display's timers; ManualTimers switches to a clock that only AdvanceTimers moves,
// so that tests decide when time passes.
using TTimerProc = std::function<void(HWND Wnd, uintptr_t Id)>;
uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT Elapse, TTimerProc Proc = nullptr);
bool KillTimer(HWND Wnd, uintptr_t Id);
bool IsTimerActive(HWND Wnd, uintptr_t Id);
void SetManualTimers(bool Manual);
bool ManualTimers();
void AdvanceTimers(UINT Milliseconds);
// Fires the timers that are due; the display calls it when the scheduled check comes.
void CheckTimers();
int64_t TimerClock();  // milliseconds

// --- Cursors ---------------------------------------------------------------------------------
using HCURSOR = intptr_t;  // a cursor is its TCursor number
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
HCURSOR LoadCursor(int Instance, int CursorId);
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
// The last cursor position the input reported (screen coordinates); tests may set it.
TPoint GetCursorPos();
void SetCursorPos(TPoint P);

// The window the mouse is over (tracked from mouse input), for enter and leave messages.
HWND GetMouseWindow();

}  // namespace vesk
