// TVeskCustomDBGrid: the data-aware grid, and TVeskDBGrid, which publishes its properties.
//
// The class is declared once here; its members are defined in the folder of the concern they
// belong to: grid/GridFrame.cpp (construction, options, layout locks, notifications, streaming),
// grid/GridLayout.cpp (data link, field map, layout pass), grid/GridRows.cpp (rows, scrolling,
// record numbers), grid/GridText.cpp (text between fields and cells), render/…, input/….
// Its state lives in grid/VeskCustomDBGridPrivate.h, which is not installed.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Graphics.h"
#include "platform/grids/Grids.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskDBGridTypes.h"
#include "runtime/grid/VeskGridDataLink.h"

namespace vesk {

class TVeskCustomDBGrid;
class TVeskGridStyle;
class TVeskBookmarkList;
class TImageList;
class TPopupMenu;
class TBasicAction;
class TFiler;
class TReader;
class TWriter;
struct TVeskCustomDBGridPrivate;

// --- events ---------------------------------------------------------------------------------
using TDBGridClickEvent = std::function<void(TVeskColumn* Column)>;
using THeaderClickEvent = std::function<void(TVeskColumn* Column, int Index)>;
using TColumnMovingEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex, bool& Accept)>;
using TColumnScrollEvent = std::function<void(TObject* Sender, int LeftIndex)>;
using TDrawDataCellEvent = std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TVeskColumn* Column, TGridDrawState State)>;
using TPaintColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TVeskColumn* Column, bool Highlight,
                       TSelections Selections, TColor& Color, TFont* Font, TPersistent*& Image)>;
using TCalcImageIndexEvent = std::function<void(TObject* Sender, TVeskColumn* Column, int& Index)>;
using TCellHintEvent =
    std::function<void(TObject* Sender, TVeskColumn* Column, int Index, THintCell HintCell, String& HintStr)>;
using TColGetTextEvent = std::function<void(TVeskColumn* Column, String& Text, TTextKind TextKind)>;
using TColSetTextEvent = std::function<void(TVeskColumn* Column, String& Text)>;
using TRowSelectEvent = std::function<void(TObject* Sender, TSelectAction Action)>;

// The deferred-layout message, posted to the grid's own window.
inline constexpr unsigned CM_GRIDDEFERLAYOUT = WM_USER + 100;

[[noreturn]] void ThrowGridError(const String& Message);
// Whether a right-to-left grid may mirror the alignment of this field's values.
bool OkToChangeFieldAlignment(TField* AField, TAlignment Alignment);
// Removes one waiting message of that number for that window; a removed quit message is posted
// again with its exit code.
void RemovePendingMessage(HWND Wnd, unsigned Msg);

// --- the grid -------------------------------------------------------------------------------
class TVeskCustomDBGrid : public TCustomGrid {
    VESK_CLASS(TVeskCustomDBGrid, TCustomGrid)
public:
    explicit TVeskCustomDBGrid(TComponent* AOwner);
    ~TVeskCustomDBGrid() override;

    // The grid's state, for its own files and tests (VeskCustomDBGridPrivate.h, not installed).
    TVeskCustomDBGridPrivate* GetPrivate() const { return FState.get(); }

    // Owned objects
    TVeskDBGridColumns* GetColumns() const;
    void SetColumns(TVeskDBGridColumns* Value);
    TVeskGridDataLink* GetDataLink() const;
    TVeskGridStyle* GetGridStyle() const;
    void SetGridStyle(TVeskGridStyle* Value);
    TVeskBookmarkList* GetBookmarks() const;
    TFont* GetTitleFont() const;
    void SetTitleFont(TFont* Value);
    TFont* GetHeaderFont() const;
    void SetHeaderFont(TFont* Value);
    const std::vector<TVeskColumn*>& GetShowingColumns() const;
    TImageList* GetDefaultIndicators() const;
    TImageList* GetDefaultMarkers() const;
    TImageList* GetCheckBoxImages() const;
    TImageList* GetIndicators() const;
    TImageList* GetMarkers() const;

