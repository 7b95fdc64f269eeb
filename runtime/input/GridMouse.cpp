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
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/input/DBGridInplaceEdit.h"

namespace vesk {

TVeskColumn* TVeskCustomDBGrid::RawColumn(int RawCol) const {
    const int data = RawToDataColumn(RawCol);
    // Raw columns count the indicator, data columns don't. A position without a data column gives
    // nullptr, which callers have to test for.
    return data >= 0 && data < GetColumns()->GetCount() ? GetColumns()->GetColumn(data) : nullptr;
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
    // If focus can't be taken, the press is dropped before any state changes.
    if (!AcquireFocus()) return;
    FState->Hints.FHintPauseKind = hpNone;
    // Forgetting the last column makes the editor's next fill count as a new cell, even when the
    // press lands on the same one.
    if (auto* editor = dynamic_cast<TDBGridInplaceEdit*>(GetInplaceEditor())) editor->SetLastCol(-1);
    const bool designing = GetComponentState().Contains(csDesigning);

    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        // The control's double-click handling already raised it when it sends click events.
        if (!GetControlStyle().Contains(csClickEvents)) DblClick();
        return;
    }
    // Tested before the cell is looked up, because a press on a sizing line also lies within a
    // cell. Typed text is written before the platform starts sizing.
    if (Sizing(X, Y)) {
        GetDataLink()->UpdateData();
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    const TGridCoord cell = MouseCoord(X, Y);
    // Both coordinates are negative when the point is outside the cells; the platform handles that
    // press alone.
    if (cell.X < 0 && cell.Y < 0) {
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    const bool titleRow = cell.Y < FState->Layout.FTitleOffset;
    if (GetDragKind() == dkDock && cell.X < FState->Layout.FIndicatorOffset && titleRow && !designing) {
        BeginDrag(false, -1);
        return;
    }
    TVeskColumn* expand = nullptr;
    if (PtInExpandButton(X, Y, expand)) {
        // The press is used up by the toggle. Capture is released so that the following moves
        // aren't taken as a drag.
        expand->SetExpanded(!expand->GetExpanded());
        SetMouseCapture(false);
        UpdateDesigner();
        return;
    }
    if (FState->Frame.FOptions.Contains(dgTitleButtons) && Button == mbLeft && titleRow && !designing) {
        // Recorded for every left press in the title rows, even where there is no button, because
        // MouseUp compares the release with FPressedCol to report header clicks. A null
        // FPressedColumn stands for the filler.
        FState->Buttons.FPressedCol = cell.X;
        FState->Buttons.FPressedColumn = cell.X < FState->Layout.FIndicatorOffset ? nullptr : RawColumn(cell.X);
        // A column's title acts as a button below its header rows, where HeaderRow is negative.
        // The filler has its own switch, FFillerButton.
        const bool button = FState->Buttons.FPressedColumn
                                ? FState->Buttons.FPressedColumn->GetTitle()->GetButton() &&
                                      HeaderRow(Y, FState->Buttons.FPressedColumn) < 0
                                : cell.X < FState->Layout.FIndicatorOffset && FState->Look.FFillerButton;
        if (button) {
            SetMouseCapture(true);
            FState->Buttons.FTracking = true;
            FState->Buttons.FTrackPoint = TPoint(X, Y);
            // Called at once, so the button looks pressed before the mouse moves. FTracking and
            // FTrackPoint must be set first, since TrackButton measures the drag distance from
            // that point.
            TrackButton(X, Y);
            return;
        }
        // When the right button moves columns, a left press that hit no title button has nothing
        // more to do here.
        if (FState->Frame.FOptions.Contains(dgRightMoving)) return;
    }
    if ((designing || FState->Frame.FOptions.Contains(dgColumnResize)) && titleRow) {
        // The platform starts its column drag from the left button, so with dgRightMoving a right
        // press is handed over as a left one and other buttons are ignored.
        if (FState->Frame.FOptions.Contains(dgRightMoving)) {
            if (Button != mbRight) return;
            Button = mbLeft;
        }
        GetDataLink()->UpdateData();
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (GetDataLink()->GetActive()) {
        TGridUpdateGuard update(this);
        // Text still in the editor belongs to the old cell. It has to be written and the editor
        // hidden before MoveBy and MoveCol change the record and column.
        GetDataLink()->UpdateData();
        HideEditor();
        // The old position is read after UpdateData and before the moves; sameCell below compares
        // the press with it.
        int oldCol = GetCol();
        const int oldRow = GetRow();
        // Rows move by the distance from the current one: pressing row 5 with row 2 current gives
        // MoveBy(3).
        if (cell.Y >= FState->Layout.FTitleOffset && cell.Y != oldRow) GetDataLink()->MoveBy(cell.Y - oldRow);
        // Fixed columns can't become the current column, so a press there changes the row alone.
        if (!RowScroll() && cell.X >= FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols) MoveCol(cell.X, 0);
        // The link is tested again because the moves above can run handlers that close the
        // dataset.
        if (Button == mbLeft && FState->Frame.FOptions.Contains(dgMultiSelect) && GetDataLink()->GetActive()) {
            // The press ends a keyboard range, so the next Shift+arrow starts from a new anchor.
            FState->Input.FKeySelecting = false;
            const bool shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
            const bool extended = FState->Frame.FOptions.Contains(dgExtendedSelect);
            const bool keepSelection = FState->Frame.FOptions.Contains(dgAutoUnselectOff);
            // The order matters, as combinations must be tested before the single keys they
            // contain: Shift+Alt before Alt, and Shift+Ctrl before Shift. With all three keys
            // held, this first branch wins.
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
                // A Ctrl press flips this one row and makes it the new anchor, leaving the other
                // marks alone.
                FState->Owned.FBookmarks->SetCurrentRowSelected(!FState->Owned.FBookmarks->GetCurrentRowSelected());
                SetSelectionAnchor(FState->Owned.FBookmarks->CurrentRow());
            } else if (!keepSelection) {
                FState->Owned.FBookmarks->Clear();
                FState->Owned.FBookmarks->SetCurrentRowSelected(true);
                SetSelectionAnchor(FState->Owned.FBookmarks->CurrentRow());
            }
        }
        // Setting oldCol to -1 makes sameCell false, so a press meant for selecting doesn't also
        // toggle a check box or open the editor as a second click would.
        if ((FState->Frame.FOptions.Contains(dgAutoUnselectOff) || FState->Frame.FOptions.Contains(dgExtendedSelect)) &&
            (Shift.Contains(ssShift) || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)))
            oldCol = -1;
        // Read after MoveCol, so this is the column the press ended in, which may differ from the
        // one pressed.
        TVeskColumn* column = CurrentColumn();
        const bool sameCell = cell.X == oldCol && cell.Y == oldRow;
        const bool checkBoxCell = column && column->GetCheckBox() &&
                                  (!column->GetField() || FState->Frame.FOptions.Contains(dgEditing)) &&
                                  column->GetShowEdit();
        // sameCell means the cell was already current before this press. With ctSelectClick the
        // first click therefore selects the cell and the next one toggles it.
        if (Button == mbLeft && sameCell && checkBoxCell) {
            if (column->GetCheckBoxToggle() == ctSelectClick) column->ToggleCheckBoxValue();
        } else if (Button == mbLeft && ((sameCell && column && !column->GetCheckBox() && column->GetShowEdit()) ||
                                        FState->Frame.FOptions.Contains(dgAlwaysShowEditor))) {
            ShowEditor();
            // Once the editor can be shown the press is finished: neither a row drag nor the
            // general mouse handling at the end follows.
            if (CanEditShow()) return;
        } else {
            InvalidateEditor();
        }
    }
    // A row drag starts from data cells to the right of the fixed columns. The cursor shows
    // whether more than one row is marked.
    if (FState->Input.FDragRows && GetDragKind() == dkDrag && Button == mbLeft &&
        cell.Y >= FState->Layout.FTitleOffset &&
        cell.X >= FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols && !designing) {
        SetDragCursor(FState->Owned.FBookmarks->GetCount() > 1 ? crMultiDrag : crDrag);
        BeginDrag(false, -1);
        return;
    }
    // The call goes to TCustomControl and bypasses TCustomGrid, whose press handling would select
    // cells itself after the moves already made above.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// --- moves and title buttons ----------------------------------------------------------------
void TVeskCustomDBGrid::MouseMove(TShiftState Shift, int X, int Y) {
    // Tracking comes first because it can turn into a column drag, and UpdateHotButtons must see
    // the resulting grid state.
    if (FState->Buttons.FTracking) TrackButton(X, Y);
    UpdateHotButtons(X, Y);
    TCustomGrid::MouseMove(Shift, X, Y);
}

void TVeskCustomDBGrid::TrackButton(int X, int Y) {
    // The tests for negative coordinates let StopTracking call this with (-1, -1) without starting
    // a drag. With a threshold of 5 and a press at X = 100, a move to 105 keeps tracking and 106
    // starts the drag. The filler and fixed columns are excluded.
    if (FState->Frame.FOptions.Contains(dgColumnResize) && !FState->Frame.FOptions.Contains(dgRightMoving) && X >= 0 &&
        Y >= 0 && FState->Buttons.FPressedCol >= FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols &&
        std::abs(X - FState->Buttons.FTrackPoint.X) > Mouse->GetDragThreshold()) {
        // A sideways drag of a title moves its column, from where the press was.
        StopTracking();
        // The press is replayed to the platform at its original point, so the column taken is the
        // one pressed even if the mouse has already left it. Capture is set again afterwards
        // because StopTracking released it.
        TCustomGrid::MouseDown(mbLeft, {}, FState->Buttons.FTrackPoint.X, FState->Buttons.FTrackPoint.Y);
        if (GetGridState() == gsColMoving) SetMouseCapture(true);
        return;
    }
    bool pressed = false;
    if (X >= 0 && Y >= 0) {
        const TGridCoord cell = MouseCoord(X, Y);
        // The button looks pressed while the mouse is over the same column's title and below its
        // header rows; sliding off releases the look and sliding back restores it.
        pressed = cell.X == FState->Buttons.FPressedCol && cell.Y >= 0 && cell.Y < FState->Layout.FTitleOffset &&
                  HeaderRow(Y, FState->Buttons.FPressedColumn) < 0;
    }
    // Titles are repainted when the look changes, not on every mouse move.
    if (pressed == FState->Buttons.FButtonPressed) return;
    FState->Buttons.FButtonPressed = pressed;
    InvalidateTitles();
}

void TVeskCustomDBGrid::StopTracking() {
    if (!FState->Buttons.FTracking) return;
    // Coordinates outside the grid make TrackButton release the pressed look. This is done while
    // the pressed column is still known.
    TrackButton(-1, -1);
    FState->Buttons.FTracking = false;
    SetMouseCapture(false);
}

void TVeskCustomDBGrid::UpdateHotButtons(int X, int Y) {
    const TGridState state = GetGridState();
    // The hot look is frozen while a button is tracked or the grid is sizing or moving a column.
    if (GetComponentState().Contains(csDesigning) || FState->Buttons.FTracking || state == gsColSizing ||
        state == gsRowSizing || state == gsColMoving)
        return;
    bool hot = false;
    TVeskColumn* hotColumn = nullptr;
    if (FState->Frame.FOptions.Contains(dgTitleButtons) && FState->Frame.FOptions.Contains(dgHotButtons) && X >= 0 &&
        Y >= 0) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= 0 && cell.Y >= 0 && cell.Y < FState->Layout.FTitleOffset) {
            if (cell.X < FState->Layout.FIndicatorOffset) {
                hot = FState->Look.FFillerButton;
            } else if ((hotColumn = RawColumn(cell.X))) {
                hot = hotColumn->GetTitle()->GetButton() && HeaderRow(Y, hotColumn) < 0;
            }
        }
    }
    TVeskCustomDBGridPrivate::TTitleButtons& buttons = FState->Buttons;
    // A title that isn't a button must not be remembered as a column. Otherwise moving between two
    // such titles would pass the comparison below as a change and repaint for nothing.
    if (!hot) hotColumn = nullptr;
    if (hot == buttons.FHotButton && hotColumn == buttons.FHotColumn) return;
    buttons.FHotButton = hot;
    buttons.FHotColumn = hotColumn;
    InvalidateTitles();
}

