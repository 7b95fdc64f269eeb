// Painting of TCustomGrid.
//
// Paint → CalcDrawInfo → DrawLines over the four areas (fixed/fixed, scrolling columns in the
// fixed rows, fixed columns in the scrolling rows, scrolling/scrolling) → DrawCells over the
// same four areas: for every cell whose rectangle is not empty and meets the clip box, the
// default background (when DefaultDrawing), DrawCell, the fixed cell's edges and the focus
// rectangle → the row-select focus rectangle → the area beyond the last cells → the sizing or
// moving marker when one is showing.
// The focused cell is not painted while the in-place editor covers it.
#include "platform/grids/Grids.h"

#include "platform/graphics/GdiUtils.h"

namespace vesk {

namespace {
// The lines of one area: vertical ones after each column, horizontal ones after each row.
struct TLineArea {
    // The cell at which the walk over the area starts: 0 for a fixed part, the matching FTopLeft
    // coordinate for a scrolling one. Bounds holds the pixels the lines may fill.
    Integer FirstCol, FirstRow;
    TRect Bounds;
};
}  // namespace

void TCustomGrid::Paint() {
    TCanvas* canvas = GetCanvas();
    const bool rtl = UseRightToLeftAlignment();
    // The orientation changes before the clip box is read, so the clip and the cell rectangles
    // computed below are in the same coordinates.
    if (rtl) ChangeGridOrientation(true);
    const TRect clip = canvas->GetClipRect();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridAxisDrawInfo& h = info.Horz;
    const TGridAxisDrawInfo& v = info.Vert;

    // A line that is switched off is still filled, in offColor, because drawCells leaves the line
    // pixels between cells untouched. Horizontal lines are drawn after the vertical ones across
    // the full width of the area, so their colour wins where the two cross.
    auto drawLines = [&](bool doHorz, bool doVert, const TLineArea& area, TColor onColor, TColor offColor) {
        // Vertical lines
        if (h.EffectiveLineWidth > 0) {
            canvas->GetBrush()->SetColor(doVert ? onColor : offColor);
            Integer x = area.Bounds.Left;
            for (Integer c = area.FirstCol; c < FColCount && x < area.Bounds.Right; ++c) {
                const Integer e = h.GetExtent(c);
                // A hidden column moves x by nothing and gets no line. With extents 64, -1, 30 and
                // a line width of 1, lines fall at 64 and 95.
                if (e < 0) continue;
                x += e;
                // The cell is cut off by the edge of the area, so its line would lie outside.
                if (x >= area.Bounds.Right) break;
                canvas->FillRect(TRect(x, area.Bounds.Top, std::min(x + h.EffectiveLineWidth, area.Bounds.Right),
                                       area.Bounds.Bottom));
                x += h.EffectiveLineWidth;
            }
        }
        if (v.EffectiveLineWidth > 0) {
            canvas->GetBrush()->SetColor(doHorz ? onColor : offColor);
            Integer y = area.Bounds.Top;
            for (Integer r = area.FirstRow; r < FRowCount && y < area.Bounds.Bottom; ++r) {
                const Integer e = v.GetExtent(r);
                if (e < 0) continue;
                y += e;
                if (y >= area.Bounds.Bottom) break;
                canvas->FillRect(TRect(area.Bounds.Left, y, area.Bounds.Right,
                                       std::min(y + v.EffectiveLineWidth, area.Bounds.Bottom)));
                y += v.EffectiveLineWidth;
            }
        }
    };

    if (h.EffectiveLineWidth > 0 || v.EffectiveLineWidth > 0) {
        TColor lineColor = clSilver;
        // Silver lines would vanish on a silver grid. Comparing resolved colours also catches a
        // system colour that happens to come out as silver.
        if (ColorToRGB(GetColor()) == ColorToRGB(clSilver)) lineColor = clGray;
        const bool fh = FOptions.Contains(goFixedHorzLine), fv = FOptions.Contains(goFixedVertLine);
        drawLines(fh, fv, {0, 0, TRect(0, 0, h.FixedBoundary, v.FixedBoundary)}, clBlack, FFixedColor);
        drawLines(fh, fv, {FTopLeft.X, 0, TRect(h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary)}, clBlack,
                  FFixedColor);
        drawLines(fh, fv, {0, FTopLeft.Y, TRect(0, v.FixedBoundary, h.FixedBoundary, v.GridBoundary)}, clBlack,
                  FFixedColor);
        drawLines(FOptions.Contains(goHorzLine), FOptions.Contains(goVertLine),
                  {FTopLeft.X, FTopLeft.Y, TRect(h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary)},
                  lineColor, GetColor());
    }

    const TGridRect sel = GetSelection();
    const bool focused = IsActiveControl();
    const bool designing = GetComponentState().Contains(csDesigning);
    // Walks one area cell by cell, stepping over the line width after each cell so that the lines
    // drawn earlier survive. The stop values end the walk but do not trim a rectangle: the last
    // cell in view may reach past stopX or stopY, and DrawCell receives its full size.
    auto drawCells = [&](Integer aCol, Integer aRow, Integer startX, Integer startY, Integer stopX, Integer stopY,
                         TColor color, TGridDrawState includeState) {
        TRect where;
        where.Top = startY;
        for (Integer curRow = aRow; curRow < FRowCount && where.Top < stopY; ++curRow) {
            const Integer rowHeight = v.GetExtent(curRow);
            // A hidden row leaves where.Top alone, so the next row takes its place.
            if (rowHeight < 0) continue;
            where.Bottom = where.Top + rowHeight;
            where.Left = startX;
            for (Integer curCol = aCol; curCol < FColCount && where.Left < stopX; ++curCol) {
                const Integer colWidth = h.GetExtent(curCol);
                if (colWidth < 0) continue;
                where.Right = where.Left + colWidth;
                TRect visible;
                // The cheap tests come first. The clip is a bounding box, so RectVisible then asks
                // about the real clipping region, which can be smaller when several separate parts
                // need painting.
                if (where.Right > where.Left && where.Bottom > where.Top && IntersectRect(visible, where, clip) &&
                    RectVisible(canvas->GetHandle(), where)) {
                    TGridDrawState state = includeState;
                    // Without the input focus no cell carries gdFocused, so the current cell is
                    // then painted like its neighbours.
                    if (focused && curRow == FCurrent.Y && curCol == FCurrent.X) state += gdFocused;
                    if (PointInGridRect(curCol, curRow, sel)) state += gdSelected;
                    if (!state.Contains(gdFocused) || !FOptions.Contains(goEditing) || !FEditorMode || designing) {
                        if (FDefaultDrawing || designing) {
                            // The font is set again for each cell, otherwise the highlight text
                            // colour of a selected cell, or a change made by DrawCell, would carry
                            // over to the next one.
                            canvas->SetFont(GetFont());
                            // The star is set intersection. A selected cell without the focus is
                            // highlighted; the focused one keeps the plain background unless
                            // goDrawFocusSelected or goRowSelect is on.
                            if (state.Contains(gdSelected) &&
                                (!state.Contains(gdFocused) ||
                                 !(FOptions * TGridOptions{goDrawFocusSelected, goRowSelect}).Empty())) {
                                canvas->GetBrush()->SetColor(clHighlight);
                                canvas->GetFont()->SetColor(clHighlightText);
                            } else {
                                canvas->GetBrush()->SetColor(color);
                            }
                            canvas->FillRect(where);
                        }
                        // Called with default drawing off as well; the background is then left to
                        // DrawCell.
                        DrawCell(curCol, curRow, where, state);
                        if (FDefaultDrawing && state.Contains(gdFixed) && GetCtl3D()) {
                            // A copy goes to DrawEdge, because where is still needed for the focus
                            // rectangle and for the start of the next cell.
                            TRect edge = where;
                            DrawEdge(canvas->GetHandle(), edge, BDR_RAISEDINNER, BF_RECT);
                        }
                        // The rectangle is left out when goEditing and goAlwaysShowEditor are both
                        // on; one of them alone does not suppress it. With goRowSelect a single
                        // rectangle round the whole selection is drawn after all cells instead.
                        if (FDefaultDrawing && !designing && state.Contains(gdFocused) &&
                            (FOptions * TGridOptions{goEditing, goAlwaysShowEditor}) !=
                                TGridOptions{goEditing, goAlwaysShowEditor} &&
                            !FOptions.Contains(goRowSelect)) {
                            vesk::DrawFocusRect(canvas->GetHandle(), where);
                        }
                    }
                }
                where.Left = where.Right + h.EffectiveLineWidth;
            }
            where.Top = where.Bottom + v.EffectiveLineWidth;
        }
    };

    drawCells(0, 0, 0, 0, h.FixedBoundary, v.FixedBoundary, FFixedColor, {gdFixed});
    drawCells(FTopLeft.X, 0, h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary, FFixedColor, {gdFixed});
    drawCells(0, FTopLeft.Y, 0, v.FixedBoundary, h.FixedBoundary, v.GridBoundary, FFixedColor, {gdFixed});
    drawCells(FTopLeft.X, FTopLeft.Y, h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary, GetColor(), {});

    if (!designing && FOptions.Contains(goRowSelect) && FDefaultDrawing && focused) {
        TRect focRect;
        GridRectToScreenRect(sel, focRect, false);
        if (rtl) {
            // The canvas is mirrored: give it logical coordinates.
            const Integer w = GetClientWidth();
            // Left and right swap roles so that the rectangle keeps a positive width: in a client
            // width of 200, 150 to 190 becomes 10 to 50.
            focRect = TRect(w - focRect.Right, focRect.Top, w - focRect.Left, focRect.Bottom);
        }
        if (!focRect.IsEmpty()) canvas->DrawFocusRect(focRect);
    }

    // What lies beyond the last cells.
    canvas->GetBrush()->SetColor(GetColor());
    // The right-hand strip stops at the last row in view and the lower strip spans the full width,
    // so together they cover the rest without overlapping.
    if (h.GridBoundary < h.GridExtent) canvas->FillRect(TRect(h.GridBoundary, 0, h.GridExtent, v.GridBoundary));
    if (v.GridBoundary < v.GridExtent) canvas->FillRect(TRect(0, v.GridBoundary, h.GridExtent, v.GridExtent));

    // The marker rectangles below are kept in unmirrored client coordinates, so the orientation
    // has to be restored first.
    if (rtl) ChangeGridOrientation(false);

    // A sizing line or move marker shown while the mouse drags: the repainted part lost it.
    if (FSizingLineDrawn) vesk::InvertRect(canvas->GetHandle(), FSizingLineRect);
    if (FMoveDrawn) vesk::InvertRect(canvas->GetHandle(), FMoveRect);
}

// The sizing line and the move marker are inverted pixels: drawing twice removes them.
void TCustomGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
    if (!HandleAllocated()) return;
    TRect r;
    if (FGridState == gsRowSizing) {
        r = TRect(0, FSizingPos, DrawInfo.Horz.GridBoundary, FSizingPos + 1);
    } else {
        Integer x = FSizingPos;
        if (UseRightToLeftAlignment()) x = GetClientWidth() - x;
        r = TRect(x, 0, x + 1, DrawInfo.Vert.GridBoundary);
    }
    // The rectangle is saved when the line appears. The erasing call inverts that saved one, even
    // if FSizingPos or the layout has changed since; a freshly computed one could miss the old
    // pixels and leave a stray line.
    if (!FSizingLineDrawn) FSizingLineRect = r;
    HDC dc = vesk::GetDC(GetHandle());
    vesk::InvertRect(dc, FSizingLineDrawn ? FSizingLineRect : r);
    vesk::ReleaseDC(GetHandle(), dc);
    FSizingLineDrawn = !FSizingLineDrawn;
}

