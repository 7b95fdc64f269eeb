// The control tree: geometry and alignment, property inheritance from the parent (font,
// colour, bidirectional mode, hints, 3-D look), window handles, painting, mouse and keys.
//
// Handle life:  HandleNeeded → CreateHandle → CreateWnd → CreateParams → CreateWindowHandle
//               UpdateShowing (parent showing) → CreateHandle + ShowWindow, then the children
//               DestroyHandle → children's DestroyHandle → DestroyWnd → DestroyWindowHandle
// Painting:     WM_PAINT → WMPaint → PaintHandler → BeginPaint → PaintWindow (Paint) →
//               PaintControls (graphic children) → EndPaint
// Mouse:        WM_xBUTTONx → WndProc (graphic child under the mouse takes it) → WMxButtonx →
//               DoMouseDown/Up → MouseDown/Up (events); WM_MOUSEMOVE also feeds the hints
// Keys:         WM_KEYDOWN → WMKeyDown → DoKeyDown → KeyDown; Tab moves the focus when the
//               control does not want it; WM_CHAR → DoKeyPress → KeyPress
// Focus:        SetFocus → form FocusControl → Windows SetFocus → WM_SETFOCUS → form
//               SetFocusedControl → CM_EXIT up the old chain, CM_ENTER down the new one
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/WindowData.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/SysLocale.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TSizeConstraints);
VESK_IMPLEMENT_CLASS(TControl);
VESK_IMPLEMENT_CLASS(TWinControl);
VESK_IMPLEMENT_CLASS(TGraphicControl);
VESK_IMPLEMENT_CLASS(TCustomControl);
VESK_IMPLEMENT_CLASS(TControlCanvas);

inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* SControlParentSetToSelf = "A control cannot have itself as its parent";

namespace {
// The control that asked for the mouse through SetMouseCapture. It may have no window, in which
// case its parent's window holds the system capture for it; CaptureControl checks that this still
// holds before trusting the pointer.
TControl* GCaptureControl = nullptr;
// The control last told that the mouse entered it. It does not own the control, so the TControl
// destructor clears it.
TControl* GMouseControl = nullptr;
std::vector<TControlCanvas*> GCanvasList;  // canvases holding a context from GetDC
TImeName GCurrentImeName;

// Tells a control with a window of its own from one that lives on its parent's window; capture and
// mouse routing both depend on this.
bool IsWin(const TControl* c) { return dynamic_cast<const TWinControl*>(c) != nullptr; }
}  // namespace

// --- Helpers ---------------------------------------------------------------------------------

void ChangeBiDiModeAlignment(TAlignment& Alignment) {
    // Swaps left and right only; centred text stays centred.
    if (Alignment == taLeftJustify) Alignment = taRightJustify;
    else if (Alignment == taRightJustify) Alignment = taLeftJustify;
}

// The short hint is the part before the first bar: "Save|Saves the file" gives "Save". Without a
// bar this function and GetLongHint both return the whole text.
String GetShortHint(const String& Hint) {
    const auto p = Hint.find('|');
    return p == String::npos ? Hint : Hint.substr(0, p);
}

String GetLongHint(const String& Hint) {
    const auto p = Hint.find('|');
    // Skips the bar itself. Only the first bar divides, so later ones remain part of the long
    // hint.
    return p == String::npos ? Hint : Hint.substr(p + 1);
}

void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        // The fields are copied directly instead of through the setters. The setters would adjust
        // one limit against a half-copied other, and would raise OnChange up to four times instead
        // of once.
        FMaxHeight = s->FMaxHeight;
        FMaxWidth = s->FMaxWidth;
        FMinHeight = s->FMinHeight;
        FMinWidth = s->FMinWidth;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
void TSizeConstraints::Changed() {
    if (OnChange) OnChange(this);
}
// Zero means no limit and negative values are ignored. A new maximum below the minimum pulls the
// minimum down: with a minimum of 50, SetMaxHeight(30) leaves both at 30.
void TSizeConstraints::SetMaxHeight(Integer v) {
    if (v == FMaxHeight || v < 0) return;
    FMaxHeight = v;
    if (v > 0 && v < FMinHeight) FMinHeight = v;
    Changed();
}
void TSizeConstraints::SetMaxWidth(Integer v) {
    if (v == FMaxWidth || v < 0) return;
    FMaxWidth = v;
    if (v > 0 && v < FMinWidth) FMinWidth = v;
    Changed();
}
// The mirror of the maximum: with a maximum of 100, SetMinHeight(120) raises both to 120. A
// maximum of 0 means unlimited and is left alone.
void TSizeConstraints::SetMinHeight(Integer v) {
    if (v == FMinHeight || v < 0) return;
    FMinHeight = v;
    if (FMaxHeight > 0 && v > FMaxHeight) FMaxHeight = v;
    Changed();
}
void TSizeConstraints::SetMinWidth(Integer v) {
    if (v == FMinWidth || v < 0) return;
    FMinWidth = v;
    if (FMaxWidth > 0 && v > FMaxWidth) FMaxWidth = v;
    Changed();
}

// The owner of a window is the control pointer that CreateWindowHandle passes to CreateWindowEx,
// which is why the cast to TWinControl holds.
TWinControl* FindControl(HWND Handle) { return static_cast<TWinControl*>(GetWindowOwner(Handle)); }

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
    TWinControl* w = FindControl(WindowFromPoint(Pos));
    if (!w) return nullptr;
    // ControlAtPos looks one level deep, in client coordinates. That is enough to find a child
    // without a window; if no child is hit, the windowed control under the point is the target.
    if (TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled)) return c;
    return w;
}

TControl* GetMouseControl() { return GMouseControl; }

namespace detail {
// The application moves the tracked mouse control and sends enter and leave messages.
void SetMouseControl(TControl* Control) {
    if (GMouseControl == Control) return;
    TControl* old = GMouseControl;
    // The new control is stored before the old one hears of the change, so a leave handler that
    // asks GetMouseControl already sees the new state.
    GMouseControl = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may have moved the tracking on or destroyed Control, whose destructor
    // clears GMouseControl. Comparing again keeps the enter message from going to a control that
    // is no longer current.
    if (Control && GMouseControl == Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}
TControl* CaptureControl() {
    // The system's capture window decides. If there is none, a remembered control is out of date
    // and is dropped, so this query also tidies up.
    HWND cap = GetCapture();
    if (!cap) {
        GCaptureControl = nullptr;
        return nullptr;
    }
    if (GCaptureControl) {
        // A control without a window is matched by its parent's window, the one SetMouseCapture
        // used for it.
        TWinControl* host = IsWin(GCaptureControl) ? static_cast<TWinControl*>(GCaptureControl) : GCaptureControl->GetParent();
        if (host && host->HandleAllocated() && host->GetHandle() == cap) return GCaptureControl;
    }
    // The capture belongs to some other window, so its control is reported, or null if the window
    // has none.
    return FindControl(cap);
}
}  // namespace detail

// The search starts at Control itself, so a form is its own parent form. With TopForm it goes on
// upwards and returns the outermost form; otherwise it stops at the nearest. A null Control gives
// null.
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
    // The message carries the control's name, or an empty one if Control is null. Callers use this
    // where going on without a form makes no sense.
    if (!f) throw EInvalidOperation(Format(SParentRequired, Control ? Control->GetName() : String()));
    return f;
}

