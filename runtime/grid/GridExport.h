// Data out: a grid's rows as text for the clipboard (tab-separated with a header line, and as
// an HTML table) and as a CSV file, with the texts the grid shows, in its visible column order.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/Types.h"

namespace vesk {

class TVeskCustomDBGrid;

// The selected rows, or the current record's current cell when no row is selected, put on the
// clipboard as tab-separated text and as HTML. Nothing happens without an open dataset.
void CopyGridToClipboard(TVeskCustomDBGrid* Grid);

// What CopyGridToClipboard puts there: Text tab-separated (header line of the captions, one
// line a row; tabs and line breaks inside a value become spaces), Html the same as a table.
void GridSelectionText(TVeskCustomDBGrid* Grid, String& Text, String& Html);

// Told every so many rows how far an export got (Total is -1 when the dataset cannot count);
// answering false cancels it.
using TExportProgress = std::function<bool(int64_t Done, int64_t Total)>;

// Writes every record (SelectionOnly: the selected ones) to FileName as CSV: UTF-8, a header
// line of the visible columns' captions, fields quoted where RFC 4180 asks, CR LF line ends.
// The file appears only when complete (written under a temporary name beside it, then
// renamed); a cancelled or failed export leaves no file behind and the old one, if any,
// untouched. Answers false when cancelled; EFCreateError / EWriteError when it cannot write.
bool ExportGridToCSV(TVeskCustomDBGrid* Grid, const String& FileName, bool SelectionOnly = false,
                     const TExportProgress& Progress = nullptr);

}  // namespace vesk
