// The window manager: window records, painting, window scroll bars, focus, capture, the
// message queue and timers.
//
// Painting map:
//   InvalidateRect / ScrollWindowEx → TWndData::Invalid (+ Erase)
//   PaintPendingWindows (idle) / UpdateWindow → CoveredByChildren? validate, keep as Unpainted
//     : SendMessage(WM_PAINT)
//     → handler: BeginPaint → EnsureBuffer → [WM_ERASEBKGND] → draw on the DC → EndPaint → Peer->Flush
//   a child hidden, moved, reparented or destroyed → Uncover: the parent's Unpainted under it
//   no handler: DefWindowProc(WM_PAINT) → BeginPaint + EndPaint (validates)
// Queue map:
//   PostMessage → FQueue → PeekMessage(PM_REMOVE) → DispatchMessage → SendMessage → Proc
// Timers:
//   SetTimer → FTimers → CheckTimers (display callback, or AdvanceTimers under manual timers)
//     → PostMessage(WM_TIMER) for window timers, Proc for the others
#include "platform/controls/Windows.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <chrono>
#include <deque>
#include <unordered_set>

#include "platform/controls/WindowData.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/graphics/Graphics.h"

namespace vesk {

namespace {

// Keeps window records, their invalid regions, the message queue and the timers in one shared
// state, and tells an optional display about changes through GDisplay and the window's Peer.
// SendMessage calls a window's Proc directly, while PostMessage only queues; painting and timers
// are driven from outside through PaintPendingWindows and CheckTimers. A handler may destroy
// windows, its own included: DestroyWindow kills the handle at once, but the record is deleted
// only when no SendMessage is running. Code that goes on using a handle after a send therefore has
// to ask Live again.
struct TTimer {
    HWND Wnd = nullptr;
    uintptr_t Id = 0;
    UINT Elapse = 0;
    int64_t Due = 0;
    TTimerProc Proc;
};

// A live window is in both Windows and LiveSet, and it is in TopLevel exactly when its Parent is
// null. Code that links or unlinks a window has to keep these lists and the parent's Children in
// step.
struct TWindowManager {
    std::vector<HWND> Windows;
    std::vector<HWND> TopLevel;
    std::unordered_set<HWND> LiveSet;
    std::vector<HWND> Zombies;  // destroyed while a message was being handled
    // The number of SendMessage calls now running, nested ones included; zombies are deleted only
    // at 0.
    int DispatchDepth = 0;
    std::deque<TMsg> Queue;
    // Quitting is a flag and not a queued message, so that PeekMessage can report WM_QUIT after
    // the messages that match.
    bool QuitPending = false;
    int QuitCode = 0;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    HWND MouseWnd = nullptr;
    std::vector<TTimer> Timers;
    // Ids for timers without a window. It starts at 1 because SetTimer returns 0 for failure.
    uintptr_t NextTimerId = 1;
    bool Manual = false;
    int64_t ManualClock = 0;
    HCURSOR Cursor = 0;
    TPoint CursorPos;
    std::array<uint8_t, 256> Keys{};  // bit 0: down, bit 1: toggled
};

// Built on the first call, so code that runs before main already finds a constructed state.
TWindowManager& WM() {
    static TWindowManager wm;
    return wm;
}

// Null while no display is attached. Windows, messages and timers work without one, so each use
// tests it first.
IDisplayServer* GDisplay = nullptr;
IDisplayConnector* GConnector = nullptr;  // constant-initialised: the display registers before main

// Looks the pointer up and never follows it, so it may be asked about a handle whose record is
// already deleted.
bool Live(HWND w) { return w && WM().LiveSet.count(w) != 0; }

void Erase(std::vector<HWND>& v, HWND w) { v.erase(std::remove(v.begin(), v.end(), w), v.end()); }

// The list is swapped out before the deletes, so whatever a record's destruction sets off finds an
// empty list and not one being walked.
void FreeZombies() {
    auto& wm = WM();
    if (wm.DispatchDepth > 0) return;
    std::vector<HWND> z;
    z.swap(wm.Zombies);
    for (HWND w : z) delete w;
}

// Held while a Proc runs. When WM_CLOSE leads to DestroyWindow, the depth is still 1 and the
// record stays; the outermost guard brings it to 0 and deletes it, after the handler has returned.
struct TDispatchGuard {
    TDispatchGuard() { ++WM().DispatchDepth; }
    ~TDispatchGuard() {
        --WM().DispatchDepth;
        FreeZombies();
    }
};

// Resizes a back buffer keeping its pixels; an empty buffer on either side starts afresh.
void ResizeBuffer(TRasterImage& img, Integer w, Integer h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (img.Width() == w && img.Height() == h) return;
    backend::EndTextBatch(nullptr);  // a painter may still be open on the pixels that move
    if (img.Empty() || w == 0 || h == 0) img = TRasterImage(w, h);
    else img.SetSize(w, h);
}

TRect ClientBounds(HWND w) {
    const TSize s = w->ClientSize();
    return {0, 0, s.cx, s.cy};
}

// The back buffer at the client size, made on first use.
TRasterImage& EnsureBuffer(HWND w) {
    const TSize s = w->ClientSize();
    ResizeBuffer(w->Buffer, s.cx, s.cy);
    return w->Buffer;
}

// True when visible child windows cover all of the window's invalid region: nothing of what it
// would paint could be seen.
bool CoveredByChildren(HWND w) {
    if (w->Children.empty()) return false;
    // Child bounds are in the parent's client coordinates, as Invalid is, so they subtract without
    // conversion. An empty Invalid would count as covered here, so the callers rule it out first.
    TRegion rest = w->Invalid;
    for (HWND c : w->Children)
        if (c->Style & WS_VISIBLE) rest.Subtract(c->Bounds);
    return rest.IsEmpty();
}

// The child no longer covers r (parent client coordinates): what the parent skipped there is
// painted now.
void Uncover(HWND child, const TRect& r) {
    // Reads the child's Parent, so it has to run before the child is unlinked or given another
    // parent.
    HWND p = child->Parent;
    if (!p || p->Unpainted.IsEmpty()) return;
    TRegion shown = p->Unpainted;
    shown.Intersect(r);
    if (shown.IsEmpty()) return;
    // The area moves from Unpainted to Invalid. If another child still covers it, the next paint
    // pass finds that out and puts it back.
    p->Unpainted.Subtract(r);
    InvalidateRgn(p, &shown, true);
}

void FlushClient(HWND w, const TRect& r) {
    if (w->Peer && !r.IsEmpty()) w->Peer->Flush(r);
}

// The client area changed size (window moved, scroll bar shown or hidden): resize the back
// buffer, invalidate what the class style asks for, send WM_SIZE.
void ClientChanged(HWND w, TSize oldSize) {
    // The caller measures oldSize before it changes bounds, style or bars; equal sizes mean there
    // is nothing to do, and no WM_SIZE is sent.
    const TSize s = w->ClientSize();
    if (s == oldSize) return;
    // A window that has not painted yet stays without a buffer; EnsureBuffer makes it at the final
    // size.
    if (!w->Buffer.Empty()) ResizeBuffer(w->Buffer, s.cx, s.cy);
    // After shrinking, no region may reach past the client area.
    w->Invalid.Intersect(ClientBounds(w));
    w->Unpainted.Intersect(ClientBounds(w));
    const bool redrawAll = ((w->ClassStyle & CS_HREDRAW) && s.cx != oldSize.cx) ||
                           ((w->ClassStyle & CS_VREDRAW) && s.cy != oldSize.cy);
    if (redrawAll) {
        InvalidateRect(w, nullptr, true);
    } else {
        // Only the new strip needs painting: growing from 100x50 to 120x60 exposes the right 20
        // columns and the bottom 10 rows.
        TRegion exposed(ClientBounds(w));
        exposed.Subtract(TRect(0, 0, oldSize.cx, oldSize.cy));
        if (!exposed.IsEmpty()) InvalidateRgn(w, &exposed, true);
    }
    if (w->Peer) w->Peer->BoundsChanged();
    // Sent last, when buffer, regions and peer already match the new size. The handler may destroy
    // the window, so callers that go on must check the handle again.
    SendMessage(w, WM_SIZE, SIZE_RESTORED, MakeLParam(std::max(0, s.cx), std::max(0, s.cy)));
}

int64_t RealClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Asks the display for one check at the earliest due time. With timers due at 1030 and 1100 and
// the clock at 1000 it asks for 30 ms; an overdue timer gives 0. Under manual timers AdvanceTimers
// does this work instead.
void ScheduleTimers() {
    auto& wm = WM();
    if (wm.Manual || !GDisplay || wm.Timers.empty()) return;
    int64_t next = wm.Timers.front().Due;
    for (auto& t : wm.Timers) next = std::min(next, t.Due);
    GDisplay->ScheduleTimerCheck(static_cast<int>(std::max<int64_t>(0, next - TimerClock())));
}

void FireTimer(const TTimer& t) {
    auto& wm = WM();
    if (t.Wnd) {
        // One WM_TIMER waits at a time, as the system coalesces them.
        for (auto& m : wm.Queue)
            if (m.hwnd == t.Wnd && m.message == WM_TIMER && m.wParam == t.Id) return;
        PostMessage(t.Wnd, WM_TIMER, t.Id, 0);
    } else if (t.Proc) {
        TTimerProc proc = t.Proc;
        proc(nullptr, t.Id);
    }
}

}  // namespace

// --- Window records --------------------------------------------------------------------------

Integer TWndData::BorderWidth() const {
    // One width serves all four sides. A child with WS_BORDER and WS_EX_CLIENTEDGE gets 1 + 2 = 3.
    Integer b = 0;
    // A top-level window with a caption gets its frame from the desktop, not from us.
    const bool framedByDesktop = !IsChild() && (Style & WS_CAPTION) == WS_CAPTION;
    if ((Style & WS_BORDER) && !framedByDesktop) b += GetSystemMetrics(SM_CXBORDER);
    if (ExStyle & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
    return b;
}

TPoint TWndData::ClientOrigin() const {
    const Integer b = BorderWidth();
    Integer x = b;
    // Only a vertical bar on the left shifts the client area; one on the right or at the bottom
    // just shortens it.
    if (Bars[SB_VERT].Visible && (ExStyle & WS_EX_LEFTSCROLLBAR)) x += GetSystemMetrics(SM_CXVSCROLL);
    return {x, b};
}

TSize TWndData::ClientSize() const {
    // A 200x100 window with a border width of 3 and a vertical bar has a client area of 200 - 6 -
    // 17 = 177 by 94. Windows too small for their frame give 0, never a negative size.
    const Integer b = BorderWidth();
    Integer w = Bounds.Width() - 2 * b;
    Integer h = Bounds.Height() - 2 * b;
    if (Bars[SB_VERT].Visible) w -= GetSystemMetrics(SM_CXVSCROLL);
    if (Bars[SB_HORZ].Visible) h -= GetSystemMetrics(SM_CYHSCROLL);
    return {std::max(0, w), std::max(0, h)};
}

const std::vector<HWND>& AllWindows() { return WM().Windows; }
const std::vector<HWND>& TopLevelWindows() { return WM().TopLevel; }

IDisplayServer* DisplayServer() { return GDisplay; }
void SetDisplayServer(IDisplayServer* server) { GDisplay = server; }

void SetDisplayConnector(IDisplayConnector* connector) { GConnector = connector; }
void ConnectDisplay(int* argc, char** argv) {
    if (GConnector) GConnector->Connect(argc, argv);
}
bool DisplayApplicationExists() { return GConnector && GConnector->ApplicationExists(); }

// Links the new record into the lists, then gives it a peer and marks its client area for the
// first paint. Nothing is sent to Proc from here, so a handler can't count on a creation message.
HWND CreateWindowEx(const TCreateParams& Params, TWndProc Proc, void* Owner) {
    auto& wm = WM();
    // A program that made its own display application shows our windows without further ado.
    if (!GDisplay && DisplayApplicationExists()) ConnectDisplay();
    HWND w = new TWndData;
    w->Proc = std::move(Proc);
    w->Owner = Owner;
    w->Style = Params.Style;
    w->ExStyle = Params.ExStyle;
    w->ClassStyle = Params.WindowClassStyle;
    w->Text = Params.Caption;
    w->Bounds = Bounds(Params.X, Params.Y, std::max(0, Params.Width), std::max(0, Params.Height));
    w->Bars[SB_HORZ].Visible = (Params.Style & WS_HSCROLL) != 0;
    w->Bars[SB_VERT].Visible = (Params.Style & WS_VSCROLL) != 0;
    w->Bars[SB_HORZ].Info.nMax = w->Bars[SB_VERT].Info.nMax = 100;
    // A child whose parent is null or dead becomes a top-level window and loses WS_CHILD, so that
    // the style bit agrees with the Parent link.
    if (w->IsChild() && Live(Params.WndParent)) {
        w->Parent = Params.WndParent;
        w->Parent->Children.push_back(w);
    } else {
        w->Style &= ~WS_CHILD;
        wm.TopLevel.push_back(w);
    }
    wm.Windows.push_back(w);
    wm.LiveSet.insert(w);
    // The peer comes after the window is linked and live, so calls the display makes with the new
    // handle are not turned away.
    if (GDisplay) w->Peer = GDisplay->CreatePeer(w);
    InvalidateRect(w, nullptr, true);
    return w;
}

// The window hears WM_DESTROY while it is still live and its children still exist; then the
// children go, and only then is the window unlinked. A handle that is not live is ignored.
void DestroyWindow(HWND Wnd) {
    if (!Live(Wnd)) return;
    auto& wm = WM();
    SendMessage(Wnd, WM_DESTROY, 0, 0);
    // Children go first, last created first.
    while (!Wnd->Children.empty()) {
        HWND c = Wnd->Children.back();
        DestroyWindow(c);
        // The nested call normally unlinks the child already; erasing again makes sure the loop
        // gets shorter even if that call returned early.
        Erase(Wnd->Children, c);
    }
    // The window is leaving, so these are cleared directly, without WM_CAPTURECHANGED or
    // WM_KILLFOCUS.
    if (wm.Capture == Wnd) wm.Capture = nullptr;
    if (wm.Focus == Wnd) wm.Focus = nullptr;
    if (wm.MouseWnd == Wnd) wm.MouseWnd = nullptr;
    if (Wnd->Style & WS_VISIBLE) Uncover(Wnd, Wnd->Bounds);
    Wnd->Alive = false;
    wm.LiveSet.erase(Wnd);
    // The handle is dead by now, so calls the peer makes with it while going down are turned away
    // by Live.
    Wnd->Peer.reset();
    if (Wnd->Parent) Erase(Wnd->Parent->Children, Wnd);
    Erase(wm.Windows, Wnd);
    Erase(wm.TopLevel, Wnd);
    // Waiting messages and timers must go too: a later window may be allocated at the same address
    // and would receive them.
    wm.Queue.erase(std::remove_if(wm.Queue.begin(), wm.Queue.end(), [&](const TMsg& m) { return m.hwnd == Wnd; }),
                   wm.Queue.end());
    wm.Timers.erase(std::remove_if(wm.Timers.begin(), wm.Timers.end(), [&](const TTimer& t) { return t.Wnd == Wnd; }),
                    wm.Timers.end());
    // Deleted at once when no message is being handled, otherwise by the outermost TDispatchGuard.
    wm.Zombies.push_back(Wnd);
    FreeZombies();
}

bool IsWindow(HWND Wnd) { return Live(Wnd); }
void* GetWindowOwner(HWND Wnd) { return Live(Wnd) ? Wnd->Owner : nullptr; }
HWND GetParent(HWND Wnd) { return Live(Wnd) ? Wnd->Parent : nullptr; }

// A null or dead NewParent makes the window top-level. Bounds keep their numbers and are from now
// on read relative to the new parent, or to the screen. The window lands on top of its new
// siblings.
void SetParent(HWND Wnd, HWND NewParent) {
    if (!Live(Wnd) || Wnd->Parent == NewParent || Wnd == NewParent) return;
    auto& wm = WM();
    // Has to come before the unlinking below, while Parent still names the window that was
    // covered.
    if (Wnd->Style & WS_VISIBLE) Uncover(Wnd, Wnd->Bounds);
    if (Wnd->Parent) Erase(Wnd->Parent->Children, Wnd);
    else Erase(wm.TopLevel, Wnd);
    Wnd->Parent = Live(NewParent) ? NewParent : nullptr;
    if (Wnd->Parent) {
        Wnd->Style |= WS_CHILD;
        Wnd->Parent->Children.push_back(Wnd);
    } else {
        Wnd->Style &= ~WS_CHILD;
        wm.TopLevel.push_back(Wnd);
    }
    if (Wnd->Peer) Wnd->Peer->ParentChanged();
}

// Climbs from Wnd, so deeper descendants count as well, but a window is not its own child. Parent
// is only compared, never followed, and may be null or dead.
bool IsChild(HWND Parent, HWND Wnd) {
    if (!Live(Wnd)) return false;
    for (HWND p = Wnd->Parent; p; p = p->Parent)
        if (p == Parent) return true;
    return false;
}

DWORD GetWindowLong(HWND Wnd, int Index) {
    if (!Live(Wnd)) return 0;
    return Index == GWL_STYLE ? Wnd->Style : Index == GWL_EXSTYLE ? Wnd->ExStyle : 0;
}

void SetWindowLong(HWND Wnd, int Index, DWORD Value) {
    if (!Live(Wnd)) return;
    // Measured before the change, since border and bar styles both alter the client area.
    const TSize old = Wnd->ClientSize();
    if (Index == GWL_STYLE) {
        Wnd->Style = Value;
        // The whole style is replaced, so the bar flags are taken from it again; SetBarVisible
        // keeps the same agreement the other way round.
        Wnd->Bars[SB_HORZ].Visible = (Value & WS_HSCROLL) != 0;
        Wnd->Bars[SB_VERT].Visible = (Value & WS_VSCROLL) != 0;
    } else if (Index == GWL_EXSTYLE) {
        Wnd->ExStyle = Value;
    }
    if (Wnd->Peer) Wnd->Peer->ScrollBarsChanged();
    ClientChanged(Wnd, old);
}

void MoveWindow(HWND Wnd, Integer X, Integer Y, Integer Width, Integer Height) {
    if (!Live(Wnd)) return;
    const TRect nb = Bounds(X, Y, std::max(0, Width), std::max(0, Height));
    if (nb == Wnd->Bounds) return;
    const TRect old = Wnd->Bounds;
    const TSize oldClient = Wnd->ClientSize();
    Wnd->Bounds = nb;
    // Bounds already hold the new place, so the old rectangle is passed in for the parent to
    // repaint.
    if (Wnd->Style & WS_VISIBLE) Uncover(Wnd, old);
    if (Wnd->Peer) Wnd->Peer->BoundsChanged();
    if (old.Left != nb.Left || old.Top != nb.Top) {
        // WM_MOVE carries the client area's corner, not the window's: a window moved to (10, 20)
        // with a border width of 1 reports (11, 21).
        const TPoint o = Wnd->ClientOrigin();
        SendMessage(Wnd, WM_MOVE, 0, MakeLParam(nb.Left + o.X, nb.Top + o.Y));
    }
    // The WM_MOVE handler may have destroyed the window, and its record may already be deleted.
    if (Live(Wnd)) ClientChanged(Wnd, oldClient);
}

TRect GetWindowBounds(HWND Wnd) { return Live(Wnd) ? Wnd->Bounds : TRect(); }

// Calls ClientToScreen for the parent, which calls back here, so the pair climbs to the top-level
// window. Without borders, a child at (10, 10) in a window at (100, 100) gives (110, 110).
TRect GetWindowRect(HWND Wnd) {
    if (!Live(Wnd)) return {};
    TRect r = Wnd->Bounds;
    if (Wnd->Parent) {
        const TPoint p = ClientToScreen(Wnd->Parent, {0, 0});
        r.Offset(p.X, p.Y);
    }
    return r;
}

TRect GetClientRect(HWND Wnd) { return Live(Wnd) ? ClientBounds(Wnd) : TRect(); }
TPoint GetClientOrigin(HWND Wnd) { return Live(Wnd) ? Wnd->ClientOrigin() : TPoint(); }

TPoint ClientToScreen(HWND Wnd, TPoint P) {
    // A dead handle returns the point unchanged; ScreenToClient then subtracts (0, 0) and does the
    // same.
    if (!Live(Wnd)) return P;
    const TRect wr = GetWindowRect(Wnd);
    const TPoint o = Wnd->ClientOrigin();
    return {P.X + wr.Left + o.X, P.Y + wr.Top + o.Y};
}

TPoint ScreenToClient(HWND Wnd, TPoint P) {
    const TPoint z = ClientToScreen(Wnd, {0, 0});
    return {P.X - z.X, P.Y - z.Y};
}

// Any command but SW_HIDE shows the window. Asking for the state it already has does nothing and
// sends nothing.
void ShowWindow(HWND Wnd, int Cmd) {
    if (!Live(Wnd)) return;
    const bool show = Cmd != SW_HIDE;
    const bool was = (Wnd->Style & WS_VISIBLE) != 0;
    if (show == was) return;
    if (show) Wnd->Style |= WS_VISIBLE;
    else Wnd->Style &= ~WS_VISIBLE;
    if (!show) Uncover(Wnd, Wnd->Bounds);
    // Focus may not stay inside a hidden window, so it is dropped when the window or one of its
    // descendants holds it.
    if (!show && (Wnd == WM().Focus || IsChild(Wnd, WM().Focus))) SetFocus(nullptr);
    if (Wnd->Peer) Wnd->Peer->VisibleChanged();
    SendMessage(Wnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
}

// Its ancestors must be visible too. Painting asks this, so a window under a hidden parent keeps
// its Invalid until it can be seen.
bool IsWindowVisible(HWND Wnd) {
    for (HWND w = Wnd; w; w = w->Parent)
        if (!Live(w) || !(w->Style & WS_VISIBLE)) return false;
    return Wnd != nullptr;
}

void EnableWindow(HWND Wnd, bool Enable) {
    if (!Live(Wnd)) return;
    const bool was = !(Wnd->Style & WS_DISABLED);
    if (was == Enable) return;
    if (Enable) Wnd->Style &= ~WS_DISABLED;
    else Wnd->Style |= WS_DISABLED;
    // A disabled window gives up the focus before it hears WM_ENABLE.
    if (!Enable && WM().Focus == Wnd) SetFocus(nullptr);
    if (Wnd->Peer) Wnd->Peer->EnabledChanged();
    SendMessage(Wnd, WM_ENABLE, Enable ? 1 : 0, 0);
}

bool IsWindowEnabled(HWND Wnd) { return Live(Wnd) && !(Wnd->Style & WS_DISABLED); }

void SetWindowText(HWND Wnd, const String& Text) {
    if (!Live(Wnd) || Wnd->Text == Text) return;
    Wnd->Text = Text;
    if (Wnd->Peer) Wnd->Peer->TextChanged();
}

String GetWindowText(HWND Wnd) { return Live(Wnd) ? Wnd->Text : String(); }

// The lists run bottom first, so the top of the z order is the end of the list.
void BringWindowToTop(HWND Wnd) {
    if (!Live(Wnd)) return;
    auto& list = Wnd->Parent ? Wnd->Parent->Children : WM().TopLevel;
    Erase(list, Wnd);
    list.push_back(Wnd);
    if (Wnd->Peer) Wnd->Peer->BringToFront();
}

namespace {
// Looks at the topmost child first and goes down into the first hit; a window none of whose
// visible children is hit answers itself. The point stays in screen coordinates all the way, so it
// needs no conversion a level.
HWND ChildFromPoint(HWND w, TPoint screen) {
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        HWND c = *it;
        if ((c->Style & WS_VISIBLE) && GetWindowRect(c).Contains(screen)) return ChildFromPoint(c, screen);
    }
    return w;
}
}  // namespace

HWND WindowFromPoint(TPoint ScreenPos) {
    auto& top = WM().TopLevel;
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        HWND w = *it;
        // Top-level bounds are screen coordinates and compare directly. A window with
        // WS_EX_TRANSPARENT lets the search go on to those beneath it.
        if ((w->Style & WS_VISIBLE) && !(w->ExStyle & WS_EX_TRANSPARENT) && w->Bounds.Contains(ScreenPos))
            return ChildFromPoint(w, ScreenPos);
    }
    return nullptr;
}

namespace {
TUnhandledKeyHandler GUnhandledKeyHandler = nullptr;
}

void SetUnhandledKeyHandler(TUnhandledKeyHandler Handler) { GUnhandledKeyHandler = Handler; }

void DefWindowProc(HWND Wnd, TMessage& Message) {
    if (!Live(Wnd)) return;
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
        // Result 1 reports that the registered handler took the key; with no handler the result is
        // 0.
        Message.Result = GUnhandledKeyHandler && GUnhandledKeyHandler(Wnd, Message) ? 1 : 0;
        break;
    case WM_PAINT: {
        TPaintStruct ps;
        BeginPaint(Wnd, ps);
        EndPaint(Wnd, ps);
        break;
    }
    case WM_ERASEBKGND:
        // 0 says the background was not erased, which BeginPaint passes on as fErase.
        Message.Result = 0;
        break;
    case WM_CANCELMODE:
        if (WM().Capture == Wnd) ReleaseCapture();
        break;
    case WM_RBUTTONUP:
        // A right click becomes a WM_CONTEXTMENU with the point in screen coordinates, so it can
        // climb the parents below without being converted again.
        Message.Result = SendMessage(Wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Wnd),
                                     PointToLParam(ClientToScreen(Wnd, PointFromLParam(Message.LParam))));
        break;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Unhandled, these climb from parent to parent until a handler keeps one or the top-level
        // window is reached.
        if (Wnd->Parent) Message.Result = SendMessage(Wnd->Parent, Message.Msg, Message.WParam, Message.LParam);
        break;
    case WM_SETCURSOR:
        // The parents are asked first and can settle the cursor by answering nonzero; the arrow is
        // set only when they did not.
        if (Wnd->Parent && SendMessage(Wnd->Parent, WM_SETCURSOR, Message.WParam, Message.LParam) != 0) {
            Message.Result = 1;
        } else {
            if (LoWord(static_cast<uintptr_t>(Message.LParam)) == HTCLIENT) SetCursor(LoadCursor(0, IDC_ARROW));
            Message.Result = 0;
        }
        break;
    case WM_SETTEXT:
        // LParam must point to a String that lives until the send returns.
        SetWindowText(Wnd, *reinterpret_cast<const String*>(Message.LParam));
        Message.Result = 1;
        break;
    case WM_CLOSE:
        DestroyWindow(Wnd);
        break;
    default:
        Message.Result = 0;
        break;
    }
}

