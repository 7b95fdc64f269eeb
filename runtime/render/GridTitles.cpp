// Title and header cells.
//
// DrawCell (title row) → DrawTitleCell:
//   CalcTitleRect (master column, span over its children, rows below a shallow column)
//   → header rows: HeaderRect (merged with equal neighbours, visible part) → DrawCellText
//     clipped to the visible part → DrawFixedEdges → line below the header row
//   → title area → pressed offset → expand button → title image → sort marker (placement
//     with dgMarkerAutoAlign) → caption → DrawFixedEdges with the pressed/hot look.
// Hit tests for the mouse and hints: HeaderRow, PtInExpandButton, GetTitleHeight.
// InvalidateTitles repaints the title band.

#include <algorithm>

#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/render/DrawRoutines.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

namespace {
// Cell rectangles come in window coordinates; while a mirrored canvas paints, drawing takes
// logical ones. A cell out of view stays empty.
TRect LogicalCellRect(TCustomGrid* Grid, TCanvas* Canvas, int ACol, int ARow, int ClientWidth) {
    // The callers recognise a cell out of view by its zero edges, so an empty rectangle is
    // returned before mirroring, which would turn its Right from 0 into ClientWidth. For other
    // cells the edges swap sides: in a client area 400 wide, a cell from 300 to 380 becomes 20 to
    // 100.
    TRect r = Grid->CellRect(ACol, ARow);
    if (Canvas->GetCanvasOrientation() == coRightToLeft && !r.IsEmpty())
        r = TRect(ClientWidth - r.Right, r.Top, ClientWidth - r.Left, r.Bottom);
    return r;
}
}  // namespace

// MasterCol is an output. When it comes back null the rectangle holds nothing useful, so callers
// test it first. The rectangle starts as one cell and is then stretched sideways over the children
// and, for a shallow column, downwards.
TRect TVeskCustomDBGrid::CalcTitleRect(TVeskColumn* Column, int ARow, TVeskColumn*& MasterCol) {
    MasterCol = ColumnAtDepth(Column, ARow);
    if (!MasterCol) return {};
    TCanvas* canvas = GetCanvas();
    const int cw = GetClientWidth();
    const int j = DataToRawColumn(MasterCol->GetIndex());
    TRect result;
    // The master's own cell can be used while it is among the fixed columns or not left of the
    // scroll position. With FIndicatorOffset 1, FFixedCols 2 and a left column of 6, raw columns
    // 1, 2 and 6 onwards qualify, while a master at 4 borrows the cell of column 6.
    if (j >= GetLeftCol() || j < FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols)
        result = LogicalCellRect(this, canvas, j, MasterCol->Depth(), cw);
    else  // the master has scrolled out to the left
        result = LogicalCellRect(this, canvas, GetLeftCol(), std::min(Column->Depth(), ARow), cw);
    if (result.IsEmpty()) {
        // An expanded parent takes no pixels of its own: its title starts at its first
        // showing descendant.
        for (int k = MasterCol->GetIndex() + 1; k < GetColumns()->GetCount(); ++k) {
            TVeskColumn* c = GetColumns()->GetColumn(k);
            // Descendants follow their parent directly in index order, so the first column with
            // another master ends the search.
            if (ColumnAtDepth(c, MasterCol->Depth()) != MasterCol) break;
            if (!c->GetShowing()) continue;
            result = LogicalCellRect(this, canvas, DataToRawColumn(k), MasterCol->Depth(), cw);
            if (!result.IsEmpty()) break;
        }
    }
    // In a right-to-left grid whose canvas is not mirrored, the cells are still in window
    // coordinates and later columns lie further left, so the span grows through Left. On a
    // mirrored canvas LogicalCellRect has already swapped the edges and the span grows through
    // Right as usual.
    const bool rtl = UseRightToLeftAlignment() && canvas->GetCanvasOrientation() == coLeftToRight;
    // The walk begins at Column, not at the master, because the starting rectangle already
    // supplies the left end. If that is 50 to 120 and the next two children end at 200 and 280,
    // the title spans 50 to 280.
    for (int i = Column->GetIndex(); i < GetColumns()->GetCount(); ++i) {
        if (ColumnAtDepth(GetColumns()->GetColumn(i), ARow) != MasterCol) break;
        const TRect r = LogicalCellRect(this, canvas, DataToRawColumn(i), ARow, cw);
        // an expanded parent has no cell of its own; its children carry the title
        if (r.IsEmpty() && !GetColumns()->GetColumn(i)->GetShowing()) continue;
        if (!rtl) {
            // A showing column with a zero Right is out of view, and so are the ones after it.
            if (r.Right == 0) break;
            result.Right = std::max(result.Right, r.Right);
        } else {
            if (r.Left >= cw) break;
            result.Left = r.Left;
        }
    }
    // A column shallower than the deepest level owns all title rows below its own.
    if (Column->Depth() <= ARow && Column->Depth() < GetFixedRows() - 1) {
        TGridDrawInfo info;
        CalcFixedInfo(info);
        // The boundary includes the line under the last title row, which must stay outside the
        // title: a boundary of 63 with a line of 1 gives a Bottom of 62.
        result.Bottom = info.Vert.FixedBoundary - info.Vert.EffectiveLineWidth;
    }
    // The title is at least as wide as Column, so a span of 40 for a column of 100 is extended to
    // the right with Left kept.
    if (Column->GetWidth() > result.Width()) result.Right = result.Left + Column->GetWidth();
    return result;
}

