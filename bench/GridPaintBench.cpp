// Painting a 1000 × 700 grid (about 40 rows × 10 columns) over a TSQLiteQuery on a generated
// 20,000-row SQLite file: a full repaint, a one-row scroll (ScrollWindowEx plus the uncovered
// row), and the text drawing of the same 400 cells alone, whose ratio to the full repaint is the
// share of painting time spent in text. Medians of 9 repetitions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "runtime/VeskDBGrids.h"

using namespace vesk;

namespace {

// Measures what painting the grid costs, on one form that all the benchmarks share. DatabaseFile
// writes a SQLite file on first use, TPaintFixture opens it in a grid and shows the form, and
// Fixture hands out that same instance, so each benchmark first returns to the first record and
// repaints. Painting is forced through Invalidate and Update, not through a pass of the event
// loop. The counting handlers must be removed again because the grid outlives the benchmark that
// set them. kRows has to equal the LIMIT in the INSERT statement.
constexpr int kRows = 20000;

const std::string& DatabaseFile() {
    static const std::string file = [] {
        // The process id in the name keeps two runs at the same time from sharing a file.
        const std::string f =
            (std::filesystem::temp_directory_path() / ("vesk-paint-bench-" + std::to_string(getpid()) + ".db")).string();
        // A file left by an earlier process with the same id would make CREATE TABLE fail.
        std::filesystem::remove(f);
        TSQLiteQuery q(nullptr);
        q.SetDatabase(f);
        q.SetCreateIfMissing(true);
        // Every value is computed from the row number, so each run paints the same data. Row 1000
        // gets 'Customer 23' (1000 % 977), 'City 91' (1000 % 101), qty 30 and price 250.
        q.ExecSQL(
            "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer VARCHAR(30), city VARCHAR(20), qty INTEGER, "
            "price REAL, placed DATE, paid BOOLEAN, status VARCHAR(12), amount REAL, notes VARCHAR(60));"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 20000) "
            "INSERT INTO orders SELECT x, 'Customer ' || (x % 977), 'City ' || (x % 101), x % 97, x * 0.25, "
            "date('2020-01-01', '+' || (x % 2000) || ' days'), x % 2, 'STATE' || (x % 5), x * 1.75, "
            "'a note for order ' || x || ' with some more words' FROM c;");
        std::atexit([] { std::filesystem::remove(DatabaseFile()); });
        return f;
    }();
    return file;
}

// The query, the data source and the grid are created with Form as their owner, which is why the
// destructor deletes Form alone.
struct TPaintFixture {
    TForm* Form;
    TSQLiteQuery* Query;
    TVeskDBGrid* Grid;
    TPaintFixture() {
        Application->Initialize(0, nullptr);
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 1020, 720);
        Query = new TSQLiteQuery(Form);
        Query->SetDatabase(DatabaseFile());
        Query->GetSQL()->SetText("SELECT * FROM orders ORDER BY id");
        auto* source = new TDataSource(Form);
        source->SetDataSet(Query);
        Grid = new TVeskDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 1000, 700);
        Grid->SetDataSource(source);
        Query->Open();
        Form->Show();
        Application->ProcessMessages();
        TVeskDBGridColumns* cols = Grid->GetColumns();
        // Runs after the query is open, because the loop reaches only the columns that exist by
        // now. Ten fields at 96 pixels take 960 of the grid's 1000, so they fit without scrolling
        // sideways.
        for (int i = 0; i < cols->GetCount(); ++i) cols->GetColumn(i)->SetWidth(96);
        Application->ProcessMessages();
    }
    ~TPaintFixture() { delete Form; }
    void Repaint() {
        Grid->Invalidate();
        Grid->Update();
    }
};

// Built on the first call and not at program start, so that main has set the Qt platform before
// Application is initialized.
TPaintFixture& Fixture() {
    static TPaintFixture f;
    return f;
}

