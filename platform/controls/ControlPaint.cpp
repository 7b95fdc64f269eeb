// Painting: invalidation, the paint cycle of windowed controls, custom-drawn controls and their
// canvases.
//
// Invalidate:   TControl::Invalidate → the parent window's InvalidateRect over the control;
//               Update → UpdateWindow; Repaint → Invalidate + Update
// Paint cycle:  WM_PAINT → WMPaint → PaintHandler → BeginPaint → PaintWindow (Paint) →
//               PaintControls (graphic children in z order, each clipped to itself) → EndPaint
// Canvases:     TControlCanvas::CreateHandle → GetDC of the control's window (listed, so that
//               FreeDeviceContexts can release them before the window goes) → FreeHandle
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/WindowData.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ScopeExit.h"

namespace vesk {

namespace {
// CreateHandle adds entries and FreeHandle takes them out. The pointers do not own the canvases;
// the canvas destructor calls FreeHandle, so an entry goes before its object does.
std::vector<TControlCanvas*> GCanvasList;  // canvases holding a context from GetDC

// A control's canvas drawing on a paint context for the scope: locked and attached, then
// detached and unlocked.
class TCanvasPaintGuard {
public:
    TCanvasPaintGuard(TControlCanvas& Canvas, HDC DC) : FCanvas(Canvas) {
        // The lock comes before the context is attached. FreeDeviceContexts skips a canvas whose
        // lock count is not zero, so a window destroyed during painting leaves this canvas alone.
        FCanvas.Lock();
        FCanvas.AttachPaintDC(DC);
    }
    // A copy would detach and unlock the same canvas a second time, so copying is ruled out.
    TCanvasPaintGuard(const TCanvasPaintGuard&) = delete;
    TCanvasPaintGuard& operator=(const TCanvasPaintGuard&) = delete;
    ~TCanvasPaintGuard() {
        // Undoes the constructor in reverse order, the handle going while the canvas is still
        // locked. As a destructor it also runs when Paint throws, so the canvas does not keep a
        // context that belongs to the caller.
        FCanvas.DetachPaintDC();
        FCanvas.Unlock();
    }

private:
    TControlCanvas& FCanvas;
};
}  // namespace

void TControl::Invalidate() {
    // HandleAllocated is asked first because GetHandle would create the parent's window just to
    // mark it dirty. A hidden control has nothing on screen to renew, except in the designer,
    // where it is still drawn.
    if (FParent && FParent->HandleAllocated() && (FVisible || FComponentState.Contains(csDesigning))) {
        const TRect r = GetBoundsRect();
        InvalidateRect(FParent->GetHandle(), &r, !FControlStyle.Contains(csOpaque));
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    auto& v = FParent->FControls;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    // Taking the control out and putting it back at one end moves it past all its siblings without
    // changing their order among themselves.
    v.erase(it);
    if (TopMost) v.push_back(this);
    else v.insert(v.begin(), this);
    Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TWinControl::Invalidate() {
    // A null rectangle covers the whole client area. For an opaque control the erase flag is
    // false, as its own painting covers the background.
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
    const Integer saved = SaveDC(DC);
    TPoint old;
    GetViewportOrgEx(DC, &old);
    SetViewportOrgEx(DC, old.X + X, old.Y + Y);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    // With a context in WParam, PaintHandler draws straight to it and skips BeginPaint, so this
    // works for a context that has nothing to do with the control's window.
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& Message) {
    // A context in WParam comes from PaintTo or another caller that owns it; it is neither begun
    // nor ended here.
    if (Message.WParam != 0) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        return;
    }
    TPaintStruct ps;
    HDC dc = BeginPaint(FHandle, ps);
    ScopeExit done([&] { EndPaint(FHandle, ps); });
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    // With First given, painting starts at that child and goes on to those above it. A First that
    // is not a child gives end() and paints nothing.
    auto it = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
    for (; it != FControls.end(); ++it) {
        auto* g = dynamic_cast<TGraphicControl*>(*it);
        if (!g || !(g->FVisible || g->FComponentState.Contains(csDesigning))) continue;
        if (!RectVisible(DC, g->GetBoundsRect())) continue;
        const Integer saved = SaveDC(DC);
        TPoint old;
        GetViewportOrgEx(DC, &old);
        // The child's corner is added to the current origin. With the origin at (10, 10) and a
        // child at (30, 5), the child's (0, 0) lands on (40, 15).
        SetViewportOrgEx(DC, old.X + g->FLeft, old.Y + g->FTop);
        IntersectClipRect(DC, 0, 0, g->FWidth, g->FHeight);
        g->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TWinControl::SetZOrder(bool TopMost) {
    TControl::SetZOrder(TopMost);
    if (FHandle && TopMost) BringWindowToTop(FHandle);
}

void TWinControl::WMPaint(TMessage& Message) { PaintHandler(Message); }

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    if (!FControlStyle.Contains(csOpaque)) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        ::vesk::FillRect(dc, GetClientRect(), FBrush->GetColor());
    }
    // Reports the background as dealt with even for an opaque control, where nothing was filled,
    // so no default erase follows.
    Message.Result = 1;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

TCanvas* TGraphicControl::GetCanvas() const { return FCanvas.get(); }

void TGraphicControl::Dispatch(TMessage& Message) {
    // A WM_PAINT without a context takes the ordinary route, since a control without a window
    // cannot open a paint cycle of its own.
    if (Message.Msg == WM_PAINT && Message.WParam != 0) {
        TCanvasPaintGuard painting(*FCanvas, reinterpret_cast<HDC>(Message.WParam));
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

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
    TCanvasPaintGuard painting(*FCanvas, DC);
    Paint();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v) {
    if (FControl == v) return;
    FreeHandle();
    FControl = v;
}

void TControlCanvas::CreateHandle() {
    if (!FControl || FDC) return;
    auto* w = dynamic_cast<TWinControl*>(FControl);
    if (w) {
        FDCWindow = w->GetHandle();
        FDC = GetDC(FDCWindow);
    } else {
        TWinControl* p = FControl->GetParent();
        if (!p) return;
        FDCWindow = p->GetHandle();
        FDC = GetDC(FDCWindow);
        // The context belongs to the parent's window, so origin and clip are moved to the control.
        // Drawing at (0, 0) then hits the control's own corner and cannot spill onto its
        // neighbours.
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
    FDC = nullptr;
    // The window may already be gone when the canvas lets go, so its handle is passed on only
    // while it still names a window.
    ReleaseDC(IsWindow(FDCWindow) ? FDCWindow : nullptr, dc);
    FDCWindow = nullptr;
    GCanvasList.erase(std::remove(GCanvasList.begin(), GCanvasList.end(), this), GCanvasList.end());
}

void TControlCanvas::AttachPaintDC(HDC DC) {
    FreeHandle();
    SetHandle(DC);
}

void TControlCanvas::DetachPaintDC() {
    if (!FDC) SetHandle(nullptr);
}

void FreeDeviceContexts() {
    // Works on a copy, because FreeHandle erases the canvas from GCanvasList while the loop runs.
    const std::vector<TControlCanvas*> list = GCanvasList;
    for (TControlCanvas* c : list)
        if (c->GetLockCount() == 0) c->FreeHandle();
}

}  // namespace vesk