void TCustomGrid::DrawMove() {
    if (!HandleAllocated()) return;
    // The position is worked out when the marker is about to appear; the call that removes it
    // reuses FMoveRect unchanged.
    if (!FMoveDrawn) {
        Integer pos;
        if (FGridState == gsRowMoving) {
            const TRect r = CellRect(0, FMovePos);
            // The marker sits on the side where the row will land: moving row 2 to 4 marks the
            // bottom of row 4, moving it to 1 marks the top of row 1.
            pos = FMovePos > FMoveIndex ? r.Bottom : r.Top;
            // Five pixels centred on the edge: for pos 50 they run from 48 up to, but not
            // including, 53.
            FMoveRect = TRect(0, pos - 2, GetClientWidth(), pos + 3);
        } else {
            const TRect r = CellRect(FMovePos, 0);
            // In right-to-left layout the following column lies to the left, so the far edge is
            // the left one.
            if (FMovePos > FMoveIndex) pos = UseRightToLeftAlignment() ? r.Left : r.Right;
            else pos = UseRightToLeftAlignment() ? r.Right : r.Left;
            FMoveRect = TRect(pos - 2, 0, pos + 3, GetClientHeight());
        }
    }
    HDC dc = vesk::GetDC(GetHandle());
    vesk::InvertRect(dc, FMoveRect);
    vesk::ReleaseDC(GetHandle(), dc);
    FMoveDrawn = !FMoveDrawn;
}

}  // namespace vesk
