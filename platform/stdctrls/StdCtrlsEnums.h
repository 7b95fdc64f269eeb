// Enumerations of the standard controls, with their type infos.
#pragma once

#include "platform/classes/Alignment.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

namespace vesk {

class TCanvas;

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
                           odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateItem, 13>;
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

extern const TEnumInfo kTextLayoutInfo;
extern const TEnumInfo kCheckBoxStateInfo;
extern const TEnumInfo kListBoxStyleInfo;
extern const TEnumInfo kLeftRightInfo;
extern const TEnumInfo kEditCharCaseInfo;
extern const TEnumInfo kComboBoxStyleInfo;

namespace detail {
// A canvas for measuring text where a control has no window yet.
TCanvas* MeasureCanvas();
// A caption in the canvas's font, embossed grey when the control is disabled.
void DrawCaptionText(TCanvas* C, const String& Text, TRect R, Cardinal Flags, bool Enabled);
}  // namespace detail

}  // namespace vesk
