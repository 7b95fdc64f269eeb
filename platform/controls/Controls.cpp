// The control tree: parents and children, properties inherited from the parent (font, colour,
// bidirectional mode, hints, 3-D look) and message dispatch. The other concerns of TControl and
// TWinControl have files of their own: ControlGeometry, ControlAlign, WinControlHandles,
// ControlPaint, ControlInput, ControlDocking, ControlFocus.
//
// Messages:     Perform → WindowProc (WndProc) → Dispatch (a switch over the numbers the class
//               knows) → the handler, or DefaultHandler (the window's, else the parent's)
// Parents:      SetParent → new parent's InsertControl (old parent's RemoveControl) →
//               CM_PARENT*CHANGED so that inherited properties follow → UpdateControlState
// Properties:   SetFont/SetColor/SetBiDiMode… → CM_*CHANGED to the control → NotifyControls
//               (CM_PARENT*CHANGED) to the children that take it from their parent
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/ControlsPrivate.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/WindowData.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/SysLocale.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

using detail::GCaptureControl;
using detail::GMouseControl;
using detail::IsWin;
using detail::SParentRequired;
using detail::SControlParentSetToSelf;

VESK_IMPLEMENT_CLASS(TSizeConstraints);
VESK_IMPLEMENT_CLASS(TControl);
VESK_IMPLEMENT_CLASS(TWinControl);
VESK_IMPLEMENT_CLASS(TGraphicControl);
VESK_IMPLEMENT_CLASS(TCustomControl);
VESK_IMPLEMENT_CLASS(TControlCanvas);

void ChangeBiDiModeAlignment(TAlignment& Alignment) {
    if (Alignment == taLeftJustify) Alignment = taRightJustify;
    else if (Alignment == taRightJustify) Alignment = taLeftJustify;
}

String GetShortHint(const String& Hint) {
    const auto p = Hint.find('|');
    return p == String::npos ? Hint : Hint.substr(0, p);
}

String GetLongHint(const String& Hint) {
    const auto p = Hint.find('|');
    return p == String::npos ? Hint : Hint.substr(p + 1);
}

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
    TControl* c = Control;
    TCustomForm* found = nullptr;
    while (c) {
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            found = f;
            if (!TopForm) return f;
        }
        c = c->GetParent();
    }
    return found;
}

TCustomForm* ValidParentForm(TControl* Control, bool TopForm) {
    TCustomForm* f = GetParentForm(Control, TopForm);
    if (!f) throw EInvalidOperation(Format(SParentRequired, Control ? Control->GetName() : String()));
    return f;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FFont = std::make_unique<TFont>();
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FConstraints = std::make_unique<TSizeConstraints>();
}

void TControl::BeforeDestruction() { TComponent::BeforeDestruction(); }

