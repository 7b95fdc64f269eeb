// Sample generator: a small linear congruential generator drives every choice, so the same row
// count always gives the same database. The file is written under a temporary name and renamed
// when complete, so an interrupted run never leaves a half-filled sample behind.

#include "apps/vesk-demo/SampleDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vesk::demo {

namespace {

// The whole state is one 64-bit number, so a value depends on the seed and on how many draws came
// before it. Adding or removing a draw changes the data of the rows that follow.
class TRandom {
public:
    explicit TRandom(uint64_t seed) : FState(seed) {}
    uint32_t Next() {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 31 bits, giving 0 to 2147483647: with a modulus of 2^64 the low bits of
        // such a generator repeat after short periods.
        return static_cast<uint32_t>(FState >> 33);
    }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint64_t FState;
};

const char* const kFirstNames[] = {"Ada",   "Bruno", "Chloé", "Dmitri", "Elena", "Farid", "Grace", "Hiro",
                                   "Ines",  "Jonas", "Kavya", "Lars",   "Mei",   "Nadia", "Omar",  "Paula",
                                   "Quinn", "Rosa",  "Sven",  "Tariq",  "Uma",   "Viktor", "Wen",  "Yara", "Zoltán"};
const char* const kLastNames[] = {"Andersen", "Baptiste", "Castillo", "Dubois",  "Eriksen", "Fischer",
                                  "García",   "Hoffmann", "Ivanova",  "Jansen",  "Kowalski", "Lindqvist",
                                  "Moreau",   "Nakamura", "O'Brien",  "Petrov",  "Rossi",    "Schmidt",
                                  "Tanaka",   "Umarov",   "Varga",    "Weber",   "Yilmaz",   "Zhang"};
const char* const kCities[] = {"Amsterdam", "Barcelona", "Berlin", "Bologna", "Bordeaux", "Brno",   "Dublin",
                               "Gdańsk",    "Helsinki",  "Kraków", "Lisbon",  "Ljubljana", "Lyon",  "Malmö",
                               "Oslo",      "Porto",     "Riga",   "Seville", "Tallinn",  "Vienna", "Zürich"};
const char* const kStatuses[] = {"NEW", "PAID", "SHIPPED", "DONE", "RETURNED", "CANCELLED"};
const char* const kNoteWords[] = {"please", "deliver", "after", "five", "leave", "with", "neighbour", "fragile",
                                  "gift",   "wrap",    "call",  "before", "arrival", "invoice", "to", "office",
                                  "back",   "door",    "ring",  "twice", "express", "customer", "asked", "about",
                                  "discount", "next", "order", "pallet", "stairs", "no"};

// N is deduced from the array, so entries can be added to a list without changing a count
// elsewhere, though the generated data then changes.
template <size_t N>
const char* Pick(TRandom& r, const char* const (&items)[N]) {
    return items[r.Below(static_cast<int>(N))];
}

// The draw of 0 to 9 sets the length: 0 to 4 gives no note, 5 to 7 a note of 3 to 7 words, 8 and 9
// one of 25 to 64 words.
std::string MakeNote(TRandom& r) {
    const int kind = r.Below(10);
    if (kind < 5) return std::string();  // most orders have no note
    const int words = kind < 8 ? 3 + r.Below(5) : 25 + r.Below(40);  // sometimes a long one
    std::string note;
    for (int i = 0; i < words; ++i) {
        if (i) note += ' ';
        note += Pick(r, kNoteWords);
    }
    // Relies on the words in kNoteWords starting with a lowercase ASCII letter: 'p' becomes 'P'.
    // At least three words were added, so note[0] exists.
    note[0] = static_cast<char>(note[0] - 'a' + 'A');
    return note + ".";
}

// DONE and ROW are normal results of sqlite3_step, so one check serves for steps as well as for
// other calls. Without a connection the message comes from the result code alone.
void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Complete means that the orders table holds exactly the expected number of rows; the contents are
// not compared. A missing file, a file that is no database and a missing table all answer false,
// which makes EnsureSampleDatabase generate the sample.
bool IsComplete(const std::string& path, int rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM orders", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        ok = sqlite3_column_int64(st, 0) == rows;
    // The statement goes first, because sqlite3_close refuses a connection with open statements.
    // Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

void Generate(const std::string& path, int rows) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db, "create");
    struct Closer {
        sqlite3* D;
        ~Closer() { sqlite3_close(D); }
    } closer{db};
    // Without journal and syncs the inserts run fast, but a broken run cannot be rolled back. That
    // is acceptable because the caller passes a temporary path and starts afresh next time. BEGIN
    // puts the inserts into one transaction, which ends with the COMMIT below.
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                       "CREATE TABLE orders ("
                       " id INTEGER PRIMARY KEY,"
                       " customer VARCHAR(40) NOT NULL,"
                       " city VARCHAR(30) NOT NULL,"
                       " ordered DATE NOT NULL,"
                       " amount NUMERIC(12,2) NOT NULL,"
                       " paid BOOLEAN NOT NULL,"
                       " status VARCHAR(10) NOT NULL,"
                       " note TEXT);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          db, "schema");
    sqlite3_stmt* ins = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO orders VALUES (?,?,?,?,?,?,?,?)", -1, &ins, nullptr), db, "prepare");
    // The seed does not depend on rows, so a larger sample begins with the same orders as a
    // smaller one.
    TRandom r(20261218);
    for (int id = 1; id <= rows; ++id) {
        const std::string customer = std::string(Pick(r, kFirstNames)) + " " + Pick(r, kLastNames);
        // dates from 2020-01-01 over six years, as Julian days turned into ISO text
        char date[40];
        {
            // A day offset from 0 to 2189, reduced first by whole years, then by whole months. For
            // 400: minus 366 leaves 34 in 2021, minus 31 leaves 3 in February, and the result is
            // 2021-02-04. The largest offset gives 2025-12-29.
            int day = r.Below(6 * 365);
            int y = 2020, m = 1;
            static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            while (true) {
                // Divisibility by four is enough of a leap year rule for the years 2020 to 2025
                // that can occur here.
                const int len = (y % 4 == 0) ? 366 : 365;
                if (day < len) break;
                day -= len;
                ++y;
            }
            while (true) {
                // The comparison counts as 1 in February of a leap year and makes it 29 days long.
                const int len = dim[m - 1] + (m == 2 && y % 4 == 0);
                if (day < len) break;
                day -= len;
                ++m;
            }
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, day + 1);
        }
        // From 1.00 to 2000.99, and ten times that for about one order in twenty, so at most
        // 20009.90.
        const double amount = (r.Below(200000) + 100) / 100.0 * (r.Below(20) == 0 ? 10 : 1);
        const char* status = Pick(r, kStatuses);
        // Derived from the status rather than drawn, so the two columns agree.
        const bool paid = std::string(status) != "NEW" && std::string(status) != "CANCELLED";
        const std::string note = MakeNote(r);
        sqlite3_bind_int(ins, 1, id);
        // SQLite copies the texts built in this pass, since bindings outlast the loop body's
        // variables; city and status are string literals and need no copy.
        sqlite3_bind_text(ins, 2, customer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, Pick(r, kCities), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 4, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 5, amount);
        sqlite3_bind_int(ins, 6, paid ? 1 : 0);
        sqlite3_bind_text(ins, 7, status, -1, SQLITE_STATIC);
        // The null has to be bound explicitly: sqlite3_reset keeps old bindings, so the previous
        // order's note would otherwise be stored again.
        if (note.empty()) sqlite3_bind_null(ins, 8);
        else sqlite3_bind_text(ins, 8, note.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(ins), db, "insert");
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
}

}  // namespace

// Only works out the name and creates nothing, so the help text can show the folder without
// leaving one behind.
std::string SampleDatabaseFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".cache";
    else base = fs::temp_directory_path();
    return (base / "vesk-grid").string();
}

// The row count is part of the name, so samples of different sizes lie side by side: 500 rows give
// orders-500.db.
std::string SampleDatabasePath(int Rows) {
    namespace fs = std::filesystem;
    const fs::path base = SampleDatabaseFolder();
    fs::create_directories(base);
    return (base / ("orders-" + std::to_string(Rows) + ".db")).string();
}

std::string EnsureSampleDatabase(const std::string& Path, int Rows) {
    if (IsComplete(Path, Rows)) return Path;
    const std::string temp = Path + ".part";
    // A leftover from a broken run already has the orders table, and CREATE TABLE would fail on
    // it.
    std::remove(temp.c_str());
    Generate(temp, Rows);
    // Generate has closed the database by now. The temporary file lies in the same folder, so this
    // is a plain rename, which also replaces an incomplete file at Path.
    std::filesystem::rename(temp, Path);
    return Path;
}

}  // namespace vesk::demo
