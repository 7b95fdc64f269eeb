// The splitter. A press finds the control beside it (same alignment, touching the splitter's
// leading edge) and the largest size the parent leaves; moves propose a size, clamped to
// MinSize and that maximum, then asked of OnCanResize; the release (or, with rsUpdate, every
// accepted move) applies it.
#include "platform/extctrls/Splitter.h"

#include <algorithm>

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TSplitter);

const TEnumInfo kResizeStyleInfo("TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"});

namespace {
// True when dragging changes a width, which is when the bar itself stands upright.
bool Horizontal(TAlign a) { return a == alLeft || a == alRight; }
}  // namespace

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    FAlign = alLeft;
    FWidth = 3;
    FHeight = 100;
    FColor = clBtnFace;
    FParentColor = true;
    FCursor = crHSplit;
}

void TSplitter::SetBeveled(bool v) {
    if (FBeveled == v) return;
    FBeveled = v;
    Invalidate();
}

void TSplitter::UpdateCursor() {
    // Only the two splitter cursors are swapped; any other cursor set on the splitter stays.
    if (FCursor == crHSplit || FCursor == crVSplit) SetCursor(Horizontal(FAlign) ? crHSplit : crVSplit);
}

void TSplitter::RequestAlign() {
    TGraphicControl::RequestAlign();
    UpdateCursor();
}

// The inherited handling goes first. A drag still open afterwards without the mouse capture was
// interrupted, and it ends here without applying the pending size; sizes rsUpdate has already
// applied stay.
void TSplitter::Dispatch(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE) {
        if (FSizing && !GetMouseCapture()) StopSizing();
    }
}

void TSplitter::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (!FBeveled) return;
    // The edge moves one pixel in across the bar and two pixels out past its ends, so the end
    // lines fall outside the splitter and only the long sides show.
    if (Horizontal(FAlign)) r.Inflate(-1, 2);
    else r.Inflate(2, -1);
    DrawEdge(c->GetHandle(), r, BDR_RAISEDINNER, BF_RECT);
}

// Probes the pixel just outside the splitter, halfway along it. An alLeft splitter at left 100,
// top 0 and height 200 looks at (99, 100). The first visible control with the same alignment that
// covers the point is taken; without a parent, a match or a side alignment the result is nullptr
// and no drag starts.
TControl* TSplitter::FindResizeControl() const {
    if (!FParent) return nullptr;
    TPoint p;
    switch (FAlign) {
    case alLeft: p = {FLeft - 1, FTop + FHeight / 2}; break;
    case alRight: p = {FLeft + FWidth, FTop + FHeight / 2}; break;
    case alTop: p = {FLeft + FWidth / 2, FTop - 1}; break;
    case alBottom: p = {FLeft + FWidth / 2, FTop + FHeight}; break;
    default: return nullptr;
    }
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (c == this || !c->GetVisible() || c->GetAlign() != FAlign) continue;
        if (c->GetBoundsRect().Contains(p)) return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    FControl = FindResizeControl();
    if (!FControl) return;
    FDownPos = {X, Y};
    // What the parent's other controls of the same orientation leave, less MinSize for the
    // client part.
    const bool horz = Horizontal(FAlign);
    // The splitter is counted in the loop too, being aligned the same way. With a client width of
    // 600, MinSize 30, a splitter of 3 and another aligned panel of 100, the control may grow to
    // 600 - 30 - 3 - 100 = 467.
    FMaxSize = (horz ? FParent->GetClientWidth() : FParent->GetClientHeight()) - FMinSize;
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (c == FControl || !c->GetVisible()) continue;
        const TAlign a = c->GetAlign();
        if (horz ? Horizontal(a) : (a == alTop || a == alBottom)) FMaxSize -= horz ? c->GetWidth() : c->GetHeight();
    }
    FOldSize = FNewSize = horz ? FControl->GetWidth() : FControl->GetHeight();
    // std::clamp in ProposedSize needs a maximum that is not below the minimum, which a small
    // parent would otherwise give.
    FMaxSize = std::max(FMaxSize, FMinSize);
    FSizing = true;
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) ToggleLine();
}

// Right and bottom controls grow as the mouse moves towards smaller coordinates, hence the
// reversed differences. For alLeft, a press at X 1 on a control 150 wide and a move to X 41
// propose 190. The base is FOldSize, which UpdateControlSize renews after each applied step.
Integer TSplitter::ProposedSize(Integer X, Integer Y) const {
    Integer delta = 0;
    switch (FAlign) {
    case alLeft: delta = X - FDownPos.X; break;
    case alRight: delta = FDownPos.X - X; break;
    case alTop: delta = Y - FDownPos.Y; break;
    case alBottom: delta = FDownPos.Y - Y; break;
    default: break;
    }
    return std::clamp(FOldSize + delta, FMinSize, FMaxSize);
}

