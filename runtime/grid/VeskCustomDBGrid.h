// TVeskCustomDBGrid: the data-aware grid, and TVeskDBGrid, which publishes its properties.
//
// The class is declared once here; its members are defined in the folder of the concern they
// belong to: grid/GridFrame.cpp (construction, options, layout locks, notifications, streaming),
// grid/GridLayout.cpp (data link, field map, layout pass), grid/GridRows.cpp (rows, scrolling,
// record numbers), grid/GridText.cpp (text between fields and cells), render/…, input/….
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/db/DB.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/grids/Grids.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskDBGridTypes.h"

namespace vesk {

class TVeskCustomDBGrid;
class TVeskGridStyle;
class TVeskBookmarkList;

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

// --- the data link --------------------------------------------------------------------------
class TVeskGridDataLink : public TDataLink {
    VESK_CLASS(TVeskGridDataLink, TDataLink)
public:
    static constexpr int MaxMapSize = 0x0FFFFFFF;

    explicit TVeskGridDataLink(TVeskCustomDBGrid* AGrid);
    ~TVeskGridDataLink() override;

    bool AddMapping(const String& FieldName);
    void ClearMapping();
    int GetMappedIndex(int Index) const;
    TField* GetFields(int Index) const;
    int GetFieldCount() const { return FFieldCount; }
    bool GetDefaultFields() const;
    bool GetCustomMap() const { return FCustomMap; }
    // Whether the map holds this field (compared by address: it may be on its way out).
    bool MapsField(const TComponent* Field) const;
    void SetCustomMap(bool Value) { FCustomMap = Value; }
    bool GetModifiedFlag() const { return FModifiedFlag; }
    void Modified() { FModifiedFlag = true; }
    void Reset();
    virtual bool IsAggRow(int Row) const { (void)Row; return false; }
    virtual void BuildAggMap() {}
    TVeskCustomDBGrid* GetGrid() const { return FGrid; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void FocusControl(TField** Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    friend class TVeskCustomDBGrid;
    TVeskCustomDBGrid* FGrid;
    int FFieldCount = 0;
    std::vector<int> FFieldMap;
    std::vector<const TComponent*> FMappedFields;  // the fields behind the entries, for removal
    bool FModifiedFlag = false;
    bool FCustomMap = false;
};

// --- the grid -------------------------------------------------------------------------------
class TVeskCustomDBGrid : public TCustomGrid {
    VESK_CLASS(TVeskCustomDBGrid, TCustomGrid)
public:
    explicit TVeskCustomDBGrid(TComponent* AOwner);
    ~TVeskCustomDBGrid() override;

    // Owned objects
    TVeskDBGridColumns* GetColumns() const { return FColumns.get(); }
    void SetColumns(TVeskDBGridColumns* Value);
    TVeskGridDataLink* GetDataLink() const { return FDataLink.get(); }
    TVeskGridStyle* GetGridStyle() const { return FGridStyle.get(); }
    void SetGridStyle(TVeskGridStyle* Value);
    TVeskBookmarkList* GetBookmarks() const { return FBookmarks.get(); }
    TFont* GetTitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(TFont* Value);
    TFont* GetHeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(TFont* Value);
    const std::vector<TVeskColumn*>& GetShowingColumns() const { return FShowingColumns; }
    TImageList* GetDefaultIndicators() const { return FDefaultIndicators.get(); }
    TImageList* GetDefaultMarkers() const { return FDefaultMarkers.get(); }
    TImageList* GetCheckBoxImages() const { return FCheckBoxImages.get(); }
    TImageList* GetIndicators() const;
    TImageList* GetMarkers() const;

    // Options
    TVeskDBGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TVeskDBGridOptions Value);
    TVeskHintOptions GetHintOptions() const { return FHintOptions; }
    void SetHintOptions(TVeskHintOptions Value) { FHintOptions = Value; }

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
    int RawToDataColumn(int ACol) const { return ACol - FIndicatorOffset; }
    int DataToRawColumn(int ACol) const { return ACol + FIndicatorOffset; }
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
    int GetUpdateLock() const { return FUpdateLock; }
    int GetLayoutLock() const { return FLayoutLock; }
    bool GetInDataLinkLayout() const { return FInDataLinkLayout; }
    // The column chooser tells the designer too when it rearranged the columns.
    using TCustomGrid::UpdateDesigner;
    void SetInDataLinkLayout(bool Value) { FInDataLinkLayout = Value; }

    // Geometry read by the other parts
    int GetTitleOffset() const { return FTitleOffset; }
    int GetIndicatorOffset() const { return FIndicatorOffset; }
    int GetTextLineHeight() const { return FTextLineHeight; }
    int GetHeaderRowHeight() const { return FHeaderRowHeight; }
    int GetMaxHeaderRows() const { return FMaxHeaderRows; }
    int GetColLineWidth() const;
    int GetRowLineWidth() const;
    int GetRowHeight() const;
    int GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    bool IsGridThemed() const { return false; }

    // Editor text
    const String& GetEditTextValue() const { return FEditText; }
    void SetEditTextValue(const String& Value) { FEditText = Value; }

    // Appearance
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    TColor GetFillerColor() const { return FFillerColor; }
    void SetFillerColor(TColor Value);
    bool IsFillerColorStored() const { return FFillerColorSet; }
    TColor GetHeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    bool IsHeaderColorStored() const { return FHeaderColorSet; }
    void SetFixedColor(TColor Value);
    int GetFillerIndex() const { return FFillerIndex; }
    void SetFillerIndex(int Value);
    bool GetFillerButton() const { return FFillerButton; }
    void SetFillerButton(bool Value) { FFillerButton = Value; }
    const String& GetFillerHint() const { return FFillerHint; }
    void SetFillerHint(const String& Value) { FFillerHint = Value; }
    const String& GetIndicatorHint() const { return FIndicatorHint; }
    void SetIndicatorHint(const String& Value) { FIndicatorHint = Value; }
    TFixedStyle GetFixedStyle() const { return FFixedStyle; }
    void SetFixedStyle(TFixedStyle Value);
    TFixedTheme GetFixedTheme() const { return FFixedTheme; }
    void SetFixedTheme(TFixedTheme Value);
    int GetHeaderLinesCount() const { return FHeaderLinesCount; }
    void SetHeaderLinesCount(int Value);
    int GetTitleLinesCount() const { return FTitleLinesCount; }
    void SetTitleLinesCount(int Value);
    int GetIndicatorWidth() const { return FIndicatorWidth; }
    void SetIndicatorWidth(int Value);
    TImageList* GetIndicatorImages() const { return FIndicatorImages; }
    void SetIndicatorImages(TImageList* Value);
    TImageList* GetTitleImages() const { return FTitleImages; }
    void SetTitleImages(TImageList* Value);
    TImageList* GetTitleMarkers() const { return FTitleMarkers; }
    void SetTitleMarkers(TImageList* Value);
    TPopupMenu* GetFillerPopupMenu() const { return FFillerPopupMenu; }
    void SetFillerPopupMenu(TPopupMenu* Value);
    TPopupMenu* GetIndicatorPopupMenu() const { return FIndicatorPopupMenu; }
    void SetIndicatorPopupMenu(TPopupMenu* Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool GetDragRows() const { return FDragRows; }
    void SetDragRows(bool Value) { FDragRows = Value; }
    void SetEnabled(bool Value) override;

    // Rows and scrolling
    int GetLinesCount() const { return FLinesCount; }
    void SetLinesCount(int Value);
    int GetLinesCountMin() const { return FLinesCountMin; }
    void SetLinesCountMin(int Value);
    int GetLinesCountMax() const { return FLinesCountMax; }
    void SetLinesCountMax(int Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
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
    int GetDrawnRecordOffset() const { return FDrawnRecordOffset; }
    void SetDrawnRecordOffset(int Value) { FDrawnRecordOffset = Value; }
    int GetActiveIndicatorRow() const { return FActiveIndicatorRow; }
    void SetActiveIndicatorRow(int Value) { FActiveIndicatorRow = Value; }
    void DisablePosition();
    void EnablePosition(bool KeepCurrent);
    bool PositionDisabled() const { return FPositionLock > 0; }
    int GetScrollBarWidth();
    int GetSeqRecordNumber() const { return FSeqRecordNumber; }
    int GetSeqRecordCount() const { return FSeqRecordCount; }
    int GetRowCountLock() const { return FRowCountLock; }
    int GetScrollBarHeight();

    // Stretching and master grids
    bool GetStretchMode() const { return FStretchMode; }
    void SetStretchMode(bool Value);
    int GetStretchWidthMax() const { return FStretchWidthMax; }
    void SetStretchWidthMax(int Value);
    int GetStretchWidthMin() const { return FStretchWidthMin; }
    void SetStretchWidthMin(int Value);
    bool GetStretchActive() const { return FStretchActive; }
    bool GetStretching() const { return FStretching; }
    void SetStretching(bool Value) { FStretching = Value; }
    int GetStretchFreeWidth() const { return FStretchFreeWidth; }
    int GetStretchFreeBase() const { return FStretchFreeBase; }
    void StretchGrid();
    void SetStretchActive();
    TVeskCustomDBGrid* GetMasterGrid() const { return FMasterGrid; }
    void SetMasterGrid(TVeskCustomDBGrid* Value);
    TVeskCustomDBGrid* GetManageGrid() const { return FManageGrid; }
    void SetManageGrid(TVeskCustomDBGrid* Value);
    bool GetSynchronizing() const { return FSynchronizing; }
    void SetSynchronizing(bool Value) { FSynchronizing = Value; }
    void Synchronize();

    // Sort order
    String GetOrderFields() const;
    void SetOrderFields(const String& Value);
    void BeginOrderUpdate();
    void EndOrderUpdate();
    void SetupOrderFields(const String& Value);
    const String& GetOrderFieldsText() const { return FOrderFieldsText; }

    // Current column and movement (mouse and keyboard build on these)
    void MoveCol(int RawCol, int Direction);

    // Painting helpers used by scrolling
    bool InvalidateTile(TImageDraw Mode);
    void InvalidateTitles();
    void InvalidateRow(int ARow);

    // Hints
    int GetHintPauseKind() const { return FHintPauseKind; }
    void SetHintPauseKind(int Value) { FHintPauseKind = Value; }

    // Multi-selection
    const String& GetSelectionAnchor() const { return FSelectionAnchor; }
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
    bool GetTracking() const { return FTracking; }
    // Keyboard range selection and the input method of the current column.
    bool GetKeySelecting() const { return FKeySelecting; }
    bool GetEscapePressed() const { return FEscapePressed; }
    void SetIme();
    void UpdateIme();

    // --- hints ---
    // The grid's own hint; the control's hint text is replaced by area hints and restored from
    // GridHint when the mouse leaves or no area hint applies.
    void SetHint(const String& Value);
    const String& GetGridHint() const { return FGridHint; }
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
    TVeskColumn* GetPressedColumn() const { return FPressedColumn; }
    void SetPressedColumn(TVeskColumn* Value) { FPressedColumn = Value; }
    bool GetButtonPressed() const { return FButtonPressed; }
    void SetButtonPressed(bool Value) { FButtonPressed = Value; }
    bool GetHotButton() const { return FHotButton; }
    void SetHotButton(bool Value) { FHotButton = Value; }
    // Highlight and selections of the data cell being painted (meaningful inside its events).
    bool GetCellHighlight() const { return FCellHighlight; }
    TSelections GetCellSelections() const { return FCellSelections; }

protected:
    void WMEraseBkgnd(TMessage& Message) override;
    // Turns a right-to-left cell to left-to-right for a column with SuppressRTL, and back.
    void SwitchCellOrientation(TRect& Rect, bool LeftToRight);
    // The image of a data cell for the painted row: from Images, the check box or a graphic
    // field. Temp owns a bitmap made for it.
    TPersistent* CellImage(TVeskColumn* Column, std::unique_ptr<TBitmap>& Temp);
    void DrawCellContent(const TRect& Rect, int DataCol, TVeskColumn* Column, int Margin, const String& Text);
    bool InTitleRow(int ARow) const { return ARow < FTitleOffset; }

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
    void SetSelectionAnchorValue(const String& Value) { FSelectionAnchor = Value; }
    template <typename Op>
    void ForRange(Op op);

    // Owned objects
    std::unique_ptr<TVeskGridStyle> FGridStyle;
    std::unique_ptr<TImageList> FCheckBoxImages;
    std::unique_ptr<TFont> FHeaderFont;
    std::unique_ptr<TImageList> FDefaultMarkers;
    std::unique_ptr<TVeskDBGridColumns> FColumns;
    std::vector<TVeskColumn*> FShowingColumns;
    std::unique_ptr<TVeskGridDataLink> FDataLink;
    std::unique_ptr<TImageList> FDefaultIndicators;
    std::unique_ptr<TFont> FTitleFont;
    std::unique_ptr<TVeskBookmarkList> FBookmarks;

    // References
    TImageList* FIndicatorImages = nullptr;
    TImageList* FTitleImages = nullptr;
    TImageList* FTitleMarkers = nullptr;
    TPopupMenu* FFillerPopupMenu = nullptr;
    TPopupMenu* FIndicatorPopupMenu = nullptr;
    TVeskCustomDBGrid* FMasterGrid = nullptr;
    TVeskCustomDBGrid* FManageGrid = nullptr;

    // Frame state
    TVeskDBGridOptions FOptions = DefaultVeskDBGridOptions;
    TVeskHintOptions FHintOptions = DefaultVeskHintOptions;
    int FTitleOffset = 1;
    int FIndicatorOffset = 1;
    int FUpdateLock = 0;
    int FLayoutLock = 0;
    bool FChangingTitleFonts = false;
    bool FInDataLinkLayout = false;
    String FEditText;
    int FRowCountLock = 0;

    // Layout
    int FFixedCols = 0;
    int FTextLineHeight = 0;
    int FHeaderRowHeight = 0;
    int FMaxHeaderRows = 0;
    bool FRowHeightsFromLayout = false;
    int FActiveIndicatorRow = -1;
    bool FEscapePressed = false;
    bool FInColExit = false;
    bool FInRowResize = false;

    // Appearance
    bool FDefaultDrawing = true;
    TColor FFillerColor;
    bool FFillerColorSet = false;
    TColor FHeaderColor;
    bool FHeaderColorSet = false;
    int FFillerIndex = -7;
    bool FFillerButton = true;
    String FFillerHint;
    String FIndicatorHint;
    TFixedStyle FFixedStyle = fsDefault;
    TFixedTheme FFixedTheme = ftDefault;
    int FHeaderLinesCount = 1;
    int FTitleLinesCount = 1;
    int FIndicatorWidth = 11;
    bool FReadOnly = false;
    bool FDragRows = false;

    // Rows
    TScrollStyle FScrollBars = ssBoth;
    int FLinesCount = 1;
    int FLinesCountMin = 1;
    int FLinesCountMax = -1;
    int FLastRowHeight = 0;
    int FLastLeftCol = 0;
    bool FSkipErase = false;
    int FSeqRecordCount = 0;
    int FSeqRecordNumber = 0;
    int FDrawnRecordOffset = 0;
    int FPositionLock = 0;
    String FSavedBookmark;
    int FSavedActiveRecord = 0;

    // Stretching and master grids
    bool FStretchMode = false;
    int FStretchWidthMax = -1;
    int FStretchWidthMin = -1;
    bool FStretchActive = false;
    bool FStretching = false;
    int FStretchFreeWidth = 0;
    int FStretchFreeBase = 0;
    bool FSynchronizing = false;

    // Painting
    bool FCellHighlight = false;
    TSelections FCellSelections;

    // Selection and hints
    String FSelectionAnchor;
    int FHintPauseKind = 0;

    // Sort order
    String FOrderFieldsText;
    String FOrderSnapshot;
    int FOrderUpdateCount = 0;

    // --- drawing ---
    TVeskColumn* FPressedColumn = nullptr;
    bool FButtonPressed = false;
    bool FHotButton = false;
    Integer FSwitchedTextFlags = 0;

    // --- input ---
    bool FTracking = false;
    int FPressedCol = -1;
    TPoint FTrackPoint;
    TVeskColumn* FDragColumn = nullptr;
    bool FKeySelecting = false;
    String FGridImeName;
    TImeMode FGridImeMode = imDontCare;
    // --- hints ---
    String FGridHint;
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
};

class TVeskDBGrid : public TVeskCustomDBGrid {
    VESK_CLASS(TVeskDBGrid, TVeskCustomDBGrid)
public:
    explicit TVeskDBGrid(TComponent* AOwner) : TVeskCustomDBGrid(AOwner) {}
};

}  // namespace vesk
