// Keyboard and mouse of TCustomGrid: navigation, selection, sizing and moving with the mouse,
// timed scrolling and the messages around them.
//
// Press (MouseDown, left button):
//   CalcSizingState → sizing starts (gsRowSizing / gsColSizing, the sizing line drawn)
//   or, on a scrolling cell: goEditing → ShowEditor on the current cell or MoveCurrent + UpdateEdit;
//       otherwise gsSelecting with the scroll timer, MoveAnchor (Shift) or MoveCurrent
//   or, on a fixed column with goRowMoving: BeginRowDrag → gsRowMoving, the marker drawn, timer
//   or, on a fixed row with goColMoving: BeginColumnDrag → gsColMoving, the marker drawn, timer
//   then the inherited handling (OnMouseDown).
// Move: gsSelecting → MoveAnchor; moving → MoveAndScroll (CheckColumnDrag / CheckRowDrag);
//   sizing → the sizing line follows.
// Release: gsSelecting → UpdateEdit, Click; sizing → ColWidths / RowHeights := the new extent
//   (→ ColWidthsChanged / RowHeightsChanged), UpdateDesigner; moving → EndColumnDrag →
//   MoveColumn (→ ColumnMoved), UpdateDesigner, UpdateEdit; then OnMouseUp; state back to normal.
// WM_TIMER (every 60 ms while selecting or moving): TimedScroll with the directions the mouse
//   lies outside the cells, or MoveAndScroll.
#include "platform/grids/Grids.h"

#include "platform/rtl/ScopeExit.h"

namespace vesk {

namespace {
// WMTimer compares against this id and passes ticks of other timers on to the inherited handling.
constexpr uintptr_t GridTimerId = 1;
constexpr UINT GridTimerInterval = 60;
}  // namespace

// Without a window handle there is nothing to attach the timer to, so FTimerActive stays as it was
// and the drag goes on without timed scrolling.
void TCustomGrid::StartTimer() {
    if (!HandleAllocated()) return;
    vesk::SetTimer(GetHandle(), GridTimerId, GridTimerInterval);
    FTimerActive = true;
}

// The flag is cleared even when the handle has gone, so it can't claim a timer that no longer has
// a window. A call with no timer running does nothing.
void TCustomGrid::StopTimer() {
    if (FTimerActive && HandleAllocated()) vesk::KillTimer(GetHandle(), GridTimerId);
    FTimerActive = false;
}

// --- sizing ------------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                  Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
    // State stays gsNormal and Index -1 when no border is hit. SizingPos and SizingOfs are then
    // left unwritten, so a caller must look at State before using them.
    State = gsNormal;
    Index = -1;
    const TGridOptions options = EffectiveOptions();
    if ((options * TGridOptions{goColSizing, goRowSizing}).Empty()) return;
    const bool rtl = UseRightToLeftAlignment();
    const Integer clientWidth = GetClientWidth();

