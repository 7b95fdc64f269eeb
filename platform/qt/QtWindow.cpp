// The display server on Qt: one QWidget per window handle, showing the window's back buffer and
// frame, with real scroll bars; Qt input becomes queued messages, drained at once.
//
//   Qt event → TWindowWidget handler → PostMessage(WM_…) → Deliver → Application->DrainQueue
//   scroll bar action → SendMessage(WM_VSCROLL / WM_HSCROLL, SB_…)
//   IWindowPeer calls from the window manager → widget geometry, visibility, repaint
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/ShortCuts.h"
#include "platform/controls/WindowData.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtDisplay.h"
#include "platform/qt/QtImage.h"
#include "platform/qt/QtEmbed.h"
#include "platform/qt/QtInput.h"

namespace vesk {

namespace detail {
void SetMouseWindow(HWND Wnd, TPoint ScreenPos);
void SetMouseControl(TControl* Control);
}  // namespace detail

namespace {

// Runs the queued messages now, so a Qt event is fully handled before its handler returns. Before
// Application exists they simply stay queued.
void Deliver() {
    if (!Application) return;
    DeliverGuarded([] { Application->DrainQueue(); });
}

// Cursor numbers without a case of their own, crDefault among them, show the arrow.
Qt::CursorShape CursorShape(int c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Gives 0 for a key without a counterpart; Key then posts no key message but still posts the
// characters of the event.
Word VirtualKey(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<Word>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // Qt uses the same key for both rows of digits and tells them apart by the modifier:
        // keypad 5 becomes VK_NUMPAD0 + 5, the other one '5'.
        if (e->modifiers() & Qt::KeypadModifier) return static_cast<Word>(VK_NUMPAD0 + (k - Qt::Key_0));
        return static_cast<Word>('0' + (k - Qt::Key_0));
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
    const bool pad = (e->modifiers() & Qt::KeypadModifier) != 0;
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    // The signs below depend on the keypad too. An asterisk typed on the main keyboard counts as
    // the 8 key, the key that carries it on a US layout.
    case Qt::Key_Asterisk: return pad ? VK_MULTIPLY : Word('8');
    case Qt::Key_Plus: return pad ? VK_ADD : Word(0xBB);
    case Qt::Key_Minus: return pad ? VK_SUBTRACT : Word(0xBD);
    case Qt::Key_Period: return pad ? VK_DECIMAL : Word(0xBE);
    case Qt::Key_Slash: return pad ? VK_DIVIDE : Word(0xBF);
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return 0;
    }
}

// Packs held buttons and modifiers into the MK_ bits that mouse messages carry in WPARAM.
WPARAM MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    WPARAM k = 0;
    if (b & Qt::LeftButton) k |= MK_LBUTTON;
    if (b & Qt::RightButton) k |= MK_RBUTTON;
    if (b & Qt::MiddleButton) k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) k |= MK_SHIFT;
    if (m & Qt::ControlModifier) k |= MK_CONTROL;
    if (m & Qt::AltModifier) k |= MK_ALT;
    return k;
}

