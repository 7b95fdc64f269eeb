// Window messages: TMessage and its typed views, the message numbers, virtual-key codes,
// scroll-bar codes, mouse-key flags, shift states, system metrics and key states.
#pragma once

#include <cstdint>

#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

namespace vesk {

using UINT = uint32_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using SmallInt = int16_t;

struct TWndData;
using HWND = TWndData*;  // a window handle: the window's record in the window manager

constexpr Word LoWord(uintptr_t v) { return static_cast<Word>(v & 0xFFFF); }
constexpr Word HiWord(uintptr_t v) { return static_cast<Word>((v >> 16) & 0xFFFF); }
constexpr LPARAM MakeLParam(int lo, int hi) {
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<Word>(lo))) |
                               (static_cast<uint32_t>(static_cast<Word>(hi)) << 16));
}
constexpr TPoint PointFromLParam(LPARAM l) {
    return {static_cast<SmallInt>(LoWord(static_cast<uintptr_t>(l))),
            static_cast<SmallInt>(HiWord(static_cast<uintptr_t>(l)))};
}
inline LPARAM PointToLParam(TPoint p) { return MakeLParam(p.X, p.Y); }

// A message as handlers see it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// A queued message (what PeekMessage fills in).
struct TMsg {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    TPoint pt;
};

// --- Window messages -------------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;  // LParam: TMinMaxInfo*
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_MOUSELAST = 0x020E;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;

// --- Component messages: the platform's own, from CM_BASE on -----------------------------------
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 4;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 5;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 6;
inline constexpr UINT CM_CTL3DCHANGED = CM_BASE + 7;
inline constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 8;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 9;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 10;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 11;
inline constexpr UINT CM_MENUCHANGED = CM_BASE + 12;
inline constexpr UINT CM_APPKEYDOWN = CM_BASE + 13;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 16;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 17;
inline constexpr UINT CM_ENTER = CM_BASE + 18;
inline constexpr UINT CM_EXIT = CM_BASE + 19;
inline constexpr UINT CM_DESIGNHITTEST = CM_BASE + 20;
inline constexpr UINT CM_ICONCHANGED = CM_BASE + 21;
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 22;
inline constexpr UINT CM_INVOKEHELP = CM_BASE + 23;
inline constexpr UINT CM_WINDOWHOOK = CM_BASE + 24;
inline constexpr UINT CM_RELEASE = CM_BASE + 25;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 26;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 27;
inline constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 28;
inline constexpr UINT CM_FONTCHANGE = CM_BASE + 30;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 31;
inline constexpr UINT CM_UIACTIVATE = CM_BASE + 32;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 34;
inline constexpr UINT CM_GETDATALINK = CM_BASE + 35;
inline constexpr UINT CM_CHILDKEY = CM_BASE + 36;
inline constexpr UINT CM_CHANGED = CM_BASE + 37;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 49;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 50;
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 51;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 52;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 53;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 54;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 55;
inline constexpr UINT CM_CANCELMODE = CM_BASE + 56;
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 62;
inline constexpr UINT CM_DOCKCLIENT = CM_BASE + 63;
inline constexpr UINT CM_FLOAT = CM_BASE + 66;
inline constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
inline constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
inline constexpr UINT CM_INVALIDATE = CM_BASE + 72;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 74;
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 75;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 76;

