// What the grid benchmark and its peer share: the sample database and peak memory.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "apps/vesk-demo/SampleDatabase.h"

namespace vesk::bench {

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