void TVeskCustomDBGrid::WMCancelMode(TMessage& Message) {
    StopTracking();
    TCustomGrid::WMCancelMode(Message);
}

void TVeskCustomDBGrid::CMMouseLeave(TMessage& Message) {
    TControl::SetHint(FState->Hints.FGridHint);
    FState->Hints.FHintPauseKind = hpNone;
    // Coordinates outside the grid match no title, so the hot look goes out.
    UpdateHotButtons(-1, -1);
    TCustomGrid::CMMouseLeave(Message);
}

// --- release --------------------------------------------------------------------------------
void TVeskCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Saved first, since StopTracking clears the flag and the click decisions below depend on
    // whether a button was being tracked.
    const bool wasTracking = FState->Buttons.FTracking;
    StopTracking();
    UpdateHotButtons(-1, -1);
    // Read before the platform's MouseUp, which ends sizing and resets the state. Without the
    // saved value the end of a sizing would be reported as a click.
    const TGridState state = GetGridState();
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (state == gsRowSizing || state == gsColSizing) return;
    // A release over the visible editor belongs to the editor, so no cell click is raised.
    if (TInplaceEdit* editor = GetInplaceEditor())
        if (editor->GetVisible() && editor->GetBoundsRect().Contains(TPoint(X, Y))) return;
    const TGridCoord cell = MouseCoord(X, Y);
    TVeskColumn* column = cell.X < FState->Layout.FIndicatorOffset ? nullptr : RawColumn(cell.X);
    if (Button != mbLeft || cell.X < 0 || cell.Y < 0) return;
    const bool exclusive = !Shift.Contains(ssCtrl);
    auto toggleAndClick = [this, exclusive](TVeskColumn* c) {
        // The marker changes before TitleClick, so the handler finds the new marker in place.
        // Holding Ctrl passes false for the exclusive argument.
        if (FState->Frame.FOptions.Contains(dgMarkerAutoToggle) && c->GetTitle()->GetAutoToggle())
            c->GetTitle()->ToggleMarker(exclusive);
        TitleClick(c);
    };
    if (cell.Y >= FState->Layout.FTitleOffset) {
        // A press that began on a title button and was released over the data is no click at all.
        if (FState->Frame.FOptions.Contains(dgTitleButtons) && wasTracking) return;
        if (cell.X < FState->Layout.FIndicatorOffset)
            IndicatorClick();
        else if (RowScroll() || cell.X < FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols)
            CellClick(column);
        else CellClick(CurrentColumn());
        return;
    }
    if (FState->Frame.FOptions.Contains(dgTitleButtons)) {
        // The release must be in the column where the press began.
        if (cell.X != FState->Buttons.FPressedCol || X < 0 || Y < 0) return;
        if (!FState->Buttons.FPressedColumn) {
            if (wasTracking && cell.X < FState->Layout.FIndicatorOffset) FillerClick();
        } else if (const int row = HeaderRow(Y, FState->Buttons.FPressedColumn); row >= 0) {
            // Presses on a header row don't start tracking, while presses on the title below do.
            // Each kind of click is therefore raised only when both press and release were on its
            // part.
            if (!wasTracking) HeaderClick(FState->Buttons.FPressedColumn, row);
        } else if (wasTracking) {
            toggleAndClick(FState->Buttons.FPressedColumn);
        }
        return;
    }
    // Without title buttons nothing was recorded at the press, so the release position alone
    // decides which click is raised.
    if (X < 0 || Y < 0) return;
    if (cell.X < FState->Layout.FIndicatorOffset) {
        FillerClick();
    } else if (column) {
        if (const int row = HeaderRow(Y, column); row >= 0) HeaderClick(column, row);
        else toggleAndClick(column);
    }
}

