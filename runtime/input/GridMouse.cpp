// The current column and the column events.
//
// MoveCol → UpdateData → clamp and skip hidden columns → ColExit (guarded) → HideEditor →
// Col := RawCol → ColEnter.
// ColumnMoved (platform drag) → ColumnMoving (may refuse; then move back) → Columns[From].Index
// := To → managed grid → OnColumnMoved.

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

void TVeskCustomDBGrid::MoveCol(int RawCol, int Direction) {
    FDataLink->UpdateData();
    const int first = FIndicatorOffset + FFixedCols;
    if (RawCol >= GetColCount()) RawCol = GetColCount() - 1;
    if (RawCol < first) RawCol = first;
    if (Direction != 0) {
        while (RawCol >= first && RawCol < GetColCount() && GetColWidths(RawCol) <= 0) RawCol += Direction;
        if (RawCol < first || RawCol >= GetColCount()) return;
    }
    if (RawCol == GetCol()) return;
    if (!FInColExit) {
        const int before = GetCol();
        {
            TRestoreGuard<bool> guard(FInColExit, true);
            ColExit();
        }
        if (GetCol() != before) return;
    }
    if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
    TCustomGrid::SetCol(RawCol);
    ColEnter();
}

void TVeskCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (FSynchronizing) return;
    bool accept = true;
    ColumnMoving(FromIndex, ToIndex, accept);
    if (!accept) {
        TRestoreGuard<bool> guard(FSynchronizing, true);
        MoveColumn(ToIndex, FromIndex);
        return;
    }
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    {
        ++FRowCountLock;
        ScopeExit unlock([this] { --FRowCountLock; });
        if (from >= 0 && from < FColumns->GetCount() && to >= 0) FColumns->GetColumn(from)->SetIndex(to);
    }
    {
        TRestoreGuard<bool> guard(FSynchronizing, true);
        if (FManageGrid && std::max(from, to) < FManageGrid->FColumns->GetCount())
            FManageGrid->ColumnMoved(FManageGrid->DataToRawColumn(from), FManageGrid->DataToRawColumn(to));
    }
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TVeskCustomDBGrid::ColumnMoving(int FromIndex, int ToIndex, bool& Accept) {
    if (!Accept || !OnColumnMoving) return;
    try {
        OnColumnMoving(this, RawToDataColumn(FromIndex), RawToDataColumn(ToIndex), Accept);
    } catch (...) {
        Accept = false;
    }
}

void TVeskCustomDBGrid::CellClick(TVeskColumn* Column) {
    if (OnCellClick) OnCellClick(Column);
}
void TVeskCustomDBGrid::TitleClick(TVeskColumn* Column) {
    if (OnTitleClick) OnTitleClick(Column);
}
void TVeskCustomDBGrid::HeaderClick(TVeskColumn* Column, int Index) {
    if (OnHeaderClick) OnHeaderClick(Column, Index);
}
void TVeskCustomDBGrid::IndicatorClick() {
    if (OnIndicatorClick) OnIndicatorClick(this);
}
void TVeskCustomDBGrid::FillerClick() {
    if (OnFillerClick) OnFillerClick(this);
}
void TVeskCustomDBGrid::ColExpand(TVeskColumn* Column) {
    if (OnColExpand) OnColExpand(Column);
}
void TVeskCustomDBGrid::ColEnter() {
    if (OnColEnter) OnColEnter(this);
}
void TVeskCustomDBGrid::ColExit() {
    if (OnColExit) OnColExit(this);
}
void TVeskCustomDBGrid::EditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(this);
}

bool TVeskCustomDBGrid::CanColumnModify(TVeskColumn* Column) {
    TField* f = Column ? Column->GetField() : nullptr;
    return LinkIsActive() && !FReadOnly && f && !Column->GetReadOnly() && f->CanModify();
}

void TVeskCustomDBGrid::ShowPopupEditor(TVeskColumn* Column, int X, int Y) {
    (void)Column;
    (void)X;
    (void)Y;
}

}  // namespace vesk
