// The platform grid: TCustomGrid (cells, fixed rows and columns, extents, scrolling, sizing and
// moving with the mouse, the in-place editor's life cycle, painting dispatch), its simple
// descendants TDrawGrid and TStringGrid, and the in-place editors TInplaceEdit and
// TInplaceEditList with their pop-up pick list.
//
// Coordinates: a cell is (column, row) in raw grid indexes; fixed columns come first, then the
// scrolling ones starting at LeftCol; fixed rows first, then the scrolling ones from TopRow.
// An extent (column width, row height) below 0 hides its column or row: it takes no pixels and
// no grid line. Rectangles are client coordinates with exclusive right and bottom.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/grids/GridTypes.h"

namespace vesk {

class TCustomGrid;
class TInplaceEditList;
class TNativeLineEdit;

// --- the in-place editor -----------------------------------------------------------------------
// A masked single-line edit over a line edit (a native one on a display, else one in memory;
// see NativeLineEdit.h). It lives as a child window of its grid, is moved onto the current cell
// and hidden when the grid leaves editor mode. Its key events go to KeyDown/KeyPress (and
// through them to the grid) before the line edit sees them.
class TInplaceEdit : public TCustomControl {
    VESK_CLASS(TInplaceEdit, TCustomControl)
public:
    explicit TInplaceEdit(TComponent* AOwner);
    ~TInplaceEdit() override;

    TCustomGrid* GetGrid() const { return FGrid; }
    void SetGrid(TCustomGrid* Value) { FGrid = Value; }

    String GetText() const;
    void SetText(const String& Value);
    String GetEditMask() const { return FEditMask; }
    void SetEditMask(const String& Value);
    // The number of characters the editor accepts; 0 means no limit.
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // Where the text sits between the editor's margins.
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment Value);

    void SelectAll();
    // Caret to the end of the text, nothing selected.
    void Deselect();
    String GetSelText() const;
    Integer GetSelStart() const;
    Integer GetSelLength() const;
    void SetSelStart(Integer Value);
    void SetSelLength(Integer Value);
    // Types a character as if it came from the keyboard (through KeyPress).
    void TypeChar(TKeyChar Ch);

    // Positions the editor on a cell rectangle (grid client coordinates) and shows it; an
    // empty rectangle hides it.
    void Move(const TRect& Loc);
    virtual void Hide();
    void UpdateLoc(const TRect& Loc);
    bool PosEqual(const TRect& Rect) const;
    bool GetVisible() const;
    void SetFocus() override;
    void Invalidate() override;
    // Asks the grid for text, mask and length limit of its current cell.
    virtual void UpdateContents();

