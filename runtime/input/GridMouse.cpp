// The grid's mouse: presses, releases and moves in every area, title buttons, the current
// column, moving and sizing columns, pop-up menus and the form designer's questions.
//
// Press    WM_LBUTTONDOWN / WM_RBUTTONDOWN (focus first) → MouseDown: AcquireFocus → double
//          click → sizing line (platform) → MouseCoord → dock drag from the filler → expand
//          button → title button (capture, TrackButton) → title rows to the platform (column
//          drag) → data link block (UpdateData, HideEditor, MoveBy, MoveCol, multi-selection,
//          check box, ShowEditor) → row drag or OnMouseDown.
// Move     MouseMove → TrackButton (pressed look; a sideways drag becomes a column drag) →
//          UpdateHotButtons (hot look) → platform (sizing, column drag).
// Release  MouseUp → StopTracking → platform (ends sizing or a drag) → IndicatorClick /
//          CellClick in the data rows; FillerClick / HeaderClick / ToggleMarker + TitleClick in
//          the title rows.
// Columns  MoveCol → ColExit (guarded) → HideEditor → Col := RawCol → ColEnter.
//          Platform drag: BeginColumnDrag / CheckColumnDrag / EndColumnDrag (object-field groups)
//          → MoveColumn → ColumnMoved → ColumnMoving (may refuse; then move back) →
//          Columns[From].Index := To → managed grid → OnColumnMoved.
// Menus    DefaultHandler(WM_RBUTTONUP) → the menu of the area under the point.
// Designer CMDesignHitTest, WMSetCursor.

#include <algorithm>
#include <cstdlib>

#include "platform/controls/Forms.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/input/DBGridInplaceEdit.h"