// --- Painting --------------------------------------------------------------------------------

void InvalidateRect(HWND Wnd, const TRect* Rect, bool Erase) {
    // A null Rect means the whole client area. Anything outside it is cut off, and a rectangle
    // entirely outside does nothing.
    if (!Live(Wnd)) return;
    TRect r = ClientBounds(Wnd);
    if (Rect && !IntersectRect(r, r, *Rect)) return;
    if (r.IsEmpty()) return;
    Wnd->Invalid.Union(r);
    // The flag covers the whole invalid region and is only ever raised here: one call with Erase
    // makes the next paint erase all that is invalid, parts added without Erase included.
    if (Erase) Wnd->Erase = true;
    if (GDisplay) GDisplay->RequestDrain();
}

void InvalidateRgn(HWND Wnd, const TRegion* Rgn, bool Erase) {
    if (!Live(Wnd)) return;
    if (!Rgn) {
        InvalidateRect(Wnd, nullptr, Erase);
        return;
    }
    // Works on a copy, as the caller's region must not be clipped.
    TRegion r = *Rgn;
    r.Intersect(ClientBounds(Wnd));
    if (r.IsEmpty()) return;
    Wnd->Invalid.Union(r);
    if (Erase) Wnd->Erase = true;
    if (GDisplay) GDisplay->RequestDrain();
}