// Sets the modifier state afresh from each event, so a Shift released while another program had
// the focus does not stay down. Qt's flags do not tell left from right, so the left keys stand for
// both.
void TrackModifiers(Qt::KeyboardModifiers m) {
    SetKeyDown(VK_LSHIFT, (m & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_LCONTROL, (m & Qt::ControlModifier) != 0);
    SetKeyDown(VK_LMENU, (m & Qt::AltModifier) != 0);
}

class TWindowWidget;
TWindowWidget* WidgetOf(HWND w);

// Raised in the constructor and lowered in the destructor. As peers drop their widgets with
// deleteLater, the count falls only once the deferred deletion has run.
int gLiveWidgets = 0;

class TWindowWidget : public QWidget {
public:
    ~TWindowWidget() override { --gLiveWidgets; }
    explicit TWindowWidget(HWND wnd) : FWnd(wnd) {
        ++gLiveWidgets;
        setMouseTracking(true);
        // Qt must not move the focus by click or Tab; it arrives through TQtPeer::SetFocus when
        // the window manager decides.
        setFocusPolicy(Qt::NoFocus);
        // Promises Qt that paintEvent covers every pixel, so Qt does not erase first; the grey
        // fill there keeps that promise.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, true);
        // Both bars exist from the start and are only shown or hidden later, so FBars holds no
        // null after construction. SB_HORZ and SB_VERT serve as the array indexes.
        for (int b : {SB_HORZ, SB_VERT}) {
            auto* bar = new QScrollBar(b == SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
            bar->setFocusPolicy(Qt::NoFocus);
            bar->hide();
            // This signal reports actions such as steps, pages and drags. A plain setValue does
            // not raise it, so SyncBars does not come back as a scroll message.
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                             [this, b](int action) { DeliverGuarded([&] { BarAction(b, action); }); });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, b] { DeliverGuarded([&] { BarReleased(b); }); });
            FBars[b] = bar;
        }
    }

    HWND Wnd() const { return FWnd; }
    void Detach() { FWnd = nullptr; }
    QScrollBar* Bar(int b) const { return FBars[b]; }

    // Rebuilds the widget's place in the Qt tree from the window's styles. A window whose parent
    // has no widget is set up as a top-level one.
    void SyncParent() {
        TWindowWidget* parent = FWnd->Parent ? WidgetOf(FWnd->Parent) : nullptr;
        if (parent) {
            setParent(parent);
        } else {
            Qt::WindowFlags f = Qt::Window;
            // WS_CAPTION is made of two bits, one of them WS_BORDER, so the test compares the
            // whole mask; a popup with just a border still counts as having no caption.
            if ((FWnd->Style & WS_POPUP) && (FWnd->Style & WS_CAPTION) != WS_CAPTION) {
                f = Qt::ToolTip | Qt::FramelessWindowHint;
                // A popup such as a hint must appear without taking activation from the form in
                // use.
                setAttribute(Qt::WA_ShowWithoutActivating);
            } else if (FWnd->ExStyle & WS_EX_TOOLWINDOW) {
                f = Qt::Tool;
            } else if (FWnd->ExStyle & WS_EX_DLGMODALFRAME) {
                f = Qt::Dialog;
            }
            if ((FWnd->Style & WS_CAPTION) == WS_CAPTION) {
                // The frame shows the buttons the window asks for, and no others.
                f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
                if (FWnd->Style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (FWnd->Style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
                if (FWnd->Style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
                if (FWnd->ExStyle & WS_EX_CONTEXTHELP) f |= Qt::WindowContextHelpButtonHint;
            }
            if (FWnd->ExStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
            if (FWnd->ExStyle & WS_EX_TRANSPARENT) f |= Qt::WindowTransparentForInput;
            setParent(nullptr, f);
            setWindowTitle(QString::fromStdString(FWnd->Text));
        }
        // setParent hides the widget, so visibility has to be applied again, and after the bounds,
        // so that the window appears in its right place.
        SyncBounds();
        SyncVisible();
    }

    // What the user may do to a top-level window's size: nothing without a sizing frame,
    // otherwise what WM_GETMINMAXINFO allows.
    void SyncSizeLimits() {
        // Child windows and windows without a full caption keep Qt's default limits.
        if (FWnd->Parent || (FWnd->Style & WS_CAPTION) != WS_CAPTION) return;
        const TRect b = FWnd->Bounds;
        if (!(FWnd->Style & WS_THICKFRAME)) {
            // Equal limits pin the size: bounds of 300 by 200 give a minimum and a maximum of 300
            // by 200. SyncBounds renews them whenever the program changes the bounds.
            setMinimumSize(b.Width(), b.Height());
            setMaximumSize(b.Width(), b.Height());
            return;
        }
        const TMinMaxInfo mm = MinMaxInfo();
        setMinimumSize(std::max(0, mm.MinTrackSize.X), std::max(0, mm.MinTrackSize.Y));
        // The structure starts zeroed, so a maximum the window leaves at 0 means unlimited.
        setMaximumSize(mm.MaxTrackSize.X > 0 ? mm.MaxTrackSize.X : QWIDGETSIZE_MAX,
                       mm.MaxTrackSize.Y > 0 ? mm.MaxTrackSize.Y : QWIDGETSIZE_MAX);
    }

    TMinMaxInfo MinMaxInfo() {
        TMinMaxInfo mm{};
        // Sent, not posted: the window fills the local structure before the call returns. Its
        // handler may run any code, so a caller that goes on using the window has to check that it
        // still exists.
        SendMessage(FWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
        return mm;
    }

    void SyncBounds() {
        // The limits come first, because setGeometry clamps to them; a fixed-size window could
        // otherwise not take its new size.
        SyncSizeLimits();
        const TRect b = FWnd->Bounds;
        QRect r(b.Left, b.Top, b.Width(), b.Height());
        if (FWnd->Parent) {
            // A child's bounds count from the parent's client area, but Qt places it from the
            // parent widget's corner. With a client origin of 2, a child at Left 10 goes to x 12.
            const TPoint o = FWnd->Parent->ClientOrigin();
            r.translate(o.X, o.Y);
        }
        if (r != geometry()) {
            // Marks the move and resize events raised by setGeometry as the program's own, so
            // UserGeometry does not send them back to the window.
            FSyncing = true;
            setGeometry(r);
            FSyncing = false;
        }
        LayoutBars();
        update();
    }

    void SyncVisible() {
        const bool v = (FWnd->Style & WS_VISIBLE) != 0;
        if (v != isVisible()) setVisible(v);
    }

    // Places the bars in the frame, beside and below the client area, so they cover nothing the
    // window draws.
    void LayoutBars() {
        const Integer bw = FWnd->BorderWidth();
        const TSize c = FWnd->ClientSize();
        const TPoint o = FWnd->ClientOrigin();
        const int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
        const bool left = (FWnd->ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
        QScrollBar* v = FBars[SB_VERT];
        QScrollBar* h = FBars[SB_HORZ];
        // With a border of 2, a client origin of 2 and a client width of 100, the vertical bar
        // starts at x 102, or at x 2 when the style puts it on the left.
        if (FWnd->Bars[SB_VERT].Visible) v->setGeometry(left ? bw : o.X + c.cx, bw, vw, c.cy);
        if (FWnd->Bars[SB_HORZ].Visible) h->setGeometry(o.X, bw + c.cy, c.cx, hh);
        v->setVisible(FWnd->Bars[SB_VERT].Visible);
        h->setVisible(FWnd->Bars[SB_HORZ].Visible);
    }

    void SyncBars() {
        for (int b : {SB_HORZ, SB_VERT}) {
            const TScrollBarData& d = FWnd->Bars[b];
            QScrollBar* bar = FBars[b];
            // Keeps the bar's signals quiet while the window's own numbers are copied into it.
            const QSignalBlocker block(bar);
            const int page = static_cast<int>(d.Info.nPage);
            // nMax is the last line, not the last position: the thumb covers a page. With 0 to 99
            // and a page of 10 the bar ends at 90, and with page 0 at 99. A page larger than the
            // range leaves the bar at nMin alone.
            bar->setRange(d.Info.nMin, std::max(d.Info.nMin, d.Info.nMax - std::max(page - 1, 0)));
            bar->setPageStep(std::max(page, 1));
            bar->setSingleStep(1);
            // While the user holds the thumb it stays under the mouse; BarReleased brings it to
            // the window's position afterwards.
            if (!bar->isSliderDown()) bar->setValue(d.Info.nPos);
            bar->setEnabled(d.Enabled);
        }
        LayoutBars();
    }

    // Shifts a client rectangle to widget coordinates and schedules a repaint; the painting itself
    // happens later, in paintEvent.
    void Flush(const TRect& r) {
        const TPoint o = FWnd->ClientOrigin();
        update(QRect(r.Left + o.X, r.Top + o.Y, r.Width(), r.Height()));
    }

    // Qt moves the pixels of its own backing store and repaints only what the move uncovered.
    void Scroll(const TRect& r, Integer dx, Integer dy) {
        const TPoint o = FWnd->ClientOrigin();
        scroll(dx, dy, QRect(r.Left + o.X, r.Top + o.Y, r.Width(), r.Height()));
    }

protected:
    // Every Qt event of the window passes here, so that no handler's exception leaves Qt's loop.
    bool event(QEvent* e) override {
        // Stays false if an exception cuts the handler short, so Qt then sees the event as not
        // handled.
        bool handled = false;
        DeliverGuarded([&] { handled = Event(e); });
        return handled;
    }
    bool Event(QEvent* e) {
        // Tab belongs to the controls, not to Qt's focus chain.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override {
        if (!FWnd) return;
        // A scroll bar paints all of its rectangle: a moved thumb asks for nothing of ours.
        QRegion region = e->region();
        for (QScrollBar* bar : FBars)
            if (bar->isVisible()) region -= bar->geometry();
        if (region.isEmpty()) return;
        QPainter p(this);
        const TPoint o = FWnd->ClientOrigin();
        // A window's back buffer is opaque: shown as RGB32, which Qt blits without converting.
        const QImage img = WrapOpaqueImage(FWnd->Buffer);
        const QRect client(o.X, o.Y, img.width(), img.height());
        p.setClipRegion(region);
        // Only what the buffer does not cover (frame, scroll-bar corner) gets the window colour.
        const QRegion rest = region.subtracted(client);
        for (const QRect& r : rest) p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
        p.drawImage(QPoint(o.X, o.Y), img);
        // The frame: a plain border line, and the sunken client edge inside it.
        int inset = 0;
        const bool framed = FWnd->IsChild() || (FWnd->Style & WS_CAPTION) != WS_CAPTION;
        if ((FWnd->Style & WS_BORDER) && framed) {
            p.setPen(QColor(0, 0, 0));
            p.drawRect(QRect(0, 0, width() - 1, height() - 1));
            inset = 1;
        }
        if (FWnd->ExStyle & WS_EX_CLIENTEDGE) {
            const QRect r(inset, inset, width() - 2 * inset, height() - 2 * inset);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
            p.setPen(QColor(0xFF, 0xFF, 0xFF));
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
            p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
            p.setPen(QColor(0xE3, 0xE3, 0xE3));
            p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
            p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        }
    }

    // A window that has captured the mouse gets the button and move messages of all our widgets;
    // without a capture each goes to the window under it.
    HWND Target() const {
        HWND cap = GetCapture();
        return cap ? cap : FWnd;
    }

    // Brings the mouse window, modifiers and button states up to date before posting, so that a
    // handler asking for them during the drain sees the state of this event.
    void PostMouse(UINT msg, const QPointF& global, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
        if (!FWnd) return;
        const TPoint screen(static_cast<Integer>(global.x()), static_cast<Integer>(global.y()));
        HWND target = Target();
        detail::SetMouseWindow(FWnd, screen);
        TrackModifiers(mods);
        // Qt's button set is the state after the event: on a release it no longer holds the
        // released button, so the key state goes up here by itself.
        SetKeyDown(VK_LBUTTON, (buttons & Qt::LeftButton) != 0);
        SetKeyDown(VK_RBUTTON, (buttons & Qt::RightButton) != 0);
        SetKeyDown(VK_MBUTTON, (buttons & Qt::MiddleButton) != 0);
        // The window picks its cursor before it sees the move. During a capture the cursor is left
        // alone.
        if (msg == WM_MOUSEMOVE && !GetCapture())
            SendMessage(FWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(FWnd), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        // Counted from the target, not from the widget that got the event. With a capture the
        // numbers can be negative: screen (50, 60) and a client origin at (200, 100) give (-150,
        // -40).
        const TPoint client = ScreenToClient(target, screen);
        PostMessage(target, msg, MouseKeys(buttons, mods), PointToLParam(client));
        Deliver();
    }

    // Climbs to the top-level window and gives its form the focus if it is visible, enabled and
    // not yet active. It runs before the press is posted, so the click reaches a form already
    // active.
    void ActivateOwnForm() {
        HWND top = FWnd;
        while (top && top->Parent) top = top->Parent;
        auto* form = dynamic_cast<TCustomForm*>(FindControl(top));
        if (form && !form->GetActive() && form->GetVisible() && form->GetEnabled())
            DeliverGuarded([form] { form->SetFocus(); }, form);
    }

    // Any button other than right and middle is reported as the left one.
    static UINT ButtonMessage(Qt::MouseButton b, UINT left, UINT right, UINT middle) {
        return b == Qt::RightButton ? right : b == Qt::MiddleButton ? middle : left;
    }

    void mousePressEvent(QMouseEvent* e) override {
        ActivateOwnForm();
        PostMouse(ButtonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), e->globalPosition(), e->buttons(),
                  e->modifiers());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Qt sends the double click in place of the second press. A window class that did not ask
        // for double clicks must get a button-down here, or it would miss that press.
        const bool dbl = FWnd && (FWnd->ClassStyle & CS_DBLCLKS);
        PostMouse(dbl ? ButtonMessage(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK)
                      : ButtonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN),
                  e->globalPosition(), e->buttons(), e->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        PostMouse(ButtonMessage(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP), e->globalPosition(), e->buttons(),
                  e->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* e) override { PostMouse(WM_MOUSEMOVE, e->globalPosition(), e->buttons(), e->modifiers()); }

    void wheelEvent(QWheelEvent* e) override {
        if (!FWnd) return;
        const int delta = e->angleDelta().y();
        // A purely horizontal turn has no message here.
        if (delta == 0) return;
        const QPointF g = e->globalPosition();
        const WPARAM keys = MouseKeys(e->buttons(), e->modifiers());
        // The turn sits in the high word as a signed 16-bit number, so -120 is stored as 0xFF88,
        // above the key bits. Unlike the other mouse messages, this one carries screen
        // coordinates, and it goes to this window even during a capture.
        PostMessage(FWnd, WM_MOUSEWHEEL, (keys & 0xFFFF) | (static_cast<WPARAM>(static_cast<Word>(delta)) << 16),
                    MakeLParam(static_cast<int>(g.x()), static_cast<int>(g.y())));
        Deliver();
    }

    void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

    void Key(QKeyEvent* e, bool down) {
        if (!FWnd) return;
        TrackModifiers(e->modifiers());
        const Word vk = VirtualKey(e);
        // The window manager's focus decides, not the widget Qt chose; this window is the fallback
        // when nothing has the focus.
        HWND target = GetFocus() ? GetFocus() : FWnd;
        if (vk) SetKeyDown(vk, down);
        // Follows the Windows layout: repeat count 1 in the low bits, bit 29 for Alt, bit 30 for a
        // key that was already down, bit 31 for a release. Releasing a key with Alt held gives
        // 0xE0000001.
        LPARAM data = 1;
        if (e->modifiers() & Qt::AltModifier) data |= 0x20000000;
        if (e->isAutoRepeat()) data |= 0x40000000;
        if (!down) data |= static_cast<LPARAM>(0xC0000000u);
        if (vk) PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, vk, data);
        if (down) {
            // The characters follow their key in the queue, as the key translation makes them.
            for (char32_t c : e->text().toStdU32String()) {
                // Qt attaches this character to the Delete key, while Windows sends no WM_CHAR for
                // it; posting it would insert a stray character.
                if (c == 0x7F) continue;
                // One message carries a whole code point, even one beyond 16 bits; it is not split
                // into surrogates.
                PostMessage(target, WM_CHAR, static_cast<WPARAM>(c), data);
            }
        }
        Deliver();
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        if (!FWnd) return;
        HWND target = GetFocus() ? GetFocus() : FWnd;
        // Start is sent once per composition, however often the preedit text changes. A commit
        // without any preedit text posts its characters with neither start nor end.
        if (!e->preeditString().isEmpty() && !FComposing) {
            FComposing = true;
            SendMessage(target, WM_IME_STARTCOMPOSITION, 0, 0);
        }
        for (char32_t c : e->commitString().toStdU32String()) PostMessage(target, WM_CHAR, static_cast<WPARAM>(c), 1);
        if (e->preeditString().isEmpty() && FComposing) {
            FComposing = false;
            // Posted, not sent, so that it stays behind the committed characters in the queue.
            // Preedit "k", then "ka", then a commit gives one start, the characters and one end.
            PostMessage(target, WM_IME_ENDCOMPOSITION, 0, 0);
        }
        Deliver();
        e->accept();
    }

    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        // If the window manager already names this window, the change came from there; setting the
        // focus again would only go round in a circle.
        if (FWnd && GetFocus() != FWnd) {
            SetFocus(FWnd);
            Deliver();
        }
    }

    void leaveEvent(QEvent* e) override {
        QWidget::leaveEvent(e);
        // Leaving a child does not clear the mouse state; only leaving the top-level window does.
        // During a capture the mouse still belongs to the capturing window.
        if (FWnd && isWindow() && GetMouseWindow() && !GetCapture()) {
            detail::SetMouseWindow(nullptr, GetCursorPos());
            detail::SetMouseControl(nullptr);
            if (Application) Application->CancelHint();
            Deliver();
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        UserGeometry();
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        UserGeometry();
    }

    // The desktop moved or sized a top-level window: the window follows, with WM_SIZE.
    void UserGeometry() {
        // Moves made by SyncBounds are skipped, and so are child windows, which the desktop cannot
        // move.
        if (!FWnd || FSyncing || !isWindow()) return;
        QRect g = geometry();
        if ((FWnd->Style & WS_THICKFRAME) && g.size() != QSize(FWnd->Bounds.Width(), FWnd->Bounds.Height())) {
            // A desktop that ignores the size hints still gets the window back inside its limits.
            const TMinMaxInfo mm = MinMaxInfo();
            // The handler of WM_GETMINMAXINFO may have destroyed the window.
            if (!IsWindow(FWnd)) return;
            int w = g.width(), h = g.height();
            if (mm.MaxTrackSize.X > 0) w = std::min(w, mm.MaxTrackSize.X);
            if (mm.MaxTrackSize.Y > 0) h = std::min(h, mm.MaxTrackSize.Y);
            // The minimum is applied last, so it wins over a smaller maximum: a width of 350 with
            // maximum 300 and minimum 400 ends at 400.
            w = std::max(w, mm.MinTrackSize.X);
            h = std::max(h, mm.MinTrackSize.Y);
            if (w != g.width() || h != g.height()) {
                g.setSize(QSize(w, h));
                // The corrective resize raises another resizeEvent; the flag stops it from
                // entering this method again, and the code below reports the corrected size.
                FSyncing = true;
                resize(w, h);
                FSyncing = false;
            }
        }
        const TRect b = FWnd->Bounds;
        // Move and resize events both end here, often for a geometry the window already has; then
        // there is nothing to report.
        if (g.x() == b.Left && g.y() == b.Top && g.width() == b.Width() && g.height() == b.Height()) return;
        MoveWindow(FWnd, g.x(), g.y(), g.width(), g.height());
        Deliver();
    }

    void closeEvent(QCloseEvent* e) override {
        // Qt would hide the window on an accepted close. The window decides for itself when
        // WM_CLOSE reaches it.
        e->ignore();
        if (FWnd) {
            PostMessage(FWnd, WM_CLOSE, 0, 0);
            Deliver();
        }
    }

    // Turns one action of a bar into a scroll message. It runs inside Qt's triggerAction, which
    // copies the slider position into the value once this returns; that is why the position is
    // corrected here and not the value.
    void BarAction(int b, int action) {
        if (!FWnd) return;
        QScrollBar* bar = FBars[b];
        Word code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        // The handlers below may destroy the window, which clears FWnd; the copy still lets
        // IsWindow be asked.
        HWND wnd = FWnd;
        const int pos = bar->sliderPosition();
        // Stored before the message goes out, so that a handler asking for the track position
        // finds this one.
        if (code == SB_THUMBTRACK) SetScrollTrackPos(wnd, b, pos);
        // The application moves the bar; until it does, the thumb stays where it was.
        if (code != SB_THUMBTRACK) bar->setSliderPosition(wnd->Bars[b].Info.nPos);
        const UINT msg = b == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(wnd, msg, MakeScrollWParam(code, pos), 0);
        // A step or page is complete in itself and ends at once; a drag gets its end message in
        // BarReleased.
        if (code != SB_THUMBTRACK && IsWindow(wnd)) SendMessage(wnd, msg, MakeScrollWParam(SB_ENDSCROLL), 0);
        // Takes up the position the handler settled on. If it did not move the bar, Qt keeps the
        // old value.
        if (IsWindow(wnd) && code != SB_THUMBTRACK) bar->setSliderPosition(wnd->Bars[b].Info.nPos);
        Deliver();
    }

    // Ends a drag: the final position, then the end of scrolling, each sent only while the window
    // still exists.
    void BarReleased(int b) {
        if (!FWnd) return;
        HWND wnd = FWnd;
        const int pos = FBars[b]->sliderPosition();
        SetScrollTrackPos(wnd, b, pos);
        const UINT msg = b == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(wnd, msg, MakeScrollWParam(SB_THUMBPOSITION, pos), 0);
        if (IsWindow(wnd)) SendMessage(wnd, msg, MakeScrollWParam(SB_ENDSCROLL), 0);
        if (IsWindow(wnd)) {
            const QSignalBlocker block(FBars[b]);
            // SyncBars left the thumb alone during the drag, so it is aligned now. Dropped at 57
            // when the window holds 50, it goes back to 50.
            FBars[b]->setValue(wnd->Bars[b].Info.nPos);
        }
        Deliver();
    }

private:
    HWND FWnd;
    // Owned by Qt as children of this widget.
    QScrollBar* FBars[2] = {nullptr, nullptr};
    // True while this class itself changes the geometry; UserGeometry then stays out.
    bool FSyncing = false;
    // True between the start and end messages of an input method composition.
    bool FComposing = false;
};

class TQtPeer : public IWindowPeer {
public:
    explicit TQtPeer(HWND wnd) : FWidget(new TWindowWidget(wnd)) {
        FWidget->SyncParent();
        FWidget->SyncBars();
    }
    ~TQtPeer() override {
        FWidget->Detach();
        FWidget->hide();
        // Children of this widget belong to windows destroyed before it; detach what is left.
        FWidget->deleteLater();
    }
    TWindowWidget* Widget() const { return FWidget; }
    void BoundsChanged() override {
        FWidget->SyncBounds();
        // Children sit relative to the client origin, which may have moved.
        for (HWND c : FWidget->Wnd()->Children)
            if (auto* w = WidgetOf(c)) w->SyncBounds();
    }
    void VisibleChanged() override { FWidget->SyncVisible(); }
    void ParentChanged() override { FWidget->SyncParent(); }
    void TextChanged() override {
        if (FWidget->isWindow()) FWidget->setWindowTitle(QString::fromStdString(FWidget->Wnd()->Text));
    }
    void EnabledChanged() override { FWidget->setEnabled(!(FWidget->Wnd()->Style & WS_DISABLED)); }
    void ScrollBarsChanged() override { FWidget->SyncBars(); }
    void Flush(const TRect& r) override { FWidget->Flush(r); }
    void Scroll(const TRect& r, Integer dx, Integer dy) override { FWidget->Scroll(r, dx, dy); }
    void SetFocus() override {
        if (FWidget->isVisible()) {
            FWidget->setFocus(Qt::OtherFocusReason);
            if (FWidget->window() && !FWidget->window()->isActiveWindow() && !(FWidget->window()->windowFlags() & Qt::ToolTip))
                FWidget->window()->activateWindow();
        }
    }
    void SetCursorShape(int cursor) override { FWidget->setCursor(CursorShape(cursor)); }
    void SetInputMethod(bool enabled, int imeMode) override {
        (void)imeMode;
        FWidget->setAttribute(Qt::WA_InputMethodEnabled, enabled);
    }
    void BringToFront() override {
        // the offscreen platform has no stacking order (and says so on every call)
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) FWidget->raise();
    }

private:
    TWindowWidget* FWidget;
};

// The cast relies on each peer being a TQtPeer, which holds while this display server is the one
// that makes them. A window without a peer gives null.
TWindowWidget* WidgetOf(HWND w) {
    if (!w || !w->Peer) return nullptr;
    return static_cast<TQtPeer*>(w->Peer.get())->Widget();
}

class TQtDisplayServer : public IDisplayServer {
public:
    TQtDisplayServer() {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            DeliverGuarded(CheckTimers);
            Deliver();
        });
    }
    std::unique_ptr<IWindowPeer> CreatePeer(HWND wnd) override { return std::make_unique<TQtPeer>(wnd); }
    void ProcessEvents(bool wait) override {
        // Widgets of destroyed windows go with deleteLater; without an event loop of Qt's own
        // running, only an explicit request frees them (and their backing stores).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }
    void RequestDrain() override {
        if (FDrainPending) return;
        FDrainPending = true;
        QTimer::singleShot(0, qApp, [this] {
            FDrainPending = false;
            Deliver();
        });
    }
    void ScheduleTimerCheck(int ms) override { FTimer.start(std::max(ms, 0)); }
    TSize ScreenSize() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return {1024, 768};
        return {s->size().width(), s->size().height()};
    }
    bool ClipboardText(String& Out) override {
        QClipboard* c = QGuiApplication::clipboard();
        if (!c) return false;
        Out = c->text().toStdString();
        return true;
    }
    void SetClipboard(const String& Text, const String& Html) override {
        QClipboard* c = QGuiApplication::clipboard();
        if (!c) return;
        auto* data = new QMimeData;  // the clipboard owns it
        data->setText(QString::fromStdString(Text));
        if (!Html.empty()) data->setHtml(QString::fromStdString(Html));
        c->setMimeData(data);
    }
    TRect WorkArea() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return {0, 0, 1024, 768};
        const QRect a = s->availableGeometry();
        return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    }
    TPoint CursorPos() override {
        const QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }
    void SetCursorPos(TPoint p) override { QCursor::setPos(p.X, p.Y); }
    void SetOverrideCursor(int cursor) override {
        if (FOverride) QGuiApplication::restoreOverrideCursor();
        FOverride = cursor != crDefault;
        if (FOverride) QGuiApplication::setOverrideCursor(QCursor(CursorShape(cursor)));
    }
    std::vector<String> FontFamilies() override {
        std::vector<String> out;
        for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
        return out;
    }
    TMenuItem* PopupMenu(TMenuItem* root, TPoint pos) override {
        QMenu menu;
        std::map<QAction*, TMenuItem*> map;
        Build(&menu, root, map);
        QAction* a = menu.exec(QPoint(pos.X, pos.Y));
        auto it = map.find(a);
        return it == map.end() ? nullptr : it->second;
    }
    bool GrabWindow(HWND wnd, TRasterImage& out) override {
        TWindowWidget* w = WidgetOf(wnd);
        if (!w) return false;
        const QImage img = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        out = TRasterImage(img.width(), img.height());
        for (int y = 0; y < img.height(); ++y)
            std::memcpy(out.Scanline(y), img.constScanLine(y), static_cast<size_t>(img.width()) * 4);
        return true;
    }
    int MessageBox(const String& caption, const String& text, int dlgType, const std::vector<String>& buttons,
                   int defaultButton) override {
        // Without a screen nobody can answer: the text goes to standard error and the default
        // button is the answer, so that a headless run never waits forever.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", caption.empty() ? "Message" : caption.c_str(), text.c_str());
            return defaultButton >= 0 && defaultButton < static_cast<int>(buttons.size()) ? defaultButton : -1;
        }
        QMessageBox box;
        box.setWindowTitle(QString::fromStdString(caption));
        box.setText(QString::fromStdString(text));
        switch (dlgType) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: break;
        }
        std::vector<QPushButton*> list;
        for (const String& b : buttons) list.push_back(box.addButton(QString::fromStdString(b), QMessageBox::ActionRole));
        if (defaultButton >= 0 && defaultButton < static_cast<int>(list.size())) box.setDefaultButton(list[static_cast<size_t>(defaultButton)]);
        box.exec();
        for (size_t i = 0; i < list.size(); ++i)
            if (box.clickedButton() == list[i]) return static_cast<int>(i);
        return -1;
    }

