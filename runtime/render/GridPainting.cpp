// Painting of cells.
//
// DrawCell → classify (filler, indicator, title, data) → colours and font → data cells move the
// data link to the painted row (DrawnRecordOffset) → ColGetText → HighlightCell → selections →
// PaintColumnCell → text → DrawDataCell / DrawColumnCell → restore → focus rectangle;
// fixed cells end in DrawFixedEdges.

#include <algorithm>

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

namespace {
UINT AlignFlags(TAlignment Alignment, TVAlignment VAlignment, bool RightToLeft, bool Ellipsis, bool WordWrap) {
    UINT flags = DT_NOPREFIX;
    switch (Alignment) {
        case taRightJustify: flags |= RightToLeft ? DT_LEFT : DT_RIGHT; break;
        case taCenter: flags |= DT_CENTER; break;
        default: flags |= RightToLeft ? DT_RIGHT : DT_LEFT; break;
    }
    if (!WordWrap) {
        flags |= DT_SINGLELINE;
        flags |= VAlignment == tvTopJustify ? DT_TOP : VAlignment == tvBottomJustify ? DT_BOTTOM : DT_VCENTER;
    } else {
        flags |= DT_WORDBREAK;
    }
    if (Ellipsis) flags |= DT_END_ELLIPSIS;
    if (RightToLeft) flags |= DT_RTLREADING;
    return flags;
}

// Text in a cell with margins: fills the cell with the brush, then draws the text clipped to it.
void DrawCellTextBasic(TCanvas* Canvas, const TRect& Rect, int MarginX, int MarginY, const String& Text,
                       TAlignment Alignment, TVAlignment VAlignment, bool RightToLeft, bool Ellipsis, bool WordWrap) {
    if (Canvas->GetBrush()->GetStyle() != bsClear) Canvas->FillRect(Rect);
    TRect r = Rect;
    r.Inflate(-MarginX, -MarginY);
    if (r.IsEmpty()) return;
    UINT flags = AlignFlags(Alignment, VAlignment, RightToLeft, Ellipsis, WordWrap);
    if (WordWrap && VAlignment != tvTopJustify) {
        TRect calc = r;
        DrawText(Canvas->GetHandle(), Text, &calc, flags | DT_CALCRECT);
        const int h = calc.Height();
        if (h < r.Height()) {
            const int spare = r.Height() - h;
            r.Top += VAlignment == tvCenter ? spare / 2 : spare;
        }
    }
    const int saved = SetBkMode(Canvas->GetHandle(), TRANSPARENT);
    DrawText(Canvas->GetHandle(), Text, &r, flags);
    SetBkMode(Canvas->GetHandle(), saved);
}

// Draws image Index of List centred in Rect, clipped to it.
void DrawCentredImage(TCanvas* Canvas, TImageList* List, int Index, const TRect& Rect) {
    if (!List || Index < 0 || Index >= List->GetCount()) return;
    const int x = (Rect.Left + Rect.Right) / 2 - List->GetWidth() / 2;
    const int y = (Rect.Top + Rect.Bottom) / 2 - List->GetHeight() / 2;
    const int saved = SaveDC(Canvas->GetHandle());
    IntersectClipRect(Canvas->GetHandle(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    List->Draw(Canvas, x, y, Index, true);
    RestoreDC(Canvas->GetHandle(), saved);
}
}  // namespace

bool TVeskCustomDBGrid::IsRowMultiSelected() {
    if (!(FOptions.Contains(dgMultiSelect) || FOptions.Contains(dgInternalSelect)) || !LinkIsActive()) return false;
    int index;
    return FBookmarks->Find(FDataLink->GetDataSet()->GetBookmarkStr(), index);
}

bool TVeskCustomDBGrid::HighlightCell(int, int, const String&, TGridDrawState AState) {
    if (FOptions.Contains(dgMultiSelect) && LinkIsActive() && !AState.Contains(gdFixed)) {
        int index;
        if (FBookmarks->Find(FDataLink->GetDataSet()->GetBookmarkStr(), index)) return true;
    }
    return AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
           (FUpdateLock == 0 || FOptions.Contains(dgRowSelect));
}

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

String TVeskCustomDBGrid::CellSourceText(TVeskColumn* Column) {
    TField* f = Column->GetField();
    if (!f) return {};
    if (Column->GetShowBlob() && f->GetDataType() == ftMemo) return f->GetAsString();
    return f->GetDisplayText();
}

void TVeskCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas* canvas = GetCanvas();
    if (GetComponentState().Contains(csLoading)) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(ARect);
        return;
    }
    const int dataCol = ACol - FIndicatorOffset;
    const int dataRow = ARow - FTitleOffset;
    TRect rect = ARect;
    if (FTitleOffset > 1 && dataRow < 0 && dataCol < 0) {
        rect.Top = CellRect(0, 0).Top;
        rect.Bottom = CellRect(0, FTitleOffset - 1).Bottom;
    }
    int margin = 2;
    const bool lines = FOptions.Contains(dgColLines) && FOptions.Contains(dgRowLines);
    if (AState.Contains(gdFixed) && lines) {
        rect.Inflate(-1, -1);
        margin = 1;
    }
    if (AState.Contains(gdFixed) && dataCol < 0) {
        canvas->GetBrush()->SetColor(dataRow < 0 ? FFillerColor : GetFixedColor());
        canvas->FillRect(rect);
        if (dataRow < 0) DrawFillerImage(rect);
        else DrawIndicatorImage(rect, dataRow);
        DrawFixedEdges(canvas, rect, nullptr, true, AState, ARow);
        return;
    }
    if (dataCol < 0 || dataCol >= FColumns->GetCount()) return;
    TVeskColumn* column = FColumns->GetColumn(dataCol);
    if (!column->GetShowing()) return;
    canvas->SetFont(column->GetFont());
    canvas->GetBrush()->SetColor(AState.Contains(gdFixed) ? GetFixedColor() : column->GetColor());
    if (dataRow < 0) {
        DrawTitleCell(ARow, column, rect, AState);
    } else if (!LinkIsActive()) {
        canvas->FillRect(rect);
    } else {
        const int oldActive = FDataLink->GetActiveRecord();
        FDataLink->SetActiveRecord(dataRow);
        FDrawnRecordOffset = dataRow - oldActive;
        ScopeExit restore([this, oldActive] {
            FDataLink->SetActiveRecord(oldActive);
            FDrawnRecordOffset = 0;
        });
        const String text = ColGetText(column, CellSourceText(column), tkDisplay);
        FCellHighlight = HighlightCell(dataCol, dataRow, text, AState);
        if (FCellHighlight) {
            canvas->GetBrush()->SetColor(clHighlight);
            canvas->GetFont()->SetColor(clHighlightText);
        }
        if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
        FCellSelections = {};
        if (AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
            (FUpdateLock == 0 || FOptions.Contains(dgRowSelect)))
            FCellSelections += slCellSelected;
        if (dataRow == oldActive) FCellSelections += slRowSelected;
        if (IsRowMultiSelected()) FCellSelections += slMultiSelected;
        if (AState.Contains(gdFixed)) FCellSelections += slCellFixed;
        if (FDefaultDrawing) {
            TPersistent* image = nullptr;
            TColor colour = canvas->GetBrush()->GetColor();
            PaintColumnCell(rect, dataCol, column, FCellHighlight, FCellSelections, colour, canvas->GetFont(), image);
            canvas->GetBrush()->SetColor(colour);
            TField* f = column->GetField();
            const bool rtl = f && UseRightToLeftAlignmentForField(f, column->GetAlignment()) && !column->GetSuppressRTL();
            DrawCellTextBasic(canvas, rect, margin, margin, text, column->GetAlignment(), column->GetVAlignment(), rtl,
                              column->GetEllipsis(), column->GetWordWrap() && FLinesCount > 1);
        }
        if (FColumns->GetState() == csDefault) DrawDataCell(rect, column->GetField(), AState);
        DrawColumnCell(rect, dataCol, column, AState);
    }
    if (dataRow >= 0 && FDefaultDrawing && AState.Contains(gdSelected) &&
        (FOptions.Contains(dgAlwaysShowSelection) || Focused()) && !GetComponentState().Contains(csDesigning) &&
        !FOptions.Contains(dgRowSelect) && FUpdateLock == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->GetActiveControl() == this) DrawFocusRect(canvas->GetHandle(), rect);
    }
    DrawFixedEdges(canvas, rect, nullptr, true, AState, ARow);
}