// --- TControl --------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // Messages from the window and from Perform both pass through WindowProc, so code that
    // replaces it can step in ahead of WndProc.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FFont = std::make_unique<TFont>();
    // Changes made inside the font object, not only a new font, thereby end the link to the
    // parent's font.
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
    // The handler captures this control, so it is cut off before the members are torn down.
    FFont->OnChange = nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    // A parent component that is not a windowed control is passed over silently, leaving the
    // present parent in place.
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // Tested before the control leaves its old parent, so a refused call changes nothing.
    if (AParent == this) throw EInvalidOperation(SControlParentSetToSelf);
    // Leaving must come first: RemoveControl resets FParent to null, while InsertControl sets it
    // and does not unlink the control from another parent. With a null AParent the control just
    // stays without one.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // InsertControl holds back these notices while either side is being read, so they are caught
    // up here. A switch that was loaded as off keeps the control's own value.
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
    // The menu can be destroyed before the control. SetPopupMenu asked for this notice, and
    // without clearing the pointer WMContextMenu would use a dead menu.
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
    (void)NewWidth;
    (void)NewHeight;
    // Accepts every size. An override may change the two values in place, or return false to make
    // SetBounds drop the whole move.
    return true;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// Applies the constraints (and OnConstrainedResize) to a proposed size.
bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
    if (!CanResize(NewWidth, NewHeight)) return false;
    // Local copies, so that an OnConstrainedResize handler can tighten or loosen the limits for
    // this one change without altering the stored constraints.
    Integer minW = FConstraints->GetMinWidth(), minH = FConstraints->GetMinHeight();
    Integer maxW = FConstraints->GetMaxWidth(), maxH = FConstraints->GetMaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    // The minimum is applied after the maximum and wins if a handler makes them cross: with
    // maximum 50 and minimum 80, a width of 60 becomes 50 and then 80.
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
    return true;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Clamps the size in place, ahead of the test for no change, so a request that the constraints
    // push back to the present size does nothing at all.
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Once for the area the control leaves and, after the bounds have changed, once for the area
    // it now covers.
    Invalidate();
    UpdateBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
    Invalidate();
    RequestAlign();
    if (sized && !FComponentState.Contains(csLoading)) Resize();
}

// Only stores the geometry; repainting, aligning and OnResize are left to the caller. WMSize and
// WMMove also use it to take over bounds that the window received. An anchor base of -1 makes the
// parent's next AlignControls measure afresh.
void TControl::UpdateBoundsRect(const TRect& r) {
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    // A move of its own (not one the parent's alignment made) resets the anchor distances.
    if (FParent && !FParent->FControlState.Contains(csAlignmentNeeded) && FParent->FAlignLevel == 0)
        FAnchorParentSize = {-1, -1};
}

TRect TControl::GetClientRect() { return {0, 0, FWidth, FHeight}; }

// Keeps the difference between outer and client width: with a width of 200 and a client width of
// 190, asking for 300 sets 310.
void TControl::SetClientWidth(Integer v) { SetBounds(FLeft, FTop, FWidth - GetClientWidth() + v, FHeight); }
void TControl::SetClientHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, FHeight - GetClientHeight() + v); }
void TControl::SetClientSize(TSize s) {
    const TRect c = GetClientRect();
    // Sets both directions in one SetBounds call, so there is one realignment instead of two.
    SetBounds(FLeft, FTop, FWidth - c.Width() + s.cx, FHeight - c.Height() + s.cy);
}