private:
    static void Build(QMenu* menu, TMenuItem* item, std::map<QAction*, TMenuItem*>& map) {
        for (int i = 0; i < item->GetCount(); ++i) {
            TMenuItem* sub = item->GetItem(i);
            if (!sub->GetVisible()) continue;
            if (sub->IsLine()) {
                menu->addSeparator();
                continue;
            }
            const QString caption = QString::fromStdString(sub->GetCaption());
            if (sub->GetCount() > 0) {
                QMenu* m = menu->addMenu(caption);
                m->setEnabled(sub->GetEnabled());
                Build(m, sub, map);
                continue;
            }
            // Text after a tab is the menu's shortcut column; the key itself is ours to handle.
            const String keys = ShortCutToText(sub->GetShortCut());
            QAction* a = menu->addAction(keys.empty() ? caption : caption + '\t' + QString::fromStdString(keys));
            a->setEnabled(sub->GetEnabled());
            a->setCheckable(sub->GetChecked());
            a->setChecked(sub->GetChecked());
            map[a] = sub;
        }
    }

    QTimer FTimer;
    bool FDrainPending = false;
    bool FOverride = false;
};

}  // namespace

// Includes widgets whose window is gone but whose deferred deletion has not run yet.
int LiveWindowWidgets() { return gLiveWidgets; }

