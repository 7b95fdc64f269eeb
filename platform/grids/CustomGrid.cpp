// TCustomGrid: dimensions, extents, options, the current cell and the selection, scrolling and
// the in-place editor's life cycle.
//
// Map of the flows in this file:
//   SetColCount / SetRowCount → ChangeSize → (extents resized) → MoveCurrent/MoveAnchor when the
//       current cell fell off → InvalidateGrid or the minimal strip → UpdateScrollRange → SizeChanged
//   SetColWidths / SetRowHeights → ResizeCol/ResizeRow (invalidate) → ColWidthsChanged /
//       RowHeightsChanged (→ UpdateScrollRange, UpdateEdit)
//   SetCol / SetRow → FocusCell → MoveCurrent (SelectCell, HideEditor, ClampInView,
//       SelectionMoved, InvalidateCell ×2) → UpdateEdit → Click
//   SetLeftCol / SetTopRow → MoveTopLeft → TopLeftMoved (UpdateScrollPos, ScrollDataInfo with
//       ScrollWindowEx or InvalidateGrid) → TopLeftChanged
//   ShowEditor → UpdateEdit (CreateEditor once, UpdateContents, Move onto CellRect)
//   HideEditor → HideEdit → UpdateText (SetEditText) → editor Hide
//   WM_HSCROLL / WM_VSCROLL → ModifyScrollBar → MoveTopLeft
#include "platform/grids/Grids.h"

#include "platform/graphics/GdiUtils.h"
#include "platform/grids/GridResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Translates between cells and pixels and keeps the counts, the view position, the selection and
// the editor consistent as they change. The state the flows share is FTopLeft (first scrolling
// cell), FCurrent and FAnchor (the two ends of the selection), and FInplaceCol and FInplaceRow
// (the cell whose text the editor holds). Geometry is recalculated into a TGridDrawInfo when
// needed, so fields must be updated before it is asked, and old geometry must be taken before they
// change. Steps that need a window are skipped until there is one, and CreateWnd then sets up the
// scroll bars.
VESK_IMPLEMENT_CLASS(TCustomGrid);

namespace {
[[noreturn]] void InvalidOp(const char* Msg) { throw EInvalidGridOperation(Msg); }

// Parts of A outside B, at most four blocks.
std::vector<TGridRect> SubtractGridRect(const TGridRect& A, const TGridRect& B) {
    std::vector<TGridRect> out;
    // Grid rectangles include their Right and Bottom cells, so the overlap is empty only when Left
    // exceeds Right or Top exceeds Bottom.
    const TGridRect I{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                      std::min(A.Bottom, B.Bottom)};
    if (I.Left > I.Right || I.Top > I.Bottom) {
        out.push_back(A);
        return out;
    }
    // The top and bottom blocks take the full width, the side blocks only the shared rows, so no
    // cell is listed twice. Columns and rows 1..5 without cell (3,3) give rows 1..2, rows 4..5,
    // and in row 3 the columns 1..2 and 4..5.
    if (A.Top < I.Top) out.push_back({A.Left, A.Top, A.Right, I.Top - 1});
    if (I.Bottom < A.Bottom) out.push_back({A.Left, I.Bottom + 1, A.Right, A.Bottom});
    if (A.Left < I.Left) out.push_back({A.Left, I.Top, I.Left - 1, I.Bottom});
    if (I.Right < A.Right) out.push_back({I.Right + 1, I.Top, A.Right, I.Bottom});
    return out;
}
}  // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() + csCaptureMouse + csOpaque + csDoubleClicks);
    FFixedColor = clBtnFace;
    FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    // Kept apart from FOptions: EffectiveOptions adds these only while designing, so the stored
    // options do not change.
    FDesignOptionsBoost = {goColSizing, goRowSizing};
    SetBounds(GetLeft(), GetTop(), 320, 120);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    // Comes after the options are set, since Initialize reads them to place the anchor.
    Initialize();
}

TCustomGrid::~TCustomGrid() {
    StopTimer();
    // The editor goes first, while the whole grid it talks to is still there.
    if (TInplaceEdit* editor = FInplaceEdit) {
        // Cleared before the editor is freed, so grid code reached during the destruction finds no
        // editor and leaves it alone.
        FInplaceEdit = nullptr;
        editor->SetGrid(nullptr);
        editor->Free();
    }
}

// Puts the view, the current cell and the anchor on the first cell that is not fixed. It asks no
// SelectCell and repaints nothing; callers with a window invalidate afterwards.
void TCustomGrid::Initialize() {
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    // With row selection the anchor sits in the last column, so the span between current cell and
    // anchor covers the row.
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

TGridOptions TCustomGrid::EffectiveOptions() const {
    TGridOptions o = FOptions;
    if (GetComponentState().Contains(csDesigning)) o += FDesignOptionsBoost;
    return o;
}

bool TCustomGrid::IsActiveControl() {
    if (!HandleAllocated()) return false;
    HWND focus = vesk::GetFocus();
    // Focus in a child window counts too; otherwise the grid would seem inactive as soon as its
    // own editor took the focus.
    return focus && (focus == GetHandle() || vesk::IsChild(GetHandle(), focus));
}

// --- geometry ----------------------------------------------------------------------------------

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) {
    // One line width serves the whole axis: it is zero only when both the fixed and the normal
    // lines are off. Vertical lines separate columns and so belong to the horizontal axis.
    const Integer vertLine = (FOptions * TGridOptions{goFixedVertLine, goVertLine}).Empty() ? 0 : FGridLineWidth;
    const Integer horzLine = (FOptions * TGridOptions{goFixedHorzLine, goHorzLine}).Empty() ? 0 : FGridLineWidth;
    CalcFixedAxis(DrawInfo.Horz, vertLine, FFixedCols, FTopLeft.X, FColCount, &FColWidths, FDefaultColWidth);
    CalcFixedAxis(DrawInfo.Vert, horzLine, FFixedRows, FTopLeft.Y, FRowCount, &FRowHeights, FDefaultRowHeight);
}

