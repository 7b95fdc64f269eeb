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
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

// --- steps ----------------------------------------------------------------------------------
void TVeskCustomDBGrid::ClearSelection() {
    if (!FOptions.Contains(dgMultiSelect)) return;
    if (!FOptions.Contains(dgAutoUnselectOff)) FBookmarks->Clear();
    FKeySelecting = false;
}

void TVeskCustomDBGrid::DoSelection(bool Select, int Direction, TShiftState Shift) {
    BeginUpdate();
    ScopeExit done([this] { EndUpdate(); });
    bool selectAfter = false;
    if (FOptions.Contains(dgMultiSelect) && FDataLink->GetActive()) {
        if (Select && Shift.Contains(ssShift)) {
            if (!FKeySelecting) {
                SetSelectionAnchor(FBookmarks->CurrentRow());
                FBookmarks->SetCurrentRowSelected(true);
                FKeySelecting = true;
                selectAfter = true;
            } else {
                const int order = FBookmarks->Compare(FBookmarks->CurrentRow(), FSelectionAnchor);
                const int side = order < 0 ? -1 : order > 0 ? 1 : 0;
                if (side == -Direction) FBookmarks->SetCurrentRowSelected(false);  // back toward the anchor
                else selectAfter = true;
            }
        } else {
            ClearSelection();
        }
    }
    FDataLink->MoveBy(Direction);
    if (selectAfter) FBookmarks->SetCurrentRowSelected(true);
}

void TVeskCustomDBGrid::NextRow(bool Select, TShiftState Shift) {
    TDataSet* ds = FDataLink->GetDataSet();
    if (ds->GetState() == dsInsert && !ds->GetModified() && !FDataLink->GetModifiedFlag()) {
        if (FDataLink->GetEOF()) return;
        ds->Cancel();  // an untouched inserted record is dropped
    } else {
        DoSelection(Select, 1, Shift);
    }
    if (!FOptions.Contains(dgAllowInsertOff) && FDataLink->GetEOF() && ds->CanModify() && !FReadOnly &&
        FOptions.Contains(dgEditing))
        ds->Append();
}

void TVeskCustomDBGrid::PriorRow(bool Select, TShiftState Shift) {
    TDataSet* ds = FDataLink->GetDataSet();
    if (ds->GetState() == dsInsert && !ds->GetModified() && FDataLink->GetEOF() && !FDataLink->GetModifiedFlag())
        ds->Cancel();  // an untouched appended record is dropped
    else
        DoSelection(Select, -1, Shift);
}

void TVeskCustomDBGrid::Tab(bool Forward) {
    BeginUpdate();
    ScopeExit done([this] { EndUpdate(); });
    const int start = GetCol();
    int col = start;
    // Twice round the row is enough to meet the start again or a tab stop.
    for (int steps = 2 * GetColCount() + 2; steps > 0; --steps) {
        col += Forward ? 1 : -1;
        if (col >= GetColCount()) {
            NextRow(false, {});
            col = FIndicatorOffset;
        } else if (col < FIndicatorOffset + FFixedCols) {
            PriorRow(false, {});
            col = GetColCount() - 1;
        }
        if (col == start) return;
        if (GetTabStops(col)) {
            MoveCol(col, 0);
            return;
        }
    }
}

bool TVeskCustomDBGrid::ConfirmDelete() {
    const char* question = FBookmarks->GetCount() > 1 ? SDeleteMultipleRecordsQuestion : SDeleteRecordQuestion;
    if (!FOptions.Contains(dgConfirmDelete)) return true;
    return MessageDlg(question, mtConfirmation, mbOKCancel, 0) != mrCancel;
}