void ResizeWindowAsUser(HWND Wnd, int Width, int Height) {
    TWindowWidget* w = WidgetOf(Wnd);
    if (!w) return;
    // FSyncing is not set here, so the widget takes the new size for one made by the desktop and
    // passes it on to the window through UserGeometry.
    w->resize(Width, Height);
    QCoreApplication::sendPostedEvents(w, QEvent::Resize);
}

void InstallQtDisplayServer(int* argc, char** argv) {
    // The application has to exist before the server, whose timer and widgets depend on it. A
    // later call finds a display server in place and leaves it alone.
    EnsureQtApplication(argc, argv);
    if (DisplayServer()) return;
    // Held by a plain pointer, so static destruction at exit does not tear down its timer.
    static TQtDisplayServer* server = new TQtDisplayServer;
    SetDisplayServer(server);
    // Windows made before the display existed get their widgets now.
    for (HWND w : AllWindows())
        if (!w->Peer) w->Peer = server->CreatePeer(w);
}

namespace {
// How the window manager brings Qt up, registered when the library loads.
class TQtDisplayConnector : public IDisplayConnector {
public:
    void Connect(int* argc, char** argv) override { InstallQtDisplayServer(argc, argv); }
    bool ApplicationExists() override { return QtApplicationExists(); }
};

// Runs during static initialization and only hands over the connector; Qt itself starts when
// Connect is called.
const bool kConnectorRegistered = [] {
    static TQtDisplayConnector connector;
    SetDisplayConnector(&connector);
    return true;
}();
}  // namespace

}  // namespace vesk

