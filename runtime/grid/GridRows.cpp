// Rows, vertical scrolling and record position.
//
// Rows:       UpdateRowCount → BufferCount := VisibleRowCount → RowCount → UpdateActive.
// Lines:      SetLinesCount/Min/Max → RowHeightsChanged → LayoutChanged; a user's row resize
//             arrives in RowHeightsChanged and becomes a LinesCount.
// Scrolling:  Scroll (from the data link) → UpdateActive → ScrollWindowEx for small distances,
//             a full repaint for large ones; WMVScroll and the wheel move the data link.
// Numbering:  UpdateSequence counts the records once; GetRecNumber adds DrawnRecordOffset.
// Position:   DisablePosition … EnablePosition save and restore the record and its screen row.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// Holds the row-count lock for a scope.
class TRowCountLock {
public:
    explicit TRowCountLock(int& Lock) : FLock(Lock) { ++FLock; }
    ~TRowCountLock() { --FLock; }
    TRowCountLock(const TRowCountLock&) = delete;
    TRowCountLock& operator=(const TRowCountLock&) = delete;

private:
    int& FLock;
};
constexpr int kRowProbe = 1000;
}  // namespace

bool TVeskCustomDBGrid::RowScroll() const { return FOptions.Contains(dgRowSelect) && FOptions.Contains(dgRowScroll); }

bool TVeskCustomDBGrid::ForcedSequence() const { return FOptions.Contains(dgForceSequence) && LinkIsActive(); }

int TVeskCustomDBGrid::GetColLineWidth() const { return FOptions.Contains(dgColLines) ? GetGridLineWidth() : 0; }
int TVeskCustomDBGrid::GetRowLineWidth() const { return FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0; }
int TVeskCustomDBGrid::GetRowHeight() const { return GetDefaultRowHeight() + GetRowLineWidth(); }

