// vesk-demo: a TVeskDBGrid over a SQLite database or a PostgreSQL server.
//
//   vesk-demo                           the generated "orders" sample (100,000 rows, cached)
//   vesk-demo --rows N                  a sample with N rows
//   vesk-demo --db FILE --sql "SELECT …"  any SQLite database
//   vesk-demo --pg CONNINFO [--sql …]   a PostgreSQL server (scripts/pg-sample starts one)
//   vesk-demo --screenshot FILE.png     renders offscreen into a PNG and exits
//   vesk-demo --reset-layout            starts with the default columns, not the saved layout
//   vesk-demo --form FILE.vfm           runs a form saved by vesk-designer
//
// Clicking a title sorts (Ctrl adds a column): the grid's order text goes into the query's
// ORDER BY clause and the query is reopened on the same record. The filler cell and the titles'
// pop-up menu open the column chooser; the column layout is saved on closing (DemoLayouts.cpp).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "apps/vesk-demo/DemoExport.h"
#include "apps/vesk-demo/DemoHelp.h"
#include "apps/vesk-demo/DemoLayouts.h"
#include "apps/vesk-demo/FillerMenu.h"
#include "apps/vesk-demo/FormRunner.h"
#include "apps/vesk-demo/QueryOrder.h"
#include "apps/vesk-demo/SampleDatabase.h"
#include "apps/vesk-demo/StatusLine.h"
#include "platform/Platform.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/VeskDBGrids.h"

using namespace vesk;

namespace {

struct TOptions {
    int Rows = 100000;
    std::string Database;
    std::string Pg;  // a libpq connection string
    std::string Sql;
    std::string Screenshot;
    bool ResetLayout = false;
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr, "vesk-demo: %s\n%s(vesk-demo --help says more)\n", why, demo::kUsage);
    std::exit(2);
}

TOptions ParseArguments(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--rows") {
            int n = 0;
            if (!TryStrToInt(value(), n) || n < 1 || n > 50000000) Usage("--rows takes a number from 1 to 50000000");
            o.Rows = n;
        } else if (a == "--db") {
            o.Database = value();
        } else if (a == "--pg") {
            o.Pg = value();
        } else if (a == "--sql") {
            o.Sql = value();
        } else if (a == "--screenshot") {
            o.Screenshot = value();
        } else if (a == "--reset-layout") {
            o.ResetLayout = true;
        } else if (a == "--help" || a == "-h") {
            demo::PrintHelp(stdout);
            std::exit(0);
        } else {
            Usage(("unknown argument " + a).c_str());
        }
    }
    if (!o.Sql.empty() && o.Database.empty() && o.Pg.empty()) Usage("--sql needs --db or --pg");
    if (!o.Database.empty() && !o.Pg.empty()) Usage("give --db or --pg, not both");
    return o;
}

bool HaveDisplay() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The orders sample shows what the grid does: header rows over grouped titles, a fixed column,
// row numbers, right-aligned amounts and check boxes for the paid flag.
void SetUpOrderColumns(TVeskDBGrid* Grid) {
    struct TColumnSpec {
        const char* Field;
        const char* Caption;
        const char* Header;
        int Width;
    };
    static const TColumnSpec specs[] = {
        {"id", "Order", "", 56},          {"customer", "Name", "Customer", 150},
        {"city", "City", "Customer", 96}, {"ordered", "Date", "Order", 84},
        {"amount", "Amount", "Order", 84}, {"paid", "Paid", "Order|Payment", 44},
        {"status", "Status", "Order|Payment", 78}, {"note", "Note", "", 260},
    };
    TVeskDBGridColumns* cols = Grid->GetColumns();
    TUpdateGuard<TCollection> update(*cols);
    cols->Clear();
    TVeskColumn* number = cols->Add();
    number->SetAutoNumber(true);
    number->SetFieldName("id");
    number->GetTitle()->SetCaption("#");
    number->SetWidth(56);
    number->SetAlignment(taRightJustify);
    number->SetReadOnly(true);
    for (const TColumnSpec& s : specs) {
        TVeskColumn* c = cols->Add();
        c->SetFieldName(s.Field);
        c->GetTitle()->SetCaption(s.Caption);
        c->GetTitle()->SetHeader(s.Header);
        c->SetWidth(s.Width);
    }
    cols->GetColumn(5)->SetAlignment(taRightJustify);
    cols->GetColumn(6)->SetCheckBox(true);
}