void BM_FullRepaint(benchmark::State& state) {
    TPaintFixture& f = Fixture();
    f.Query->First();
    // One paint before the handler is set, so it is neither timed nor counted.
    f.Repaint();
    long cells = 0;
    // The handler holds a reference to the local cells, so it must be cleared before this function
    // returns.
    f.Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TVeskColumn*, TGridDrawState) { ++cells; };
    for (auto _ : state) f.Repaint();
    f.Grid->OnDrawColumnCell = nullptr;
    state.counters["cells/paint"] = double(cells) / double(state.iterations());
    state.counters["rows"] = f.Grid->GetVisibleRowCount();
    state.counters["cols"] = f.Grid->GetVisibleColCount();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The current record sits on the last visible row; Next scrolls the grid by one row.
void BM_ScrollOneRow(benchmark::State& state) {
    TPaintFixture& f = Fixture();
    // Puts the current record on the last visible row: with 40 rows in view, MoveBy(39) from the
    // first record makes the 40th current, and the following Next has to scroll.
    auto restart = [&] {
        f.Query->First();
        f.Repaint();
        f.Query->MoveBy(f.Grid->GetVisibleRowCount() - 1);
        f.Grid->Update();
    };
    restart();
    long cells = 0, steps = 0;
    f.Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TVeskColumn*, TGridDrawState) { ++cells; };
    for (auto _ : state) {
        ++steps;
        f.Query->Next();
        f.Grid->Update();
        // Starts over 100 records before the end of the table, so that Next always has a row to
        // scroll to. The timer is paused meanwhile, and the saved count drops the cells painted by
        // restart from cells/step.
        if (f.Query->GetRecNo() > kRows - 100) {
            state.PauseTiming();
            const long keep = cells;
            restart();
            cells = keep;
            state.ResumeTiming();
        }
    }
    f.Grid->OnDrawColumnCell = nullptr;
    state.counters["cells/step"] = steps ? double(cells) / double(steps) : 0;
}
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The text of the 400 cells in view, drawn through DrawCellText alone on a bitmap of the
// grid's size with the grid's font and colours.
void BM_CellTextOnly(benchmark::State& state) {
    TPaintFixture& f = Fixture();
    f.Query->First();
    f.Repaint();
    TVeskDBGrid* g = f.Grid;
    struct TCellText {
        TRect Rect;
        String Text;
        TAlignment Alignment;
    };
    std::vector<TCellText> cells;
    // The smaller of the two counts keeps c a valid index into the columns.
    const int rows = g->GetVisibleRowCount(), cols = std::min(g->GetVisibleColCount(), g->GetColumns()->GetCount());
    TDataLink* link = g->GetDataLink();
    const int active = link->GetActiveRecord();
    for (int r = 0; r < rows; ++r) {
        // Points the link at row r of its buffered records, so that the fields below give that
        // row's values while the dataset's own position stays put. The old value has to be put
        // back after the loop, since the grid paints from the same link.
        link->SetActiveRecord(r);
        for (int c = 0; c < cols; ++c) {
            TVeskColumn* col = g->GetColumns()->GetColumn(c);
            TRect rect = g->CellRect(g->DataToRawColumn(c), g->GetTitleOffset() + r);
            // Texts and rectangles are gathered before timing, so the loop below measures drawing
            // alone and no field formatting.
            cells.push_back({rect, col->GetField()->GetDisplayText(), col->GetAlignment()});
        }
    }
    link->SetActiveRecord(active);
    TBitmap target(1000, 700);
    TCanvas* canvas = target.GetCanvas();
    canvas->SetFont(g->GetFont());
    canvas->GetBrush()->SetColor(clWindow);
    for (auto _ : state)
        for (const TCellText& c : cells) DrawCellText(canvas, c.Rect, 2, 2, c.Text, c.Alignment, false, true, true, tvCenter);
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_CellTextOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

// The final 0 keeps a platform already set in the environment. The variable must be set before the
// first benchmark calls Fixture, which starts Application.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