namespace vesk {

TVeskColumn* TVeskCustomDBGrid::RawColumn(int RawCol) const {
    const int data = RawToDataColumn(RawCol);
    return data >= 0 && data < FColumns->GetCount() ? FColumns->GetColumn(data) : nullptr;
}

TVeskColumn* TVeskCustomDBGrid::CurrentColumn() const { return RawColumn(GetCol()); }

// --- press ----------------------------------------------------------------------------------
void TVeskCustomDBGrid::WMLButtonDown(TMessage& Message) {
    if (HandleAllocated() && CanFocus()) vesk::SetFocus(GetHandle());
    TCustomGrid::WMLButtonDown(Message);
}

void TVeskCustomDBGrid::WMRButtonDown(TMessage& Message) {
    if (HandleAllocated() && CanFocus()) vesk::SetFocus(GetHandle());
    TCustomGrid::WMRButtonDown(Message);
}

void TVeskCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!AcquireFocus()) return;
    FHintPauseKind = 0;
    if (auto* editor = dynamic_cast<TDBGridInplaceEdit*>(GetInplaceEditor())) editor->SetLastCol(-1);
    const bool designing = GetComponentState().Contains(csDesigning);

    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        // The control's double-click handling already raised it when it sends click events.
        if (!GetControlStyle().Contains(csClickEvents)) DblClick();
        return;
    }
    if (Sizing(X, Y)) {
        FDataLink->UpdateData();
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 && cell.Y < 0) {
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    const bool titleRow = cell.Y < FTitleOffset;
    if (GetDragKind() == dkDock && cell.X < FIndicatorOffset && titleRow && !designing) {
        BeginDrag(false, -1);
        return;
    }
    TVeskColumn* expand = nullptr;
    if (PtInExpandButton(X, Y, expand)) {
        expand->SetExpanded(!expand->GetExpanded());
        SetMouseCapture(false);
        UpdateDesigner();
        return;
    }
    if (FOptions.Contains(dgTitleButtons) && Button == mbLeft && titleRow && !designing) {
        FPressedCol = cell.X;
        FPressedColumn = cell.X < FIndicatorOffset ? nullptr : RawColumn(cell.X);
        const bool button = FPressedColumn ? FPressedColumn->GetTitle()->GetButton() && HeaderRow(Y, FPressedColumn) < 0
                                           : cell.X < FIndicatorOffset && FFillerButton;
        if (button) {
            SetMouseCapture(true);
            FTracking = true;
            FTrackPoint = TPoint(X, Y);
            TrackButton(X, Y);
            return;
        }
        if (FOptions.Contains(dgRightMoving)) return;
    }
    if ((designing || FOptions.Contains(dgColumnResize)) && titleRow) {
        if (FOptions.Contains(dgRightMoving)) {
            if (Button != mbRight) return;
            Button = mbLeft;
        }
        FDataLink->UpdateData();
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (FDataLink->GetActive()) {
        BeginUpdate();
        ScopeExit done([this] { EndUpdate(); });
        FDataLink->UpdateData();
        HideEditor();
        int oldCol = GetCol();
        const int oldRow = GetRow();
        if (cell.Y >= FTitleOffset && cell.Y != oldRow) FDataLink->MoveBy(cell.Y - oldRow);
        if (!RowScroll() && cell.X >= FIndicatorOffset + FFixedCols) MoveCol(cell.X, 0);
        if (Button == mbLeft && FOptions.Contains(dgMultiSelect) && FDataLink->GetActive()) {
            FKeySelecting = false;
            const bool shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
            const bool extended = FOptions.Contains(dgExtendedSelect);
            const bool keepSelection = FOptions.Contains(dgAutoUnselectOff);
            if (extended && shift && alt) {
                SelectAll();
            } else if (extended && alt && ctrl) {
                InvertAll();
            } else if ((keepSelection || extended) && alt) {
                UnselectAll();
            } else if (extended && shift && ctrl) {
                InvertRows();
            } else if (extended && shift) {
                SelectRows();
            } else if (ctrl) {
                FBookmarks->SetCurrentRowSelected(!FBookmarks->GetCurrentRowSelected());
                SetSelectionAnchor(FBookmarks->CurrentRow());
            } else if (!keepSelection) {
                FBookmarks->Clear();
                FBookmarks->SetCurrentRowSelected(true);
                SetSelectionAnchor(FBookmarks->CurrentRow());
            }
        }
        if ((FOptions.Contains(dgAutoUnselectOff) || FOptions.Contains(dgExtendedSelect)) &&
            (Shift.Contains(ssShift) || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)))
            oldCol = -1;
        TVeskColumn* column = CurrentColumn();
        const bool sameCell = cell.X == oldCol && cell.Y == oldRow;
        const bool checkBoxCell = column && column->GetCheckBox() &&
                                  (!column->GetField() || FOptions.Contains(dgEditing)) && column->GetShowEdit();
        if (Button == mbLeft && sameCell && checkBoxCell) {
            if (column->GetCheckBoxToggle() == ctSelectClick) column->ToggleCheckBoxValue();
        } else if (Button == mbLeft &&
                   ((sameCell && column && !column->GetCheckBox() && column->GetShowEdit()) ||
                    FOptions.Contains(dgAlwaysShowEditor))) {
            ShowEditor();
            if (CanEditShow()) return;
        } else {
            InvalidateEditor();
        }
    }
    if (FDragRows && GetDragKind() == dkDrag && Button == mbLeft && cell.Y >= FTitleOffset &&
        cell.X >= FIndicatorOffset + FFixedCols && !designing) {
        SetDragCursor(FBookmarks->GetCount() > 1 ? crMultiDrag : crDrag);
        BeginDrag(false, -1);
        return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// --- moves and title buttons ----------------------------------------------------------------
void TVeskCustomDBGrid::MouseMove(TShiftState Shift, int X, int Y) {
    if (FTracking) TrackButton(X, Y);
    UpdateHotButtons(X, Y);
    TCustomGrid::MouseMove(Shift, X, Y);
}

void TVeskCustomDBGrid::TrackButton(int X, int Y) {
    if (FOptions.Contains(dgColumnResize) && !FOptions.Contains(dgRightMoving) && X >= 0 && Y >= 0 &&
        FPressedCol >= FIndicatorOffset + FFixedCols && std::abs(X - FTrackPoint.X) > Mouse->GetDragThreshold()) {
        // A sideways drag of a title moves its column, from where the press was.
        StopTracking();
        TCustomGrid::MouseDown(mbLeft, {}, FTrackPoint.X, FTrackPoint.Y);
        if (GetGridState() == gsColMoving) SetMouseCapture(true);
        return;
    }
    bool pressed = false;
    if (X >= 0 && Y >= 0) {
        const TGridCoord cell = MouseCoord(X, Y);
        pressed = cell.X == FPressedCol && cell.Y >= 0 && cell.Y < FTitleOffset && HeaderRow(Y, FPressedColumn) < 0;
    }
    if (pressed == FButtonPressed) return;
    FButtonPressed = pressed;
    InvalidateTitles();
}

void TVeskCustomDBGrid::StopTracking() {
    if (!FTracking) return;
    TrackButton(-1, -1);
    FTracking = false;
    SetMouseCapture(false);
}

void TVeskCustomDBGrid::UpdateHotButtons(int X, int Y) {
    const TGridState state = GetGridState();
    if (GetComponentState().Contains(csDesigning) || FTracking || state == gsColSizing || state == gsRowSizing ||
        state == gsColMoving)
        return;
    bool hot = false;
    TVeskColumn* hotColumn = nullptr;
    if (FOptions.Contains(dgTitleButtons) && FOptions.Contains(dgHotButtons) && X >= 0 && Y >= 0) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= 0 && cell.Y >= 0 && cell.Y < FTitleOffset) {
            if (cell.X < FIndicatorOffset) {
                hot = FFillerButton;
            } else if ((hotColumn = RawColumn(cell.X))) {
                hot = hotColumn->GetTitle()->GetButton() && HeaderRow(Y, hotColumn) < 0;
            }
        }
    }
    if (hot == FHotButton && (!hot || hotColumn == FPressedColumn)) return;
    FHotButton = hot;
    if (hot) FPressedColumn = hotColumn;
    InvalidateTitles();
}