TPoint TControl::GetClientOrigin() {
    // Without a parent the position itself is taken as the origin.
    if (!FParent) return {FLeft, FTop};
    const TPoint p = FParent->GetClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

// Goes through screen coordinates, so AParent need not be an ancestor. Null means the direct
// parent, and a control with none gets the screen point back.
TPoint TControl::ClientToParent(TPoint p, TWinControl* AParent) {
    if (!AParent) AParent = FParent;
    const TPoint s = ClientToScreen(p);
    return AParent ? AParent->ScreenToClient(s) : s;
}

TPoint TControl::ParentToClient(TPoint p, TWinControl* AParent) {
    if (!AParent) AParent = FParent;
    const TPoint s = AParent ? AParent->ClientToScreen(p) : p;
    return ScreenToClient(s);
}

void TControl::SetAlign(TAlign v) {
    if (FAlign == v) return;
    const TAlign old = FAlign;
    FAlign = v;
    // Aligned to a side, a control is anchored to the sides it touches.
    switch (v) {
    case alTop: FAnchors = {akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = {akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = {akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = {akTop, akRight, akBottom}; break;
    case alClient: FAnchors = {akLeft, akTop, akRight, akBottom}; break;
    // Leaving an aligned state brings back the left and top anchors. Coming from alNone, the
    // anchors that were set by hand are kept.
    default: if (old != alNone) FAnchors = {akLeft, akTop}; break;
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
    if (FAnchors == v) return;
    FAnchors = v;
    // The old distances were measured for other sides, so the next alignment pass takes the
    // parent's current size as its new base.
    FAnchorParentSize = {-1, -1};
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

// Walks up through the parents, so one hidden ancestor is enough for false. A control without a
// window and without a parent does not show.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetVisible(bool v) {
    if (FVisible == v) return;
    VisibleChanging();
    // Must run while FVisible is still true, as Invalidate does nothing for a hidden control and
    // the area would keep its old picture. When showing, CMVisibleChanged invalidates after the
    // change.
    if (!v) Invalidate();
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    // Hidden controls take no part in alignment outside the designer, so the siblings move up or
    // make room.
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
    // Setting the same colour still has an effect: it makes the colour the control's own, so a
    // later change in the parent no longer reaches it.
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
    // While a form is being read the parent may not have its final colour yet; Loaded asks again
    // once everything is in place.
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
    if (FParentFont == v) return;
    FParentFont = v;
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject* Sender) {
    (void)Sender;
    // Clears the switch for any change of the font, also for one that came from the parent;
    // CMParentFontChanged sets it again in that case.
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode v) {
    if (FBiDiMode == v) {
        FParentBiDiMode = false;
        return;
    }
    FBiDiMode = v;
    // Cleared ahead of the notice, so handlers already see a mode that belongs to the control.
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool v) {
    if (FParentBiDiMode == v) return;
    FParentBiDiMode = v;
    if (v && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::IsRightToLeft() const { return SysLocale.MiddleEast && FBiDiMode != bdLeftToRight; }
// The modes differ in reach: alignment is mirrored in bdRightToLeft alone, the scroll bar also
// moves in bdRightToLeftNoAlign, and the reading order turns in every mode but bdLeftToRight.
// Without a Middle East locale all of them answer false.
bool TControl::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return SysLocale.MiddleEast && FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
    return SysLocale.MiddleEast && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

Cardinal TControl::DrawTextBiDiModeFlags(Cardinal Flags) const {
    Cardinal r = Flags;
    if (UseRightToLeftAlignment()) {
        // Mirrors the horizontal flag: DT_RIGHT is removed, which leaves left alignment, and a
        // value without a flag gains DT_RIGHT, since DT_LEFT is zero and cannot be tested for.
        // DT_CENTER alone stays as it is.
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
    // Each FreeNotification is paired with a RemoveFreeNotification, so the old menu does not
    // report to a control that has let go of it.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = v;
    if (v) v->FreeNotification(this);
}

void TControl::SetCursor(TCursor v) {
    if (FCursor == v) return;
    FCursor = v;
    Perform(CM_CURSORCHANGED, 0, 0);
}

bool TControl::GetMouseCapture() const { return detail::CaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
    if (GetMouseCapture() == v) return;
    if (v) {
        // A control without a window borrows the parent's window for the capture; without a parent
        // there is none to borrow and the request is dropped.
        TWinControl* host = IsWin(this) ? static_cast<TWinControl*>(this) : FParent;
        if (!host) return;
        // Remembers who the capture is for. The system knows just the host window, and
        // IsControlMouseMsg needs this to pass the messages to a child without one.
        GCaptureControl = this;
        SetCapture(host->GetHandle());
    } else {
        // Cleared before the release, so that code run by ReleaseCapture no longer finds this
        // control as the owner.
        GCaptureControl = nullptr;
        ReleaseCapture();
    }
}

// Delivers the message at once and returns its result, which stays 0 if nobody sets it. It goes
// through WindowProc, not WndProc, so a replaced procedure sees it too.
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
            // With automatic dragging the left press starts a drag attempt and goes no further
            // here, so WMLButtonDown neither arms a click nor raises OnMouseDown for it.
            if (FDragMode == dmAutomatic && FDragKind == dkDrag) {
                BeginDrag(false);
                return;
            }
        }
    }
    Dispatch(Message);
}

// Descendants add their own cases and hand the rest back here. CM_CTL3DCHANGED and
// CM_SHOWHINTCHANGED have no case: TWinControl handles them to inform its children, and for other
// controls they end in DefaultHandler without effect.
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
    // Both messages carry screen coordinates, so LParam goes to the parent unchanged. Each parent
    // without a window of its own repeats this, until a window or the end of the chain is reached.
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        if (FParent) Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        break;
    default: break;
    }
}

void TControl::Invalidate() {
    // The rectangle is in the parent's client coordinates, since the control draws on the parent's
    // window. Testing HandleAllocated first avoids creating that window here.
    if (FParent && FParent->HandleAllocated() && (FVisible || FComponentState.Contains(csDesigning))) {
        const TRect r = GetBoundsRect();
        InvalidateRect(FParent->GetHandle(), &r, !FControlStyle.Contains(csOpaque));
    }
}

void TControl::Update() {
    // There is no window of its own to update, so pending painting is carried out for the nearest
    // windowed parent as a whole.
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    // The order of FControls is the z order: PaintControls draws from front to back of the list,
    // so the last entry is on top, and ControlAtPos searches from the end for the same reason.
    auto& v = FParent->FControls;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    if (TopMost) v.push_back(this);
    else v.insert(v.begin(), this);
    Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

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
    // A handler that sets handled keeps the movement out of the accumulator altogether.
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    // Whole notches only; what is left of a fine-grained wheel waits for the next turn.
    FWheelAccumulator += WheelDelta;
    // WHEEL_DELTA is 120. Three turns of 40 give one DoMouseWheelUp on the third; a single -300
    // gives two DoMouseWheelDown calls and leaves -60. The result is that of the last notch, and
    // less than a notch returns false.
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

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

void TControl::SendCancelMode(TControl* Sender) {
    // Whoever holds the mouse loses it before something else takes over.
    TControl* cap = detail::CaptureControl();
    if (cap && cap != Sender && cap != this) CancelMode();
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(Message.LParam);
    // Shift adds what the message's key flags cannot tell, such as ssDouble for a double click.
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
    // Taken before the events, so a release outside the control still arrives here and the press
    // can be brought to an end.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Marks that a press began on this control. WMLButtonUp raises Click only with this mark, so a
    // release that follows a press elsewhere is no click.
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    SendCancelMode(this);
    DefaultHandler(Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // The second press of a double click does not set csClicked, so its release raises no further
    // Click. The sequence is Click, DblClick, and then only MouseUp.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    // During a drag the release means the drop; neither Click nor MouseUp follows from it.
    if (FDragging) {
        EndDrag(true);
        return;
    }
    // The mouse is let go before Click, so a handler that opens another window does not run while
    // this control holds the capture.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // The mark is cleared before the handler runs, so messages processed inside Click cannot
        // raise it again. A release outside the client area also uses up the mark, but without a
        // Click.
        FControlState.Exclude(csClicked);
        if (GetClientRect().Contains(PointFromLParam(Message.LParam))) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonUp(TMessage& Message) {
    // OnMouseUp comes first, as the context menu that follows may take over the mouse until it
    // closes.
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
    // Fed ahead of the csNoStdEvents test, so controls that suppress the standard events still
    // take part in hints.
    if (Application) Application->HintMouseMessage(this, Message);
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMMouseWheel(TMessage& Message) {
    const TShiftState shift = KeysToShiftState(LoWord(Message.WParam));
    // The high word is signed: 0xFF88 becomes -120, one notch towards the user. Without the cast
    // it would count as a large turn the other way.
    const Integer delta = static_cast<SmallInt>(HiWord(Message.WParam));
    // A turn nobody handles goes on to the default handling, which for a control without a window
    // hands it to the parent, so a scrolling container can still react.
    if (DoMouseWheel(shift, delta, PointFromLParam(Message.LParam))) Message.Result = 1;
    else DefaultHandler(Message);
}

void TControl::WMContextMenu(TMessage& Message) {
    // A result already set means that the request has been answered.
    if (Message.Result != 0) return;
    TPoint pt = PointFromLParam(Message.LParam);
    // The menu key sends (-1, -1) in place of a mouse position. The event receives those values
    // unchanged, and the menu then opens at the top left of the client area.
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
        // Tells a menu shared by several controls which of them it was opened for; it must be set
        // before Popup runs.
        menu->SetPopupComponent(this);
        if (fromKeyboard) pt = ClientToScreen({0, 0});
        menu->Popup(pt.X, pt.Y);
        Message.Result = 1;
        return;
    }
    // With no menu of its own the control leaves the request to the default handling, through
    // which a parent's menu can come up.
    DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) { DefaultHandler(Message); }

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
    // The font comes either with the message, as a pointer in LParam, or from the parent when
    // WParam is 0, as NotifyControls sends it.
    if (Message.WParam != 0) SetFont(reinterpret_cast<TFont*>(Message.LParam));
    else if (FParent) SetFont(FParent->GetFont());
    // Taking the font over counts as a change and clears FParentFont in FontChanged. It is set
    // again here, or the control would follow its parent only once.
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
    // SetColor has just cleared the switch as for an explicit colour, so it is restored to keep
    // following the parent.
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
    // Restored for the same reason as with colour and font: SetBiDiMode turns the switch off.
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
    // Asks first, so a control that does not hold the mouse cannot take it from the one that does.
    if (GetMouseCapture()) SetMouseCapture(false);
}

void TControl::CMTextChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

// --- Docking and dragging --------------------------------------------------------------------

void TControl::ManualFloat(const TRect& ScreenPos) {
    // The window class is chosen at run time, with TCustomDockForm as the fallback, and is created
    // through its class record. Application becomes the owner.
    const TClassInfo* cls = FFloatingDockSiteClass ? FFloatingDockSiteClass : TCustomDockForm::StaticClass();
    if (!cls->NewComponent) throw EInvalidOperation(Format("Cannot create a floating window of class %s", cls->Name));
    TComponent* c = cls->NewComponent(Application);
    auto* site = dynamic_cast<TWinControl*>(c);
    if (!site) {
        // The component was created but cannot hold the control, so it is freed before the
        // exception leaves.
        c->Free();
        throw EInvalidOperation(Format("%s is not a windowed control", cls->Name));
    }
    // The mark by which Floating recognises this window, and through it ManualDock knows that it
    // may release the window later.
    if (auto* form = dynamic_cast<TCustomForm*>(site)) form->FFloatHost = true;
    site->SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    // SetBounds places the outer frame; this call then enlarges it until the client area has the
    // requested size. A 200 by 100 request thus leaves the control 200 by 100, with the frame
    // outside it, as far as size constraints allow.
    site->SetClientSize({ScreenPos.Width(), ScreenPos.Height()});
    SetParent(site);
    const TRect cr = site->GetClientRect();
    SetBounds(0, 0, cr.Width(), cr.Height());
    // Shown last, when the control is already inside and sized. A hidden control leaves its window
    // hidden.
    if (FVisible) site->Show();
}

bool TControl::Floating() const {
    auto* form = dynamic_cast<TCustomForm*>(FParent);
    return form && form->FFloatHost;
}

void TControl::ManualDock(TWinControl* NewDockSite, TAlign DropAlign) {
    // Parent and floating state have to be read before SetParent, which overwrites FParent.
    TWinControl* old = FParent;
    const bool wasFloating = Floating();
    SetParent(NewDockSite);
    if (DropAlign != alNone) SetAlign(DropAlign);
    // A floating window exists just to hold what was floated, so it is released once its last
    // control has moved out. An ordinary form left empty stays.
    if (wasFloating && old && old->GetControlCount() == 0)
        if (auto* form = dynamic_cast<TCustomForm*>(old)) form->Release();
}

void TControl::BeginDrag(bool Immediate, Integer Threshold) { detail::DragBegin(this, Immediate, Threshold); }

void TControl::EndDrag(bool Drop) { detail::DragEnd(this, Drop); }

bool TControl::Dragging() const { return FDragging; }

// --- TWinControl -----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FBrush = std::make_unique<TBrush>();
    // The brush keeps the colour that WMEraseBkgnd fills with; CMColorChanged brings it up to date
    // later.
    FBrush->SetColor(FColor);
}

void TWinControl::BeforeDestruction() { TControl::BeforeDestruction(); }

TWinControl::~TWinControl() {
    if (FParent) {
        // Done while the control still has its parent, since the form is found by walking up from
        // here.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
    }
    FreeDeviceContexts();
    // The window goes before the children are freed, and DestroyHandle takes the children's
    // windows down first.
    if (FHandle) DestroyHandle();
    // Children go with their parent, the last one first.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        // Removing the child here shortens the list before Free runs, so the loop ends whatever
        // the child does. Children are freed by their parent regardless of who owns them.
        RemoveControl(c);
        c->Free();
    }
}

void TWinControl::InsertControl(TControl* AControl) {
    // Expects a control that has no other parent at this point: an old parent's list would keep
    // its entry. SetParent sees to that before it calls this method.
    if (!AControl || AControl->FParent == this) return;
    if (AControl == this) throw EInvalidOperation(SControlParentSetToSelf);
    FControls.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(w);
    AControl->FParent = this;
    // The position was made for another parent, so the anchors start measuring from the first
    // alignment in this one.
    AControl->FAnchorParentSize = {-1, -1};
    // Offers the parent's look to the control, which takes over only what its Parent switches
    // allow. While reading, the properties are not complete, and Loaded does this later.
    if (!FComponentState.Contains(csReading) && !AControl->FComponentState.Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (w->FHandle) {
            // An existing window moves across with its contents. If this parent has no window yet,
            // the child's is destroyed, and UpdateControlState creates a new one when it is
            // needed.
            if (FHandle) ::vesk::SetParent(w->FHandle, FHandle);
            else w->DestroyHandle();
        }
        w->UpdateControlState();
    } else {
        AControl->Invalidate();
    }
    if (AControl->FAlign != alNone) Realign();
    // LParam tells insertion, 1, from removal, 0; WParam carries the control.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    if (it == FControls.end()) return;
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) {
        // Everything up to the erase still needs FParent: the focus has to leave the control, and
        // its area is invalidated on the parent's window.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
        // The window cannot stay inside a parent it no longer belongs to.
        if (w->FHandle && !w->FComponentState.Contains(csDestroying)) w->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    // Searched again because the calls above can run handlers that change FControls, which would
    // make the earlier iterator invalid.
    FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
    if (w) FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    AControl->FParent = nullptr;
    // A parent that is going down neither reports the removal nor moves its remaining children.
    if (!FComponentState.Contains(csDestroying)) {
        Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
        if (AControl->FAlign != alNone) Realign();
    }
}

// Follows the parents upwards at any depth. A control contains itself, and null is contained
// nowhere.
bool TWinControl::ContainsControl(TControl* Control) const {
    while (Control && Control != this) Control = Control->FParent;
    return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
    // From the end, so the topmost of several overlapping controls is found first.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && IsWin(c)) continue;
        if (!c->FVisible && !c->FComponentState.Contains(csDesigning)) continue;
        // A disabled control is passed over, not returned as a miss, so the point falls through to
        // a control beneath it.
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
    // A copy, since a handler may add or remove controls and so invalidate the iteration. The same
    // message object goes to each child, and the first non-zero result ends the round.
    const std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        c->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    // WParam 0 tells the children to fetch the value from their parent instead of from the
    // message.
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    // The order applies to controls that can take the focus, so children without a window are
    // ignored.
    auto* w = dynamic_cast<TWinControl*>(Child);
    if (w && w->FParent == this) w->SetTabOrder(Order);
}

// Handle

HWND TWinControl::GetHandle() {
    // Asking for the handle creates the window if need be, and the parents' windows with it. Use
    // HandleAllocated or FHandle where that is not wanted.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parents come first, because a child window can be created only inside an existing one.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
}

// Describes the window without creating it. Showing, GetClientRect and GetClientOrigin call this
// with no window present, so an override must not depend on FHandle nor have lasting effects.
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
    // May be null here, as this method creates nothing; CreateWnd replaces it with a real handle
    // for a child window.
    Params.WndParent = FParent ? FParent->FHandle : nullptr;
    Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW;
    if (FControlStyle.Contains(csDoubleClicks)) Params.WindowClassStyle |= CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    // Only a child window needs a parent. A descendant whose CreateParams drops WS_CHILD becomes a
    // top-level window and keeps the WndParent it chose.
    if (p.Style & WS_CHILD) {
        if (!FParent) throw EInvalidOperation(Format(SParentRequired, GetName()));
        p.WndParent = FParent->GetHandle();
    }
    FControlState.Include(csCreating);
    // Takes the flag back on the exceptions below as well.
    ScopeExit done([this] { FControlState.Exclude(csCreating); });
    CreateWindowHandle(p);
    if (!FHandle) throw EOutOfResources("Error creating window");
    // SetInputMethod needs a window, so an input mode set earlier is applied now.
    UpdateImeState();
}

namespace {
bool IsDesignMessage(TWinControl* Control, TMessage& Message) {
    TCustomForm* form = GetParentForm(Control);
    IDesignerHook* designer = form ? form->GetDesigner() : nullptr;
    // Without a form or a designer the answer is false, and the message is handled normally.
    return designer && designer->IsDesignMsg(Control, Message);
}
}  // namespace

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // FHandle is assigned only when CreateWindowEx returns, so messages that arrive during
    // creation still find it null. The procedure captures this control, which is why the
    // destructor destroys the window.
    FHandle = CreateWindowEx(Params, [this](TMessage& m) {
        if (FComponentState.Contains(csDesigning) && IsDesignMessage(this, m)) return;
        WindowProc(m);
    }, this);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // The children let go of their windows one by one through their own DestroyHandle, instead of
    // losing them with the parent's.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // Contexts have to be given back while their windows still exist.
    FreeDeviceContexts();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    FControlState.Include(csDestroyingHandle);
    ScopeExit done([this] { FControlState.Exclude(csDestroyingHandle); });
    HWND h = FHandle;
    // Forgotten before DestroyWindow, so messages sent while the window goes down find no handle
    // and do not reach for a window that is disappearing.
    FHandle = nullptr;
    DestroyWindow(h);
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to recreate; the new settings apply when it is created.
    // The flag stops a recreation that is requested in the middle of another.
    if (!FHandle || FRecreating) return;
    TRestoreGuard<bool> g(FRecreating, true);
    // Has to be asked before the window goes, as the new one starts without the focus.
    const bool hadFocus = Focused();
    DestroyHandle();
    UpdateControlState();
    // UpdateControlState may leave the control without a window, for instance when it is not
    // showing, so the handle is tested again.
    if (hadFocus && FHandle) ::vesk::SetFocus(FHandle);
}

bool TWinControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    // Without a parent only a top-level window can show, and the styles tell whether this is one.
    // The parameters go into a local structure, which is why the cast from const changes nothing
    // in this class.
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    return !(p.Style & WS_CHILD);
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::UpdateShowing() {
    const bool showing = Showing();
    // Windows are created from the top down and only for controls that show, so a hidden page
    // costs none until it appears.
    if (showing && !FHandle) CreateHandle();
    // Uses this control's own FVisible, not showing: a visible child of a hidden parent stays
    // marked visible and comes up together with it.
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (showing || FHandle)
        for (TControl* c : std::vector<TControl*>(FControls))
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateShowing();
}

void TWinControl::UpdateControlState() {
    // As long as the parent has no window and is not showing, nothing needs creating. The parent's
    // UpdateShowing reaches this control later.
    if (FParent && !FParent->FHandle && !Showing()) return;
    UpdateShowing();
}

namespace {
// Client rectangle from the window styles, for a control without a window yet.
TRect EstimateClient(TWinControl* c, const TCreateParams& p) {
    // A temporary record without a window, filled just far enough for ClientSize to work out the
    // frame and the scroll bars.
    TWndData d;
    d.Style = p.Style;
    d.ExStyle = p.ExStyle;
    d.Bounds = Bounds(0, 0, c->GetWidth(), c->GetHeight());
    d.Bars[SB_HORZ].Visible = (p.Style & WS_HSCROLL) != 0;
    d.Bars[SB_VERT].Visible = (p.Style & WS_VSCROLL) != 0;
    const TSize s = d.ClientSize();
    return {0, 0, s.cx, s.cy};
}
}  // namespace

TRect TWinControl::GetClientRect() {
    if (FHandle) return ::vesk::GetClientRect(FHandle);
    TCreateParams p;
    CreateParams(p);
    // Lets alignment work on controls that have no window yet, from the styles CreateParams would
    // give them.
    return EstimateClient(this, p);
}

TPoint TWinControl::GetClientOrigin() {
    if (FHandle) return ::vesk::ClientToScreen(FHandle, {0, 0});
    TPoint base = FParent ? FParent->GetClientOrigin() : TPoint();
    TCreateParams p;
    CreateParams(p);
    TWndData d;
    d.Style = p.Style;
    d.ExStyle = p.ExStyle;
    d.Bars[SB_VERT].Visible = (p.Style & WS_VSCROLL) != 0;
    const TPoint o = d.ClientOrigin();
    // Adds up the steps from the outside in: with the parent's client origin at (100, 100), a
    // position of (10, 20) and a frame offset of (2, 2), the result is (112, 122).
    return {base.X + FLeft + o.X, base.Y + FTop + o.Y};
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Stored before MoveWindow, so the WM_SIZE and WM_MOVE handlers find the bounds already equal
    // and do not store them again.
    UpdateBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
    if (FHandle) {
        // WM_SIZE realigns the children and raises OnResize.
        MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight);
    } else if (sized) {
        // Without a window no WM_SIZE arrives, so its work is done directly here.
        Realign();
        if (!FComponentState.Contains(csLoading)) Resize();
    }
    // Last, when this control has its new size, so that the parent places the siblings around the
    // final bounds.
    RequestAlign();
}