namespace vesk {

namespace {
Qt::KeyboardModifiers Modifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}
Qt::MouseButton Button(TMouseButton b) {
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}
// Adds the client origin, as Qt counts from the widget's corner: client (5, 5) with an origin of
// (2, 2) becomes (7, 7).
QPointF Local(HWND w, TPoint client) {
    const TPoint o = GetClientOrigin(w);
    return QPointF(client.X + o.X, client.Y + o.Y);
}
QPointF Global(HWND w, TPoint client) {
    const TPoint s = ClientToScreen(w, client);
    return QPointF(s.X, s.Y);
}
// The way back from VirtualKey for the keys listed. For keypad signs it also sets the keypad
// modifier in m; without it VirtualKey would turn the plus into the main keyboard's key. Other
// codes give 0, and then only the text of the event has an effect.
int QtKeyOf(Word vk, Qt::KeyboardModifiers& m) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_ADD: m |= Qt::KeypadModifier; return Qt::Key_Plus;
    case VK_SUBTRACT: m |= Qt::KeypadModifier; return Qt::Key_Minus;
    case VK_MULTIPLY: m |= Qt::KeypadModifier; return Qt::Key_Asterisk;
    default: return 0;
    }
}
}  // namespace

// Null for a window that has no widget; the native editor factory relies on this.
QWidget* WindowWidget(HWND Wnd) { return WidgetOf(Wnd); }