// --- titles (the full title drawing refines this) -------------------------------------------
void TVeskCustomDBGrid::DrawTitleCell(int ARow, TVeskColumn* Column, TRect& ARect, TGridDrawState& AState) {
    TCanvas* canvas = GetCanvas();
    TVeskColumnTitle* title = Column->GetTitle();
    canvas->SetFont(title->GetFont());
    canvas->GetBrush()->SetColor(title->GetColor());
    const int depth = Column->Depth();
    if (ARow != FTitleOffset - 1 && ARow != depth) {
        canvas->FillRect(ARect);
        return;
    }
    TRect text = ARect;
    TImageList* markers = GetMarkers();
    const int mi = title->GetMarkerIndex();
    const bool marker = markers && mi >= 0 && mi < markers->GetCount();
    if (marker) text.Right -= markers->GetWidth();
    const int margin = std::max(2, FGridStyle->GetTitleColMargin() + 2);
    DrawCellTextBasic(canvas, ARect, margin, 1, String(), taLeftJustify, tvCenter, false, false, false);
    DrawCellTextBasic(canvas, text, margin, 1, title->GetCaption(), title->GetAlignment(), title->GetVAlignment(),
                      IsRightToLeft(), title->GetEllipsis(), title->GetWordWrap() && FTitleLinesCount > 1);
    if (marker) {
        TRect m = ARect;
        m.Left = text.Right;
        DrawCentredImage(canvas, markers, mi, m);
    }
    DrawFixedEdges(canvas, ARect, Column, FOptions.Contains(dgTitleButtons), AState, ARow);
    AState.Exclude(gdFixed);
}

