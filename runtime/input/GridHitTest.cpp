// The cell under a point, with title rows of object-field columns mapped to the column at the
// row's depth (the title rectangles and expand buttons are drawn and hit-tested in
// render/GridTitles.cpp).

#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

TGridCoord TVeskCustomDBGrid::MouseCoord(int X, int Y) {
    TGridCoord cell = TCustomGrid::MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return cell;
    const int data = RawToDataColumn(cell.X);
    if (data >= 0 && data < GetColumns()->GetCount())
        if (TVeskColumn* c = ColumnAtDepth(GetColumns()->GetColumn(data), cell.Y))
            cell.X = DataToRawColumn(c->GetIndex());
    return cell;
}

}  // namespace vesk
