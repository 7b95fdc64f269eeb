// The grid's in-place editor.
//
// UpdateContents (whenever the editor is put on a cell) → platform fill (text, mask, limit, edit
//   style → UseDataList) → lookup list as the active list → ReadOnly, font, alignment, input method of the
//   column → hints → a new cell with loAutoDropDown posts F2 to itself.
// F2 (DoDropDownKeys) → DropDown (list filled from the pick list, the pick texts or the lookup
//   field's list) | CloseUp(True) → the chosen value into the field (key field for lookups).
// Numeric +/− and double-click → SelectNextValue; Delete on the whole text → ClearValue.

#include "runtime/input/DBGridInplaceEdit.h"

#include <algorithm>

#include "platform/controls/Forms.h"
#include "platform/db/DB.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

// Edits the current cell and turns keys, double-clicks and list choices into field values. Two
// kinds of column take separate paths throughout: lookup columns use FDataList and write the key
// field after the data link enters edit mode, while the others use the pick list and write the
// column's own field through ColSetText after EditCanModify. FDataListKeys runs parallel to the
// lookup list's items, so DropDown must fill both before CloseUp turns an item index into a key.
// FLastCol and FLastRow remember the last cell, which limits automatic opening to a newly entered
// one.
VESK_IMPLEMENT_CLASS(TDBGridInplaceEdit);

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner)
    : TInplaceEditList(AOwner), FLookupSource(new TDataSource(this)) {}

TDBGridInplaceEdit::~TDBGridInplaceEdit() = default;

TVeskCustomDBGrid* TDBGridInplaceEdit::DBGrid() const { return dynamic_cast<TVeskCustomDBGrid*>(GetGrid()); }

TVeskColumn* TDBGridInplaceEdit::Column() const {
    TVeskCustomDBGrid* grid = DBGrid();
    return grid ? grid->CurrentColumn() : nullptr;
}

// The whole key text is looked up as a single field name. The result is null without a column,
// field or dataset, or when no field has that name, and the callers that write a key then leave
// the data alone.
TField* TDBGridInplaceEdit::LookupKeyField() const {
    TVeskColumn* column = Column();
    TField* field = column ? column->GetField() : nullptr;
    return field && field->GetDataSet() ? field->GetDataSet()->FindField(field->GetKeyFields()) : nullptr;
}

// --- filling --------------------------------------------------------------------------------
void TDBGridInplaceEdit::UpdateContents() {
    // The base class must run first: it fills in the text and the edit style that decide
    // FUseDataList, and the column's settings below are meant to override its own.
    TInplaceEditList::UpdateContents();
    TVeskCustomDBGrid* grid = DBGrid();
    if (!grid) return;
    if (FUseDataList) {
        // The lookup list is created for the first cell that needs it and reused afterwards, as a
        // hidden child of the editor.
        if (!FDataList) {
            FDataList = new TPopupListbox(this);
            FDataList->SetVisible(false);
            FDataList->SetParent(this);
            FDataList->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                ListMouseUp(Sender, Button, Shift, X, Y);
            };
        }
        SetActiveList(FDataList);
    }
    TVeskColumn* column = Column();
    if (column) {
        // In drop-down list mode typing is blocked, so values come from the list, from stepping
        // with SelectNextValue or from ClearValue.
        SetReadOnly(column->GetReadOnly() || column->GetPickOptions().Contains(poDropDownList));
        GetFont()->Assign(column->GetFont());
        SetAlignment(column->GetAlignment());
        SetImeMode(column->GetImeMode());
        SetImeName(column->GetImeName());
    }
    const TVeskHintOptions hints = grid->GetHintOptions();
    // Of the four combinations of the two hint options, only hoShowEditorHints without
    // hoEditorHints turns the editor's hints off.
    SetShowHint(grid->GetShowHint() && (hints.Contains(hoEditorHints) || !hints.Contains(hoShowEditorHints)));
    if (GetActiveList()) GetActiveList()->SetShowHint(false);
    // Repeated calls for the same cell, such as a refresh after a value change, must not open the
    // list again. KeyPress sets FLastCol to -1 to make the same cell count as new.
    if (grid->GetCol() != FLastCol || grid->GetRow() != FLastRow) {
        FLastCol = grid->GetCol();
        FLastRow = grid->GetRow();
        // The list opens once the editor shows, through the same key as F2.
        if (GetActiveList() && column && column->GetListOptions().Contains(loAutoDropDown))
            PostMessage(GetHandle(), WM_KEYDOWN, VK_F2, 0);
    }
}

// A changed key is a change of another field than the one shown: the grid does not refresh the
// editor by itself.
void TDBGridInplaceEdit::RefreshLookupText() {
    if (TVeskCustomDBGrid* grid = DBGrid()) grid->InvalidateEditor();
}