    // A line counts from a few pixels before it to a few after, however thin it is.
    auto axisState = [&](TGridAxisDrawInfo& axis, Integer pos, TGridState newState) {
        if (newState == gsColSizing && rtl) pos = clientWidth - pos;
        Integer range = axis.EffectiveLineWidth, back = 0;
        if (range < 7) {
            range = 7;
            back = (range - axis.EffectiveLineWidth) >> 1;
        }
        // Starts at the fixed boundary and the first scrolling cell, so the borders of the fixed
        // cells themselves can't be grabbed.
        Integer line = axis.FixedBoundary;
        for (Integer i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
            const Integer e = axis.GetExtent(i);
            // A negative extent marks a hidden cell. It has no border to grab and takes up no line
            // width either.
            if (e < 0) continue;
            line += e;
            if (line > axis.GridBoundary) break;
            if (pos >= line - back && pos <= line - back + range) {
                State = newState;
                SizingPos = line;
                // Keeps the distance between line and mouse, so the line doesn't jump when the
                // drag begins. A line at 100 caught at 98 gives 2, and a mouse at 118 then puts it
                // at 120.
                SizingOfs = line - pos;
                Index = i;
                return;
            }
            line += axis.EffectiveLineWidth;
        }
        // The cells reach the edge of the client area, so the border of a cut-off cell is out of
        // sight. The edge stands in for it and grabs the cell after the last full one. That index
        // can equal the cell count when the cells end exactly at the edge, which MouseUp checks
        // for.
        if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent) {
            State = newState;
            SizingPos = axis.GridExtent;
            SizingOfs = axis.GridExtent - pos;
            Index = axis.LastFullVisibleCell + 1;
        }
    };

    FixedInfo.Vert.GridExtent = GetClientHeight();
    FixedInfo.Horz.GridExtent = clientWidth;
    const Integer xInGrid = rtl ? clientWidth - X : X;
    // Columns are sized in the fixed rows right of the fixed columns, rows in the fixed columns
    // below the fixed rows.
    if (xInGrid > FixedInfo.Horz.FixedBoundary && options.Contains(goColSizing)) {
        // A press level with the scrolling rows belongs to the cells, so it never starts sizing a
        // column.
        if (Y >= FixedInfo.Vert.FixedBoundary) return;
        axisState(FixedInfo.Horz, X, gsColSizing);
    } else if (Y > FixedInfo.Vert.FixedBoundary && options.Contains(goRowSizing)) {
        if (xInGrid >= FixedInfo.Horz.FixedBoundary) return;
        axisState(FixedInfo.Vert, Y, gsRowSizing);
    }
}

// While nothing is going on, asks whether a press here would start sizing. In any other state it
// answers true without looking at the point, and that includes selecting and moving.
bool TCustomGrid::Sizing(Integer X, Integer Y) {
    TGridState state = FGridState;
    if (state == gsNormal) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        Integer index, pos, ofs;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
    }
    return state != gsNormal;
}

// --- dragging columns and rows -----------------------------------------------------------------

bool TCustomGrid::BeginColumnDrag(Integer&, Integer&, const TPoint&) { return true; }
// By default every drag is accepted. The indexes are passed by reference, so an override can
// redirect the move, while false refuses it: from Begin no drag starts, from Check the marker
// stays at its old cell, from End nothing is moved.
bool TCustomGrid::CheckColumnDrag(Integer&, Integer&, const TPoint&) { return true; }
bool TCustomGrid::EndColumnDrag(Integer&, Integer&, const TPoint&) { return true; }
bool TCustomGrid::BeginRowDrag(Integer&, Integer&, const TPoint&) { return true; }
bool TCustomGrid::CheckRowDrag(Integer&, Integer&, const TPoint&) { return true; }
bool TCustomGrid::EndRowDrag(Integer&, Integer&, const TPoint&) { return true; }