void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight) {
    // Must come first: CalcAxis gets only the axis record and a pixel size, so the counts and
    // extents have to be in the record already.
    CalcFixedInfo(DrawInfo);
    CalcAxis(DrawInfo.Horz, UseWidth);
    CalcAxis(DrawInfo.Vert, UseHeight);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
    CalcDrawInfoXY(DrawInfo, GetClientWidth(), GetClientHeight());
}

TGridCoord TCustomGrid::CalcCoordFromPoint(Integer X, Integer Y, const TGridDrawInfo& DrawInfo) {
    // Cells are laid out from the left in the axis data, so a mirrored point is turned back first:
    // in a client width of 100, x 0 becomes 99.
    if (UseRightToLeftAlignment()) X = GetClientWidth() - 1 - X;
    return {AxisCellAt(DrawInfo.Horz, X), AxisCellAt(DrawInfo.Vert, Y)};
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord c = CalcCoordFromPoint(X, Y, info);
    // A miss on one axis makes both coordinates -1, so a caller never gets half a cell.
    if (c.X < 0) c.Y = -1;
    else if (c.Y < 0) c.X = -1;
    return c;
}

// Serves two purposes: given the last cell it yields the limit for scrolling, given a target cell
// it yields the first cell to scroll to when the target lies past the end of the view.
TGridCoord TCustomGrid::CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo) {
    return {AxisMaxFirstCell(DrawInfo.Horz, Coord.X), AxisMaxFirstCell(DrawInfo.Vert, Coord.Y)};
}

// R counts cells inclusively, while the pixel result excludes Right and Bottom. An inverted range,
// or one with nothing in view on either axis, gives an empty rectangle.
void TCustomGrid::GridRectToScreenRect(TGridRect R, TRect& ScreenRect, bool IncludeLine) {
    ScreenRect = {};
    if (R.Left > R.Right || R.Top > R.Bottom) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // One axis: the pixel span of the cells lo..hi that are in view.
    auto axis = [IncludeLine](const TGridAxisDrawInfo& a, Integer lo, Integer hi, Integer& outLo, Integer& outHi) {
        lo = std::max(lo, 0);
        hi = std::min(hi, a.GridCellCount - 1);
        if (lo > hi) return false;
        // Cells scrolled out of view lie between the fixed ones and the first shown one.
        if (lo >= a.FixedCellCount && lo < a.FirstGridCell) {
            if (hi < a.FirstGridCell) return false;
            // The hidden front part is skipped: with the first scrolling cell at 5, the range 3..8
            // is measured from 5.
            lo = a.FirstGridCell;
        }
        // The range starts in the fixed cells but ends among the hidden ones, so only fixed cells
        // show. With one fixed cell and 5 as first scrolling cell, 0..3 shrinks to 0..0.
        if (lo < a.FixedCellCount && hi >= a.FixedCellCount && hi < a.FirstGridCell) hi = a.FixedCellCount - 1;
        const Integer start = AxisCellStart(a, lo);
        if (start < 0) return false;
        const Integer hiStart = AxisCellStart(a, hi);
        Integer stop;
        if (hiStart < 0) {
            // The last cell lies beyond the view, so the span runs to the edge of the grid area.
            stop = a.GridExtent;
        } else {
            const Integer e = a.GetExtent(hi);
            // A negative extent counts as no width and gets no line. For a cell at 40 with extent
            // 64 and line width 1, stop is 104, or 105 with the line.
            stop = hiStart + std::max(e, 0);
            if (IncludeLine && e >= 0) stop += a.EffectiveLineWidth;
        }
        stop = std::min(stop, a.GridExtent);
        if (stop <= start) return false;
        outLo = start;
        outHi = stop;
        return true;
    };
    TRect r;
    if (!axis(info.Horz, R.Left, R.Right, r.Left, r.Right)) return;
    if (!axis(info.Vert, R.Top, R.Bottom, r.Top, r.Bottom)) return;
    // Mirrored into window coordinates, unless the canvas mirrors them itself while painting.
    TCanvas* canvas = GetCanvas();
    if (UseRightToLeftAlignment() && (!canvas || !canvas->HandleAllocated() ||
                                      canvas->GetCanvasOrientation() == coLeftToRight)) {
        const Integer w = GetClientWidth();
        // Left and right swap roles in the mirror: with a width of 200, the span 10..60 becomes
        // 140..190. Both values are computed before r is overwritten.
        const Integer l = w - r.Right, rr = w - r.Left;
        r.Left = l;
        r.Right = rr;
    }
    ScreenRect = r;
}

TRect TCustomGrid::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
    TRect r;
    GridRectToScreenRect({ALeft, ATop, ARight, ABottom}, r, false);
    return r;
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) {
    return BoxRect(ACol, ARow, ACol, ARow);
}

Integer TCustomGrid::GetVisibleColCount() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Counts only scrolling cells that are fully in view: first 3 and last 7 give 5. Fixed columns
    // are not included.
    return info.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

Integer TCustomGrid::GetVisibleRowCount() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

Integer TCustomGrid::GetGridWidth() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Horz.GridBoundary;
}

Integer TCustomGrid::GetGridHeight() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.GridBoundary;
}

// --- dimensions and extents --------------------------------------------------------------------

void TCustomGrid::ResizeExtents(std::vector<Integer>& Extents, Integer NewCount, Integer Default) {
    // An empty list means that all cells have the default size, so it stays empty whatever the new
    // count is.
    if (Extents.empty()) return;
    Extents.resize(static_cast<size_t>(std::max(NewCount, 0)), Default);
}