void SimulateMouseButton(HWND Wnd, TMouseButton Btn, TPoint ClientPos, bool Down, TShiftState Shift) {
    TWindowWidget* w = WidgetOf(Wnd);
    if (!w) return;
    const Qt::MouseButton b = Button(Btn);
    // The button set is the state after the event, as Qt itself reports it: the button on a press,
    // nothing on a release. PostMouse derives the key state from it.
    QMouseEvent e(Down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Local(Wnd, ClientPos), Global(Wnd, ClientPos), b,
                  Down ? Qt::MouseButtons(b) : Qt::MouseButtons(), Modifiers(Shift));
    // Delivered directly, so the message has been posted and drained when this returns.
    QCoreApplication::sendEvent(w, &e);
}

void SimulateMouseMove(HWND Wnd, TPoint ClientPos, TShiftState Shift) {
    TWindowWidget* w = WidgetOf(Wnd);
    if (!w) return;
    Qt::MouseButtons buttons;
    if (Shift.Contains(ssLeft)) buttons |= Qt::LeftButton;
    if (Shift.Contains(ssRight)) buttons |= Qt::RightButton;
    // A move has no button of its own; held buttons come from ssLeft and ssRight in the shift
    // state.
    QMouseEvent e(QEvent::MouseMove, Local(Wnd, ClientPos), Global(Wnd, ClientPos), Qt::NoButton, buttons, Modifiers(Shift));
    QCoreApplication::sendEvent(w, &e);
}

