// Property editors of the grid's own properties.
//
// Columns:     Edit → ShowColumnsEditor (the window open for the grid, else a new one) → shown
// MasterGrid:  GetValues → TComponentProperty::GetValues through FilterProc → the master chain
//              of each candidate, offered only when it ends without meeting an edited grid
// FieldName:   GetValues → the dataset (opened with controls disabled when closed) → AddNames
//              depth first
// ImageIndex:  GetImageList / GetIndicators by component and property → GetValues,
//              ListMeasure…, ListDrawValue (image, then the text beside it), PropDrawValue
#include "design/GridPropertyEditors.h"

#include "design/VeskDBGridColumnsEditor.h"

#include <algorithm>
#include <set>

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/VeskDBGrids.h"

namespace vesk {

// --- Columns ------------------------------------------------------------------------------------

void TVeskDBGridColumnsProperty::Edit() {
    // Only the first edited component counts, and when it is not a grid nothing opens.
    if (auto* grid = dynamic_cast<TVeskCustomDBGrid*>(GetComponent(0))) ShowColumnsEditor(Designer(), grid);
}

// paDialog gives the inspector a button that calls Edit, and paReadOnly keeps the value from being
// typed over.
TPropertyAttributes TVeskDBGridColumnsProperty::GetAttributes() { return {paDialog, paReadOnly}; }

String TVeskDBGridColumnsProperty::GetValue() { return Format("(%s)", GetPropType().Name()); }

void ShowColumnsEditor(IDesigner* Designer, TVeskCustomDBGrid* Grid) {
    if (!Grid) return;
    TVeskDBGridColumnsEditor* editor = TVeskDBGridColumnsEditor::Find(Grid);
    if (!editor) editor = new TVeskDBGridColumnsEditor(Designer, Grid);
    editor->Show();
    editor->BringToFront();
}

// --- MasterGrid ---------------------------------------------------------------------------------

void TVeskDBGridMasterGridProperty::GetValues(const TGetStrProc& Proc) {
    // Kept in a member so that FilterProc can reach it while the inherited GetValues runs. The
    // scope exit below clears it even after an exception, so no callback outlives its call.
    FProc = Proc;
    ScopeExit forget([this] { FProc = nullptr; });
    TComponentProperty::GetValues([this](const String& S) { FilterProc(S); });
}

// Walks from the candidate up its masters and drops it when the walk meets an edited grid, since
// choosing it would close a loop. If A is edited, B has master A and C has master B, then C leads
// over B to A and is not offered. A itself is dropped at the first step, while a grid without a
// master passes.
void TVeskDBGridMasterGridProperty::FilterProc(const String& S) {
    auto* grid = Designer() ? dynamic_cast<TVeskCustomDBGrid*>(Designer()->GetComponent(S)) : nullptr;
    // A chain that loops without reaching nil (a form written by hand) is not offered either.
    std::set<TVeskCustomDBGrid*> seen;
    for (; grid; grid = grid->GetMasterGrid()) {
        if (!seen.insert(grid).second) return;
        for (int i = 0; i < PropCount(); ++i)
            if (GetComponent(i) == grid) return;
    }
    // Reached when the chain ends, and also when there is no designer or the name does not lead to
    // a grid; such names pass unfiltered.
    FProc(S);
}

// --- FieldName ----------------------------------------------------------------------------------

TPropertyAttributes TVeskDBGridFieldNameProperty::GetAttributes() {
    // With paSortList the inspector sorts the names, so AddNames can deliver them in the dataset's
    // order.
    return {paValueList, paMultiSelect, paSortList, paRevertable};
}

namespace {
// Reports a field before its children, and calls itself for the fields nested in an ADT or array
// field. Full names tell apart children that have the same name under different parents.
void AddNames(TFields* Fields, const TGetStrProc& Proc) {
    for (TField* f : *Fields) {
        Proc(f->GetFullName());
        if (f->GetDataType() == ftADT || f->GetDataType() == ftArray)
            if (auto* o = dynamic_cast<TObjectField*>(f)) AddNames(o->GetFields(), Proc);
    }
}
}  // namespace

void TVeskDBGridFieldNameProperty::GetValues(const TGetStrProc& Proc) {
    // Reads the first selected component only. Each step passes a null on, so a column without
    // grid, source or dataset leaves the list empty.
    auto* column = dynamic_cast<TVeskColumn*>(GetComponent(0));
    TVeskCustomDBGrid* grid = column ? column->GetGrid() : nullptr;
    TDataSource* source = grid ? grid->GetDataSource() : nullptr;
    TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
    if (!dataSet) return;
    // A dataset already open is only read and stays open.
    if (dataSet->GetActive()) {
        AddNames(dataSet->GetFields(), Proc);
        return;
    }
    // Opened only to learn the fields: the grids on the form must not see it open.
    dataSet->DisableControls();
    ScopeExit enable([dataSet] { dataSet->EnableControls(); });
    // Scope exits run in reverse order, so the dataset is closed first and the controls are
    // enabled after that. Swapped, the grids would see the dataset open. Both also run when Open
    // throws.
    ScopeExit close([dataSet] { dataSet->Close(); });
    dataSet->Open();
    AddNames(dataSet->GetFields(), Proc);
}

// --- image indexes ------------------------------------------------------------------------------

TPropertyAttributes TVeskDBGridImageIndexProperty::GetAttributes() { return {paValueList, paMultiSelect, paRevertable}; }

// Picks the list by the kind of component and the property's name: title images for a grid's
// FillerIndex and a title's ImageIndex, markers for a title's MarkerIndex. A title without a
// column or grid, or another property, gives null, and the value is then drawn as plain text.
TCustomImageList* TVeskDBGridImageIndexProperty::GetImageList() {
    TPersistent* c = GetComponent(0);
    const String name = GetName();
    if (auto* grid = dynamic_cast<TVeskDBGrid*>(c)) return SameText(name, "FillerIndex") ? grid->GetTitleImages() : nullptr;
    auto* title = dynamic_cast<TVeskColumnTitle*>(c);
    TVeskCustomDBGrid* grid = title && title->GetColumn() ? title->GetColumn()->GetGrid() : nullptr;
    if (!grid) return nullptr;
    if (SameText(name, "MarkerIndex")) return grid->GetMarkers();
    if (SameText(name, "ImageIndex")) return grid->GetTitleImages();
    return nullptr;
}

// Only the FillerIndex of a grid can also refer to indicators, so every other case gives null.
TCustomImageList* TVeskDBGridImageIndexProperty::GetIndicators() {
    auto* grid = dynamic_cast<TVeskDBGrid*>(GetComponent(0));
    return grid && SameText(GetName(), "FillerIndex") ? grid->GetIndicators() : nullptr;
}

// Title images keep their own index, while indicator i is written as -i - 2: indicator 0 becomes
// -2 and indicator 1 becomes -3. That leaves -1 for no image. ListDrawValue reverses this, so the
// two must change together.
void TVeskDBGridImageIndexProperty::GetValues(const TGetStrProc& Proc) {
    if (TCustomImageList* images = GetImageList())
        for (int i = 0; i < images->GetCount(); ++i) Proc(IntToStr(i));
    if (TCustomImageList* indicators = GetIndicators())
        for (int i = 0; i < indicators->GetCount(); ++i) Proc(IntToStr(-i - 2));
}

void TVeskDBGridImageIndexProperty::ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth) {
    (void)Value;
    (void)ACanvas;
    TCustomImageList* images = GetImageList();
    TCustomImageList* indicators = GetIndicators();
    // The wider list decides, because one drop-down can hold values from both. The 4 added below
    // are the 2 pixels kept free on each side of the image.
    const int w = std::max(images ? images->GetWidth() : 0, indicators ? indicators->GetWidth() : 0);
    if (w > 0) AWidth += w + 4;
}