void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
    TGridDrawInfo oldInfo;
    // The old layout has to be captured before the counts change; it decides below how much to
    // repaint. Without a window it is neither filled nor read.
    if (HandleAllocated()) CalcDrawInfo(oldInfo);
    const Integer oldColCount = FColCount, oldRowCount = FRowCount;
    const TGridCoord oldTopLeft = FTopLeft;
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    if (FFixedCols > NewColCount) FFixedCols = NewColCount - 1;
    if (FFixedRows > NewRowCount) FFixedRows = NewRowCount - 1;

    // The per-cell lists must match the new counts before CalcDrawInfo uses them. Added cells get
    // the default size, and added columns are tab stops.
    ResizeExtents(FColWidths, FColCount, FDefaultColWidth);
    if (!FTabStops.empty()) FTabStops.resize(static_cast<size_t>(FColCount), true);
    ResizeExtents(FRowHeights, FRowCount, FDefaultRowHeight);
    // A first scrolling cell that fell off the end moves back as far as the rest fills the view.
    if (FTopLeft.X >= FColCount || FTopLeft.Y >= FRowCount) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridCoord maxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
        if (FTopLeft.X >= FColCount) FTopLeft.X = maxTopLeft.X;
        if (FTopLeft.Y >= FRowCount) FTopLeft.Y = maxTopLeft.Y;
    }
    // The upper bound is at least the fixed count, because std::clamp requires an ordered pair of
    // bounds.
    FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, FColCount - 1));
    FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, FRowCount - 1));

    TGridCoord coord = FCurrent;
    if (FCurrent.Y >= FRowCount) coord.Y = FRowCount - 1;
    if (FCurrent.X >= FColCount) coord.X = FColCount - 1;
    if (!(coord == FCurrent)) MoveCurrent(coord.X, coord.Y, true, true);
    // Handles an anchor that fell off while the current cell stayed: with the current column 2 and
    // the anchor in 8, shrinking to 5 columns brings the anchor back to the current cell.
    if (!(FAnchor == coord) && (FAnchor.X >= FColCount || FAnchor.Y >= FRowCount)) MoveAnchor(coord);

    if (HandleAllocated()) {
        // If the view or the fixed cells moved, or cells disappeared, pixels inside the old area
        // change as well, so a strip at the end would not do.
        if (FVirtualView || FTopLeft.X != oldInfo.Horz.FirstGridCell || FTopLeft.Y != oldInfo.Vert.FirstGridCell ||
            FFixedCols != oldInfo.Horz.FixedCellCount || FFixedRows != oldInfo.Vert.FixedCellCount ||
            FColCount < oldColCount || FRowCount < oldRowCount) {
            InvalidateGrid();
        } else {
            // Only cells past the old end appear: repaint from there on.
            TGridDrawInfo newInfo;
            CalcDrawInfo(newInfo);
            if (FColCount > oldColCount) {
                // Starts at the last cell that is fully visible in both layouts, so a cell cut off
                // at the edge is repainted too.
                const Integer first = std::min(oldInfo.Horz.LastFullVisibleCell, newInfo.Horz.LastFullVisibleCell);
                // Only the Left of this rectangle is used. If the cell is out of view it is 0, and
                // the whole client area is repainted.
                TRect r = CellRect(first, 0);
                r.Top = 0;
                r.Right = GetClientWidth();
                r.Bottom = GetClientHeight();
                if (r.Left < r.Right) InvalidateScreenRect(r);
            }
            if (FRowCount > oldRowCount) {
                const Integer first = std::min(oldInfo.Vert.LastFullVisibleCell, newInfo.Vert.LastFullVisibleCell);
                TRect r = CellRect(0, first);
                r.Left = 0;
                r.Right = GetClientWidth();
                r.Bottom = GetClientHeight();
                if (r.Top < r.Bottom) InvalidateScreenRect(r);
            }
        }
    }
    // The first scrolling cell fell off the end: the view moved.
    if (!(FTopLeft == oldTopLeft)) TopLeftChanged();
    UpdateScrollRange();
    SizeChanged(oldColCount, oldRowCount);
}

void TCustomGrid::SetColCount(Integer Value) {
    if (FColCount == Value) return;
    if (Value < 1) Value = 1;
    // The fixed columns give way so that one scrolling column remains: 5 columns with 3 fixed, set
    // to 3, keep 2 fixed. This happens before ChangeSize and also resets the current cell through
    // Initialize.
    if (Value <= FFixedCols) SetFixedCols(Value - 1);
    ChangeSize(Value, FRowCount);
    if (FOptions.Contains(goRowSelect)) {
        // Row selection has to reach the new last column, and the rows already on screen must show
        // it.
        FAnchor.X = FColCount - 1;
        InvalidateGrid();
    }
}

void TCustomGrid::SetRowCount(Integer Value) {
    if (FRowCount == Value) return;
    if (Value < 1) Value = 1;
    if (Value <= FFixedRows) SetFixedRows(Value - 1);
    ChangeSize(FColCount, Value);
}

void TCustomGrid::SetFixedCols(Integer Value) {
    if (FFixedCols == Value) return;
    if (Value < 0) InvalidOp(SIndexOutOfRange);
    // At least one column must scroll, so the fixed count has to stay below the column count.
    if (Value >= FColCount) InvalidOp(SFixedColTooBig);
    FFixedCols = Value;
    // The old view position or current cell could now lie inside the fixed part, so both start
    // over.
    Initialize();
    InvalidateGrid();
    UpdateScrollRange();
}

void TCustomGrid::SetFixedRows(Integer Value) {
    if (FFixedRows == Value) return;
    if (Value < 0) InvalidOp(SIndexOutOfRange);
    if (Value >= FRowCount) InvalidOp(SFixedRowTooBig);
    FFixedRows = Value;
    Initialize();
    InvalidateGrid();
    UpdateScrollRange();
}

