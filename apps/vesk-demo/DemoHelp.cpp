/*
 * Prints the demo's command line help to a stream the caller picks. PrintHelp sets the short usage
 * text of kUsage near the top of the long text and fills in the folder that SampleDatabaseFolder
 * works out from the environment.
 */
#include "apps/vesk-demo/DemoHelp.h"

#include "apps/vesk-demo/SampleDatabase.h"

namespace vesk::demo {

// PrintHelp passes this as an argument, not as the format, so a percent sign added here would
// print as it stands.
const char* const kUsage = "usage: vesk-demo [--rows N] [--db FILE [--sql \"SELECT ...\"]] [--screenshot FILE.png]\n"
                           "                 [--reset-layout]\n";

void PrintHelp(std::FILE* To) {
    // The text is a printf format whose two %s take kUsage and the folder, in that order; a
    // literal percent sign added to it must be doubled. The temporary folder string lives until
    // the call ends, so its c_str() stays valid.
    std::fprintf(To,
                 "vesk-demo: a data-aware grid over a SQLite database.\n\n%s\n"
                 "  --rows N              the generated orders sample with N rows (default 100000),\n"
                 "                        made once and kept in %s\n"
                 "  --db FILE             your own SQLite database instead of the sample\n"
                 "  --sql \"SELECT ...\"    the query to show (with --db; default: the database's tables)\n"
                 "  --screenshot FILE.png draws the window offscreen into a PNG and exits\n"
                 "  --reset-layout        starts with the default columns; the layout saved on closing\n"
                 "                        (in ~/.config/vesk-grid, one file per database and query) is not read\n"
                 "  --help                this text\n\n"
                 "In the window: click a title to sort by it (again for descending, Ctrl+click adds a column),\n"
                 "the button above the row markers opens a menu (Columns... shows, hides and reorders columns),\n"
                 "a right click on a title offers the same, Shift/Ctrl+click selects rows. Results of\n"
                 "one table can be edited in place (Insert adds a row, Ctrl+Delete deletes); the line at the\n"
                 "bottom says whether the result on screen can be edited, and why not.\n",
                 kUsage, SampleDatabaseFolder().c_str());
}

}  // namespace vesk::demo
