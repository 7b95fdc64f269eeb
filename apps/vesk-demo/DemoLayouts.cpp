/*
 * Keeps a grid's columns in a file between runs and opens a dialog to choose them. LayoutFilePath
 * turns a database and a query into a path, which RestoreLayout reads and SaveLayout writes; an
 * empty path makes both do nothing. AttachColumnChooser creates a pop-up menu under a fixed name,
 * and AttachTitleMenus finds it again by that name through the grid's owner, so it can be repeated
 * whenever the columns have been replaced.
 */
#include "apps/vesk-demo/DemoLayouts.h"
#include "apps/vesk-demo/FillerMenu.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"
#include "runtime/VeskDBLists.h"

namespace vesk::demo {

namespace {

const char* const kColumnsMenuName = "ColumnsMenu";

// FNV-1a: stable across runs and builds, unlike std::hash.
uint64_t Fnv1a(const std::string& Text) {
    uint64_t h = 14695981039346656037ull;
    // Taken as unsigned char so that a byte from 0x80 up is not sign-extended and changes only the
    // low eight bits in the XOR.
    for (unsigned char c : Text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// An empty path says that neither variable gives a directory; a variable set to an empty string
// counts as unset.
std::filesystem::path ConfigDirectory() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vesk-grid";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "vesk-grid";
    return {};
}

// Columns bound to a field the dataset no longer has go; what still fits stays.
void DropColumnsWithoutFields(TVeskDBGrid* Grid) {
    TDataSet* ds = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
    if (!ds || !ds->GetActive()) return;
    TVeskDBGridColumns* cols = Grid->GetColumns();
    // From last to first, since a deletion shifts the columns after it. Columns without a field
    // name stay.
    for (int i = cols->GetCount() - 1; i >= 0; --i) {
        const String& name = cols->GetColumn(i)->GetFieldName();
        if (!name.empty() && !ds->FindField(name)) cols->Delete(i);
    }
}

}  // namespace

std::string LayoutFilePath(const std::string& Database, const std::string& Sql) {
    const std::filesystem::path dir = ConfigDirectory();
    if (dir.empty()) return {};
    std::error_code ec;
    // A relative and an absolute path to the same file lead to the same hash; if resolving fails,
    // the name is hashed as given.
    std::filesystem::path db = std::filesystem::weakly_canonical(Database, ec);
    if (ec) db = Database;
    // 16 hex digits and the terminating zero.
    char hash[17];
    // The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
    // hash alike.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(db.string() + '\n' + Sql)));
    return (dir / (db.stem().string() + "-" + hash + ".layout")).string();
}

bool RestoreLayout(TVeskDBGrid* Grid, const std::string& Path) {
    std::error_code ec;
    if (Path.empty() || !std::filesystem::is_regular_file(Path, ec)) return false;
    try {
        Grid->GetColumns()->LoadFromFile(Path);
    } catch (const std::exception& e) {
        // The columns are replaced only after the whole file was read: the defaults stand.
        std::fprintf(stderr, "vesk-demo: the saved column layout %s cannot be read (%s); using the default layout\n",
                     Path.c_str(), e.what());
        return false;
    }
    DropColumnsWithoutFields(Grid);
    // The titles of the loaded columns need the menu again; before AttachColumnChooser has run
    // this does nothing.
    AttachTitleMenus(Grid);
    return true;
}

void SaveLayout(TVeskDBGrid* Grid, const std::string& Path) {
    if (Path.empty()) return;
    try {
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
        Grid->GetColumns()->SaveToFile(Path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-demo: the column layout cannot be saved to %s (%s)\n", Path.c_str(), e.what());
    }
}

TVeskDBColumnsDialog* AttachColumnChooser(TVeskDBGrid* Grid) {
    TComponent* owner = Grid->GetOwner();
    auto* chooser = new TVeskDBColumnsDialog(owner);
    chooser->SetDBGrid(Grid);
    chooser->SetOptions(chooser->GetOptions() + coApplyButton + coShowHeaders - coHelpButton);
    // Copies the two pointers, because the click handlers keep this lambda after the function
    // returns.
    auto open = [Grid, chooser] {
        // Default columns are rebuilt whenever the query reopens (each re-sort): the grid keeps
        // them as its own from now on, so the choice survives.
        if (Grid->GetColumns()->GetState() == csDefault) {
            Grid->GetColumns()->SetState(csCustomized);
            AttachTitleMenus(Grid);
        }
        chooser->Execute();
    };
    // The filler button's own menu gets the entry; without one the button opens the chooser.
    if (TPopupMenu* filler = Grid->GetFillerPopupMenu()) {
        // The menu is looked up once, here: BuildFillerMenu has to run before this function for
        // the entry to land in its menu.
        AddMenuItem(filler, "-", nullptr);
        AddMenuItem(filler, "Columns\u2026", [open](TObject*) { open(); });
    } else {
        Grid->OnFillerClick = [open](TObject*) { open(); };
    }
    auto* menu = new TPopupMenu(owner);
    // Must be set before AttachTitleMenus below, which searches by this name.
    menu->SetName(kColumnsMenuName);
    AddMenuItem(menu, "Columns\u2026", [open](TObject*) { open(); });
    AttachTitleMenus(Grid);
    return chooser;
}

void AttachTitleMenus(TVeskDBGrid* Grid) {
    TComponent* owner = Grid->GetOwner();
    auto* menu = owner ? dynamic_cast<TPopupMenu*>(owner->FindComponent(kColumnsMenuName)) : nullptr;
    if (!menu) return;
    TVeskDBGridColumns* cols = Grid->GetColumns();
    for (int i = 0; i < cols->GetCount(); ++i) cols->GetColumn(i)->GetTitle()->SetPopupMenu(menu);
}

}  // namespace vesk::demo