    // Options
    TVeskDBGridOptions GetOptions() const;
    void SetOptions(TVeskDBGridOptions Value);
    TVeskHintOptions GetHintOptions() const;
    void SetHintOptions(TVeskHintOptions Value);

    // Data binding
    TDataSource* GetDataSource() const;
    void SetDataSource(TDataSource* Value);
    int GetFieldCount() const;
    TField* GetFields(int Index) const;
    bool ValidFieldIndex(int Index) const;
    TField* GetColField(int DataCol) const;
    TField* GetSelectedField() const;
    void SetSelectedField(TField* Value);
    int GetSelectedIndex() const;
    void SetSelectedIndex(int Value);
    int RawToDataColumn(int ACol) const;
    int DataToRawColumn(int ACol) const;
    TVeskColumn* FindColumn(const String& FieldName) const;
    TVeskColumn* ColumnByName(const String& FieldName) const;
    TVeskColumn* ColumnAtDepth(TVeskColumn* Column, int ADepth) const;
    bool UseRightToLeftAlignmentForField(TField* AField, TAlignment Alignment) const;
    bool LinkIsActive() const;

    // Layout locking
    void BeginUpdate();
    void EndUpdate();
    void BeginLayout();
    void EndLayout();
    void CancelLayout();
    bool AcquireLayoutLock();
    void DeferLayout();
    int GetUpdateLock() const;
    int GetLayoutLock() const;
    bool GetInDataLinkLayout() const;
    // The column chooser tells the designer too when it rearranged the columns.
    using TCustomGrid::UpdateDesigner;

    // Geometry read by the other parts
    int GetTitleOffset() const;
    int GetIndicatorOffset() const;
    int GetTextLineHeight() const;
    int GetHeaderRowHeight() const;
    int GetMaxHeaderRows() const;
    int GetColLineWidth() const;
    int GetRowLineWidth() const;
    int GetRowHeight() const;
    int GetFixedCols() const;
    void SetFixedCols(int Value);
    bool IsGridThemed() const { return false; }

    // Editor text
    const String& GetEditTextValue() const;

    // Appearance
    bool GetDefaultDrawing() const;
    void SetDefaultDrawing(bool Value);
    TColor GetFillerColor() const;
    void SetFillerColor(TColor Value);
    bool IsFillerColorStored() const;
    TColor GetHeaderColor() const;
    void SetHeaderColor(TColor Value);
    bool IsHeaderColorStored() const;
    void SetFixedColor(TColor Value);
    int GetFillerIndex() const;
    void SetFillerIndex(int Value);
    bool GetFillerButton() const;
    void SetFillerButton(bool Value);
    const String& GetFillerHint() const;
    void SetFillerHint(const String& Value);
    const String& GetIndicatorHint() const;
    void SetIndicatorHint(const String& Value);
    TFixedStyle GetFixedStyle() const;
    void SetFixedStyle(TFixedStyle Value);
    TFixedTheme GetFixedTheme() const;
    void SetFixedTheme(TFixedTheme Value);
    int GetHeaderLinesCount() const;
    void SetHeaderLinesCount(int Value);
    int GetTitleLinesCount() const;
    void SetTitleLinesCount(int Value);
    int GetIndicatorWidth() const;
    void SetIndicatorWidth(int Value);
    TImageList* GetIndicatorImages() const;
    void SetIndicatorImages(TImageList* Value);
    TImageList* GetTitleImages() const;
    void SetTitleImages(TImageList* Value);
    TImageList* GetTitleMarkers() const;
    void SetTitleMarkers(TImageList* Value);
    TPopupMenu* GetFillerPopupMenu() const;
    void SetFillerPopupMenu(TPopupMenu* Value);
    TPopupMenu* GetIndicatorPopupMenu() const;
    void SetIndicatorPopupMenu(TPopupMenu* Value);
    bool GetReadOnly() const;
    void SetReadOnly(bool Value);
    bool GetDragRows() const;
    void SetDragRows(bool Value);
    void SetEnabled(bool Value) override;

