// Master and managed grids: a group of grids tied by column index into a ring of ManageGrid
// links, with MasterGrid links along the chain.
//
// SetMasterGrid → (unlink: close the old ring) → (link: insert into the master's ring) →
// master's Synchronize → column states, indicator width, fixed columns, bidi mode, LeftCol
// travel around the ring once.

#include <algorithm>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"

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
    if (Value && GetColumns()->GetState() == csDefault) GetColumns()->SetState(csCustomized);
    FState->Master.FManageGrid = Value;
}

void TVeskCustomDBGrid::SetMasterGrid(TVeskCustomDBGrid* Value) {
    if (Value == FState->Master.FMasterGrid) return;
    if (Value) {
        SetStretchMode(false);
        for (TVeskCustomDBGrid* g = Value; g; g = g->FState->Master.FMasterGrid) {
            if (g == this) {
                if (GetComponentState().Contains(csLoading)) return;
                ThrowGridError(SCircularDataLink);
            }
        }
    }
    if (FState->Master.FMasterGrid) {
        TVeskCustomDBGrid* m = FState->Master.FMasterGrid;
        TVeskCustomDBGrid* t = LastFollower(this);
        m->SetManageGrid(t->FState->Master.FManageGrid);
        t->SetManageGrid(this);
        m->RemoveFreeNotification(this);
        FState->Master.FMasterGrid = nullptr;
    }
    if (Value) {
        TVeskCustomDBGrid* t = LastFollower(this);
        if (TVeskCustomDBGrid* x = Value->FState->Master.FManageGrid) {
            t->SetManageGrid(x);
            if (x->FState->Master.FMasterGrid) {
                x->FState->Master.FMasterGrid = t;
                t->FreeNotification(x);
                x->FreeNotification(t);
            }
        } else {
            t->SetManageGrid(Value);
        }
        Value->SetManageGrid(this);
        FState->Master.FMasterGrid = Value;
        Value->FreeNotification(this);
        Value->Synchronize();
    }
}

// The setters called below do not synchronise on their own while the guard is set (they would
// push this follower's not yet written settings back); the ring is walked by the last step.
void TVeskCustomDBGrid::Synchronize() {
    TVeskCustomDBGrid* p = FState->Master.FManageGrid;
    if (!p || p->FState->Master.FSynchronizing) return;
    TRestoreGuard<bool> guard(p->FState->Master.FSynchronizing, true);
    const int n = std::min(GetColumns()->GetCount(), p->GetColumns()->GetCount());
    for (int i = 0; i < n; ++i) {
        TVeskColumn* mine = GetColumns()->GetColumn(i);
        TVeskColumn* theirs = p->GetColumns()->GetColumn(i);
        if (mine->GetExpandable() && theirs->GetExpandable()) theirs->SetExpanded(mine->GetExpanded());
        theirs->SetVisible(mine->GetVisible());
        theirs->SetWidth(mine->GetTrueWidth());
    }
    p->SetIndicatorWidth(FState->Look.FIndicatorWidth);
    p->SetFixedCols(FState->Layout.FFixedCols);
    p->SetBiDiMode(GetBiDiMode());
    p->SetLeftCol(GetLeftCol());
    p->Synchronize();
}

}  // namespace vesk
