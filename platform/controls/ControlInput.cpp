// Mouse and keyboard input, mouse capture and input methods.
//
// Mouse:        WM_xBUTTONx → WndProc (a graphic child under the mouse, or holding the capture,
//               takes it: IsControlMouseMsg) → WMxButtonx → DoMouseDown/Up → MouseDown/Up
//               (events), Click/DblClick; WM_MOUSEMOVE → MouseMove; WM_RBUTTONUP →
//               WM_CONTEXTMENU → DoContextPopup → the popup menu
// Wheel:        WM_MOUSEWHEEL → DoMouseWheel → OnMouseWheel, else DoMouseWheelDown/Up, else
//               the parent
// Capture:      SetMouseCapture → SetCapture of the control's window (or its parent's);
//               CaptureControl checks it against the window that really holds the capture
// Keys:         WM_KEYDOWN → WMKeyDown → DoKeyDown → KeyDown; Tab moves the focus when the
//               control does not want it; WM_CHAR → DoKeyPress → KeyPress; WM_KEYUP → KeyUp
#include "platform/controls/Controls.h"

#include "platform/controls/ControlsPrivate.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/WindowData.h"

namespace vesk {

using detail::GCaptureControl;
using detail::GMouseControl;
using detail::IsWin;

// The control that asked for the capture. It may have no window of its own, in which case its
// parent's window holds the real capture, so this record has meaning only together with
// GetCapture; CaptureControl compares the two.
TControl* detail::GCaptureControl = nullptr;
TControl* detail::GMouseControl = nullptr;

namespace {
TImeName GCurrentImeName;
}  // namespace

TControl* GetMouseControl() { return GMouseControl; }

namespace detail {
// The application moves the tracked mouse control and sends enter and leave messages.
void SetMouseControl(TControl* Control) {
    if (GMouseControl == Control) return;
    TControl* old = GMouseControl;
    // Set before the messages go out, so handlers that call GetMouseControl already see the new
    // control.
    GMouseControl = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may itself have moved the tracking on; the second test then drops an enter
    // message that is out of date.
    if (Control && GMouseControl == Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}
TControl* CaptureControl() {
    HWND cap = GetCapture();
    if (!cap) {
        // No window holds the capture, so a remaining record is stale.
        GCaptureControl = nullptr;
        return nullptr;
    }
    if (GCaptureControl) {
        TWinControl* host = IsWin(GCaptureControl) ? static_cast<TWinControl*>(GCaptureControl) : GCaptureControl->GetParent();
        // The record counts while the window that would capture for it is the one holding the
        // capture. HandleAllocated is asked first so that the check does not call GetHandle on a
        // host without a window.
        if (host && host->HandleAllocated() && host->GetHandle() == cap) return GCaptureControl;
    }
    // The capture was taken by some other window, so the answer is the control that belongs to it,
    // if there is one.
    return FindControl(cap);
}
}  // namespace detail

bool TControl::GetMouseCapture() const { return detail::CaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
    if (GetMouseCapture() == v) return;
    if (v) {
        TWinControl* host = IsWin(this) ? static_cast<TWinControl*>(this) : FParent;
        // A control without a window or a parent has nothing to capture with, so the request is
        // ignored.
        if (!host) return;
        // The captured window alone cannot tell which of its windowless children asked, hence the
        // separate record.
        GCaptureControl = this;
        SetCapture(host->GetHandle());
    } else {
        GCaptureControl = nullptr;
        ReleaseCapture();
    }
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // An event handled as a whole leaves the accumulator untouched.
    if (handled) return true;
    // Whole notches only; what is left of a fine-grained wheel waits for the next turn.
    FWheelAccumulator += WheelDelta;
    // With a WHEEL_DELTA of 120, three turns of 50 add up to 50, 100 and 150: the third raises one
    // up event and leaves 30. A turn of -240 from zero raises two down events. A turn that
    // completes no notch returns false.
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        if (FWheelAccumulator < 0) {
            FWheelAccumulator += WHEEL_DELTA;
            handled = DoMouseWheelDown(Shift, MousePos);
        } else {
            FWheelAccumulator -= WHEEL_DELTA;
            handled = DoMouseWheelUp(Shift, MousePos);
        }
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::SendCancelMode(TControl* Sender) {
    // Whoever holds the mouse loses it before something else takes over.
    TControl* cap = detail::CaptureControl();
    if (cap && cap != Sender && cap != this) CancelMode();
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(Message.LParam);
    // Shift adds what the message's key flags do not carry, such as ssDouble.
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(Message.LParam);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& Message) {
    SendCancelMode(this);
    DefaultHandler(Message);
    // Capture comes before the mouse event, so a release outside the control still reaches it.
    // csClicked marks a press that began here and is what WMLButtonUp needs for a click.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    SendCancelMode(this);
    DefaultHandler(Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Unlike a single press this does not set csClicked, so the release after a double click
    // raises no further Click. DblClick comes before MouseDown.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    if (FDragging) {
        // The release that ends a drag is the drop, and neither Click nor MouseUp follows.
        EndDrag(true);
        return;
    }
    // Released before Click, so that a handler opening a menu or a dialog does not run with the
    // mouse still captured.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // Cleared ahead of the handler, which may process messages of its own and must not cause a
        // second click.
        FControlState.Exclude(csClicked);
        // Releasing outside the client area cancels the click, but MouseUp is still raised. When
        // both happen, Click comes first.
        if (GetClientRect().Contains(PointFromLParam(Message.LParam))) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonUp(TMessage& Message) {
    DoMouseUp(Message, mbRight);
    // The default handling turns the release into a context-menu request.
    DefaultHandler(Message);
}

void TControl::WMRButtonDblClk(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMMButtonDown(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
    DefaultHandler(Message);
    // Placed before the csNoStdEvents test, so hints keep working for controls without standard
    // mouse events.
    if (Application) Application->HintMouseMessage(this, Message);
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMMouseWheel(TMessage& Message) {
    const TShiftState shift = KeysToShiftState(LoWord(Message.WParam));
    // The cast restores the sign: a high word of 0xFF88 is 65416 unsigned but -120 as a SmallInt,
    // a turn downwards.
    const Integer delta = static_cast<SmallInt>(HiWord(Message.WParam));
    // The position of a wheel message is in screen coordinates and is passed on unconverted,
    // unlike that of button messages.
    if (DoMouseWheel(shift, delta, PointFromLParam(Message.LParam))) Message.Result = 1;
    else DefaultHandler(Message);
}

void TControl::WMContextMenu(TMessage& Message) {
    // A nonzero result means the request was already answered, so no second menu appears.
    if (Message.Result != 0) return;
    TPoint pt = PointFromLParam(Message.LParam);
    // Windows sends -1, -1 when the menu was asked for by keyboard. The event gets that pair
    // unchanged instead of a converted point.
    const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
    TPoint local = fromKeyboard ? TPoint(-1, -1) : ScreenToClient(pt);
    bool handled = false;
    DoContextPopup(local, handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    TPopupMenu* menu = GetPopupMenu();
    if (menu && menu->GetAutoPopup()) {
        SendCancelMode(nullptr);
        // Set before the menu opens, so that its handlers can find out which control it was opened
        // for.
        menu->SetPopupComponent(this);
        // There is no mouse position to use, so the menu opens at the top left of the client area.
        if (fromKeyboard) pt = ClientToScreen({0, 0});
        menu->Popup(pt.X, pt.Y);
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) { DefaultHandler(Message); }

void TControl::CMMouseEnter(TMessage& Message) {
    (void)Message;
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
    (void)Message;
    if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMCancelMode(TMessage& Message) {
    (void)Message;
    // A control that does not hold the capture must not release it for another.
    if (GetMouseCapture()) SetMouseCapture(false);
}

void TWinControl::SetImeMode(TImeMode v) {
    if (FImeMode == v) return;
    FImeMode = v;
    UpdateImeState();
}

void TWinControl::SetImeName(const TImeName& v) {
    if (FImeName == v) return;
    FImeName = v;
    UpdateImeState();
}

void TWinControl::UpdateImeState() {
    // Without a window or its peer, the mode stays in the field and nothing is sent.
    if (!FHandle || !FHandle->Peer) return;
    // Input methods are switched off for imDisable and imClose; other modes, imDontCare included,
    // count as on.
    FHandle->Peer->SetInputMethod(FImeMode != imDisable && FImeMode != imClose, FImeMode);
}

// The same rule as UpdateImeState, for a bare window handle; the FImeMode of a control on that
// window is not changed.
void SetImeMode(HWND Handle, TImeMode Mode) {
    if (IsWindow(Handle) && Handle->Peer) Handle->Peer->SetInputMethod(Mode != imDisable && Mode != imClose, Mode);
}

void SetImeName(const TImeName& Name) { GCurrentImeName = Name; }
TImeName GetImeName() { return GCurrentImeName; }
void ActivateKeyboardLayout(uintptr_t Layout, UINT Flags) {
    (void)Layout;
    (void)Flags;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(TKeyChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

// Returns true when the key is used up. A form with KeyPreview sees it first through its own
// DoKeyDown; the form != this test keeps the form from calling itself without end.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    // Writing the key back lets handlers replace it: the control sees what the form left, and the
    // default handling sees what the control left. Setting it to 0 swallows it.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyUp(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    // As with key presses, the handler's character replaces the typed one, so turning "a" into "A"
    // enters "A", and 0 enters nothing.
    TKeyChar key = static_cast<TKeyChar>(Message.WParam);
    KeyPress(key);
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* target = nullptr;
    TControl* cap = detail::CaptureControl();
    const TPoint p = PointFromLParam(Message.LParam);
    // A windowless child holding the capture gets the message wherever the mouse is. While some
    // other control holds it, no child is looked up at all.
    if (cap && cap->FParent == this && !IsWin(cap)) target = cap;
    else if (!cap) target = ControlAtPos(p, false);
    // Windowed children receive mouse messages through their own windows.
    if (!target || IsWin(target)) return false;
    TMessage m = Message;
    // Converted to the child's coordinates: a child at 30, 20 with the mouse at 35, 28 receives 5,
    // 8. Under capture the values can be negative. The copy keeps the caller's message in this
    // window's coordinates, and just the result is carried back.
    m.LParam = PointToLParam({p.X - target->FLeft, p.Y - target->FTop});
    target->WindowProc(m);
    Message.Result = m.Result;
    return true;
}

void TWinControl::WMKeyDown(TMessage& Message) {
    if (DoKeyDown(Message)) return;
    // Read after DoKeyDown, so a handler that changed the key to or from Tab decides what happens
    // here.
    const Word key = static_cast<Word>(Message.WParam);
    if (key == VK_TAB && !(GetShiftState().Contains(ssCtrl) || GetShiftState().Contains(ssAlt))) {
        const LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
        // A control that uses Tab itself, such as an editor, says so in its answer to
        // WM_GETDLGCODE and receives the key normally.
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            if (TCustomForm* form = GetParentForm(this)) {
                // Shift reverses the direction. The key counts as handled even if no other control
                // can take the focus.
                form->SelectNext(this, !GetShiftState().Contains(ssShift), true);
                Message.Result = 1;
                return;
            }
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
    if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage& Message) {
    // Restricted to this window's own client area; borders, and messages passed up from child
    // windows, go to the default handling.
    if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LoWord(static_cast<uintptr_t>(Message.LParam)) == HTCLIENT) {
        // The first cursor other than crDefault wins: the screen-wide one, then that of the child
        // under the mouse, then this control's own. If none is set, the default handling chooses.
        TCursor cursor = Screen ? Screen->GetCursor() : crDefault;
        if (cursor == crDefault) {
            if (TControl* c = ControlAtPos(ScreenToClient(GetCursorPos()), false)) cursor = c->GetCursor();
            if (cursor == crDefault) cursor = FCursor;
        }
        if (cursor != crDefault) {
            ::vesk::SetCursor(cursor);
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMCaptureChanged(TMessage& Message) {
    // The record is dropped when nobody holds the capture any more; if another control has just
    // taken it, that control's record must survive.
    if (GCaptureControl && !detail::CaptureControl()) GCaptureControl = nullptr;
    DefaultHandler(Message);
}

void TWinControl::WMIMEStartComposition(TMessage& Message) { DefaultHandler(Message); }

}  // namespace vesk
