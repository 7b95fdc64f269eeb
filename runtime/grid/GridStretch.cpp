// Stretch mode: the showing columns share the client width in proportion to their base widths,
// within their own and the grid's width limits.
//
// SetStretchMode → SetStretchActive → StretchGrid: avail/base → settle limits (release minimums
// once) → assign widths with running remainders.  ColWidthsChanged copies platform widths back.

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

void TVeskCustomDBGrid::SetStretchMode(bool Value) {
    // A grid with a master grid does not change its stretch mode here.
    if (Value == FState->Stretch.FStretchMode || FState->Master.FMasterGrid) return;
    FState->Stretch.FStretchMode = Value;
    const bool editorShown = GetEditorMode();
    HideEditor();
    if (Value) {
        TCustomGrid::SetScrollBars(ssNone);
        // Stretched columns are meant to fit the window, so the view goes back to the left;
        // SetLeftCol raises the value past fixed columns.
        SetLeftCol(FState->Layout.FIndicatorOffset);
    }
    SetStretchActive();
    // The horizontal bar returns only after SetStretchActive has restored the base widths, and
    // only if FScrollBars asks for it.
    if (!Value)
        TCustomGrid::SetScrollBars(
            FState->Rows.FScrollBars == ssHorizontal || FState->Rows.FScrollBars == ssBoth ? ssHorizontal : ssNone);
    MoveColRow(GetCol(), GetRow(), true, true);
    if (editorShown) ShowEditor();
}

// Stretching needs both the mode and an active link, so this has to run when either changes. On
// the way in, the present widths become the base widths; on the way out, they are put back.
void TVeskCustomDBGrid::SetStretchActive() {
    const bool active = FState->Stretch.FStretchMode && LinkIsActive();
    if (active == FState->Stretch.FStretchActive) return;
    FState->Stretch.FStretchActive = active;
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        if (active) c->SetBaseWidth(c->GetTrueWidth());
        else c->SetWidth(c->GetBaseWidth());
    }
    StretchGrid();
}

void TVeskCustomDBGrid::SetStretchWidthMin(int Value) {
    if (Value < -1) return;
    // -1 means no limit. A minimum above the maximum is lowered to it, which keeps the order that
    // StretchGrid asserts.
    if (Value != -1 && FState->Stretch.FStretchWidthMax != -1 && Value > FState->Stretch.FStretchWidthMax)
        Value = FState->Stretch.FStretchWidthMax;
    if (Value == FState->Stretch.FStretchWidthMin) return;
    FState->Stretch.FStretchWidthMin = Value;
    StretchGrid();
    if (FState->Stretch.FStretchActive) LayoutChanged();
}

void TVeskCustomDBGrid::SetStretchWidthMax(int Value) {
    if (Value < -1) return;
    if (Value != -1 && Value < FState->Stretch.FStretchWidthMin) Value = FState->Stretch.FStretchWidthMin;
    if (Value == FState->Stretch.FStretchWidthMax) return;
    FState->Stretch.FStretchWidthMax = Value;
    StretchGrid();
    if (FState->Stretch.FStretchActive) LayoutChanged();
}

