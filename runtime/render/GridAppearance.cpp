// Setters of the fixed-cell look: filler, header and fixed colours, fixed style and theme, line
// counts of titles and headers, the indicator width, the grid style; and CalcImageIndex.

#include <algorithm>

#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

void TVeskCustomDBGrid::SetFillerColor(TColor Value) {
    if (Value == FState->Look.FFillerColor) return;
    FState->Look.FFillerColor = Value;
    FState->Look.FFillerColorSet = true;
    if (FState->Frame.FOptions.Contains(dgTitles) && FState->Frame.FOptions.Contains(dgIndicator)) InvalidateCell(0, 0);
}

void TVeskCustomDBGrid::SetFillerIndex(int Value) {
    if (Value == FState->Look.FFillerIndex) return;
    FState->Look.FFillerIndex = Value;
    if (FState->Frame.FOptions.Contains(dgTitles) && FState->Frame.FOptions.Contains(dgIndicator)) InvalidateCell(0, 0);
}

void TVeskCustomDBGrid::SetFixedColor(TColor Value) {
    if (Value == GetFixedColor()) return;
    if (!FState->Look.FFillerColorSet) FState->Look.FFillerColor = Value;
    if (!FState->Look.FHeaderColorSet) FState->Look.FHeaderColor = Value;
    TCustomGrid::SetFixedColor(Value);
}

void TVeskCustomDBGrid::SetFixedCols(int Value) {
    Value = std::max(Value, 0);
    if (Value == FState->Layout.FFixedCols) return;
    FState->Layout.FFixedCols = Value;
    LayoutChanged();
    // while Synchronize writes into this grid, its other settings are not yet the master's
    if (!GetSynchronizing()) Synchronize();
}

void TVeskCustomDBGrid::SetFixedStyle(TFixedStyle Value) {
    if (Value == FState->Look.FFixedStyle) return;
    FState->Look.FFixedStyle = Value;
    LayoutChanged();
}

void TVeskCustomDBGrid::SetFixedTheme(TFixedTheme Value) {
    if (Value == FState->Look.FFixedTheme) return;
    const bool reapply =
        (Value == ftNone || FState->Look.FFixedTheme == ftNone) && GetGridStyle()->GetVisualStyle() == vsDefault;
    FState->Look.FFixedTheme = Value;
    if (reapply) GetGridStyle()->SetVisualStyle(vsDefault);
    LayoutChanged();
}

void TVeskCustomDBGrid::SetGridStyle(TVeskGridStyle* Value) {
    if (Value && Value != GetGridStyle()) GetGridStyle()->CopyFrom(Value);
}

void TVeskCustomDBGrid::SetHeaderColor(TColor Value) {
    if (Value == FState->Look.FHeaderColor) return;
    FState->Look.FHeaderColor = Value;
    FState->Look.FHeaderColorSet = true;
    if (FState->Frame.FOptions.Contains(dgTitles) && FState->Frame.FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::SetHeaderLinesCount(int Value) {
    if (Value <= 0) Value = 1;
    if (Value == FState->Look.FHeaderLinesCount) return;
    FState->Look.FHeaderLinesCount = Value;
    if (FState->Frame.FOptions.Contains(dgTitles) && FState->Frame.FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleLinesCount(int Value) {
    if (Value <= 0) Value = 1;
    if (Value == FState->Look.FTitleLinesCount) return;
    FState->Look.FTitleLinesCount = Value;
    if (FState->Frame.FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetIndicatorWidth(int Value) {
    Value = std::max(Value, 11);
    if (Value == FState->Look.FIndicatorWidth) return;
    FState->Look.FIndicatorWidth = Value;
    // while Synchronize writes into this grid, its other settings are not yet the master's
    if (!GetSynchronizing()) Synchronize();
    if (FState->Frame.FOptions.Contains(dgIndicator)) LayoutChanged();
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