// Returns the whole merged cell, including parts scrolled away, and puts the part that may be
// painted in VisibleRect. Index counts from 0 at the top of TitleRect: with rows 18 high and a Top
// of 0, row 2 runs from 36 to 54.
TRect TVeskCustomDBGrid::HeaderRect(TVeskColumn* Column, int Index, const TRect& TitleRect, TRect& VisibleRect) {
    int l = TitleRect.Left, r = TitleRect.Right;
    const int top = TitleRect.Top + Index * FState->Layout.FHeaderRowHeight;
    const int bottom = top + FState->Layout.FHeaderRowHeight;
    const int lw = GetColLineWidth();
    const int firstScrolling = GetLeftCol() - FState->Layout.FIndicatorOffset;
    const int side = Column->GetExpandIndex();
    // Columns before the first scrolling one are fixed or scrolled out, so a merge across that
    // boundary is not one unbroken stretch on screen. With firstScrolling 5, columns 6 and 7 are
    // on the same side, while 1 and 6 are not and add nothing to each other's VisibleRect.
    auto sameSide = [firstScrolling, side](int I) { return (I < firstScrolling) == (side < firstScrolling); };
    VisibleRect = TRect(l, top, r, bottom);
    for (TVeskColumn* n = Column->GetTitle()->HeaderLeft(Index); n; n = n->GetTitle()->HeaderLeft(Index)) {
        l -= n->GetExpandWidth();
        if (n->GetExpanded()) {
            // The columns under an expanded neighbour can lie on both sides of the scroll
            // boundary, so each is tested by itself. Expanded ones among them are skipped because
            // they take up no width of their own.
            for (int k = n->GetExpandIndex(); k > n->GetIndex(); --k) {
                TVeskColumn* c = GetColumns()->GetColumn(k);
                if (sameSide(k) && !c->GetExpanded()) VisibleRect.Left -= c->GetWidth() + lw;
            }
        } else if (sameSide(n->GetIndex())) {
            VisibleRect.Left -= n->GetWidth() + lw;
        }
    }
    for (TVeskColumn* n = Column->GetTitle()->HeaderRight(Index); n; n = n->GetTitle()->HeaderRight(Index)) {
        r += n->GetExpandWidth();
        if (sameSide(n->GetIndex())) VisibleRect.Right += n->GetExpandWidth();
    }
    return TRect(l, top, r, bottom);
}

// Gives the zero-based header row under Y, or -1 for the title area and when headers are off. The
// height test also protects the division below. With a Top of 0 and two rows 18 high, Y 20 gives 1
// and Y 36 gives -1.
int TVeskCustomDBGrid::HeaderRow(int Y, TVeskColumn* Column) {
    if (!Column || !FState->Frame.FOptions.Contains(dgTitleHeaders) || FState->Layout.FHeaderRowHeight <= 0) return -1;
    const TRect r = CellRect(DataToRawColumn(Column->GetIndex()), Column->Depth());
    const int offset = Y - r.Top;
    if (offset >= 0 && offset < Column->GetTitle()->GetHeaderRowCount() * FState->Layout.FHeaderRowHeight)
        return offset / FState->Layout.FHeaderRowHeight;
    return -1;
}