void SimulateWheel(HWND Wnd, TPoint ClientPos, int Delta) {
    TWindowWidget* w = WidgetOf(Wnd);
    if (!w) return;
    // The turn goes into the angle delta, the one wheelEvent reads; the pixel delta stays empty.
    QWheelEvent e(Local(Wnd, ClientPos), Global(Wnd, ClientPos), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void SimulateKey(HWND Wnd, Word VirtualKey, const String& Text, TShiftState Shift) {
    QWidget* w = WidgetOf(Wnd);
    if (!w) return;
    // Keys go where the window keeps its focus: a native editor inside it takes them first.
    if (w->focusProxy()) w = w->focusProxy();
    Qt::KeyboardModifiers m = Modifiers(Shift);
    const int key = QtKeyOf(VirtualKey, m);
    QKeyEvent press(QEvent::KeyPress, key, m, QString::fromStdString(Text));
    QCoreApplication::sendEvent(w, &press);
    // The text is repeated on release, but Key makes characters only from a press, so it is not
    // typed twice.
    QKeyEvent release(QEvent::KeyRelease, key, m, QString::fromStdString(Text));
    QCoreApplication::sendEvent(w, &release);
}

void SimulateScrollBar(HWND Wnd, int BarIndex, TScrollBarAction Action, int Pos) {
    TWindowWidget* w = WidgetOf(Wnd);
    if (!w || (BarIndex != SB_HORZ && BarIndex != SB_VERT)) return;
    QScrollBar* bar = w->Bar(BarIndex);
    switch (Action) {
    // triggerAction raises the same signal as a click on the bar, so the step goes through
    // BarAction.
    case sbaLineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case sbaLineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case sbaPageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case sbaPageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case sbaToMinimum: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case sbaToMaximum: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case sbaDragTo:
        // The slider is held down first, so SyncBars does not pull the thumb back during the drag.
        // Setting the position then reports a slider move, which BarAction sends as SB_THUMBTRACK.
        // Several drags may follow each other before sbaRelease.
        bar->setSliderDown(true);
        bar->setSliderPosition(Pos);
        break;
    // Letting go of a held slider raises sliderReleased, and BarReleased sends the final position.
    case sbaRelease: bar->setSliderDown(false); break;
    }
}

}  // namespace vesk
