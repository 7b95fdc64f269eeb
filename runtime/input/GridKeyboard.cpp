// The grid's keyboard: navigation, Shift range selection, insertion and deletion, Tab and Esc,
// F2, check boxes on Enter and Space, and the input method of the current column.
//
// KeyDown → hint state reset → OnKeyDown → (active link, CanGridAcceptKey) → right-to-left swap
//         → the Ctrl table or the plain table:
//           arrows → PriorRow / NextRow → DoSelection (anchor, range growing or shrinking) →
//                    DataLink.MoveBy; at the end NextRow appends, an untouched insert is dropped;
//           Tab → Tab → NextRow / PriorRow at the row ends → MoveCol to the next tab stop;
//           Ctrl+Delete → ConfirmDelete → Bookmarks.Delete or DataSet.Delete.
//         The platform grid's own navigation is never used.
// KeyPress → check-box toggle (Enter, Space) or UpdateData on Enter → platform (editor toggle).
// WMChar → columns without an editor take typing as key presses only.
// Focus and composition → SetIme / UpdateIme (Far East locales only).

#include "platform/controls/Forms.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysLocale.h"
#include "runtime/grid/GridExport.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

// --- steps ----------------------------------------------------------------------------------
void TVeskCustomDBGrid::ClearSelection() {
    // Without dgMultiSelect nothing changes here, not even the key-selection flag. With
    // dgAutoUnselectOff the marked rows stay, but the flag still drops, so the next Shift+arrow
    // sets a new anchor.
    if (!FState->Frame.FOptions.Contains(dgMultiSelect)) return;
    if (!FState->Frame.FOptions.Contains(dgAutoUnselectOff)) FState->Owned.FBookmarks->Clear();
    FState->Input.FKeySelecting = false;
}

void TVeskCustomDBGrid::DoSelection(bool Select, int Direction, TShiftState Shift) {
    // The update guard spans the marking and the move, so the whole step happens inside one grid
    // update.
    TGridUpdateGuard update(this);
    bool selectAfter = false;
    if (FState->Frame.FOptions.Contains(dgMultiSelect) && GetDataLink()->GetActive()) {
        if (Select && Shift.Contains(ssShift)) {
            // The first Shift+arrow of a run makes the row it starts from the anchor and marks it.
            // Later presses find FKeySelecting set and keep measuring from that same row.
            if (!FState->Input.FKeySelecting) {
                SetSelectionAnchor(FState->Owned.FBookmarks->CurrentRow());
                FState->Owned.FBookmarks->SetCurrentRowSelected(true);
                FState->Input.FKeySelecting = true;
                selectAfter = true;
            } else {
                const int order = FState->Owned.FBookmarks->Compare(FState->Owned.FBookmarks->CurrentRow(),
                                                                    FState->Input.FSelectionAnchor);
                // The comparison is reduced to -1, 0 or 1 so that it can be tested against
                // Direction. With the anchor on row 5 and the current row 7, side is 1: Up
                // (Direction -1) unmarks row 7 before moving, Down marks row 8 after moving. On
                // the anchor itself side is 0, so either direction grows the range.
                const int side = order < 0 ? -1 : order > 0 ? 1 : 0;
                if (side == -Direction)
                    FState->Owned.FBookmarks->SetCurrentRowSelected(false);  // back toward the anchor
                else selectAfter = true;
            }
        } else {
            ClearSelection();
        }
    }
    // The move runs with or without multi-selection. It has to sit between the two marking steps,
    // because unmarking concerns the row being left and selectAfter the row being reached.
    GetDataLink()->MoveBy(Direction);
    if (selectAfter) FState->Owned.FBookmarks->SetCurrentRowSelected(true);
}

void TVeskCustomDBGrid::NextRow(bool Select, TShiftState Shift) {
    TDataSet* ds = GetDataLink()->GetDataSet();
    // A record counts as untouched when neither the dataset nor the data link has a change
    // pending. At the end of the data such a record is kept and Down does nothing, so repeated
    // presses don't replace one blank record with another.
    if (ds->GetState() == dsInsert && !ds->GetModified() && !GetDataLink()->GetModifiedFlag()) {
        if (GetDataLink()->GetEOF()) return;
        ds->Cancel();  // an untouched inserted record is dropped
    } else {
        DoSelection(Select, 1, Shift);
    }
    // Tested after the move, so stepping beyond the last row is what starts a new record. The
    // dataset must accept changes, and the grid must be editable and allow insertion.
    if (!FState->Frame.FOptions.Contains(dgAllowInsertOff) && GetDataLink()->GetEOF() && ds->CanModify() &&
        !FState->Input.FReadOnly && FState->Frame.FOptions.Contains(dgEditing))
        ds->Append();
}