    // The line edit that holds the text: the native one while the window shows on a display,
    // else the in-memory one (for the platform's own use; tests read its state through it).
    TNativeLineEdit* LineEdit() const { return FLineEdit.get(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void DestroyWnd() override;
    void Paint() override;
    virtual void BoundsChanged();
    // The rectangle of the text inside the editor (client coordinates).
    virtual TRect TextRect() const;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    bool EditCanModify();
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    // The user changed the text: the grid hears of it through UpdateText.
    virtual void Change();
    void Dispatch(TMessage& Message) override;
    // Applies the editing keys and typed characters that KeyDown and KeyPress let through.
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;

    // Called by the native edit when its text changed through its own editing.
    void NativeTextChanged();
    // A key from the native edit, run through WM_KEYDOWN / WM_CHAR.
    bool NativeKey(Word VKey, TShiftState Shift, const String& Text);

    TCustomGrid* FGrid = nullptr;
    bool FModified = false;

private:
    Integer NativeMaxLength(const String& Text) const;
    void NativeNeeded();
    // Hands text, selection and settings over to Next, which becomes the line edit.
    void SwitchLineEdit(std::unique_ptr<TNativeLineEdit> Next);
    // Runs an edit on the line edit and reports a change it made.
    template <typename F>
    void RunEdit(F&& Edit);

    std::unique_ptr<TNativeLineEdit> FLineEdit;  // never null
    String FEditMask;
    Integer FMaxLength = 0;
    bool FReadOnly = false;
    bool FSettingText = false;
    bool FNativeTried = false;
};

// The drop-down list of TInplaceEditList: a borderless pop-up list box that the editor owns.
class TPopupListbox : public TCustomControl {
    VESK_CLASS(TPopupListbox, TCustomControl)
public:
    explicit TPopupListbox(TComponent* AOwner);
    ~TPopupListbox() override;

    TStrings* GetItems() const { return FItems.get(); }
    Integer GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value);
    Integer GetItemHeight() const;
    Integer GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(Integer Value);
    Integer ItemAtPos(TPoint Pos) const;
    TRect ItemRect(Integer Index) const;
    void Invalidate() override;
    // Rows taller than the text (0: the text's height).
    void SetItemHeight(Integer Value) { FItemHeight = Value; }
    // Draws an item in place of the list's own text (an inspector's owner-drawn values); the
    // canvas comes with the item's colours set.
    std::function<void(TCanvas* Canvas, Integer Index, const TRect& Rect, bool Selected)> OnDrawItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

private:
    void ItemsChanged(TObject* Sender);
    void MakeVisible(Integer Index);
    Integer VisibleItems() const;

    std::unique_ptr<TStringList> FItems;
    Integer FItemIndex = -1;
    Integer FTopIndex = 0;
    String FSearchText;
    Cardinal FSearchTickCount = 0;
    Integer FItemHeight = 0;
};

using TOnGetPickListItems = std::function<void(Integer ACol, Integer ARow, TStrings* Items)>;

// An in-place editor with a button (ellipsis or drop-down arrow) and a pick list.
class TInplaceEditList : public TInplaceEdit {
    VESK_CLASS(TInplaceEditList, TInplaceEdit)
public:
    explicit TInplaceEditList(TComponent* AOwner);
    ~TInplaceEditList() override;

    TEditStyle GetEditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle Value);
    TWinControl* GetActiveList() const { return FActiveList; }
    void SetActiveList(TWinControl* Value) { FActiveList = Value; }
    // Created on first use.
    TPopupListbox* GetPickList();
    Integer GetButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer Value);
    Integer GetDropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(Integer Value) { FDropDownRows = Value; }
    bool GetListVisible() const { return FListVisible; }
    void SetListVisible(bool Value) { FListVisible = Value; }
    bool GetPressed() const { return FPressed; }
    bool GetPickListLoaded() const { return FPickListLoaded; }
    void SetPickListLoaded(bool Value) { FPickListLoaded = Value; }
    TRect ButtonRect() const;
    bool OverButton(const TPoint& P) const;

    virtual void CloseUp(bool Accept);
    virtual void DropDown();
    void UpdateContents() override;
    // An editor that goes away or moves takes its open list with it.
    void Hide() override;
    // OnMouseUp handler of the drop-down lists: closes the list, accepting when the release was
    // inside it.
    void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

    TNotifyEvent OnEditButtonClick;
    TOnGetPickListItems OnGetPickListItems;

protected:
    void BoundsChanged() override;
    TRect TextRect() const override;
    virtual void DoDropDownKeys(Word& Key, TShiftState Shift);
    virtual void DoEditButtonClick();
    virtual void DoGetPickListItems();
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void CMCancelMode(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void StopTracking();
    void TrackButton(Integer X, Integer Y);

private:
    TEditStyle FEditStyle = esSimple;
    TWinControl* FActiveList = nullptr;
    TPopupListbox* FPickList = nullptr;  // owned through the component tree
    Integer FButtonWidth;
    Integer FDropDownRows = 7;
    bool FListVisible = false;
    bool FPickListLoaded = false;
    bool FTracking = false;
    bool FPressed = false;
    bool FSkipChar = false;
    TRect FDroppedAt;  // the editor's bounds when the list opened
};

