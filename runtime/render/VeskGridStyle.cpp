/*
 * Holds a grid's four spacings together with the style they came from. Changing one spacing turns
 * the style into vsCustom, while choosing a preset style overwrites all four. A changed spacing,
 * an applied preset or a copy then calls LayoutChanged on the grid, if there is one.
 */
#include "runtime/render/VeskGridStyle.h"

#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskGridStyle);

namespace {
struct TPreset {
    int DataRowSpace, HeaderRowSpace, TitleColMargin, TitleRowSpace;
};
constexpr TPreset kStandard{3, 4, 0, 4};
constexpr TPreset kXPStyle{4, 8, 1, 8};
}  // namespace

TVeskGridStyle::TVeskGridStyle(TVeskCustomDBGrid* AGrid) : FGrid(AGrid) {}

TPersistent* TVeskGridStyle::GetOwner() const { return FGrid; }

void TVeskGridStyle::SetSpacing(int& Field, int Value) {
    if (Field == Value) return;
    Field = Value;
    FVisualStyle = vsCustom;
    if (FGrid) FGrid->LayoutChanged();
}

void TVeskGridStyle::SetDataRowSpace(int Value) { SetSpacing(FDataRowSpace, Value); }
void TVeskGridStyle::SetHeaderRowSpace(int Value) { SetSpacing(FHeaderRowSpace, Value); }
void TVeskGridStyle::SetTitleColMargin(int Value) { SetSpacing(FTitleColMargin, Value); }
void TVeskGridStyle::SetTitleRowSpace(int Value) { SetSpacing(FTitleRowSpace, Value); }

void TVeskGridStyle::SetVisualStyle(TVisualStyle Value) {
    // vsDefault is let through even when unchanged, because its preset depends on whether the grid
    // is themed now: setting it again can move FDataRowSpace from 3 to 4.
    if (Value == FVisualStyle && Value != vsDefault) return;
    FVisualStyle = Value;
    // Keeps the current spacings as the custom ones, so the layout does not change.
    if (Value == vsCustom) return;
    const bool themed = FGrid && FGrid->IsGridThemed();
    const TPreset& p = Value == vsXPStyle || (Value == vsDefault && themed) ? kXPStyle : kStandard;
    FDataRowSpace = p.DataRowSpace;
    FHeaderRowSpace = p.HeaderRowSpace;
    FTitleColMargin = p.TitleColMargin;
    FTitleRowSpace = p.TitleRowSpace;
    if (FGrid) FGrid->LayoutChanged();
}

void TVeskGridStyle::CopyFrom(const TVeskGridStyle* Source) {
    FDataRowSpace = Source->FDataRowSpace;
    FHeaderRowSpace = Source->FHeaderRowSpace;
    FTitleColMargin = Source->FTitleColMargin;
    FTitleRowSpace = Source->FTitleRowSpace;
    FVisualStyle = Source->FVisualStyle;
    if (FGrid) FGrid->LayoutChanged();
}

}  // namespace vesk