// --- the current column ---------------------------------------------------------------------
void TVeskCustomDBGrid::MoveCol(int RawCol, int Direction) {
    // Typed text is written before the column changes, while the editor still belongs to the old
    // one.
    GetDataLink()->UpdateData();
    // With one indicator and one fixed column the first reachable column is 2, so a request for 0
    // is raised to 2.
    const int first = FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols;
    if (RawCol >= GetColCount()) RawCol = GetColCount() - 1;
    if (RawCol < first) RawCol = first;
    // Direction tells which way to look past columns of zero width: asked for column 3 with
    // direction 1 and column 3 hidden, the search goes on to 4. If it runs off either end, the
    // current column stays. Direction 0 takes the column as given.
    if (Direction != 0) {
        while (RawCol >= first && RawCol < GetColCount() && GetColWidths(RawCol) <= 0) RawCol += Direction;
        if (RawCol < first || RawCol >= GetColCount()) return;
    }
    // Staying in the same column raises neither the exit nor the enter event.
    if (RawCol == GetCol()) return;
    // A handler of ColExit may itself move to another column. The flag lets that inner call go
    // through without raising ColExit again.
    if (!FState->Input.FInColExit) {
        const int before = GetCol();
        {
            TRestoreGuard<bool> guard(FState->Input.FInColExit, true);
            ColExit();
        }
        // If the handler chose another column, its choice stands and this move is given up.
        if (GetCol() != before) return;
    }
    if (!FState->Frame.FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
    TCustomGrid::SetCol(RawCol);
    ColEnter();
}

// --- moving and sizing columns --------------------------------------------------------------
void TVeskCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    // The flag is set while this method moves columns itself, so calls caused by those moves are
    // ignored.
    if (FState->Master.FSynchronizing) return;
    bool accept = true;
    ColumnMoving(FromIndex, ToIndex, accept);
    // By now the platform has already moved the column, so a refusal means moving it back. That
    // second move reports here again and is stopped by the flag.
    if (!accept) {
        TRestoreGuard<bool> guard(FState->Master.FSynchronizing, true);
        MoveColumn(ToIndex, FromIndex);
        return;
    }
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    {
        TCountGuard rowCountLock(FState->Frame.FRowCountLock);
        // The raw positions were turned into data indexes above. Setting the index brings the
        // column collection in line with what the platform has already moved.
        if (from >= 0 && from < GetColumns()->GetCount() && to >= 0) GetColumns()->GetColumn(from)->SetIndex(to);
    }
    {
        TRestoreGuard<bool> guard(FState->Master.FSynchronizing, true);
        // The managed grid follows when it has both columns. Its raw positions are worked out by
        // that grid itself, because its offsets may differ from this one's.
        if (FState->Master.FManageGrid && std::max(from, to) < FState->Master.FManageGrid->GetColumns()->GetCount())
            FState->Master.FManageGrid->ColumnMoved(FState->Master.FManageGrid->DataToRawColumn(from),
                                                    FState->Master.FManageGrid->DataToRawColumn(to));
    }
    // Raised last, so the handler sees both grids in their new order.
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TVeskCustomDBGrid::ColumnMoving(int FromIndex, int ToIndex, bool& Accept) {
    if (!Accept || !OnColumnMoving) return;
    try {
        OnColumnMoving(this, RawToDataColumn(FromIndex), RawToDataColumn(ToIndex), Accept);
    } catch (...) {
        // An exception in the handler counts as a refusal and isn't passed on, so ColumnMoved
        // moves the column back.
        Accept = false;
    }
}

namespace {
// A link without a dataset counts as having no object view.
bool ObjectView(TVeskGridDataLink* Link) { return Link->GetDataSet() && Link->GetDataSet()->GetObjectView(); }
}  // namespace

void TVeskCustomDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                        TGridDrawInfo& FixedInfo) {
    // The platform decides first; the code below can take a sizing away but never adds one.
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State != gsColSizing || !ObjectView(GetDataLink())) return;
    // A title row above a column's own depth belongs to its parent: no sizing from there.
    const TGridCoord cell = TCustomGrid::MouseCoord(X, Y);
    TVeskColumn* column = RawColumn(Index);
    // A column of depth 2 can be sized from title row 2 downwards; at rows 0 and 1 the state goes
    // back to normal.
    if (column && cell.Y >= 0 && column->Depth() > cell.Y) State = gsNormal;
}