// --- the grid ----------------------------------------------------------------------------------
class TCustomGrid : public TCustomControl {
    VESK_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // Geometry
    TRect CellRect(Integer ACol, Integer ARow);
    TGridCoord MouseCoord(Integer X, Integer Y);

    // Dimensions and extents
    Integer GetColCount() const { return FColCount; }
    void SetColCount(Integer Value);
    Integer GetRowCount() const { return FRowCount; }
    void SetRowCount(Integer Value);
    Integer GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(Integer Value);
    Integer GetFixedRows() const { return FFixedRows; }
    void SetFixedRows(Integer Value);
    Integer GetDefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(Integer Value);
    Integer GetDefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(Integer Value);
    Integer GetColWidths(Integer Index) const;
    void SetColWidths(Integer Index, Integer Value);
    Integer GetRowHeights(Integer Index) const;
    void SetRowHeights(Integer Index, Integer Value);
    bool GetTabStops(Integer Index) const;
    void SetTabStops(Integer Index, bool Value);
    Integer GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(Integer Value);
    // Width and height of the cells in view, lines included, clipped to the client area.
    Integer GetGridWidth();
    Integer GetGridHeight();

    // Position
    Integer GetCol() const { return FCurrent.X; }
    void SetCol(Integer Value);
    Integer GetRow() const { return FCurrent.Y; }
    void SetRow(Integer Value);
    Integer GetLeftCol() const { return FTopLeft.X; }
    void SetLeftCol(Integer Value);
    Integer GetTopRow() const { return FTopLeft.Y; }
    void SetTopRow(Integer Value);
    // Number of scrolling columns / rows that fit entirely in the client area (at least 1).
    Integer GetVisibleColCount();
    Integer GetVisibleRowCount();
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& Value);

    // Appearance and behaviour
    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    bool GetEditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit* GetInplaceEditor() const { return FInplaceEdit; }
    // Options the grid adds to its own while the form is being designed.
    TGridOptions GetDesignOptionsBoost() const { return FDesignOptionsBoost; }
    void SetDesignOptionsBoost(TGridOptions Value) { FDesignOptionsBoost = Value; }
    // Whether column widths and row heights that differ from the defaults are streamed.
    bool GetSaveCellExtents() const { return FSaveCellExtents; }
    void SetSaveCellExtents(bool Value) { FSaveCellExtents = Value; }
    // A virtual view holds no cell data of its own: a descendant answers for every cell.
    bool GetVirtualView() const { return FVirtualView; }
    void SetVirtualView(bool Value) { FVirtualView = Value; }
    TGridState GetGridState() const { return FGridState; }

    // Invalidation (client coordinates of the cells in view)
    void InvalidateCell(Integer ACol, Integer ARow);
    void InvalidateCol(Integer ACol);
    void InvalidateRow(Integer ARow);
    void InvalidateGrid();
    void InvalidateGridRect(const TGridRect& ARect);
    void InvalidateEditor();

    // Editor
    void HideEditor();
    void ShowEditor();
    void ShowEditorChar(TKeyChar Ch);

    void DeleteColumn(Integer ACol);
    virtual void DeleteRow(Integer ARow);
    void MoveColumn(Integer FromIndex, Integer ToIndex);
    void MoveRow(Integer FromIndex, Integer ToIndex);

    // Gives the current state of the drag or sizing that a mouse press started.
    bool Sizing(Integer X, Integer Y);
    void CalcDrawInfo(TGridDrawInfo& DrawInfo);
    void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight);
    void CalcFixedInfo(TGridDrawInfo& DrawInfo);
    TGridCoord CalcCoordFromPoint(Integer X, Integer Y, const TGridDrawInfo& DrawInfo);
    TGridCoord CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo);

    TRect BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
    // The window rectangle of the cells of GridRect in view; IncludeLine adds the grid lines
    // after the last row and column.
    void GridRectToScreenRect(TGridRect GridRect, TRect& ScreenRect, bool IncludeLine);

    // Raised by UpdateDesigner while the grid is designed: the form changed through the mouse.
    TNotifyEvent OnDesignerModified;

    // --- the protocol a descendant overrides -----------------------------------------------
