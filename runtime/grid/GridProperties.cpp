// The published properties of TVeskDBGrid and of its style object, for form files and the
// designer. Columns and OrderFields are published but never stored: the grid streams them itself
// as pseudo-properties (see DefineProperties).

#include "platform/classes/TypInfo.h"
#include "platform/controls/ControlEnums.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/SysLocale.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

// A name stands for the enum value at its position, so this list has to follow the declaration
// order of TVeskDBGridOption. Form files hold the names, so renaming one would make forms saved
// with it unreadable. The same holds for the tables below.
const TEnumInfo kVeskDBGridOptionInfo(
    "TVeskDBGridOption",
    {"dgEditing",         "dgAlwaysShowEditor", "dgTitles",           "dgIndicator",       "dgColumnResize",
     "dgColLines",        "dgRowLines",         "dgTabs",             "dgRowSelect",       "dgAlwaysShowSelection",
     "dgConfirmDelete",   "dgCancelOnExit",     "dgMultiSelect",      "dgRightMoving",     "dgTitleButtons",
     "dgTitleHeaders",    "dgTitleWidthOff",    "dgMarkerAutoAlign",  "dgMarkerAutoSwitch", "dgRowResize",
     "dgRowScroll",       "dgIndicatorMarkOff", "dgAllowDeleteOff",   "dgAllowInsertOff",  "dgMarkerAutoToggle",
     "dgMarkerAscendOnly", "dgAutoUnselectOff", "dgExtendedSelect",   "dgInternalSelect",  "dgForceSequence",
     "dgThumbTracking",   "dgHotButtons"});
// Used for the HintOptions set, whose members are written by name.
const TEnumInfo kVeskHintOptionInfo("TVeskHintOption",
                                    {"hoTitleHints", "hoShowTitleHints", "hoEditorHints", "hoShowEditorHints",
                                     "hoShowToolTips", "hoKeepShowToolTips", "hoAlwaysShowToolTips", "hoDataHints",
                                     "hoShowDataHints"});
// The three tables from here on serve single-valued properties: FixedStyle and FixedTheme of the
// grid, VisualStyle of its style object.
const TEnumInfo kFixedStyleInfo("TFixedStyle", {"fsDefault", "fsSoft", "fsNice", "fsFlat", "fsFine", "fsMild"});
const TEnumInfo kFixedThemeInfo("TFixedTheme", {"ftNone", "ftDefault", "ftButtons", "ftTabs"});
const TEnumInfo kVisualStyleInfo("TVisualStyle", {"vsCustom", "vsDefault", "vsStandard", "vsXPStyle"});

namespace {
// The default options: with a Korean primary language the constructor adds dgAlwaysShowEditor,
// and that value still counts as the default.
bool IsOptionsStored(const TVeskCustomDBGrid* g) {
    // Built on each call because the language is known only at run time. With Korean, the default
    // set plus dgAlwaysShowEditor is left out of the form, while the plain default set differs
    // from it and is written.
    TVeskDBGridOptions def = DefaultVeskDBGridOptions;
    if (SysLocale.PriLangID == LANG_KOREAN) def += dgAlwaysShowEditor;
    return g->GetOptions() != def;
}
}  // namespace

// The style object's own properties, reached in a form through the grid's GridStyle. The four
// spacings share one test, IsStyleStored, so they are written or left out together.
VESK_PUBLISH(TVeskGridStyle) {
    Prop.Integer("DataRowSpace", &TVeskGridStyle::GetDataRowSpace, &TVeskGridStyle::SetDataRowSpace)
        .Stored(&TVeskGridStyle::IsStyleStored);
    Prop.Integer("HeaderRowSpace", &TVeskGridStyle::GetHeaderRowSpace, &TVeskGridStyle::SetHeaderRowSpace)
        .Stored(&TVeskGridStyle::IsStyleStored);
    Prop.Integer("TitleColMargin", &TVeskGridStyle::GetTitleColMargin, &TVeskGridStyle::SetTitleColMargin)
        .Stored(&TVeskGridStyle::IsStyleStored);
    Prop.Integer("TitleRowSpace", &TVeskGridStyle::GetTitleRowSpace, &TVeskGridStyle::SetTitleRowSpace)
        .Stored(&TVeskGridStyle::IsStyleStored);
    // Has neither a default nor a stored test, so the chosen style is written each time, also when
    // it equals the initial one.
    Prop.Enum("VisualStyle", kVisualStyleInfo, &TVeskGridStyle::GetVisualStyle, &TVeskGridStyle::SetVisualStyle)
        .NoDefault();
}

