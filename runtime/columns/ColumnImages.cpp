// Check boxes and images of a column: the check state of the current record, the image index
// a cell shows and the bitmaps the painting draws.
//
// GetImageIndex → (CheckBox) GetCheckBoxImageIndex → IsCheckBoxValue → grid ColGetText;
// GetImage / GetCheckBoxImage → CopyListImage (disabled look when the grid is disabled);
// ToggleCheckBoxValue → field text through ColSetText, or the row's selection without a field.

#include <algorithm>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
// The checked value is the text before the first ";", the unchecked one at most 255
// characters after it; without ";" the whole text (up to 255 characters) is the checked value.
void SplitCheckBoxValues(const String& Values, String& Checked, String& Unchecked) {
    const size_t semi = Values.find(';');
    if (semi == String::npos) {
        Checked = Utf8Copy(Values, 1, 255);
        Unchecked.clear();
        return;
    }
    Checked = Values.substr(0, semi);
    Unchecked = Utf8Copy(Values.substr(semi + 1), 1, 255);
}

// Copies image Index of List into a new bitmap; a disabled grid gets the blended look.
TBitmap* CopyListImage(TVeskCustomDBGrid* Grid, TImageList* List, int Index, std::unique_ptr<TBitmap>& Bitmap) {
    Bitmap = std::make_unique<TBitmap>();
    if (Grid->GetEnabled()) {
        List->GetBitmap(Index, Bitmap.get());
        return Bitmap.get();
    }
    const TColor blend = List->GetBlendColor();
    const TDrawingStyle style = List->GetDrawingStyle();
    ScopeExit restore([List, blend, style] {
        List->SetBlendColor(blend);
        List->SetDrawingStyle(style);
    });
    List->SetBlendColor(Grid->GetFixedColor());
    List->SetDrawingStyle(dsSelected);
    Bitmap->SetSize(List->GetWidth(), List->GetHeight());
    TCanvas* c = Bitmap->GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, List->GetWidth(), List->GetHeight()));
    List->Draw(c, 0, 0, Index, true);
    return Bitmap.get();
}
}  // namespace

bool TVeskColumn::IsCheckBoxValue(bool Value) {
    TVeskCustomDBGrid* g = GetGrid();
    TField* f = GetField();
    if (f) {
        const String text = g ? g->ColGetText(this, f->GetAsString(), tkEdit) : f->GetAsString();
        String checked, unchecked;
        SplitCheckBoxValues(FCheckBoxValues, checked, unchecked);
        return AnsiSameText(text, Value ? checked : unchecked);
    }
    const bool selected = g && LinkActive() && g->GetBookmarks()->GetCurrentRowSelected();
    return selected == Value;
}

int TVeskColumn::GetCheckBoxImageIndex() {
    if (IsCheckBoxValue(true)) return 1;
    if (IsCheckBoxValue(false)) return 0;
    return 2;
}

TBitmap* TVeskColumn::GetCheckBoxImage(std::unique_ptr<TBitmap>& Bitmap) {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g || !g->GetCheckBoxImages()) return nullptr;
    TBitmap* bmp = CopyListImage(g, g->GetCheckBoxImages(), GetCheckBoxImageIndex(), Bitmap);
    bmp->SetTransparentColor(clWhite);
    return bmp;
}

int TVeskColumn::GetImageIndex() {
    if (FCheckBox) return GetCheckBoxImageIndex();
    TField* f = GetField();
    if (!f) return -1;
    if (f->GetDataType() == ftBoolean) return f->GetAsBoolean() ? 1 : 0;
    int value;
    return TryDecimalStrToInt(f->GetAsString(), value) ? value : -1;
}

TBitmap* TVeskColumn::GetImage(int Index, std::unique_ptr<TBitmap>& Bitmap) {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g || !FImages || Index < 0 || Index >= FImages->GetCount()) return nullptr;
    TBitmap* bmp = CopyListImage(g, FImages, Index, Bitmap);
    if (FTransparentColor != clNone) bmp->SetTransparentColor(FTransparentColor);
    return bmp;
}

void TVeskColumn::ToggleCheckBoxValue() {
    TVeskCustomDBGrid* g = GetGrid();
    if (!FCheckBox || !g) return;
    if (TField* f = GetField()) {
        if (!g->CanColumnModify(this)) return;
        String checked, unchecked;
        SplitCheckBoxValues(FCheckBoxValues, checked, unchecked);
        const String text = g->ColGetText(this, f->GetAsString(), tkEdit);
        // A cell in neither state becomes checked.
        f->SetAsString(g->ColSetText(this, AnsiSameText(text, checked) ? unchecked : checked));
        return;
    }
    if (LinkActive() && !g->GetOptions().Contains(dgMultiSelect)) {
        TVeskBookmarkList* marks = g->GetBookmarks();
        marks->SetCurrentRowSelected(!marks->GetCurrentRowSelected());
    }
}

}  // namespace vesk
