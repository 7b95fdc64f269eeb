// The demo's "Export to CSV..." entry: the whole result or the selection to a CSV file, with a
// progress window that can cancel a long export.
#pragma once

#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::demo {

// Adds the entry to the grid's filler menu.
void AttachCsvExport(TVeskDBGrid* Grid);

}  // namespace vesk::demo