bool TVeskCustomDBGrid::BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::BeginColumnDrag(Origin, Destination, MousePt);
    if (!result || !ObjectView(GetDataLink())) return result;
    TVeskColumn* column = RawColumn(Origin);
    // What is dragged depends on the title row pressed: the row of a group takes the whole group,
    // a lower row the column inside it.
    FState->Input.FDragColumn =
        column ? ColumnAtDepth(column, TCustomGrid::MouseCoord(MousePt.X, MousePt.Y).Y) : nullptr;
    if (FState->Input.FDragColumn) {
        // Origin is moved to the group's own column, and Destination starts there too, so the drag
        // begins with no move pending.
        Origin = DataToRawColumn(FState->Input.FDragColumn->GetIndex());
        Destination = Origin;
    }
    return result;
}

bool TVeskCustomDBGrid::CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::CheckColumnDrag(Origin, Destination, MousePt);
    // The corrections below apply only to object views with a known dragged column and a
    // destination that really differs.
    if (!result || Destination == Origin || !FState->Input.FDragColumn || !ObjectView(GetDataLink())) return result;
    const int count = GetColumns()->GetCount();
    const int depth = FState->Input.FDragColumn->Depth();
    auto atDepth = [&](int data) {
        // Clamping keeps the lookup inside the collection even when the destination has no data
        // column.
        return ColumnAtDepth(GetColumns()->GetColumn(std::clamp(data, 0, count - 1)), depth);
    };
    TVeskColumn* parent = FState->Input.FDragColumn->GetParentColumn();
    TVeskColumn* target = atDepth(RawToDataColumn(Destination));
    if (target->GetParentColumn() != parent) {
        // A column stays inside its own group: it lands at the group's edge.
        if (Destination < Origin) {
            // Going left, the edge is the group's first child, which directly follows its parent
            // in the collection.
            if (parent && parent->GetIndex() + 1 < count) target = GetColumns()->GetColumn(parent->GetIndex() + 1);
        } else {
            // Going right, the search steps back until it meets a column with the same parent,
            // which is the group's last one.
            int i = target->GetIndex();
            while (i > 0 && target->GetParentColumn() != parent) target = atDepth(--i);
        }
    }
    if (target->GetIndex() > FState->Input.FDragColumn->GetIndex()) {
        // Past a group: after the whole of it.
        TVeskColumn* last = target;
        // Suppose group A is column 0 with children 1 and 2, and group B is column 3 with children
        // 4 and 5. Dragging A onto B starts with target 3, and the loop goes on to 5, so A lands
        // after B's last child and not inside B.
        for (int i = target->GetIndex() + 1; i < count && ColumnAtDepth(GetColumns()->GetColumn(i), depth) == target;
             ++i)
            last = GetColumns()->GetColumn(i);
        target = last;
    }
    Destination = DataToRawColumn(target->GetIndex());
    return result;
}