void TVeskCustomDBGrid::PriorRow(bool Select, TShiftState Shift) {
    TDataSet* ds = GetDataLink()->GetDataSet();
    // The end-of-data test limits this to a blank record at the end. Cancelling it replaces the
    // step up, so DoSelection isn't called; a blank record inserted elsewhere takes the normal
    // path.
    if (ds->GetState() == dsInsert && !ds->GetModified() && GetDataLink()->GetEOF() &&
        !GetDataLink()->GetModifiedFlag())
        ds->Cancel();  // an untouched appended record is dropped
    else
        DoSelection(Select, -1, Shift);
}

void TVeskCustomDBGrid::Tab(bool Forward) {
    TGridUpdateGuard update(this);
    const int start = GetCol();
    int col = start;
    // Twice round the row is enough to meet the start again or a tab stop.
    for (int steps = 2 * GetColCount() + 2; steps > 0; --steps) {
        // With one indicator column, no fixed columns and five raw columns, Tab on column 4 gives
        // 5, which calls NextRow and restarts at column 1. Shift+Tab on column 1 gives 0, which
        // calls PriorRow and continues from column 4.
        col += Forward ? 1 : -1;
        if (col >= GetColCount()) {
            NextRow(false, {});
            col = FState->Layout.FIndicatorOffset;
        } else if (col < FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols) {
            PriorRow(false, {});
            col = GetColCount() - 1;
        }
        // This test comes after the wrap, so the row may already have changed. In a grid with a
        // single data column, Tab therefore moves to the next row and stays in its column.
        if (col == start) return;
        if (GetTabStops(col)) {
            MoveCol(col, 0);
            return;
        }
    }
}

bool TVeskCustomDBGrid::ConfirmDelete() {
    const char* question =
        FState->Owned.FBookmarks->GetCount() > 1 ? SDeleteMultipleRecordsQuestion : SDeleteRecordQuestion;
    // Without dgConfirmDelete the answer is yes and no dialog appears. The question depends on
    // whether more than one row is marked.
    if (!FState->Frame.FOptions.Contains(dgConfirmDelete)) return true;
    return MessageDlg(question, mtConfirmation, mbOKCancel, 0) != mrCancel;
}

void TVeskCustomDBGrid::ScrollHorz(Word Code) {
    // Without a window handle the same two messages are performed directly on the control.
    // SB_ENDSCROLL closes the scroll in both cases, as the end of a scroll bar action would.
    if (HandleAllocated()) {
        vesk::SendMessage(GetHandle(), WM_HSCROLL, Code, 0);
        vesk::SendMessage(GetHandle(), WM_HSCROLL, SB_ENDSCROLL, 0);
    } else {
        Perform(WM_HSCROLL, Code, 0);
        Perform(WM_HSCROLL, SB_ENDSCROLL, 0);
    }
}

