// What the grid stores: the published properties of TDrawGrid (and so TStringGrid) and, with the
// cell-extents switch on, the column widths and row heights that differ from the defaults
// (DefineProperties → ColWidths / RowHeights, each a list of integers).
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/grids/Grids.h"

namespace vesk {

// The names stand in the order of the enumerators of TGridOption, and nothing but position links
// the two. A new option needs its name at the same place here, and the size of TGridOptions, now
// 15, has to grow with it.
const TEnumInfo kGridOptionInfo("TGridOption",
                                {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                                 "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                                 "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});

namespace {
const TEnumInfo kGridScrollStyleInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
const TEnumInfo kGridBorderStyleInfo("TBorderStyle",
                                     {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});

// Sized extents differ from an ancestor's, or exist at all without one.
bool ExtentsDiffer(const std::vector<Integer>& Mine, const std::vector<Integer>* Theirs) {
    // An empty list means that every cell has the default extent, so there is nothing to store.
    if (!Theirs) return !Mine.empty();
    // The whole lists are compared. If the ancestor has sized columns and this grid has none, they
    // differ, and the plain defaults are stored to override the inherited widths.
    return Mine != *Theirs;
}
}  // namespace

void TCustomGrid::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // With the switch off neither property is defined, which rules out reading them as well as
    // writing them.
    if (!FSaveCellExtents) return;
    // The cast gives null when there is no ancestor or it is not a grid; ExtentsDiffer then
    // decides by this grid's list alone.
    const auto* ancestor = dynamic_cast<const TCustomGrid*>(Filer->GetAncestor());
    auto reader = [this](TReader* Reader, bool cols) {
        Reader->ReadListBegin();
        // A stream may hold more entries than the grid has cells: those are read and dropped.
        for (Integer i = 0; !Reader->EndOfList(); ++i) {
            // The value is read before the index is checked, so the reader moves on to the end of
            // the list even for surplus entries. The limit is the cell count at this moment, so
            // the counts must be set before the extents arrive.
            const Integer v = Reader->ReadInteger();
            if (cols && i < FColCount) SetColWidths(i, v);
            else if (!cols && i < FRowCount) SetRowHeights(i, v);
        }
        Reader->ReadListEnd();
    };
    auto writer = [this](TWriter* Writer, bool cols) {
        Writer->WriteListBegin();
        const Integer count = cols ? FColCount : FRowCount;
        // Each cell is written, not just the resized ones, since an entry is matched to its cell
        // by position. Five columns of default width 64 with the second set to 100 give 64, 100,
        // 64, 64, 64.
        for (Integer i = 0; i < count; ++i) Writer->WriteInteger(cols ? GetColWidths(i) : GetRowHeights(i));
        Writer->WriteListEnd();
    };
    // The callbacks hold their own copies of reader and writer, which in turn hold this, so they
    // do not depend on the locals here but do need the grid to be alive when they run.
    Filer->DefineProperty(
        "ColWidths", [reader](TReader* r) { reader(r, true); }, [writer](TWriter* w) { writer(w, true); },
        ExtentsDiffer(FColWidths, ancestor ? &ancestor->FColWidths : nullptr));
    Filer->DefineProperty(
        "RowHeights", [reader](TReader* r) { reader(r, false); }, [writer](TWriter* w) { writer(w, false); },
        ExtentsDiffer(FRowHeights, ancestor ? &ancestor->FRowHeights : nullptr));
}

VESK_PUBLISH(TDrawGrid) {
    const TGridOptions defaultOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    Prop.Enum("BorderStyle", kGridBorderStyleInfo, &TDrawGrid::GetBorderStyle, &TDrawGrid::SetBorderStyle)
        .Default(bsSingle);
    // The total counts are listed ahead of FixedCols and FixedRows, as a fixed count has to stay
    // below its total.
    Prop.Integer("ColCount", &TDrawGrid::GetColCount, &TDrawGrid::SetColCount).Default(5);
    Prop.Integer("DefaultColWidth", &TDrawGrid::GetDefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
    Prop.Integer("DefaultRowHeight", &TDrawGrid::GetDefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
    Prop.Boolean("DefaultDrawing", &TDrawGrid::GetDefaultDrawing, &TDrawGrid::SetDefaultDrawing).Default(true);
    Prop.Integer("FixedColor", &TDrawGrid::GetFixedColor, &TDrawGrid::SetFixedColor).Default(clBtnFace);
    Prop.Integer("FixedCols", &TDrawGrid::GetFixedCols, &TDrawGrid::SetFixedCols).Default(1);
    Prop.Integer("RowCount", &TDrawGrid::GetRowCount, &TDrawGrid::SetRowCount).Default(5);
    Prop.Integer("FixedRows", &TDrawGrid::GetFixedRows, &TDrawGrid::SetFixedRows).Default(1);
    Prop.Integer("GridLineWidth", &TDrawGrid::GetGridLineWidth, &TDrawGrid::SetGridLineWidth).Default(1);
    Prop.Set("Options", kGridOptionInfo, &TDrawGrid::GetOptions, &TDrawGrid::SetOptions).Default(defaultOptions);
    Prop.Enum("ScrollBars", kGridScrollStyleInfo, &TDrawGrid::GetScrollBars, &TDrawGrid::SetScrollBars)
        .Default(ssBoth);
    // Events are registered by name alone, without the getter and setter that the properties above
    // pass.
    Prop.Event("OnColumnMoved");
    Prop.Event("OnDrawCell");
    Prop.Event("OnGetEditMask");
    Prop.Event("OnGetEditText");
    Prop.Event("OnRowMoved");
    Prop.Event("OnSelectCell");
    Prop.Event("OnSetEditText");
    Prop.Event("OnTopLeftChanged");
}

}  // namespace vesk