// How a property reaches the form: Default(x) leaves it out while its value is x, Stored decides
// by a test, and NoDefault means that no value is taken as implied. A Default does not set
// anything. It has to equal what the constructor sets, or a value left out on saving would come
// back as a different one on loading.
VESK_PUBLISH(TVeskDBGrid) {
    using G = TVeskDBGrid;
    // what every control publishes: position, size, cursor, help, and the appearance the
    // parent may supply
    Prop.Integer("Left", &G::GetLeft, &G::SetLeft);
    // Position and size name no default, as no value of theirs could be taken for granted on
    // loading.
    Prop.Integer("Top", &G::GetTop, &G::SetTop);
    Prop.Integer("Width", &G::GetWidth, &G::SetWidth);
    Prop.Integer("Height", &G::GetHeight, &G::SetHeight);
    Prop.Integer("Cursor", &G::GetCursor, &G::SetCursor).Default(0);
    Prop.Integer("HelpContext", &G::GetHelpContext, &G::SetHelpContext).Default(0);
    Prop.Enum("Align", kAlignInfo, &G::GetAlign, &G::SetAlign).Default(alNone);
    Prop.Set("Anchors", kAnchorKindInfo, &G::GetAnchors, &G::SetAnchors).Default(TAnchors{akLeft, akTop});
    // Written only when the grid does not follow its parent; otherwise the form would freeze a
    // value the parent should supply. Ctl3D, Font and ShowHint work the same way, each with its
    // own Parent flag.
    Prop.Enum("BiDiMode", kBiDiModeInfo, &G::GetBiDiMode, &G::SetBiDiMode)
        .NoDefault()
        .Stored([](const G* g) { return !g->GetParentBiDiMode(); });
    Prop.Enum("BorderStyle", kBorderStyleInfo, &G::GetBorderStyle, &G::SetBorderStyle).Default(bsSingle);
    // Judged by value and not by ParentColor: a grid starts with the window color and, as the
    // default of ParentColor below shows, does not take its parent's.
    Prop.Integer("Color", &G::GetColor, &G::SetColor).Default(clWindow);
    Prop.Object("Constraints", &G::GetConstraints, &G::SetConstraints);
    // NoDefault matters next to the test: once ParentCtl3D is off, both true and false have to be
    // written.
    Prop.Boolean("Ctl3D", &G::GetCtl3D, &G::SetCtl3D).NoDefault().Stored([](const G* g) { return !g->GetParentCtl3D(); });
    Prop.Integer("DragCursor", &G::GetDragCursor, &G::SetDragCursor).Default(-12);
    Prop.Enum("DragKind", kDragKindInfo, &G::GetDragKind, &G::SetDragKind).Default(dkDrag);
    Prop.Enum("DragMode", kDragModeInfo, &G::GetDragMode, &G::SetDragMode).Default(dmManual);
    Prop.Boolean("Enabled", &G::GetEnabled, &G::SetEnabled).Default(true);
    // An object property, so when the test lets it through, the font's own properties are written
    // under it.
    Prop.Object("Font", &G::GetFont, &G::SetFont).Stored([](const G* g) { return !g->GetParentFont(); });
    // the grid's own hint, not an area hint the mouse left behind
    Prop.Str("Hint", &G::GetGridHint, &G::SetHint);
    Prop.Enum("ImeMode", kImeModeInfo, &G::GetImeMode, &G::SetImeMode).Default(imDontCare);
    Prop.Str("ImeName", &G::GetImeName, &G::SetImeName);
    // The Parent flags default to true, ParentColor excepted. Each one decides whether its partner
    // property is written, so a flag and its partner have to be changed together.
    Prop.Boolean("ParentBiDiMode", &G::GetParentBiDiMode, &G::SetParentBiDiMode).Default(true);
    Prop.Boolean("ParentColor", &G::GetParentColor, &G::SetParentColor).Default(false);
    Prop.Boolean("ParentCtl3D", &G::GetParentCtl3D, &G::SetParentCtl3D).Default(true);
    Prop.Boolean("ParentFont", &G::GetParentFont, &G::SetParentFont).Default(true);
    Prop.Boolean("ParentShowHint", &G::GetParentShowHint, &G::SetParentShowHint).Default(true);
    Prop.Component("PopupMenu", &G::GetPopupMenu, &G::SetPopupMenu);
    // As with Ctl3D, a value of the grid's own is written whether it is true or false.
    Prop.Boolean("ShowHint", &G::GetShowHint, &G::SetShowHint)
        .NoDefault()
        .Stored([](const G* g) { return !g->GetParentShowHint(); });
    Prop.Integer("TabOrder", &G::GetTabOrder, &G::SetTabOrder).Default(-1);
    Prop.Boolean("TabStop", &G::GetTabStop, &G::SetTabStop).Default(true);
    Prop.Boolean("Visible", &G::GetVisible, &G::SetVisible).Default(true);
    for (const char* e : {"OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit",
                          "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                          "OnStartDock", "OnStartDrag"})
        Prop.Event(e);
    // the grid's own properties
    Prop.Object("Columns", &G::GetColumns, &G::SetColumns).Stored(false);
    // A reference to another component, not an owned object: the form holds its name, and the
    // target may lie in another module.
    Prop.Component("DataSource", &G::GetDataSource, &G::SetDataSource);
    Prop.Boolean("DefaultDrawing", &G::GetDefaultDrawing, &G::SetDefaultDrawing).Default(true);
    Prop.Boolean("DragRows", &G::GetDragRows, &G::SetDragRows).Default(false);
    Prop.Boolean("FillerButton", &G::GetFillerButton, &G::SetFillerButton).Default(true);
    // No fixed default is named: the grid's IsFillerColorStored decides. HeaderColor has a test of
    // its own in the same way.
    Prop.Integer("FillerColor", &G::GetFillerColor, &G::SetFillerColor).Stored(&G::IsFillerColorStored);
    Prop.Str("FillerHint", &G::GetFillerHint, &G::SetFillerHint);
    Prop.Integer("FillerIndex", &G::GetFillerIndex, &G::SetFillerIndex).Default(-7);
    Prop.Component("FillerPopupMenu", &G::GetFillerPopupMenu, &G::SetFillerPopupMenu);
    Prop.Integer("FixedColor", &G::GetFixedColor, &G::SetFixedColor).Default(clBtnFace);
    Prop.Integer("FixedCols", &G::GetFixedCols, &G::SetFixedCols).Default(0);
    Prop.Enum("FixedStyle", kFixedStyleInfo, &G::GetFixedStyle, &G::SetFixedStyle).Default(fsDefault);
    Prop.Enum("FixedTheme", kFixedThemeInfo, &G::GetFixedTheme, &G::SetFixedTheme).Default(ftDefault);
    // Written as a nested object by the rules published for TVeskGridStyle above.
    Prop.Object("GridStyle", &G::GetGridStyle, &G::SetGridStyle);
    Prop.Integer("HeaderColor", &G::GetHeaderColor, &G::SetHeaderColor).Stored(&G::IsHeaderColorStored);
    Prop.Object("HeaderFont", &G::GetHeaderFont, &G::SetHeaderFont);
    Prop.Integer("HeaderLinesCount", &G::GetHeaderLinesCount, &G::SetHeaderLinesCount).Default(1);
    // The default is a whole set. As soon as one option differs, the complete set is written, not
    // just the difference.
    Prop.Set("HintOptions", kVeskHintOptionInfo, &G::GetHintOptions, &G::SetHintOptions).Default(DefaultVeskHintOptions);
    Prop.Str("IndicatorHint", &G::GetIndicatorHint, &G::SetIndicatorHint);
    Prop.Component("IndicatorImages", &G::GetIndicatorImages, &G::SetIndicatorImages);
    Prop.Component("IndicatorPopupMenu", &G::GetIndicatorPopupMenu, &G::SetIndicatorPopupMenu);
    Prop.Integer("IndicatorWidth", &G::GetIndicatorWidth, &G::SetIndicatorWidth).Default(11);
    // LinesCount multiplies the text height in ComputeRowHeights; HeaderLinesCount and
    // TitleLinesCount do so for their own rows.
    Prop.Integer("LinesCount", &G::GetLinesCount, &G::SetLinesCount).Default(1);
    Prop.Integer("LinesCountMax", &G::GetLinesCountMax, &G::SetLinesCountMax).Default(-1);
    Prop.Integer("LinesCountMin", &G::GetLinesCountMin, &G::SetLinesCountMin).Default(1);
    // More than a plain reference: SetMasterGrid turns StretchMode off, ties the grid into the
    // master's ring and lets the master push its column settings. A circular choice raises an
    // error, but is passed over silently while the form loads.
    Prop.Component("MasterGrid", &G::GetMasterGrid, &G::SetMasterGrid);
    // The default depends on the system language, which a constant in Default could not express,
    // so IsOptionsStored makes the comparison.
    Prop.Set("Options", kVeskDBGridOptionInfo, &G::GetOptions, &G::SetOptions).NoDefault().Stored(&IsOptionsStored);
    // Assigning it goes through SetOrderFields, so the text read back can differ from the text
    // given: spaces after commas and names without a column are gone, and " ASC" is dropped.
    Prop.Str("OrderFields", &G::GetOrderFields, &G::SetOrderFields).Stored(false);
    Prop.Boolean("ReadOnly", &G::GetReadOnly, &G::SetReadOnly).Default(false);
    Prop.Enum("ScrollBars", kScrollStyleInfo, &G::GetScrollBars, &G::SetScrollBars).Default(ssBoth);
    // SetMasterGrid switches this off for a grid that is given a master, since the widths then
    // come from there.
    Prop.Boolean("StretchMode", &G::GetStretchMode, &G::SetStretchMode).Default(false);
    Prop.Integer("StretchWidthMax", &G::GetStretchWidthMax, &G::SetStretchWidthMax).Default(-1);
    Prop.Integer("StretchWidthMin", &G::GetStretchWidthMin, &G::SetStretchWidthMin).Default(-1);
    Prop.Object("TitleFont", &G::GetTitleFont, &G::SetTitleFont);
    Prop.Component("TitleImages", &G::GetTitleImages, &G::SetTitleImages);
    Prop.Integer("TitleLinesCount", &G::GetTitleLinesCount, &G::SetTitleLinesCount).Default(1);
    Prop.Component("TitleMarkers", &G::GetTitleMarkers, &G::SetTitleMarkers);
    // Events are published by name alone, without getter or setter, so each string has to match
    // the event's name exactly. OnOrderChanged, for one, is raised when the outermost order
    // bracket closes on a changed text.
    for (const char* e : {"OnCalcImageIndex", "OnCellClick", "OnCellHint", "OnColEnter", "OnColExit", "OnColExpand",
                          "OnColGetText", "OnColSetText", "OnColumnMoved", "OnColumnMoving", "OnColumnResize",
                          "OnColumnScroll", "OnDrawColumnCell", "OnDrawDataCell", "OnEditButtonClick",
                          "OnFillerClick", "OnHeaderClick", "OnIndicatorClick", "OnOrderChanged",
                          "OnPaintColumnCell", "OnRowResize", "OnRowSelect", "OnTitleClick"})
        Prop.Event(e);
}

}  // namespace vesk
