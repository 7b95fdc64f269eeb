// The demo's saved column layouts: where they go, what a changed query or a damaged file does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "apps/vesk-demo/DemoLayouts.h"
#include "apps/vesk-demo/FillerMenu.h"
#include "runtime/VeskDBLists.h"
#include "tests/runtime/support/GridFixture.h"
#include "tests/support/TempDir.h"

namespace vesk::test {
namespace {

namespace fs = std::filesystem;

// A config directory of its own for each test.
class DemoLayouts : public ::testing::Test {
protected:
    // Sends LayoutFilePath to the temporary directory, replacing any value already set, so the
    // tests stay away from the user's own layouts.
    void SetUp() override { setenv("XDG_CONFIG_HOME", Dir.c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    // Lists the field names in column order with hidden columns in brackets, so one string
    // comparison checks order, presence and visibility.
    static String Columns(TVeskDBGrid* Grid) {
        String out;
        for (int i = 0; i < Grid->GetColumns()->GetCount(); ++i) {
            TVeskColumn* c = Grid->GetColumns()->GetColumn(i);
            out += (i ? " " : "") + (c->GetVisible() ? c->GetFieldName() : "(" + c->GetFieldName() + ")");
        }
        return out;
    }
    TTempDir Temp{"vesk-layouts"};
    // Refers into Temp, which therefore has to be declared before it.
    const fs::path& Dir = Temp.Path();
};

TEST_F(DemoLayouts, OneFilePerDatabaseAndQueryUnderTheConfigDirectory) {
    const std::string a = demo::LayoutFilePath("/data/shop.db", "SELECT * FROM orders");
    EXPECT_EQ(fs::path(a).parent_path(), Dir / "vesk-grid");
    EXPECT_EQ(fs::path(a).filename().string().rfind("shop-", 0), 0u) << a;
    EXPECT_EQ(a, demo::LayoutFilePath("/data/shop.db", "SELECT * FROM orders"));
    EXPECT_NE(a, demo::LayoutFilePath("/data/shop.db", "SELECT * FROM customers"));
    // Both databases have the same file name, so the directory has to count towards the layout's
    // name as well.
    EXPECT_NE(a, demo::LayoutFilePath("/data/other/shop.db", "SELECT * FROM orders"));

    // Without the variable the path falls back to .config under HOME. This part is skipped when
    // HOME is missing or empty.
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(fs::path(demo::LayoutFilePath("/data/shop.db", "q")).parent_path(),
                  fs::path(home) / ".config" / "vesk-grid");
    }
}

TEST_F(DemoLayouts, ALayoutComesBackWithoutTheColumnsWhoseFieldIsGone) {
    const std::string path = demo::LayoutFilePath("/data/people.db", "SELECT * FROM people");
    {
        // The first grid is gone before the restore, so the second one can get the layout only
        // from the file.
        TGridFixture f;
        for (const char* name : {"CITY", "GONE", "NAME", "ID"}) f.Grid->GetColumns()->Add()->SetFieldName(name);
        // Index 2 is NAME in the order just added, which is why it comes back in brackets.
        f.Grid->GetColumns()->GetColumn(2)->SetVisible(false);
        f.Grid->SetOrderFields("CITY DESC");
        demo::SaveLayout(f.Grid, path);
    }
    ASSERT_TRUE(fs::exists(path));

    TGridFixture f;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(demo::RestoreLayout(f.Grid, path));
    // Dropping a column whose field is gone is normal and must not print a message, unlike a
    // damaged file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Columns(f.Grid), "CITY (NAME) ID");
    EXPECT_EQ(f.Grid->GetOrderFields(), "CITY DESC");
}

TEST_F(DemoLayouts, ADamagedOrMissingFileLeavesTheDefaults) {
    TGridFixture f;
    const String defaults = Columns(f.Grid);
    EXPECT_FALSE(demo::RestoreLayout(f.Grid, (Dir / "none.layout").string()));

    const fs::path damaged = Dir / "damaged.layout";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // RestoreLayout opens the file.
    std::ofstream(damaged) << "TPF0\x0fTColumnsWrapper\0garbage";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(demo::RestoreLayout(f.Grid, damaged.string()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    // A failed restore must not leave the columns half changed.
    EXPECT_EQ(Columns(f.Grid), defaults);
}

TEST_F(DemoLayouts, TheChooserOpensFromTheFillerAndTheTitleMenus) {
    TGridFixture f;
    TVeskDBColumnsDialog* chooser = demo::AttachColumnChooser(f.Grid);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetDBGrid(), f.Grid);
    TPopupMenu* menu = f.Grid->GetColumns()->GetColumn(0)->GetTitle()->GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItems()->GetCount(), 1);
    EXPECT_EQ(menu->GetItems()->GetItem(0)->GetCaption(), "Columns\u2026");

    int shown = 0;
    chooser->OnShow = [&](TObject* Sender) {
        ++shown;
        // The chooser is modal, so it is given a result as soon as it shows. Otherwise the test
        // would wait for a user.
        static_cast<TVeskDBColumnsForm*>(Sender)->SetModalResult(mrCancel);
    };
    // One opening comes from the filler button and one from the title menu, which makes two.
    f.Grid->OnFillerClick(f.Grid);
    menu->GetItems()->GetItem(0)->OnClick(menu->GetItems()->GetItem(0));
    EXPECT_EQ(shown, 2);

    // A grid whose filler button has a menu of its own gets the entry there, last.
    TGridFixture g;
    TPopupMenu* filler = demo::BuildFillerMenu(g.Grid);
    const int items = filler->GetItems()->GetCount();
    // The copied handler still refers to the same counter, so an opening from the second grid
    // raises it to 3.
    demo::AttachColumnChooser(g.Grid)->OnShow = chooser->OnShow;
    // Two items are added and the entry is the second: a menu of 5 grows to 7, with the entry at
    // index 6.
    ASSERT_EQ(filler->GetItems()->GetCount(), items + 2);
    TMenuItem* entry = filler->GetItems()->GetItem(items + 1);
    EXPECT_EQ(entry->GetCaption(), "Columns\u2026");
    entry->OnClick(entry);
    EXPECT_EQ(shown, 3);
    // The default columns became the grid's own, so a re-opened query keeps the user's choice.
    EXPECT_EQ(f.Grid->GetColumns()->GetState(), csCustomized);
    // Column 3 has the very menu found on column 0, so the titles share one menu object.
    EXPECT_EQ(f.Grid->GetColumns()->GetColumn(3)->GetTitle()->GetPopupMenu(), menu);
}

}  // namespace
}  // namespace vesk::test
