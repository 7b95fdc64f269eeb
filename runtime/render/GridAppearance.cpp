// Setters of the fixed-cell look: filler, header and fixed colours, fixed style and theme, line
// counts of titles and headers, the indicator width, the grid style; and CalcImageIndex.

#include <algorithm>

#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

void TVeskCustomDBGrid::SetFillerColor(TColor Value) {
    if (Value == FFillerColor) return;
    FFillerColor = Value;
    FFillerColorSet = true;
    if (FOptions.Contains(dgTitles) && FOptions.Contains(dgIndicator)) InvalidateCell(0, 0);
}

void TVeskCustomDBGrid::SetFillerIndex(int Value) {
    if (Value == FFillerIndex) return;
    FFillerIndex = Value;
    if (FOptions.Contains(dgTitles) && FOptions.Contains(dgIndicator)) InvalidateCell(0, 0);
}

void TVeskCustomDBGrid::SetFixedColor(TColor Value) {
    if (Value == GetFixedColor()) return;
    if (!FFillerColorSet) FFillerColor = Value;
    if (!FHeaderColorSet) FHeaderColor = Value;
    TCustomGrid::SetFixedColor(Value);
}

void TVeskCustomDBGrid::SetFixedCols(int Value) {
    Value = std::max(Value, 0);
    if (Value == FFixedCols) return;
    FFixedCols = Value;
    LayoutChanged();
    // while Synchronize writes into this grid, its other settings are not yet the master's
    if (!GetSynchronizing()) Synchronize();
}

void TVeskCustomDBGrid::SetFixedStyle(TFixedStyle Value) {
    if (Value == FFixedStyle) return;
    FFixedStyle = Value;
    LayoutChanged();
}

void TVeskCustomDBGrid::SetFixedTheme(TFixedTheme Value) {
    if (Value == FFixedTheme) return;
    const bool reapply = (Value == ftNone || FFixedTheme == ftNone) && FGridStyle->GetVisualStyle() == vsDefault;
    FFixedTheme = Value;
    if (reapply) FGridStyle->SetVisualStyle(vsDefault);
    LayoutChanged();
}

void TVeskCustomDBGrid::SetGridStyle(TVeskGridStyle* Value) {
    if (Value && Value != FGridStyle.get()) FGridStyle->CopyFrom(Value);
}

void TVeskCustomDBGrid::SetHeaderColor(TColor Value) {
    if (Value == FHeaderColor) return;
    FHeaderColor = Value;
    FHeaderColorSet = true;
    if (FOptions.Contains(dgTitles) && FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::SetHeaderLinesCount(int Value) {
    if (Value <= 0) Value = 1;
    if (Value == FHeaderLinesCount) return;
    FHeaderLinesCount = Value;
    if (FOptions.Contains(dgTitles) && FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleLinesCount(int Value) {
    if (Value <= 0) Value = 1;
    if (Value == FTitleLinesCount) return;
    FTitleLinesCount = Value;
    if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetIndicatorWidth(int Value) {
    Value = std::max(Value, 11);
    if (Value == FIndicatorWidth) return;
    FIndicatorWidth = Value;
    // while Synchronize writes into this grid, its other settings are not yet the master's
    if (!GetSynchronizing()) Synchronize();
    if (FOptions.Contains(dgIndicator)) LayoutChanged();
}

void TVeskCustomDBGrid::CalcImageIndex(TVeskColumn* Column, int& Index) {
    if (!OnCalcImageIndex) return;
    try {
        OnCalcImageIndex(this, Column, Index);
    } catch (...) {
        Index = -1;
    }
}

}  // namespace vesk