// Focus and tab order

bool TWinControl::CanFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    // Each control between this one and the form has to be visible and enabled, and the form is
    // tested after the loop. Without a form there is no focus to give.
    for (TControl* c = this; c && c != form; c = c->FParent)
        if (!c->FVisible || !c->FEnabled) return false;
    return form->FVisible && form->FEnabled;
}

bool TWinControl::Focused() { return FHandle && FHandle == GetFocus(); }

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    // The form keeps track of its focused control, so it does the work. Without a form a top-level
    // window that shows takes the focus directly; in the remaining cases ValidParentForm finds no
    // form and throws.
    if (form) form->FocusControl(this);
    else if (FParent == nullptr && Showing()) ::vesk::SetFocus(GetHandle());
    else ValidParentForm(this);
}

// The position is computed from the parent's FTabList and not stored, so it changes when siblings
// move or leave.
Integer TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& v = FParent->FTabList;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

void TWinControl::SetTabOrder(Integer v) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    const Integer cur = GetTabOrder();
    if (cur < 0) return;
    const Integer n = static_cast<Integer>(list.size());
    // Anything out of range means the last place: in a list of 4 both -1 and 9 become 3.
    if (v < 0 || v >= n) v = n - 1;
    if (v == cur) return;
    // After the removal the index counts in the shorter list and is the final position: moving A
    // to 2 in A B C D gives B C A D.
    list.erase(list.begin() + cur);
    list.insert(list.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
    if (FTabStop == v) return;
    FTabStop = v;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Each control comes ahead of its own children, so the list follows the order in which Tab walks
// through nested containers.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // An unknown CurControl starts just outside the direction of travel, so that the first step
    // lands on the first or last entry: of 4 controls, forward starts at 3 and tries 0, backward
    // starts at 0 and tries 3.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        // Adding n before subtracting keeps the remainder from going negative. The start itself is
        // tried last, so a sole candidate is returned as its own successor.
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // With CheckTabStop the search covers nested controls, as for the Tab key; without it only
    // direct children count, and their tab stops are ignored.
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

// Alignment

void TWinControl::EnableAlign() {
    // Calls nest: only the one that brings the level to 0 carries out an alignment that was asked
    // for in the meantime.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || FComponentState.Contains(csLoading) || FComponentState.Contains(csDestroying)) {
        // The request is remembered, not lost. EnableAlign picks it up, and so does the check
        // after the first pass below.
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    // Placing a child ends in RequestAlign and so back in this method. The raised level turns that
    // into a mark instead of a recursion.
    DisableAlign();
    FControlState.Exclude(csAlignmentNeeded);
    {
        ScopeExit done([this] {
            // Lowers the level directly, not through EnableAlign, which would start another
            // Realign from inside this one.
            --FAlignLevel;
        });
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(nullptr, r);
    }
    if (FControlState.Contains(csAlignmentNeeded)) {
        FControlState.Exclude(csAlignmentNeeded);
        // A second pass settles what the first one moved; it changes nothing more.
        DisableAlign();
        ScopeExit done([this] { --FAlignLevel; });
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(nullptr, r);
        // A mark left by the second pass is dropped, so controls that keep disturbing each other
        // cannot keep the alignment running.
        FControlState.Exclude(csAlignmentNeeded);
    }
}

// Lays out all children, whichever one asked. Rect shrinks with each placed control: in 300 by
// 200, a top control of height 30 gets 300 by 30, a left one of width 50 gets (0, 30) at 50 by
// 170, and alClient gets the remaining 250 by 170 at (50, 30).
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    (void)AControl;
    auto visible = [](TControl* c) { return c->FVisible || c->FComponentState.Contains(csDesigning); };
    auto place = [&](TAlign a) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == a && visible(c)) list.push_back(c);
        // The control nearest its side comes first, so the order follows present positions; for
        // bottom and right the far edge decides. The stable sort leaves controls at the same
        // position in list order.
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop: return x->FTop < y->FTop;
            case alBottom: return x->FTop + x->FHeight > y->FTop + y->FHeight;
            case alLeft: return x->FLeft < y->FLeft;
            case alRight: return x->FLeft + x->FWidth > y->FLeft + y->FWidth;
            default: return false;
            }
        });
        for (TControl* c : list) {
            // The space may be used up, and a negative rest must not become a size.
            const Integer w = std::max(0, Rect.Width()), h = std::max(0, Rect.Height());
            switch (a) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, w, c->FHeight);
                // Read again after SetBounds, since the constraints may have kept a height other
                // than the one asked for.
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->FHeight, w, c->FHeight);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->FWidth, h);
                Rect.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->FWidth, Rect.Top, c->FWidth, h);
                Rect.Right -= c->FWidth;
                break;
            case alClient: c->SetBounds(Rect.Left, Rect.Top, w, h); break;
            default: break;
            }
        }
    };
    // This order settles the corners: top and bottom take the full width, left and right the
    // height between them, and alClient what is left.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);

    // Anchored controls keep their distances to the sides they are anchored to.
    const TRect client = GetClientRect();
    for (TControl* c : FControls) {
        if (c->FAlign != alNone) continue;
        const TSize now{client.Width(), client.Height()};
        // No base yet, so the current size becomes the base and the control stays put; movement
        // starts with the next change of size.
        if (c->FAnchorParentSize.cx < 0) {
            c->FAnchorParentSize = now;
            continue;
        }
        const Integer dw = now.cx - c->FAnchorParentSize.cx, dh = now.cy - c->FAnchorParentSize.cy;
        if (dw == 0 && dh == 0) continue;
        // For a parent that grows by 60 in width, anchors left and right widen the control by 60,
        // right alone moves it by 60, neither moves it by 30, and left alone changes nothing.
        // Height works the same way.
        Integer l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        if (c->FAnchors.Contains(akRight)) {
            if (c->FAnchors.Contains(akLeft)) w += dw;
            else l += dw;
        } else if (!c->FAnchors.Contains(akLeft)) {
            l += dw / 2;
        }
        if (c->FAnchors.Contains(akBottom)) {
            if (c->FAnchors.Contains(akTop)) h += dh;
            else t += dh;
        } else if (!c->FAnchors.Contains(akTop)) {
            t += dh / 2;
        }
        c->SetBounds(l, t, std::max(0, w), std::max(0, h));
        // The next change is measured from here, so the steps add up and are not applied twice.
        c->FAnchorParentSize = now;
    }
}

