// Title hit tests: which title rectangle, header row and expand button lie under a point.
//
// MouseCoord → platform cell → the column at the row's depth (object-field titles).
// CalcTitleRect → master column at the title row → its cell → widened over the master's
//                 descendants in view → stretched down over the title rows below a shallow column.
// HeaderRow → offset below the top of the column's title cell, in header rows.
// PtInExpandButton → MouseCoord → CalcTitleRect → the strip of one scroll-bar width at its end.

#include <algorithm>

#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

TGridCoord TVeskCustomDBGrid::MouseCoord(int X, int Y) {
    TGridCoord cell = TCustomGrid::MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return cell;
    const int data = RawToDataColumn(cell.X);
    if (data >= 0 && data < FColumns->GetCount())
        if (TVeskColumn* c = ColumnAtDepth(FColumns->GetColumn(data), cell.Y)) cell.X = DataToRawColumn(c->GetIndex());
    return cell;
}

TRect TVeskCustomDBGrid::CalcTitleRect(TVeskColumn* Column, int ARow, TVeskColumn*& MasterCol) {
    MasterCol = ColumnAtDepth(Column, ARow);
    if (!MasterCol) return TRect();
    const int raw = DataToRawColumn(MasterCol->GetIndex());
    TRect result;
    if (raw >= GetLeftCol() || raw < FIndicatorOffset + FFixedCols)
        result = CellRect(raw, MasterCol->Depth());
    else
        result = CellRect(GetLeftCol(), std::min(Column->Depth(), ARow));
    const bool rightToLeft = UseRightToLeftAlignment() && GetCanvas()->GetCanvasOrientation() == coLeftToRight;
    // An expanded parent hides its own grid column: the title starts at its first child in view.
    bool fromChild = result.IsEmpty();
    for (int i = Column->GetIndex(); i < FColumns->GetCount(); ++i) {
        if (ColumnAtDepth(FColumns->GetColumn(i), ARow) != MasterCol) break;
        const TRect r = CellRect(DataToRawColumn(i), ARow);
        if (fromChild) {
            if (r.IsEmpty()) continue;
            result = CellRect(DataToRawColumn(i), MasterCol->Depth());
            fromChild = false;
        }
        if (!rightToLeft) {
            if (r.Right == 0) break;
            result.Right = std::max(result.Right, r.Right);
        } else {
            if (r.Left >= GetClientWidth()) break;
            result.Left = r.Left;
        }
    }
    if (Column->Depth() <= ARow && Column->Depth() < GetFixedRows() - 1) {
        TGridDrawInfo info;
        CalcFixedInfo(info);
        result.Bottom = info.Vert.FixedBoundary - info.Vert.EffectiveLineWidth;
    }
    if (Column->GetWidth() > result.Width()) result.Right = result.Left + Column->GetWidth();
    return result;
}

int TVeskCustomDBGrid::HeaderRow(int Y, TVeskColumn* Column) {
    if (!Column || !FOptions.Contains(dgTitleHeaders) || FHeaderRowHeight <= 0) return -1;
    const TRect r = CellRect(DataToRawColumn(Column->GetIndex()), Column->Depth());
    const int offset = Y - r.Top;
    if (offset >= 0 && offset < Column->GetTitle()->GetHeaderRowCount() * FHeaderRowHeight)
        return offset / FHeaderRowHeight;
    return -1;
}

bool TVeskCustomDBGrid::PtInExpandButton(int X, int Y, TVeskColumn*& Column) {
    Column = nullptr;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.Y < 0 || cell.Y >= FTitleOffset || !LinkIsActive() || cell.X < FIndicatorOffset) return false;
    const int data = RawToDataColumn(cell.X);
    if (data >= FColumns->GetCount()) return false;
    const TRect r = CalcTitleRect(FColumns->GetColumn(data), cell.Y, Column);
    if (!Column) return false;
    const int w = GetSystemMetrics(SM_CXHSCROLL);
    const TRect strip = UseRightToLeftAlignment() ? TRect(r.Left, r.Top, r.Left + w, r.Bottom)
                                                  : TRect(r.Right - w, r.Top, r.Right, r.Bottom);
    return Column->GetExpandable() && strip.Contains(TPoint(X, Y)) && HeaderRow(Y, Column) < 0;
}

}  // namespace vesk