int TVeskCustomDBGrid::GetScrollBarWidth() {
    if (FScrollBars != ssVertical && FScrollBars != ssBoth) return 0;
    int lo = 0, hi = 0;
    if (!HandleAllocated()) return 0;
    GetScrollRange(GetHandle(), SB_VERT, lo, hi);
    return lo != hi ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int TVeskCustomDBGrid::GetScrollBarHeight() {
    if (TCustomGrid::GetScrollBars() != ssHorizontal || !HandleAllocated()) return 0;
    int lo = 0, hi = 0;
    GetScrollRange(GetHandle(), SB_HORZ, lo, hi);
    return lo != hi ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

// --- rows -----------------------------------------------------------------------------------
void TVeskCustomDBGrid::UpdateRowCount() {
    if (RowScroll() && FRowCountLock > 0) return;
    const int old = GetRowCount();
    if (GetRowCount() <= FTitleOffset) TCustomGrid::SetRowCount(FTitleOffset + 1);
    TCustomGrid::SetFixedRows(FTitleOffset);
    if (FDataLink->GetActive() && FDataLink->GetRecordCount() > 0 && HandleAllocated()) {
        TCustomGrid::SetRowCount(kRowProbe);
        FDataLink->SetBufferCount(GetVisibleRowCount());
        TCustomGrid::SetRowCount(FDataLink->GetRecordCount() + FTitleOffset);
        if (FOptions.Contains(dgRowSelect)) SetTopRow(GetFixedRows());
        UpdateActive();
    } else {
        TCustomGrid::SetRowCount(FTitleOffset + 1);
    }
    if (GetRowCount() != old) Invalidate();
}

void TVeskCustomDBGrid::SetLinesCount(int Value) {
    if (Value < 0) return;
    if (Value == 0) Value = 1;
    if (Value < FLinesCountMin) Value = FLinesCountMin;
    else if (FLinesCountMax != -1 && Value > FLinesCountMax) Value = FLinesCountMax;
    if (Value == FLinesCount) return;
    FLinesCount = Value;
    RowHeightsChanged();
    LayoutChanged();
}

void TVeskCustomDBGrid::SetLinesCountMax(int Value) {
    if (Value < -1) return;
    if (Value != -1 && Value < FLinesCountMin) Value = FLinesCountMin;
    if (Value == FLinesCountMax) return;
    FLinesCountMax = Value;
    if (Value != -1 && Value < FLinesCount) SetLinesCount(Value);
    LayoutChanged();
}

void TVeskCustomDBGrid::SetLinesCountMin(int Value) {
    if (Value < 0) return;
    if (Value == 0) Value = 1;
    if (FLinesCountMax != -1 && FLinesCountMax < Value) Value = FLinesCountMax;
    if (Value == FLinesCountMin) return;
    FLinesCountMin = Value;
    if (Value > FLinesCount) SetLinesCount(Value);
    LayoutChanged();
}

void TVeskCustomDBGrid::RowHeightsChanged() {
    TCustomGrid::RowHeightsChanged();
    // SetLinesCount and the layout below come back here; the outer call reports the resize.
    if (FInRowResize) return;
    const int left = GetLeftCol();
    if (AcquireLayoutLock()) {
        TRestoreGuard<bool> guard(FInRowResize, true);
        ScopeExit done([this] { EndLayout(); });
        for (int r = FTitleOffset; r < GetRowCount(); ++r) {
            const int h = GetRowHeights(r);
            if (h != GetDefaultRowHeight()) {
                if (FTextLineHeight > 0)
                    SetLinesCount(std::max(0, h - 3 - GetRowLineWidth() - FTextLineHeight / 2) / FTextLineHeight + 1);
                break;
            }
        }
    }
    if (RowScroll()) SetLeftCol(left);
    InvalidateEditor();
    if (std::abs(GetDefaultRowHeight() - FLastRowHeight) > GetGridLineWidth() && FRowHeightsFromLayout) {
        FLastRowHeight = GetDefaultRowHeight();
        FRowHeightsFromLayout = false;
        if (OnRowResize) OnRowResize(this);
    }
}

// --- mirroring a buffer scroll ---------------------------------------------------------------
void TVeskCustomDBGrid::Scroll(int Distance) {
    if (!HandleAllocated()) return;
    const int oldRow = GetRow();
    const TRect oldRect = BoxRect(0, oldRow, GetColCount() - 1, oldRow);
    if (FDataLink->GetActiveRecord() >= GetRowCount() - FTitleOffset) UpdateRowCount();
    UpdateActive();
    SetupRecNumber(FSeqRecordNumber + Distance + GetRow() - oldRow);
    UpdateScrollBar();
    ValidateRect(GetHandle(), &oldRect);
    InvalidateRect(GetHandle(), &oldRect, false);
    const TRect newRect = BoxRect(0, GetRow(), GetColCount() - 1, GetRow());
    InvalidateRect(GetHandle(), &newRect, false);
    if (Distance != 0) {
        HideEditor();
        ScopeExit reshow([this] {
            if (FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
        });
        if (InvalidateTile(idTileCol)) {
            // the whole grid was invalidated
        } else if (GetVisibleRowCount() < std::abs(Distance)) {
            Invalidate();
        } else {
            const int pitch = GetDefaultRowHeight() + (FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0);
            if (FOptions.Contains(dgIndicator)) InvalidateCell(0, FActiveIndicatorRow);
            const TRect area = BoxRect(0, FTitleOffset, GetColCount() - 1, kRowProbe);
            ScrollWindowEx(GetHandle(), 0, -pitch * Distance, &area, &area, nullptr, nullptr, SW_INVALIDATE);
            if (FOptions.Contains(dgIndicator)) InvalidateCell(0, GetRow());
        }
    }
    if (FUpdateLock == 0) Update();
}

// --- the vertical scroll bar ----------------------------------------------------------------
void TVeskCustomDBGrid::UpdateScrollBar() {
    if ((FScrollBars != ssVertical && FScrollBars != ssBoth) || !FDataLink->GetActive() || !HandleAllocated()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    TScrollInfo old{};
    old.cbSize = sizeof(old);
    old.fMask = SIF_ALL;
    GetScrollInfo(GetHandle(), SB_VERT, old);
    TScrollInfo si = old;
    const int page = GetVisibleRowCount();
    if (ForcedSequence()) {
        si.nMin = 1;
        si.nPage = static_cast<unsigned>(page);
        si.nMax = FSeqRecordCount + page - 1;
        if (ds->GetState() < dsInsert) {
            if (ds->GetBOF()) FSeqRecordNumber = std::min(1, FSeqRecordCount);
            else if (ds->GetEOF()) FSeqRecordNumber = FSeqRecordCount;
            si.nPos = FSeqRecordNumber;
        }
    } else if (ds->IsSequenced()) {
        si.nMin = 1;
        si.nPage = static_cast<unsigned>(page);
        si.nMax = ds->GetRecordCount() + page - 1;
        if (ds->GetState() < dsInsert) si.nPos = ds->GetRecNo();
    } else {
        si.nMin = 0;
        si.nMax = 4;
        si.nPage = 0;
        si.nPos = ds->GetBOF() ? 0 : ds->GetEOF() ? 4 : 2;
    }
    if (si.nMin != old.nMin || si.nMax != old.nMax || si.nPage != old.nPage || si.nPos != old.nPos) {
        si.fMask = SIF_ALL;
        SetScrollInfo(GetHandle(), SB_VERT, si, true);
    }
}

void TVeskCustomDBGrid::WMVScroll(TMessage& Message) {
    if (!AcquireFocus()) return;
    TRowCountLock lock(FRowCountLock);
    if (!FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    const int code = static_cast<int>(Message.WParam & 0xFFFF);
    auto thumb = [&] {
        if (ForcedSequence()) {
            TScrollInfo si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            GetScrollInfo(GetHandle(), SB_VERT, si);
            const int p = si.nTrackPos;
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
            switch (static_cast<int>((Message.WParam >> 16) & 0xFFFF)) {
                case 0: ds->First(); break;
                case 1: FDataLink->MoveBy(-GetVisibleRowCount()); break;
                case 3: FDataLink->MoveBy(GetVisibleRowCount()); break;
                case 4: ds->Last(); break;
                default: break;
            }
        }
    };
    switch (code) {
        case SB_LINEUP: FDataLink->MoveBy(-FDataLink->GetActiveRecord() - 1); break;
        case SB_LINEDOWN: FDataLink->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord()); break;
        case SB_PAGEUP: FDataLink->MoveBy(-GetVisibleRowCount()); break;
        case SB_PAGEDOWN: FDataLink->MoveBy(GetVisibleRowCount()); break;
        case SB_TOP: ds->First(); break;
        case SB_BOTTOM: ds->Last(); break;
        case SB_THUMBPOSITION: thumb(); break;
        case SB_THUMBTRACK:
            if (FOptions.Contains(dgThumbTracking)) thumb();
            break;
        default: break;
    }
}

void TVeskCustomDBGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    const bool wantHorz = Value == ssHorizontal || Value == ssBoth;
    const bool hasHorz = TCustomGrid::GetScrollBars() == ssHorizontal;
    if (wantHorz == hasHorz) TCustomGrid::SetScrollBars(hasHorz ? ssNone : ssHorizontal);
    TCustomGrid::SetScrollBars(wantHorz && !FStretchMode ? ssHorizontal : ssNone);
    StretchGrid();
}

void TVeskCustomDBGrid::TimedScroll(TGridScrollDirection Direction) {
    if (!FDataLink->GetActive()) return;
    if (Direction.Contains(sdUp)) {
        FDataLink->MoveBy(-FDataLink->GetActiveRecord() - 1);
        Direction.Exclude(sdUp);
    }
    if (Direction.Contains(sdDown)) {
        FDataLink->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord());
        Direction.Exclude(sdDown);
    }
    if (!Direction.Empty()) TCustomGrid::TimedScroll(Direction);
}

namespace {
bool WheelStep(TVeskCustomDBGrid* Grid, TVeskGridDataLink* Link, int Step) {
    if (!Link->GetActive()) return true;
    TDataSet* ds = Link->GetDataSet();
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
    ds->CheckBrowseMode();
    Grid->DisablePosition();
    ScopeExit restore([Grid] { Grid->EnablePosition(true); });
    const int moved = Link->MoveBy(Step);
    Grid->SetupRecNumber(moved + Grid->GetSeqRecordNumber());
    return true;
}
}  // namespace

bool TVeskCustomDBGrid::DoMouseWheelDown(TShiftState, TPoint) {
    SetHintPauseKind(0);
    return WheelStep(this, FDataLink.get(), 1);
}

bool TVeskCustomDBGrid::DoMouseWheelUp(TShiftState, TPoint) {
    SetHintPauseKind(0);
    return WheelStep(this, FDataLink.get(), -1);
}

void TVeskCustomDBGrid::WMSize(TMessage& Message) {
    TCustomGrid::WMSize(Message);
    FSkipErase = true;
    if (FUpdateLock == 0) UpdateRowCount();
    UpdateScrollBar();
    InvalidateTitles();
    StretchGrid();
}

// --- horizontal scrolling -------------------------------------------------------------------
void TVeskCustomDBGrid::SetLeftCol(int Value) { TCustomGrid::SetLeftCol(std::max(FIndicatorOffset + FFixedCols, Value)); }

void TVeskCustomDBGrid::TopLeftChanged() {
    InvalidateTitles();
    InvalidateTile(idTileRow);
    TCustomGrid::TopLeftChanged();
    if (FSynchronizing) return;
    {
        TRestoreGuard<bool> guard(FSynchronizing, true);
        if (FManageGrid) FManageGrid->SetLeftCol(GetLeftCol());
    }
    if (GetLeftCol() != FLastLeftCol) {
        FLastLeftCol = GetLeftCol();
        if (OnColumnScroll) OnColumnScroll(this, RawToDataColumn(GetLeftCol()));
    }
}

// --- record numbers -------------------------------------------------------------------------
int TVeskCustomDBGrid::GetRecCount() const {
    if (ForcedSequence()) return FSeqRecordCount;
    return LinkIsActive() ? FDataLink->GetDataSet()->GetRecordCount() : 0;
}

int TVeskCustomDBGrid::GetRecNumber() const {
    if (ForcedSequence()) {
        int n = FSeqRecordNumber + FDrawnRecordOffset;
        TDataSet* ds = FDataLink->GetDataSet();
        if (ds->GetState() == dsInsert) {
            if (ds->GetEOF()) ++n;
            if (FDrawnRecordOffset > 0) --n;
            else if (FDrawnRecordOffset == 0) return -1;
        }
        return n;
    }
    return LinkIsActive() ? FDataLink->GetDataSet()->GetRecNo() : -1;
}

void TVeskCustomDBGrid::SetRecNumber(int Value) {
    if (ForcedSequence()) FDataLink->MoveBy(Value - FSeqRecordNumber);
    else if (LinkIsActive()) FDataLink->GetDataSet()->SetRecNo(Value);
}

bool TVeskCustomDBGrid::SetupRecCount(int Value) {
    if (!ForcedSequence()) return false;
    FSeqRecordCount = Value;
    return true;
}

bool TVeskCustomDBGrid::SetupRecNumber(int Value) {
    if (!ForcedSequence()) return false;
    FSeqRecordNumber = Value;
    return true;
}

void TVeskCustomDBGrid::UpdateSequence() {
    if (!ForcedSequence()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    ds->CheckBrowseMode();
    const String bookmark = ds->GetBookmarkStr();
    const int active = FDataLink->GetActiveRecord();
    ds->DisableControls();
    ++FRowCountLock;
    ScopeExit unlockRows([this] { --FRowCountLock; });
    ScopeExit done([ds] { ds->EnableControls(); });
    FSeqRecordCount = 0;
    FSeqRecordNumber = 0;
    if (ds->IsEmpty()) return;
    const int a = ds->MoveBy(-INT_MAX);
    FSeqRecordNumber = 1 - a;
    const int b = ds->MoveBy(INT_MAX);
    FSeqRecordCount = b + 1;
    FDataLink->SetActiveRecord(active);
    if (!bookmark.empty() && ds->BookmarkValid(bookmark)) {
        ds->InternalGotoBookmark(bookmark);
        ds->Resync({rmExact});
    }
}

// --- saving and restoring the position ------------------------------------------------------
void TVeskCustomDBGrid::DisablePosition() {
    if (++FPositionLock == 1 && FDataLink->GetActive()) {
        TDataSet* ds = FDataLink->GetDataSet();
        FSavedBookmark = ds->GetBookmarkStr();
        FSavedActiveRecord = FDataLink->GetActiveRecord();
        ds->DisableControls();
    }
}

void TVeskCustomDBGrid::EnablePosition(bool KeepCurrent) {
    if (FPositionLock == 0) return;
    if (--FPositionLock > 0 || !FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    ++FRowCountLock;
    ScopeExit unlockRows([this] { --FRowCountLock; });
    ScopeExit done([ds] { ds->EnableControls(); });
    if (KeepCurrent) FSavedBookmark = ds->GetBookmarkStr();
    FDataLink->SetActiveRecord(FSavedActiveRecord);
    if (!FSavedBookmark.empty() && ds->BookmarkValid(FSavedBookmark)) {
        ds->InternalGotoBookmark(FSavedBookmark);
        ds->Resync({rmExact});
    }
}

}  // namespace vesk
