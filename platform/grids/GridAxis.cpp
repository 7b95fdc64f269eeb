// Axis arithmetic of the grid: everything the geometry of TCustomGrid computes along one axis.
#include "platform/grids/GridTypes.h"

namespace vesk {

// First half of the axis setup, before CalcAxis. The line width and extents are stored ahead of
// the loop because Span works from them.
void CalcFixedAxis(TGridAxisDrawInfo& Axis, Integer LineWidth, Integer FixedCount, Integer FirstCell,
                   Integer CellCount, const std::vector<Integer>* Extents, Integer DefaultExtent) {
    Axis.EffectiveLineWidth = LineWidth;
    Axis.Extents = Extents;
    Axis.DefaultExtent = DefaultExtent;
    Axis.FixedBoundary = 0;
    for (Integer i = 0; i < FixedCount; ++i) Axis.FixedBoundary += Axis.Span(i);
    Axis.FixedCellCount = FixedCount;
    Axis.FirstGridCell = FirstCell;
    Axis.GridCellCount = CellCount;
}

// Needs CalcFixedAxis first, as it counts on from FixedBoundary. With an extent of 100, a fixed
// boundary of 20, a line of 1 and spans of 25, the boundaries run 45, 70, 95, 120. The last is
// over 101, so GridBoundary becomes 100, FullVisBoundary stays 95 and three cells are fully
// visible.
void CalcAxis(TGridAxisDrawInfo& Axis, Integer UseExtent) {
    Axis.GridExtent = UseExtent;
    Axis.GridBoundary = Axis.FixedBoundary;
    Axis.FullVisBoundary = Axis.FixedBoundary;
    // Stays at the first cell even when that cell is too large to fit, so it is always a usable
    // index.
    Axis.LastFullVisibleCell = Axis.FirstGridCell;
    for (Integer i = Axis.FirstGridCell; i < Axis.GridCellCount; ++i) {
        Axis.GridBoundary += Axis.Span(i);
        // The line after the last cell may fall outside: the cell still counts as visible.
        if (Axis.GridBoundary > Axis.GridExtent + Axis.EffectiveLineWidth) {
            Axis.GridBoundary = Axis.GridExtent;
            break;
        }
        Axis.LastFullVisibleCell = i;
        Axis.FullVisBoundary = Axis.GridBoundary;
    }
}

// Fixed cells are searched from 0 and scrolling cells from FirstGridCell, so cells scrolled out of
// view are never hit. A position before the axis or behind its last cell gives -1.
Integer AxisCellAt(const TGridAxisDrawInfo& Axis, Integer Pos) {
    if (Pos < 0) return -1;
    Integer start, stop, line;
    if (Pos < Axis.FixedBoundary) {
        start = 0;
        stop = Axis.FixedCellCount;
        line = 0;
    } else {
        start = Axis.FirstGridCell;
        stop = Axis.GridCellCount;
        line = Axis.FixedBoundary;
    }
    for (Integer i = start; i < stop; ++i) {
        const Integer span = Axis.Span(i);
        if (span == 0) continue;
        line += span;
        if (Pos < line) return i;
    }
    return -1;
}

// Gives -1 for an index out of range, for a cell scrolled away and for one that starts at or
// beyond the extent. A cell that is only partly visible still has a start.
Integer AxisCellStart(const TGridAxisDrawInfo& Axis, Integer Index) {
    if (Index < 0 || Index >= Axis.GridCellCount) return -1;
    Integer pos = 0, start = 0;
    if (Index >= Axis.FixedCellCount) {
        if (Index < Axis.FirstGridCell) return -1;
        pos = Axis.FixedBoundary;
        start = Axis.FirstGridCell;
    }
    for (Integer i = start; i < Index; ++i) {
        pos += Axis.Span(i);
        if (pos >= Axis.GridExtent) return -1;
    }
    return pos < Axis.GridExtent ? pos : -1;
}

// Walks back from Last for as long as the cells fit. With an extent of 100, a fixed boundary of
// 20, a line of 1 and spans of 25, room goes 81, 56, 31, 6, -19, so the answer is Last - 2.
Integer AxisMaxFirstCell(const TGridAxisDrawInfo& Axis, Integer Last) {
    Integer result = Last;
    Integer room = Axis.GridExtent + Axis.EffectiveLineWidth - Axis.FixedBoundary;
    for (Integer i = Last; i >= Axis.FixedCellCount; --i) {
        const Integer span = Axis.Span(i);
        if (span == 0) {
            // Hidden cells before the first shown one cost nothing; stay on a shown cell.
            continue;
        }
        room -= span;
        if (room < 0) {
            // Last is hidden and the first shown cell before it is too large to fit: that cell is
            // taken, not the hidden one.
            if (result == Last && Axis.GetExtent(Last) < 0) result = i;
            break;
        }
        result = i;
    }
    return std::max(result, Axis.FixedCellCount);
}

}  // namespace vesk