// Takes the larger height where the width is added, since the image stands beside the text and not
// above it.
void TVeskDBGridImageIndexProperty::ListMeasureHeight(const String& Value, TCanvas* ACanvas, int& AHeight) {
    (void)Value;
    (void)ACanvas;
    if (TCustomImageList* images = GetImageList()) AHeight = std::max(AHeight, images->GetHeight() + 4);
    if (TCustomImageList* indicators = GetIndicators()) AHeight = std::max(AHeight, indicators->GetHeight() + 4);
}

void TVeskDBGridImageIndexProperty::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                                                  bool ASelected) {
    // Text that is not a number becomes -1, which selects no image.
    int index = StrToIntDef(Value, -1);
    TCustomImageList* list = nullptr;
    if (index < -1) {
        list = GetIndicators();
        // Turns the value back into an indicator index, so -3 gives 3 - 2 = 1.
        index = -index - 2;
    } else {
        list = GetImageList();
    }
    // An image of 16 by 16 needs a rectangle of at least 20 by 20. With less room, no list or an
    // index out of range, only the text is drawn.
    const bool fits = list && index >= 0 && index < list->GetCount() && ARect.Height() >= list->GetHeight() + 4 &&
                      ARect.Width() >= list->GetWidth() + 4;
    if (!fits) {
        DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
        return;
    }
    const int right = ARect.Left + list->GetWidth() + 4;
    const TRect textRect{right, ARect.Top, ARect.Right, ARect.Bottom};
    try {
        TPen* pen = ACanvas->GetPen();
        const TColor oldPen = pen->GetColor();
        // Restores the colour when the try block ends, also after an exception, and so before the
        // text is drawn.
        ScopeExit restorePen([&] { pen->SetColor(oldPen); });
        // With the pen in the brush's colour, the rectangle's outline merges into its fill and no
        // frame shows around the image.
        pen->SetColor(ACanvas->GetBrush()->GetColor());
        ACanvas->Rectangle(ARect.Left, ARect.Top, right, ARect.Bottom);
        // Centres the image vertically: at a height of 30 and an image of 16, v is 5, so 7 pixels
        // stay free above and below.
        const int v = std::max(0, (ARect.Height() - list->GetHeight() - 4) / 2);
        list->Draw(ACanvas, ARect.Left + 2, ARect.Top + 2 + v, index);
    } catch (...) {
        // The text still appears when drawing the image fails, and the exception then goes on to
        // the caller.
        DefaultPropertyListDrawValue(Value, ACanvas, textRect, ASelected);
        throw;
    }
    DefaultPropertyListDrawValue(Value, ACanvas, textRect, ASelected);
}

void TVeskDBGridImageIndexProperty::PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    (void)ASelected;
    DefaultPropertyDrawName(this, ACanvas, ARect);
}

// The value in the inspector's row is drawn just like a list entry, with its image. An empty value
// has no index to look up and takes the default drawing.
void TVeskDBGridImageIndexProperty::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
    const String value = GetVisualValue();
    if (!value.empty()) ListDrawValue(value, ACanvas, ARect, ASelected);
    else DefaultPropertyDrawValue(this, ACanvas, ARect);
}

}  // namespace vesk