// An index outside the grid gives the default width here, whereas SetColWidths raises an error for
// it.
Integer TCustomGrid::GetColWidths(Integer Index) const {
    if (FColWidths.empty() || Index < 0 || Index >= FColCount) return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
    if (Index < 0 || Index >= FColCount) InvalidOp(SIndexOutOfRange);
    if (FColWidths.empty()) {
        // The list is only created once a width really differs from the default; until then the
        // one default value serves all columns.
        if (Value == FDefaultColWidth) return;
        FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
    }
    Integer& w = FColWidths[static_cast<size_t>(Index)];
    if (w == Value) return;
    const Integer old = w;
    w = Value;
    // ResizeCol invalidates first; ColWidthsChanged then adjusts the scroll range and moves the
    // editor to its cell's new rectangle.
    ResizeCol(Index, old, Value);
    ColWidthsChanged();
}

Integer TCustomGrid::GetRowHeights(Integer Index) const {
    if (FRowHeights.empty() || Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
    return FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
    if (Index < 0 || Index >= FRowCount) InvalidOp(SIndexOutOfRange);
    if (FRowHeights.empty()) {
        if (Value == FDefaultRowHeight) return;
        FRowHeights.assign(static_cast<size_t>(FRowCount), FDefaultRowHeight);
    }
    Integer& h = FRowHeights[static_cast<size_t>(Index)];
    if (h == Value) return;
    const Integer old = h;
    h = Value;
    ResizeRow(Index, old, Value);
    RowHeightsChanged();
}

bool TCustomGrid::GetTabStops(Integer Index) const {
    if (FTabStops.empty() || Index < 0 || Index >= FColCount) return true;
    return FTabStops[static_cast<size_t>(Index)];
}

void TCustomGrid::SetTabStops(Integer Index, bool Value) {
    if (Index < 0 || Index >= FColCount) InvalidOp(SIndexOutOfRange);
    if (FTabStops.empty()) {
        // Columns are tab stops unless told otherwise, so setting true on an empty list changes
        // nothing.
        if (Value) return;
        FTabStops.assign(static_cast<size_t>(FColCount), true);
    }
    FTabStops[static_cast<size_t>(Index)] = Value;
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
    // Every column takes the new default, also those sized one by one.
    FColWidths.clear();
    if (FDefaultColWidth == Value) return;
    FDefaultColWidth = Value;
    ColWidthsChanged();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
    FRowHeights.clear();
    if (FDefaultRowHeight == Value) return;
    FDefaultRowHeight = Value;
    RowHeightsChanged();
    InvalidateGrid();
}

void TCustomGrid::SetGridLineWidth(Integer Value) {
    if (Value < 0) Value = 0;
    if (FGridLineWidth == Value) return;
    FGridLineWidth = Value;
    InvalidateGrid();
    UpdateScrollRange();
}

// The cells behind the resized one shift as well, so the whole grid is repainted.
void TCustomGrid::ResizeCol(Integer, Integer, Integer) { InvalidateGrid(); }
void TCustomGrid::ResizeRow(Integer, Integer, Integer) { InvalidateGrid(); }

void TCustomGrid::ColWidthsChanged() {
    // Other extents change how many cells fit, and with that the last position the view can scroll
    // to. The editor follows, since its cell may have moved.
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid::SizeChanged(Integer, Integer) {}

// --- options and appearance --------------------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (FOptions == Value) return;
    // Row selection rules out the editor, as CanEditShow also demands, so the two options are not
    // stored together.
    if (Value.Contains(goRowSelect)) Value -= goAlwaysShowEditor;
    FOptions = Value;
    if (!FEditorMode) {
        if (Value.Contains(goAlwaysShowEditor)) ShowEditor();
        else HideEditor();
    }
    // Moving to the same cell applies the row form: with one fixed column out of 5 and the current
    // cell in column 3, the current cell goes to column 1 and the anchor to column 4. The view
    // does not scroll.
    if (Value.Contains(goRowSelect)) MoveCurrent(FCurrent.X, FCurrent.Y, true, false);
    InvalidateGrid();
    UpdateScrollRange();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    // The window bars belong to the window style: a new window shows exactly the wanted ones.
    RecreateWnd();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border comes from the extended window style set in CreateParams, so a new window is
    // created.
    RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (FFixedColor == Value) return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (FDefaultDrawing == Value) return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    // Without these class styles a size change does not repaint the whole window.
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::CreateWnd() {
    inherited::CreateWnd();
    // UpdateScrollRange does nothing without a window, so counts and extents set earlier reach the
    // scroll bars here.
    UpdateScrollRange();
}

void TCustomGrid::ChangeGridOrientation(bool RightToLeftOrientation) {
    TCanvas* canvas = GetCanvas();
    if (!canvas || !canvas->HandleAllocated()) return;
    HDC dc = canvas->GetHandle();
    if (RightToLeftOrientation) {
        const TPoint org{GetClientWidth(), 0};
        // The mode has to be set before the extents, which Windows ignores in fixed modes such as
        // MM_TEXT. The negative window width then flips x: with a width of 200, logical 10 lands
        // on device 190.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, org.X, org.Y);
        SetViewportExtEx(dc, GetClientWidth(), GetClientHeight());
        SetWindowExtEx(dc, -GetClientWidth(), GetClientHeight());
    } else {
        // MM_TEXT brings back one unit per pixel by itself; only the shifted origin has to be
        // undone.
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0);
    }
}

void TCustomGrid::UpdateDesigner() {
    // Only a grid on a form being designed has someone to tell; the designer hooks in here.
    if (!GetComponentState().Contains(csDesigning)) return;
    if (OnDesignerModified) OnDesignerModified(this);
}

// --- current cell and selection ----------------------------------------------------------------

TGridRect TCustomGrid::GetSelection() const { return GridRect(FCurrent, FAnchor); }

// Sets both ends directly, without asking SelectCell and without scrolling. The current cell
// becomes the bottom right corner, so the caller must pass cells that exist.
void TCustomGrid::SetSelection(const TGridRect& Value) {
    const TGridRect oldSel = GetSelection();
    FAnchor = Value.TopLeft();
    FCurrent = Value.BottomRight();
    SelectionMoved(oldSel);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
    if (!HandleAllocated()) return;
    const TGridRect newSel = GetSelection();
    if (OldSel == newSel) return;
    // Only cells that entered or left the selection are repainted: growing from rows 1..3 to 1..4
    // touches row 4 alone. Callers change the fields first and pass the selection as it was.
    for (const TGridRect& r : SubtractGridRect(OldSel, newSel)) InvalidateGridRect(r);
    for (const TGridRect& r : SubtractGridRect(newSel, OldSel)) InvalidateGridRect(r);
}

// Hook to refuse a move: on false, MoveCurrent returns before changing anything.
bool TCustomGrid::SelectCell(Integer, Integer) { return true; }

void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp(SIndexOutOfRange);
    if (!SelectCell(ACol, ARow)) return;
    const TGridRect oldSel = GetSelection();
    const TGridCoord oldCurrent = FCurrent;
    FCurrent = {ACol, ARow};
    // Moving ends editing and stores the text, unless the editor is always shown. FCurrent may
    // already be new here, because UpdateText writes to the cell recorded in FInplaceCol and
    // FInplaceRow.
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
    // Without range selection the anchor has to follow, or a selection of several cells would
    // appear.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    }
    if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
    // Scrolls before the invalidation below, which turns cells into pixels using the new view
    // position.
    if (Show) ClampInView(FCurrent);
    SelectionMoved(oldSel);
    // The current cell can change inside an unchanged selection, which SelectionMoved would not
    // repaint, so the old and the new cell are invalidated on their own.
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(ACol, ARow);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
    // The anchor moves alone only when ranges are allowed and editing is off; in other cases the
    // current cell moves and takes the anchor along.
    if ((FOptions * TGridOptions{goRangeSelect, goEditing}) == TGridOptions{goRangeSelect}) {
        const TGridRect oldSel = GetSelection();
        FAnchor = NewAnchor;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
        // Uses the requested cell, not FAnchor, which row selection has put in the last column;
        // otherwise the view would jump to the right end.
        ClampInView(NewAnchor);
        SelectionMoved(oldSel);
    } else {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    }
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    // Brings an always shown editor to the new cell. In the other case MoveCurrent has cleared
    // FEditorMode, so this does nothing.
    UpdateEdit();
    Click();
}