void ValidateRect(HWND Wnd, const TRect* Rect) {
    if (!Live(Wnd)) return;
    if (Rect) Wnd->Invalid.Subtract(*Rect);
    else Wnd->Invalid.Clear();
    // With nothing left to paint there is nothing left to erase; a flag kept here would force an
    // erase on a later invalidation that did not ask for one.
    if (Wnd->Invalid.IsEmpty()) Wnd->Erase = false;
}

// Only reports the region's bounds and leaves the region invalid. With Erase the background is
// painted now and the flag cleared, so that BeginPaint does not erase a second time.
bool GetUpdateRect(HWND Wnd, TRect* Rect, bool Erase) {
    if (!Live(Wnd)) return false;
    const TRect b = Wnd->Invalid.GetBounds();
    if (Rect) *Rect = b;
    if (Erase && Wnd->Erase && !Wnd->Invalid.IsEmpty()) {
        HDC dc = GetDC(Wnd);
        SelectClipRgn(dc, &Wnd->Invalid);
        SendMessage(Wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(Wnd, dc);
        Wnd->Erase = false;
    }
    return !b.IsEmpty();
}

void GetUpdateRgn(HWND Wnd, TRegion& Rgn) {
    if (Live(Wnd)) Rgn = Wnd->Invalid;
    else Rgn.Clear();
}

namespace {
// Sends WM_PAINT, unless children cover everything that would be painted.
void PaintUnlessCovered(HWND w) {
    if (CoveredByChildren(w)) {
        // Remembered rather than forgotten, so that Uncover can have it painted when a child gives
        // way.
        w->Unpainted.Union(w->Invalid);
        ValidateRect(w, nullptr);
        return;
    }
    SendMessage(w, WM_PAINT, 0, 0);
}
}  // namespace

// Paints at once, ahead of anything queued, but only if something is invalid and the window can be
// seen.
void UpdateWindow(HWND Wnd) {
    if (Live(Wnd) && !Wnd->Invalid.IsEmpty() && IsWindowVisible(Wnd)) PaintUnlessCovered(Wnd);
}

bool HasPendingPaint() {
    for (HWND w : WM().Windows)
        if (!w->Invalid.IsEmpty() && IsWindowVisible(w)) return true;
    return false;
}

// True when some visible window had an invalid region, also if it was only set aside as covered.
bool PaintPendingWindows() {
    bool any = false;
    // A copy, because paint handlers may create or destroy windows. Those destroyed are caught by
    // IsWindow below; those created wait for the next pass.
    const std::vector<HWND> windows = WM().Windows;  // parents before their children
    for (HWND w : windows) {
        if (!IsWindow(w) || w->Invalid.IsEmpty() || !IsWindowVisible(w)) continue;
        any = true;
        PaintUnlessCovered(w);
        // A handler that leaves the region invalid would be asked forever.
        if (IsWindow(w)) ValidateRect(w, nullptr);
    }
    return any;
}

// Takes over the invalid region and leaves the window valid, then returns a DC clipped to that
// region. A dead handle gives null and an empty Paint. Pair it with EndPaint, which deletes the
// DC.
HDC BeginPaint(HWND Wnd, TPaintStruct& Paint) {
    Paint = TPaintStruct();
    if (!Live(Wnd)) return nullptr;
    TRegion rgn = Wnd->Invalid;
    const bool erase = Wnd->Erase;
    Wnd->Invalid.Clear();
    Wnd->Erase = false;
    Paint.rcPaint = rgn.GetBounds();
    // What is painted now no longer has to wait for a child to uncover it.
    Wnd->Unpainted.Subtract(rgn);
    Paint.hdc = CreatePaintDC(&EnsureBuffer(Wnd));
    SelectClipRgn(Paint.hdc, &rgn);
    // A handler that answers 0 did not erase, so fErase tells the painter to fill the background
    // itself.
    if (erase) Paint.fErase = SendMessage(Wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Paint.hdc), 0) == 0;
    return Paint.hdc;
}