void TCustomGrid::MoveAndScroll(Integer Mouse, Integer CellHit, TGridDrawInfo& DrawInfo, TGridAxisDrawInfo& Axis,
                                Integer ScrollBar, const TPoint& MousePt) {
    // Axis must be the member of DrawInfo that ScrollBar belongs to. The CalcDrawInfo calls below
    // then refresh Axis as well, and the lines after them read the positions as they are once
    // scrolled.
    if (UseRightToLeftAlignment() && ScrollBar == SB_HORZ) Mouse = GetClientWidth() - Mouse;
    if (CellHit == FMovePos) return;
    // The marker is already at the first or the last cell and the mouse is beyond it. Returning
    // here avoids taking the marker off and drawing it again for nothing.
    if (FMovePos == Axis.FixedCellCount && Mouse < Axis.FixedBoundary) return;
    if (FMovePos == Axis.GridCellCount - 1 && Mouse > Axis.GridBoundary) return;
    // DrawMove switches the marker on and off. It has to be off before the scroll, or its old
    // image would be carried along with the cells.
    if (FMoveDrawn) DrawMove();
    if (Mouse < Axis.FixedBoundary) {
        // Scrolls one cell back at most for each call, so the timer sets the pace while the mouse
        // rests outside the cells.
        if (FMovePos > Axis.FixedCellCount && Axis.FirstGridCell > Axis.FixedCellCount) {
            ModifyScrollBar(ScrollBar, SB_LINEUP, 0, false);
            Update();
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.FirstGridCell;
    } else if (Mouse >= Axis.FullVisBoundary) {
        // Scrolls only once the marker stands on the last full cell. Until then the first call
        // just brings the marker to that edge.
        if (FMovePos == Axis.LastFullVisibleCell && FMovePos < Axis.GridCellCount - 1) {
            ModifyScrollBar(ScrollBar, SB_LINEDOWN, 0, false);
            Update();
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.LastFullVisibleCell;
    } else if (CellHit < 0) {
        // No cell under the mouse, though it is not beyond either edge: the marker stays where it
        // was.
        CellHit = FMovePos;
    }
    if ((FGridState == gsColMoving && CheckColumnDrag(FMoveIndex, CellHit, MousePt)) ||
        (FGridState == gsRowMoving && CheckRowDrag(FMoveIndex, CellHit, MousePt)))
        FMovePos = CellHit;
    DrawMove();
}

// Moves the anchor by at most one cell on each axis and keeps it within the scrolling cells. With
// the anchor already at the limit nothing is called.
void TCustomGrid::TimedScroll(TGridScrollDirection Direction) {
    TGridCoord newAnchor = FAnchor;
    if (Direction.Contains(sdLeft) && FAnchor.X > FFixedCols) --newAnchor.X;
    if (Direction.Contains(sdRight) && FAnchor.X < FColCount - 1) ++newAnchor.X;
    if (Direction.Contains(sdUp) && FAnchor.Y > FFixedRows) --newAnchor.Y;
    if (Direction.Contains(sdDown) && FAnchor.Y < FRowCount - 1) ++newAnchor.Y;
    if (!(newAnchor == FAnchor)) MoveAnchor(newAnchor);
}

void TCustomGrid::WMTimer(TMessage& Message) {
    if (TWMTimer(Message).TimerID() != GridTimerId) {
        inherited::Dispatch(Message);
        return;
    }
    // A tick can still arrive after the drag has ended, and it must not move anything.
    if (FGridState != gsSelecting && FGridState != gsRowMoving && FGridState != gsColMoving) return;
    // The cursor is asked for directly, because a mouse resting outside the cells sends no moves
    // and scrolling has to go on all the same.
    const TPoint p = ScreenToClient(vesk::GetCursorPos());
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridCoord hit = CalcCoordFromPoint(p.X, p.Y, info);
    switch (FGridState) {
    case gsColMoving: MoveAndScroll(p.X, hit.X, info, info.Horz, SB_HORZ, p); break;
    case gsRowMoving: MoveAndScroll(p.Y, hit.Y, info, info.Vert, SB_VERT, p); break;
    case gsSelecting: {
        TGridScrollDirection dir;
        // Mirrored for right to left, so that the comparisons below hold for both directions.
        const Integer x = UseRightToLeftAlignment() ? GetClientWidth() - p.X : p.X;
        // The far limit is FullVisBoundary, so resting on a partly visible cell scrolls it into
        // view. Both axes are tested on their own, so a corner scrolls diagonally.
        if (x < info.Horz.FixedBoundary) dir += sdLeft;
        else if (x > info.Horz.FullVisBoundary) dir += sdRight;
        if (p.Y < info.Vert.FixedBoundary) dir += sdUp;
        else if (p.Y > info.Vert.FullVisBoundary) dir += sdDown;
        if (!dir.Empty()) TimedScroll(dir);
        break;
    }
    default: break;
    }
}

// --- mouse -------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // At design time the press doesn't take the focus. A grid without a parent form tries for it
    // even when CanFocus says no.
    if (!GetComponentState().Contains(csDesigning) && (CanFocus() || !GetParentForm(this))) {
        SetFocus();
        // The focus went elsewhere, for example because a handler moved it. The press is dropped
        // as a whole: the capture is released and neither the selection nor OnMouseDown follows.
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        // a control that sends click events has raised the double click already
        if (!GetControlStyle().Contains(csClickEvents)) DblClick();
    } else if (Button == mbLeft) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // Writes straight into the members, so a hit on a border puts the grid into a sizing state
        // at once. It comes before the cell test because the borders lie within the fixed cells
        // that can also start a move.
        CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, info);
        if (FGridState != gsNormal) {
            DrawSizingLine(info);
            // This path calls the inherited handling itself and returns, so that it doesn't run a
            // second time at the end.
            inherited::MouseDown(Button, Shift, X, Y);
            return;
        }
        const TGridCoord hit = CalcCoordFromPoint(X, Y, info);
        if (hit.X >= FFixedCols && hit.Y >= FFixedRows) {
            // With goEditing no selecting state and no timer start, so dragging doesn't extend the
            // selection. Click is raised right here, while the selecting path leaves it to
            // MouseUp.
            if (FOptions.Contains(goEditing)) {
                if (hit.X == FCurrent.X && hit.Y == FCurrent.Y) {
                    ShowEditor();
                } else {
                    // The cell becomes current first, and UpdateEdit then brings the editor in
                    // line with it.
                    MoveCurrent(hit.X, hit.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                FGridState = gsSelecting;
                StartTimer();
                if (Shift.Contains(ssShift)) MoveAnchor(hit);
                else MoveCurrent(hit.X, hit.Y, true, true);
            }
        } else if (EffectiveOptions().Contains(goRowMoving) && hit.X >= 0 && hit.X < FFixedCols &&
                   hit.Y >= FFixedRows) {
            // Source and target start out equal. A press released without moving therefore leaves
            // them the same, and MouseUp moves nothing.
            FMoveIndex = hit.Y;
            FMovePos = FMoveIndex;
            if (BeginRowDrag(FMoveIndex, FMovePos, TPoint(X, Y))) {
                FGridState = gsRowMoving;
                // Does the pending repaints before the marker is drawn, so they can't paint over
                // it and leave FMoveDrawn out of step with the screen.
                Update();
                DrawMove();
                StartTimer();
            }
        } else if (EffectiveOptions().Contains(goColMoving) && hit.Y >= 0 && hit.Y < FFixedRows &&
                   hit.X >= FFixedCols) {
            // The same start as for a row, on the other axis.
            FMoveIndex = hit.X;
            FMovePos = FMoveIndex;
            if (BeginColumnDrag(FMoveIndex, FMovePos, TPoint(X, Y))) {
                FGridState = gsColMoving;
                Update();
                DrawMove();
                StartTimer();
            }
        }
    }
    try {
        inherited::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        // A handler raised an exception: the marker comes off the screen before it travels on.
        if (FMoveDrawn) DrawMove();
        throw;
    }
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    switch (FGridState) {
    case gsSelecting:
    case gsColMoving:
    case gsRowMoving: {
        const TGridCoord hit = CalcCoordFromPoint(X, Y, info);
        if (FGridState == gsSelecting) {
            // A hit of -1 fails the first two tests. At most the one cut-off cell after the last
            // full one is accepted, and an unchanged anchor is not set again. Scrolling beyond
            // that is left to the timer.
            if (hit.X >= FFixedCols && hit.Y >= FFixedRows && hit.X <= info.Horz.LastFullVisibleCell + 1 &&
                hit.Y <= info.Vert.LastFullVisibleCell + 1 && !(hit == FAnchor))
                MoveAnchor(hit);
        } else if (FGridState == gsColMoving) {
            MoveAndScroll(X, hit.X, info, info.Horz, SB_HORZ, TPoint(X, Y));
        } else {
            MoveAndScroll(Y, hit.Y, info, info.Vert, SB_VERT, TPoint(X, Y));
        }
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        DrawSizingLine(info);  // off at the old place
        // Adds the distance kept since the press. The line is drawn off before this and on after
        // it, because DrawSizingLine works from FSizingPos.
        FSizingPos = (FGridState == gsRowSizing ? Y : X) + FSizingOfs;
        DrawSizingLine(info);  // on at the new one
        break;
    default: break;
    }
    inherited::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Runs when the method is left, by an exception too. The events raised below, OnMouseUp
    // included, still see the state of the drag that is ending.
    auto normal = ScopeExit([this] { FGridState = gsNormal; });
    // The new extent: from the start of the sized cell to where the line was dropped.
    auto newExtent = [this](const TGridAxisDrawInfo& axis) {
        // The position of the line leaves out the line's own width, so the difference is the bare
        // extent. With a fixed boundary of 20, a first cell of 5 and spans of 25, cell 7 starts at
        // 70; a line dropped at 110 makes it 40 wide.
        Integer start = 0;
        if (FSizingIndex < axis.FixedCellCount) {
            for (Integer i = 0; i < FSizingIndex; ++i) start += axis.Span(i);
        } else {
            start = axis.FixedBoundary;
            for (Integer i = axis.FirstGridCell; i < FSizingIndex; ++i) start += axis.Span(i);
        }
        return FSizingPos - start;
    };
    switch (FGridState) {
    case gsSelecting:
        // Takes in the place of the release first, so the selection ends there even if no move was
        // reported for it.
        MouseMove(Shift, X, Y);
        StopTimer();
        UpdateEdit();
        Click();
        break;
    case gsRowSizing:
    case gsColSizing: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (FSizingLineDrawn) DrawSizingLine(info);
        if (UseRightToLeftAlignment() && FGridState == gsColSizing) FSizingPos = GetClientWidth() - FSizingPos;
        if (FGridState == gsColSizing) {
            const Integer size = newExtent(info.Horz);
            // A line dropped at or before the start of the column leaves the width alone. The
            // index test catches a grab at the client edge with no column behind it.
            if (size > 1 && FSizingIndex < FColCount) {
                SetColWidths(FSizingIndex, size);
                UpdateDesigner();
            }
        } else {
            const Integer size = newExtent(info.Vert);
            if (size > 1 && FSizingIndex < FRowCount) {
                SetRowHeights(FSizingIndex, size);
                UpdateDesigner();
            }
        }
        break;
    }
    case gsColMoving:
        // The marker goes before the columns move, since the repaint that follows would otherwise
        // mix with it.
        if (FMoveDrawn) DrawMove();
        StopTimer();
        // EndColumnDrag comes first because it may change both indexes or refuse. The comparison
        // then sees the final values.
        if (EndColumnDrag(FMoveIndex, FMovePos, TPoint(X, Y)) && FMoveIndex != FMovePos) {
            MoveColumn(FMoveIndex, FMovePos);
            UpdateDesigner();
        }
        UpdateEdit();
        break;
    case gsRowMoving:
        if (FMoveDrawn) DrawMove();
        StopTimer();
        if (EndRowDrag(FMoveIndex, FMovePos, TPoint(X, Y)) && FMoveIndex != FMovePos) {
            MoveRow(FMoveIndex, FMovePos);
            UpdateDesigner();
        }
        UpdateEdit();
        break;
    // Reached after a press that started no drag, such as one on a cell with goEditing set or a
    // double click.
    default:
        UpdateEdit();
        break;
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

// Moves the current cell by one row instead of scrolling the view. It reports true even on the
// last row, so the wheel message counts as handled there.
bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelDown(Shift, MousePos)) return true;
    if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
    return true;
}

// Stops at the first scrolling row, as the current cell never enters the fixed rows.
bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelUp(Shift, MousePos)) return true;
    if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
    return true;
}