void TVeskCustomDBGrid::WMCancelMode(TMessage& Message) {
    StopTracking();
    TCustomGrid::WMCancelMode(Message);
}

void TVeskCustomDBGrid::CMMouseLeave(TMessage& Message) {
    TControl::SetHint(FGridHint);
    FHintPauseKind = 0;
    UpdateHotButtons(-1, -1);
    TCustomGrid::CMMouseLeave(Message);
}

// --- release --------------------------------------------------------------------------------
void TVeskCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool wasTracking = FTracking;
    StopTracking();
    UpdateHotButtons(-1, -1);
    const TGridState state = GetGridState();
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (state == gsRowSizing || state == gsColSizing) return;
    if (TInplaceEdit* editor = GetInplaceEditor())
        if (editor->GetVisible() && editor->GetBoundsRect().Contains(TPoint(X, Y))) return;
    const TGridCoord cell = MouseCoord(X, Y);
    TVeskColumn* column = cell.X < FIndicatorOffset ? nullptr : RawColumn(cell.X);
    if (Button != mbLeft || cell.X < 0 || cell.Y < 0) return;
    const bool exclusive = !Shift.Contains(ssCtrl);
    auto toggleAndClick = [this, exclusive](TVeskColumn* c) {
        if (FOptions.Contains(dgMarkerAutoToggle) && c->GetTitle()->GetAutoToggle()) c->GetTitle()->ToggleMarker(exclusive);
        TitleClick(c);
    };
    if (cell.Y >= FTitleOffset) {
        if (FOptions.Contains(dgTitleButtons) && wasTracking) return;
        if (cell.X < FIndicatorOffset) IndicatorClick();
        else if (RowScroll() || cell.X < FIndicatorOffset + FFixedCols) CellClick(column);
        else CellClick(CurrentColumn());
        return;
    }
    if (FOptions.Contains(dgTitleButtons)) {
        if (cell.X != FPressedCol || X < 0 || Y < 0) return;
        if (!FPressedColumn) {
            if (wasTracking && cell.X < FIndicatorOffset) FillerClick();
        } else if (const int row = HeaderRow(Y, FPressedColumn); row >= 0) {
            if (!wasTracking) HeaderClick(FPressedColumn, row);
        } else if (wasTracking) {
            toggleAndClick(FPressedColumn);
        }
        return;
    }
    if (X < 0 || Y < 0) return;
    if (cell.X < FIndicatorOffset) {
        FillerClick();
    } else if (column) {
        if (const int row = HeaderRow(Y, column); row >= 0) HeaderClick(column, row);
        else toggleAndClick(column);
    }
}

// --- the current column ---------------------------------------------------------------------
void TVeskCustomDBGrid::MoveCol(int RawCol, int Direction) {
    FDataLink->UpdateData();
    const int first = FIndicatorOffset + FFixedCols;
    if (RawCol >= GetColCount()) RawCol = GetColCount() - 1;
    if (RawCol < first) RawCol = first;
    if (Direction != 0) {
        while (RawCol >= first && RawCol < GetColCount() && GetColWidths(RawCol) <= 0) RawCol += Direction;
        if (RawCol < first || RawCol >= GetColCount()) return;
    }
    if (RawCol == GetCol()) return;
    if (!FInColExit) {
        const int before = GetCol();
        {
            TRestoreGuard<bool> guard(FInColExit, true);
            ColExit();
        }
        if (GetCol() != before) return;
    }
    if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
    TCustomGrid::SetCol(RawCol);
    ColEnter();
}

