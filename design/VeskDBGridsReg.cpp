// The grid's registrations.
//
// Register → RegisterComponents ("Data Controls") → RegisterComponentEditor → the property
//            editors (GridPropertyEditors.h, StringPropertyEditors.h) → Categories(), column
//            categories before the grid's
// TVeskDBGridEditor::Edit (a double-click) → TDefaultEditor::Edit → EditProperty for each
//            property → Columns' Edit, and the walk stops there
#include "design/VeskDBGridsReg.h"

#include "design/GridPropertyEditors.h"
#include "design/StringPropertyEditors.h"
#include "platform/design/DesignEditors.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/VeskDBGrids.h"

namespace vesk {

// Makes the grid usable in the form designer, with one part working per grid and one per class.
// TVeskDBGridEditor serves a single grid on a form and sends its menu verb through the same Edit
// that a double-click uses, so both end in EditProperty. Register sets up the class-wide part and
// takes the category table from Categories(), which only builds and returns data. Properties are
// matched by name as plain strings, so renaming one in the grid, column or title class means
// changing it here as well.
int TVeskDBGridEditor::GetVerbCount() { return 1; }

// Index 0 is the single verb, in step with GetVerbCount and ExecuteVerb; any other index gives an
// empty caption. The "&" makes "l" the menu's access key.
String TVeskDBGridEditor::GetVerb(int Index) { return Index == 0 ? "Co&lumns Editor..." : String(); }

// Goes through Edit instead of opening the columns editor directly, so the verb follows the same
// property walk as a double-click.
void TVeskDBGridEditor::ExecuteVerb(int Index) {
    if (Index == 0) Edit();
}

// Called for one property after another. For any name but "Columns" it returns with Continue
// untouched, so the walk moves on to the next property.
void TVeskDBGridEditor::EditProperty(const IProperty& Prop, bool& Continue) {
    if (!SameText(Prop->GetName(), "Columns")) return;
    Prop->Edit();
    // Cleared only after Edit returns; left set, the walk would go on through the properties after
    // Columns.
    Continue = false;
}

namespace VeskDBGridsReg {

// A name may stand under several categories: a column's "WidthBase" is in "Layout", "Visual" and
// "VeskDBGrid". The grid has two "VeskDBGrid" entries, one for properties and one for events.
std::vector<TCategoryRegistration> Categories() {
    const TClassInfo* column = TVeskColumn::StaticClass();
    // Categories are tied to TVeskCustomDBGrid, while Register ties the property editors to
    // TVeskDBGrid.
    const TClassInfo* grid = TVeskCustomDBGrid::StaticClass();
    return {
        {"Database", column, {"FieldName"}},
        {"Help and Hints", column, {"ToolTips", "ToolTipsWidth"}},
        {"Image", column, {"Alignment", "CheckBox", "CheckBoxToggle", "CheckBoxValues", "ImageDraw", "ImageOffsetX",
                           "ImageOffsetY", "Images", "QuickDraw", "Transparent", "TransparentColor", "VAlignment",
                           "Wallpaper"}},
        {"Input", column, {"ShowEdit"}},
        {"Layout", column, {"WidthBase", "WidthMax", "WidthMin"}},
        {"Localizable", column, {"EditorHint", "PickList", "PickText", "Title"}},
        {"Visual", column, {"Ellipsis", "ShowBlob", "VAlignment", "WidthBase", "WordWrap"}},
        {"VeskDBGrid", column, {"CheckBox", "CheckBoxToggle", "CheckBoxValues", "EditorHint", "Ellipsis", "Hint",
                                "ImageDraw", "ImageOffsetX", "ImageOffsetY", "Images", "ListOptions", "PickOptions",
                                "PickText", "QuickDraw", "ShowBlob", "ShowEdit", "ToolTips", "ToolTipsWidth",
                                "Transparent", "TransparentColor", "VAlignment", "Wallpaper", "WidthBase", "WidthMax",
                                "WidthMin", "WordWrap"}},
        {"Action", grid, {"StretchMode"}},
        {"Database", grid, {"Columns", "OrderFields", "OnOrderChanged"}},
        {"Image", grid, {"FillerIndex", "IndicatorImages", "TitleImages", "TitleMarkers", "OnCalcImageIndex"}},
        {"Layout", grid, {"GridStyle", "HeaderLinesCount", "IndicatorWidth", "LinesCount", "LinesCountMax",
                          "LinesCountMin", "StretchWidthMax", "StretchWidthMin", "TitleLinesCount"}},
        {"Localizable", grid, {"FillerHint"}},
        {"Visual", grid, {"FillerColor", "FixedCols", "FixedStyle", "FixedTheme", "HeaderLinesCount", "LinesCount",
                          "ScrollBars", "StretchMode", "TitleLinesCount"}},
        {"VeskDBGrid", grid, {"DragRows", "FillerButton", "FillerColor", "FillerHint", "FillerIndex",
                              "FillerPopupMenu", "FixedCols", "FixedStyle", "FixedTheme", "GridStyle", "HeaderColor",
                              "HeaderFont", "HeaderLinesCount", "HintOptions", "IndicatorHint", "IndicatorImages",
                              "IndicatorPopupMenu", "IndicatorWidth", "LinesCount", "LinesCountMax", "LinesCountMin",
                              "MasterGrid", "OrderFields", "ScrollBars", "StretchMode", "StretchWidthMax",
                              "StretchWidthMin", "TitleImages", "TitleLinesCount", "TitleMarkers"}},
        {"VeskDBGrid", grid, {"OnCalcImageIndex", "OnCellHint", "OnColExpand", "OnColGetText", "OnColSetText",
                              "OnColumnMoving", "OnColumnResize", "OnColumnScroll", "OnFillerClick", "OnHeaderClick",
                              "OnOrderChanged", "OnPaintColumnCell", "OnRowResize", "OnRowSelect"}},
    };
}

void Register() {
    const TClassInfo* grid = TVeskDBGrid::StaticClass();
    const TClassInfo* column = TVeskColumn::StaticClass();
    const TClassInfo* title = TVeskColumnTitle::StaticClass();

    RegisterComponents("Data Controls", {grid});
    RegisterComponentEditor(grid, ComponentEditorClass<TVeskDBGridEditor>());

    // This binding is what makes Prop->Edit() in EditProperty reach
    // TVeskDBGridColumnsProperty::Edit.
    RegisterPropertyEditor(ClassPropTypeOf<TVeskDBGridColumns>(), grid, "Columns",
                           PropertyEditorClass<TVeskDBGridColumnsProperty>());
    RegisterPropertyEditor(ClassPropTypeOf<TVeskCustomDBGrid>(), grid, "MasterGrid",
                           PropertyEditorClass<TVeskDBGridMasterGridProperty>());
    RegisterPropertyEditor(StringType(), column, "FieldName", PropertyEditorClass<TVeskDBGridFieldNameProperty>());
    // One editor class serves the filler's index and both title indexes.
    const auto imageIndex = PropertyEditorClass<TVeskDBGridImageIndexProperty>();
    RegisterPropertyEditor(IntegerType(), grid, "FillerIndex", imageIndex);
    RegisterPropertyEditor(IntegerType(), title, "ImageIndex", imageIndex);
    RegisterPropertyEditor(IntegerType(), title, "MarkerIndex", imageIndex);
    // These open the string editor in plain mode, where the whole value is one text and "|" has no
    // special meaning.
    const auto strings = PropertyEditorClass<TVeskStringProperty>();
    for (const char* name : {"Hint", "FillerHint", "IndicatorHint"}) RegisterPropertyEditor(StringType(), grid, name, strings);
    for (const char* name : {"EditorHint", "Hint"}) RegisterPropertyEditor(StringType(), column, name, strings);
    for (const char* name : {"Hint", "Caption"}) RegisterPropertyEditor(StringType(), title, name, strings);
    // These open it in header mode, where "|" separates rows: "A|B" is edited as row 0 "A" and row
    // 1 "B".
    const auto headers = PropertyEditorClass<TVeskHeaderProperty>();
    for (const char* name : {"Header", "HeaderHint"}) RegisterPropertyEditor(StringType(), title, name, headers);

    // One call per table entry, so a property listed under three categories is registered three
    // times.
    for (const TCategoryRegistration& c : Categories()) RegisterPropertiesInCategory(c.Category, c.Class, c.Names);
}

}  // namespace VeskDBGridsReg
}  // namespace vesk
