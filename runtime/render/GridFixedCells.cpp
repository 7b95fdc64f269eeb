// Indicator and filler cells, and the 3D edges of fixed cells.
//
// DrawCell (indicator column) → DrawIndicatorImage: state of the painted row (IsRowMultiSelected,
//   IsSelectionAnchorRow with the link moved there) → image index → CalcImageIndex → centred
//   image, mirrored with the grid for indexes up to 5 → ActiveIndicatorRow
// DrawCell (filler) → DrawFillerImage: title image or indicator image, pressed offset
// DrawCell / DrawTitleCell → DrawFixedEdges: raised edges per FixedStyle, then the pressed
//   (sunken) or hot (focus frame) look of a title button.

#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/render/DrawRoutines.h"

namespace vesk {

namespace {
void DrawCentred(TCanvas* Canvas, TImageList* List, int Index, const TRect& Rect, bool MayMirror) {
    if (!List || Index < 0 || Index >= List->GetCount()) return;
    const int x = (Rect.Left + Rect.Right) / 2 - List->GetWidth() / 2;
    const int y = (Rect.Top + Rect.Bottom) / 2 - List->GetHeight() / 2;
    DrawImageListImage(List, Canvas, Rect, x, y, Index, MayMirror);
}

// Images up to this index point along the reading direction and turn with a mirrored grid.
constexpr int kLastMirroredIndicator = 5;
}  // namespace

bool TVeskCustomDBGrid::IsSelectionAnchorRow() {
    return FState->Frame.FOptions.Contains(dgMultiSelect) && FState->Frame.FOptions.Contains(dgExtendedSelect) &&
           LinkIsActive() && GetDataLink()->GetDataSet()->GetBookmarkStr() == FState->Input.FSelectionAnchor;
}

void TVeskCustomDBGrid::DrawIndicatorImage(const TRect& Rect, int DataRow) {
    if (!LinkIsActive()) return;
    const int oldActive = GetDataLink()->GetActiveRecord();
    auto atRow = [this, DataRow](auto&& Step) {
        TDrawnRecordGuard drawn(this, DataRow);
        Step();
    };
    bool selected = false, anchor = false;
    atRow([&] {
        selected = IsRowMultiSelected();
        anchor = IsSelectionAnchorRow();
    });
    int index;
    if (oldActive == DataRow) {
        switch (GetDataLink()->GetDataSet()->GetState()) {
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
    atRow([&] { CalcImageIndex(nullptr, index); });
    if (!FState->Frame.FOptions.Contains(dgIndicatorMarkOff))
        DrawCentred(GetCanvas(), GetIndicators(), index, Rect, index <= kLastMirroredIndicator);
    if (oldActive == DataRow) FState->Rows.FActiveIndicatorRow = FState->Layout.FTitleOffset + DataRow;
}

void TVeskCustomDBGrid::DrawFillerImage(const TRect& Rect) {
    TRect r = Rect;
    if (FState->Buttons.FButtonPressed && !FState->Buttons.FPressedColumn) r.Offset(1, 1);
    if (FState->Look.FFillerIndex >= 0 && FState->Refs.FTitleImages &&
        FState->Look.FFillerIndex < FState->Refs.FTitleImages->GetCount()) {
        DrawCentred(GetCanvas(), FState->Refs.FTitleImages, FState->Look.FFillerIndex, r, false);
    } else if (FState->Look.FFillerIndex <= -2) {
        const int i = -FState->Look.FFillerIndex - 2;
        DrawCentred(GetCanvas(), GetIndicators(), i, r, i <= kLastMirroredIndicator);
    }
}

void TVeskCustomDBGrid::DrawFixedEdges(TCanvas* Canvas, TRect& Rect, TVeskColumn* Column, bool PressedLook,
                                       TGridDrawState AState, int ARow) {
    if (!AState.Contains(gdFixed)) return;
    // The style's flags only count where the cell has its 3D edges (both kinds of lines).
    const bool lines = FState->Frame.FOptions.Contains(dgColLines) && FState->Frame.FOptions.Contains(dgRowLines);
    const bool soft = lines && (FState->Look.FFixedStyle == fsSoft || FState->Look.FFixedStyle == fsFlat ||
                                FState->Look.FFixedStyle == fsMild);
    const bool flat = lines && (FState->Look.FFixedStyle == fsNice || FState->Look.FFixedStyle == fsFlat ||
                                FState->Look.FFixedStyle == fsFine || FState->Look.FFixedStyle == fsMild);
    const bool fine = lines && (FState->Look.FFixedStyle == fsFine || FState->Look.FFixedStyle == fsMild);
    HDC dc = Canvas->GetHandle();
    if (lines) {
        Rect.Inflate(1, 1);
        if (fine) {
            // The raised edge also covers the grid line right of and below the cell.
            Rect.Inflate(1, 1);
            DrawEdge(dc, Rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
            Rect.Inflate(-1, -1);
        }
        DrawEdge(dc, Rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT | (flat ? BF_FLAT : 0));
        DrawEdge(dc, Rect, BDR_RAISEDINNER, BF_TOPLEFT | (soft ? BF_SOFT : 0));
    }
    const TVeskCustomDBGridPrivate::TTitleButtons& buttons = FState->Buttons;
    if (!PressedLook || !InTitleRow(ARow)) return;
    if (buttons.FButtonPressed && Column == buttons.FPressedColumn) {
        if (!fine) {
            Rect.Inflate(1, 1);
            DrawEdge(dc, Rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
            Rect.Inflate(-1, -1);
        }
        DrawEdge(dc, Rect, BDR_SUNKENINNER, BF_BOTTOMRIGHT);
        DrawEdge(dc, Rect, BDR_SUNKENINNER, BF_TOPLEFT);
    } else if (buttons.FHotButton && Column == buttons.FHotColumn) {
        DrawFocusRect(dc, Rect);
    }
}

}  // namespace vesk