// --- moving and sizing columns --------------------------------------------------------------
void TVeskCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (FSynchronizing) return;
    bool accept = true;
    ColumnMoving(FromIndex, ToIndex, accept);
    if (!accept) {
        TRestoreGuard<bool> guard(FSynchronizing, true);
        MoveColumn(ToIndex, FromIndex);
        return;
    }
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    {
        ++FRowCountLock;
        ScopeExit unlock([this] { --FRowCountLock; });
        if (from >= 0 && from < FColumns->GetCount() && to >= 0) FColumns->GetColumn(from)->SetIndex(to);
    }
    {
        TRestoreGuard<bool> guard(FSynchronizing, true);
        if (FManageGrid && std::max(from, to) < FManageGrid->FColumns->GetCount())
            FManageGrid->ColumnMoved(FManageGrid->DataToRawColumn(from), FManageGrid->DataToRawColumn(to));
    }
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TVeskCustomDBGrid::ColumnMoving(int FromIndex, int ToIndex, bool& Accept) {
    if (!Accept || !OnColumnMoving) return;
    try {
        OnColumnMoving(this, RawToDataColumn(FromIndex), RawToDataColumn(ToIndex), Accept);
    } catch (...) {
        Accept = false;
    }
}

namespace {
bool ObjectView(TVeskGridDataLink* Link) { return Link->GetDataSet() && Link->GetDataSet()->GetObjectView(); }
}  // namespace

void TVeskCustomDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                        TGridDrawInfo& FixedInfo) {
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State != gsColSizing || !ObjectView(FDataLink.get())) return;
    // A title row above a column's own depth belongs to its parent: no sizing from there.
    const TGridCoord cell = TCustomGrid::MouseCoord(X, Y);
    TVeskColumn* column = RawColumn(Index);
    if (column && cell.Y >= 0 && column->Depth() > cell.Y) State = gsNormal;
}

bool TVeskCustomDBGrid::BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::BeginColumnDrag(Origin, Destination, MousePt);
    if (!result || !ObjectView(FDataLink.get())) return result;
    TVeskColumn* column = RawColumn(Origin);
    FDragColumn = column ? ColumnAtDepth(column, TCustomGrid::MouseCoord(MousePt.X, MousePt.Y).Y) : nullptr;
    if (FDragColumn) {
        Origin = DataToRawColumn(FDragColumn->GetIndex());
        Destination = Origin;
    }
    return result;
}

bool TVeskCustomDBGrid::CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::CheckColumnDrag(Origin, Destination, MousePt);
    if (!result || Destination == Origin || !FDragColumn || !ObjectView(FDataLink.get())) return result;
    const int count = FColumns->GetCount();
    const int depth = FDragColumn->Depth();
    auto atDepth = [&](int data) { return ColumnAtDepth(FColumns->GetColumn(std::clamp(data, 0, count - 1)), depth); };
    TVeskColumn* parent = FDragColumn->GetParentColumn();
    TVeskColumn* target = atDepth(RawToDataColumn(Destination));
    if (target->GetParentColumn() != parent) {
        // A column stays inside its own group: it lands at the group's edge.
        if (Destination < Origin) {
            if (parent && parent->GetIndex() + 1 < count) target = FColumns->GetColumn(parent->GetIndex() + 1);
        } else {
            int i = target->GetIndex();
            while (i > 0 && target->GetParentColumn() != parent) target = atDepth(--i);
        }
    }
    if (target->GetIndex() > FDragColumn->GetIndex()) {
        // Past a group: after the whole of it.
        TVeskColumn* last = target;
        for (int i = target->GetIndex() + 1; i < count && ColumnAtDepth(FColumns->GetColumn(i), depth) == target; ++i)
            last = FColumns->GetColumn(i);
        target = last;
    }
    Destination = DataToRawColumn(target->GetIndex());
    return result;
}

bool TVeskCustomDBGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::EndColumnDrag(Origin, Destination, MousePt);
    FDragColumn = nullptr;
    return result;
}

// --- pop-up menus ---------------------------------------------------------------------------
void TVeskCustomDBGrid::PopupAt(TPopupMenu* Menu, const TPoint& ClientPos, TMessage& Message) {
    SendCancelMode(nullptr);
    Menu->SetPopupComponent(this);
    const TPoint screen = ClientToScreen(ClientPos);
    Menu->Popup(screen.X, screen.Y);
    Message.Result = 1;
}