void TCustomGrid::SetCol(Integer Value) {
    if (FCurrent.X != Value) FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(Integer Value) {
    if (FCurrent.Y != Value) FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Fixed cells are in view wherever the grid is scrolled, so they cause no scrolling.
    const bool xOut = Coord.X >= FFixedCols && (Coord.X > info.Horz.LastFullVisibleCell || Coord.X < FTopLeft.X);
    const bool yOut = Coord.Y >= FFixedRows && (Coord.Y > info.Vert.LastFullVisibleCell || Coord.Y < FTopLeft.Y);
    if (!xOut && !yOut) return;
    const TGridCoord oldTopLeft = FTopLeft;
    const TGridCoord maxTopLeft = CalcMaxTopLeft(Coord, info);
    // Pending painting is finished with the old view position, because scrolling copies the pixels
    // that are on screen.
    Update();
    if (xOut) {
        // A cell before the view becomes the first one; a cell past the end uses the limit from
        // CalcMaxTopLeft. With 3..7 in view, going to 2 makes 2 the first cell.
        if (Coord.X < FTopLeft.X) FTopLeft.X = Coord.X;
        else if (Coord.X > info.Horz.LastFullVisibleCell) FTopLeft.X = maxTopLeft.X;
    }
    if (yOut) {
        if (Coord.Y < FTopLeft.Y) FTopLeft.Y = Coord.Y;
        else if (Coord.Y > info.Vert.LastFullVisibleCell) FTopLeft.Y = maxTopLeft.Y;
    }
    if (!(FTopLeft == oldTopLeft)) TopLeftMoved(oldTopLeft);
}

// --- scrolling ---------------------------------------------------------------------------------

void TCustomGrid::SetLeftCol(Integer Value) {
    Value = std::clamp(Value, FFixedCols, std::max(FFixedCols, FColCount - 1));
    if (FTopLeft.X != Value) MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer Value) {
    Value = std::clamp(Value, FFixedRows, std::max(FFixedRows, FRowCount - 1));
    if (FTopLeft.Y != Value) MoveTopLeft(FTopLeft.X, Value);
}

// Takes the position as given; SetLeftCol, SetTopRow and ModifyScrollBar clamp it beforehand.
void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    Update();
    const TGridCoord oldTopLeft = FTopLeft;
    FTopLeft = {ALeft, ATop};
    TopLeftMoved(oldTopLeft);
}

void TCustomGrid::TopLeftMoved(const TGridCoord& OldTopLeft) {
    UpdateScrollPos();
    if (HandleAllocated()) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // Pixels between the old and the new first cell; too far to scroll means repaint all.
        auto amount = [](const TGridAxisDrawInfo& a, Integer oldPos, Integer curPos, Integer& delta) {
            const Integer lo = std::min(oldPos, curPos), hi = std::max(oldPos, curPos);
            delta = 0;
            for (Integer i = lo; i < hi; ++i) {
                delta += a.Span(i);
                // Once the distance exceeds the scrolling area no old pixel can be reused.
                // Stopping here also keeps a jump across many cells short.
                if (delta > a.GridBoundary - a.FixedBoundary) return false;
            }
            // Moving forward shifts the picture back: from cell 2 to 4 with spans of 65 gives
            // -130.
            if (oldPos < curPos) delta = -delta;
            return true;
        };
        Integer dx = 0, dy = 0;
        if (amount(info.Horz, OldTopLeft.X, FTopLeft.X, dx) && amount(info.Vert, OldTopLeft.Y, FTopLeft.Y, dy))
            ScrollDataInfo(dx, dy, info);
        else
            InvalidateGrid();
    }
    TopLeftChanged();
}

