/*
 * Works out rows from scroll messages and typed characters, fills the vertical bar, and routes a
 * press ahead of automatic dragging. Nothing is kept between calls: the list passes in its top
 * row, page and count, and must clamp a scrolled row before using it.
 */
#include "platform/stdctrls/RowList.h"

#include "platform/rtl/SysUtils.h"

namespace vesk::detail {

Integer ScrolledTopRow(TMessage& Message, Integer Top, Integer Page, Integer Count) {
    const TWMScroll s(Message);
    Message.Result = 0;
    switch (s.ScrollCode()) {
    case SB_LINEUP: return Top - 1;
    case SB_LINEDOWN: return Top + 1;
    case SB_PAGEUP: return Top - Page;
    case SB_PAGEDOWN: return Top + Page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return s.Pos();
    case SB_TOP: return 0;
    // Count lies one past the last row and relies on the caller's clamping.
    case SB_BOTTOM: return Count;
    default: return Top;
    }
}

void SetRowScrollBar(TWinControl* Control, Integer Top, Integer Page, Integer Count) {
    if (!Control->HandleAllocated()) return;
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive: 10 rows give 0 to 9, and an empty list gives 0 instead of -1.
    si.nMax = std::max(0, Count - 1);
    si.nPage = static_cast<UINT>(Page);
    si.nPos = Top;
    SetScrollInfo(Control->GetHandle(), SB_VERT, si, true);
}

bool DispatchBeforeAutoDrag(TControl* Control, TMessage& Message) {
    if ((Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONDBLCLK) || Control->GetDragMode() != dmAutomatic ||
        Control->GetDragKind() != dkDrag || Control->Dragging() ||
        Control->GetComponentState().Contains(csDesigning))
        return false;
    // Set before dispatching, so the handler already sees the button as down.
    Control->SetControlState(Control->GetControlState() + csLButtonDown);
    Control->Dispatch(Message);
    return true;
}

Integer FindRowByPrefix(TKeyChar Key, Integer Current, Integer Count, const std::function<String(Integer)>& Text) {
    if (Key <= U' ' || Count == 0) return -1;
    const String typed = Utf8FromCodePoint(Key);
    for (Integer step = 1; step <= Count; ++step) {
        // Current itself comes last: from row 3 of 5 the order is 4, 0, 1, 2, 3.
        const Integer i = (std::max<Integer>(Current, -1) + step) % Count;
        if (StartsText(typed, Text(i))) return i;
    }
    return -1;
}

}  // namespace vesk::detail
