// Multi-selection over a 1,000,000-row table in a SQLite file: the grid's SelectAll over the
// whole query, and the bookmark list's Find on that selection (a fresh bookmark each time: the
// binary search; the same bookmark again: the one-entry cache). Medians of repeated runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/Platform.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "runtime/VeskDBGrids.h"

using namespace vesk;

namespace {

// Measures selecting a whole table and finding bookmarks in that selection, on one form kept for
// the entire run. DatabaseFile generates the table, TSelectionFixture shows it in a
// multi-selection grid, and the selection stays in the grid from one benchmark to the next. Probes
// takes its bookmarks from that selection and makes it first when it is not there, so the find
// benchmarks also work when run alone. They report comparisons as the growth of the list's running
// counter per iteration. kRows must equal the LIMIT of the INSERT.
constexpr int kRows = 1000000;

const std::string& DatabaseFile() {
    static const std::string file = [] {
        const std::string f =
            (std::filesystem::temp_directory_path() / ("vesk-selection-" + std::to_string(getpid()) + ".db")).string();
        // Clears a file left under the same process id, on which CREATE TABLE would fail.
        std::filesystem::remove(f);
        TSQLiteQuery q(nullptr);
        q.SetDatabase(f);
        q.SetCreateIfMissing(true);
        q.ExecSQL(
            "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(20), qty INTEGER);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 1000000) "
            "INSERT INTO big SELECT x, 'name ' || x, 'city ' || (x % 1000), x % 97 FROM c;");
        std::atexit([] { std::filesystem::remove(DatabaseFile()); });
        return f;
    }();
    return file;
}

// A shown form with a multi-selection grid over the whole table.
struct TSelectionFixture {
    // Members are initialized in the order they are declared, so Form must stay first: the three
    // below take it as their owner.
    TForm* Form = new TForm(Application);
    TSQLiteQuery* Query = new TSQLiteQuery(Form);
    TDataSource* Source = new TDataSource(Form);
    TVeskDBGrid* Grid = new TVeskDBGrid(Form);

    TSelectionFixture() {
        Form->SetBounds(0, 0, 800, 600);
        Query->SetDatabase(DatabaseFile());
        Query->GetSQL()->SetText("SELECT * FROM big");
        Source->SetDataSet(Query);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetOptions(Grid->GetOptions() + dgMultiSelect);
        Grid->SetDataSource(Source);
        Query->Open();
        Form->Show();
        Application->ProcessMessages();
    }
    ~TSelectionFixture() { delete Form; }
};

// The fixture is created on first use, after main has initialized Application, and is never
// deleted, so no form is torn down while the program's statics are being destroyed.
TSelectionFixture& Fixture() {
    static TSelectionFixture* f = new TSelectionFixture();
    return *f;
}

void BM_SelectAll(benchmark::State& state) {
    TSelectionFixture& f = Fixture();
    for (auto _ : state) {
        f.Grid->SelectAll();
        benchmark::DoNotOptimize(f.Grid->GetBookmarks()->GetCount());
    }
    // A partial selection would give a flattering time, so the run is marked as an error instead.
    if (f.Grid->GetBookmarks()->GetCount() != kRows) state.SkipWithError("not every row was selected");
    state.counters["rows"] = f.Grid->GetBookmarks()->GetCount();
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Bookmarks of rows spread over the table, taken once.
const std::vector<String>& Probes() {
    static const std::vector<String> probes = [] {
        TSelectionFixture& f = Fixture();
        if (f.Grid->GetBookmarks()->GetCount() != kRows) f.Grid->SelectAll();
        // The fixed seed picks the same rows in every run, which keeps results comparable.
        std::mt19937 random(7);
        std::vector<String> v;
        for (int i = 0; i < 4096; ++i)
            v.push_back(f.Grid->GetBookmarks()->GetItem(static_cast<int>(random() % kRows)));
        return v;
    }();
    return probes;
}

void BM_FindSearch(benchmark::State& state) {
    TSelectionFixture& f = Fixture();
    // Fetched before the loop, because the first call may have to select the whole table.
    const std::vector<String>& probes = Probes();
    TVeskBookmarkList* marks = f.Grid->GetBookmarks();
    size_t i = 0;
    // The counter keeps running across benchmarks, so only its growth from here counts. A binary
    // search over 1,000,000 bookmarks should need about 20 comparisons per Find.
    const int64_t before = marks->GetCompareCount();
    for (auto _ : state) {
        int index;
        // The mask wraps the index at the 4096 probes, so i = 4096 reads probe 0 again. It works
        // because 4096 is a power of two and must change together with the size in Probes.
        benchmark::DoNotOptimize(marks->Find(probes[i++ & 4095], index));
    }
    state.counters["compares"] =
        benchmark::Counter(static_cast<double>(marks->GetCompareCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindSearch)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindCached(benchmark::State& state) {
    TSelectionFixture& f = Fixture();
    const String probe = Probes()[0];
    TVeskBookmarkList* marks = f.Grid->GetBookmarks();
    int index;
    // This untimed Find fills the one-entry cache. The counter is read after it, so its
    // comparisons are left out.
    marks->Find(probe, index);
    const int64_t before = marks->GetCompareCount();
    for (auto _ : state) benchmark::DoNotOptimize(marks->Find(probe, index));
    state.counters["compares"] =
        benchmark::Counter(static_cast<double>(marks->GetCompareCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindCached)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The platform variable has to be set before Application->Initialize reads it. An argument that
// the benchmark library does not know ends the program with code 1 before the table is generated.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