// --- Virtual-key codes -----------------------------------------------------------------------
inline constexpr Word VK_LBUTTON = 0x01;
inline constexpr Word VK_RBUTTON = 0x02;
inline constexpr Word VK_CANCEL = 0x03;
inline constexpr Word VK_MBUTTON = 0x04;
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_CLEAR = 0x0C;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;  // Alt
inline constexpr Word VK_PAUSE = 0x13;
inline constexpr Word VK_CAPITAL = 0x14;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_SELECT = 0x29;
inline constexpr Word VK_PRINT = 0x2A;
inline constexpr Word VK_SNAPSHOT = 0x2C;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
inline constexpr Word VK_LWIN = 0x5B;
inline constexpr Word VK_RWIN = 0x5C;
inline constexpr Word VK_APPS = 0x5D;
inline constexpr Word VK_NUMPAD0 = 0x60;
inline constexpr Word VK_NUMPAD9 = 0x69;
inline constexpr Word VK_MULTIPLY = 0x6A;
inline constexpr Word VK_ADD = 0x6B;
inline constexpr Word VK_SEPARATOR = 0x6C;
inline constexpr Word VK_SUBTRACT = 0x6D;
inline constexpr Word VK_DECIMAL = 0x6E;
inline constexpr Word VK_DIVIDE = 0x6F;
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_F2 = 0x71;
inline constexpr Word VK_F3 = 0x72;
inline constexpr Word VK_F4 = 0x73;
inline constexpr Word VK_F5 = 0x74;
inline constexpr Word VK_F6 = 0x75;
inline constexpr Word VK_F7 = 0x76;
inline constexpr Word VK_F8 = 0x77;
inline constexpr Word VK_F9 = 0x78;
inline constexpr Word VK_F10 = 0x79;
inline constexpr Word VK_F11 = 0x7A;
inline constexpr Word VK_F12 = 0x7B;
inline constexpr Word VK_NUMLOCK = 0x90;
inline constexpr Word VK_SCROLL = 0x91;
inline constexpr Word VK_LSHIFT = 0xA0;
inline constexpr Word VK_RSHIFT = 0xA1;
inline constexpr Word VK_LCONTROL = 0xA2;
inline constexpr Word VK_RCONTROL = 0xA3;
inline constexpr Word VK_LMENU = 0xA4;
inline constexpr Word VK_RMENU = 0xA5;
inline constexpr Word VK_PROCESSKEY = 0xE5;

// --- Mouse-key flags (WParam of mouse messages) ----------------------------------------------
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_ALT = 0x0020;  // our own flag; Alt is otherwise read from the key state

// --- Scroll bars -----------------------------------------------------------------------------
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

inline constexpr Word SB_LINEUP = 0;
inline constexpr Word SB_LINELEFT = 0;
inline constexpr Word SB_LINEDOWN = 1;
inline constexpr Word SB_LINERIGHT = 1;
inline constexpr Word SB_PAGEUP = 2;
inline constexpr Word SB_PAGELEFT = 2;
inline constexpr Word SB_PAGEDOWN = 3;
inline constexpr Word SB_PAGERIGHT = 3;
inline constexpr Word SB_THUMBPOSITION = 4;
inline constexpr Word SB_THUMBTRACK = 5;
inline constexpr Word SB_TOP = 6;
inline constexpr Word SB_LEFT = 6;
inline constexpr Word SB_BOTTOM = 7;
inline constexpr Word SB_RIGHT = 7;
inline constexpr Word SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct TScrollInfo {
    UINT cbSize = sizeof(TScrollInfo);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using SCROLLINFO = TScrollInfo;

inline constexpr UINT ESB_ENABLE_BOTH = 0;
inline constexpr UINT ESB_DISABLE_BOTH = 3;

// --- Window styles ---------------------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;  // the mouse passes through to what is below
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_RIGHT = 0x00001000;
inline constexpr DWORD WS_EX_RTLREADING = 0x00002000;
inline constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
inline constexpr DWORD CS_DBLCLKS = 0x0008;
inline constexpr DWORD CS_HREDRAW = 0x0002;
inline constexpr DWORD CS_VREDRAW = 0x0001;

// --- Other message parameters ----------------------------------------------------------------
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr Word HTNOWHERE = 0;
inline constexpr Word HTCLIENT = 1;
inline constexpr Word HTVSCROLL = 7;
inline constexpr Word HTHSCROLL = 6;
inline constexpr Word HTBORDER = 18;
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr int WHEEL_DELTA = 120;

// WM_GETMINMAXINFO: the sizes a user may give a top-level window (0: no limit).
struct TMinMaxInfo {
    TPoint MinTrackSize;
    TPoint MaxTrackSize;
};

// PeekMessage
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// ScrollWindowEx
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// --- Shift states ----------------------------------------------------------------------------
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem, 7>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Mouse-key flags of a mouse message as a shift state (Alt from the key state).
TShiftState KeysToShiftState(WPARAM keys);
// Key data of a key message (bit 29: Alt) with Shift and Ctrl from the key state.
TShiftState KeyDataToShiftState(LPARAM keyData);
// The shift state from the current key state.
TShiftState GetShiftState();

// --- Typed views of a message ----------------------------------------------------------------
// Each view reads its fields from a TMessage and writes back through it, so a handler can take
// the view the way the platform's message records are taken.
struct TWMNoParams {
    TMessage& M;
    explicit TWMNoParams(TMessage& m) : M(m) {}
    UINT Msg() const { return M.Msg; }
    LRESULT& Result() const { return M.Result; }
};

struct TWMMouse : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    WPARAM Keys() const { return M.WParam; }
    SmallInt XPos() const { return static_cast<SmallInt>(LoWord(static_cast<uintptr_t>(M.LParam))); }
    SmallInt YPos() const { return static_cast<SmallInt>(HiWord(static_cast<uintptr_t>(M.LParam))); }
    TPoint Pos() const { return PointFromLParam(M.LParam); }
};
using TWMLButtonDown = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMMouseMove = TWMMouse;