// --- keyboard ----------------------------------------------------------------------------------

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first, so a key handler can change the key or set it to 0 before
    // the grid acts on it.
    inherited::KeyDown(Key, Shift);
    // A refused key becomes 0, which matches no case below. The rest then runs with unchanged
    // positions and moves nothing.
    if (!CanGridAcceptKey(Key, Shift)) Key = 0;
    // Factor for Left and Right: with right to left it is -1, so Left goes to a higher column.
    const Integer rtl = UseRightToLeftAlignment() ? -1 : 1;
    TGridCoord newCurrent = FCurrent, newTopLeft = FTopLeft;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // One less than the number of full cells, so a page keeps one row in common. With row 5 on top
    // and row 9 the last full one the page is 4, and row 9 comes to the top. At least 1, so a very
    // small grid still moves.
    const Integer pageWidth = std::max(1, info.Horz.LastFullVisibleCell - FTopLeft.X);
    const Integer pageHeight = std::max(1, info.Vert.LastFullVisibleCell - FTopLeft.Y);
    const bool rowSelect = FOptions.Contains(goRowSelect);
    // With Shift the anchor stays put and the selection grows; without it the selection follows
    // the cell.
    bool moveAnchor = !Shift.Contains(ssShift);
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
        // Ctrl with Up or Down changes just the top row and leaves the current cell alone, so the
        // view scrolls.
        case VK_UP: --newTopLeft.Y; break;
        case VK_DOWN: ++newTopLeft.Y; break;
        case VK_LEFT:
            if (!rowSelect) {
                newCurrent.X -= pageWidth * rtl;
                newTopLeft.X -= pageWidth * rtl;
            }
            break;
        case VK_RIGHT:
            if (!rowSelect) {
                newCurrent.X += pageWidth * rtl;
                newTopLeft.X += pageWidth * rtl;
            }
            break;
        // Ctrl with a page key goes to the first or last full row in view, without scrolling.
        case VK_PRIOR: newCurrent.Y = FTopLeft.Y; break;
        case VK_NEXT: newCurrent.Y = info.Vert.LastFullVisibleCell; break;
        case VK_HOME: newCurrent = {FFixedCols, FFixedRows}; break;
        case VK_END: newCurrent = {FColCount - 1, FRowCount - 1}; break;
        default: break;
        }
    } else {
        switch (Key) {
        case VK_UP: --newCurrent.Y; break;
        case VK_DOWN: ++newCurrent.Y; break;
        case VK_LEFT:
            // With whole rows selected a change of column would show nothing, so the arrows scroll
            // sideways instead.
            if (rowSelect) newTopLeft.X -= rtl;
            else newCurrent.X -= rtl;
            break;
        case VK_RIGHT:
            if (rowSelect) newTopLeft.X += rtl;
            else newCurrent.X += rtl;
            break;
        case VK_NEXT:
            // The current cell and the top row move by the same amount, so the cell keeps its
            // place on the screen until one of them meets its limit below.
            newCurrent.Y += pageHeight;
            newTopLeft.Y += pageHeight;
            break;
        case VK_PRIOR:
            newCurrent.Y -= pageHeight;
            newTopLeft.Y -= pageHeight;
            break;
        case VK_HOME:
            if (rowSelect) newCurrent.Y = FFixedRows;
            else newCurrent.X = FFixedCols;
            break;
        case VK_END:
            if (rowSelect) newCurrent.Y = FRowCount - 1;
            else newCurrent.X = FColCount - 1;
            break;
        case VK_TAB:
            // Without goTabs the form moves the focus on; the grid leaves Tab alone.
            if (!Shift.Contains(ssAlt) && FOptions.Contains(goTabs)) {
                const bool back = Shift.Contains(ssShift);
                // Shift means backwards here and not a larger selection, so the anchor has to move
                // along.
                moveAnchor = true;
                // Walks cell by cell, wrapping at the row ends, to the next tab stop.
                do {
                    if (back) {
                        // With columns 1 to 3 scrolling, Tab from column 3 of row 2 goes to column
                        // 1 of row 3, and the last cell wraps to the first. The walk also ends on
                        // coming back to the starting column; without that it would never stop in
                        // a grid with no shown tab stop.
                        if (--newCurrent.X < FFixedCols) {
                            newCurrent.X = FColCount - 1;
                            if (--newCurrent.Y < FFixedRows) newCurrent.Y = FRowCount - 1;
                        }
                    } else if (++newCurrent.X >= FColCount) {
                        newCurrent.X = FFixedCols;
                        if (++newCurrent.Y >= FRowCount) newCurrent.Y = FFixedRows;
                    }
                } while (!(GetTabStops(newCurrent.X) && GetColWidths(newCurrent.X) >= 0) &&
                         newCurrent.X != FCurrent.X);
            }
            break;
        case VK_F2: SetEditorMode(true); break;
        default: break;
        }
    }
    // Hidden columns are stepped over in the direction of the move.
    if (!rowSelect && newCurrent.X != FCurrent.X) {
        // With columns 3 and 4 hidden, Right from column 2 asks for 3 and ends on 5.
        const Integer step = newCurrent.X > FCurrent.X ? 1 : -1;
        Integer x = std::clamp(newCurrent.X, FFixedCols, FColCount - 1);
        while (x >= FFixedCols && x < FColCount && GetColWidths(x) < 0) x += step;
        // No shown column was left in that direction, so the cell keeps the column it came from.
        newCurrent.X = (x >= FFixedCols && x < FColCount) ? x : FCurrent.X;
    }
    // The furthest the grid may scroll: the last cell is in view and the space before it is used.
    // The inner max keeps the lower limit of clamp from passing the upper one.
    const TGridCoord maxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    newTopLeft.X = std::clamp(newTopLeft.X, FFixedCols, std::max(FFixedCols, maxTopLeft.X));
    newTopLeft.Y = std::clamp(newTopLeft.Y, FFixedRows, std::max(FFixedRows, maxTopLeft.Y));
    // Scrolls before the cell is focused, so FocusCell starts from the new view.
    if (!(newTopLeft == FTopLeft)) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    // std::clamp needs its limits in order, so this relies on the grid having at least one
    // scrolling column and row.
    newCurrent.X = std::clamp(newCurrent.X, FFixedCols, FColCount - 1);
    newCurrent.Y = std::clamp(newCurrent.Y, FFixedRows, FRowCount - 1);
    if (!(newCurrent == FCurrent)) FocusCell(newCurrent.X, newCurrent.Y, moveAnchor);
}