void TCustomGrid::ScrollDataInfo(Integer DX, Integer DY, TGridDrawInfo& DrawInfo) {
    if (UseRightToLeftAlignment()) DX = -DX;
    UINT flags = SW_INVALIDATE;
    // Without default drawing, the uncovered strip also gets its background erased.
    if (!FDefaultDrawing) flags |= SW_ERASE;
    const TGridAxisDrawInfo& h = DrawInfo.Horz;
    const TGridAxisDrawInfo& v = DrawInfo.Vert;
    const Integer w = GetClientWidth();
    auto horzArea = [&](Integer top, Integer bottom) {
        // In a mirrored grid the fixed columns stand at the right edge, so the scrolling area ends
        // before them.
        return UseRightToLeftAlignment() ? TRect(0, top, w - h.FixedBoundary, bottom)
                                         : TRect(h.FixedBoundary, top, h.GridExtent, bottom);
    };
    auto scroll = [&](const TRect& area, Integer dx, Integer dy) {
        if (area.IsEmpty() || (dx == 0 && dy == 0)) return;
        // The area is both the source and the clip, so shifted pixels cannot spill over the fixed
        // cells.
        vesk::ScrollWindowEx(GetHandle(), dx, dy, &area, &area, nullptr, nullptr, flags);
    };
    if (DY == 0) {
        // Titles and data move together.
        scroll(horzArea(0, v.GridExtent), DX, 0);
    } else if (DX == 0) {
        // Fixed columns move along with the data here, since row titles belong to their rows.
        scroll(TRect(0, v.FixedBoundary, h.GridExtent, v.GridExtent), 0, DY);
    } else {
        // With both directions each part moves its own way: the column titles sideways, the row
        // titles up or down, the data both ways. The corner of fixed cells stays put.
        scroll(horzArea(0, v.FixedBoundary), DX, 0);
        scroll(UseRightToLeftAlignment() ? TRect(w - h.FixedBoundary, v.FixedBoundary, w, v.GridExtent)
                                         : TRect(0, v.FixedBoundary, h.FixedBoundary, v.GridExtent),
               0, DY);
        scroll(horzArea(v.FixedBoundary, v.GridExtent), DX, DY);
    }
    if (FOptions.Contains(goRowSelect)) InvalidateGridRect(GetSelection());
}

void TCustomGrid::ScrollData(Integer DX, Integer DY) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    ScrollDataInfo(DX, DY, info);
}

// Keeps the open editor on its cell as the view moves; a cell that scrolled out of view gives an
// empty rectangle.
void TCustomGrid::TopLeftChanged() {
    if (FEditorMode && FInplaceEdit) FInplaceEdit->UpdateLoc(CellRect(FCurrent.X, FCurrent.Y));
}

// Scroll bars show the position of the first scrolling cell among the positions it can take.
void TCustomGrid::UpdateScrollRange() {
    if (FScrollBars == ssNone || !HandleAllocated()) return;
    const TGridCoord oldTopLeft = FTopLeft;
    auto setBar = [&](int bar, bool wanted, Integer maxFirst, Integer fixed, Integer page) {
        if (!wanted) return;
        TScrollInfo si;
        si.fMask = SIF_ALL;
        const Integer positions = std::max(0, maxFirst - fixed);
        if (positions > 0) {
            si.nMin = 0;
            si.nPage = static_cast<UINT>(std::max(page, 1));
            // Windows lets the thumb go up to nMax - nPage + 1, so the page is added on top. With
            // 5 positions and a page of 4, nMax is 8 and the highest thumb position is 5.
            si.nMax = positions + static_cast<Integer>(si.nPage) - 1;
        } else {
            // Equal limits make Windows hide the bar when there is nowhere to scroll.
            si.nMin = si.nMax = 0;
            si.nPage = 0;
        }
        si.nPos = 0;
        TScrollInfo cur;
        cur.fMask = SIF_ALL;
        vesk::GetScrollInfo(GetHandle(), bar, cur);
        si.nPos = std::clamp(cur.nPos, 0, positions);
        // Leaves an unchanged bar alone, which avoids needless redrawing.
        if (cur.nMin != si.nMin || cur.nMax != si.nMax || cur.nPage != si.nPage || cur.nPos != si.nPos)
            vesk::SetScrollInfo(GetHandle(), bar, si, true);
    };
    // Showing a bar shrinks the client area; two rounds settle both bars.
    for (int round = 0; round < 2; ++round) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridCoord maxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
        setBar(SB_HORZ, FScrollBars == ssHorizontal || FScrollBars == ssBoth, maxTopLeft.X, FFixedCols,
               info.Horz.LastFullVisibleCell - FTopLeft.X + 1);
        setBar(SB_VERT, FScrollBars == ssVertical || FScrollBars == ssBoth, maxTopLeft.Y, FFixedRows,
               info.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
        // The view is pulled back only in the second round, when the client size reflects the bars
        // set in the first. This fills the space left when more cells fit than before.
        if (round == 1) {
            if (FTopLeft.X > maxTopLeft.X) FTopLeft.X = std::max(maxTopLeft.X, FFixedCols);
            if (FTopLeft.Y > maxTopLeft.Y) FTopLeft.Y = std::max(maxTopLeft.Y, FFixedRows);
        }
    }
    // TopLeftMoved updates the thumb itself, so both branches end with the right position.
    if (!(FTopLeft == oldTopLeft)) TopLeftMoved(oldTopLeft);
    else UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
    if (!HandleAllocated() || FScrollBars == ssNone) return;
    auto setPos = [&](int bar, Integer pos) {
        Integer mn = 0, mx = 0;
        vesk::GetScrollRange(GetHandle(), bar, mn, mx);
        if (mn == mx) return;
        if (vesk::GetScrollPos(GetHandle(), bar) != pos) vesk::SetScrollPos(GetHandle(), bar, pos, true);
    };
    // Bar positions count from the first scrolling cell: with 2 fixed columns and FTopLeft.X at 5
    // the thumb is at 3. ModifyScrollBar adds the fixed count back.
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) setPos(SB_HORZ, FTopLeft.X - FFixedCols);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) setPos(SB_VERT, FTopLeft.Y - FFixedRows);
}