// Look and input methods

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
    // Before the window exists there is nothing to tell; CreateWnd calls this method again
    // afterwards.
    if (!FHandle || !FHandle->Peer) return;
    FHandle->Peer->SetInputMethod(FImeMode != imDisable && FImeMode != imClose, FImeMode);
}

void SetImeMode(HWND Handle, TImeMode Mode) {
    // The counterpart for a bare window handle, checked first because a caller may hold one whose
    // window is gone. The control's own FImeMode is not touched.
    if (IsWindow(Handle) && Handle->Peer) Handle->Peer->SetInputMethod(Mode != imDisable && Mode != imClose, Mode);
}

void SetImeName(const TImeName& Name) { GCurrentImeName = Name; }
TImeName GetImeName() { return GCurrentImeName; }
void ActivateKeyboardLayout(uintptr_t Layout, UINT Flags) {
    (void)Layout;
    (void)Flags;
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
    // Origin and clip are changed only between SaveDC and RestoreDC, so the caller gets its
    // context back as it was.
    const Integer saved = SaveDC(DC);
    TPoint old;
    GetViewportOrgEx(DC, &old);
    SetViewportOrgEx(DC, old.X + X, old.Y + Y);
    // The clip is set after the origin, so the rectangle counts from the control's own corner.
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
}