void EndPaint(HWND Wnd, const TPaintStruct& Paint) {
    // The DC is deleted even if the window was destroyed while painting. Its pixels are still
    // there then, since the record outlives the running WM_PAINT.
    if (Paint.hdc) DeleteDC(Paint.hdc);
    if (Live(Wnd)) FlushClient(Wnd, Paint.rcPaint);
}

// Draws on the whole client area, without the clip to the invalid region that BeginPaint sets.
HDC GetDC(HWND Wnd) {
    if (!Live(Wnd)) return nullptr;
    return CreateImageDC(&EnsureBuffer(Wnd));
}

void ReleaseDC(HWND Wnd, HDC DC) {
    if (DC) DeleteDC(DC);
    // What was drawn is not recorded, so the whole client area is flushed.
    if (Live(Wnd)) FlushClient(Wnd, ClientBounds(Wnd));
}

// Makes the buffer if there is none yet; HasBackBuffer only asks and creates nothing.
TRasterImage* GetBackBuffer(HWND Wnd) { return Live(Wnd) ? &EnsureBuffer(Wnd) : nullptr; }
bool HasBackBuffer(HWND Wnd) { return Live(Wnd) && !Wnd->Buffer.Empty(); }

namespace {
// Here at is the window's outer corner within out. The window's own pixels go first and its
// children over them, bottom first, so overlaps come out as in the z order. Pixels outside out are
// dropped.
void Compose(HWND w, TRasterImage& out, TPoint at) {
    const TPoint o = w->ClientOrigin();
    const TRasterImage& b = w->Buffer;
    for (Integer y = 0; y < b.Height(); ++y)
        for (Integer x = 0; x < b.Width(); ++x)
            if (out.Inside(at.X + o.X + x, at.Y + o.Y + y)) out.Set(at.X + o.X + x, at.Y + o.Y + y, b.At(x, y));
    for (HWND c : w->Children)
        if (c->Style & WS_VISIBLE) Compose(c, out, {at.X + o.X + c->Bounds.Left, at.Y + o.Y + c->Bounds.Top});
}
}  // namespace

