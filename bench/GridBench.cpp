// The grid over the orders sample (1,000,000 rows by default, VESK_BENCH_ROWS to change) in a
// 1000×700 window, offscreen: opening to the first painted frame, Last, scrolling by one row near
// the top and near the end, a page scroll, a full repaint, re-sorting through ORDER BY, and the
// record count of forced sequence numbering. Every step ends when the frame is painted.
// With VESK_BENCH_PG set, the same over the orders table on a PostgreSQL server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchSample.h"
#include "platform/Platform.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "runtime/VeskDBGrids.h"

using namespace vesk;

namespace {

using vesk::bench::Database;
using vesk::bench::PeakMegabytes;

void Report(benchmark::State& state) { state.counters["peak_MB"] = PeakMegabytes(); }

struct TGridFrame {
    TForm* Form;
    TDataSet* Query;
    TStrings* Sql;
    TDataSource* Source;
    TVeskDBGrid* Grid;

    TGridFrame() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application->Initialize(0, nullptr);
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 1000, 700);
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
        Sql->SetText("SELECT * FROM orders");
        Source = new TDataSource(Form);
        Source->SetDataSet(Query);
        Grid = new TVeskDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetDataSource(Source);
        Form->Show();
    }
    ~TGridFrame() { delete Form; }
    void Paint() { Application->ProcessMessages(); }
};

void BM_OpenToFirstFrame(benchmark::State& state) {
    TGridFrame f;
    for (auto _ : state) {
        f.Query->Close();
        f.Query->Open();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LastToFrame(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    for (auto _ : state) {
        f.Query->First();
        f.Paint();
        f.Query->Last();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_LastToFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    const bool nearEnd = state.range(0) != 0;
    if (nearEnd) f.Query->Last();
    else f.Query->MoveBy(f.Grid->GetVisibleRowCount());
    f.Paint();
    for (auto _ : state) {
        // alternate so the window really moves every time
        if (nearEnd) f.Query->MoveBy(-f.Grid->GetVisibleRowCount());
        f.Query->MoveBy(nearEnd ? f.Grid->GetVisibleRowCount() : 1);
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_ScrollOneRow)->Arg(0)->Arg(1)->ArgNames({"near_end"})->Unit(benchmark::kMicrosecond);

void BM_PageScroll(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    for (auto _ : state) {
        f.Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    for (auto _ : state) {
        f.Grid->Invalidate();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ResortToFrame(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    bool descending = false;
    for (auto _ : state) {
        f.Query->Close();
        ModifyOrderFields(f.Sql, descending ? "city DESC" : "city");
        descending = !descending;
        f.Query->Open();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_ResortToFrame)->Unit(benchmark::kMillisecond);

void BM_ForcedSequenceCount(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Paint();
    for (auto _ : state) {
        f.Grid->SetOptions(f.Grid->GetOptions() + dgForceSequence);
        f.Grid->SetOptions(f.Grid->GetOptions() - dgForceSequence);
    }
    Report(state);
}
BENCHMARK(BM_ForcedSequenceCount)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
    TGridFrame f;
    f.Query->Open();
    f.Grid->SetOptions(f.Grid->GetOptions() + dgMultiSelect);
    f.Paint();
    for (auto _ : state) {
        f.Grid->SelectAll();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
