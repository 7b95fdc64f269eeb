// The grid's value types and the arithmetic of one axis (columns across, rows down).
//
// An axis is a run of cells, each with an extent in pixels and followed by a grid line of the
// axis's effective line width. The first FixedCellCount cells never scroll; the scrolling ones
// are shown from FirstGridCell on. A negative extent hides its cell: it takes no pixels and has
// no line after it.
#pragma once

#include <vector>

#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

namespace vesk {

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption, 15>;
struct TEnumInfo;
extern const TEnumInfo kGridOptionInfo;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem, 3>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
using TGridScrollDirection = TSet<TGridScrollDirectionItem, 4>;

enum TEditStyle { esSimple, esEllipsis, esPickList };

struct TGridCoord {
    Integer X = 0;
    Integer Y = 0;
    constexpr TGridCoord() = default;
    constexpr TGridCoord(Integer x, Integer y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, bounds inclusive.
struct TGridRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    constexpr TGridRect() = default;
    constexpr TGridRect(Integer l, Integer t, Integer r, Integer b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TGridCoord TopLeft() const { return {Left, Top}; }
    constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
    friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

constexpr bool PointInGridRect(Integer Col, Integer Row, const TGridRect& R) {
    return Col >= R.Left && Col <= R.Right && Row >= R.Top && Row <= R.Bottom;
}

// The smallest block holding both corners.
constexpr TGridRect GridRect(TGridCoord A, TGridCoord B) {
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

struct TGridAxisDrawInfo {
    Integer EffectiveLineWidth = 0;
    Integer FixedBoundary = 0;        // end of the fixed cells, their lines included
    Integer GridBoundary = 0;         // end of the cells in view (clipped to GridExtent)
    Integer GridExtent = 0;           // the client extent
    Integer LastFullVisibleCell = 0;  // last scrolling cell that fits entirely
    Integer FullVisBoundary = 0;      // end of that cell, its line included
    Integer FixedCellCount = 0;
    Integer FirstGridCell = 0;
    Integer GridCellCount = 0;
    // Extents of the cells; empty means every cell has DefaultExtent.
    const std::vector<Integer>* Extents = nullptr;
    Integer DefaultExtent = 0;

    Integer GetExtent(Integer Index) const {
        if (Extents && Index >= 0 && Index < static_cast<Integer>(Extents->size()))
            return (*Extents)[static_cast<size_t>(Index)];
        return DefaultExtent;
    }
    // Pixels the cell takes with its line; a hidden cell takes none.
    Integer Span(Integer Index) const {
        const Integer e = GetExtent(Index);
        return e < 0 ? 0 : e + EffectiveLineWidth;
    }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// Fills the fixed part of an axis: line width, fixed boundary and the cell counts.
void CalcFixedAxis(TGridAxisDrawInfo& Axis, Integer LineWidth, Integer FixedCount, Integer FirstCell,
                   Integer CellCount, const std::vector<Integer>* Extents, Integer DefaultExtent);
// Completes an axis for a client extent: grid boundary and the last cell that fits.
void CalcAxis(TGridAxisDrawInfo& Axis, Integer UseExtent);
// The cell at a position, or -1 (positions on a line belong to the cell before it).
Integer AxisCellAt(const TGridAxisDrawInfo& Axis, Integer Pos);
// Start of a cell in client pixels, or -1 when it is not in view (scrolled away or beyond the
// extent).
Integer AxisCellStart(const TGridAxisDrawInfo& Axis, Integer Index);
// The smallest first scrolling cell that still shows the cell Last at the far edge.
Integer AxisMaxFirstCell(const TGridAxisDrawInfo& Axis, Integer Last);

}  // namespace vesk
