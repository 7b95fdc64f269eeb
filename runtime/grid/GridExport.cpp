// CopyGridToClipboard → GridSelectionText → ForEachRecord (the selected bookmarks in dataset
// order, or the current record; controls disabled, the current record restored) → RowTexts
// (ColGetText over each showing column's display text) → tab-separated text and an HTML table.
// ExportGridToCSV → a temporary file beside the target → ForEachRecord (every record or the
// selection) → CsvField per value → Progress every kProgressStep rows → rename on success.
#include "runtime/grid/GridExport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/controls/Clipbrd.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {

constexpr int64_t kProgressStep = 1000;

// The columns a user sees, in their order: object columns that are expanded show their
// children instead of themselves.
std::vector<TVeskColumn*> ShownColumns(TVeskCustomDBGrid* Grid) {
    std::vector<TVeskColumn*> out;
    TVeskDBGridColumns* columns = Grid->GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i) {
        TVeskColumn* c = columns->GetColumn(i);
        if (!c->GetShowing() || (c->GetExpandable() && c->GetExpanded())) continue;
        out.push_back(c);
    }
    return out;
}

// A cell's text as the grid shows it, for the dataset's current record.
String CellText(TVeskCustomDBGrid* Grid, TVeskColumn* Column) {
    TField* field = Column->GetField();
    if (!field) return Grid->ColGetText(Column, String(), tkDisplay);
    if (field->GetDataType() == ftMemo) return Grid->ColGetText(Column, field->GetAsString(), tkDisplay);
    if (IsBlobType(field->GetDataType())) return String();
    return Grid->ColGetText(Column, field->GetDisplayText(), tkDisplay);
}

// Disables the dataset's controls and puts the current record back afterwards.
class TRecordWalk {
public:
    explicit TRecordWalk(TDataSet* DataSet) : FDataSet(DataSet), FBookmark(DataSet->GetBookmark()) {
        FDataSet->DisableControls();
    }
    ~TRecordWalk() {
        try {
            if (!FBookmark.empty() && FDataSet->BookmarkValid(FBookmark)) FDataSet->GotoBookmark(FBookmark);
        } catch (...) {
            // the record may be gone; the walk's own result stands
        }
        FDataSet->EnableControls();
    }
    TRecordWalk(const TRecordWalk&) = delete;
    TRecordWalk& operator=(const TRecordWalk&) = delete;

private:
    TDataSet* FDataSet;
    TBookmarkStr FBookmark;
};

// Calls Row for each record in dataset order: the selection, or every record, or (neither
// Selection nor All) the current record only. Row answers false to stop.
template <class F>
void ForEachRecord(TVeskCustomDBGrid* Grid, bool All, F&& Row) {
    TDataSet* ds = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
    if (!ds || !ds->GetActive()) return;
    ds->CheckBrowseMode();
    TVeskBookmarkList* selected = Grid->GetBookmarks();
    if (!All && selected->GetCount() == 0) {
        Row();
        return;
    }
    TRecordWalk walk(ds);
    // Every record selected: the walk over all of them, less the ones left out.
    if (All || selected->GetSelectsEverything()) {
        int index;
        for (ds->First(); !ds->GetEOF(); ds->Next())
            if ((All || selected->Find(ds->GetBookmarkStr(), index)) && !Row()) return;
        return;
    }
    for (int i = 0; i < selected->GetCount(); ++i) {
        const String bookmark = selected->GetItem(i);
        if (!ds->BookmarkValid(bookmark)) continue;
        ds->GotoBookmark(bookmark);
        if (!Row()) return;
    }
}