// --- keys -----------------------------------------------------------------------------------
void TVeskCustomDBGrid::KeyDown(Word& Key, TShiftState Shift) {
    FState->Hints.FHintPauseKind = hpNone;
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    // A handler that sets Key to 0 has used up the key. The active-link test also protects the
    // code below, which uses the dataset without testing it again.
    if (Key == 0 || !GetDataLink()->GetActive() || !CanGridAcceptKey(Key, Shift)) return;
    // Swapped before either table is read, so Ctrl+arrows and plain arrows both follow the visual
    // direction.
    if (UseRightToLeftAlignment()) {
        if (Key == VK_LEFT) Key = VK_RIGHT;
        else if (Key == VK_RIGHT) Key = VK_LEFT;
    }
    TDataSet* ds = GetDataLink()->GetDataSet();
    const bool singleColumn = GetColCount() == FState->Layout.FIndicatorOffset + 1;
    const bool rowSelect = FState->Frame.FOptions.Contains(dgRowSelect);
    // Every Ctrl combination ends in this branch, so Ctrl with Tab, Escape or F2 never reaches the
    // plain table.
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
            // The moving keys drop the selection first. Copy and delete are left out because
            // deletion works on the marked rows.
            case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN: ClearSelection(); break;
            default: break;
        }
        switch (Key) {
            case VK_UP:
            case VK_PRIOR:
                // Moves to the first buffered row: with active record 3 this is MoveBy(-3).
                GetDataLink()->MoveBy(-GetDataLink()->GetActiveRecord());
                break;
            case VK_DOWN:
            case VK_NEXT:
                // Moves to the last buffered row: with 10 buffers and active record 3 this is
                // MoveBy(6), ending on record 9.
                GetDataLink()->MoveBy(GetDataLink()->GetBufferCount() - GetDataLink()->GetActiveRecord() - 1);
                break;
            case VK_HOME: {
                TCountGuard rowCountLock(FState->Frame.FRowCountLock);
                ds->First();
                break;
            }
            case VK_END: {
                TCountGuard rowCountLock(FState->Frame.FRowCountLock);
                ds->Last();
                break;
            }
            case VK_LEFT:
                if (RowScroll()) ScrollHorz(SB_PAGELEFT);
                else
                    MoveCol(FState->Layout.FIndicatorOffset, 1);
                break;
            case VK_RIGHT:
                if (RowScroll()) ScrollHorz(SB_PAGERIGHT);
                else MoveCol(GetColCount() - 1, -1);
                break;
            case 'C':
            case VK_INSERT: CopyGridToClipboard(this); break;
            case VK_DELETE:
                // ConfirmDelete stands last so that the user is asked only when a deletion can
                // follow. Marked rows take precedence; with none marked, the current record goes.
                if (!FState->Frame.FOptions.Contains(dgAllowDeleteOff) && !FState->Input.FReadOnly && !ds->IsEmpty() &&
                    ds->CanModify() && ConfirmDelete()) {
                    if (FState->Owned.FBookmarks->GetCount() > 0)
                        FState->Owned.FBookmarks->Delete();
                    else ds->Delete();
                }
                break;
            default: break;
        }
        return;
    }
    switch (Key) {
        case VK_TAB:
            if (!Shift.Contains(ssAlt)) Tab(!Shift.Contains(ssShift));
            break;
        case VK_ESCAPE:
            if (SysLocale.PriLangID == LANG_KOREAN) FState->Input.FEscapePressed = true;
            GetDataLink()->Reset();
            ClearSelection();
            if (!FState->Frame.FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
            break;
        case VK_PRIOR:
            ClearSelection();
            GetDataLink()->MoveBy(-GetVisibleRowCount());
            break;
        case VK_NEXT:
            ClearSelection();
            GetDataLink()->MoveBy(GetVisibleRowCount());
            break;
        case VK_HOME:
            // Home has three meanings: scroll to the left edge when RowScroll() holds, go to the
            // first record when there is no column to move between, or go to the first visible
            // column. End mirrors this below.
            if (RowScroll()) {
                ScrollHorz(SB_LEFT);
            } else if (singleColumn || rowSelect) {
                ClearSelection();
                ds->First();
            } else {
                MoveCol(FState->Layout.FIndicatorOffset, 1);
            }
            break;
        case VK_END:
            if (RowScroll()) {
                ScrollHorz(SB_RIGHT);
            } else if (singleColumn || rowSelect) {
                ClearSelection();
                ds->Last();
            } else {
                MoveCol(GetColCount() - 1, -1);
            }
            break;
        case VK_LEFT:
            // In row-select mode Left and Right step through records with Select false, so even
            // with Shift they clear the selection instead of extending it.
            if (RowScroll()) ScrollHorz(SB_LINELEFT);
            else if (rowSelect) PriorRow(false, Shift);
            else MoveCol(GetCol() - 1, -1);
            break;
        case VK_RIGHT:
            if (RowScroll()) ScrollHorz(SB_LINERIGHT);
            else if (rowSelect) NextRow(false, Shift);
            else MoveCol(GetCol() + 1, 1);
            break;
        // Select is true for Up and Down, which lets Shift extend the range in DoSelection.
        case VK_UP: PriorRow(true, Shift); break;
        case VK_DOWN: NextRow(true, Shift); break;
        case VK_INSERT:
            if (!FState->Frame.FOptions.Contains(dgAllowInsertOff) && ds->CanModify() && !FState->Input.FReadOnly &&
                FState->Frame.FOptions.Contains(dgEditing)) {
                ClearSelection();
                ds->Insert();
            }
            break;
        case VK_F2: SetEditorMode(true); break;
        default: break;
    }
}

