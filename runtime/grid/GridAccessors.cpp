// The grid's plain property accessors: reads and writes of its state that need no more than
// the field (setters with side effects live with their concern).

#include "runtime/grid/VeskCustomDBGridPrivate.h"

namespace vesk {

// Exposes the grid's state through accessors that read or write one member of a group inside
// FState, with a few small calculations on offsets and locks. Setters here only store: none
// repaints, lays out or notifies, so a caller that needs a visible effect must trigger it
// separately. FState is used without a null check and must exist before any of these calls,
// including those a title makes for its default font and colour while columns are being created.
TVeskBookmarkList* TVeskCustomDBGrid::GetBookmarks() const { return FState->Owned.FBookmarks.get(); }
// Ownership stays with the grid. Titles without a font of their own copy from this object, so
// changing it affects them when they next refresh.
TFont* TVeskCustomDBGrid::GetTitleFont() const { return FState->Owned.FTitleFont.get(); }
TFont* TVeskCustomDBGrid::GetHeaderFont() const { return FState->Owned.FHeaderFont.get(); }
// A reference to the grid's own vector, not a copy: it shows later changes, and iterators into it
// do not survive a rebuild of the list.
const std::vector<TVeskColumn*>& TVeskCustomDBGrid::GetShowingColumns() const { return FState->Owned.FShowingColumns; }
TImageList* TVeskCustomDBGrid::GetDefaultIndicators() const { return FState->Owned.FDefaultIndicators.get(); }
TImageList* TVeskCustomDBGrid::GetDefaultMarkers() const { return FState->Owned.FDefaultMarkers.get(); }
TImageList* TVeskCustomDBGrid::GetCheckBoxImages() const { return FState->Owned.FCheckBoxImages.get(); }
// Returned by value, so a caller that keeps the result, as the marker setters do, works with the
// options as they were at that moment.
TVeskDBGridOptions TVeskCustomDBGrid::GetOptions() const { return FState->Frame.FOptions; }
TVeskHintOptions TVeskCustomDBGrid::GetHintOptions() const { return FState->Hints.FHintOptions; }
void TVeskCustomDBGrid::SetHintOptions(TVeskHintOptions Value) { FState->Hints.FHintOptions = Value; }
// Converts a column number of the drawn grid to an index into the columns. With an offset of 1,
// raw column 3 is data column 2 and raw column 0 gives -1, so check for a negative result before
// indexing.
int TVeskCustomDBGrid::RawToDataColumn(int ACol) const { return ACol - FState->Layout.FIndicatorOffset; }
// Exact inverse of RawToDataColumn; neither one checks that the column exists.
int TVeskCustomDBGrid::DataToRawColumn(int ACol) const { return ACol + FState->Layout.FIndicatorOffset; }
// A count rather than a flag, so compare it with 0 to find out whether a lock is held.
int TVeskCustomDBGrid::GetUpdateLock() const { return FState->Frame.FUpdateLock; }
int TVeskCustomDBGrid::GetLayoutLock() const { return FState->Frame.FLayoutLock; }
bool TVeskCustomDBGrid::GetInDataLinkLayout() const { return FState->Frame.FInDataLinkLayout; }
int TVeskCustomDBGrid::GetTitleOffset() const { return FState->Layout.FTitleOffset; }
int TVeskCustomDBGrid::GetIndicatorOffset() const { return FState->Layout.FIndicatorOffset; }
int TVeskCustomDBGrid::GetTextLineHeight() const { return FState->Layout.FTextLineHeight; }
int TVeskCustomDBGrid::GetHeaderRowHeight() const { return FState->Layout.FHeaderRowHeight; }
int TVeskCustomDBGrid::GetMaxHeaderRows() const { return FState->Layout.FMaxHeaderRows; }
// Header merging compares column indexes with this number, so that a merged cell does not span
// fixed and scrolling columns.
int TVeskCustomDBGrid::GetFixedCols() const { return FState->Layout.FFixedCols; }
// The reference follows the live edit text; copy it if the value must outlast the next change.
const String& TVeskCustomDBGrid::GetEditTextValue() const { return FState->Input.FEditText; }
bool TVeskCustomDBGrid::GetDefaultDrawing() const { return FState->Look.FDefaultDrawing; }
void TVeskCustomDBGrid::SetDefaultDrawing(bool Value) { FState->Look.FDefaultDrawing = Value; }
TColor TVeskCustomDBGrid::GetFillerColor() const { return FState->Look.FFillerColor; }
// Answers from a separate flag, not by comparing colours, so a colour set explicitly counts as
// stored even if it equals the default.
bool TVeskCustomDBGrid::IsFillerColorStored() const { return FState->Look.FFillerColorSet; }
TColor TVeskCustomDBGrid::GetHeaderColor() const { return FState->Look.FHeaderColor; }
// Works from its own flag in the same way as the filler colour.
bool TVeskCustomDBGrid::IsHeaderColorStored() const { return FState->Look.FHeaderColorSet; }
int TVeskCustomDBGrid::GetFillerIndex() const { return FState->Look.FFillerIndex; }
bool TVeskCustomDBGrid::GetFillerButton() const { return FState->Look.FFillerButton; }
void TVeskCustomDBGrid::SetFillerButton(bool Value) { FState->Look.FFillerButton = Value; }
const String& TVeskCustomDBGrid::GetFillerHint() const { return FState->Hints.FFillerHint; }
void TVeskCustomDBGrid::SetFillerHint(const String& Value) { FState->Hints.FFillerHint = Value; }
const String& TVeskCustomDBGrid::GetIndicatorHint() const { return FState->Hints.FIndicatorHint; }
void TVeskCustomDBGrid::SetIndicatorHint(const String& Value) { FState->Hints.FIndicatorHint = Value; }
TFixedStyle TVeskCustomDBGrid::GetFixedStyle() const { return FState->Look.FFixedStyle; }
TFixedTheme TVeskCustomDBGrid::GetFixedTheme() const { return FState->Look.FFixedTheme; }
int TVeskCustomDBGrid::GetHeaderLinesCount() const { return FState->Look.FHeaderLinesCount; }
int TVeskCustomDBGrid::GetTitleLinesCount() const { return FState->Look.FTitleLinesCount; }
int TVeskCustomDBGrid::GetIndicatorWidth() const { return FState->Look.FIndicatorWidth; }
// Handed out as the pointer the grid holds, unlike the default lists above, which come from owning
// pointers. Callers should allow for null when no list is set.
TImageList* TVeskCustomDBGrid::GetIndicatorImages() const { return FState->Refs.FIndicatorImages; }
TImageList* TVeskCustomDBGrid::GetTitleImages() const { return FState->Refs.FTitleImages; }
TImageList* TVeskCustomDBGrid::GetTitleMarkers() const { return FState->Refs.FTitleMarkers; }
TPopupMenu* TVeskCustomDBGrid::GetFillerPopupMenu() const { return FState->Refs.FFillerPopupMenu; }
TPopupMenu* TVeskCustomDBGrid::GetIndicatorPopupMenu() const { return FState->Refs.FIndicatorPopupMenu; }
bool TVeskCustomDBGrid::GetReadOnly() const { return FState->Input.FReadOnly; }
// Changes the flag only; an editor that is already open is not touched here.
void TVeskCustomDBGrid::SetReadOnly(bool Value) { FState->Input.FReadOnly = Value; }
bool TVeskCustomDBGrid::GetDragRows() const { return FState->Input.FDragRows; }
void TVeskCustomDBGrid::SetDragRows(bool Value) { FState->Input.FDragRows = Value; }
int TVeskCustomDBGrid::GetLinesCount() const { return FState->Rows.FLinesCount; }
int TVeskCustomDBGrid::GetLinesCountMin() const { return FState->Rows.FLinesCountMin; }
int TVeskCustomDBGrid::GetLinesCountMax() const { return FState->Rows.FLinesCountMax; }
TScrollStyle TVeskCustomDBGrid::GetScrollBars() const { return FState->Rows.FScrollBars; }
int TVeskCustomDBGrid::GetDrawnRecordOffset() const { return FState->Rows.FDrawnRecordOffset; }
int TVeskCustomDBGrid::GetActiveIndicatorRow() const { return FState->Rows.FActiveIndicatorRow; }
void TVeskCustomDBGrid::SetActiveIndicatorRow(int Value) { FState->Rows.FActiveIndicatorRow = Value; }
// The lock is a count, so positioning stays disabled until the last of several nested holders has
// released it.
bool TVeskCustomDBGrid::PositionDisabled() const { return FState->Rows.FPositionLock > 0; }
int TVeskCustomDBGrid::GetSeqRecordNumber() const { return FState->Rows.FSeqRecordNumber; }
int TVeskCustomDBGrid::GetSeqRecordCount() const { return FState->Rows.FSeqRecordCount; }
int TVeskCustomDBGrid::GetRowCountLock() const { return FState->Frame.FRowCountLock; }
bool TVeskCustomDBGrid::GetStretchMode() const { return FState->Stretch.FStretchMode; }
int TVeskCustomDBGrid::GetStretchWidthMax() const { return FState->Stretch.FStretchWidthMax; }
int TVeskCustomDBGrid::GetStretchWidthMin() const { return FState->Stretch.FStretchWidthMin; }
bool TVeskCustomDBGrid::GetStretchActive() const { return FState->Stretch.FStretchActive; }
bool TVeskCustomDBGrid::GetStretching() const { return FState->Stretch.FStretching; }
// A plain flag that does not count nesting: an inner false also ends the state for an outer
// caller, so save and restore the old value where calls can nest.
void TVeskCustomDBGrid::SetStretching(bool Value) { FState->Stretch.FStretching = Value; }
int TVeskCustomDBGrid::GetStretchFreeWidth() const { return FState->Stretch.FStretchFreeWidth; }
int TVeskCustomDBGrid::GetStretchFreeBase() const { return FState->Stretch.FStretchFreeBase; }
TVeskCustomDBGrid* TVeskCustomDBGrid::GetMasterGrid() const { return FState->Master.FMasterGrid; }
TVeskCustomDBGrid* TVeskCustomDBGrid::GetManageGrid() const { return FState->Master.FManageGrid; }
bool TVeskCustomDBGrid::GetSynchronizing() const { return FState->Master.FSynchronizing; }
// Also a flag without a count, so the same care applies when one synchronization can start
// another.
void TVeskCustomDBGrid::SetSynchronizing(bool Value) { FState->Master.FSynchronizing = Value; }
// Refers to the text held by the grid. The sort order itself is in the columns' order list, and
// this call does not rebuild the text from it.
const String& TVeskCustomDBGrid::GetOrderFieldsText() const { return FState->Order.FOrderFieldsText; }
THintPause TVeskCustomDBGrid::GetHintPauseKind() const { return FState->Hints.FHintPauseKind; }
void TVeskCustomDBGrid::SetHintPauseKind(THintPause Value) { FState->Hints.FHintPauseKind = Value; }
const String& TVeskCustomDBGrid::GetSelectionAnchor() const { return FState->Input.FSelectionAnchor; }
bool TVeskCustomDBGrid::GetTracking() const { return FState->Buttons.FTracking; }
bool TVeskCustomDBGrid::GetKeySelecting() const { return FState->Input.FKeySelecting; }
bool TVeskCustomDBGrid::GetEscapePressed() const { return FState->Input.FEscapePressed; }
const String& TVeskCustomDBGrid::GetGridHint() const { return FState->Hints.FGridHint; }
// The column belongs to the collection, so the pointer must not be deleted or kept beyond the
// column's life.
TVeskColumn* TVeskCustomDBGrid::GetPressedColumn() const { return FState->Buttons.FPressedColumn; }
TVeskColumn* TVeskCustomDBGrid::GetHotColumn() const { return FState->Buttons.FHotColumn; }
bool TVeskCustomDBGrid::GetButtonPressed() const { return FState->Buttons.FButtonPressed; }
bool TVeskCustomDBGrid::GetHotButton() const { return FState->Buttons.FHotButton; }
bool TVeskCustomDBGrid::GetCellHighlight() const { return FState->Paint.FCellHighlight; }
TSelections TVeskCustomDBGrid::GetCellSelections() const { return FState->Paint.FCellSelections; }
// Rows above the title offset are title rows: with an offset of 1 only row 0 qualifies, and with 0
// no row from 0 up does. Negative rows also give true, so rule them out first.
bool TVeskCustomDBGrid::InTitleRow(int ARow) const { return ARow < FState->Layout.FTitleOffset; }
// Stores the anchor text alone; the selection itself is left as it was.
void TVeskCustomDBGrid::SetSelectionAnchorValue(const String& Value) { FState->Input.FSelectionAnchor = Value; }

}  // namespace vesk