void TCustomGrid::ModifyScrollBar(Integer ScrollBar, Integer ScrollCode, Integer Pos, bool UseRightToLeft) {
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const bool horz = ScrollBar == SB_HORZ;
    const TGridAxisDrawInfo& axis = horz ? info.Horz : info.Vert;
    const Integer fixed = horz ? FFixedCols : FFixedRows;
    const Integer count = horz ? FColCount : FRowCount;
    const TGridCoord maxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    const Integer maxFirst = std::max(horz ? maxTopLeft.X : maxTopLeft.Y, fixed);
    const Integer first = horz ? FTopLeft.X : FTopLeft.Y;
    // A page keeps one cell as overlap: with 3..7 fully in view it is 4, so paging down makes 7
    // the first cell. The minimum of 1 keeps paging moving when a single cell fills the view.
    const Integer page = std::max(1, axis.LastFullVisibleCell - first);
    // In a mirrored grid the left arrow leads to higher columns, so line and page steps swap.
    // Thumb positions are not touched.
    if (horz && UseRightToLeft && UseRightToLeftAlignment()) {
        if (ScrollCode == SB_LINEUP) ScrollCode = SB_LINEDOWN;
        else if (ScrollCode == SB_LINEDOWN) ScrollCode = SB_LINEUP;
        else if (ScrollCode == SB_PAGEUP) ScrollCode = SB_PAGEDOWN;
        else if (ScrollCode == SB_PAGEDOWN) ScrollCode = SB_PAGEUP;
    }
    Integer newFirst = first;
    switch (ScrollCode) {
    case SB_LINEUP: newFirst = first - 1; break;
    case SB_LINEDOWN: newFirst = first + 1; break;
    case SB_PAGEUP: newFirst = first - page; break;
    case SB_PAGEDOWN: newFirst = first + page; break;
    case SB_THUMBTRACK:
        // Without live tracking the grid waits for the SB_THUMBPOSITION sent when the thumb is
        // released.
        if (!FOptions.Contains(goThumbTracking)) return;
        [[fallthrough]];
    case SB_THUMBPOSITION: {
        TScrollInfo si;
        si.fMask = SIF_TRACKPOS;
        Integer p = Pos;
        // Scroll messages carry only 16 bits of position, so while tracking the full value is
        // asked for; Pos serves if that fails.
        if (vesk::GetScrollInfo(GetHandle(), ScrollBar, si) && ScrollCode == SB_THUMBTRACK) p = si.nTrackPos;
        newFirst = fixed + p;
        break;
    }
    case SB_TOP: newFirst = fixed; break;
    case SB_BOTTOM: newFirst = maxFirst; break;
    default: return;
    }
    (void)count;
    newFirst = std::clamp(newFirst, fixed, maxFirst);
    if (newFirst == first) return;
    if (horz) MoveTopLeft(newFirst, FTopLeft.Y);
    else MoveTopLeft(FTopLeft.X, newFirst);
}

void TCustomGrid::WMHScroll(TMessage& Message) {
    TWMScroll m(Message);
    ModifyScrollBar(SB_HORZ, m.ScrollCode(), m.Pos(), true);
}

void TCustomGrid::WMVScroll(TMessage& Message) {
    TWMScroll m(Message);
    ModifyScrollBar(SB_VERT, m.ScrollCode(), m.Pos(), true);
}

// --- invalidation ------------------------------------------------------------------------------

void TCustomGrid::InvalidateScreenRect(const TRect& R) {
    if (!HandleAllocated() || R.IsEmpty()) return;
    vesk::InvalidateRect(GetHandle(), &R, false);
}

void TCustomGrid::InvalidateGridRect(const TGridRect& ARect) {
    if (!HandleAllocated()) return;
    TRect r;
    // The grid line after the cells is included, so lines are repainted together with their cells.
    GridRectToScreenRect(ARect, r, true);
    InvalidateScreenRect(r);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, FRowCount - 1}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, FColCount - 1, ARow}); }
void TCustomGrid::InvalidateGrid() {
    if (HandleAllocated()) vesk::InvalidateRect(GetHandle(), nullptr, false);
}

// --- moving and deleting columns and rows ------------------------------------------------------

void TCustomGrid::MoveExtent(std::vector<Integer>& Extents, Integer FromIndex, Integer ToIndex) {
    if (Extents.empty()) return;
    const auto from = static_cast<size_t>(FromIndex), to = static_cast<size_t>(ToIndex);
    if (from >= Extents.size() || to >= Extents.size()) return;
    // ToIndex is the place after removal: moving 0 to 2 turns 10, 20, 30, 40 into 20, 30, 10, 40.
    const Integer v = Extents[from];
    Extents.erase(Extents.begin() + static_cast<std::ptrdiff_t>(from));
    Extents.insert(Extents.begin() + static_cast<std::ptrdiff_t>(to), v);
}