void TCustomGrid::KeyPress(char32_t& Key) {
    inherited::KeyPress(Key);
    // Enter opens or closes the editor and is then used up by setting Key to 0. With
    // goAlwaysShowEditor it is left as it is, since the editor is not to be closed.
    if (!FOptions.Contains(goAlwaysShowEditor) && Key == U'\r') {
        if (FEditorMode) HideEditor();
        else ShowEditor();
        Key = 0;
    }
}

// --- messages ----------------------------------------------------------------------------------

void TCustomGrid::WMChar(TMessage& Message) {
    const auto ch = static_cast<char32_t>(Message.WParam);
    // Typing opens the editor and hands it the first character, so no key is lost. Backspace (8)
    // does so too, while other control characters such as Enter (13) take the inherited way.
    if (FOptions.Contains(goEditing) && (ch == U'\b' || ch >= 32)) ShowEditorChar(ch);
    else inherited::WMChar(Message);
}

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    // Without these flags a dialog would use the keys for its own navigation. With goRowSelect the
    // arrows alone are asked for, even when goTabs or goEditing is set.
    Message.Result = DLGC_WANTARROWS;
    if (FOptions.Contains(goRowSelect)) return;
    if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

void TCustomGrid::WMCancelMode(TMessage& Message) {
    inherited::WMCancelMode(Message);
    if (FGridState == gsNormal) return;
    // The drag is given up, not finished: unlike in MouseUp no extent is set and nothing is moved.
    // Only the line or marker and the timer are cleared away.
    auto normal = ScopeExit([this] { FGridState = gsNormal; });
    switch (FGridState) {
    case gsSelecting: StopTimer(); break;
    case gsRowSizing:
    case gsColSizing: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (FSizingLineDrawn) DrawSizingLine(info);
        break;
    }
    case gsColMoving:
    case gsRowMoving:
        if (FMoveDrawn) DrawMove();
        StopTimer();
        break;
    default: break;
    }
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    // The selection is repainted, as its look can depend on the focus.
    InvalidateGridRect(GetSelection());
    const HWND to = TWMKillFocus(Message).FocusedWnd();
    // Focus going to the grid's own editor must not hide it, or it would vanish as soon as it is
    // entered. Any other target hides it.
    if (FInplaceEdit && (!FInplaceEdit->HandleAllocated() || to != FInplaceEdit->GetHandle())) HideEdit();
}