void TVeskCustomDBGrid::DefaultHandler(TMessage& Message) {
    if (Message.Msg != WM_RBUTTONUP) {
        TCustomGrid::DefaultHandler(Message);
        return;
    }
    const TPoint p = PointFromLParam(Message.LParam);
    const TGridCoord cell = MouseCoord(p.X, p.Y);
    const bool outside = cell.X < 0 && cell.Y < 0;
    const bool titleRow = !outside && cell.Y < FTitleOffset;
    TVeskColumn* column = outside || cell.X < FIndicatorOffset ? nullptr : RawColumn(cell.X);
    TPopupMenu* menu = nullptr;
    if (outside) {
        menu = GetPopupMenu();
    } else if (cell.X < FIndicatorOffset) {
        menu = titleRow ? FFillerPopupMenu : FIndicatorPopupMenu;
    } else if (!titleRow || !column) {
        menu = nullptr;
    } else if (cell.X >= FIndicatorOffset + FFixedCols && FOptions.Contains(dgColumnResize) &&
               FOptions.Contains(dgRightMoving)) {
        menu = nullptr;  // the right button moves these columns
    } else if (FOptions.Contains(dgTitleHeaders)) {
        if (p.Y >= column->GetTitle()->GetHeaderRowCount() * FHeaderRowHeight) menu = column->GetTitle()->GetPopupMenu();
    } else {
        menu = column->GetTitle()->GetPopupMenu();
    }
    if (menu && menu->GetAutoPopup()) PopupAt(menu, p, Message);
    if (titleRow || outside || Message.Result != 0) return;
    // The standard context-menu request (the grid's own menu, OnContextPopup); a cell's column
    // menu only when that showed nothing, so that one click never opens two menus.
    TCustomGrid::DefaultHandler(Message);
    if (column && Message.Result == 0 && column->GetPopupMenu() && column->GetPopupMenu()->GetAutoPopup())
        PopupAt(column->GetPopupMenu(), p, Message);
}

// --- the form designer ----------------------------------------------------------------------
bool TVeskCustomDBGrid::DesignSizingAllowed() const {
    return FDataLink && (FColumns->GetState() == csCustomized || (FDataLink->GetActive() && !FDataLink->GetDefaultFields()));
}

void TVeskCustomDBGrid::CMDesignHitTest(TMessage& Message) {
    const TPoint p = PointFromLParam(Message.LParam);
    // The platform grid takes the designer's mouse over its sizing lines.
    Message.Result = Sizing(p.X, p.Y) ? 1 : 0;
    if (Message.Result == 1 && !DesignSizingAllowed()) {
        Message.Result = 0;
    } else if (Message.Result == 0 && FDataLink->GetActive() && FColumns->GetState() == csCustomized) {
        TVeskColumn* column = nullptr;
        if (PtInExpandButton(p.X, p.Y, column)) Message.Result = 1;
    }
}

void TVeskCustomDBGrid::WMSetCursor(TMessage& Message) {
    if (GetComponentState().Contains(csDesigning) && !DesignSizingAllowed()) {
        vesk::SetCursor(LoadCursor(0, IDC_ARROW));
        Message.Result = 1;
        return;
    }
    TCustomGrid::WMSetCursor(Message);
}

// --- the click methods ----------------------------------------------------------------------
void TVeskCustomDBGrid::CellClick(TVeskColumn* Column) {
    if (Column && Column->GetCheckBox() && (!Column->GetField() || FOptions.Contains(dgEditing)) &&
        Column->GetShowEdit() && Column->GetCheckBoxToggle() == ctOnCellClick)
        Column->ToggleCheckBoxValue();
    if (OnCellClick) OnCellClick(Column);
}
void TVeskCustomDBGrid::TitleClick(TVeskColumn* Column) {
    if (OnTitleClick) OnTitleClick(Column);
}
void TVeskCustomDBGrid::HeaderClick(TVeskColumn* Column, int Index) {
    if (OnHeaderClick) OnHeaderClick(Column, Index);
}
void TVeskCustomDBGrid::IndicatorClick() {
    if (OnIndicatorClick) OnIndicatorClick(this);
}
void TVeskCustomDBGrid::FillerClick() {
    if (OnFillerClick) OnFillerClick(this);
}
void TVeskCustomDBGrid::ColExpand(TVeskColumn* Column) {
    if (OnColExpand) OnColExpand(Column);
}
void TVeskCustomDBGrid::ColEnter() {
    UpdateIme();
    if (OnColEnter) OnColEnter(this);
}
void TVeskCustomDBGrid::ColExit() {
    if (OnColExit) OnColExit(this);
}

}  // namespace vesk
