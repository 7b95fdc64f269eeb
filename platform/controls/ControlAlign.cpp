// Alignment of the children inside a windowed control (Align and Anchors).
//
// Flow:         SetAlign / SetAnchors / a child's SetBounds → RequestAlign → parent's Realign
//               (held while DisableAlign is in force, done at EnableAlign) → AdjustClientRect
//               → AlignControls: top, bottom, left, right and client children, each group in
//               its on-screen order, each child taking its strip of the remaining rectangle;
//               a second pass settles what the first one moved
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/rtl/ScopeExit.h"

namespace vesk {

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
    default: if (old != alNone) FAnchors = {akLeft, akTop}; break;
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
    if (FAnchors == v) return;
    FAnchors = v;
    FAnchorParentSize = {-1, -1};
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || FComponentState.Contains(csLoading) || FComponentState.Contains(csDestroying)) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    FControlState.Exclude(csAlignmentNeeded);
    {
        TLevelGuard disabled(FAlignLevel);  // DisableAlign for the pass, without realigning after it
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(nullptr, r);
    }
    if (FControlState.Contains(csAlignmentNeeded)) {
        FControlState.Exclude(csAlignmentNeeded);
        // A second pass settles what the first one moved; it changes nothing more.
        TLevelGuard disabled(FAlignLevel);
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(nullptr, r);
        FControlState.Exclude(csAlignmentNeeded);
    }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    (void)AControl;
    auto visible = [](TControl* c) { return c->FVisible || c->FComponentState.Contains(csDesigning); };
    auto place = [&](TAlign a) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == a && visible(c)) list.push_back(c);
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
            const Integer w = std::max(0, Rect.Width()), h = std::max(0, Rect.Height());
            switch (a) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, w, c->FHeight);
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
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);

    // Anchored controls keep their distances to the sides they are anchored to.
    const TRect client = GetClientRect();
    for (TControl* c : FControls) {
        if (c->FAlign != alNone) continue;
        const TSize now{client.Width(), client.Height()};
        if (c->FAnchorParentSize.cx < 0) {
            c->FAnchorParentSize = now;
            continue;
        }
        const Integer dw = now.cx - c->FAnchorParentSize.cx, dh = now.cy - c->FAnchorParentSize.cy;
        if (dw == 0 && dh == 0) continue;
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
        c->FAnchorParentSize = now;
    }
}

}  // namespace vesk