void TCustomGrid::MoveAdjust(Integer& CurIndex, Integer FromIndex, Integer ToIndex) {
    if (CurIndex == FromIndex) {
        CurIndex = ToIndex;
        return;
    }
    const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
    // Indexes between the two places shift by one to close the gap: moving 0 to 2 maps 1 to 0 and
    // 2 to 1. Others stay, including the -1 that stands for no editor cell.
    if (CurIndex >= lo && CurIndex <= hi) CurIndex += FromIndex > ToIndex ? 1 : -1;
}

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
        InvalidOp(SIndexOutOfRange);
    const bool sized = !FColWidths.empty();
    MoveExtent(FColWidths, FromIndex, ToIndex);
    if (!FTabStops.empty()) {
        const bool v = FTabStops[static_cast<size_t>(FromIndex)];
        FTabStops.erase(FTabStops.begin() + FromIndex);
        FTabStops.insert(FTabStops.begin() + ToIndex, v);
    }
    MoveAdjust(FCurrent.X, FromIndex, ToIndex);
    MoveAdjust(FAnchor.X, FromIndex, ToIndex);
    // The editor's recorded cell moves too, so its text is later written to the content it came
    // from.
    MoveAdjust(FInplaceCol, FromIndex, ToIndex);
    InvalidateGridRect({std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), FRowCount - 1});
    // The hook runs before UpdateEdit, so a subclass can move its data before the editor is
    // updated.
    ColumnMoved(FromIndex, ToIndex);
    // With default widths throughout, the swap leaves the layout as it was.
    if (sized) ColWidthsChanged();
    UpdateEdit();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
        InvalidOp(SIndexOutOfRange);
    const bool sized = !FRowHeights.empty();
    MoveExtent(FRowHeights, FromIndex, ToIndex);
    MoveAdjust(FCurrent.Y, FromIndex, ToIndex);
    MoveAdjust(FAnchor.Y, FromIndex, ToIndex);
    // Row counterpart of MoveColumn: the recorded editor row follows its content before RowMoved
    // is called.
    MoveAdjust(FInplaceRow, FromIndex, ToIndex);
    InvalidateGridRect({0, std::min(FromIndex, ToIndex), FColCount - 1, std::max(FromIndex, ToIndex)});
    RowMoved(FromIndex, ToIndex);
    if (sized) RowHeightsChanged();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(Integer, Integer) {}
void TCustomGrid::RowMoved(Integer, Integer) {}

void TCustomGrid::DeleteColumn(Integer ACol) {
    if (FColCount - 1 <= FFixedCols) InvalidOp(STooManyDeleted);
    // The column goes to the end first, because ChangeSize can only cut there. Deleting 1 of 5
    // columns moves it to 4 and drops it; a current cell on it ends up in the new last column.
    MoveColumn(ACol, FColCount - 1);
    SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(Integer ARow) {
    // One scrolling row has to remain, so deleting the last one raises an error.
    if (FRowCount - 1 <= FFixedRows) InvalidOp(STooManyDeleted);
    MoveRow(ARow, FRowCount - 1);
    SetRowCount(FRowCount - 1);
}

// --- the in-place editor -----------------------------------------------------------------------

bool TCustomGrid::CanEditShow() {
    // Requires goEditing without goRowSelect, editor mode, a window and no designer. The grid must
    // also have the focus, unless the editor is always shown.
    return (FOptions * TGridOptions{goRowSelect, goEditing}) == TGridOptions{goEditing} && FEditorMode &&
           !GetComponentState().Contains(csDesigning) && HandleAllocated() &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditAcceptKey(char32_t) { return true; }
bool TCustomGrid::CanGridAcceptKey(Word, TShiftState) { return true; }
bool TCustomGrid::CanEditModify() { return FCanEditModify; }
String TCustomGrid::GetEditText(Integer, Integer) { return {}; }
// The base grid stores no cell text, so an edited value is dropped here and GetEditText gives an
// empty one; both are hooks for grids that hold data.
void TCustomGrid::SetEditText(Integer, Integer, const String&) {}
String TCustomGrid::GetEditMask(Integer, Integer) { return {}; }
Integer TCustomGrid::GetEditLimit() { return 0; }
TEditStyle TCustomGrid::GetEditStyle(Integer, Integer) { return esSimple; }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::UpdateText() {
    // Writes to the cell the text was loaded from, even if FCurrent has moved on; -1 means that no
    // cell is being edited.
    if (FInplaceCol != -1 && FInplaceRow != -1 && FInplaceEdit)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->GetText());
}

void TCustomGrid::UpdateEdit() {
    if (!CanEditShow()) return;
    auto fill = [this] {
        // Records the cell together with loading its text, which later tells whether the editor
        // still holds the current cell.
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        // A maximum length of -1 marks the cell as read-only for CanEditModify.
        FCanEditModify = FInplaceEdit->GetMaxLength() != -1;
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
        fill();
    } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
        // Stores the old cell's text before the new one is loaded. If the cell is unchanged,
        // neither step runs, so a mere resize or scroll keeps what was typed.
        HideEdit();
        fill();
    }
    // UpdateContents may have run code that turned editing off.
    if (CanEditShow()) FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::HideEdit() {
    if (!FInplaceEdit) return;
    // Runs when the function is left, even if SetEditText throws, so a rejected value cannot leave
    // the editor standing.
    auto hide = ScopeExit([this] {
        const bool shown = FInplaceEdit->GetVisible();
        const Integer col = FInplaceCol, row = FInplaceRow;
        // Cleared before Hide, so a nested HideEdit would find no cell and not store the text
        // twice.
        FInplaceCol = -1;
        FInplaceRow = -1;
        FInplaceEdit->Hide();
        // The cell was left alone while the editor covered it.
        if (shown && col >= 0 && row >= 0) InvalidateCell(col, row);
    });
    UpdateText();
}

void TCustomGrid::ShowEditor() {
    // The mode stays on even when UpdateEdit may not show the editor yet, for instance without
    // focus; a later UpdateEdit can then show it.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor() {
    // Switched off first, so an UpdateEdit call made while the text is being stored cannot bring
    // the editor back.
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid::SetEditorMode(bool Value) {
    if (!Value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // Loading a cell selects all its text; removing the selection keeps the next key from
    // replacing it.
    if (FInplaceEdit) FInplaceEdit->Deselect();
}

void TCustomGrid::InvalidateEditor() {
    // Forgetting the cell makes UpdateEdit treat it as changed: HideEdit then stores nothing, and
    // the editor's text is replaced by the grid's own.
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

void TCustomGrid::ShowEditorChar(char32_t Ch) {
    ShowEditor();
    // The character is posted, so the editor receives it after it has been shown and filled. In a
    // newly loaded cell the text is selected, and the character replaces it.
    if (FInplaceEdit && FInplaceEdit->HandleAllocated())
        vesk::PostMessage(FInplaceEdit->GetHandle(), WM_CHAR, static_cast<WPARAM>(Ch), 0);
}

}  // namespace vesk
