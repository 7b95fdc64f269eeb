// Rows, vertical scrolling and record position.
//
// Rows:       UpdateRowCount → BufferCount := VisibleRowCount → RowCount → UpdateActive.
// Lines:      SetLinesCount/Min/Max → RowHeightsChanged → LayoutChanged; a user's row resize
//             arrives in RowHeightsChanged and becomes a LinesCount.
// Scrolling:  Scroll (from the data link) → UpdateActive → ScrollWindowEx for small distances,
//             a full repaint for large ones; WMVScroll and the wheel move the data link.
// Wheel:      WheelStep → MoveBy under the position lock → DataChanged → MoveRowPixels when the
//             records only shifted under the current row (WheelShiftedRows), else a full repaint.
// Numbering:  UpdateSequence counts the records once; GetRecNumber adds DrawnRecordOffset.
// Position:   DisablePosition … EnablePosition save and restore the record and its screen row.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

namespace {
// Holds the row-count lock for a scope.
class TRowCountLock {
public:
    // Holds a reference to the counter, which must outlive the lock. It is a count rather than a
    // flag, so locks can nest.
    explicit TRowCountLock(int& Lock) : FLock(Lock) { ++FLock; }
    ~TRowCountLock() { --FLock; }
    TRowCountLock(const TRowCountLock&) = delete;
    TRowCountLock& operator=(const TRowCountLock&) = delete;

private:
    int& FLock;
};
// A row count meant to be larger than what fits in the window, so that the window height and not
// the row count limits the visible rows. MoveRowPixels also uses it as a last row beyond the
// bottom edge.
constexpr int kRowProbe = 1000;
}  // namespace

bool TVeskCustomDBGrid::RowScroll() const {
    // Both options are needed. This decides whether the row-count lock has an effect in
    // UpdateRowCount and whether a row resize restores LeftCol.
    return FState->Frame.FOptions.Contains(dgRowSelect) && FState->Frame.FOptions.Contains(dgRowScroll);
}

bool TVeskCustomDBGrid::ForcedSequence() const {
    // True when the grid keeps its own record count and number instead of asking the dataset. It
    // includes the test for an active link, so code behind it can use the dataset directly.
    return FState->Frame.FOptions.Contains(dgForceSequence) && LinkIsActive();
}

int TVeskCustomDBGrid::GetColLineWidth() const {
    return FState->Frame.FOptions.Contains(dgColLines) ? GetGridLineWidth() : 0;
}
int TVeskCustomDBGrid::GetRowLineWidth() const {
    return FState->Frame.FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0;
}
int TVeskCustomDBGrid::GetRowHeight() const { return GetDefaultRowHeight() + GetRowLineWidth(); }