// Painting

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    // A plain windowed control leaves its painting to the window's default procedure;
    // TCustomControl overrides this to call Paint.
    DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& Message) {
    if (Message.WParam != 0) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        return;
    }
    TPaintStruct ps;
    HDC dc = BeginPaint(FHandle, ps);
    // Ends the paint cycle also when a Paint handler throws, so BeginPaint does not stay without
    // its counterpart.
    ScopeExit done([&] { EndPaint(FHandle, ps); });
    PaintWindow(dc);
    // Children without windows are drawn after the control's own surface and so lie on top of it.
    PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    auto it = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
    for (; it != FControls.end(); ++it) {
        auto* g = dynamic_cast<TGraphicControl*>(*it);
        // Windowed children are skipped, as they receive their own WM_PAINT.
        if (!g || !(g->FVisible || g->FComponentState.Contains(csDesigning))) continue;
        // Tested in the parent's coordinates, before the origin moves. Children outside the area
        // to be painted cost nothing more.
        if (!RectVisible(DC, g->GetBoundsRect())) continue;
        const Integer saved = SaveDC(DC);
        TPoint old;
        GetViewportOrgEx(DC, &old);
        SetViewportOrgEx(DC, old.X + g->FLeft, old.Y + g->FTop);
        IntersectClipRect(DC, 0, 0, g->FWidth, g->FHeight);
        g->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TWinControl::SetZOrder(bool TopMost) {
    TControl::SetZOrder(TopMost);
    // The list settles the order among the children, while the window system keeps its own order
    // of windows, which has to be raised as well.
    if (FHandle && TopMost) BringWindowToTop(FHandle);
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) { TControl::Notification(AComponent, Operation); }

// Keys

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(TKeyChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // A form with KeyPreview sees the key before its controls and may use it up. The comparison
    // with this keeps the form from previewing its own keys again without end.
    if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    // A handler may replace the key, and the default handling must see the new one. Setting it to
    // 0 means used up, and true tells the caller to stop.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // Key releases follow the same path as presses, with the form first and 0 as the sign that the
    // key is used up.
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
    TKeyChar key = static_cast<TKeyChar>(Message.WParam);
    KeyPress(key);
    // Changing the character here changes what is typed: a handler that turns "a" into "A" lets
    // the default handling insert "A".
    Message.WParam = key;
    return key == 0;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* target = nullptr;
    TControl* cap = detail::CaptureControl();
    const TPoint p = PointFromLParam(Message.LParam);
    // A captured child receives the mouse even outside its bounds. If another control holds the
    // capture, no child is looked for and this window handles the message itself.
    if (cap && cap->FParent == this && !IsWin(cap)) target = cap;
    else if (!cap) target = ControlAtPos(p, false);
    if (!target || IsWin(target)) return false;
    TMessage m = Message;
    // Translated to the child's corner: (50, 40) over a child at (30, 10) arrives as (20, 30). The
    // work is done on a copy, so just the result comes back to the caller's message.
    m.LParam = PointToLParam({p.X - target->FLeft, p.Y - target->FTop});
    target->WindowProc(m);
    Message.Result = m.Result;
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm(this);
        // The form may refuse the focus, and then the control does not process the message at all.
        if (form && !form->SetFocusedControl(this)) return;
        break;
    }
    case WM_KILLFOCUS:
        // While csFocusing is set, the loss of the focus is swallowed before any handler sees it.
        if (FControlState.Contains(csFocusing)) return;
        break;
    default:
        // The wheel messages are left out because their position is in screen coordinates, while
        // the search for a child expects client coordinates.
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
    // What has no case here goes on to the table of TControl, whose default leads back to the
    // virtual DefaultHandler.
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (FHandle) {
        // With a window the system's default procedure answers. The forwarding to the parent in
        // TControl applies only as long as there is no handle.
        DefWindowProc(FHandle, Message);
        return;
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::WMPaint(TMessage& Message) { PaintHandler(Message); }

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    // An opaque control paints its whole area itself, and filling it first would only make it
    // flicker.
    if (!FControlStyle.Contains(csOpaque)) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        ::vesk::FillRect(dc, GetClientRect(), FBrush->GetColor());
    }
    Message.Result = 1;
}