    // Rows and scrolling
    int GetLinesCount() const;
    void SetLinesCount(int Value);
    int GetLinesCountMin() const;
    void SetLinesCountMin(int Value);
    int GetLinesCountMax() const;
    void SetLinesCountMax(int Value);
    TScrollStyle GetScrollBars() const;
    void SetScrollBars(TScrollStyle Value);
    void UpdateRowCount();
    void UpdateScrollBar();
    void SetLeftCol(int Value);
    bool RowScroll() const;
    bool ForcedSequence() const;
    int GetRecCount() const;
    int GetRecNumber() const;
    void SetRecNumber(int Value);
    bool SetupRecCount(int Value);
    bool SetupRecNumber(int Value);
    int GetDrawnRecordOffset() const;
    int GetActiveIndicatorRow() const;
    void SetActiveIndicatorRow(int Value);
    void DisablePosition();
    void EnablePosition(bool KeepCurrent);
    bool PositionDisabled() const;
    int GetScrollBarWidth();
    int GetSeqRecordNumber() const;
    int GetSeqRecordCount() const;
    int GetRowCountLock() const;
    int GetScrollBarHeight();

    // Stretching and master grids
    bool GetStretchMode() const;
    void SetStretchMode(bool Value);
    int GetStretchWidthMax() const;
    void SetStretchWidthMax(int Value);
    int GetStretchWidthMin() const;
    void SetStretchWidthMin(int Value);
    bool GetStretchActive() const;
    bool GetStretching() const;
    void SetStretching(bool Value);
    int GetStretchFreeWidth() const;
    int GetStretchFreeBase() const;
    void StretchGrid();
    void SetStretchActive();
    TVeskCustomDBGrid* GetMasterGrid() const;
    void SetMasterGrid(TVeskCustomDBGrid* Value);
    TVeskCustomDBGrid* GetManageGrid() const;
    void SetManageGrid(TVeskCustomDBGrid* Value);
    bool GetSynchronizing() const;
    void SetSynchronizing(bool Value);
    void Synchronize();

    // Sort order
    String GetOrderFields() const;
    void SetOrderFields(const String& Value);
    void BeginOrderUpdate();
    void EndOrderUpdate();
    void SetupOrderFields(const String& Value);
    const String& GetOrderFieldsText() const;

    // Current column and movement (mouse and keyboard build on these)
    void MoveCol(int RawCol, int Direction);

    // Painting helpers used by scrolling
    bool InvalidateTile(TImageDraw Mode);
    void InvalidateTitles();
    void InvalidateRow(int ARow);

    // Hints
    THintPause GetHintPauseKind() const;
    void SetHintPauseKind(THintPause Value);

    // Multi-selection
    const String& GetSelectionAnchor() const;
    void SetSelectionAnchor(const String& Value);
    int CompareRows() const;
    void SelectRow();
    void UnselectRow();
    void InvertRow();
    void SelectRows();
    void UnselectRows();
    void InvertRows();
    void SelectAll();
    void InvertAll();
    void UnselectAll();

    // Text between fields and cells
    String GetFieldValue(int ACol);

    // Virtual methods introduced by the grid, in slot order
    virtual void DefineFieldMap();
    virtual bool HighlightCell(int DataCol, int DataRow, const String& Value, TGridDrawState AState);
    virtual void LayoutChanged();
    virtual void LinkActive(bool Value);
    virtual void PaintColumnCell(const TRect& ARect, int DataCol, TVeskColumn* Column, bool Highlight,
                                 TSelections Selections, TColor& AColor, TFont* AFont, TPersistent*& Image);
    virtual void Scroll(int Distance);
    virtual void SelectionChanged(TSelectAction Action);
    virtual void SetColumnAttributes();
    virtual String ColGetText(TVeskColumn* Column, const String& Text, TTextKind Kind);
    virtual String ColSetText(TVeskColumn* Column, const String& Text);