// --- the lists ------------------------------------------------------------------------------
void TDBGridInplaceEdit::DropDown() {
    if (GetListVisible()) return;
    TVeskColumn* column = Column();
    if (!column) return;
    TField* field = column->GetField();
    if (LookupListActive() && field) {
        FDataList->SetColor(GetColor());
        FDataList->SetFont(GetFont());
        FLookupSource->SetDataSet(field->GetLookupDataSet());
        field->RefreshLookupList();
        const TLookupList* lookup = field->GetLookupList();
        FDataListKeys.clear();
        TStrings* items = FDataList->GetItems();
        {
            TUpdateGuard<TStrings> update(*items);
            items->Clear();
            for (const auto& [key, value] : lookup->Items()) {
                FDataListKeys.push_back(key);
                items->Add(value.AsString());
            }
        }
        const TField* keyField = LookupKeyField();
        const Variant current = keyField ? keyField->GetValue() : Variant();
        const auto it = std::find(FDataListKeys.begin(), FDataListKeys.end(), current);
        FDataList->SetItemIndex(it == FDataListKeys.end() ? -1 : static_cast<int>(it - FDataListKeys.begin()));
        const int rows = std::max(1, std::min(static_cast<int>(column->GetDropDownRows()), items->GetCount()));
        FDataList->SetHeight(rows * FDataList->GetItemHeight() + 2 * GetSystemMetrics(SM_CXBORDER));
    } else if (GetActiveList() && GetActiveList() == GetPickList()) {
        const bool pickText = column->GetPickOptions().Contains(poSelectPickText) && column->HasPickText();
        GetPickList()->GetItems()->Assign(pickText ? column->GetPickText() : column->GetPickList());
        SetDropDownRows(static_cast<int>(column->GetDropDownRows()));
    }
    TInplaceEditList::DropDown();
}

void TDBGridInplaceEdit::CloseUp(bool Accept) {
    if (!GetListVisible()) return;
    // A list still holding the mouse would go on tracking after it is hidden, so the capture is
    // cancelled first.
    if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
    TWinControl* list = GetActiveList();
    // The choice is copied into locals before the list is hidden and its source detached, and the
    // field is written last, so nothing after this depends on the list's state.
    const bool lookup = LookupListActive();
    bool chosen = false;
    Variant key;
    String item;
    if (lookup) {
        const int i = FDataList->GetItemIndex();
        if (i >= 0 && i < static_cast<int>(FDataListKeys.size())) {
            key = FDataListKeys[static_cast<size_t>(i)];
            chosen = true;
        }
    } else if (list == GetPickList()) {
        const int i = GetPickList()->GetItemIndex();
        if (i != -1) {
            item = GetPickList()->GetItems()->Get(i);
            chosen = true;
        }
    }
    if (list) list->SetVisible(false);
    SetListVisible(false);
    FLookupSource->SetDataSet(nullptr);
    Invalidate();
    // Cancelling, or accepting with no item selected, closes the list without touching the record.
    if (!Accept || !chosen) return;
    TVeskCustomDBGrid* grid = DBGrid();
    TVeskColumn* column = Column();
    if (!grid || !column || !column->GetField()) return;
    if (lookup) {
        TField* keyField = LookupKeyField();
        // CanModify is asked first so that a key that cannot be changed does not put the dataset
        // into edit mode.
        if (keyField && keyField->CanModify() && grid->GetDataLink()->Edit()) {
            keyField->SetValue(key);
            RefreshLookupText();
        }
    } else if (EditCanModify()) {
        column->GetField()->SetText(grid->ColSetText(column, item));
    }
}

void TDBGridInplaceEdit::DoDropDownKeys(Word& Key, TShiftState Shift) {
    // Only Alt and Ctrl are excluded, so Shift+F2 works as well. On an open list the key accepts
    // the selected item, and clearing Key keeps the base class from handling it again.
    if (Key == VK_F2 && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
        if (GetListVisible()) CloseUp(true);
        else DropDown();
        Key = 0;
        return;
    }
    TInplaceEditList::DoDropDownKeys(Key, Shift);
}

void TDBGridInplaceEdit::DoEditButtonClick() {
    if (TVeskCustomDBGrid* grid = DBGrid()) grid->EditButtonClick();
}

// --- keys -----------------------------------------------------------------------------------
void TDBGridInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    // Forgotten at each new key press, so a character that never arrived cannot swallow a later
    // one.
    FSwallowChar = 0;
    const bool plain = !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl);
    if (plain && (Key == VK_ADD || Key == VK_SUBTRACT)) {
        const bool next = Key == VK_ADD;
        // When the column cannot step, the key falls through and types its sign as usual.
        if (SelectNextValue(next)) {
            // The character of the key must not reach the text, queued or sent after this.
            if (HandleAllocated()) RemovePendingMessage(GetHandle(), WM_CHAR);
            FSwallowChar = next ? U'+' : U'-';
            Key = 0;
            return;
        }
    } else if (plain && Key == VK_DELETE) {
        if (ClearValue()) {
            Key = 0;
            return;
        }
    }
    TInplaceEditList::KeyDown(Key, Shift);
}

