// Painting of cells.
//
// DrawCell → classify (filler, indicator, title, data) → colours and font
//   filler / indicator → DrawFillerImage / DrawIndicatorImage (GridFixedCells.cpp)
//   title → DrawTitleCell (GridTitles.cpp)
//   data → SwitchCellOrientation (SuppressRTL) → move the data link to the painted row
//          (DrawnRecordOffset) → ColGetText → HighlightCell → grey when disabled → selections →
//          DrawCellContent (CellImage → PaintColumnCell → DrawCellImage / DrawCellText) →
//          DrawDataCell → DrawColumnCell → restore link and orientation → focus rectangle
//   → DrawFixedEdges.
// DefaultDrawColumnCell and DefaultDrawDataCell repeat the default content for handlers.

#include <algorithm>

#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/render/DrawRoutines.h"

namespace vesk {


// Answers for the record the data link stands on now. To ask about another row, move the link
// there first, as DrawCell and DrawIndicatorImage do with TDrawnRecordGuard.
bool TVeskCustomDBGrid::IsRowMultiSelected() {
    if (!(FState->Frame.FOptions.Contains(dgMultiSelect) || FState->Frame.FOptions.Contains(dgInternalSelect)) ||
        !LinkIsActive())
        return false;
    int index;
    return FState->Owned.FBookmarks->Find(GetDataLink()->GetDataSet()->GetBookmarkStr(), index);
}

// Column, row and text are ignored; the bookmark test relies on the link already standing on the
// painted row. A bookmarked row is highlighted even without focus, but only under dgMultiSelect:
// with dgInternalSelect alone it gets slMultiSelected and no highlight from here.
bool TVeskCustomDBGrid::HighlightCell(int, int, const String&, TGridDrawState AState) {
    if (FState->Frame.FOptions.Contains(dgMultiSelect) && LinkIsActive() && !AState.Contains(gdFixed)) {
        int index;
        if (FState->Owned.FBookmarks->Find(GetDataLink()->GetDataSet()->GetBookmarkStr(), index)) return true;
    }
    // While FUpdateLock is not 0, the selected cell loses its highlight unless whole rows are
    // selected.
    return AState.Contains(gdSelected) && (FState->Frame.FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
           (FState->Frame.FUpdateLock == 0 || FState->Frame.FOptions.Contains(dgRowSelect));
}

// AColor and Image are references and AFont is the canvas font itself, so whatever the handler
// changes is used by the drawing that follows in DrawCellContent.
void TVeskCustomDBGrid::PaintColumnCell(const TRect& ARect, int DataCol, TVeskColumn* Column, bool Highlight,
                                        TSelections Selections, TColor& AColor, TFont* AFont, TPersistent*& Image) {
    if (OnPaintColumnCell) OnPaintColumnCell(this, ARect, DataCol, Column, Highlight, Selections, AColor, AFont, Image);
}

void TVeskCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

void TVeskCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TVeskColumn* Column, TGridDrawState State) {
    if (OnDrawColumnCell) OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

// Reads the current record, so the link must be on the wanted row. A column without a field gives
// an empty text.
String TVeskCustomDBGrid::CellSourceText(TVeskColumn* Column) {
    TField* f = Column->GetField();
    if (!f) return {};
    if (Column->GetShowBlob() && f->GetDataType() == ftMemo) return f->GetAsString();
    return f->GetDisplayText();
}

void TVeskCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas* canvas = GetCanvas();
    // During loading only the grid colour is painted; columns, link and handlers are not touched.
    if (GetComponentState().Contains(csLoading)) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(ARect);
        return;
    }
    // Negative values mark the fixed areas. With one indicator column and two title rows, cell (0,
    // 1) becomes (-1, -1), the filler, and cell (1, 2) becomes (0, 0), the first data cell.
    const int dataCol = ACol - FState->Layout.FIndicatorOffset;
    const int dataRow = ARow - FState->Layout.FTitleOffset;
    TRect rect = ARect;
    // The filler spans all title rows.
    if (FState->Layout.FTitleOffset > 1 && dataRow < 0 && dataCol < 0) {
        // Whichever title row is being painted, the whole block is drawn, so the image is centred
        // over all of it. With three title rows, cell (0, 1) reaches from the top of row 0 to the
        // bottom of row 2.
        rect.Top = CellRect(0, 0).Top;
        rect.Bottom = CellRect(0, FState->Layout.FTitleOffset - 1).Bottom;
    }
    int margin = 2;
    if (AState.Contains(gdFixed) && FState->Frame.FOptions.Contains(dgColLines) &&
        FState->Frame.FOptions.Contains(dgRowLines)) {
        // Leaves one pixel on each side for the 3D edge; DrawFixedEdges inflates the rectangle
        // again under the same conditions. Inset 1 plus margin 1 keeps the text 2 pixels from the
        // cell border, as in other cells.
        rect.Inflate(-1, -1);
        margin = 1;
    }
    if (AState.Contains(gdFixed) && dataCol < 0) {
        canvas->GetBrush()->SetColor(dataRow < 0 ? FState->Look.FFillerColor : GetFixedColor());
        canvas->FillRect(rect);
        if (dataRow < 0) DrawFillerImage(rect);
        else DrawIndicatorImage(rect, dataRow);
        // The null column stands for the filler: it looks pressed when a button is down and
        // FPressedColumn is null. Indicator cells beside data fail the InTitleRow test and keep
        // plain edges.
        DrawFixedEdges(canvas, rect, nullptr, true, AState, ARow);
        return;
    }
    if (dataCol < 0 || dataCol >= GetColumns()->GetCount()) return;
    TVeskColumn* column = GetColumns()->GetColumn(dataCol);
    if (!column->GetShowing()) return;
    canvas->SetFont(column->GetFont());
    canvas->GetBrush()->SetColor(AState.Contains(gdFixed) ? GetFixedColor() : column->GetColor());
    if (dataRow < 0) {
        DrawTitleCell(ARow, column, rect, AState);
    } else if (!LinkIsActive()) {
        canvas->FillRect(rect);
    } else {
        {
            const bool switched = column->GetSuppressRTL() && canvas->GetCanvasOrientation() == coRightToLeft;
            if (switched) SwitchCellOrientation(rect, true);
            // Declared before the record guard, so on leaving the block the link is restored first
            // and the orientation second, also when a handler throws. The reference to rect
            // matters: the focus rectangle and edges below need the mirrored position back.
            ScopeExit unswitch([this, switched, &rect] {
                if (switched) SwitchCellOrientation(rect, false);
            });
            // Everything that reads field values or bookmarks for this row must stay inside this
            // block.
            TDrawnRecordGuard drawn(this, dataRow);
            const String text = ColGetText(column, CellSourceText(column), tkDisplay);
            FState->Paint.FCellHighlight = HighlightCell(dataCol, dataRow, text, AState);
            if (FState->Paint.FCellHighlight) {
                canvas->GetBrush()->SetColor(clHighlight);
                canvas->GetFont()->SetColor(clHighlightText);
            }
            // Comes after the highlight colours, so a disabled grid shows grey text even on a
            // highlighted background.
            if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
            FState->Paint.FCellSelections = {};
            // Tested again instead of using FCellHighlight, which is also true for every cell of a
            // bookmarked row.
            if (AState.Contains(gdSelected) && (FState->Frame.FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
                (FState->Frame.FUpdateLock == 0 || FState->Frame.FOptions.Contains(dgRowSelect)))
                FState->Paint.FCellSelections += slCellSelected;
            // The link has been moved to dataRow, so the guard is asked for the record that was
            // active before.
            if (dataRow == drawn.GetRealActiveRecord()) FState->Paint.FCellSelections += slRowSelected;
            if (IsRowMultiSelected()) FState->Paint.FCellSelections += slMultiSelected;
            if (AState.Contains(gdFixed)) FState->Paint.FCellSelections += slCellFixed;
            // Without default drawing neither background nor text is painted here; the handlers
            // below find brush and font already prepared.
            if (FState->Look.FDefaultDrawing) DrawCellContent(rect, dataCol, column, margin, text);
            if (GetColumns()->GetState() == csDefault) DrawDataCell(rect, column->GetField(), AState);
            DrawColumnCell(rect, dataCol, column, AState);
        }
        // Drawn after the block, once mirroring is restored, so that it lies on top of what the
        // handlers painted.
        if (FState->Look.FDefaultDrawing && AState.Contains(gdSelected) &&
            (FState->Frame.FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
            !GetComponentState().Contains(csDesigning) && !FState->Frame.FOptions.Contains(dgRowSelect) &&
            FState->Frame.FUpdateLock == 0) {
            TCustomForm* form = GetParentForm(this);
            // dgAlwaysShowSelection lets an unfocused grid get this far; the frame still needs the
            // grid to be its form's active control.
            if (form && form->GetActiveControl() == this) DrawFocusRect(canvas->GetHandle(), rect);
        }
    }
    DrawFixedEdges(canvas, rect, nullptr, true, AState, ARow);
}

// --- default content of data cells ------------------------------------------------------------
TPersistent* TVeskCustomDBGrid::CellImage(TVeskColumn* Column, std::unique_ptr<TBitmap>& Temp) {
    // The order sets the priority: list image, check box, graphic field. A list image that yields
    // no bitmap falls through to the next choice.
    if (Column->GetImages()) {
        int index = Column->GetImageIndex();
        // Works on a local copy, so a handler changes the index for this cell only; if it throws,
        // the index becomes -1.
        CalcImageIndex(Column, index);
        if (TBitmap* b = Column->GetImage(index, Temp)) return b;
    }
    if (Column->GetCheckBox()) return Column->GetCheckBoxImage(Temp);
    TField* f = Column->GetField();
    if (Column->GetShowBlob() && f && f->GetDataType() == ftGraphic) return f;
    return nullptr;
}

// PaintColumnCell, then the image and (without one, or over a wallpaper) the text.
void TVeskCustomDBGrid::DrawCellContent(const TRect& Rect, int DataCol, TVeskColumn* Column, int Margin,
                                        const String& Text) {
    TCanvas* canvas = GetCanvas();
    // Must live until drawing is finished, because the image returned by CellImage may be held
    // here.
    std::unique_ptr<TBitmap> temp;
    TPersistent* image = CellImage(Column, temp);
    TColor colour = canvas->GetBrush()->GetColor();
    PaintColumnCell(Rect, DataCol, Column, FState->Paint.FCellHighlight, FState->Paint.FCellSelections, colour,
                    canvas->GetFont(), image);
    canvas->GetBrush()->SetColor(colour);
    const TAlignment alignment = Column->GetAlignment();
    const bool rtl = UseRightToLeftAlignmentForField(Column->GetField(), alignment) && !Column->GetSuppressRTL();
    if (image) {
        DrawCellImage(canvas, Rect, image, alignment, rtl, Column->GetVAlignment(), Column->GetImageDraw(),
                      Column->GetImageOffsetX(), Column->GetImageOffsetY(), Column->GetQuickDraw(),
                      Column->GetTransparent());
        // A clear brush stops DrawCellText from filling the background, which would cover the
        // wallpaper.
        if (Column->GetWallpaper()) canvas->GetBrush()->SetStyle(bsClear);
    }
    // Called even for an empty text, since without an image this call also fills the cell
    // background. A handler that sets the image to null therefore gets the text instead.
    if (!image || Column->GetWallpaper())
        DrawCellText(canvas, Rect, Margin, Margin, Text, alignment, rtl, Column->GetEllipsis(), Column->GetWordWrap(),
                     Column->GetVAlignment());
}

// Meant to be called while DrawCell has the link on the painted row: it reads the current record
// and reuses the stored highlight and selections. OnPaintColumnCell fires again through
// DrawCellContent.
void TVeskCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TVeskColumn* Column,
                                              TGridDrawState State) {
    if (!Column) return;
    // Must match the margin DrawCell chose, because Rect arrives already inset for fixed cells
    // with both kinds of lines.
    const int margin = State.Contains(gdFixed) && FState->Frame.FOptions.Contains(dgColLines) &&
                               FState->Frame.FOptions.Contains(dgRowLines)
                           ? 1
                           : 2;
    DrawCellContent(Rect, DataCol, Column, margin, ColGetText(Column, CellSourceText(Column), tkDisplay));
}

// Knows only the field, so column images, check boxes and column text settings play no part. A
// null field still gets its background filled.
void TVeskCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState) {
    const TAlignment alignment = Field ? Field->GetAlignment() : taLeftJustify;
    const String text = Field ? Field->GetDisplayText() : String();
    DrawCellText(GetCanvas(), Rect, 2, 2, text, alignment, UseRightToLeftAlignmentForField(Field, alignment), true,
                 true, tvCenter);
}