// Column may be set even when the result is false, because it receives the master of the title
// that was hit. Only a true result means that its button is under the point.
bool TVeskCustomDBGrid::PtInExpandButton(int X, int Y, TVeskColumn*& Column) {
    Column = nullptr;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.Y < 0 || cell.Y >= FState->Layout.FTitleOffset || !LinkIsActive() ||
        cell.X < FState->Layout.FIndicatorOffset)
        return false;
    const int dataCol = RawToDataColumn(cell.X);
    if (dataCol >= GetColumns()->GetCount()) return false;
    // Passing cell.Y finds the column that owns the title at that row, so a point above a child
    // can still hit the button of its parent.
    TRect r = CalcTitleRect(GetColumns()->GetColumn(dataCol), cell.Y, Column);
    if (!Column) return false;
    // DrawTitleCell uses the same metric for the button, and the two must stay equal for clicks to
    // match the picture. These are window coordinates, so in a right-to-left grid the button is at
    // the left edge.
    const int w = GetSystemMetrics(SM_CXHSCROLL);
    if (UseRightToLeftAlignment()) r.Right = r.Left + w;
    else r.Left = r.Right - w;
    return Column->GetExpandable() && PtInRect(r, TPoint(X, Y)) && HeaderRow(Y, Column) < 0;
}

// Takes the height of row 0 for every title row: a height of 20 with a line of 1 and two title
// rows gives 42.
int TVeskCustomDBGrid::GetTitleHeight() { return (GetRowHeights(0) + GetRowLineWidth()) * FState->Layout.FTitleOffset; }

void TVeskCustomDBGrid::InvalidateTitles() {
    if (!HandleAllocated() || !FState->Frame.FOptions.Contains(dgTitles)) return;
    TGridDrawInfo info;
    CalcFixedInfo(info);
    const TRect r(0, 0, GetWidth(), info.Vert.FixedBoundary);
    // The background is not erased first, since title cells fill their own.
    InvalidateRect(GetHandle(), &r, false);
}

