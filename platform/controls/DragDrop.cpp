// Dragging controls inside the application.
//
// BeginDrag → DragBegin: OnStartDrag, the mouse captured by a hidden drag window; Immediate
//   starts moving at once, otherwise once the mouse has gone Threshold pixels from the press
// drag window: WM_MOUSEMOVE → DragTo: the control under the mouse (FindDragTarget) gets
//   DragOver(dsDragLeave) when the mouse leaves it, (dsDragEnter) when it comes, (dsDragMove)
//   while it stays; its Accept picks the cursor (the source's DragCursor, or crNoDrop)
//   WM_LBUTTONUP → DragDone(drop): the last target that accepted gets DragDrop; a drag that
//   never moved hands the release back to the source, so that a press without a drag still
//   clicks; Esc (DragKeyMessage, from the application loop) or WM_CANCELMODE → DragDone(no drop)
// DragDone: dsDragLeave to the target, the capture and cursor back, DoEndDrag on the source
//   (Target nullptr when nothing took the drop).
#include <cstdlib>

#include "platform/controls/Forms.h"

namespace vesk {

namespace detail {
void TrackCursorPos(TPoint ScreenPos);
}

namespace {

struct TDragSession {
    TControl* Source = nullptr;
    bool Moving = false;      // past the threshold
    TPoint Start;             // screen position of the press
    Integer Threshold = 0;
    TControl* Target = nullptr;
    bool Accepted = false;    // what Target answered last
    HWND Window = nullptr;    // holds the capture while the drag lasts
    TCursor SavedCursor = crDefault;
};

TDragSession GDrag;

void DragTo(TPoint At);
void DragDone(bool Drop, TPoint At);

TPoint ScreenPoint(HWND Wnd, LPARAM LParam) { return ClientToScreen(Wnd, PointFromLParam(LParam)); }

void DragWindowProc(TMessage& Message) {
    HWND wnd = GDrag.Window;
    switch (Message.Msg) {
    case WM_MOUSEMOVE: DragTo(ScreenPoint(wnd, Message.LParam)); break;
    case WM_LBUTTONUP: DragDone(true, ScreenPoint(wnd, Message.LParam)); break;
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE: DragDone(false, GetCursorPos()); break;
    case WM_CAPTURECHANGED:
        if (GDrag.Source && GetCapture() != wnd) DragDone(false, GetCursorPos());
        break;
    default: DefWindowProc(wnd, Message); break;
    }
}

bool PastThreshold(TPoint At) {
    return std::abs(At.X - GDrag.Start.X) >= GDrag.Threshold || std::abs(At.Y - GDrag.Start.Y) >= GDrag.Threshold;
}

// Tells Target where the drag is and answers whether it accepts.
bool AskTarget(TControl* Target, TPoint At, TDragState State) {
    bool accept = false;
    const TPoint p = Target->ScreenToClient(At);
    Target->DragOver(GDrag.Source, p.X, p.Y, State, accept);
    return accept;
}

void ShowCursor(bool Accepted) {
    if (!Screen || !GDrag.Source) return;
    Screen->SetCursor(Accepted ? GDrag.Source->GetDragCursor() : crNoDrop);
}

void DragTo(TPoint At) {
    if (!GDrag.Source) return;
    detail::TrackCursorPos(At);
    if (!GDrag.Moving) {
        if (!PastThreshold(At)) return;
        GDrag.Moving = true;
    }
    TControl* target = FindDragTarget(At, false);
    if (target != GDrag.Target) {
        if (GDrag.Target) AskTarget(GDrag.Target, At, dsDragLeave);
        GDrag.Target = target;
        GDrag.Accepted = target && AskTarget(target, At, dsDragEnter);
    } else if (target) {
        GDrag.Accepted = AskTarget(target, At, dsDragMove);
    }
    if (!GDrag.Source) return;  // a handler ended the drag
    ShowCursor(GDrag.Accepted);
}

void DragDone(bool Drop, TPoint At) {
    if (!GDrag.Source) return;
    TDragSession drag = GDrag;
    GDrag = TDragSession{};
    TControl* source = drag.Source;
    source->SetDraggingState(false);
    if (drag.Window) {
        if (GetCapture() == drag.Window) ReleaseCapture();
        DestroyWindow(drag.Window);
    }
    if (Screen) Screen->SetCursor(drag.SavedCursor);
    // A press that never became a drag is an ordinary click after all.
    if (!drag.Moving && Drop && !source->GetComponentState().Contains(csDestroying)) {
        const TPoint p = source->ScreenToClient(At);
        source->Perform(WM_LBUTTONUP, 0, PointToLParam(p));
    }
    TObject* target = nullptr;
    if (drag.Moving && drag.Target) {
        const TPoint p = drag.Target->ScreenToClient(At);
        if (Drop && drag.Accepted) {
            // The drop asks once more where it lands.
            bool accept = false;
            drag.Target->DragOver(source, p.X, p.Y, dsDragMove, accept);
            if (accept) {
                drag.Target->DragDrop(source, p.X, p.Y);
                target = drag.Target;
            }
        } else {
            bool ignored = false;
            drag.Target->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
        }
    }
    const TPoint local = source->ScreenToClient(At);
    source->DoEndDrag(target, local.X, local.Y);
}

}  // namespace

TControl* DragControl() { return GDrag.Source; }

void CancelDrag() { DragDone(false, GetCursorPos()); }

void TControl::SetDraggingState(bool Value) { FDragging = Value; }

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag() {
    if (OnStartDrag) OnStartDrag(this);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

namespace detail {

void DragBegin(TControl* Control, bool Immediate, Integer Threshold) {
    if (GDrag.Source || Control->GetComponentState().Contains(csDesigning)) return;
    GDrag.Source = Control;
    GDrag.Start = GetCursorPos();
    GDrag.Threshold = Threshold >= 0 ? Threshold : (Mouse ? Mouse->GetDragThreshold() : 5);
    GDrag.SavedCursor = Screen ? Screen->GetCursor() : crDefault;
    Control->SetDraggingState(true);
    Control->DoStartDrag();
    if (GDrag.Source != Control) return;  // OnStartDrag ended it
    TCreateParams params;
    params.Style = WS_POPUP;
    GDrag.Window = CreateWindowEx(params, DragWindowProc);
    SetCapture(GDrag.Window);
    if (Immediate) {
        GDrag.Moving = true;
        DragTo(GDrag.Start);
    }
}

void DragEnd(TControl* Control, bool Drop) {
    if (GDrag.Source == Control) DragDone(Drop, GetCursorPos());
}

bool DragKeyMessage(const TMsg& Msg) {
    if (!GDrag.Source || (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN)) return false;
    if (Msg.wParam != VK_ESCAPE) return false;
    CancelDrag();
    return true;
}

}  // namespace detail

}  // namespace vesk
