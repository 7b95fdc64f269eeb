// Where a control is and how big: bounds, client area, coordinates between a control and its
// parent, and the size constraints.
//
// Resizing:     SetBounds → CheckNewSize (CanResize, constraints, OnConstrainedResize) →
//               UpdateBoundsRect; a windowed control moves its window, which answers WM_SIZE /
//               WM_MOVE → WMSize → Realign of the children → Resize (OnResize)
// Client area:  GetClientRect (the window's, or one estimated from the window styles before a
//               window exists) → GetClientOrigin, ClientToParent / ParentToClient
#include "platform/controls/Controls.h"

#include "platform/controls/WindowData.h"

namespace vesk {

// Copies the fields directly, so OnChange is raised once for all four and the setters' mutual
// adjustment of minimum and maximum does not run.
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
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
// 0 means no limit and a negative value is ignored. The newest value wins over its counterpart:
// with a minimum of 80, setting a maximum of 50 lowers the minimum to 50.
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
void TSizeConstraints::SetMinHeight(Integer v) {
    if (v == FMinHeight || v < 0) return;
    FMinHeight = v;
    // A maximum of 0 is no limit, so it must not be raised to the new minimum.
    if (FMaxHeight > 0 && v > FMaxHeight) FMaxHeight = v;
    Changed();
}
void TSizeConstraints::SetMinWidth(Integer v) {
    if (v == FMinWidth || v < 0) return;
    FMinWidth = v;
    if (FMaxWidth > 0 && v > FMaxWidth) FMaxWidth = v;
    Changed();
}

// Accepts every size. A false result makes CheckNewSize fail, and SetBounds then drops the whole
// change, position included.
bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
    (void)NewWidth;
    (void)NewHeight;
    return true;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// Applies the constraints (and OnConstrainedResize) to a proposed size.
bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
    if (!CanResize(NewWidth, NewHeight)) return false;
    // Local copies, so whatever OnConstrainedResize changes applies to this one resize and leaves
    // FConstraints as it is.
    Integer minW = FConstraints->GetMinWidth(), minH = FConstraints->GetMinHeight();
    Integer maxW = FConstraints->GetMaxWidth(), maxH = FConstraints->GetMaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    // The minimum is applied after the maximum and so wins when a handler lets them cross: a width
    // of 100 with maximum 50 and minimum 70 ends as 70.
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
    return true;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    // Compared after the constraints were applied. Stopping on unchanged bounds also keeps
    // realigning parents and children from calling each other endlessly.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Called before and after the change, to repaint both the place the control leaves and the one
    // it takes.
    Invalidate();
    UpdateBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
    Invalidate();
    RequestAlign();
    if (sized && !FComponentState.Contains(csLoading)) Resize();
}

// Stores the rectangle and nothing more: checks, repainting and realigning are left to the
// callers. The size message handlers also use it to take over what the window reports.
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

// Keeps the difference between outer and client size as measured now: width 200 with client width
// 196, set to 300, gives 304.
void TControl::SetClientWidth(Integer v) { SetBounds(FLeft, FTop, FWidth - GetClientWidth() + v, FHeight); }
void TControl::SetClientHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, FHeight - GetClientHeight() + v); }
void TControl::SetClientSize(TSize s) {
    const TRect c = GetClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Width() + s.cx, FHeight - c.Height() + s.cy);
}

// Adds up the offsets through the parents; a control without a parent counts its own position as
// the origin.
TPoint TControl::GetClientOrigin() {
    if (!FParent) return {FLeft, FTop};
    const TPoint p = FParent->GetClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

// Goes through screen coordinates, so AParent need not be the direct parent. With no parent at all
// the result stays in screen coordinates.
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

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

namespace {
// Client rectangle from the window styles, for a control without a window yet.
TRect EstimateClient(TWinControl* c, const TCreateParams& p) {
    TWndData d;
    d.Style = p.Style;
    d.ExStyle = p.ExStyle;
    // The position does not matter for the client size, so the rectangle starts at zero.
    d.Bounds = Bounds(0, 0, c->GetWidth(), c->GetHeight());
    // Scroll bars asked for by style are counted as visible, so the estimate leaves room for them.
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
    return EstimateClient(this, p);
}

TPoint TWinControl::GetClientOrigin() {
    if (FHandle) return ::vesk::ClientToScreen(FHandle, {0, 0});
    // Without a window the origin is built from the parent's origin, this control's position and
    // the offset that its styles give the client area.
    TPoint base = FParent ? FParent->GetClientOrigin() : TPoint();
    TCreateParams p;
    CreateParams(p);
    TWndData d;
    d.Style = p.Style;
    d.ExStyle = p.ExStyle;
    d.Bars[SB_VERT].Visible = (p.Style & WS_VSCROLL) != 0;
    const TPoint o = d.ClientOrigin();
    return {base.X + FLeft + o.X, base.Y + FTop + o.Y};
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Stored before the window moves, so that WMSize and WMMove find matching bounds and need not
    // store them again.
    UpdateBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
    if (FHandle) {
        // WM_SIZE realigns the children and raises OnResize.
        MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight);
    } else if (sized) {
        // No window means no WM_SIZE, so the children are realigned and OnResize raised here, in
        // the same order as in WMSize.
        Realign();
        if (!FComponentState.Contains(csLoading)) Resize();
    }
    RequestAlign();
}

void TWinControl::WMSize(TMessage& Message) {
    (void)Message;
    if (FHandle) {
        const TRect b = GetWindowBounds(FHandle);
        // Differs when the window was resized by something other than SetBounds; the fields then
        // follow the window.
        if (b != GetBoundsRect()) UpdateBoundsRect(b);
    }
    Realign();
    if (!FComponentState.Contains(csLoading)) Resize();
}

// A pure move leaves the client size alone, so the children are not realigned.
void TWinControl::WMMove(TMessage& Message) {
    (void)Message;
    if (FHandle) {
        const TRect b = GetWindowBounds(FHandle);
        if (b != GetBoundsRect()) UpdateBoundsRect(b);
    }
}

}  // namespace vesk