int TVeskCustomDBGrid::GetScrollBarWidth() {
    if (FState->Rows.FScrollBars != ssVertical && FState->Rows.FScrollBars != ssBoth) return 0;
    int lo = 0, hi = 0;
    if (!HandleAllocated()) return 0;
    GetScrollRange(GetHandle(), SB_VERT, lo, hi);
    // An empty range means that there is no bar to make room for, even though the style asks for
    // one.
    return lo != hi ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int TVeskCustomDBGrid::GetScrollBarHeight() {
    // Asks the base grid and not FScrollBars, because stretch mode switches the horizontal bar off
    // in the base while FScrollBars keeps the wanted style.
    if (TCustomGrid::GetScrollBars() != ssHorizontal || !HandleAllocated()) return 0;
    int lo = 0, hi = 0;
    GetScrollRange(GetHandle(), SB_HORZ, lo, hi);
    return lo != hi ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

// --- rows -----------------------------------------------------------------------------------
void TVeskCustomDBGrid::UpdateRowCount() {
    // Under the lock the row count is frozen for row-scrolling grids, so scrolling and position
    // changes cannot rebuild the rows halfway through. Callers that need the current row set must
    // call UpdateActive themselves.
    if (RowScroll() && FState->Frame.FRowCountLock > 0) return;
    const int old = GetRowCount();
    // The base grid needs more rows than fixed rows, so the count is raised before SetFixedRows.
    if (GetRowCount() <= FState->Layout.FTitleOffset) TCustomGrid::SetRowCount(FState->Layout.FTitleOffset + 1);
    TCustomGrid::SetFixedRows(FState->Layout.FTitleOffset);
    if (GetDataLink()->GetActive() && GetDataLink()->GetRecordCount() > 0 && HandleAllocated()) {
        // The order matters: probe with many rows, read how many fit, size the link's buffer to
        // that, then set the real count. If 12 records fit but only 5 exist, the buffer size is
        // 12, RecordCount is 5, and one title row makes RowCount 6.
        TCustomGrid::SetRowCount(kRowProbe);
        GetDataLink()->SetBufferCount(GetVisibleRowCount());
        TCustomGrid::SetRowCount(GetDataLink()->GetRecordCount() + FState->Layout.FTitleOffset);
        // The rows mirror the buffer, so the first data row has to be at the top; otherwise
        // buffered records would be scrolled out of view.
        if (FState->Frame.FOptions.Contains(dgRowSelect)) SetTopRow(GetFixedRows());
        UpdateActive();
    } else {
        // Without records or a window, one blank data row remains below the titles.
        TCustomGrid::SetRowCount(FState->Layout.FTitleOffset + 1);
    }
    // Compared with the count on entry, so the probe in between does not cause a repaint by
    // itself.
    if (GetRowCount() != old) Invalidate();
}

void TVeskCustomDBGrid::SetLinesCount(int Value) {
    // Negative values are ignored, 0 counts as 1, and the rest is clamped. With a minimum of 2 and
    // a maximum of 5, 0 becomes 2 and 9 becomes 5. A maximum of -1 means no limit.
    if (Value < 0) return;
    if (Value == 0) Value = 1;
    if (Value < FState->Rows.FLinesCountMin)
        Value = FState->Rows.FLinesCountMin;
    else if (FState->Rows.FLinesCountMax != -1 && Value > FState->Rows.FLinesCountMax)
        Value = FState->Rows.FLinesCountMax;
    if (Value == FState->Rows.FLinesCount) return;
    FState->Rows.FLinesCount = Value;
    RowHeightsChanged();
    LayoutChanged();
}

void TVeskCustomDBGrid::SetLinesCountMax(int Value) {
    // -1 removes the limit, and lower values are ignored. A maximum below the minimum is raised to
    // the minimum, so the range cannot turn inside out.
    if (Value < -1) return;
    if (Value != -1 && Value < FState->Rows.FLinesCountMin) Value = FState->Rows.FLinesCountMin;
    if (Value == FState->Rows.FLinesCountMax) return;
    FState->Rows.FLinesCountMax = Value;
    // The new maximum is stored first because SetLinesCount clamps against it.
    if (Value != -1 && Value < FState->Rows.FLinesCount) SetLinesCount(Value);
    LayoutChanged();
}

void TVeskCustomDBGrid::SetLinesCountMin(int Value) {
    if (Value < 0) return;
    if (Value == 0) Value = 1;
    // Here the maximum wins: a larger minimum is cut down to it. The current count is then raised
    // if it has fallen below the new minimum.
    if (FState->Rows.FLinesCountMax != -1 && FState->Rows.FLinesCountMax < Value) Value = FState->Rows.FLinesCountMax;
    if (Value == FState->Rows.FLinesCountMin) return;
    FState->Rows.FLinesCountMin = Value;
    if (Value > FState->Rows.FLinesCount) SetLinesCount(Value);
    LayoutChanged();
}

void TVeskCustomDBGrid::RowHeightsChanged() {
    TCustomGrid::RowHeightsChanged();
    // SetLinesCount and the layout below come back here; the outer call reports the resize.
    if (FState->Rows.FInRowResize) return;
    // The layout below can move the left column, so a row-scrolling grid gets it back afterwards.
    const int left = GetLeftCol();
    // When the lock is not granted, the heights are not read as a user's resize. The guard below
    // adopts the bracket opened here and just closes it.
    if (AcquireLayoutLock()) {
        // Must be declared before the layout guard. Guards close in reverse order, so the layout
        // at the end of the bracket still runs with FInRowResize set, and the calls it makes back
        // into this method return early.
        TRestoreGuard<bool> guard(FState->Rows.FInRowResize, true);
        TLayoutGuard layout(this, AdoptBracket);
        for (int r = FState->Layout.FTitleOffset; r < GetRowCount(); ++r) {
            const int h = GetRowHeights(r);
            if (h != GetDefaultRowHeight()) {
                // The line height is zero until a layout has measured the font, and it is the
                // divisor below.
                if (FState->Layout.FTextLineHeight > 0)
                    SetLinesCount(std::max(0, h - 3 - GetRowLineWidth() - FState->Layout.FTextLineHeight / 2) /
                                      FState->Layout.FTextLineHeight +
                                  1);
                // The first row that differs from the default is taken as the dragged one; its
                // line count then applies to all rows.
                break;
            }
        }
    }
    if (RowScroll()) SetLeftCol(left);
    InvalidateEditor();
    // A difference no larger than a grid line, such as from switching the row lines on or off, is
    // not reported. Height and flag are stored before the handler runs, so a nested call does not
    // report the same change again.
    if (std::abs(GetDefaultRowHeight() - FState->Rows.FLastRowHeight) > GetGridLineWidth() &&
        FState->Layout.FRowHeightsFromLayout) {
        FState->Rows.FLastRowHeight = GetDefaultRowHeight();
        FState->Layout.FRowHeightsFromLayout = false;
        if (OnRowResize) OnRowResize(this);
    }
}

// --- mirroring a buffer scroll ---------------------------------------------------------------
void TVeskCustomDBGrid::Scroll(int Distance) {
    if (!HandleAllocated()) return;
    // Row and rectangle are taken before UpdateActive moves the current row.
    const int oldRow = GetRow();
    const TRect oldRect = BoxRect(0, oldRow, GetColCount() - 1, oldRow);
    // The active record may lie past the last row if the buffer has grown, so the rows are counted
    // again before UpdateActive moves there.
    if (GetDataLink()->GetActiveRecord() >= GetRowCount() - FState->Layout.FTitleOffset) UpdateRowCount();
    UpdateActive();
    // The number changes by the buffer's scroll plus the current row's own move. From number 10, a
    // scroll of 1 on the same row gives 11; no scroll and a move from row 3 to row 5 gives 12.
    // UpdateScrollBar reads this number, so it comes after.
    SetupRecNumber(FState->Rows.FSeqRecordNumber + Distance + GetRow() - oldRow);
    UpdateScrollBar();
    // The old current row is invalidated where it is now, so that its highlight is painted
    // over wherever its pixels move; the new one where it is after the move.
    ValidateRect(GetHandle(), &oldRect);
    InvalidateRect(GetHandle(), &oldRect, false);
    if (Distance != 0) MoveRowPixels(Distance);
    const TRect newRect = BoxRect(0, GetRow(), GetColCount() - 1, GetRow());
    InvalidateRect(GetHandle(), &newRect, false);
    // Paints at once, so that the next scroll moves finished pixels; inside an update bracket
    // painting is left for later.
    if (FState->Frame.FUpdateLock == 0) Update();
}

// The data rows' pixels move by Distance records; what they uncover is invalidated.
void TVeskCustomDBGrid::MoveRowPixels(int Distance) {
    // The editor must not be in the way while pixels move. The scope exit brings it back on each
    // path below.
    HideEditor();
    ScopeExit reshow([this] {
        if (FState->Frame.FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
    });
    if (InvalidateTile(idTileCol)) {
        // the whole grid was invalidated
    } else if (GetVisibleRowCount() < std::abs(Distance)) {
        // The distance exceeds the visible rows, so no pixels could be reused.
        Invalidate();
    } else {
        // Height of one record on screen including its line. With a pitch of 18, moving 3 records
        // forward shifts the pixels by -54, that is upward.
        const int pitch =
            GetDefaultRowHeight() + (FState->Frame.FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0);
        // The old indicator cell is invalidated before the move, so its stale mark is repainted
        // wherever it lands; the current row's cell follows after the move.
        if (FState->Frame.FOptions.Contains(dgIndicator)) InvalidateCell(0, FState->Rows.FActiveIndicatorRow);
        // The grid lines after the last row and column move too: a cell invalidated with its
        // line would otherwise leave a strip behind that stays invalid at the far edge.
        TRect area;
        GridRectToScreenRect({0, FState->Layout.FTitleOffset, GetColCount() - 1, kRowProbe}, area, true);
        // The area serves as both scroll and clip rectangle and starts below the titles, so the
        // titles stay put. SW_INVALIDATE marks the uncovered strip for painting.
        ScrollWindowEx(GetHandle(), 0, -pitch * Distance, &area, &area, nullptr, nullptr, SW_INVALIDATE);
        if (FState->Frame.FOptions.Contains(dgIndicator)) InvalidateCell(0, GetRow());
    }
}

// --- the vertical scroll bar ----------------------------------------------------------------
void TVeskCustomDBGrid::UpdateScrollBar() {
    if ((FState->Rows.FScrollBars != ssVertical && FState->Rows.FScrollBars != ssBoth) || !GetDataLink()->GetActive() ||
        !HandleAllocated())
        return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    TScrollInfo old{};
    old.cbSize = sizeof(old);
    old.fMask = SIF_ALL;
    GetScrollInfo(GetHandle(), SB_VERT, old);
    // Starts from the present values, so that a position not set below, as during an insert,
    // leaves the thumb where it is.
    TScrollInfo si = old;
    const int page = GetVisibleRowCount();
    if (ForcedSequence()) {
        si.nMin = 1;
        si.nPage = static_cast<unsigned>(page);
        // Windows lets the thumb reach at most nMax - nPage + 1. With 100 records and a page of
        // 20, nMax is 119 and the last position is 100, the number of the last record.
        si.nMax = FState->Rows.FSeqRecordCount + page - 1;
        if (ds->GetState() < dsInsert) {
            // At either end the true number is known, so a counted number that has drifted is
            // corrected here. The min gives 0 instead of 1 for an empty dataset.
            if (ds->GetBOF())
                FState->Rows.FSeqRecordNumber = std::min(1, FState->Rows.FSeqRecordCount);
            else if (ds->GetEOF())
                FState->Rows.FSeqRecordNumber = FState->Rows.FSeqRecordCount;
            si.nPos = FState->Rows.FSeqRecordNumber;
        }
    } else if (ds->IsSequenced()) {
        si.nMin = 1;
        si.nPage = static_cast<unsigned>(page);
        si.nMax = ds->GetRecordCount() + page - 1;
        if (ds->GetState() < dsInsert) si.nPos = ds->GetRecNo();
    } else {
        // Without record numbers the bar has three resting places: 0 at the start, 4 at the end, 2
        // anywhere between. The thumb code in WMVScroll reads 1 and 3 as a page up or down, so
        // both places must agree on this range.
        si.nMin = 0;
        si.nMax = 4;
        si.nPage = 0;
        si.nPos = ds->GetBOF() ? 0 : ds->GetEOF() ? 4 : 2;
    }
    // The bar is written only on a real change, which spares needless redrawing, as this runs
    // after every scroll and data change.
    if (si.nMin != old.nMin || si.nMax != old.nMax || si.nPage != old.nPage || si.nPos != old.nPos) {
        si.fMask = SIF_ALL;
        SetScrollInfo(GetHandle(), SB_VERT, si, true);
    }
}

void TVeskCustomDBGrid::WMVScroll(TMessage& Message) {
    if (!AcquireFocus()) return;
    // Held for the whole handler, so the moves below cannot make a row-scrolling grid count its
    // rows again.
    TRowCountLock lock(FState->Frame.FRowCountLock);
    if (!GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    const int code = static_cast<int>(Message.WParam & 0xFFFF);
    auto thumb = [&] {
        if (ForcedSequence()) {
            TScrollInfo si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            GetScrollInfo(GetHandle(), SB_VERT, si);
            // The position in the message has just 16 bits, which is too few for large datasets,
            // so the full value is read from the scroll bar.
            const int p = si.nTrackPos;
            // The ends go through First and Last, which bring the dataset to its true start or end
            // even if the record count is not exact.
            if (p <= 1) ds->First();
            else if (p >= GetRecCount()) ds->Last();
            else SetRecNumber(p);
        } else if (ds->IsSequenced()) {
            TScrollInfo si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            GetScrollInfo(GetHandle(), SB_VERT, si);
            const int p = si.nTrackPos;
            if (p <= 1) ds->First();
            else if (p >= ds->GetRecordCount()) ds->Last();
            else ds->SetRecNo(p);
        } else {
            // The range is 0 to 4 here, so the 16 bits of the message are enough. Position 2 is
            // the resting place and moves nothing.
            switch (static_cast<int>((Message.WParam >> 16) & 0xFFFF)) {
                case 0: ds->First(); break;
                case 1:
                    GetDataLink()->MoveBy(-GetVisibleRowCount());
                    break;
                case 3:
                    GetDataLink()->MoveBy(GetVisibleRowCount());
                    break;
                case 4: ds->Last(); break;
                default: break;
            }
        }
    };
    switch (code) {
        case SB_LINEUP:
            // Goes to the record just above the buffer, so the window scrolls at once whichever
            // row is current. With active record 4 this is MoveBy(-5). Line down mirrors it: 10
            // buffered records and active record 4 give MoveBy(6).
            GetDataLink()->MoveBy(-GetDataLink()->GetActiveRecord() - 1);
            break;
        case SB_LINEDOWN:
            GetDataLink()->MoveBy(GetDataLink()->GetRecordCount() - GetDataLink()->GetActiveRecord());
            break;
        case SB_PAGEUP:
            GetDataLink()->MoveBy(-GetVisibleRowCount());
            break;
        case SB_PAGEDOWN:
            GetDataLink()->MoveBy(GetVisibleRowCount());
            break;
        case SB_TOP: ds->First(); break;
        case SB_BOTTOM: ds->Last(); break;
        case SB_THUMBPOSITION: thumb(); break;
        case SB_THUMBTRACK:
            if (FState->Frame.FOptions.Contains(dgThumbTracking)) thumb();
            break;
        default: break;
    }
}

void TVeskCustomDBGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FState->Rows.FScrollBars) return;
    FState->Rows.FScrollBars = Value;
    const bool wantHorz = Value == ssHorizontal || Value == ssBoth;
    const bool hasHorz = TCustomGrid::GetScrollBars() == ssHorizontal;
    // A change of the vertical bar alone, such as ssBoth to ssHorizontal, leaves the base's value
    // as it was. It is flipped first so that the next call is a change for the base as well.
    if (wantHorz == hasHorz) TCustomGrid::SetScrollBars(hasHorz ? ssNone : ssHorizontal);
    TCustomGrid::SetScrollBars(wantHorz && !FState->Stretch.FStretchMode ? ssHorizontal : ssNone);
    StretchGrid();
}

void TVeskCustomDBGrid::TimedScroll(TGridScrollDirection Direction) {
    if (!GetDataLink()->GetActive()) return;
    // Vertical steps move the dataset, as the rows are just a view of the buffer. Each handled
    // direction is removed from the local copy, and what is left goes to the base grid.
    if (Direction.Contains(sdUp)) {
        GetDataLink()->MoveBy(-GetDataLink()->GetActiveRecord() - 1);
        Direction.Exclude(sdUp);
    }
    if (Direction.Contains(sdDown)) {
        GetDataLink()->MoveBy(GetDataLink()->GetRecordCount() - GetDataLink()->GetActiveRecord());
        Direction.Exclude(sdDown);
    }
    if (!Direction.Empty()) TCustomGrid::TimedScroll(Direction);
}

// A notch moves the current record and keeps it on its screen row, so that the records under
// it shift by the distance moved. DataChanged sees the notch (FWheelMoved) and moves the rows'
// pixels instead of repainting every row when nothing else changed.
bool TVeskCustomDBGrid::WheelStep(int Step) {
    TVeskGridDataLink* Link = GetDataLink();
    if (!Link->GetActive()) return true;
    TDataSet* ds = Link->GetDataSet();
    // A new record that nobody has typed into is not posted by the wheel. Down cancels it, except
    // at the end, where it stays. Up cancels it at the end and does nothing more; elsewhere it
    // goes on to the normal move.
    if (ds->GetState() == dsInsert && !ds->GetModified() && !Link->GetModifiedFlag()) {
        if (Step > 0) {
            if (!Link->GetEOF()) ds->Cancel();
            return true;
        }
        if (Link->GetEOF()) {
            ds->Cancel();
            return true;
        }
    }
    // Leaves insert or edit state before the active record and count are noted, because doing so
    // can change both.
    ds->CheckBrowseMode();
    auto& rows = FState->Rows;
    // The three values describe the notch to WheelShiftedRows and return to their earlier values
    // at the end of the method, so later data changes are not mistaken for wheel moves.
    TRestoreGuard<int> active(rows.FWheelActive, Link->GetActiveRecord());
    TRestoreGuard<int> records(rows.FWheelRecords, Link->GetRecordCount());
    TRestoreGuard<int> movedBy(rows.FWheelMoved, 0);
    int moved = 0;
    {
        // The inner scope matters: closing the position guard enables the controls, and the data
        // events that follow must find FWheelMoved set and the three guards still alive.
        TPositionGuard position(this, true);
        moved = Link->MoveBy(Step);
        rows.FWheelMoved = moved;
    }
    // Uses the distance really moved, which is smaller than Step at either end of the data.
    SetupRecNumber(moved + GetSeqRecordNumber());
    return true;
}

// True while a wheel notch ends with the window of records shifted under an unmoved current row:
// the same number of records buffered, a full screen of them, the active record where it was.
bool TVeskCustomDBGrid::WheelShiftedRows() {
    const auto& rows = FState->Rows;
    if (rows.FWheelMoved == 0 || rows.FWheelActive < 0) return false;
    TVeskGridDataLink* Link = GetDataLink();
    const int count = Link->GetRecordCount();
    // All conditions must hold for the old pixels to be usable. With 20 rows on screen and 20
    // records buffered before and after, a move of 1 shifts 19 good rows; a move of 20 would leave
    // none, and a short buffer would change the row count.
    return Link->GetActiveRecord() == rows.FWheelActive && count == rows.FWheelRecords && count == GetVisibleRowCount() &&
           std::abs(rows.FWheelMoved) < count;
}

bool TVeskCustomDBGrid::DoMouseWheelDown(TShiftState, TPoint) {
    SetHintPauseKind(hpNone);
    return WheelStep(1);
}

bool TVeskCustomDBGrid::DoMouseWheelUp(TShiftState, TPoint) {
    SetHintPauseKind(hpNone);
    return WheelStep(-1);
}

void TVeskCustomDBGrid::WMSize(TMessage& Message) {
    TCustomGrid::WMSize(Message);
    FState->Rows.FSkipErase = true;
    // The new height can fit another number of records. Inside an update bracket this is left out.
    if (FState->Frame.FUpdateLock == 0) UpdateRowCount();
    UpdateScrollBar();
    InvalidateTitles();
    StretchGrid();
}

// --- horizontal scrolling -------------------------------------------------------------------
void TVeskCustomDBGrid::SetLeftCol(int Value) {
    // The first scrollable column is the lower limit: an indicator and two fixed columns occupy
    // raw columns 0 to 2, so LeftCol is at least 3.
    TCustomGrid::SetLeftCol(std::max(FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols, Value));
}

void TVeskCustomDBGrid::TopLeftChanged() {
    InvalidateTitles();
    InvalidateTile(idTileRow);
    TCustomGrid::TopLeftChanged();
    // The managed grid's SetLeftCol leads to its own TopLeftChanged, which passes the value on
    // around the ring. The flag stops the round when it comes back to a grid that is already
    // passing it on.
    if (FState->Master.FSynchronizing) return;
    {
        TRestoreGuard<bool> guard(FState->Master.FSynchronizing, true);
        if (FState->Master.FManageGrid) FState->Master.FManageGrid->SetLeftCol(GetLeftCol());
    }
    // Vertical changes arrive here too, so the event is raised only for a new left column. The
    // flag is already restored by now, and the value is stored before the handler runs.
    if (GetLeftCol() != FState->Rows.FLastLeftCol) {
        FState->Rows.FLastLeftCol = GetLeftCol();
        if (OnColumnScroll) OnColumnScroll(this, RawToDataColumn(GetLeftCol()));
    }
}

// --- record numbers -------------------------------------------------------------------------
int TVeskCustomDBGrid::GetRecCount() const {
    if (ForcedSequence()) return FState->Rows.FSeqRecordCount;
    return LinkIsActive() ? GetDataLink()->GetDataSet()->GetRecordCount() : 0;
}

int TVeskCustomDBGrid::GetRecNumber() const {
    if (ForcedSequence()) {
        // FDrawnRecordOffset is the distance of the drawn row from the current one: number 50 at
        // offset -2 is record 48.
        int n = FState->Rows.FSeqRecordNumber + FState->Rows.FDrawnRecordOffset;
        TDataSet* ds = GetDataLink()->GetDataSet();
        // A new record has no number yet and gives -1, but it takes up a row. Inserted before
        // record 50, the row above is 49 and the row below is 50 + 1 - 1 = 50. Appended after
        // record 50, the extra step makes the row above 49 + 1 = 50.
        if (ds->GetState() == dsInsert) {
            if (ds->GetEOF()) ++n;
            if (FState->Rows.FDrawnRecordOffset > 0)
                --n;
            else if (FState->Rows.FDrawnRecordOffset == 0)
                return -1;
        }
        return n;
    }
    return LinkIsActive() ? GetDataLink()->GetDataSet()->GetRecNo() : -1;
}

void TVeskCustomDBGrid::SetRecNumber(int Value) {
    // Turns the wanted number into a relative move, so it depends on FSeqRecordNumber being
    // current.
    if (ForcedSequence())
        GetDataLink()->MoveBy(Value - FState->Rows.FSeqRecordNumber);
    else if (LinkIsActive())
        GetDataLink()->GetDataSet()->SetRecNo(Value);
}

bool TVeskCustomDBGrid::SetupRecCount(int Value) {
    // The result tells the caller whether the grid keeps its own count and took the value.
    if (!ForcedSequence()) return false;
    FState->Rows.FSeqRecordCount = Value;
    return true;
}

bool TVeskCustomDBGrid::SetupRecNumber(int Value) {
    // Stores the number without moving the dataset, unlike SetRecNumber. Scroll and WheelStep call
    // it without testing the option, since it does nothing when the grid keeps no numbers.
    if (!ForcedSequence()) return false;
    FState->Rows.FSeqRecordNumber = Value;
    return true;
}

void TVeskCustomDBGrid::UpdateSequence() {
    if (!ForcedSequence()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    // Ends a pending edit before the bookmark is taken, as the moves below would leave the record
    // anyway.
    ds->CheckBrowseMode();
    const String bookmark = ds->GetBookmarkStr();
    const int active = GetDataLink()->GetActiveRecord();
    TCountGuard rowCountLock(FState->Frame.FRowCountLock);
    TControlsGuard controls(ds);  // closes first: the data events come while rows are locked
    FState->Rows.FSeqRecordCount = 0;
    FState->Rows.FSeqRecordNumber = 0;
    if (ds->IsEmpty()) return;
    // MoveBy returns the distance really moved. From record 5 to the start it is -4, so the number
    // is 1 - (-4) = 5; from the first of 10 records to the last it is 9, so the count is 10. This
    // walks the whole dataset and can be slow on a large one.
    const int a = ds->MoveBy(-INT_MAX);
    FState->Rows.FSeqRecordNumber = 1 - a;
    const int b = ds->MoveBy(INT_MAX);
    FState->Rows.FSeqRecordCount = b + 1;
    // Set before Resync, so that the buffer is refilled with the record on its old screen row. If
    // the bookmark is empty or no longer valid, the dataset stays on its last record.
    GetDataLink()->SetActiveRecord(active);
    if (!bookmark.empty() && ds->BookmarkValid(bookmark)) {
        ds->InternalGotoBookmark(bookmark);
        ds->Resync({rmExact});
    }
}

// --- saving and restoring the position ------------------------------------------------------
void TVeskCustomDBGrid::DisablePosition() {
    // Calls nest, and the outermost one saves the position and disables the controls. On a closed
    // link just the count rises.
    if (++FState->Rows.FPositionLock == 1 && GetDataLink()->GetActive()) {
        TDataSet* ds = GetDataLink()->GetDataSet();
        FState->Rows.FSavedBookmark = ds->GetBookmarkStr();
        FState->Rows.FSavedActiveRecord = GetDataLink()->GetActiveRecord();
        ds->DisableControls();
    }
}

void TVeskCustomDBGrid::EnablePosition(bool KeepCurrent) {
    // A call without a matching DisablePosition is ignored, so the count cannot become negative.
    if (FState->Rows.FPositionLock == 0) return;
    if (--FState->Rows.FPositionLock > 0 || !GetDataLink()->GetActive()) return;
    TDataSet* ds = GetDataLink()->GetDataSet();
    TCountGuard rowCountLock(FState->Frame.FRowCountLock);
    // Adopts the DisableControls made in DisablePosition, so the controls come back even if
    // restoring the record raises. Declared after the row-count lock, it closes first, and the
    // data events arrive while the rows are still locked.
    TControlsGuard controls(ds, AdoptBracket);
    // Replacing the bookmark keeps the record reached meanwhile but still puts it on the old
    // screen row: if record 20 was on the fourth row and the wheel moved to 21, then 21 appears on
    // the fourth row.
    if (KeepCurrent) FState->Rows.FSavedBookmark = ds->GetBookmarkStr();
    GetDataLink()->SetActiveRecord(FState->Rows.FSavedActiveRecord);
    if (!FState->Rows.FSavedBookmark.empty() && ds->BookmarkValid(FState->Rows.FSavedBookmark)) {
        ds->InternalGotoBookmark(FState->Rows.FSavedBookmark);
        ds->Resync({rmExact});
    }
}

}  // namespace vesk