protected:
    // Paints one cell; called by Paint for every cell in view with a non-empty rectangle.
    virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) = 0;
    // Asked before a cell becomes current; false keeps the current cell.
    virtual bool SelectCell(Integer ACol, Integer ARow);
    virtual bool CanEditShow();
    virtual bool CanEditAcceptKey(TKeyChar Key);
    virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
    virtual bool CanEditModify();
    virtual String GetEditText(Integer ACol, Integer ARow);
    virtual void SetEditText(Integer ACol, Integer ARow, const String& Value);
    virtual String GetEditMask(Integer ACol, Integer ARow);
    virtual Integer GetEditLimit();
    virtual TEditStyle GetEditStyle(Integer ACol, Integer ARow);
    virtual TInplaceEdit* CreateEditor();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged();
    virtual void SizeChanged(Integer OldColCount, Integer OldRowCount);
    virtual void TimedScroll(TGridScrollDirection Direction);
    virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
    virtual void RowMoved(Integer FromIndex, Integer ToIndex);
    virtual bool BeginColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual bool CheckColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual bool EndColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual bool BeginRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual bool CheckRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual bool EndRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
    virtual void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index,
                                 Integer& SizingPos, Integer& SizingOfs, TGridDrawInfo& FixedInfo);
    // Switches the canvas between the mirrored (right-to-left) and the normal orientation.
    virtual void ChangeGridOrientation(bool RightToLeftOrientation);
    // Tells the form designer that the grid changed (widths, order) through the mouse.
    void UpdateDesigner();
    void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
    void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
    void SetEditText(const String& Value) { SetEditText(FInplaceCol, FInplaceRow, Value); }
    // The in-place editor's text goes to SetEditText for the cell it was filled for.
    void UpdateText();
    // Positions (and creates) the editor when it may be shown.
    void UpdateEdit();
    void HideEdit();
    void ScrollData(Integer DX, Integer DY);
    TGridOptions EffectiveOptions() const;
    bool IsActiveControl();

    // Control overrides
    void DefineProperties(TFiler* Filer) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;

    // Messages
    void Dispatch(TMessage& Message) override;
    void WMChar(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    virtual void WMGetDlgCode(TMessage& Message);
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);
    virtual void WMTimer(TMessage& Message);

    friend class TInplaceEdit;
    friend class TInplaceEditList;