// WM_MOUSEWHEEL: keys in the low word, the delta in the high word, the point in screen
// coordinates.
struct TWMMouseWheel : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    WPARAM Keys() const { return LoWord(M.WParam); }
    SmallInt WheelDelta() const { return static_cast<SmallInt>(HiWord(M.WParam)); }
    TPoint Pos() const { return PointFromLParam(M.LParam); }
};

// WM_KEYDOWN, WM_KEYUP, WM_CHAR: the virtual-key code (or the character) and the key data.
struct TWMKey : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    Word CharCode() const { return static_cast<Word>(M.WParam); }
    void SetCharCode(Word v) const { M.WParam = v; }
    LPARAM KeyData() const { return M.LParam; }
};
using TWMKeyDown = TWMKey;
using TWMChar = TWMKey;

// WM_HSCROLL, WM_VSCROLL: the code in the low word, the thumb position in the high word,
// the scroll-bar control (none for window bars) in LParam.
struct TWMScroll : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    Word ScrollCode() const { return LoWord(M.WParam); }
    SmallInt Pos() const { return static_cast<SmallInt>(HiWord(M.WParam)); }
};
inline WPARAM MakeScrollWParam(Word code, int pos = 0) {
    return static_cast<WPARAM>(code) | (static_cast<WPARAM>(static_cast<Word>(pos)) << 16);
}

// WM_SIZE: the size type and the new client size.
struct TWMSize : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    WPARAM SizeType() const { return M.WParam; }
    Word Width() const { return LoWord(static_cast<uintptr_t>(M.LParam)); }
    Word Height() const { return HiWord(static_cast<uintptr_t>(M.LParam)); }
};

// WM_SETFOCUS (WParam: the window that lost the focus) and WM_KILLFOCUS (WParam: the window
// that receives it).
struct TWMSetFocus : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    HWND FocusedWnd() const { return reinterpret_cast<HWND>(M.WParam); }
};
using TWMKillFocus = TWMSetFocus;

// WM_SETCURSOR: the window under the cursor, the hit-test code and the mouse message.
struct TWMSetCursor : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    HWND CursorWnd() const { return reinterpret_cast<HWND>(M.WParam); }
    Word HitTest() const { return LoWord(static_cast<uintptr_t>(M.LParam)); }
    Word MouseMsg() const { return HiWord(static_cast<uintptr_t>(M.LParam)); }
};

// WM_TIMER: the timer identifier.
struct TWMTimer : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    uintptr_t TimerID() const { return M.WParam; }
};

// WM_CONTEXTMENU: the window clicked and the point in screen coordinates (-1, -1 from the
// keyboard).
struct TWMContextMenu : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    HWND hWnd() const { return reinterpret_cast<HWND>(M.WParam); }
    TPoint Pos() const { return PointFromLParam(M.LParam); }
};

// --- System metrics --------------------------------------------------------------------------
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;

// The classic metrics at 96 DPI; the screen size comes from the display.
int GetSystemMetrics(int index);

// --- Key state -------------------------------------------------------------------------------
// Tracked from the input the windows receive. Negative (high bit set) while the key is down;
// bit 0 is the toggle state.
SmallInt GetKeyState(int vk);
SmallInt GetAsyncKeyState(int vk);
// Records a key (or mouse button) as up or down; the input bridge calls it, tests may too.
void SetKeyDown(int vk, bool down);
// Forgets every key that is down.
void ResetKeyState();

}  // namespace vesk
