// What the column chooser lists and writes back, on plain items, so that the form only moves
// them between its list box and these functions.
//
// LoadSettings → ListGridColumns → ColumnsListText (headers, HeaderBreak, LineBreak)
// SaveSettings → SaveGridColumns (Visible from the marks, Index from the order, fixed-column
//                counter), then the grid's UpdateDesigner
// ColumnsListDragOver → CanMoveColumnItem

#include "runtime/lists/VeskDBColumnsDialog.h"

#include "platform/classes/TypInfo.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

const TEnumInfo kVeskDBColumnsOptionInfo("TVeskDBColumnsOption",
                                         {"coAllowMoving", "coAutoUpdate", "coCancelButton", "coApplyButton",
                                          "coHelpButton", "coMarkPrintedCols", "coMarkVisibleCols", "coShowEmptyCols",
                                          "coShowFixedCols", "coShowHeaders"});

String HeaderBreak = " \u00BB ";
String LineBreak = "\u00A0";

namespace {
String ReplaceAll(String Text, char What, const String& With) {
    for (size_t at = Text.find(What); at != String::npos; at = Text.find(What, at + With.size()))
        Text.replace(at, 1, With);
    return Text;
}
}  // namespace

std::array<String, 4> SplitButtonsTitles(const String& Titles) {
    std::array<String, 4> captions;
    String rest = Titles;
    for (size_t i = 0; i < 3; ++i) {
        const size_t semi = rest.find(';');
        if (semi == String::npos) continue;  // this caption stays empty, the rest goes on
        captions[i] = rest.substr(0, semi);
        rest.erase(0, semi + 1);
    }
    captions[3] = rest;
    return captions;
}

String ColumnsListText(TVeskColumn* Column, bool ShowHeaders) {
    TVeskColumnTitle* title = Column->GetTitle();
    String text = title->GetCaption();
    if (ShowHeaders && !title->GetHeader().empty())
        text = ReplaceAll(title->GetHeader() + "|" + text, '|', HeaderBreak);
    return ReplaceAll(text, '\r', LineBreak);
}

std::vector<TColumnsListItem> ListGridColumns(TVeskCustomDBGrid* Grid, TVeskDBColumnsOptions Options) {
    std::vector<TColumnsListItem> items;
    if (!Grid) return items;
    TVeskDBGridColumns* columns = Grid->GetColumns();
    const int first = Options.Contains(coShowFixedCols) ? 0 : Grid->GetFixedCols();
    for (int i = first; i < columns->GetCount(); ++i) {
        TVeskColumn* column = columns->GetColumn(i);
        if (!column->GetField() && !Options.Contains(coShowEmptyCols)) continue;
        TColumnsListItem item;
        item.Text = ColumnsListText(column, Options.Contains(coShowHeaders));
        item.Column = column;
        item.Checked = Options.Contains(coMarkVisibleCols) && column->GetVisible();
        items.push_back(std::move(item));
    }
    return items;
}

void SaveGridColumns(TVeskCustomDBGrid* Grid, TVeskDBColumnsOptions Options,
                     const std::vector<TColumnsListItem>& Items) {
    if (!Grid) return;
    // No layout bracket around the loop: a default column moves its field, which it may do
    // only while no layout is held.
    const int fixedCols = Grid->GetFixedCols();
    int fixedSeen = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        TVeskColumn* column = Items[i].Column;
        if (Options.Contains(coMarkVisibleCols)) column->SetVisible(Items[i].Checked);
        if (Options.Contains(coAllowMoving)) {
            if (column->GetIndex() < fixedCols) {
                column->SetIndex(static_cast<int>(i));
                ++fixedSeen;
            } else {
                column->SetIndex(fixedCols + static_cast<int>(i) - fixedSeen);
            }
        }
    }
    Grid->UpdateDesigner();
}

bool CanMoveColumnItem(TVeskCustomDBGrid* Grid, TVeskColumn* Dragged, TVeskColumn* Target) {
    if (!Dragged || !Target || Dragged == Target) return false;
    const int fixedCols = Grid ? Grid->GetFixedCols() : 0;
    return Dragged->GetIndex() >= fixedCols && Target->GetIndex() >= fixedCols;
}

}  // namespace vesk