void TWinControl::WMSize(TMessage& Message) {
    (void)Message;
    if (FHandle) {
        const TRect b = GetWindowBounds(FHandle);
        // Takes over a size that did not come from SetBounds, such as one the user dragged. Equal
        // bounds are not stored again, which also spares the anchor base a reset.
        if (b != GetBoundsRect()) UpdateBoundsRect(b);
    }
    // After the bounds are up to date, so the children are placed in the new area, and before
    // OnResize, so its handler finds them there.
    Realign();
    if (!FComponentState.Contains(csLoading)) Resize();
}

// A move leaves the client size as it was, so the children need no alignment.
void TWinControl::WMMove(TMessage& Message) {
    (void)Message;
    if (FHandle) {
        const TRect b = GetWindowBounds(FHandle);
        if (b != GetBoundsRect()) UpdateBoundsRect(b);
    }
}

void TWinControl::WMSetFocus(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMKeyDown(TMessage& Message) {
    // The form's preview and the OnKeyDown handler come first and can use up the Tab key before it
    // moves the focus.
    if (DoKeyDown(Message)) return;
    // Read from the message again, as the handler may have replaced the key.
    const Word key = static_cast<Word>(Message.WParam);
    if (key == VK_TAB && !(GetShiftState().Contains(ssCtrl) || GetShiftState().Contains(ssAlt))) {
        // Asks the control whether it wants Tab for itself, as a text editor might. Only if it
        // does not, the form moves the focus, backwards with Shift.
        const LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            if (TCustomForm* form = GetParentForm(this)) {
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
    // Covers only the client area of this very window. Borders, and messages passed up from child
    // windows, go to the default handling.
    if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LoWord(static_cast<uintptr_t>(Message.LParam)) == HTCLIENT) {
        // From strong to weak: a cursor set for the whole screen, that of the child under the
        // mouse, then the control's own. At each step crDefault means that nothing was chosen.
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
    // The capture may be lost without SetMouseCapture, when another window takes it. A control
    // that no longer has it must not go on receiving captured messages.
    if (GCaptureControl && !detail::CaptureControl()) GCaptureControl = nullptr;
    DefaultHandler(Message);
}

void TWinControl::WMIMEStartComposition(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMDestroy(TMessage& Message) {
    // Comes first, while FHandle still names the window that the default procedure needs.
    DefaultHandler(Message);
    // The window may go with its parent's without DestroyHandle: forget it either way.
    FreeDeviceContexts();
    FHandle = nullptr;
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
    // A disabled control cannot keep the focus, so the form moves it away before the window itself
    // is disabled.
    if (!FEnabled && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (FHandle) EnableWindow(FHandle, FEnabled);
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    (void)Message;
    // The same holds for hiding: the focus leaves before the window disappears.
    if (!FVisible && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    // Creates, shows or hides the window as needed, which here takes the place of the repaint in
    // TControl.
    UpdateControlState();
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    // Passes the font down. Children with ParentFont on take it over and, if windowed, notify
    // their own children in turn.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    // Before the notice and the repaint, so the background is erased in the new colour.
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(Message);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    TControl::CMBiDiModeChanged(Message);
    if (FHandle) {
        // Clears only the two bits that depend on the mode and sets them anew, which leaves the
        // other extended styles as they are. Without a window CreateParams does the same later.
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

void TWinControl::CMEnter(TMessage& Message) {
    (void)Message;
    DoEnter();
}

void TWinControl::CMExit(TMessage& Message) {
    (void)Message;
    DoExit();
}

void TWinControl::CMRecreateWnd(TMessage& Message) {
    (void)Message;
    RecreateWnd();
}

// --- TGraphicControl and TCustomControl ------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

// The context is given back while the control still exists, before the members are torn down.
TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

TCanvas* TGraphicControl::GetCanvas() const { return FCanvas.get(); }

void TGraphicControl::Dispatch(TMessage& Message) {
    // PaintControls and PaintTo pass the context in WParam. It has already been moved and clipped
    // to the control, so Paint can draw from (0, 0).
    if (Message.Msg == WM_PAINT && Message.WParam != 0) {
        FCanvas->Lock();
        // Set up before the context is attached, so an exception in AttachPaintDC or Paint still
        // unlocks the canvas.
        ScopeExit done([this] {
            FCanvas->DetachPaintDC();
            FCanvas->Unlock();
        });
        FCanvas->AttachPaintDC(reinterpret_cast<HDC>(Message.WParam));
        Paint();
        return;
    }
    TControl::Dispatch(Message);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() { FCanvas->FreeHandle(); }

TCanvas* TCustomControl::GetCanvas() const { return FCanvas.get(); }

// Empty so that a descendant draws only what it wants; the context is attached around the call in
// PaintWindow.
void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->Lock();
    ScopeExit done([this] {
        FCanvas->DetachPaintDC();
        FCanvas->Unlock();
    });
    // The canvas draws on the context of the running paint cycle, not on one of its own from
    // GetDC, so it stays within the area being repainted.
    FCanvas->AttachPaintDC(DC);
    Paint();
}

// --- TControlCanvas --------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v) {
    if (FControl == v) return;
    // The context belongs to the old control's window and must not serve the new one.
    FreeHandle();
    FControl = v;
}

void TControlCanvas::CreateHandle() {
    // A context already held is kept, so repeated requests do not pile up contexts from GetDC.
    if (!FControl || FDC) return;
    auto* w = dynamic_cast<TWinControl*>(FControl);
    if (w) {
        FDCWindow = w->GetHandle();
        FDC = GetDC(FDCWindow);
    } else {
        TWinControl* p = FControl->GetParent();
        // Without a parent there is no window to draw on, so the canvas stays without a handle and
        // is not listed.
        if (!p) return;
        FDCWindow = p->GetHandle();
        FDC = GetDC(FDCWindow);
        // The parent's window is shared with its other children, so origin and clip narrow the
        // context to this control. They hold its geometry at this moment.
        SetViewportOrgEx(FDC, FControl->GetLeft(), FControl->GetTop());
        IntersectClipRect(FDC, 0, 0, FControl->GetWidth(), FControl->GetHeight());
    }
    GCanvasList.push_back(this);
    SetHandle(FDC);
}

void TControlCanvas::FreeHandle() {
    if (!FDC) return;
    SetHandle(nullptr);
    HDC dc = FDC;
    // Cleared before the release, so a nested call finds nothing left to free and the context is
    // not released twice.
    FDC = nullptr;
    ReleaseDC(IsWindow(FDCWindow) ? FDCWindow : nullptr, dc);
    FDCWindow = nullptr;
    GCanvasList.erase(std::remove(GCanvasList.begin(), GCanvasList.end(), this), GCanvasList.end());
}

void TControlCanvas::AttachPaintDC(HDC DC) {
    // Gives back a context from GetDC first. FDC is then null during painting, which tells
    // DetachPaintDC that the handle is borrowed.
    FreeHandle();
    SetHandle(DC);
}

void TControlCanvas::DetachPaintDC() {
    // A borrowed context is only forgotten, because releasing it is up to the caller. A set FDC
    // means that the canvas has obtained its own in the meantime, and FreeHandle takes care of
    // that one.
    if (!FDC) SetHandle(nullptr);
}

// Called before a window is destroyed, this frees the listed contexts of all canvases, not just
// those of that window. A canvas that needs one again gets a new one through CreateHandle; locked
// ones are in use and are left alone.
void FreeDeviceContexts() {
    // The copy keeps the loop valid while FreeHandle takes entries out of the list.
    const std::vector<TControlCanvas*> list = GCanvasList;
    for (TControlCanvas* c : list)
        if (c->GetLockCount() == 0) c->FreeHandle();
}

}  // namespace vesk
