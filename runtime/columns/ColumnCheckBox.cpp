// Toggling a check-box column: the field between its checked and unchecked texts, or, for a
// column without a field, the selection of the current row.
//
// ToggleCheckBoxValue → CanColumnModify (puts the dataset into edit) → ColGetText → the other
// text through ColSetText → Field.AsString.

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// "Yes;No" → ("Yes", "No"); without ";" the whole text (at most 255 characters) is the checked one.
void SplitCheckBoxValues(const String& Values, String& Checked, String& Unchecked) {
    const size_t semicolon = Values.find(';');
    if (semicolon == String::npos) {
        Checked = Utf8Copy(Values, 1, 255);
        Unchecked = Utf8Copy(Values, 257, 255);
        return;
    }
    Checked = Values.substr(0, semicolon);
    Unchecked = Utf8Copy(Values.substr(semicolon + 1), 1, 255);
}
}  // namespace

void TVeskColumn::ToggleCheckBoxValue() {
    TVeskCustomDBGrid* grid = GetGrid();
    if (!FCheckBox || !grid) return;
    if (TField* field = GetField()) {
        if (!grid->CanColumnModify(this)) return;
        String checked, unchecked;
        SplitCheckBoxValues(FCheckBoxValues, checked, unchecked);
        const String text = grid->ColGetText(this, field->GetAsString(), tkEdit);
        const bool isChecked = AnsiCompareText(text, checked) == 0;
        field->SetAsString(grid->ColSetText(this, isChecked ? unchecked : checked));
        return;
    }
    if (grid->LinkIsActive() && !grid->GetOptions().Contains(dgMultiSelect)) {
        TVeskBookmarkList* marks = grid->GetBookmarks();
        marks->SetCurrentRowSelected(!marks->GetCurrentRowSelected());
    }
}

}  // namespace vesk