class TDemo {
public:
    explicit TDemo(const TOptions& Options) {
        Form = new TForm(Application);
        Form->SetBounds(80, 80, 1000, 640);
        if (!Options.Pg.empty()) {
            auto* pg = new TPgQuery(Form);
            pg->SetConnectionString(Options.Pg);
            Query = pg;
            Sql = pg->GetSQL();
            Where = Options.Pg;
        } else {
            auto* sqlite = new TSQLiteQuery(Form);
            sqlite->SetDatabase(Options.Database.empty()
                                    ? demo::EnsureSampleDatabase(demo::SampleDatabasePath(Options.Rows), Options.Rows)
                                    : Options.Database);
            Query = sqlite;
            Sql = sqlite->GetSQL();
            Where = sqlite->GetDatabase();
        }
        Source = new TDataSource(Form);
        Source->SetDataSet(Query);
        Grid = new TVeskDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetOptions(Grid->GetOptions() + dgMultiSelect);
        Grid->OnOrderChanged = [this](TObject*) { Resort(); };
        // cut notes and titles explain themselves on hovering
        Grid->SetShowHint(true);

        if (!Options.Pg.empty()) {
            Sql->SetText(Options.Sql.empty() ? "SELECT * FROM orders" : Options.Sql);
            Form->SetCaption("Vesk Grid — PostgreSQL");
        } else if (Options.Database.empty()) {
            Sql->SetText("SELECT * FROM orders");
            Form->SetCaption(Format("Vesk Grid — %d orders", Options.Rows));
            Grid->SetTitleLinesCount(1);
            SetUpOrderColumns(Grid);
            Grid->SetFixedCols(2);  // the row number and the order id stay when scrolling across
        } else {
            Sql->SetText(Options.Sql.empty() ? "SELECT * FROM sqlite_master" : Options.Sql);
            Form->SetCaption("Vesk Grid — " + Options.Database);
        }
        Grid->SetDataSource(Source);
        Sample = Options.Database.empty() && Options.Pg.empty();
        Query->AfterOpen = [this](TDataSet*) { LimitTextWidths(); };
        Query->Open();
        demo::ShowQueryOrder(Grid, Sql);
        demo::AttachStatusLine(Form, Source, Query, Grid);
        demo::BuildFillerMenu(Grid);
        demo::AttachColumnChooser(Grid);
        demo::AttachCsvExport(Grid);
        // a picture shows the defaults, whatever the user saved
        if (Options.Screenshot.empty()) LayoutPath = demo::LayoutFilePath(Where, Sql->GetText());
        if (!Options.ResetLayout) demo::RestoreLayout(Grid, LayoutPath);
    }

    // Text columns declared hundreds of characters wide would push the rest off screen; the
    // tooltip and the editor still show the whole text.
    void LimitTextWidths() {
        for (int i = 0; i < Query->GetFields()->GetCount(); ++i) {
            TField* f = Query->GetFields()->GetField(i);
            if (f->GetDisplayWidth() > 40) f->SetDisplayWidth(40);
        }
    }

    // Rewrites the ORDER BY clause from the grid's markers and reopens on the same record. The
    // grid sees the query close and open again: default columns are rebuilt and take their sort
    // markers back from the order text.
    // A refused order text or a failing statement is shown (the handler's exception reaches the
    // application) and the query stays open with its previous SQL.
    void Resort() { ReorderDataSet(Query, Sql, Grid->GetOrderFields()); }

    bool Sample = false;
    std::string LayoutPath;
    TForm* Form;
    TDataSet* Query;
    TStrings* Sql;  // the query's statement, which sorting rewrites
    String Where;   // the database file or the server's connection string
    TDataSource* Source;
    TVeskDBGrid* Grid;
};

}  // namespace

int main(int argc, char** argv) {
    if (IsFormRun(argc, argv)) return RunForm(argc, argv);
    const TOptions options = ParseArguments(argc, argv);
    const bool shot = !options.Screenshot.empty();
    if (shot) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!shot && !HaveDisplay()) {
        std::fprintf(stderr,
                     "vesk-demo: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run it on a desktop, under Xvfb (xvfb-run scripts/demo), or make a picture instead:\n"
                     "  scripts/demo --screenshot demo.png\n");
        return 1;
    }
    Application->Initialize(argc, argv);
    // Without a display nobody could close a message box: errors go to standard error instead.
    bool failed = false;
    if (shot)
        Application->OnException = [&failed](TObject*, const std::exception& e) {
            std::fprintf(stderr, "vesk-demo: %s\n", e.what());
            failed = true;
        };
    try {
        TDemo demo(options);
        Application->SetMainForm(demo.Form);
        demo.Form->Show();
        if (!shot) {
            const int code = Application->Run();
            demo::SaveLayout(demo.Grid, demo.LayoutPath);
            return code;
        }
        Application->ProcessMessages();
        if (demo.Sample) demo.Grid->GetColumns()->GetColumn(4)->GetTitle()->ToggleMarker(true);
        demo.Query->MoveBy(3);
        Application->ProcessMessages();
        TBitmap bitmap;
        bitmap.SetImage(CaptureWindowImage(demo.Form->GetHandle()));
        bitmap.SaveToFile(options.Screenshot);
        std::printf("%s: %dx%d\n", options.Screenshot.c_str(), bitmap.GetWidth(), bitmap.GetHeight());
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        if (shot) {
            std::fprintf(stderr, "vesk-demo: %s\n", e.what());
            return 1;
        }
        ShowMessage(e.what());
        return 1;
    }
}
