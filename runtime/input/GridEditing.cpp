// The grid's side of the in-place editor: what the platform grid asks around its editor.
//
// Showing   CanEditShow (no layout running, the column can show an editor) → CreateEditor →
//           UpdateContents asks GetEditStyle, GetEditMask, GetEditText (→ EditText), GetEditLimit.
// Typing    CanEditAcceptKey (the field's valid characters) → CanEditModify → CanColumnModify
//           (DataLink.Edit, ModifiedFlag) → SetEditText (→ EditText) … UpdateData writes it.
// Buttons   EditButtonClick → OnEditButtonClick or ShowPopupEditor.
// Leaving   CMExit → untouched insert cancelled (dgCancelOnExit) or the typed text written.

#include <climits>

#include "platform/db/DB.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/input/DBGridInplaceEdit.h"

namespace vesk {

namespace {
// Values of these types cannot be typed in a cell unless the field converts text itself.
bool TextEditable(TField* Field) {
    switch (Field->GetDataType()) {
        case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo:
        case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray:
        case ftReference: case ftDataSet:
            return static_cast<bool>(Field->OnSetText);
        default: return true;
    }
}

// Binary contents have no text to edit; the cell shows the field's placeholder instead.
bool BinaryContents(TField* Field) {
    return Field && Field->IsBlob() && Field->GetDataType() != ftMemo && Field->GetDataType() != ftFmtMemo;
}

bool PickTextShown(TVeskColumn* Column) {
    return Column && Column->GetPickOptions().Contains(poSelectPickText) && Column->HasPickText();
}
}  // namespace

TInplaceEdit* TVeskCustomDBGrid::CreateEditor() { return new TDBGridInplaceEdit(this); }

bool TVeskCustomDBGrid::CanEditShow() {
    if (FLayoutLock > 0 || !TCustomGrid::CanEditShow()) return false;
    TVeskColumn* column = CurrentColumn();
    return !column || (column->GetShowEdit() && !column->GetCheckBox() && !column->GetAutoNumber() &&
                       !BinaryContents(column->GetField()));
}

bool TVeskCustomDBGrid::CanColumnModify(TVeskColumn* Column) {
    if (FReadOnly || !FDataLink->GetActive() || FDataLink->GetReadOnly() || !Column || Column->GetReadOnly())
        return false;
    TField* field = Column->GetField();
    if (!field || !field->CanModify() || !TextEditable(field)) return false;
    if (!FDataLink->Edit()) return false;
    FDataLink->Modified();
    return true;
}

bool TVeskCustomDBGrid::CanEditModify() { return CanColumnModify(CurrentColumn()); }

bool TVeskCustomDBGrid::CanEditAcceptKey(TKeyChar Key) {
    TVeskColumn* column = CurrentColumn();
    TField* field = column && FDataLink->GetActive() ? column->GetField() : nullptr;
    // Characters beyond ASCII are letters of some script to the field's test.
    return field && field->IsValidChar(Key < 128 ? static_cast<char>(Key) : static_cast<char>(0x80));
}

TEditStyle TVeskCustomDBGrid::GetEditStyle(int, int) {
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(GetInplaceEditor());
    if (editor) editor->SetUseDataList(false);
    TVeskColumn* column = CurrentColumn();
    if (!column) return esSimple;
    switch (column->GetButtonStyle()) {
        case cbsEllipsis: return esEllipsis;
        case cbsNone: return esSimple;
        default: break;
    }
    TField* field = column->GetField();
    if (!field) return esSimple;
    if (field->GetFieldKind() == fkLookup) {
        TField* key = field->GetDataSet() ? field->GetDataSet()->FindField(field->GetKeyFields()) : nullptr;
        const bool columnReadOnly = column->GetAssignedValues().Contains(cvReadOnly) && column->GetReadOnly();
        if (key && key->CanModify() && !columnReadOnly && !field->GetReadOnly() && FDataLink->GetActive() &&
            !FDataLink->GetReadOnly()) {
            if (editor) editor->SetUseDataList(true);
            return esPickList;
        }
        return esSimple;
    }
    if (PickTextShown(column)) return esPickList;
    if (column->HasPickList() && !column->GetReadOnly()) return esPickList;
    if (field->GetDataType() == ftReference || field->GetDataType() == ftDataSet) return esEllipsis;
    return esSimple;
}

String TVeskCustomDBGrid::GetEditMask(int ACol, int) {
    if (!FDataLink->GetActive()) return {};
    TVeskColumn* column = RawColumn(ACol);
    if (!column || PickTextShown(column)) return {};
    TField* field = column->GetField();
    return field ? field->GetEditMask() : String();
}

int TVeskCustomDBGrid::GetEditLimit() {
    TField* field = GetSelectedField();
    if (!field || (field->GetDataType() != ftString && field->GetDataType() != ftWideString)) return 0;
    if (PickTextShown(CurrentColumn())) return 0;
    return field->GetSize();
}

String TVeskCustomDBGrid::GetEditText(int ACol, int) {
    String text;
    TVeskColumn* column = RawColumn(ACol);
    if (FDataLink->GetActive() && column && column->GetField())
        text = ColGetText(column, column->GetField()->GetText(), tkEdit);
    FEditText = text;
    return text;
}

void TVeskCustomDBGrid::SetEditText(int, int, const String& Value) { FEditText = Value; }

void TVeskCustomDBGrid::EditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(this);
    else ShowPopupEditor(CurrentColumn(), INT_MIN, INT_MIN);
}

void TVeskCustomDBGrid::CMExit(TMessage& Message) {
    if (FDataLink->GetActive()) {
        try {
            TDataSet* ds = FDataLink->GetDataSet();
            if (FOptions.Contains(dgCancelOnExit) && ds->GetState() == dsInsert && !ds->GetModified() &&
                !FDataLink->GetModifiedFlag())
                ds->Cancel();
            else
                FDataLink->UpdateData();
        } catch (...) {
            SetFocus();
            throw;
        }
    }
    TCustomGrid::CMExit(Message);
}

}  // namespace vesk