    // "Dynamic" methods
    virtual void CalcImageIndex(TVeskColumn* Column, int& Index);
    virtual bool CanColumnModify(TVeskColumn* Column);
    virtual void CellClick(TVeskColumn* Column);
    virtual void CellHint(TVeskColumn* Column, int Index, THintCell HintCell, String& HintStr);
    virtual void ColExpand(TVeskColumn* Column);
    virtual void ColumnMoving(int FromIndex, int ToIndex, bool& Accept);
    virtual void ColEnter();
    virtual void ColExit();
    virtual std::unique_ptr<TVeskDBGridColumns> CreateColumns();
    virtual std::unique_ptr<TVeskGridDataLink> CreateDataLink();
    virtual std::unique_ptr<TVeskGridStyle> CreateGridStyle();
    virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TVeskColumn* Column, TGridDrawState State);
    virtual void EditButtonClick();
    virtual void FillerClick();
    virtual void HeaderClick(TVeskColumn* Column, int Index);
    virtual void IndicatorClick();
    virtual void OrderChanged();
    virtual void TitleClick(TVeskColumn* Column);
    virtual void ShowPopupEditor(TVeskColumn* Column, int X, int Y);
    virtual void UpdateSequence();

    // Reactions of the data link
    void DataChanged();
    void RecordChanged(TField* Field);
    void EditingChanged();
    void UpdateActive();
    void UpdateData();
    bool AcquireFocus();
    bool ExecuteAction(TBasicAction* Action);
    bool UpdateAction(TBasicAction* Action);

    // Streaming of the Columns and OrderFields pseudo-properties
    void DefineProperties(TFiler* Filer) override;
    bool StoreColumns() const;

    // Events
    TCalcImageIndexEvent OnCalcImageIndex;
    TDBGridClickEvent OnCellClick;
    TCellHintEvent OnCellHint;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TDBGridClickEvent OnColExpand;
    TColGetTextEvent OnColGetText;
    TColSetTextEvent OnColSetText;
    TMovedEvent OnColumnMoved;
    TColumnMovingEvent OnColumnMoving;
    TNotifyEvent OnColumnResize;
    TColumnScrollEvent OnColumnScroll;
    TDrawDataCellEvent OnDrawDataCell;
    TDrawColumnCellEvent OnDrawColumnCell;
    TNotifyEvent OnEditButtonClick;
    TNotifyEvent OnFillerClick;
    THeaderClickEvent OnHeaderClick;
    TNotifyEvent OnIndicatorClick;
    TNotifyEvent OnOrderChanged;
    TPaintColumnCellEvent OnPaintColumnCell;
    TNotifyEvent OnRowResize;
    TRowSelectEvent OnRowSelect;
    TDBGridClickEvent OnTitleClick;

    // Process-wide work bitmap shared by every grid; nullptr when no grid exists.
    static TBitmap* GridWorkBitmap();
    static int GridWorkBitmapUsers();

    // --- input ---
    // The cell under a client point; in title rows above a child column's depth, its parent's.
    TGridCoord MouseCoord(int X, int Y);
    // Title buttons: the pressed look follows the pointer while a press is tracked, the hot look
    // follows it otherwise.
    void TrackButton(int X, int Y);
    void StopTracking();
    void UpdateHotButtons(int X, int Y);
    bool GetTracking() const;
    // Keyboard range selection and the input method of the current column.
    bool GetKeySelecting() const;
    bool GetEscapePressed() const;
    void SetIme();
    void UpdateIme();

    // --- hints ---
    // The grid's own hint; the control's hint text is replaced by area hints and restored from
    // GridHint when the mouse leaves or no area hint applies.
    void SetHint(const String& Value);
    const String& GetGridHint() const;
    // The text a data cell shows, for hints (empty for image, check box and picture cells).
    String GetCellText(int DataRow, TVeskColumn* Column);
    void CMHintShow(TMessage& Message) override;
    void CMHintShowPause(TMessage& Message);