// A SuppressRTL column paints left to right inside a mirrored grid: the canvas drops its
// mirroring and right-to-left reading, and the cell moves to its unmirrored place.
void TVeskCustomDBGrid::SwitchCellOrientation(TRect& Rect, bool LeftToRight) {
    TCanvas* canvas = GetCanvas();
    if (LeftToRight) {
        // There is one slot for the saved flags, so calls must come in pairs, true then false, and
        // must not be nested.
        FState->Paint.FSwitchedTextFlags = canvas->GetTextFlags();
        ChangeGridOrientation(false);
        canvas->SetTextFlags(FState->Paint.FSwitchedTextFlags & ~ETO_RTLREADING);
    } else {
        ChangeGridOrientation(true);
        canvas->SetTextFlags(FState->Paint.FSwitchedTextFlags);
    }
    // The same mirroring serves both directions. In a client width of 300, a cell from 40 to 100
    // moves to 200 to 260, and the second call brings it back.
    const int w = GetClientWidth();
    Rect = TRect(w - Rect.Right, Rect.Top, w - Rect.Left, Rect.Bottom);
}

void TVeskCustomDBGrid::WMEraseBkgnd(TMessage& Message) {
    if (FState->Rows.FSkipErase) {
        // The first erase after a resize: the paint that follows covers the client area.
        FState->Rows.FSkipErase = false;
        // A nonzero result tells Windows that the background has been dealt with. The flag is
        // cleared first, so just one erase is skipped.
        Message.Result = 1;
        return;
    }
    TCustomGrid::WMEraseBkgnd(Message);
}

// --- invalidation ---------------------------------------------------------------------------
void TVeskCustomDBGrid::InvalidateRow(int ARow) {
    if (!HandleAllocated()) return;
    const TRect r = BoxRect(0, ARow, GetColCount() - 1, ARow);
    // Takes the row out of the pending update area before adding it again without a request to
    // erase, which avoids flicker.
    ValidateRect(GetHandle(), &r);
    InvalidateRect(GetHandle(), &r, false);
}

// The first matching column is enough, as the whole grid is then repainted; idTileGrid matches
// whatever Mode is asked for. False means nothing was invalidated.
bool TVeskCustomDBGrid::InvalidateTile(TImageDraw Mode) {
    for (TVeskColumn* c : FState->Owned.FShowingColumns) {
        if (c->GetImageDraw() == Mode || c->GetImageDraw() == idTileGrid) {
            Invalidate();
            return true;
        }
    }
    return false;
}


}  // namespace vesk