void TCustomGrid::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    const HWND from = TWMSetFocus(Message).FocusedWnd();
    // Focus coming back from the grid's own editor changes nothing. From anywhere else the
    // selection is repainted and the editor brought up to date.
    if (!FInplaceEdit || !FInplaceEdit->HandleAllocated() || from != FInplaceEdit->GetHandle()) {
        InvalidateGridRect(GetSelection());
        UpdateEdit();
    }
}

void TCustomGrid::WMLButtonDown(TMessage& Message) { inherited::WMLButtonDown(Message); }

void TCustomGrid::WMSetCursor(TMessage& Message) {
    TWMSetCursor m(Message);
    HCURSOR cur = 0;
    if (m.HitTest() == HTCLIENT && HandleAllocated()) {
        // A running drag decides by its own state, so the split cursor stays while the mouse
        // strays off the border. Otherwise the border under the cursor is looked up as for a
        // press.
        TGridState state = FGridState;
        if (state == gsNormal) {
            const TPoint p = ScreenToClient(vesk::GetCursorPos());
            TGridDrawInfo info;
            CalcDrawInfo(info);
            Integer index, pos, ofs;
            CalcSizingState(p.X, p.Y, state, index, pos, ofs, info);
        }
        if (state == gsRowSizing) cur = crVSplit;
        else if (state == gsColSizing) cur = crHSplit;
    }
    if (cur != 0) {
        vesk::SetCursor(cur);
        // A result of 1 tells Windows that the cursor is set, so it is not replaced by a default
        // one.
        Message.Result = 1;
    } else {
        inherited::WMSetCursor(Message);
    }
}

void TCustomGrid::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    // A new client size changes how many cells fit, and with that the scroll range.
    UpdateScrollRange();
    // Right to left columns are measured from the right edge, so a new width shifts all of them
    // and the whole grid must be repainted.
    if (UseRightToLeftAlignment()) InvalidateGrid();
}

void TCustomGrid::DoExit() {
    inherited::DoExit();
    // With goAlwaysShowEditor the editor stays open when the focus leaves the grid.
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

void TCustomGrid::Dispatch(TMessage& Message) {
    // Just these four messages are routed here; the rest goes to the inherited Dispatch. WMTimer
    // calls that one as well for timers that aren't its own, since calling this method again would
    // never end.
    switch (Message.Msg) {
    case WM_GETDLGCODE: WMGetDlgCode(Message); return;
    case WM_HSCROLL: WMHScroll(Message); return;
    case WM_VSCROLL: WMVScroll(Message); return;
    case WM_TIMER: WMTimer(Message); return;
    default: inherited::Dispatch(Message); return;
    }
}

}  // namespace vesk