void TDBGridInplaceEdit::KeyPress(TKeyChar& Key) {
    // Only the expected character is dropped, and only once; a different one clears the mark and
    // is typed normally.
    if (FSwallowChar != 0 && Key == FSwallowChar) {
        FSwallowChar = 0;
        Key = 0;
        return;
    }
    FSwallowChar = 0;
    TInplaceEditList::KeyPress(Key);
    // If the key ended editing, the next time the editor is put on this cell it counts as a new
    // cell, and loAutoDropDown can open the list again.
    if (TVeskCustomDBGrid* grid = DBGrid(); grid && !grid->GetEditorMode()) FLastCol = -1;
}

void TDBGridInplaceEdit::WMLButtonDblClk(TMessage& Message) {
    // Quick clicks on the button arrive as a double-click and must not also step the value.
    if (GetEditStyle() != esSimple && OverButton(TWMMouse(Message).Pos())) return;
    if (!SelectNextValue(true)) TInplaceEditList::WMLButtonDblClk(Message);
}

// Returns true when the step was handled, which makes KeyDown consume the key. That includes a
// lookup dataset with no records, where the key field keeps its value.
bool TDBGridInplaceEdit::SelectNextValue(bool Next) {
    TVeskCustomDBGrid* grid = DBGrid();
    TVeskColumn* column = Column();
    TField* field = column ? column->GetField() : nullptr;
    if (!grid || !field || !column->GetListOptions().Contains(loSelectNextValue)) return false;
    if (LookupListActive()) {
        TField* keyField = LookupKeyField();
        TDataSet* lookup = field->GetLookupDataSet();
        if (!keyField || !lookup || !keyField->CanModify() || !grid->GetDataLink()->Edit()) return false;
        // Moves the lookup dataset's own cursor. Stepping past either end wraps round, and a key
        // that is not found starts at the first record going forward or the last going back.
        if (lookup->Locate(field->GetLookupKeyFields(), keyField->GetValue(), {})) {
            if (Next) {
                if (!lookup->FindNext()) lookup->First();
            } else if (!lookup->FindPrior()) {
                lookup->Last();
            }
        } else if (Next) {
            lookup->First();
        } else {
            lookup->Last();
        }
        if (!lookup->IsEmpty()) keyField->SetValue(lookup->FieldByName(field->GetLookupKeyFields())->GetValue());
        RefreshLookupText();
        SelectAll();
        return true;
    }
    if (!EditCanModify()) return false;
    TStrings* list = column->GetPickOptions().Contains(poSelectPickText) && column->HasPickText() ? column->GetPickText()
                                                                                                   : column->GetPickList();
    const int count = list->GetCount();
    if (count == 0) return false;
    // Text missing from the list gives -1, which needs no case of its own: forward gives 0, the
    // first item, and back gives -2, which wraps to the last. With 3 items, forward from 2 gives 0
    // and back from 0 gives 2.
    const int at = list->IndexOf(GetText());
    int index;
    if (Next) index = at + 1 >= count ? 0 : at + 1;
    else index = at - 1 < 0 ? count - 1 : at - 1;
    field->SetText(grid->ColSetText(column, list->Get(index)));
    // Selecting the whole text lets a following Delete reach ClearValue, which demands exactly
    // that.
    SelectAll();
    return true;
}

bool TDBGridInplaceEdit::ClearValue() {
    TVeskCustomDBGrid* grid = DBGrid();
    TVeskColumn* column = Column();
    TField* field = column ? column->GetField() : nullptr;
    const String text = GetText();
    // Clears only when the entire, non-empty text is selected; with a partial selection Delete
    // keeps its ordinary effect on characters.
    if (!grid || !field || text.empty() || GetSelText() != text) return false;
    if (!column->GetListOptions().Contains(loAllowClearValue)) return false;
    if (LookupListActive()) {
        TField* keyField = LookupKeyField();
        if (!keyField || !keyField->CanModify() || !grid->GetDataLink()->Edit()) return false;
        keyField->SetText(String());
        RefreshLookupText();
        SelectAll();
        return true;
    }
    // Plain columns need this path only in drop-down list mode, where the text is read-only and an
    // ordinary Delete could not remove it. Elsewhere false hands the key to the base class.
    if (!column->GetPickOptions().Contains(poDropDownList) || !EditCanModify()) return false;
    field->SetText(grid->ColSetText(column, String()));
    SelectAll();
    return true;
}

// --- hints ----------------------------------------------------------------------------------
void TDBGridInplaceEdit::CMHintShow(TMessage& Message) {
    TVeskCustomDBGrid* grid = DBGrid();
    if (!grid) {
        TInplaceEditList::CMHintShow(Message);
        return;
    }
    const TVeskHintOptions hints = grid->GetHintOptions();
    String text;
    if (hints.Contains(hoEditorHints)) {
        TVeskColumn* column = Column();
        if (column) text = column->GetEditorHint();
        grid->CellHint(column, 0, hcEditor, text);
    } else {
        text = grid->GetGridHint();
    }
    const bool show = hints.Contains(hoShowEditorHints);
    Message.Result = show ? 0 : 1;
    grid->SetHintPauseKind(show ? hpHintPause : hpShortPause);
    SetHint(text);
    if (THintInfo* info = TCMHintShow(Message).HintInfo()) info->HintStr = GetShortHint(text);
}

}  // namespace vesk
