// Feeds an SQL text and an order text to ModifyOrderFields. A refusal must leave the SQL as it
// was; an accepted order must leave one statement that reads the same tables and does nothing
// else than the original did (SQLite itself tells, through its authorizer).
//   input: SQL "\n\n" order text, or, without the blank line, a stock statement chosen by the
//   first byte and the rest as the order text
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <tuple>

#include "runtime/columns/OrderSql.h"

using namespace vesk;

namespace {

const char* const kStatements[] = {
    "SELECT * FROM t WHERE b = 'ORDER BY '",
    "SELECT a, b FROM t ORDER BY a LIMIT 5",
    "SELECT a FROM t -- ORDER BY a",
    "SELECT * FROM (SELECT a FROM t ORDER BY a)",
    "SELECT a, row_number() OVER (ORDER BY b) FROM t",
    "INSERT INTO log SELECT a FROM t WHERE b = 'ORDER BY '",
    "SELECT a AS \"group\", \"Track name\" FROM t\nORDER  BY \"group\";",
    "SELECT a FROM t LIMIT 50 OFFSET 2",
};

sqlite3* Schema() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d,
                     "CREATE TABLE t (a INTEGER, b TEXT, \"Track name\" TEXT, \"group\" INTEGER);"
                     "CREATE TABLE secret (s TEXT); CREATE TABLE log (a INTEGER);",
                     nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

using TAction = std::tuple<int, std::string, std::string>;

int Record(void* out, int action, const char* a1, const char* a2, const char*, const char*) {
    // Columns read may differ (the sort reads its columns); the tables and every other action may not.
    auto* set = static_cast<std::set<TAction>*>(out);
    set->insert({action, a1 ? a1 : "", action == SQLITE_READ ? "" : a2 ? a2 : ""});
    return SQLITE_OK;
}

// The actions of the statement, or false when SQLite does not take it as one statement.
bool Actions(const String& sql, std::set<TAction>& out) {
    sqlite3* db = Schema();
    sqlite3_set_authorizer(db, Record, &out);
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, &tail);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_finalize(s);
    if (rc != SQLITE_OK || !s) return false;
    // Only white space, comments and ";" may follow the statement.
    const String rest(tail, sql.c_str() + sql.size() - tail);
    sqlite3_stmt* next = nullptr;
    const char* tail2 = nullptr;
    const int rc2 = sqlite3_prepare_v2(db, rest.c_str(), static_cast<int>(rest.size()), &next, &tail2);
    const bool more = next != nullptr || rc2 != SQLITE_OK;
    sqlite3_finalize(next);
    return !more;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String input(reinterpret_cast<const char*>(Data), Size);
    String sql, order;
    const size_t blank = input.find("\n\n");
    if (blank != String::npos) {
        sql = input.substr(0, blank);
        order = input.substr(blank + 2);
    } else if (Size > 0) {
        sql = kStatements[Data[0] % (sizeof kStatements / sizeof kStatements[0])];
        order = input.substr(1);
    }
    TStringList lines;
    lines.SetText(sql);
    const std::vector<String> before = lines.ToVector();
    try {
        ModifyOrderFields(&lines, order);
    } catch (const EInvalidGridOperation&) {
        if (lines.ToVector() != before) std::abort();  // a refusal changed the SQL
        return 0;
    }
    (void)ExtractOrderFields(&lines);
    std::set<TAction> was, now;
    if (!Actions(sql, was)) return 0;  // not one statement to begin with
    if (!Actions(lines.GetText(), now)) {
        // An order naming no column may fail to prepare; it must not turn into more statements.
        sqlite3_stmt* s = nullptr;
        const char* tail = nullptr;
        const String text = lines.GetText();
        if (sqlite3_prepare_v2(Schema(), text.c_str(), -1, &s, &tail) == SQLITE_OK) {
            sqlite3_finalize(s);
            std::abort();  // prepared, so the failure was a second statement
        }
        return 0;
    }
    if (was != now) std::abort();  // the order changed what the statement reads or does
    return 0;
}
