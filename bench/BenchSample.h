// What the grid benchmark and its peer share: the sample database and peak memory.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "apps/vesk-demo/SampleDatabase.h"

namespace vesk::bench {

// The window both programs show, and the statements they open.
constexpr int kWindowWidth = 1000, kWindowHeight = 700;
constexpr const char* kWholeTable = "SELECT * FROM orders";
constexpr const char* kFiltered = "SELECT * FROM orders WHERE paid = 1";
constexpr const char* kOrdered = "SELECT * FROM orders ORDER BY city";
// The statement of a benchmark's argument: 0 the whole table, 1 filtered, 2 ordered.
inline const char* Statement(long Kind) { return Kind == 1 ? kFiltered : Kind == 2 ? kOrdered : kWholeTable; }

// What the grid shows of the orders table by default, given to the table view too, so that both
// paint the same rows and columns: its row height (no word wrap), its indicator column and the
// widths of its columns. A row of the grid is 17 px and its 1 px line; a section of the view
// holds its line.
constexpr int kRowHeight = 18;
constexpr int kTitleHeight = 18;
constexpr int kDataAreaHeight = 661;  // the grid's client height less its title row
constexpr int kIndicatorWidth = 11;
constexpr int kColumnWidths[] = {109, 284, 214, 74, 74, 39, 74, 144};

// Rows of the orders sample (VESK_BENCH_ROWS, 1,000,000 when unset).
inline int Rows() {
    const char* v = std::getenv("VESK_BENCH_ROWS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1000000;
}

// The orders sample with Rows() rows, made once and cached.
inline const std::string& Database() {
    static const std::string path = demo::EnsureSampleDatabase(demo::SampleDatabasePath(Rows()), Rows());
    return path;
}

// The PostgreSQL server to measure on instead of the SQLite sample (VESK_BENCH_PG, a libpq
// connection string such as scripts/pg-sample prints; "" for the SQLite sample). The server
// holds the same orders table.
inline std::string PgConnInfo() {
    const char* v = std::getenv("VESK_BENCH_PG");
    return v ? v : "";
}

// Peak resident memory of the process so far, in MB.
inline double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace vesk::bench