String PlainField(const String& Text) {
    String out = Text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

String HtmlField(const String& Text) {
    String out;
    for (char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "<br>"; break;
            case '\r': break;
            default: out.push_back(c);
        }
    }
    return out;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
String CsvField(const String& Text) {
    if (Text.find_first_of(",\"\r\n") == String::npos) return Text;
    String out = "\"";
    for (char c : Text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

void GridSelectionText(TVeskCustomDBGrid* Grid, String& Text, String& Html) {
    Text.clear();
    Html.clear();
    TDataSet* ds = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
    if (!ds || !ds->GetActive()) return;
    std::vector<TVeskColumn*> columns = ShownColumns(Grid);
    // Nothing selected: the current cell alone.
    if (Grid->GetBookmarks()->GetCount() == 0) {
        TVeskColumn* current = Grid->GetSelectedIndex() >= 0 && Grid->GetSelectedIndex() < Grid->GetColumns()->GetCount()
                                   ? Grid->GetColumns()->GetColumn(Grid->GetSelectedIndex())
                                   : nullptr;
        columns = current ? std::vector<TVeskColumn*>{current} : std::vector<TVeskColumn*>{};
    }
    Html = "<table>\n<tr>";
    for (size_t i = 0; i < columns.size(); ++i) {
        const String caption = columns[i]->GetTitle()->GetCaption();
        Text += (i ? "\t" : "") + PlainField(caption);
        Html += "<th>" + HtmlField(caption) + "</th>";
    }
    Text += "\n";
    Html += "</tr>\n";
    ForEachRecord(Grid, false, [&] {
        Html += "<tr>";
        for (size_t i = 0; i < columns.size(); ++i) {
            const String value = CellText(Grid, columns[i]);
            Text += (i ? "\t" : "") + PlainField(value);
            Html += "<td>" + HtmlField(value) + "</td>";
        }
        Text += "\n";
        Html += "</tr>\n";
        return true;
    });
    Html += "</table>\n";
}

void CopyGridToClipboard(TVeskCustomDBGrid* Grid) {
    TDataSet* ds = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
    if (!ds || !ds->GetActive()) return;
    String text, html;
    GridSelectionText(Grid, text, html);
    Clipboard()->SetTextAndHtml(text, html);
}

bool ExportGridToCSV(TVeskCustomDBGrid* Grid, const String& FileName, bool SelectionOnly, const TExportProgress& Progress) {
    namespace fs = std::filesystem;
    const fs::path target(FileName);
    // A name of our own beside the target, so the rename stays on one file system.
    std::random_device seed;
    const fs::path temp = target.parent_path() / (target.filename().string() + ".part-" + IntToHex(seed(), 8));
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError(Format("Cannot create file \"%s\"", temp.string()));
    bool complete = false;
    struct TRemoveUnlessDone {
        const fs::path& Path;
        const bool& Done;
        ~TRemoveUnlessDone() {
            std::error_code ec;
            if (!Done) fs::remove(Path, ec);
        }
    } cleanup{temp, complete};

    const std::vector<TVeskColumn*> columns = ShownColumns(Grid);
    String line;
    for (size_t i = 0; i < columns.size(); ++i) line += (i ? "," : "") + CsvField(columns[i]->GetTitle()->GetCaption());
    out << line << "\r\n";
    TDataSet* ds = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
    const int64_t total = SelectionOnly ? Grid->GetBookmarks()->GetCount() : ds && ds->GetActive() ? ds->GetRecordCount() : 0;
    int64_t done = 0;
    bool cancelled = false;
    auto row = [&] {
        line.clear();
        for (size_t i = 0; i < columns.size(); ++i) line += (i ? "," : "") + CsvField(CellText(Grid, columns[i]));
        out << line << "\r\n";
        if (!out) throw EWriteError(Format("Cannot write file \"%s\"", temp.string()));
        ++done;
        if (Progress && done % kProgressStep == 0 && !Progress(done, total)) {
            cancelled = true;
            return false;
        }
        return true;
    };
    if (!SelectionOnly || Grid->GetBookmarks()->GetCount() > 0) ForEachRecord(Grid, !SelectionOnly, row);
    if (cancelled) return false;
    if (Progress && !Progress(done, total)) return false;
    out.close();
    if (!out) throw EWriteError(Format("Cannot write file \"%s\"", temp.string()));
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) throw EWriteError(Format("Cannot write file \"%s\": %s", FileName, ec.message()));
    complete = true;
    return true;
}

}  // namespace vesk
