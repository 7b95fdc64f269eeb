// The demo's column layouts and column chooser: the user's choice of columns, their order,
// widths and the sort order last from one run to the next, one file per database and query.
#pragma once

#include <string>

namespace vesk {
class TVeskDBGrid;
class TVeskDBColumnsDialog;
}  // namespace vesk

namespace vesk::demo {

// $XDG_CONFIG_HOME/vesk-grid (or ~/.config/vesk-grid)/<database name>-<hash of database and
// query>.layout; empty when there is no config directory to use.
std::string LayoutFilePath(const std::string& Database, const std::string& Sql);

// Loads a saved layout into the open grid. A missing file changes nothing; columns whose field
// the query no longer has are dropped without a word; a damaged file leaves the grid as it was
// and says so on standard error. True when a layout was loaded.
bool RestoreLayout(TVeskDBGrid* Grid, const std::string& Path);
// Writes the grid's columns with the sort order; a failure is reported on standard error.
void SaveLayout(TVeskDBGrid* Grid, const std::string& Path);

// The column chooser for the grid, opened from a "Columns…" item in the filler button's menu (or
// from the button itself when it has no menu) and in the titles' pop-up menu. Owned by the grid's
// owner.
TVeskDBColumnsDialog* AttachColumnChooser(TVeskDBGrid* Grid);
// Gives every column's title the chooser's pop-up menu (after the columns were replaced).
void AttachTitleMenus(TVeskDBGrid* Grid);

}  // namespace vesk::demo