TControl::~TControl() {
    if (GMouseControl == this) GMouseControl = nullptr;
    if (Application) Application->ControlDestroyed(this);
    if (GCaptureControl == this) {
        GCaptureControl = nullptr;
        if (!IsWin(this)) ReleaseCapture();
    }
    if (FParent) FParent->RemoveControl(this);
    FFont->OnChange = nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation(SControlParentSetToSelf);
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (FParentCtl3D) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetVisible(bool v) {
    if (FVisible == v) return;
    VisibleChanging();
    if (!v) Invalidate();
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool v) {
    if (FEnabled == v) return;
    FEnabled = v;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const String& v) {
    if (FText == v) return;
    FText = v;
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetColor(TColor v) {
    if (FColor == v) {
        FParentColor = false;
        return;
    }
    FColor = v;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
    if (FParentColor == v) return;
    FParentColor = v;
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
    if (FParentFont == v) return;
    FParentFont = v;
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject* Sender) {
    (void)Sender;
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode v) {
    if (FBiDiMode == v) {
        FParentBiDiMode = false;
        return;
    }
    FBiDiMode = v;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool v) {
    if (FParentBiDiMode == v) return;
    FParentBiDiMode = v;
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::IsRightToLeft() const { return SysLocale.MiddleEast && FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return SysLocale.MiddleEast && FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
    return SysLocale.MiddleEast && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

Cardinal TControl::DrawTextBiDiModeFlags(Cardinal Flags) const {
    Cardinal r = Flags;
    if (UseRightToLeftAlignment()) {
        if ((r & DT_RIGHT) == DT_RIGHT) r &= ~DT_RIGHT;
        else if (!(r & DT_CENTER)) r |= DT_RIGHT;
    }
    return r | DrawTextBiDiModeFlagsReadingOnly();
}

Cardinal TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::SetCtl3D(bool v) {
    if (FCtl3D == v) {
        FParentCtl3D = false;
        return;
    }
    FCtl3D = v;
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool v) {
    if (FParentCtl3D == v) return;
    FParentCtl3D = v;
    if (v && FParent) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::SetShowHint(bool v) {
    if (FShowHint == v) {
        FParentShowHint = false;
        return;
    }
    FShowHint = v;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool v) {
    if (FParentShowHint == v) return;
    FParentShowHint = v;
    if (v && FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
    if (FPopupMenu == v) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = v;
    if (v) v->FreeNotification(this);
}

void TControl::SetCursor(TCursor v) {
    if (FCursor == v) return;
    FCursor = v;
    Perform(CM_CURSORCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    // Mouse messages keep the cursor position and the mouse control up to date.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
        Message.Msg != WM_MOUSEHWHEEL) {
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
            if (FDragMode == dmAutomatic && FDragKind == dkDrag) {
                BeginDrag(false);
                return;
            }
        }
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_CANCELMODE: CMCancelMode(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    // A control without a window: the parent's window answers what needs a window.
    switch (Message.Msg) {
    case WM_RBUTTONUP:
        // The release over a control without a window asks for its context menu.
        Message.Result = Perform(WM_CONTEXTMENU, 0, PointToLParam(ClientToScreen(PointFromLParam(Message.LParam))));
        break;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        if (FParent) Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        break;
    default: break;
    }
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

void TControl::CMEnabledChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

void TControl::CMFontChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont) return;
    if (Message.WParam != 0) SetFont(reinterpret_cast<TFont*>(Message.LParam));
    else if (FParent) SetFont(FParent->GetFont());
    FParentFont = true;
}

void TControl::CMColorChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor) return;
    if (Message.WParam != 0) SetColor(static_cast<TColor>(Message.LParam));
    else if (FParent) SetColor(FParent->GetColor());
    FParentColor = true;
}

void TControl::CMBiDiModeChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
    (void)Message;
    if (!FParentBiDiMode || !FParent) return;
    SetBiDiMode(FParent->GetBiDiMode());
    FParentBiDiMode = true;
}

void TControl::CMParentCtl3DChanged(TMessage& Message) {
    (void)Message;
    if (!FParentCtl3D || !FParent) return;
    SetCtl3D(FParent->GetCtl3D());
    FParentCtl3D = true;
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
    (void)Message;
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->GetShowHint());
    FParentShowHint = true;
}

void TControl::CMHintShow(TMessage& Message) { Message.Result = 0; }

void TControl::CMTextChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(FColor);
}

void TWinControl::BeforeDestruction() { TControl::BeforeDestruction(); }

TWinControl::~TWinControl() {
    if (FParent) {
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
    }
    FreeDeviceContexts();
    if (FHandle) DestroyHandle();
    // Children go with their parent, the last one first.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        RemoveControl(c);
        c->Free();
    }
}

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl || AControl->FParent == this) return;
    if (AControl == this) throw EInvalidOperation(SControlParentSetToSelf);
    FControls.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(w);
    AControl->FParent = this;
    AControl->FAnchorParentSize = {-1, -1};
    if (!FComponentState.Contains(csReading) && !AControl->FComponentState.Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (w->FHandle) {
            if (FHandle) ::vesk::SetParent(w->FHandle, FHandle);
            else w->DestroyHandle();
        }
        w->UpdateControlState();
    } else {
        AControl->Invalidate();
    }
    if (AControl->FAlign != alNone) Realign();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    if (it == FControls.end()) return;
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) {
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
        // The window cannot stay inside a parent it no longer belongs to.
        if (w->FHandle && !w->FComponentState.Contains(csDestroying)) w->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
    if (w) FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    AControl->FParent = nullptr;
    if (!FComponentState.Contains(csDestroying)) {
        Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
        if (AControl->FAlign != alNone) Realign();
    }
}

bool TWinControl::ContainsControl(TControl* Control) const {
    while (Control && Control != this) Control = Control->FParent;
    return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && IsWin(c)) continue;
        if (!c->FVisible && !c->FComponentState.Contains(csDesigning)) continue;
        if (!c->FEnabled && !AllowDisabled) continue;
        if (c->GetBoundsRect().Contains(Pos)) return c;
    }
    return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TControl* c : FControls)
        if (c->GetOwner() == Root) Proc(c);
}

void TWinControl::Broadcast(TMessage& Message) {
    const std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        c->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    auto* w = dynamic_cast<TWinControl*>(Child);
    if (w && w->FParent == this) w->SetTabOrder(Order);
}

bool TWinControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    return !(p.Style & WS_CHILD);
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) { TControl::Notification(AComponent, Operation); }

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm(this);
        if (form && !form->SetFocusedControl(this)) return;
        break;
    }
    case WM_KILLFOCUS:
        if (FControlState.Contains(csFocusing)) return;
        break;
    default:
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
            Message.Msg != WM_MOUSEHWHEEL && IsControlMouseMsg(Message))
            return;
        break;
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_MOVE: WMMove(Message); break;
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); break;
    case WM_IME_STARTCOMPOSITION: WMIMEStartComposition(Message); break;
    case WM_DESTROY: WMDestroy(Message); break;
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); break;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(Message); break;
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    case CM_RECREATEWND: CMRecreateWnd(Message); break;
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (FHandle) {
        DefWindowProc(FHandle, Message);
        return;
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
    if (!FEnabled && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (FHandle) EnableWindow(FHandle, FEnabled);
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    (void)Message;
    if (!FVisible && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    UpdateControlState();
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(Message);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    TControl::CMBiDiModeChanged(Message);
    if (FHandle) {
        DWORD ex = GetWindowLong(FHandle, GWL_EXSTYLE) & ~(WS_EX_LEFTSCROLLBAR | WS_EX_RTLREADING);
        if (UseRightToLeftScrollBar()) ex |= WS_EX_LEFTSCROLLBAR;
        if (UseRightToLeftReading()) ex |= WS_EX_RTLREADING;
        SetWindowLong(FHandle, GWL_EXSTYLE, ex);
    }
    NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage& Message) {
    (void)Message;
    NotifyControls(CM_PARENTCTL3DCHANGED);
    Invalidate();
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
    (void)Message;
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

}  // namespace vesk