TRasterImage CaptureWindowImage(HWND Wnd) {
    TRasterImage out;
    if (!Live(Wnd)) return out;
    // The display's own picture is preferred. Otherwise the back buffers are put together, where
    // frames, scroll bars and windows that never painted keep the fill colour.
    if (GDisplay && GDisplay->GrabWindow(Wnd, out)) return out;
    out.SetSize(Wnd->Bounds.Width(), Wnd->Bounds.Height(), 0xFFF0F0F0);
    Compose(Wnd, out, {0, 0});
    return out;
}

// Moves the pixels of src and works out what they leave bare. In a 100x100 client area with Dy =
// -10 and no rectangles, dest is rows 0 to 90 and rows 90 to 100 are uncovered. The result tells
// whether the uncovered part is empty, one rectangle or several.
int ScrollWindowEx(HWND Wnd, Integer Dx, Integer Dy, const TRect* ScrollRect, const TRect* ClipRect,
                   TRegion* UpdateRgn, TRect* UpdateRect, UINT Flags) {
    if (!Live(Wnd)) return RGN_ERROR;
    const TRect client = ClientBounds(Wnd);
    TRect src = client, clip = client;
    if (ScrollRect) IntersectRect(src, src, *ScrollRect);
    if (ClipRect) IntersectRect(clip, clip, *ClipRect);
    TRect area;  // what may change: the scrolled rectangle inside the clip
    IntersectRect(area, src, clip);
    TRect moved = src;
    moved.Offset(Dx, Dy);
    TRect dest;
    IntersectRect(dest, moved, clip);

    // Move the pixels: dest receives what was at dest - (Dx, Dy).
    if (!dest.IsEmpty()) {
        TRasterImage& img = EnsureBuffer(Wnd);
        const size_t bytes = static_cast<size_t>(dest.Width()) * sizeof(TPixel);
        // In place, rows in the order that never reads a row already overwritten; memmove
        // copes with the overlap within a row.
        auto moveRow = [&](Integer y) {
            // Each destination row is read from Dy rows above it and Dx columns to its left.
            std::memmove(img.Scanline(y) + dest.Left, img.Scanline(y - Dy) + (dest.Left - Dx), bytes);
        };
        // Moving down, the bottom row goes first; from the top, row 0 would overwrite a row that
        // has yet to be read.
        if (Dy > 0)
            for (Integer y = dest.Bottom - 1; y >= dest.Top; --y) moveRow(y);
        else
            for (Integer y = dest.Top; y < dest.Bottom; ++y) moveRow(y);
    }

    // The update region moves with the pixels, and so does what was left unpainted under
    // children (it is painted where its pixels land once uncovered).
    auto carry = [&](TRegion& Region) {
        if (Region.IsEmpty()) return;
        TRegion carried = Region;
        carried.Intersect(src);
        carried.Offset(Dx, Dy);
        carried.Intersect(dest);
        Region.Subtract(dest);
        Region.Union(carried);
    };
    // With Dy = -10 and dest as rows 0 to 90, an invalid band at rows 50 to 60 becomes 40 to 50.
    // Its old place is no longer invalid, because moved pixels now fill it.
    carry(Wnd->Invalid);
    carry(Wnd->Unpainted);

    TRegion uncovered(area);
    uncovered.Subtract(dest);
    // Without SW_INVALIDATE the uncovered part is only reported through UpdateRgn and UpdateRect,
    // and painting it is up to the caller.
    if (Flags & SW_INVALIDATE) InvalidateRgn(Wnd, &uncovered, (Flags & SW_ERASE) != 0);
    if (UpdateRgn) *UpdateRgn = uncovered;
    if (UpdateRect) *UpdateRect = uncovered.GetBounds();
    if (Wnd->Peer && !area.IsEmpty()) Wnd->Peer->Scroll(area, Dx, Dy);
    if (uncovered.IsEmpty()) return NULLREGION;
    return uncovered.GetRects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// --- Scroll bars -----------------------------------------------------------------------------

namespace {
// True when there is nowhere to scroll. Both ends of the range count: for 0 to 99 a page of 100
// fills it, while a page of 99 still leaves one step. Int64 keeps the difference from overflowing
// at extreme limits.
bool RangeEmpty(const TScrollInfo& i) {
    return i.nMax <= i.nMin || (i.nPage != 0 && static_cast<Int64>(i.nPage) > static_cast<Int64>(i.nMax) - i.nMin);
}

// Limits the page to the range and the position to the last full page. For 0 to 99 with a page of
// 10 the highest position is 99 - 9 = 90, so 95 becomes 90; without a page it is 99.
void Normalize(TScrollInfo& i) {
    const Int64 range = static_cast<Int64>(i.nMax) - i.nMin + 1;
    if (static_cast<Int64>(i.nPage) > range) i.nPage = static_cast<UINT>(std::max<Int64>(0, range));
    const Int64 hi = static_cast<Int64>(i.nMax) - std::max<Int64>(static_cast<Int64>(i.nPage) - 1, 0);
    // If the page or a reversed range puts hi below nMin, the inner max raises it, as std::clamp
    // needs its limits in order.
    i.nPos = static_cast<int>(std::clamp<Int64>(i.nPos, i.nMin, std::max<Int64>(i.nMin, hi)));
}

void SetBarVisible(HWND w, int bar, bool visible) {
    auto& b = w->Bars[bar];
    // Also ends the loop when a WM_SIZE handler, reached through ClientChanged, sets the scroll
    // range again with the same outcome.
    if (b.Visible == visible) return;
    const TSize old = w->ClientSize();
    b.Visible = visible;
    // The style bit follows the flag, so GetWindowLong reports what is really shown.
    const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (visible) w->Style |= bit;
    else w->Style &= ~bit;
    if (w->Peer) w->Peer->ScrollBarsChanged();
    ClientChanged(w, old);
}
}  // namespace

// Takes over only the fields named in fMask, limits them together, and returns the position after
// limiting, which may differ from the one asked for.
int SetScrollInfo(HWND Wnd, int Bar, const TScrollInfo& Info, bool Redraw) {
    (void)Redraw;
    if (!Live(Wnd) || (Bar != SB_HORZ && Bar != SB_VERT)) return 0;
    auto& b = Wnd->Bars[Bar];
    TScrollInfo& i = b.Info;
    if (Info.fMask & SIF_RANGE) {
        i.nMin = Info.nMin;
        i.nMax = Info.nMax;
    }
    if (Info.fMask & SIF_PAGE) i.nPage = Info.nPage;
    if (Info.fMask & SIF_POS) i.nPos = Info.nPos;
    Normalize(i);
    // Only a new range or page can show or hide the bar; setting the position alone leaves it as
    // it is.
    if (Info.fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool empty = RangeEmpty(i);
        // With this flag a bar with nothing to scroll stays visible but disabled. Without it the
        // bar disappears, which widens the client area and sends WM_SIZE.
        if (Info.fMask & SIF_DISABLENOSCROLL) {
            b.Enabled = !empty;
            if (!b.Visible) SetBarVisible(Wnd, Bar, true);
        } else {
            b.Enabled = true;
            SetBarVisible(Wnd, Bar, !empty);
        }
    }
    // Showing or hiding the bar sends WM_SIZE, whose handler may have destroyed the window.
    if (Live(Wnd) && Wnd->Peer) Wnd->Peer->ScrollBarsChanged();
    return i.nPos;
}

// The caller sets fMask first; fields it does not name are left untouched.
bool GetScrollInfo(HWND Wnd, int Bar, TScrollInfo& Info) {
    if (!Live(Wnd) || (Bar != SB_HORZ && Bar != SB_VERT)) return false;
    const TScrollInfo& i = Wnd->Bars[Bar].Info;
    if (Info.fMask & SIF_RANGE) {
        Info.nMin = i.nMin;
        Info.nMax = i.nMax;
    }
    if (Info.fMask & SIF_PAGE) Info.nPage = i.nPage;
    if (Info.fMask & SIF_POS) Info.nPos = i.nPos;
    if (Info.fMask & SIF_TRACKPOS) Info.nTrackPos = i.nTrackPos;
    return true;
}

// Goes through SetScrollInfo, so a new range can also pull the position in and show or hide the
// bar.
void SetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw) {
    TScrollInfo i;
    i.fMask = SIF_RANGE;
    i.nMin = Min;
    i.nMax = Max;
    SetScrollInfo(Wnd, Bar, i, Redraw);
}