void TVeskCustomDBGrid::ScrollHorz(Word Code) {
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
    FHintPauseKind = 0;
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == 0 || !FDataLink->GetActive() || !CanGridAcceptKey(Key, Shift)) return;
    if (UseRightToLeftAlignment()) {
        if (Key == VK_LEFT) Key = VK_RIGHT;
        else if (Key == VK_RIGHT) Key = VK_LEFT;
    }
    TDataSet* ds = FDataLink->GetDataSet();
    const bool singleColumn = GetColCount() == FIndicatorOffset + 1;
    const bool rowSelect = FOptions.Contains(dgRowSelect);
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
            case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN: ClearSelection(); break;
            default: break;
        }
        switch (Key) {
            case VK_UP:
            case VK_PRIOR: FDataLink->MoveBy(-FDataLink->GetActiveRecord()); break;
            case VK_DOWN:
            case VK_NEXT: FDataLink->MoveBy(FDataLink->GetBufferCount() - FDataLink->GetActiveRecord() - 1); break;
            case VK_HOME: {
                ++FRowCountLock;
                ScopeExit unlock([this] { --FRowCountLock; });
                ds->First();
                break;
            }
            case VK_END: {
                ++FRowCountLock;
                ScopeExit unlock([this] { --FRowCountLock; });
                ds->Last();
                break;
            }
            case VK_LEFT:
                if (RowScroll()) ScrollHorz(SB_PAGELEFT);
                else MoveCol(FIndicatorOffset, 1);
                break;
            case VK_RIGHT:
                if (RowScroll()) ScrollHorz(SB_PAGERIGHT);
                else MoveCol(GetColCount() - 1, -1);
                break;
            case VK_DELETE:
                if (!FOptions.Contains(dgAllowDeleteOff) && !FReadOnly && !ds->IsEmpty() && ds->CanModify() &&
                    ConfirmDelete()) {
                    if (FBookmarks->GetCount() > 0) FBookmarks->Delete();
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
            if (SysLocale.PriLangID == LANG_KOREAN) FEscapePressed = true;
            FDataLink->Reset();
            ClearSelection();
            if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
            break;
        case VK_PRIOR:
            ClearSelection();
            FDataLink->MoveBy(-GetVisibleRowCount());
            break;
        case VK_NEXT:
            ClearSelection();
            FDataLink->MoveBy(GetVisibleRowCount());
            break;
        case VK_HOME:
            if (RowScroll()) {
                ScrollHorz(SB_LEFT);
            } else if (singleColumn || rowSelect) {
                ClearSelection();
                ds->First();
            } else {
                MoveCol(FIndicatorOffset, 1);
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
            if (RowScroll()) ScrollHorz(SB_LINELEFT);
            else if (rowSelect) PriorRow(false, Shift);
            else MoveCol(GetCol() - 1, -1);
            break;
        case VK_RIGHT:
            if (RowScroll()) ScrollHorz(SB_LINERIGHT);
            else if (rowSelect) NextRow(false, Shift);
            else MoveCol(GetCol() + 1, 1);
            break;
        case VK_UP: PriorRow(true, Shift); break;
        case VK_DOWN: NextRow(true, Shift); break;
        case VK_INSERT:
            if (!FOptions.Contains(dgAllowInsertOff) && ds->CanModify() && !FReadOnly && FOptions.Contains(dgEditing)) {
                ClearSelection();
                ds->Insert();
            }
            break;
        case VK_F2: SetEditorMode(true); break;
        default: break;
    }
}

void TVeskCustomDBGrid::KeyPress(TKeyChar& Key) {
    FEscapePressed = false;
    TVeskColumn* column = CurrentColumn();
    if (column && column->GetCheckBox() && column->GetCheckBoxToggle() != ctCustomToggle && (Key == U'\r' || Key == U' ') &&
        (!column->GetField() || FOptions.Contains(dgEditing)) && column->GetShowEdit()) {
        column->ToggleCheckBoxValue();
        Key = 0;
        return;
    }
    if (!FOptions.Contains(dgAlwaysShowEditor) && Key == U'\r') FDataLink->UpdateData();
    TCustomGrid::KeyPress(Key);
}

void TVeskCustomDBGrid::WMChar(TMessage& Message) {
    const auto ch = static_cast<TKeyChar>(Message.WParam);
    TVeskColumn* column = CurrentColumn();
    // Typing never opens an editor in a column that cannot show one.
    if (FOptions.Contains(dgEditing) && column &&
        (!column->GetShowEdit() || column->GetCheckBox() || column->GetAutoNumber()) && (ch == 8 || ch >= 32)) {
        DoKeyPress(Message);
        return;
    }
    TCustomGrid::WMChar(Message);
}

// --- input methods --------------------------------------------------------------------------
void TVeskCustomDBGrid::SetIme() {
    if (!SysLocale.FarEast || FColumns->GetCount() == 0) return;
    TImeName name = FGridImeName;
    TImeMode mode = FGridImeMode;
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
    if (HandleAllocated()) vesk::SetImeMode(GetHandle(), GetImeMode());
}

void TVeskCustomDBGrid::WMSetFocus(TMessage& Message) {
    if (SysLocale.FarEast) {
        TInplaceEdit* editor = GetInplaceEditor();
        const HWND from = TWMSetFocus(Message).FocusedWnd();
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
    if (!editor || !editor->HandleAllocated() || to != editor->GetHandle())
        ActivateKeyboardLayout(Screen ? Screen->GetDefaultKbLayout() : 0, KLF_ACTIVATE);
}

void TVeskCustomDBGrid::WMIMEStartComposition(TMessage& Message) {
    TCustomGrid::WMIMEStartComposition(Message);
    ShowEditor();
}

}  // namespace vesk