// Paints the title of the master column, which may reach far beyond the cell asked for. ARect is
// used only when there is no master.
void TVeskCustomDBGrid::DrawTitleCell(int ARow, TVeskColumn* Column, TRect& ARect, TGridDrawState& AState) {
    TCanvas* canvas = GetCanvas();
    const bool lines = FState->Frame.FOptions.Contains(dgColLines) && FState->Frame.FOptions.Contains(dgRowLines);
    // With both kinds of lines the rectangles below are shrunk by one pixel, so a fixed cell uses
    // a margin of 1 and its text still starts 2 pixels in.
    const int margin = AState.Contains(gdFixed) && lines ? 1 : 2;
    TVeskColumn* master = nullptr;
    TRect titleRect = CalcTitleRect(Column, ARow, master);
    if (!master) {
        canvas->FillRect(ARect);
        return;
    }
    TVeskColumnTitle* title = master->GetTitle();
    HDC dc = canvas->GetHandle();

    if (FState->Frame.FOptions.Contains(dgTitleHeaders)) {
        const int lineWidth = GetGridLineWidth();
        const bool fine = FState->Look.FFixedStyle == fsFine || FState->Look.FFixedStyle == fsMild;
        const int count = title->GetHeaderRowCount();
        for (int i = 0; i < count; ++i) {
            TRect visible;
            TRect textRect = HeaderRect(master, i, titleRect, visible);
            if (FState->Frame.FOptions.Contains(dgRowLines)) {
                textRect.Bottom -= lineWidth;
                visible.Bottom -= lineWidth;
            }
            if (lines) {
                textRect.Inflate(-1, -1);
                visible.Inflate(-1, -1);
            }
            canvas->SetFont(FState->Owned.FHeaderFont.get());
            canvas->GetBrush()->SetColor(FState->Look.FHeaderColor);
            {
                // Centred over the whole merged cell, so the caption stays put while scrolling.
                dc = canvas->GetHandle();
                // The clip must be gone before DrawFixedEdges runs, so the device context is
                // restored at the end of this block.
                const int saved = SaveDC(dc);
                ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
                IntersectClipRect(dc, visible.Left, visible.Top, visible.Right, visible.Bottom);
                DrawCellText(canvas, textRect, margin, margin, title->GetHeaderRows(i), taCenter, IsRightToLeft(),
                             true, true, tvCenter);
            }
            DrawFixedEdges(canvas, visible, nullptr, false, AState, ARow);
            if (FState->Frame.FOptions.Contains(dgRowLines)) {
                // The line below a header row is not one of the platform grid's lines.
                for (int k = 1; k <= lineWidth; ++k) {
                    visible.Bottom += 1;
                    // Bottom has already moved when the first pixel is skipped, so the remaining
                    // lines keep their places. With a line width of 1, these two styles draw no
                    // line here.
                    if (k == 1 && fine) continue;
                    DrawEdge(canvas->GetHandle(), visible, BDR_RAISEDOUTER, BF_BOTTOM);
                }
            }
        }
        // From here on titleRect is only the area below the header rows, and the button, image,
        // marker, caption and edges are all placed in it.
        titleRect.Top += count * FState->Layout.FHeaderRowHeight;
    }

    canvas->SetFont(title->GetFont());
    canvas->GetBrush()->SetColor(title->GetColor());
    if (lines) titleRect.Inflate(-1, -1);
    canvas->FillRect(titleRect);
    const bool pressed = FState->Buttons.FButtonPressed && FState->Buttons.FPressedColumn == master;
    // Shifted after the fill, so the background stays put and only the contents move. The shift is
    // taken back before the edges are drawn.
    if (pressed) titleRect.Offset(1, 1);
    const int colMargin = GetGridStyle()->GetTitleColMargin();
    TRect textRect = titleRect;
    textRect.Left += colMargin;
    textRect.Right -= colMargin;

    const int buttonWidth = GetSystemMetrics(SM_CXHSCROLL);
    // The button is left out when it would use up all the room for text. For a title from 0 to 100
    // with a column margin of 1 and a button of 17, the text ends at 82 and the button fills 82 to
    // 100.
    if (textRect.Width() > buttonWidth && master->GetExpandable()) {
        textRect.Right -= buttonWidth;
        TRect button = titleRect;
        button.Left = textRect.Right;
        dc = canvas->GetHandle();
        const int saved = SaveDC(dc);
        ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
        canvas->FillRect(button);
        IntersectClipRect(dc, button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1);
        const bool mirrored = canvas->GetCanvasOrientation() == coRightToLeft;
        // The arrow points where the children will go: away from the parent when collapsed.
        const bool pointRight = master->GetExpanded() == mirrored;
        DrawFrameControl(dc, button, DFC_SCROLL, (pointRight ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT) | DFCS_FLAT);
    }

    const int imageIndex = title->GetImageIndex();
    if (FState->Refs.FTitleImages && imageIndex >= 0 && imageIndex < FState->Refs.FTitleImages->GetCount()) {
        TRect imageRect = textRect;
        textRect.Left += FState->Refs.FTitleImages->GetWidth() + 2;
        // Keeps a wide image inside the title. In that case textRect.Left passes its Right, the
        // rectangle counts as empty, and the marker and caption are skipped.
        imageRect.Right = std::min(imageRect.Right, textRect.Left);
        DrawImageListImage(FState->Refs.FTitleImages, canvas, imageRect, imageRect.Left + margin,
                           (imageRect.Top + imageRect.Bottom) / 2 - FState->Refs.FTitleImages->GetHeight() / 2,
                           imageIndex, false);
    }

    TImageList* markers = GetMarkers();
    const int markerIndex = title->GetMarkerIndex();
    if (markers && markerIndex >= 0 && markerIndex < markers->GetCount() && !textRect.IsEmpty()) {
        TRect markerRect = textRect;
        textRect.Right -= markers->GetWidth() + 2;
        markerRect.Left = std::max(textRect.Right, markerRect.Left + (margin == 2 ? 2 : 0));
        const TAlignment alignment = title->GetAlignment();
        if (FState->Frame.FOptions.Contains(dgMarkerAutoAlign) && alignment != taRightJustify) {
            // The marker follows the caption's widest line.
            const int tw = MaxLineWidth(title->GetCaption(), canvas);
            const int x = alignment == taLeftJustify
                              ? textRect.Left + tw + 2 * margin + 1
                              : textRect.Left + (textRect.Right - textRect.Left) / 2 + tw / 2 + margin + 1;
            if (x < textRect.Right) {
                // Trimming both sides equally keeps a centred caption in place. For a textRect
                // from 0 to 100, a text width of 40 and a margin of 1, x is 50 + 20 + 1 + 1 = 72,
                // so the caption gets 28 to 72, still centred on 50, and the marker starts at 72.
                if (alignment == taCenter) textRect.Left += textRect.Right - x;
                textRect.Right = x;
                markerRect.Left = x;
            }
        }
        DrawImageListImage(markers, canvas, markerRect, markerRect.Left + 2 - margin,
                           (markerRect.Top + markerRect.Bottom) / 2 - markers->GetHeight() / 2, markerIndex, false);
    }

    if (!textRect.IsEmpty())
        DrawCellText(canvas, textRect, margin, margin, title->GetCaption(), title->GetAlignment(), IsRightToLeft(),
                     title->GetEllipsis(), title->GetWordWrap(), title->GetVAlignment());
    if (pressed) titleRect.Offset(-1, -1);
    DrawFixedEdges(canvas, titleRect, master, true, AState, ARow);
    // AState belongs to the caller, which sees the cell without gdFixed afterwards, except when
    // there was no master.
    AState.Exclude(gdFixed);
}

}  // namespace vesk
