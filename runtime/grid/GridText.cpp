// Text between fields and cells.
//
// ColGetText: field text → automatic number → pick text (or the allowed-values filter) →
//             OnColGetText.
// ColSetText: typed text → OnColSetText → pick list value, item number or allowed value.

#include "platform/rtl/SysUtils.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// Both conditions must hold: with the option set but no pick text, both directions fall through to
// their plain pick list branches.
bool PickTextMode(TVeskColumn* Column) {
    return Column->GetPickOptions().Contains(poSelectPickText) && Column->HasPickText();
}

// The decimal integer a text reads as, minus one; a text that is not one (blanks included)
// counts as 0.
int ItemNumber(const String& Text) {
    // Items are numbered from 1 in the data and from 0 in the lists: "3" gives 2, while "0",
    // blanks and non-numbers give -1, which callers treat as no item.
    int n = 0;
    return (TryDecimalStrToInt(Text, n) ? n : 0) - 1;
}
}  // namespace

String TVeskCustomDBGrid::ColGetText(TVeskColumn* Column, const String& Text, TTextKind Kind) {
    String result = Text;
    if (Column->GetAutoNumber() && Kind != tkReport) {
        // The record number replaces the field text before any lookup, so record 7 shows as "7."
        // and a negative number as an empty cell; reports keep the field text.
        const int n = GetRecNumber();
        result = n >= 0 ? IntToStr(n) + "." : String();
    }
    const TVeskPickOptions opts = Column->GetPickOptions();
    if (PickTextMode(Column)) {
        TStrings* pickText = Column->GetPickText();
        int i;
        // Trim removes the padding that ColSetText puts in front of numbers stored in string
        // fields.
        if (opts.Contains(poStoreItemIndex)) i = ItemNumber(Trim(result));
        else if (Column->HasPickList()) i = Column->GetPickList()->IndexOf(result);
        else i = pickText->IndexOf(result);
        if (i >= 0 && i < pickText->GetCount()) result = pickText->Get(i);
        else if (opts.Contains(poListItemsOnly)) result.clear();
    } else if (Column->HasPickList() && opts.Contains(poListItemsOnly)) {
        // An unlisted value is only hidden from display; the field is not touched.
        if (Column->GetPickList()->IndexOf(result) < 0) result.clear();
    }
    // Called last, so the handler sees the looked-up text and what it returns is not checked
    // against the lists.
    if (OnColGetText) OnColGetText(Column, result, Kind);
    return result;
}

String TVeskCustomDBGrid::ColSetText(TVeskColumn* Column, const String& Text) {
    String result = Text;
    // Called before the lookups, so the handler's text must still match an item like typed text.
    if (OnColSetText) OnColSetText(Column, result);
    const TVeskPickOptions opts = Column->GetPickOptions();
    if (PickTextMode(Column)) {
        TStrings* pickText = Column->GetPickText();
        int i = pickText->IndexOf(result);
        // The lists run in parallel: a position found in the pick list is used as a position in
        // the pick text.
        if (i < 0 && opts.Contains(poAcceptPickList) && Column->HasPickList()) i = Column->GetPickList()->IndexOf(result);
        if (i < 0 && opts.Contains(poAcceptItemIndex)) i = ItemNumber(result);
        if (i >= pickText->GetCount()) i = -1;
        if (i >= 0) {
            if (opts.Contains(poStoreItemIndex)) {
                TField* f = Column->GetField();
                if (f && f->GetDataType() == ftString) {
                    // Right-aligns the number to the field size: size 5 and i = 2 build "%5d",
                    // which stores "3" behind four spaces.
                    String format = "%";
                    format += IntToStr(f->GetSize());
                    format += 'd';
                    result = Format(format, i + 1);
                } else {
                    result = IntToStr(i + 1);
                }
            } else if (Column->HasPickList()) {
                // A pick list shorter than the pick text has no value for this item, so it counts
                // as not found and the option test below decides whether the typed text stays.
                if (i < Column->GetPickList()->GetCount()) result = Column->GetPickList()->Get(i);
                else i = -1;
            } else {
                result = pickText->Get(i);
            }
        }
        if (opts.Contains(poListItemsOnly) && i < 0) result.clear();
    } else if (Column->HasPickList()) {
        TStrings* pickList = Column->GetPickList();
        int i = pickList->IndexOf(result);
        if (i < 0 && opts.Contains(poAcceptItemIndex)) i = ItemNumber(result);
        if (i >= 0 && i < pickList->GetCount()) result = pickList->Get(i);
        else if (opts.Contains(poListItemsOnly)) result.clear();
    }
    return result;
}

// ACol is a raw column: the field and the column are both taken from it.
String TVeskCustomDBGrid::GetFieldValue(int ACol) {
    // With no field the result is empty and the column is never looked up.
    const int dataCol = RawToDataColumn(ACol);
    TField* f = GetColField(dataCol);
    return f ? ColGetText(FColumns->GetColumn(dataCol), f->GetDisplayText(), tkDisplay) : String();
}

}  // namespace vesk