// --- indicator and filler -------------------------------------------------------------------
bool TVeskCustomDBGrid::IsSelectionAnchorRow() {
    return FOptions.Contains(dgMultiSelect) && FOptions.Contains(dgExtendedSelect) && LinkIsActive() &&
           FDataLink->GetDataSet()->GetBookmarkStr() == FSelectionAnchor;
}

void TVeskCustomDBGrid::DrawIndicatorImage(const TRect& Rect, int DataRow) {
    if (!LinkIsActive()) return;
    const int oldActive = FDataLink->GetActiveRecord();
    bool selected, anchor;
    {
        FDataLink->SetActiveRecord(DataRow);
        FDrawnRecordOffset = DataRow - oldActive;
        ScopeExit restore([this, oldActive] {
            FDataLink->SetActiveRecord(oldActive);
            FDrawnRecordOffset = 0;
        });
        selected = IsRowMultiSelected();
        anchor = IsSelectionAnchorRow();
    }
    int index;
    if (oldActive == DataRow) {
        switch (FDataLink->GetDataSet()->GetState()) {
            case dsBrowse: index = selected ? 4 : 0; break;
            case dsEdit: index = 1; break;
            case dsInsert: index = 2; break;
            default: index = 0; break;
        }
    } else {
        index = selected ? 3 : -1;
    }
    if (anchor) {
        if (index == -1) index = 6;
        else if (index == 3) index = 7;
    }
    {
        FDataLink->SetActiveRecord(DataRow);
        FDrawnRecordOffset = DataRow - oldActive;
        ScopeExit restore([this, oldActive] {
            FDataLink->SetActiveRecord(oldActive);
            FDrawnRecordOffset = 0;
        });
        CalcImageIndex(nullptr, index);
    }
    if (!FOptions.Contains(dgIndicatorMarkOff)) DrawCentredImage(GetCanvas(), GetIndicators(), index, Rect);
    if (oldActive == DataRow) FActiveIndicatorRow = FTitleOffset + DataRow;
}

void TVeskCustomDBGrid::DrawFillerImage(const TRect& Rect) {
    if (FFillerIndex >= 0 && FTitleImages && FFillerIndex < FTitleImages->GetCount()) {
        DrawCentredImage(GetCanvas(), FTitleImages, FFillerIndex, Rect);
    } else if (FFillerIndex <= -2) {
        const int i = -FFillerIndex - 2;
        if (i < GetIndicators()->GetCount()) DrawCentredImage(GetCanvas(), GetIndicators(), i, Rect);
    }
}

void TVeskCustomDBGrid::DrawFixedEdges(TCanvas* Canvas, TRect& Rect, TVeskColumn* Column, bool PressedLook,
                                       TGridDrawState AState, int ARow) {
    (void)Column;
    (void)PressedLook;
    (void)ARow;
    if (!AState.Contains(gdFixed)) return;
    if (!(FOptions.Contains(dgColLines) && FOptions.Contains(dgRowLines))) return;
    const bool soft = FFixedStyle == fsSoft || FFixedStyle == fsFlat || FFixedStyle == fsMild;
    const bool flat = FFixedStyle == fsNice || FFixedStyle == fsFlat || FFixedStyle == fsFine || FFixedStyle == fsMild;
    const bool fine = FFixedStyle == fsFine || FFixedStyle == fsMild;
    HDC dc = Canvas->GetHandle();
    Rect.Inflate(1, 1);
    if (fine) {
        Rect.Inflate(1, 1);
        DrawEdge(dc, &Rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
        Rect.Inflate(-1, -1);
    }
    DrawEdge(dc, &Rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT | (flat ? BF_FLAT : 0));
    DrawEdge(dc, &Rect, BDR_RAISEDINNER, BF_TOPLEFT | (soft ? BF_SOFT : 0));
}

// --- invalidation ---------------------------------------------------------------------------
void TVeskCustomDBGrid::InvalidateRow(int ARow) {
    if (!HandleAllocated()) return;
    const TRect r = BoxRect(0, ARow, GetColCount() - 1, ARow);
    ValidateRect(GetHandle(), &r);
    InvalidateRect(GetHandle(), &r, false);
}

bool TVeskCustomDBGrid::InvalidateTile(TImageDraw Mode) {
    for (TVeskColumn* c : FShowingColumns) {
        if (c->GetImageDraw() == Mode || c->GetImageDraw() == idTileGrid) {
            Invalidate();
            return true;
        }
    }
    return false;
}

void TVeskCustomDBGrid::InvalidateTitles() {
    if (!HandleAllocated() || !FOptions.Contains(dgTitles)) return;
    const TRect r(0, 0, GetWidth(), FixedRowsBottom());
    InvalidateRect(GetHandle(), &r, false);
}

}  // namespace vesk