void GetScrollRange(HWND Wnd, int Bar, int& Min, int& Max) {
    TScrollInfo i;
    i.fMask = SIF_RANGE;
    if (!GetScrollInfo(Wnd, Bar, i)) i.nMin = i.nMax = 0;
    Min = i.nMin;
    Max = i.nMax;
}

// Returns the position before the change, while SetScrollInfo returns the one after it.
int SetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw) {
    const int old = GetScrollPos(Wnd, Bar);
    TScrollInfo i;
    i.fMask = SIF_POS;
    i.nPos = Pos;
    SetScrollInfo(Wnd, Bar, i, Redraw);
    return old;
}

int GetScrollPos(HWND Wnd, int Bar) {
    TScrollInfo i;
    i.fMask = SIF_POS;
    return GetScrollInfo(Wnd, Bar, i) ? i.nPos : 0;
}

void ShowScrollBar(HWND Wnd, int Bar, bool Show) {
    if (!Live(Wnd)) return;
    if (Bar == SB_HORZ || Bar == SB_BOTH) SetBarVisible(Wnd, SB_HORZ, Show);
    if (Bar == SB_VERT || Bar == SB_BOTH) SetBarVisible(Wnd, SB_VERT, Show);
}

bool IsScrollBarVisible(HWND Wnd, int Bar) {
    return Live(Wnd) && (Bar == SB_HORZ || Bar == SB_VERT) && Wnd->Bars[Bar].Visible;
}

