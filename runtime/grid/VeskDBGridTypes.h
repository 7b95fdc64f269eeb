// Enumerations, sets and event types shared by the grid, its columns and its painting.
#pragma once

#include <functional>

#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

namespace vesk {

// Expresses the grid's settings and states as small enumerations, several of them packed into TSet
// masks where an enumerator's position is its bit number. The private state starts from the
// default sets here, and the grid, editor and data link code then tests single members with
// Contains. The order of enumerators is therefore part of the contract: both grid option masks are
// checked at compile time, while the hint, list and pick sets have no such check.
class TObject;
class TPersistent;
class TField;
class TFont;
class TVeskColumn;

// The 32 options fill the set declared below, from dgEditing as bit 0 to dgHotButtons as bit 31,
// so one more needs a wider set and a wider mask.
enum TVeskDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
    dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect,
    dgRightMoving, dgTitleButtons, dgTitleHeaders, dgTitleWidthOff, dgMarkerAutoAlign,
    dgMarkerAutoSwitch, dgRowResize, dgRowScroll, dgIndicatorMarkOff, dgAllowDeleteOff,
    dgAllowInsertOff, dgMarkerAutoToggle, dgMarkerAscendOnly, dgAutoUnselectOff, dgExtendedSelect,
    dgInternalSelect, dgForceSequence, dgThumbTracking, dgHotButtons
};
using TVeskDBGridOptions = TSet<TVeskDBGridOption, 32>;

// The published default: $991BCCFD.
inline constexpr TVeskDBGridOptions DefaultVeskDBGridOptions{
    dgEditing,        dgTitles,          dgIndicator,        dgColumnResize,    dgColLines,
    dgRowLines,       dgTabs,            dgConfirmDelete,    dgCancelOnExit,    dgTitleButtons,
    dgTitleHeaders,   dgTitleWidthOff,   dgMarkerAutoAlign,  dgRowResize,       dgRowScroll,
    dgMarkerAutoToggle, dgExtendedSelect, dgInternalSelect,  dgHotButtons};
// Pins the bit positions. The low byte, FD, is bits 0 and 2 to 7: every option from dgEditing to
// dgTabs except dgAlwaysShowEditor. Moving an enumerator stops the build here.
static_assert(DefaultVeskDBGridOptions.Mask() == 0x991BCCFD);

// Options whose change needs a new layout.
inline constexpr TVeskDBGridOptions LayoutOptions{
    dgEditing,         dgAlwaysShowEditor, dgTitles,          dgIndicator,        dgColLines,
    dgRowLines,        dgRowSelect,        dgAlwaysShowSelection, dgMultiSelect,  dgTitleHeaders,
    dgTitleWidthOff,   dgMarkerAutoAlign,  dgIndicatorMarkOff, dgInternalSelect,  dgForceSequence};
static_assert(LayoutOptions.Mask() == 0x3023936F);

enum TVeskHintOption {
    hoTitleHints, hoShowTitleHints, hoEditorHints, hoShowEditorHints, hoShowToolTips,
    hoKeepShowToolTips, hoAlwaysShowToolTips, hoDataHints, hoShowDataHints
};
using TVeskHintOptions = TSet<TVeskHintOption, 9>;
// hoShowEditorHints is left out, so by default the editor prepares its hint text but refuses the
// popup in CMHintShow.
inline constexpr TVeskHintOptions DefaultVeskHintOptions{hoTitleHints, hoShowTitleHints, hoEditorHints, hoShowToolTips};

// The hint pause the grid last asked the application for: none, the short one (moving between
// hint areas) or the full one (a new tooltip).
enum THintPause { hpNone, hpShortPause, hpHintPause };

enum TFixedStyle { fsDefault, fsSoft, fsNice, fsFlat, fsFine, fsMild };
enum TFixedTheme { ftNone, ftDefault, ftButtons, ftTabs };
enum TVisualStyle { vsCustom, vsDefault, vsStandard, vsXPStyle };
enum TSelection { slCellSelected, slRowSelected, slMultiSelected, slCellFixed };
using TSelections = TSet<TSelection, 4>;
// The editor passes hcEditor to the grid's CellHint to say which area is asking for the text.
enum THintCell { hcTitle, hcHeader, hcFiller, hcEditor, hcData, hcIndicator };
enum TTextKind { tkEdit, tkDisplay, tkReport };
enum TSelectAction { saUnselect, saSelect, saClear, saDelete, saRefresh };
enum TMarker { tmNone, tmAscend, tmDescend };
enum TDBGridColumnsState { csDefault, csCustomized };

// Column enumerations
enum TColumnValue {
    cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly, cvTitleColor, cvTitleCaption, cvTitleAlignment,
    cvTitleFont, cvImeMode, cvImeName
};
using TColumnValues = TSet<TColumnValue, 16>;
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
enum TVeskListOption { loAutoDropDown, loSelectNextValue, loAllowClearValue };
using TVeskListOptions = TSet<TVeskListOption, 3>;
enum TVeskPickOption {
    poDropDownList, poListItemsOnly, poSelectPickText, poStoreItemIndex, poAcceptPickList, poAcceptItemIndex
};
using TVeskPickOptions = TSet<TVeskPickOption, 6>;
enum TImageDraw {
    idAlignment, idOpposite, idCenter, idScaled, idStretch, idTileCell, idTileGrid, idTileCol, idTileRow
};
enum TVAlignment { tvTopJustify, tvBottomJustify, tvCenter };
enum TCheckBoxToggle { ctCustomToggle, ctKeyPressOnly, ctOnCellClick, ctSelectClick };
enum TToolTipsWidth { ttAutoWidth, ttFixedWidth };
// Where the stretch pass holds a column: free, or at its own or the grid's width limit.
enum TStretchState { swFree, swAtWidthMin, swAtWidthMax, swAtStretchWidthMin, swAtStretchWidthMax };

// Without poDropDownList the editor's text can be typed over unless the column itself is
// read-only. poSelectPickText takes effect once the column has pick texts; until then the pick
// list is offered.
inline constexpr TVeskPickOptions DefaultPickOptions{poSelectPickText, poAcceptPickList};
// Without loAutoDropDown, entering a cell does not open its list by itself.
inline constexpr TVeskListOptions DefaultListOptions{loSelectNextValue, loAllowClearValue};

}  // namespace vesk