void TVeskCustomDBGrid::KeyPress(TKeyChar& Key) {
    FState->Input.FEscapePressed = false;
    TVeskColumn* column = CurrentColumn();
    // A check box without a field can be toggled even when dgEditing is off. Clearing Key and
    // returning keeps the platform grid from handling the same key as well.
    if (column && column->GetCheckBox() && column->GetCheckBoxToggle() != ctCustomToggle &&
        (Key == U'\r' || Key == U' ') && (!column->GetField() || FState->Frame.FOptions.Contains(dgEditing)) &&
        column->GetShowEdit()) {
        column->ToggleCheckBoxValue();
        Key = 0;
        return;
    }
    // Typed text is written before the platform grid acts on Enter.
    if (!FState->Frame.FOptions.Contains(dgAlwaysShowEditor) && Key == U'\r') GetDataLink()->UpdateData();
    TCustomGrid::KeyPress(Key);
}

void TVeskCustomDBGrid::WMChar(TMessage& Message) {
    const auto ch = static_cast<TKeyChar>(Message.WParam);
    TVeskColumn* column = CurrentColumn();
    // Typing never opens an editor in a column that cannot show one.
    if (FState->Frame.FOptions.Contains(dgEditing) && column &&
        (!column->GetShowEdit() || column->GetCheckBox() || column->GetAutoNumber()) && (ch == 8 || ch >= 32)) {
        DoKeyPress(Message);
        return;
    }
    TCustomGrid::WMChar(Message);
}

// --- input methods --------------------------------------------------------------------------
void TVeskCustomDBGrid::SetIme() {
    if (!SysLocale.FarEast || GetColumns()->GetCount() == 0) return;
    TImeName name = FState->Input.FGridImeName;
    TImeMode mode = FState->Input.FGridImeMode;
    // Name and mode are overridden separately, so a column that stores just one of them takes the
    // other from the grid.
    if (TVeskColumn* column = CurrentColumn()) {
        if (column->IsImeNameStored()) name = column->GetImeName();
        if (column->IsImeModeStored()) mode = column->GetImeMode();
    }
    SetImeName(name);
    SetImeMode(mode);
    if (TInplaceEdit* editor = GetInplaceEditor()) {
        editor->SetImeName(name);
        editor->SetImeMode(mode);
    }
}

void TVeskCustomDBGrid::UpdateIme() {
    if (!SysLocale.FarEast) return;
    SetIme();
    vesk::SetImeName(GetImeName());
    // The input mode is applied to a window, so this step is skipped while the grid has no handle.
    if (HandleAllocated()) vesk::SetImeMode(GetHandle(), GetImeMode());
}

void TVeskCustomDBGrid::WMSetFocus(TMessage& Message) {
    if (SysLocale.FarEast) {
        TInplaceEdit* editor = GetInplaceEditor();
        const HWND from = TWMSetFocus(Message).FocusedWnd();
        // Focus coming back from the grid's own editor needs no new setting, since SetIme gives
        // both the same name and mode.
        if (!editor || !editor->HandleAllocated() || from != editor->GetHandle()) SetIme();
    }
    TCustomGrid::WMSetFocus(Message);
}

void TVeskCustomDBGrid::WMKillFocus(TMessage& Message) {
    if (!SysLocale.FarEast) {
        TCustomGrid::WMKillFocus(Message);
        return;
    }
    SetImeName(Screen ? Screen->GetDefaultIme() : String());
    SetImeMode(imDontCare);
    TCustomGrid::WMKillFocus(Message);
    TInplaceEdit* editor = GetInplaceEditor();
    const HWND to = TWMKillFocus(Message).FocusedWnd();
    // The default keyboard layout returns when focus goes anywhere but the grid's own editor;
    // moving into the editor is still working in the same cell.
    if (!editor || !editor->HandleAllocated() || to != editor->GetHandle())
        ActivateKeyboardLayout(Screen ? Screen->GetDefaultKbLayout() : 0, KLF_ACTIVATE);
}

void TVeskCustomDBGrid::WMIMEStartComposition(TMessage& Message) {
    TCustomGrid::WMIMEStartComposition(Message);
    // The editor is opened once the platform has handled the start, so composed text has an editor
    // to go to.
    ShowEditor();
}

}  // namespace vesk