bool TSplitter::CanResize(Integer& NewSize) {
    bool accept = true;
    // The handler may change NewSize as well as refuse it; without a handler every size is
    // accepted.
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

bool TSplitter::DoCanResize(Integer& NewSize) {
    const bool ok = CanResize(NewSize);
    // Snapping comes after the handler, which therefore sees MinSize and not 0. With MinSize 30 a
    // drag down to 12 is clamped to 30, and AutoSnap then makes it 0.
    if (ok && NewSize <= FMinSize && FAutoSnap) NewSize = 0;
    return ok;
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FSizing || !FControl) return;
    Integer size = ProposedSize(X, Y);
    if (size == FNewSize || !DoCanResize(size)) return;
    const bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
    if (line) ToggleLine();
    FNewSize = size;
    if (FResizeStyle == rsUpdate) UpdateControlSize();
    // Has to follow the change of FNewSize, from which the new place of the bar is worked out.
    if (line) ToggleLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FSizing) return;
    // The bar goes before anything is resized, because inverting restores the parent only while
    // the pixels beneath are unchanged.
    if (FLineShown) ToggleLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::StopSizing() {
    // Still shown only when the drag was interrupted; a normal release has already taken it away.
    if (FLineShown) ToggleLine();
    FSizing = false;
    FControl = nullptr;
}

void TSplitter::UpdateControlSize() {
    // A click without a move, or a size rsUpdate has already applied, ends here and does not call
    // OnMoved.
    if (!FControl || FNewSize == FOldSize) return;
    TControl* c = FControl;
    FParent->DisableAlign();
    {
        // Alignment is enabled again when this block ends, even by an exception, and before the
        // control's size is read back below.
        ScopeExit enable([this] { FParent->EnableAlign(); });
        switch (FAlign) {
        case alLeft: c->SetWidth(FNewSize); break;
        case alTop: c->SetHeight(FNewSize); break;
        // Left moves along with the width so that the right edge stays: left 500 and width 100
        // become left 480 and width 120, both ending at 600. The bottom case does the same with
        // the top edge.
        case alRight: c->SetBounds(c->GetLeft() + c->GetWidth() - FNewSize, c->GetTop(), FNewSize, c->GetHeight()); break;
        case alBottom: c->SetBounds(c->GetLeft(), c->GetTop() + c->GetHeight() - FNewSize, c->GetWidth(), FNewSize); break;
        default: break;
        }
        FParent->Realign();
    }
    // Constraints of the control may have kept it from taking the size.
    FOldSize = FNewSize = Horizontal(FAlign) ? c->GetWidth() : c->GetHeight();
    Moved();
}

void TSplitter::Moved() {
    if (OnMoved) OnMoved(this);
}

// Where the splitter will go: an inverted bar on the parent, drawn twice to take it away.
void TSplitter::ToggleLine() {
    if (!FParent || !FParent->HandleAllocated()) return;
    // The rectangle is worked out only when the bar appears; hiding inverts the stored one, so it
    // matches even if FNewSize has changed since. Growing a right-aligned control by 40 puts the
    // bar 40 to the left.
    if (!FLineShown) {
        const Integer delta = FNewSize - FOldSize;
        FLineRect = GetBoundsRect();
        switch (FAlign) {
        case alLeft: FLineRect.Offset(delta, 0); break;
        case alRight: FLineRect.Offset(-delta, 0); break;
        case alTop: FLineRect.Offset(0, delta); break;
        case alBottom: FLineRect.Offset(0, -delta); break;
        default: break;
        }
    }
    // The bar is drawn on the parent's window because it lies outside the splitter's own bounds
    // during a drag.
    HWND wnd = FParent->GetHandle();
    HDC dc = GetDC(wnd);
    InvertRect(dc, FLineRect);
    ReleaseDC(wnd, dc);
    FLineShown = !FLineShown;
}

// These defaults repeat the constructor's alignment and the field initializers, and have to change
// with them.
VESK_PUBLISH(TSplitter) {
    publish::Control(Prop, alLeft);
    publish::ColorAndFont(Prop, clBtnFace, true);
    Prop.Boolean("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap).Default(true);
    Prop.Boolean("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled).Default(false);
    Prop.Integer("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
    Prop.Enum("ResizeStyle", kResizeStyleInfo, &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle)
        .Default(rsPattern);
    Prop.Event("OnCanResize", &TSplitter::OnCanResize);
    Prop.Event("OnMoved", &TSplitter::OnMoved);
}

}  // namespace vesk