protected:
    friend class TDBGridInplaceEdit;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    void DefaultHandler(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    bool CanEditAcceptKey(TKeyChar Key) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    String GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMRButtonDown(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMChar(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMIMEStartComposition(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    virtual void CMDesignHitTest(TMessage& Message);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    void TimedScroll(TGridScrollDirection Direction) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void Dispatch(TMessage& Message) override;

    // Messages
    void CMBiDiModeChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMParentFontChanged(TMessage& Message) override;
    virtual void CMDeferLayout(TMessage& Message);
    void WMSize(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;

    void TitleFontChanged(TObject* Sender);
    void InternalLayout();

    // Painting steps
    bool IsRowMultiSelected();
    bool IsSelectionAnchorRow();
    String CellSourceText(TVeskColumn* Column);
    void DrawTitleCell(int ARow, TVeskColumn* Column, TRect& ARect, TGridDrawState& AState);
    void DrawIndicatorImage(const TRect& Rect, int DataRow);
    void DrawFillerImage(const TRect& Rect);
    void DrawFixedEdges(TCanvas* Canvas, TRect& Rect, TVeskColumn* Column, bool PressedLook, TGridDrawState AState,
                        int ARow);

    // --- drawing ---
public:
    // Default content of a data or field cell, for OnDrawColumnCell / OnDrawDataCell handlers.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TVeskColumn* Column, TGridDrawState State);
    void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    // Title geometry and hit tests (ARow is the absolute title row; MasterCol receives the
    // column whose title covers that row, nullptr when there is none).
    TRect CalcTitleRect(TVeskColumn* Column, int ARow, TVeskColumn*& MasterCol);
    TRect HeaderRect(TVeskColumn* Column, int Index, const TRect& TitleRect, TRect& VisibleRect);
    int HeaderRow(int Y, TVeskColumn* Column);
    bool PtInExpandButton(int X, int Y, TVeskColumn*& Column);
    int GetTitleHeight();
    // State of the title buttons, kept by the mouse handling and drawn by the painting.
    TVeskColumn* GetPressedColumn() const;
    TVeskColumn* GetHotColumn() const;
    bool GetButtonPressed() const;
    bool GetHotButton() const;
    // Highlight and selections of the data cell being painted (meaningful inside its events).
    bool GetCellHighlight() const;
    TSelections GetCellSelections() const;

protected:
    void WMEraseBkgnd(TMessage& Message) override;
    // Turns a right-to-left cell to left-to-right for a column with SuppressRTL, and back.
    void SwitchCellOrientation(TRect& Rect, bool LeftToRight);
    // The image of a data cell for the painted row: from Images, the check box or a graphic
    // field. Temp owns a bitmap made for it.
    TPersistent* CellImage(TVeskColumn* Column, std::unique_ptr<TBitmap>& Temp);
    void DrawCellContent(const TRect& Rect, int DataCol, TVeskColumn* Column, int Margin, const String& Text);
    bool InTitleRow(int ARow) const;

private:
    friend class TVeskGridDataLink;
    void DropPassThroughColumns();
    void RebindColumns();
    void ComputeRowHeights();
    bool FieldInMap(TField* AField) const;
    void LoadImageResources();
    void WriteColumns(TWriter* Writer);
    void ReadColumns(TReader* Reader);
    void WriteOrderFields(TWriter* Writer);
    void ReadOrderFields(TReader* Reader);
    int TextHeightOf(TFont* AFont);
    void SetSelectionAnchorValue(const String& Value);
    template <typename Op>
    void ForRange(Op op);

    void CreateOwnedObjects() const;

    std::unique_ptr<TVeskCustomDBGridPrivate> FState;

    TVeskColumn* CurrentColumn() const;
    TVeskColumn* RawColumn(int RawCol) const;
    bool DesignSizingAllowed() const;
    void PopupAt(TPopupMenu* Menu, const TPoint& ClientPos, TMessage& Message);
    void ClearSelection();
    void DoSelection(bool Select, int Direction, TShiftState Shift);
    void NextRow(bool Select, TShiftState Shift);
    void PriorRow(bool Select, TShiftState Shift);
    void Tab(bool Forward);
    bool ConfirmDelete();
    void ScrollHorz(Word Code);
    bool WheelStep(int Step);
    bool WheelShiftedRows();
    void MoveRowPixels(int Distance);
};

class TVeskDBGrid : public TVeskCustomDBGrid {
    VESK_CLASS(TVeskDBGrid, TVeskCustomDBGrid)
public:
    explicit TVeskDBGrid(TComponent* AOwner) : TVeskCustomDBGrid(AOwner) {}
};

}  // namespace vesk