private:
    void Initialize();
    void ChangeSize(Integer NewColCount, Integer NewRowCount);
    void ClampInView(const TGridCoord& Coord);
    void DrawSizingLine(const TGridDrawInfo& DrawInfo);
    void DrawMove();
    void ModifyScrollBar(Integer ScrollBar, Integer ScrollCode, Integer Pos, bool UseRightToLeft);
    void MoveAdjust(Integer& CurIndex, Integer FromIndex, Integer ToIndex);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void MoveAndScroll(Integer Mouse, Integer CellHit, TGridDrawInfo& DrawInfo, TGridAxisDrawInfo& Axis,
                       Integer ScrollBar, const TPoint& MousePt);
    void MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
    void MoveTopLeft(Integer ALeft, Integer ATop);
    void ResizeCol(Integer Index, Integer OldSize, Integer NewSize);
    void ResizeRow(Integer Index, Integer OldSize, Integer NewSize);
    void SelectionMoved(const TGridRect& OldSel);
    void ScrollDataInfo(Integer DX, Integer DY, TGridDrawInfo& DrawInfo);
    void TopLeftMoved(const TGridCoord& OldTopLeft);
    void UpdateScrollPos();
    void UpdateScrollRange();
    void InvalidateScreenRect(const TRect& R);
    void StopTimer();
    void StartTimer();
    static void MoveExtent(std::vector<Integer>& Extents, Integer FromIndex, Integer ToIndex);
    static void ResizeExtents(std::vector<Integer>& Extents, Integer NewCount, Integer Default);

    TGridCoord FAnchor;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCanEditModify = false;
    Integer FColCount = 5;
    std::vector<Integer> FColWidths;   // empty while every column has the default width
    std::vector<bool> FTabStops;       // empty while every column is a tab stop
    TGridCoord FCurrent;
    Integer FDefaultColWidth = 64;
    Integer FDefaultRowHeight = 24;
    Integer FFixedCols = 1;
    Integer FFixedRows = 1;
    TColor FFixedColor;
    Integer FGridLineWidth = 1;
    TGridOptions FOptions;
    Integer FRowCount = 5;
    std::vector<Integer> FRowHeights;  // empty while every row has the default height
    TScrollStyle FScrollBars = ssBoth;
    TGridCoord FTopLeft;
    Integer FSizingIndex = 0;
    Integer FSizingPos = 0;
    Integer FSizingOfs = 0;
    Integer FMoveIndex = 0;
    Integer FMovePos = 0;
    bool FMoveDrawn = false;
    TPoint FHitTest;
    TInplaceEdit* FInplaceEdit = nullptr;  // owned through the component tree
    Integer FInplaceCol = -1;
    Integer FInplaceRow = -1;
    bool FDefaultDrawing = true;
    bool FEditorMode = false;
    TGridState FGridState = gsNormal;
    TGridOptions FDesignOptionsBoost;
    bool FSaveCellExtents = true;
    bool FVirtualView = false;
    bool FTimerActive = false;
    bool FSizingLineDrawn = false;
    TRect FSizingLineRect;
    TRect FMoveRect;
};

// --- the simple descendants --------------------------------------------------------------------
using TDrawCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const TRect& Rect,
                                          TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;

class TCustomDrawGrid : public TCustomGrid {
    VESK_CLASS(TCustomDrawGrid, TCustomGrid)
public:
    explicit TCustomDrawGrid(TComponent* AOwner);

    using TCustomGrid::CellRect;
    using TCustomGrid::MouseCoord;
    void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);

    TMovedEvent OnColumnMoved;
    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TMovedEvent OnRowMoved;
    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

protected:
    void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
    String GetEditMask(Integer ACol, Integer ARow) override;
    String GetEditText(Integer ACol, Integer ARow) override;
    void RowMoved(Integer FromIndex, Integer ToIndex) override;
    bool SelectCell(Integer ACol, Integer ARow) override;
    void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
    VESK_CLASS(TDrawGrid, TCustomDrawGrid)
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

// A grid that keeps a text and an object for each cell.
class TStringGrid : public TDrawGrid {
    VESK_CLASS(TStringGrid, TDrawGrid)
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    String GetCells(Integer ACol, Integer ARow) const;
    void SetCells(Integer ACol, Integer ARow, const String& Value);
    TObject* GetObjects(Integer ACol, Integer ARow) const;
    void SetObjects(Integer ACol, Integer ARow, TObject* Value);

protected:
    void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
    String GetEditText(Integer ACol, Integer ARow) override;
    void RowMoved(Integer FromIndex, Integer ToIndex) override;
    void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
    void SizeChanged(Integer OldColCount, Integer OldRowCount) override;

private:
    struct TCell {
        String Text;
        TObject* Object = nullptr;
    };
    // Sparse storage keyed by (column, row): a big grid costs only the cells that hold something.
    std::map<std::pair<Integer, Integer>, TCell> FCells;
    Integer FEditUpdate = 0;
};

}  // namespace vesk
