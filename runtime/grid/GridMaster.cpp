// Master and managed grids: a group of grids tied by column index into a ring of ManageGrid
// links, with MasterGrid links along the chain.
//
// SetMasterGrid → (unlink: close the old ring) → (link: insert into the master's ring) →
// master's Synchronize → column states, indicator width, fixed columns, bidi mode, LeftCol
// travel around the ring once.

#include <algorithm>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// The last grid of G's run of followers.
TVeskCustomDBGrid* LastFollower(TVeskCustomDBGrid* G) {
    TVeskCustomDBGrid* t = G;
    while (t->GetManageGrid() && t->GetManageGrid()->GetMasterGrid()) t = t->GetManageGrid();
    return t;
}
}  // namespace

void TVeskCustomDBGrid::SetManageGrid(TVeskCustomDBGrid* Value) {
    if (Value == this) Value = nullptr;
    if (Value && FColumns->GetState() == csDefault) FColumns->SetState(csCustomized);
    FManageGrid = Value;
}

void TVeskCustomDBGrid::SetMasterGrid(TVeskCustomDBGrid* Value) {
    if (Value == FMasterGrid) return;
    if (Value) {
        SetStretchMode(false);
        for (TVeskCustomDBGrid* g = Value; g; g = g->FMasterGrid) {
            if (g == this) {
                if (GetComponentState().Contains(csLoading)) return;
                ThrowGridError(SCircularDataLink);
            }
        }
    }
    if (FMasterGrid) {
        TVeskCustomDBGrid* m = FMasterGrid;
        TVeskCustomDBGrid* t = LastFollower(this);
        m->SetManageGrid(t->FManageGrid);
        t->SetManageGrid(this);
        m->RemoveFreeNotification(this);
        FMasterGrid = nullptr;
    }
    if (Value) {
        TVeskCustomDBGrid* t = LastFollower(this);
        if (TVeskCustomDBGrid* x = Value->FManageGrid) {
            t->SetManageGrid(x);
            if (x->FMasterGrid) {
                x->FMasterGrid = t;
                t->FreeNotification(x);
                x->FreeNotification(t);
            }
        } else {
            t->SetManageGrid(Value);
        }
        Value->SetManageGrid(this);
        FMasterGrid = Value;
        Value->FreeNotification(this);
        Value->Synchronize();
    }
}

// The setters called below do not synchronise on their own while the guard is set (they would
// push this follower's not yet written settings back); the ring is walked by the last step.
void TVeskCustomDBGrid::Synchronize() {
    TVeskCustomDBGrid* p = FManageGrid;
    if (!p || p->FSynchronizing) return;
    TRestoreGuard<bool> guard(p->FSynchronizing, true);
    const int n = std::min(FColumns->GetCount(), p->FColumns->GetCount());
    for (int i = 0; i < n; ++i) {
        TVeskColumn* mine = FColumns->GetColumn(i);
        TVeskColumn* theirs = p->FColumns->GetColumn(i);
        if (mine->GetExpandable() && theirs->GetExpandable()) theirs->SetExpanded(mine->GetExpanded());
        theirs->SetVisible(mine->GetVisible());
        theirs->SetWidth(mine->GetTrueWidth());
    }
    p->SetIndicatorWidth(FIndicatorWidth);
    p->SetFixedCols(FFixedCols);
    p->SetBiDiMode(GetBiDiMode());
    p->SetLeftCol(GetLeftCol());
    p->Synchronize();
}

}  // namespace vesk
