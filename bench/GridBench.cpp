// The grid over the orders sample (1,000,000 rows by default, VESK_BENCH_ROWS to change) in a
// 1000×700 window, offscreen. bench/peers/PeerBench does the same steps on Qt's table view, and
// bench/compare sets the two side by side: the first open in a fresh process (the whole table,
// a WHERE, an ORDER BY), re-opening, re-sorting, going to the last record, one-row scrolling near
// the top and near the end, a full repaint, select all, and continuous scrolling by wheel and by
// a held arrow key. Every step ends by the frame rule of bench/FrameRule.h.
// With VESK_BENCH_PG set, the same over the orders table on a PostgreSQL server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchSample.h"
#include "bench/FrameRule.h"
#include "platform/Platform.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "platform/qt/QtInput.h"
#include "runtime/VeskDBGrids.h"

using namespace vesk;

namespace {

using vesk::bench::Database;
using vesk::bench::PeakMegabytes;

struct TGridFrame {
    TForm* Form;
    TDataSet* Query;
    TStrings* Sql;
    TDataSource* Source;
    TVeskDBGrid* Grid;

    explicit TGridFrame(const char* Statement = vesk::bench::kWholeTable) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application->Initialize(0, nullptr);
        Form = new TForm(Application);
        Form->SetBounds(0, 0, vesk::bench::kWindowWidth, vesk::bench::kWindowHeight);
        if (const std::string pg = vesk::bench::PgConnInfo(); !pg.empty()) {
            auto* q = new TPgQuery(Form);
            q->SetConnectionString(pg);
            Query = q;
            Sql = q->GetSQL();
        } else {
            auto* q = new TSQLiteQuery(Form);
            q->SetDatabase(Database());
            Query = q;
            Sql = q->GetSQL();
        }
        Sql->SetText(Statement);
        Source = new TDataSource(Form);
        Source->SetDataSet(Query);
        Grid = new TVeskDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetDataSource(Source);
        Form->Show();
        Frame();
    }
    ~TGridFrame() { delete Form; }
    void Frame() {
        vesk::bench::WaitFrame([] { Application->ProcessMessages(); });
    }
    void Open() {
        Query->Open();
        Frame();
    }
    void Scroll(bool Down) {
        Grid->Perform(WM_VSCROLL, Down ? SB_LINEDOWN : SB_LINEUP, 0);
        Frame();
    }
    void Report(benchmark::State& state) {
        state.counters["peak_MB"] = PeakMegabytes();
        state.counters["rows_on_screen"] = Grid->GetVisibleRowCount();
        state.counters["cols_on_screen"] = Grid->GetVisibleColCount();
        vesk::bench::ReportMissed(state);
    }
};

// In a fresh process: connecting, reading the result's first rows, the first frame.
void BM_FirstOpen(benchmark::State& state) {
    TGridFrame f(vesk::bench::Statement(state.range(0)));
    for (auto _ : state) f.Open();
    f.Report(state);
}
BENCHMARK(BM_FirstOpen)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"query"})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReOpen(benchmark::State& state) {
    TGridFrame f(vesk::bench::Statement(state.range(0)));
    f.Open();
    for (auto _ : state) {
        f.Query->Close();
        f.Open();
    }
    f.Report(state);
}
BENCHMARK(BM_ReOpen)->Arg(0)->Arg(1)->ArgNames({"query"})->Unit(benchmark::kMillisecond);

void BM_ResortToFrame(benchmark::State& state) {
    TGridFrame f;
    f.Open();
    bool descending = false;
    for (auto _ : state) {
        f.Query->Close();
        ModifyOrderFields(f.Sql, descending ? "city DESC" : "city");
        descending = !descending;
        f.Open();
    }
    f.Report(state);
}
BENCHMARK(BM_ResortToFrame)->Unit(benchmark::kMillisecond);

// From a freshly opened result to the frame of its last record.
void BM_LastToFrame(benchmark::State& state) {
    TGridFrame f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Query->Close();
        f.Open();
        state.ResumeTiming();
        f.Query->Last();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_LastToFrame)->Unit(benchmark::kMillisecond);

// Out of line, so that a profiler can count the steps alone:
//   valgrind --tool=callgrind --toggle-collect='*ScrollStep*' GridBench --benchmark_filter=ScrollOneRow
__attribute__((noinline)) void ScrollStep(TGridFrame& f, bool down) { f.Scroll(down); }

// One row a step through the scroll bar's arrows, down and up in turn.
void BM_ScrollOneRow(benchmark::State& state) {
    TGridFrame f;
    f.Open();
    const bool nearEnd = state.range(0) != 0;
    if (nearEnd) {
        f.Query->Last();
        f.Frame();
    }
    bool down = !nearEnd;
    for (auto _ : state) {
        ScrollStep(f, down);
        down = !down;
    }
    f.Report(state);
}
BENCHMARK(BM_ScrollOneRow)->Arg(0)->Arg(1)->ArgNames({"near_end"})->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    TGridFrame f;
    f.Open();
    for (auto _ : state) {
        f.Grid->Invalidate();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_SelectAll(benchmark::State& state) {
    TGridFrame f;
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    f.Open();
    for (auto _ : state) {
        f.Grid->SelectAll();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// A wheel turned on, one notch a frame, from the top.
void BM_WheelScroll(benchmark::State& state) {
    TGridFrame f;
    f.Open();
    const TPoint at(f.Grid->GetClientWidth() / 2, f.Grid->GetClientHeight() / 2);
    vesk::bench::TimeFrames(
        state, vesk::bench::kContinuousSteps, [&](int) { SimulateWheel(f.Grid->GetHandle(), at, -120); },
        [] { Application->ProcessMessages(); });
    f.Report(state);
}
BENCHMARK(BM_WheelScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

// The down arrow held: the current row walks to the bottom, then every repeat scrolls a row.
void BM_HeldArrow(benchmark::State& state) {
    TGridFrame f;
    f.Open();
    f.Grid->SetFocus();
    vesk::bench::TimeFrames(
        state, vesk::bench::kContinuousSteps, [&](int) { SimulateKey(f.Grid->GetHandle(), VK_DOWN, ""); },
        [] { Application->ProcessMessages(); });
    f.Report(state);
}
BENCHMARK(BM_HeldArrow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