bool TVeskCustomDBGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) {
    const bool result = TCustomGrid::EndColumnDrag(Origin, Destination, MousePt);
    // Cleared once the platform has finished with the drag, whatever the result, so the next drag
    // starts without a remembered column.
    FState->Input.FDragColumn = nullptr;
    return result;
}

// --- pop-up menus ---------------------------------------------------------------------------
void TVeskCustomDBGrid::PopupAt(TPopupMenu* Menu, const TPoint& ClientPos, TMessage& Message) {
    // Capture and tracking elsewhere are cancelled before the menu opens, since the menu takes
    // over the mouse.
    SendCancelMode(nullptr);
    Menu->SetPopupComponent(this);
    const TPoint screen = ClientToScreen(ClientPos);
    Menu->Popup(screen.X, screen.Y);
    // A nonzero result tells DefaultHandler that a menu has been shown, which keeps it from
    // opening another.
    Message.Result = 1;
}

void TVeskCustomDBGrid::DefaultHandler(TMessage& Message) {
    if (Message.Msg != WM_RBUTTONUP) {
        TCustomGrid::DefaultHandler(Message);
        return;
    }
    const TPoint p = PointFromLParam(Message.LParam);
    const TGridCoord cell = MouseCoord(p.X, p.Y);
    // A point outside the cells has both coordinates negative and gets the grid's own menu.
    const bool outside = cell.X < 0 && cell.Y < 0;
    const bool titleRow = !outside && cell.Y < FState->Layout.FTitleOffset;
    TVeskColumn* column = outside || cell.X < FState->Layout.FIndicatorOffset ? nullptr : RawColumn(cell.X);
    TPopupMenu* menu = nullptr;
    if (outside) {
        menu = GetPopupMenu();
    } else if (cell.X < FState->Layout.FIndicatorOffset) {
        menu = titleRow ? FState->Refs.FFillerPopupMenu : FState->Refs.FIndicatorPopupMenu;
    } else if (!titleRow || !column) {
        menu = nullptr;
    } else if (cell.X >= FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols &&
               FState->Frame.FOptions.Contains(dgColumnResize) && FState->Frame.FOptions.Contains(dgRightMoving)) {
        menu = nullptr;  // the right button moves these columns
    } else if (FState->Frame.FOptions.Contains(dgTitleHeaders)) {
        // The title's menu belongs to the part below the header rows: with two rows of 20 pixels
        // it opens from Y = 40 down.
        if (p.Y >= column->GetTitle()->GetHeaderRowCount() * FState->Layout.FHeaderRowHeight)
            menu = column->GetTitle()->GetPopupMenu();
    } else {
        menu = column->GetTitle()->GetPopupMenu();
    }
    if (menu && menu->GetAutoPopup()) PopupAt(menu, p, Message);
    // Title rows and points outside are finished here even when no menu opened; only data rows go
    // on to the context-menu request.
    if (titleRow || outside || Message.Result != 0) return;
    // The standard context-menu request (the grid's own menu, OnContextPopup); a cell's column
    // menu only when that showed nothing, so that one click never opens two menus.
    TCustomGrid::DefaultHandler(Message);
    if (column && Message.Result == 0 && column->GetPopupMenu() && column->GetPopupMenu()->GetAutoPopup())
        PopupAt(column->GetPopupMenu(), p, Message);
}

