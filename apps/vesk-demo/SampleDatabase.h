// The demo's sample database: an "orders" table made by a deterministic generator, so that
// every run (and every machine) shows the same data.
#pragma once

#include <string>

namespace vesk::demo {

// Folder of the cached samples: $XDG_CACHE_HOME/vesk-grid, else ~/.cache/vesk-grid.
std::string SampleDatabaseFolder();
// Path of the cached sample with Rows rows (in that folder, made when missing).
std::string SampleDatabasePath(int Rows);

// Creates the database at Path with Rows orders unless a complete one is already there; answers
// Path. Throws std::runtime_error with SQLite's message on failure.
std::string EnsureSampleDatabase(const std::string& Path, int Rows);

}  // namespace vesk::demo
