// Window handles of windowed controls: created when first needed, destroyed with the control
// or its parent, recreated when a style changes.
//
// Create:       GetHandle / HandleNeeded (the parent's first) → CreateHandle → CreateWnd →
//               CreateParams → CreateWindowHandle → UpdateImeState
// Showing:      UpdateShowing (parent showing) → CreateHandle + ShowWindow, then the children
// Destroy:      DestroyHandle → children's DestroyHandle → DestroyWnd (FreeDeviceContexts) →
//               DestroyWindowHandle; WM_DESTROY forgets a window that went with its parent's
// Recreate:     RecreateWnd (or CM_RECREATEWND) → DestroyHandle → UpdateControlState, focus kept
#include "platform/controls/Controls.h"

#include "platform/controls/ControlsPrivate.h"
#include "platform/controls/Forms.h"
#include "platform/controls/WindowData.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

using detail::SParentRequired;

// The cast is unchecked. It relies on the owner pointer being the TWinControl that
// CreateWindowHandle passed, so it must not be used on windows made with another kind of owner. A
// dead handle gives null.
TWinControl* FindControl(HWND Handle) { return static_cast<TWinControl*>(GetWindowOwner(Handle)); }

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return FHandle;
}

// Works up to the topmost parent first, because a child window needs a live parent window at the
// moment it is created.
void TWinControl::HandleNeeded() {
    if (FHandle) return;
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams();
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    if (FVisible) Params.Style |= WS_VISIBLE;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (UseRightToLeftScrollBar()) Params.ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Reads the field and not GetHandle, so filling in the parameters creates no window. CreateWnd
    // puts in the real parent handle afterwards.
    Params.WndParent = FParent ? FParent->FHandle : nullptr;
    Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW;
    if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClassStyle |= CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    // The style is tested after CreateParams has filled it in, so parameters without WS_CHILD need
    // no parent.
    if (p.Style & WS_CHILD) {
        if (!FParent) throw EInvalidOperation(Format(SParentRequired, GetName()));
        p.WndParent = FParent->GetHandle();
    }
    FControlState.Include(csCreating);
    // Clears csCreating on every way out, including the throw below.
    ScopeExit done([this] { FControlState.Exclude(csCreating); });
    CreateWindowHandle(p);
    if (!FHandle) throw EOutOfResources("Error creating window");
    UpdateImeState();
}

namespace {
bool IsDesignMessage(TWinControl* Control, TMessage& Message) {
    TCustomForm* form = GetParentForm(Control);
    IDesignerHook* designer = form ? form->GetDesigner() : nullptr;
    return designer && designer->IsDesignMsg(Control, Message);
}
}  // namespace

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // The window's procedure holds this control's address, so the window must be gone before the
    // control is. At design time the designer sees each message first and can swallow it.
    FHandle = CreateWindowEx(Params, [this](TMessage& m) {
        if (FComponentState.Contains(csDesigning) && IsDesignMessage(this, m)) return;
        WindowProc(m);
    }, this);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children go while the parent's window still exists, so each passes through its own
    // DestroyWnd and not just through WM_DESTROY.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    FreeDeviceContexts();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    FControlState.Include(csDestroyingHandle);
    ScopeExit done([this] { FControlState.Exclude(csDestroyingHandle); });
    HWND h = FHandle;
    // Cleared before the call, so that handlers run by WM_DESTROY already find the control without
    // a window.
    FHandle = nullptr;
    DestroyWindow(h);
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to rebuild, since the next creation reads the current
    // settings anyway. FRecreating stops a nested request made during the rebuild.
    if (!FHandle || FRecreating) return;
    TRestoreGuard<bool> g(FRecreating, true);
    // Read before the window goes, because DestroyWindow clears the focus record.
    const bool hadFocus = Focused();
    DestroyHandle();
    UpdateControlState();
    if (hadFocus && FHandle) ::vesk::SetFocus(FHandle);
}

void TWinControl::UpdateShowing() {
    const bool showing = Showing();
    if (showing && !FHandle) CreateHandle();
    // Uses the control's own FVisible and not showing, so a visible child of a hidden parent keeps
    // its visible style and reappears with the parent.
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    // Walks a copy of the list, because creating windows can run code that adds or removes
    // controls.
    if (showing || FHandle)
        for (TControl* c : std::vector<TControl*>(FControls))
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateShowing();
}

void TWinControl::UpdateControlState() {
    // Under a parent without a window a control that is not showing has nothing to update. The
    // parent's UpdateShowing reaches it later.
    if (FParent && !FParent->FHandle && !Showing()) return;
    UpdateShowing();
}

void TWinControl::WMDestroy(TMessage& Message) {
    DefaultHandler(Message);
    // The window may go with its parent's without DestroyHandle: forget it either way.
    FreeDeviceContexts();
    FHandle = nullptr;
}

void TWinControl::CMRecreateWnd(TMessage& Message) {
    (void)Message;
    RecreateWnd();
}

}  // namespace vesk