// --- the form designer ----------------------------------------------------------------------
bool TVeskCustomDBGrid::DesignSizingAllowed() const {
    // Column widths can be changed in the designer when the columns are customized, or when an
    // active dataset doesn't use default fields.
    return GetDataLink() && (GetColumns()->GetState() == csCustomized ||
                             (GetDataLink()->GetActive() && !GetDataLink()->GetDefaultFields()));
}

void TVeskCustomDBGrid::CMDesignHitTest(TMessage& Message) {
    const TPoint p = PointFromLParam(Message.LParam);
    // The platform grid takes the designer's mouse over its sizing lines.
    Message.Result = Sizing(p.X, p.Y) ? 1 : 0;
    // A sizing line is withheld from the designer when widths can't be changed. Away from the
    // lines, an expand button of customized columns also takes the mouse, so groups can be opened
    // at design time.
    if (Message.Result == 1 && !DesignSizingAllowed()) {
        Message.Result = 0;
    } else if (Message.Result == 0 && GetDataLink()->GetActive() && GetColumns()->GetState() == csCustomized) {
        TVeskColumn* column = nullptr;
        if (PtInExpandButton(p.X, p.Y, column)) Message.Result = 1;
    }
}

void TVeskCustomDBGrid::WMSetCursor(TMessage& Message) {
    // The plain arrow replaces the sizing cursor where a sizing would not be allowed.
    if (GetComponentState().Contains(csDesigning) && !DesignSizingAllowed()) {
        vesk::SetCursor(LoadCursor(0, IDC_ARROW));
        Message.Result = 1;
        return;
    }
    TCustomGrid::WMSetCursor(Message);
}

// --- the click methods ----------------------------------------------------------------------
void TVeskCustomDBGrid::CellClick(TVeskColumn* Column) {
    // The check box is toggled before the event, so the handler of OnCellClick runs after the
    // change. This covers ctOnCellClick; ctSelectClick is handled on the press in MouseDown.
    if (Column && Column->GetCheckBox() && (!Column->GetField() || FState->Frame.FOptions.Contains(dgEditing)) &&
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
    // The input method is switched before the event, so the handler can still override it for the
    // new column.
    UpdateIme();
    if (OnColEnter) OnColEnter(this);
}
void TVeskCustomDBGrid::ColExit() {
    // Runs before the column changes, so the handler still finds the old column as the current
    // one.
    if (OnColExit) OnColExit(this);
}

}  // namespace vesk