void TVeskCustomDBGrid::StretchGrid() {
    if (!FState->Stretch.FStretchActive || FState->Stretch.FStretching) return;
    TRestoreGuard<bool> guard(FState->Stretch.FStretching, true);
    assert(FState->Stretch.FStretchWidthMin == -1 || FState->Stretch.FStretchWidthMax == -1 ||
           FState->Stretch.FStretchWidthMin <= FState->Stretch.FStretchWidthMax);
    const int line = GetColLineWidth();
    int avail = GetClientWidth();
    if (FState->Frame.FOptions.Contains(dgIndicator)) avail -= FState->Look.FIndicatorWidth + line;
    int64_t base = 0;  // a sum of base widths may pass the int range
    std::vector<TVeskColumn*> showing;
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        if (!c->GetShowing()) continue;
        showing.push_back(c);
        avail -= line;
        base += c->GetBaseWidth();
        c->SetStretchState(swFree);
    }
    if (base <= 0) return;
    bool mayRelease = true;
    bool changed;
    do {
        const int a = avail;
        const int64_t b = base;
        changed = false;
        for (TVeskColumn* c : showing) {
            if (c->GetStretchState() != swFree) continue;
            const int w = static_cast<int>(int64_t(c->GetBaseWidth()) * a / b);
            TStretchState state = swFree;
            int held = 0;
            if (c->GetWidthMin() > -1 && w < c->GetWidthMin()) {
                state = swAtWidthMin;
                held = c->GetWidthMin();
            } else if (c->GetWidthMax() > -1 && w > c->GetWidthMax()) {
                state = swAtWidthMax;
                held = c->GetWidthMax();
            } else if (c->GetWidthMin() == -1 && FState->Stretch.FStretchWidthMin > -1 &&
                       w < FState->Stretch.FStretchWidthMin) {
                state = swAtStretchWidthMin;
                held = FState->Stretch.FStretchWidthMin;
            } else if (c->GetWidthMax() == -1 && FState->Stretch.FStretchWidthMax > -1 &&
                       w > FState->Stretch.FStretchWidthMax) {
                state = swAtStretchWidthMax;
                held = FState->Stretch.FStretchWidthMax;
            }
            if (state != swFree) {
                c->SetStretchState(state);
                avail -= held;
                base -= c->GetBaseWidth();
                changed = true;
            }
        }
        if (mayRelease && base <= 0 && avail > 0) {
            bool released = false;
            for (TVeskColumn* c : showing) {
                const TStretchState s = c->GetStretchState();
                if (s == swAtWidthMin || s == swAtStretchWidthMin) {
                    c->SetStretchState(swFree);
                    base += c->GetBaseWidth();
                    avail += s == swAtWidthMin ? c->GetWidthMin() : FState->Stretch.FStretchWidthMin;
                    released = true;
                }
            }
            changed = released;
            mayRelease = false;
        }
    } while (changed && avail > 0 && base > 0);
    FState->Stretch.FStretchFreeWidth = avail;
    FState->Stretch.FStretchFreeBase = static_cast<int>(std::min<int64_t>(base, INT_MAX));
    for (TVeskColumn* c : showing) {
        int w = 0;
        switch (c->GetStretchState()) {
            case swAtWidthMin: w = c->GetWidthMin(); break;
            case swAtWidthMax: w = c->GetWidthMax(); break;
            case swAtStretchWidthMin: w = FState->Stretch.FStretchWidthMin; break;
            case swAtStretchWidthMax: w = FState->Stretch.FStretchWidthMax; break;
            case swFree:
                if (avail <= 0) {
                    w = FState->Stretch.FStretchWidthMin > -1 ? FState->Stretch.FStretchWidthMin : 0;
                } else if (base <= 0) {
                    w = 0;
                } else {
                    w = static_cast<int>(int64_t(c->GetBaseWidth()) * avail / base);
                    base -= c->GetBaseWidth();
                    avail -= w;
                }
                break;
        }
        if (c->GetWidth() != w) c->SetWidth(w);
    }
}

void TVeskCustomDBGrid::ColWidthsChanged() {
    TCustomGrid::ColWidthsChanged();
    if ((LinkIsActive() || GetColumns()->GetState() == csCustomized) && AcquireLayoutLock()) {
        TCountGuard rowCountLock(FState->Frame.FRowCountLock);
        TLayoutGuard layout(this, AdoptBracket);
        // Raw columns count the indicator, data columns do not, so the offset is subtracted.
        for (int raw = FState->Layout.FIndicatorOffset; raw < GetColCount(); ++raw) {
            const int d = raw - FState->Layout.FIndicatorOffset;
            // The grid can have more raw columns than there are column objects; the extra ones are
            // passed over.
            if (d < GetColumns()->GetCount()) GetColumns()->GetColumn(d)->SetWidth(GetColWidths(raw));
        }
    }
    InvalidateEditor();
    // Raised even when the widths were not copied back above.
    if (OnColumnResize) OnColumnResize(this);
}

}  // namespace vesk