void EnableScrollBar(HWND Wnd, int Bar, UINT Arrows) {
    if (!Live(Wnd)) return;
    // Only ESB_DISABLE_BOTH disables a bar; any other value enables all of it, as single arrows
    // have no state of their own.
    for (int b : {SB_HORZ, SB_VERT})
        if (Bar == b || Bar == SB_BOTH) Wnd->Bars[b].Enabled = Arrows != ESB_DISABLE_BOTH;
    if (Wnd->Peer) Wnd->Peer->ScrollBarsChanged();
}

bool IsScrollBarEnabled(HWND Wnd, int Bar) {
    return Live(Wnd) && (Bar == SB_HORZ || Bar == SB_VERT) && Wnd->Bars[Bar].Enabled;
}

void SetScrollTrackPos(HWND Wnd, int Bar, int Pos) {
    // Only stores the value for GetScrollInfo to return under SIF_TRACKPOS; the position itself
    // does not move.
    if (Live(Wnd) && (Bar == SB_HORZ || Bar == SB_VERT)) Wnd->Bars[Bar].Info.nTrackPos = Pos;
}

// --- Focus and capture -----------------------------------------------------------------------

HWND SetFocus(HWND Wnd) {
    auto& wm = WM();
    if (Wnd && !Live(Wnd)) return nullptr;
    HWND old = wm.Focus;
    if (old == Wnd) return old;
    // Set before either message goes out, so GetFocus already names the new window while the old
    // one handles WM_KILLFOCUS.
    wm.Focus = Wnd;
    if (Live(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(Wnd), 0);
    // That handler may have destroyed Wnd or moved the focus elsewhere; its choice then stands,
    // and Wnd hears nothing.
    if (Live(Wnd) && wm.Focus == Wnd) {
        SendMessage(Wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (Live(Wnd) && Wnd->Peer) Wnd->Peer->SetFocus();
    }
    return old;
}

HWND GetFocus() { return WM().Focus; }

HWND SetCapture(HWND Wnd) {
    auto& wm = WM();
    HWND old = wm.Capture;
    if (old == Wnd) return old;
    // A null or dead Wnd simply ends the capture.
    wm.Capture = Live(Wnd) ? Wnd : nullptr;
    if (Live(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(Wnd));
    return old;
}

bool ReleaseCapture() {
    auto& wm = WM();
    HWND old = wm.Capture;
    if (!old) return true;
    // Cleared before the send, so a handler that calls ReleaseCapture again finds nothing to
    // release and can't loop.
    wm.Capture = nullptr;
    if (Live(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() { return WM().Capture; }

void CancelMode() {
    // The window with the capture is asked first, else the one with the focus. DefWindowProc
    // answers by releasing the capture.
    HWND target = WM().Capture ? WM().Capture : WM().Focus;
    if (Live(target)) SendMessage(target, WM_CANCELMODE, 0, 0);
}

// --- Queue -----------------------------------------------------------------------------------

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    // A null Wnd is allowed: the message waits for PeekMessage, but DispatchMessage passes it to
    // no one. A dead handle is refused.
    if (Wnd && !Live(Wnd)) return false;
    WM().Queue.push_back(TMsg{Wnd, Msg, WParam, LParam, WM().CursorPos});
    if (GDisplay) GDisplay->RequestDrain();
    return true;
}

// Returns after Proc has run. For a dead handle or one without a Proc the message stays as it was,
// so the overload below returns 0.
void SendMessage(HWND Wnd, TMessage& Message) {
    if (!Live(Wnd) || !Wnd->Proc) return;
    TDispatchGuard guard;
    Wnd->Proc(Message);
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    SendMessage(Wnd, m);
    return m.Result;
}

// Finds the oldest message that passes both filters; a null Wnd takes any window, and 0 for both
// Min and Max any number. Without PM_REMOVE the message stays and is found again.
bool PeekMessage(TMsg& Msg, HWND Wnd, UINT Min, UINT Max, UINT RemoveFlags) {
    auto& wm = WM();
    const bool anyNumber = Min == 0 && Max == 0;
    for (auto it = wm.Queue.begin(); it != wm.Queue.end(); ++it) {
        if (Wnd && it->hwnd != Wnd) continue;
        if (!anyNumber && (it->message < Min || it->message > Max)) continue;
        Msg = *it;
        if (RemoveFlags & PM_REMOVE) wm.Queue.erase(it);
        return true;
    }
    // Comes after the queue, so matching messages are handed out before the quit. The filters do
    // not hold WM_QUIT back.
    if (wm.QuitPending) {
        Msg = TMsg{nullptr, WM_QUIT, static_cast<WPARAM>(wm.QuitCode), 0, wm.CursorPos};
        if (RemoveFlags & PM_REMOVE) wm.QuitPending = false;
        return true;
    }
    return false;
}

LRESULT DispatchMessage(const TMsg& Msg) {
    if (!Msg.hwnd) return 0;
    return SendMessage(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam);
}

void PostQuitMessage(int ExitCode) {
    WM().QuitPending = true;
    WM().QuitCode = ExitCode;
    if (GDisplay) GDisplay->RequestDrain();
}

int QueuedMessageCount() { return static_cast<int>(WM().Queue.size()); }

void ClearMessageQueue() {
    WM().Queue.clear();
    WM().QuitPending = false;
}

// --- Timers ----------------------------------------------------------------------------------

int64_t TimerClock() { return WM().Manual ? WM().ManualClock : RealClock(); }

// Returns the timer's id, or 0 on failure. Window and id together name a timer: setting an
// existing pair starts it afresh with the new interval. Only timers without a window get an id
// made for them.
uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT Elapse, TTimerProc Proc) {
    auto& wm = WM();
    if (Wnd && !Live(Wnd)) return 0;
    if (!Wnd && Id == 0) Id = wm.NextTimerId++;
    if (Wnd && Id == 0) return 0;
    // An interval of 0 counts as 1 ms.
    const int64_t due = TimerClock() + std::max<UINT>(Elapse, 1);
    for (auto& t : wm.Timers) {
        if (t.Wnd == Wnd && t.Id == Id) {
            t.Elapse = Elapse;
            t.Due = due;
            t.Proc = std::move(Proc);
            ScheduleTimers();
            return Id;
        }
    }
    wm.Timers.push_back(TTimer{Wnd, Id, Elapse, due, std::move(Proc)});
    ScheduleTimers();
    return Id;
}

// True when such a timer existed.
bool KillTimer(HWND Wnd, uintptr_t Id) {
    auto& wm = WM();
    const auto n = wm.Timers.size();
    wm.Timers.erase(std::remove_if(wm.Timers.begin(), wm.Timers.end(),
                                   [&](const TTimer& t) { return t.Wnd == Wnd && t.Id == Id; }),
                    wm.Timers.end());
    // A WM_TIMER already waiting is dropped with the timer.
    if (Wnd)
        wm.Queue.erase(std::remove_if(wm.Queue.begin(), wm.Queue.end(),
                                      [&](const TMsg& m) { return m.hwnd == Wnd && m.message == WM_TIMER && m.wParam == Id; }),
                       wm.Queue.end());
    return wm.Timers.size() != n;
}

bool IsTimerActive(HWND Wnd, uintptr_t Id) {
    for (auto& t : WM().Timers)
        if (t.Wnd == Wnd && t.Id == Id) return true;
    return false;
}

// Switches clocks so that each timer keeps the time it had left. Going back with the manual clock
// at 5000, the real one at 9000 and a timer due at 5200, the shift of 4000 makes it due at 9200,
// still 200 ms away.
void SetManualTimers(bool Manual) {
    auto& wm = WM();
    if (wm.Manual == Manual) return;
    // Read on the old clock, before the switch below changes what TimerClock returns.
    const int64_t now = TimerClock();
    wm.Manual = Manual;
    wm.ManualClock = now;
    const int64_t then = TimerClock();
    for (auto& t : wm.Timers) t.Due += then - now;
    ScheduleTimers();
}

bool ManualTimers() { return WM().Manual; }

void CheckTimers() {
    auto& wm = WM();
    const int64_t now = TimerClock();
    // Due timers are copied out first, because a callback may set or kill timers and so move the
    // list.
    std::vector<TTimer> due;
    for (auto& t : wm.Timers) {
        if (t.Due <= now) {
            due.push_back(t);
            // Counted from now, so a late check fires once and does not make up missed periods. At
            // least 1 ms keeps the timer from staying due, which would hold AdvanceTimers in its
            // loop.
            t.Due = now + std::max<UINT>(t.Elapse, 1);
        }
    }
    for (auto& t : due)
        if (IsTimerActive(t.Wnd, t.Id)) FireTimer(t);
    ScheduleTimers();
}

// Does nothing under the real clock. Otherwise it stops at each due time on the way: advancing 250
// ms over a fresh 100 ms timer fires it at 100 and 200, then leaves the clock at 250.
void AdvanceTimers(UINT Milliseconds) {
    auto& wm = WM();
    if (!wm.Manual) return;
    const int64_t target = wm.ManualClock + Milliseconds;
    for (;;) {
        // One past the target stands for no timer due in the span.
        int64_t next = target + 1;
        for (auto& t : wm.Timers) next = std::min(next, t.Due);
        if (next > target) break;
        wm.ManualClock = std::max(wm.ManualClock, next);
        CheckTimers();
    }
    wm.ManualClock = target;
}

// --- Cursors and mouse -----------------------------------------------------------------------

HCURSOR SetCursor(HCURSOR Cursor) {
    auto& wm = WM();
    const HCURSOR old = wm.Cursor;
    wm.Cursor = Cursor;
    // While the mouse is captured, the capturing window shows the cursor, wherever the mouse is.
    HWND w = wm.Capture ? wm.Capture : wm.MouseWnd;
    if (Live(w) && w->Peer) w->Peer->SetCursorShape(static_cast<int>(Cursor));
    return old;
}

HCURSOR GetCursor() { return WM().Cursor; }

HCURSOR LoadCursor(int Instance, int CursorId) {
    (void)Instance;
    // Cursor numbers as TCursor counts them (crArrow -2, crIBeam -4, …).
    switch (CursorId) {
    case IDC_ARROW: return -2;
    case IDC_IBEAM: return -4;
    case IDC_WAIT: return -11;
    case IDC_CROSS: return -3;
    case IDC_SIZEWE: return -9;
    case IDC_SIZENS: return -7;
    case IDC_SIZEALL: return -22;
    case IDC_NO: return -18;
    case IDC_HAND: return -21;
    default: return -2;
    }
}

TPoint GetCursorPos() { return WM().CursorPos; }

void SetCursorPos(TPoint P) {
    WM().CursorPos = P;
    if (GDisplay) GDisplay->SetCursorPos(P);
}

HWND GetMouseWindow() { return WM().MouseWnd; }

namespace detail {
// The input bridge reports where the mouse is.
void SetMouseWindow(HWND Wnd, TPoint ScreenPos) {
    WM().MouseWnd = Wnd;
    WM().CursorPos = ScreenPos;
}
// Mouse messages sent without the bridge still move the recorded position.
void TrackCursorPos(TPoint ScreenPos) { WM().CursorPos = ScreenPos; }
}  // namespace detail

// --- Key state and metrics -------------------------------------------------------------------

SmallInt GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    const uint8_t k = WM().Keys[static_cast<size_t>(vk)];
    // A held key sets the top bit and so makes the result negative, which is what the callers test
    // with < 0. The toggle state, bit 1 in Keys, comes out as bit 0.
    SmallInt r = (k & 1) ? static_cast<SmallInt>(0x8000) : 0;
    if (k & 2) r = static_cast<SmallInt>(r | 1);
    return r;
}

SmallInt GetAsyncKeyState(int vk) { return GetKeyState(vk); }

void SetKeyDown(int vk, bool down) {
    if (vk < 0 || vk > 255) return;
    uint8_t& k = WM().Keys[static_cast<size_t>(vk)];
    // Only the change from up to down toggles, so auto-repeat does not flip the state. It has to
    // come before the next line, which overwrites the down bit.
    if (down && !(k & 1)) k ^= 2;  // a press toggles
    k = static_cast<uint8_t>(down ? (k | 1) : (k & ~1));
    // The generic modifiers follow their left and right keys.
    auto both = [](int g, int l, int r) {
        auto& keys = WM().Keys;
        const bool d = (keys[static_cast<size_t>(l)] & 1) || (keys[static_cast<size_t>(r)] & 1);
        keys[static_cast<size_t>(g)] = static_cast<uint8_t>(d ? (keys[static_cast<size_t>(g)] | 1) : (keys[static_cast<size_t>(g)] & ~1));
    };
    // With both Shift keys held, releasing the left one leaves VK_SHIFT down, because the right
    // one is still recorded as down.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU) both(VK_MENU, VK_LMENU, VK_RMENU);
}

void ResetKeyState() { WM().Keys.fill(0); }

TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s += ssShift;
    if (keys & MK_CONTROL) s += ssCtrl;
    if (keys & MK_LBUTTON) s += ssLeft;
    if (keys & MK_RBUTTON) s += ssRight;
    if (keys & MK_MBUTTON) s += ssMiddle;
    // Alt is also taken from the recorded key state, for messages whose flags do not carry it.
    if ((keys & MK_ALT) || GetKeyState(VK_MENU) < 0) s += ssAlt;
    return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    TShiftState s;
    // Shift and Ctrl come from the key state at the time of the call and only Alt from the message
    // itself, so call this while the message is being handled.
    if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
    if (keyData & 0x20000000) s += ssAlt;
    return s;
}

TShiftState GetShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s += ssAlt;
    // Mouse buttons are read from the same table as keys, so they count only if SetKeyDown was
    // told of them.
    if (GetKeyState(VK_LBUTTON) < 0) s += ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) s += ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) s += ssMiddle;
    return s;
}

// Fixed sizes except for the screen, which comes from the display or is 1024x768 without one; an
// unknown index gives 0. BorderWidth uses the CX values of border and edge for both directions, so
// keep each equal to its CY partner.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return GDisplay ? GDisplay->ScreenSize().cx : 1024;
    case SM_CYSCREEN: return GDisplay ? GDisplay->ScreenSize().cy : 768;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_MOUSEWHEELPRESENT: return 1;
    default: return 0;
    }
}

}  // namespace vesk
