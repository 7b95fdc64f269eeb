// Data access on a 1,000,000-row table of 8 columns in a SQLite file: opening to the first
// record, Last, RecNo := 500000 and one MoveBy(1) with a 40-record buffer window, walking every
// record with Next, the grid's counting moves (MoveBy to either end), Locate by id in a result
// ordered by another column, the first bookmark found after a re-sort, and the memory a key
// set costs per row.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/db/DB.h"
#include "platform/db/datasets/SQLiteQuery.h"

using namespace vesk;

namespace {

constexpr int kRows = 1000000;

// Large blocks always come fresh from the system, so that resident memory shows what a result
// really holds rather than what earlier work left in the heap.
const bool kFixedMmapThreshold = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
constexpr int kWindow = 40;

const std::string& DatabaseFile() {
    static const std::string file = [] {
        const std::string f = (std::filesystem::temp_directory_path() / ("vesk-bench-" + std::to_string(getpid()) + ".db")).string();
        std::filesystem::remove(f);
        TSQLiteQuery q(nullptr);
        q.SetDatabase(f);
        q.SetCreateIfMissing(true);
        q.ExecSQL(
            "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(20), qty INTEGER, "
            "price REAL, born DATE, active BOOLEAN, notes TEXT);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 1000000) "
            "INSERT INTO big SELECT x, 'name ' || x, 'city ' || (x % 1000), x % 97, x * 0.25, "
            "date('2000-01-01', '+' || (x % 9000) || ' days'), x % 2, 'note for row ' || x FROM c;");
        std::atexit([] { std::filesystem::remove(DatabaseFile()); });
        return f;
    }();
    return file;
}

// Keeps a 40-record window, as a grid showing 40 rows does.
struct TWindowLink : TDataLink {};

struct TFixture {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TSQLiteQuery* query = new TSQLiteQuery(owner.get());
    TDataSource* source = new TDataSource(owner.get());
    TWindowLink link;
    explicit TFixture(const String& sql) {
        query->SetDatabase(DatabaseFile());
        query->GetSQL()->SetText(sql);
        source->SetDataSet(query);
        link.SetBufferCount(kWindow);
        link.SetDataSource(source);
    }
    ~TFixture() { link.SetDataSource(nullptr); }
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_OpenToFirstRecord(benchmark::State& state, const char* sql) {
    TFixture f(sql);
    for (auto _ : state) {
        f.query->Open();
        benchmark::DoNotOptimize(f.query->GetFields()->GetField(0)->GetAsInteger());
        state.PauseTiming();
        f.query->Close();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenToFirstRecord, table_order, "SELECT * FROM big")->Unit(benchmark::kMillisecond);

// The first opening on a new connection: nothing is known of the table yet.
void BM_OpenOnANewConnection(benchmark::State& state) {
    TFixture f("SELECT * FROM big");
    for (auto _ : state) {
        f.query->Open();
        benchmark::DoNotOptimize(f.query->GetFields()->GetField(0)->GetAsInteger());
        state.PauseTiming();
        f.query->Close();
        f.query->SetDatabase(String());
        f.query->SetDatabase(DatabaseFile());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOnANewConnection)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstRecord, order_by_city, "SELECT * FROM big ORDER BY city, id")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstRecord, temp_table_aggregate,
                  "SELECT id, name, city, qty, price, born, active, notes || '' AS notes FROM big")
    ->Unit(benchmark::kMillisecond);

void BM_Last(benchmark::State& state) {
    TFixture f("SELECT * FROM big");
    f.query->Open();
    for (auto _ : state) {
        f.query->Last();
        benchmark::DoNotOptimize(f.query->GetRecNo());
        state.PauseTiming();
        f.query->First();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Last)->Unit(benchmark::kMicrosecond);

void BM_RecNoMiddle(benchmark::State& state) {
    TFixture f("SELECT * FROM big");
    f.query->Open();
    for (auto _ : state) {
        f.query->SetRecNo(500000);
        benchmark::DoNotOptimize(f.query->GetRecNo());
        state.PauseTiming();
        f.query->First();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecNoMiddle)->Unit(benchmark::kMicrosecond);

void BM_MoveByOneBeyondTheWindow(benchmark::State& state) {
    TFixture f("SELECT * FROM big");
    f.query->Open();
    f.query->SetRecNo(500000);
    f.link.MoveBy(kWindow);  // to the bottom row: every further step fetches one row
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.link.MoveBy(1));
        if (f.query->GetRecNo() > kRows - 10) {
            state.PauseTiming();
            f.query->SetRecNo(500000);
            f.link.MoveBy(kWindow);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MoveByOneBeyondTheWindow)->Unit(benchmark::kMicrosecond);

// First, then Next until EOF, reading each record's bookmark (what selecting every row does).
void BM_WalkEveryRecord(benchmark::State& state, const char* sql) {
    TFixture f(sql);
    f.query->Open();
    int64_t rows = 0;
    for (auto _ : state) {
        f.query->First();
        while (!f.query->GetEOF()) {
            benchmark::DoNotOptimize(f.query->GetBookmark());
            f.query->Next();
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK_CAPTURE(BM_WalkEveryRecord, table_order, "SELECT * FROM big")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkEveryRecord, order_by_city, "SELECT * FROM big ORDER BY city, id")->Unit(benchmark::kMillisecond);

// MoveBy(-MaxInt) then MoveBy(MaxInt) from the middle, as forced sequence numbering counts.
void BM_MoveToBothEnds(benchmark::State& state) {
    TFixture f("SELECT * FROM big");
    f.query->Open();
    for (auto _ : state) {
        f.query->SetRecNo(kRows / 2);
        benchmark::DoNotOptimize(f.query->MoveBy(-2147483647));
        benchmark::DoNotOptimize(f.query->MoveBy(2147483647));
    }
}
BENCHMARK(BM_MoveToBothEnds)->Unit(benchmark::kMicrosecond);

// Finding a record again by its id after the result was re-sorted.
void BM_LocateByIdAfterResort(benchmark::State& state) {
    TFixture f("SELECT * FROM big ORDER BY city, id");
    f.query->Open();
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.query->Locate("id", id, TLocateOptions()));
        id = id * 7919 % kRows + 1;
    }
}
BENCHMARK(BM_LocateByIdAfterResort)->Unit(benchmark::kMicrosecond);

// The first bookmark asked for far from the cursor in a freshly re-sorted result (the grid's
// first wheel notch or selection check after a re-sort): the key set is read whole beforehand.
void BM_FirstBookmarkAfterResort(benchmark::State& state) {
    TFixture f("SELECT * FROM big ORDER BY city, id");
    f.query->Open();
    f.query->Last();
    const TBookmarkStr last = f.query->GetBookmarkStr();  // the farthest from the first record
    for (auto _ : state) {
        state.PauseTiming();
        f.query->Close();
        f.query->Open();
        benchmark::DoNotOptimize(f.query->GetRecordCount());
        state.ResumeTiming();
        f.query->GotoBookmark(last);
    }
}
BENCHMARK(BM_FirstBookmarkAfterResort)->Iterations(5)->Unit(benchmark::kMillisecond);

// Resident memory an open result adds, per row of the result.
void BM_MemoryPerRow(benchmark::State& state, const char* sql) {
    TFixture f(sql);
    double perRow = 0;
    for (auto _ : state) {
        malloc_trim(0);  // what earlier work freed must not be counted as reused
        const long before = ResidentBytes();
        f.query->Open();
        const long after = ResidentBytes();
        perRow = static_cast<double>(after - before) / f.query->GetRecordCount();
        state.PauseTiming();
        f.query->Close();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = perRow;
}
BENCHMARK_CAPTURE(BM_MemoryPerRow, key_set, "SELECT * FROM big")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryPerRow, key_set_ordered, "SELECT * FROM big ORDER BY city, id")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryPerRow, temp_table, "SELECT id, name || '' AS name FROM big")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
