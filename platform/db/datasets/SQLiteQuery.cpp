// TSQLiteQuery: opening a result, reading rows on demand, writing edits back.
//
// InternalOpen → CheckDatabaseFile → Connect → TImpl::Prepare (the one prepare step; bound
//   parameters) → ReadFieldDefs (declared column types) → one of three ways to hold the result:
//   OpenForward   (UniDirectional): the statement itself, stepped by gmNext;
//   OpenKeySet    (a plain SELECT over one table whose columns are all table columns): the row
//             identities of the result in order ("SELECT rowid …", or the select list and the
//             rowid when the ORDER BY names the select list); rows are fetched by rowid. A whole table
//             whose rowids have no gaps (count, min and max tell; remembered while the
//             database does not change) keeps no list at all: position p is rowid min + p;
//   OpenPositions (anything else): CREATE TEMP TABLE … AS <query>; rows are fetched by the temp
//             table's rowid, which is the position in the result.
// GetRecord → move the cursor index → gmNext / gmPrior: TakeReadAhead → ReadBlock (the next
//   block of positions in one statement: a rowid range when the rowids are close and in
//   order, else IN lists of 64) → record buffer; gmCurrent: Fetch (one row by rowid).
// InternalSetToRecNo: a long MoveBy jumps straight to a position.
// InternalPost → UPDATE … SET changed columns WHERE rowid = ? RETURNING rowid (no row: the record
//   is gone, an error; a new rowid replaces the old one in the key set) | INSERT … → key set insert;
// InternalDelete → DELETE … WHERE rowid = ? (no row changed: an error) → key set erase.
// Values read keep what is stored: a text or an integer a date, boolean or amount column cannot
// read as such reaches the field as its text.
#include "platform/db/datasets/SQLiteQuery.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <numeric>
#include <thread>

#include "platform/db/DBConsts.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/datasets/KeyPositions.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TSQLiteQuery);

namespace {

String QuoteIdent(const String& name) { return sql::QuoteName(name); }

// Finalizes a statement when it goes out of scope.
struct TStmt {
    sqlite3_stmt* S = nullptr;
    TStmt() = default;
    TStmt(const TStmt&) = delete;
    TStmt& operator=(const TStmt&) = delete;
    ~TStmt() { Reset(); }
    void Reset() {
        if (S) sqlite3_finalize(S);
        S = nullptr;
    }
};

// The text position of the FROM of a plain one-table SELECT whose table is Table, or npos.
size_t PlainSelectFrom(const String& sql, const String& table) {
    const std::vector<sql::TToken> t = sql::Tokenize(sql).Items;
    if (t.empty() || t[0].Text != "SELECT") return String::npos;
    if (t.size() > 1 && t[1].Text == "DISTINCT") return String::npos;
    size_t from = String::npos, fromIndex = 0;
    bool inFrom = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Depth != 0) continue;
        const String& w = t[i].Text;
        if (w == "GROUP" || w == "UNION" || w == "INTERSECT" || w == "EXCEPT" || w == "WINDOW" || w == "HAVING" ||
            w == "JOIN" || w == "VALUES")
            return String::npos;
        if (from == String::npos && w == "FROM") {
            from = t[i].Pos;
            fromIndex = i;
            inFrom = true;
        } else if (inFrom && (w == "WHERE" || w == "ORDER" || w == "LIMIT")) {
            inFrom = false;
        } else if (inFrom && w == ",") {
            return String::npos;  // a second table
        }
    }
    if (from == String::npos || fromIndex + 1 >= t.size()) return String::npos;
    size_t k = fromIndex + 1;
    // "schema"."table" or table
    if (k + 2 < t.size() && t[k + 1].Text == ".") k += 2;
    if (!t[k].IsName() || !SameText(t[k].Text, table)) return String::npos;
    return from;
}

// True when nothing follows the table of FROM but an alias: the result is every row of it.
bool WholeTable(const String& sql, size_t from) {
    const std::vector<sql::TToken> t = sql::Tokenize(sql.substr(from)).Items;
    size_t k = 2;  // FROM table
    if (t.size() > 3 && t[2].Text == ".") k = 4;  // FROM schema.table
    if (k < t.size() && t[k].Text == "AS") ++k;
    if (k < t.size() && t[k].IsName()) {
        static const char* const clauses[] = {"WHERE", "ORDER", "LIMIT", "INDEXED", "NOT", "GROUP", "WINDOW"};
        for (const char* c : clauses)
            if (t[k].Text == c) return false;
        ++k;
    }
    return k == t.size();
}

// True when the statement's own ORDER BY may refer to its select list (From is where its FROM
// is): a quoted name (without the select list SQLite would read one as a string), a position,
// or an alias the select list defines.
bool OrderNamesSelectList(const String& text, size_t from) {
    const std::vector<sql::TToken> t = sql::Tokenize(text).Items;
    const sql::TOrderClause order = sql::FindOrderBy(t, t.size());
    if (!order.Found) return false;
    std::vector<String> aliases;
    size_t itemStart = 1;  // after SELECT
    for (size_t i = 1; i < t.size() && t[i].Pos <= from; ++i) {
        const bool end = t[i].Pos == from || (t[i].Depth == 0 && t[i].Text == "," && t[i].Kind == sql::TTokenKind::Punct);
        if (!end) continue;
        // "expr AS name" or "expr name": the item's last token names the column
        if (i >= itemStart + 2 && t[i - 1].IsName() && t[i - 1].Depth == 0 && t[i - 2].Text != ".") aliases.push_back(t[i - 1].Text);
        itemStart = i + 1;
        if (t[i].Pos == from) break;
    }
    bool itemFirst = true;
    for (const sql::TToken& k : t) {
        if (k.Pos < order.ListStart || k.Pos >= order.End) continue;
        if (k.Kind == sql::TTokenKind::Quoted || (itemFirst && k.Kind == sql::TTokenKind::Number)) return true;
        if (k.Kind == sql::TTokenKind::Word)
            for (const String& a : aliases)
                if (SameText(a, k.Text)) return true;
        itemFirst = k.Depth == 0 && k.Text == ",";
    }
    return false;
}

TFieldType TypeOfDeclared(const String& declared, int& size) {
    size = 0;
    const String d = UpperCase(Trim(declared));
    const int open = Pos("(", d);
    if (open > 0) {
        const String args = Copy(d, open + 1, static_cast<int>(d.size()));
        size = StrToIntDef(Trim(Copy(args, 1, std::max(Pos(",", args), Pos(")", args)) - 1)), 0);
        if (Pos(",", args) > 0 && Pos(",", args) < Pos(")", args)) size = StrToIntDef(Trim(Copy(args, 1, Pos(",", args) - 1)), 0);
    }
    auto has = [&](const char* s) { return Pos(s, d) > 0; };
    if (has("BOOL")) return ftBoolean;
    if (has("BIGINT") || has("INT8")) return ftLargeint;
    if (has("SMALLINT") || has("TINYINT") || has("INT2")) return ftSmallint;
    // SQLite's integers are 64-bit whatever the declaration says.
    if (has("INT")) return ftLargeint;
    if (has("DATETIME") || has("TIMESTAMP")) return ftDateTime;
    if (has("DATE")) return ftDate;
    if (has("TIME")) return ftTime;
    if (has("CLOB") || has("MEMO")) return ftMemo;
    if (has("CHAR") || has("TEXT") || has("STRING")) return ftString;
    if (has("GRAPHIC") || has("IMAGE") || has("PICTURE")) return ftGraphic;
    if (has("BLOB") || has("BINARY")) return ftBlob;
    if (has("CURRENCY") || has("MONEY")) return ftCurrency;
    if (has("REAL") || has("FLOA") || has("DOUB")) return ftFloat;
    if (has("NUMERIC") || has("DECIMAL")) {
        // NUMERIC(10,2) holds amounts of money.
        const int comma = Pos(",", d);
        if (comma > 0 && StrToIntDef(Trim(Copy(d, comma + 1, Pos(")", d) - comma - 1)), -1) == 2) {
            size = 0;
            return ftCurrency;
        }
        size = 0;
        return ftFloat;
    }
    return ftUnknown;
}

TFieldType TypeOfValue(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return ftLargeint;
        case SQLITE_FLOAT: return ftFloat;
        case SQLITE_BLOB: return ftBlob;
        default: return ftString;
    }
}

// "yyyy-mm-dd", the way dates are mostly stored, without the general parser.
bool TryIsoDate(const unsigned char* p, int n, TDateTime& out) {
    if (n != 10 || p[4] != '-' || p[7] != '-') return false;
    int v[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < lengths[k]; ++j) {
            const unsigned char c = p[starts[k] + j];
            if (c < '0' || c > '9') return false;
            v[k] = v[k] * 10 + (c - '0');
        }
    return TryEncodeDate(v[0], v[1], v[2], out);
}

// An ISO 8601 date and time as databases store them: "yyyy-mm-dd", then " " or "T" and
// "hh:mm", ":ss", ".fff…" and a zone ("Z", "+hh:mm", "-hhmm"), each optional after the date. The
// time is kept as written; the zone is read past, not applied.
bool TryIsoDateTime(const String& s, TDateTime& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    if (n < 10 || !TryIsoDate(p, 10, out)) return false;
    if (n == 10) return true;
    if (p[10] != ' ' && p[10] != 'T' && p[10] != 't') return false;
    size_t i = 11;
    auto number = [&](size_t digits, int& v) {
        v = 0;
        for (size_t k = 0; k < digits; ++k, ++i) {
            if (i >= n || p[i] < '0' || p[i] > '9') return false;
            v = v * 10 + (p[i] - '0');
        }
        return true;
    };
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!number(2, h) || i >= n || p[i++] != ':' || !number(2, m)) return false;
    if (i < n && p[i] == ':') {
        ++i;
        if (!number(2, sec)) return false;
        if (i < n && p[i] == '.') {
            ++i;
            int scale = 100, digits = 0;
            for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++digits, scale /= 10) ms += (p[i] - '0') * scale;
            if (digits == 0) return false;
        }
    }
    if (i < n && (p[i] == 'Z' || p[i] == 'z')) {
        ++i;
    } else if (i < n && (p[i] == '+' || p[i] == '-')) {
        ++i;
        int zh = 0, zm = 0;
        if (!number(2, zh)) return false;
        if (i < n && p[i] == ':') ++i;
        if (i < n && !number(2, zm)) return false;
        if (zh > 23 || zm > 59) return false;
    }
    TDateTime time;
    if (i != n || !TryEncodeTime(h, m, sec, ms, time)) return false;
    out = TDateTime(out.Value + time.Value);
    return true;
}

// The data version the connection last saw: it changes when a statement of this connection
// finds that another one committed (asking costs no statement).
unsigned DataVersion(sqlite3* db, const String& schema) {
    unsigned v = 0;
    sqlite3_file_control(db, schema.empty() ? "main" : schema.c_str(), SQLITE_FCNTL_DATA_VERSION, &v);
    return v;
}

// The data version as of now (a statement: it looks at the file), -1 when it cannot be asked.
int64_t CurrentDataVersion(sqlite3* db, const String& schema) {
    sqlite3_stmt* s = nullptr;
    const String sql = "PRAGMA " + sql::QuoteName(schema.empty() ? String("main") : schema) + ".data_version";
    int64_t v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
}

Variant ReadColumn(sqlite3_stmt* s, int i, TFieldType type) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return Variant::Null();
        case SQLITE_INTEGER: {
            const long long v = sqlite3_column_int64(s, i);
            if (type == ftBoolean) return v != 0;
            // An integer in a date column may be Unix seconds, milliseconds or yyyymmdd: shown
            // as stored rather than guessed at.
            if (type == ftDate || type == ftTime || type == ftDateTime) return IntToStr(static_cast<int64_t>(v));
            return v;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(s, i);
            if (type == ftDate || type == ftTime || type == ftDateTime) return TDateTime(v - 2415018.5);  // Julian day
            return v;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
            return String(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        }
        default: {
            const unsigned char* u = sqlite3_column_text(s, i);
            const int bytes = sqlite3_column_bytes(s, i);
            if (type == ftDate || type == ftDateTime) {
                TDateTime dt;
                if (u && TryIsoDate(u, bytes, dt)) return dt;
            }
            const auto* p = reinterpret_cast<const char*>(u);
            String text(p ? p : "", static_cast<size_t>(bytes));
            if (type == ftDate || type == ftTime || type == ftDateTime) {
                TDateTime dt;
                if ((type != ftTime && TryIsoDateTime(text, dt)) || TryStrToDateTime(text, dt)) return dt;
            } else if (type == ftBoolean) {
                if (SameText(text, "true") || text == "1") return true;
                if (SameText(text, "false") || text == "0") return false;
            }
            return text;
        }
    }
}

int BindValue(sqlite3_stmt* s, int i, const Variant& v, TFieldType type) {
    switch (v.VarType()) {
        case varEmpty:
        case varNull: return sqlite3_bind_null(s, i);
        case varBoolean: return sqlite3_bind_int(s, i, v.AsBoolean() ? 1 : 0);
        case varInt64: return sqlite3_bind_int64(s, i, v.AsInt64());
        case varDouble: return sqlite3_bind_double(s, i, v.AsFloat());
        case varDate: {
            const TDateTime dt = v.AsDateTime();
            const String text = type == ftDate   ? DateToStr(dt)
                                : type == ftTime ? TimeToStr(dt)
                                                 : FormatDateTime("yyyy-mm-dd hh:nn:ss", dt);
            return sqlite3_bind_text(s, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        case varString: {
            const String text = v.AsString();
            if (IsBlobType(type) && type != ftMemo)
                return sqlite3_bind_blob(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return sqlite3_bind_text(s, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        default: return sqlite3_bind_null(s, i);
    }
}

// A NOT NULL column without a default must be given a value; the row identity is given by
// SQLite. Telling the fields lets Post refuse a missing value before SQLite does.
void MarkRequired(sqlite3* db, const String& schema, const String& table, const std::vector<String>& columns,
                  TFieldDefs* defs) {
    TStmt info;
    const String sql =
        "SELECT name FROM pragma_table_info(?, ?) WHERE \"notnull\" AND dflt_value IS NULL AND "
        "NOT (pk > 0 AND upper(type) = 'INTEGER')";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info.S, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(info.S, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(info.S, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(info.S) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.S, 0));
        for (size_t i = 0; name && i < columns.size() && static_cast<int>(i) < defs->GetCount(); ++i)
            if (SameText(columns[i], name)) defs->GetItem(static_cast<int>(i))->SetRequired(true);
    }
}

}  // namespace

// The rest of a key set read in a thread of its own, on a read-only connection of its own, so
// that the sort or the scan SQLite needs for it never holds up a frame. Its statements are
// prepared and bound by the dataset's thread before the thread starts; the dataset takes the
// result once Done is set, or interrupts and joins it.
struct TKeyReader {
    sqlite3* Db = nullptr;
    TStmt Range;  // a whole table: count, min and max of its rowids
    TStmt Keys;   // the row identities in result order
    int KeyColumn = 0;
    std::vector<int64_t> Result;
    int64_t Count = 0, Min = 0, Max = 0;
    bool Ok = false;
    int64_t Changes = 0, Version = 0;  // the dataset's connection when the read started
    std::atomic<bool> Done{false};
    // Set to stop the read. An interrupt alone is lost when it comes before the thread's first
    // step; the connection's progress handler sees the flag whenever it comes.
    std::atomic<bool> Stop{false};
    std::thread Thread;

    TKeyReader() = default;
    TKeyReader(const TKeyReader&) = delete;
    TKeyReader& operator=(const TKeyReader&) = delete;
    ~TKeyReader() {
        if (Thread.joinable()) {
            Stop.store(true);
            sqlite3_interrupt(Db);
            Thread.join();
        }
        Range.Reset();
        Keys.Reset();
        if (Db) sqlite3_close_v2(Db);
    }
    void Run() {
        Ok = true;
        if (Range.S) {
            Ok = sqlite3_step(Range.S) == SQLITE_ROW;
            if (Ok) {
                Count = sqlite3_column_int64(Range.S, 0);
                Min = sqlite3_column_int64(Range.S, 1);
                Max = sqlite3_column_int64(Range.S, 2);
            }
        }
        // Without gaps the keys are not needed.
        if (Ok && Keys.S && !(Range.S && (Count == 0 || Max - Min + 1 == Count))) {
            int rc;
            while ((rc = sqlite3_step(Keys.S)) == SQLITE_ROW) Result.push_back(sqlite3_column_int64(Keys.S, KeyColumn));
            Ok = rc == SQLITE_DONE;
        }
        Range.Reset();
        Keys.Reset();
        Done.store(true, std::memory_order_release);
    }
};

struct TSQLiteQuery::TImpl {
    enum TMode { mNone, mForward, mKeySet, mPositions };

    explicit TImpl(TSQLiteQuery* owner) : Owner(owner), Cursor(owner->FCursor) {}
    ~TImpl() { Reader.reset(); }
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;
    // The one way statements are prepared: Bind binds the query's parameters; a failure raises
    // SQLite's message, or, without Raise, answers false.
    bool Prepare(TStmt& Stmt, const String& Sql, bool Bind, bool Raise = true);
    // Steps Stmt, raising unless it answers Want (SQLITE_ROW also takes an empty result).
    void Step(sqlite3_stmt* Stmt, int Want);
    // Without MayCount, -2 instead of counting when the range is not known.
    int64_t WholeTableRange(const String& Quoted, const String& Schema, bool MayCount = true);

    TSQLiteQuery* Owner;

    sqlite3* Db = nullptr;
    TMode Mode = mNone;
    bool Open = false;
    TStmt Main;                      // forward mode: the query itself
    TStmt Fetch;                     // one row by rowid
    std::vector<int64_t> Keys;       // key set: rowids in result order
    TKeyPositions Positions;         // where a rowid stands in Keys
    int KeySetPasses = 0;            // searches that passed over the whole key set
    int64_t Count = 0;               // rows of the result (positions mode: the temp table)
    int64_t& Cursor;                 // the dataset's: -1 before the first row, Count after the last
    String Table;                    // key set: the table, "schema"."table" quoted
    std::vector<String> Columns;     // key set: the table column of each result column
    std::vector<TFieldType> Types;
    String TempTable;
    int TempCounter = 0;
    int64_t ForwardRow = 0;
    bool Refreshing = false;  // reopening for Refresh: the fields stay as they are

    // A whole table whose rowids run from Base without gaps needs no key list: position p is
    // rowid Base + p. Any edit of the key set writes the list out first.
    bool Implicit = false;
    int64_t Base = 1;
    // The count and the rowid range of the whole table last opened, while nobody changed the
    // database since (this connection's changes and the data version of the others tell).
    struct TTableRange {
        String Table;
        int64_t Count = 0, Min = 0, Max = 0, Changes = -1, DataVersion = -1;
    } LastRange;

    // Read-ahead: rows decoded by one statement for the positions [CacheFirst, CacheFirst +
    // Cache.size()); each is handed to a buffer once. Dropped when the key set or the data
    // through this connection changes.
    struct TCachedRow {
        int64_t Key = 0;
        bool Found = false;
        bool Taken = false;
        std::vector<Variant> Data;
    };
    std::vector<TCachedRow> Cache;
    int64_t CacheFirst = 0;
    int64_t CacheChanges = -1;
    unsigned CacheVersion = 0;
    int BlockSize = 0;
    TStmt Range;      // the columns and the rowid of rows with rowid BETWEEN ? AND ?
    TStmt InList;     // … of rows with rowid IN (kInList placeholders)
    std::vector<std::pair<int64_t, uint32_t>> BlockKeys;  // rowid → index in the block
    String Schema;      // key set: the database of the table
    String SelectList;  // the result's columns as a select list over From
    String From;
    int64_t ReadCount = 0;
    static constexpr int kInList = 64;
    static constexpr int kMaxBlock = 512;

    // A key set is read up to the first kFirstKeys row identities before the first frame; the
    // rest when something needs the whole result (the count, the last record, a bookmark, an
    // edit) or the cursor passes the ones read. The statement is not kept open in between, so
    // that no read lock stays behind.
    static constexpr size_t kFirstKeys = 4096;
    // A filtered or sorted result reads fewer first: the screen needs a few dozen, each one
    // costs a step of SQLite's filter or sort, and the rest comes at idle.
    static constexpr size_t kFirstFilteredKeys = 512;
    bool KeysPartial = false;
    bool WholePending = false;  // a whole table not counted yet: its count and range come with the rest
    String KeySql;
    bool KeyBind = false;
    int KeyColumn = 0;
    // Reads the row identities of the result into Keys until Limit of them are there (0: all).
    void ReadKeys(size_t Limit);
    void CompleteKeys();
    void FinishWholeTable(std::vector<int64_t>* All = nullptr);
    // Keys now holds the whole result: the cursor stays on the record with key At.
    void KeysFound(int64_t At);

    // At idle the rest of a partly read key set is read by a TKeyReader.
    std::unique_ptr<TKeyReader> Reader;
    int ReaderStarts = 0;
    bool StartReader();
    // Waits for the reader and takes its keys unless something was written meanwhile.
    bool TakeReader();

    // Rows of the result (a key set is read whole first).
    int64_t RowCount() {
        CompleteKeys();
        return LoadedRows();
    }
    // Rows whose identities have been read so far.
    int64_t LoadedRows() const {
        if (Mode != mKeySet) return Count;
        return Implicit ? Count : static_cast<int64_t>(Keys.size());
    }
    int64_t KeyAt(int64_t pos) const {
        if (Mode != mKeySet) return pos + 1;
        return Implicit ? Base + pos : Keys[static_cast<size_t>(pos)];
    }
    bool Ascending() const { return Mode == mPositions || (Mode == mKeySet && (Implicit || Positions.GetSorted())); }

    void Materialize() {
        if (!Implicit) return;
        Keys.resize(static_cast<size_t>(Count));
        std::iota(Keys.begin(), Keys.end(), Base);
        Implicit = false;
    }

    void DropCache() {
        Cache.clear();
        CacheFirst = 0;
    }

    int64_t IndexOfKey(int64_t key) {
        if (Mode == mPositions) return key >= 1 && key <= Count ? key - 1 : -1;
        if (Mode != mKeySet) return -1;
        if (KeysPartial) {
            // A record on screen is among the first ones read: no need to read the rest for it.
            auto it = std::find(Keys.begin(), Keys.end(), key);
            if (it != Keys.end()) return it - Keys.begin();
            CompleteKeys();
        }
        if (Implicit) return key >= Base && key - Base < Count ? key - Base : -1;
        return Positions.Find(Keys, key, Cursor);
    }

    // The position of the record with rowid key, tried first at hint.
    int64_t IndexOfKey(int64_t key, int64_t hint) {
        if (hint >= 0 && hint < LoadedRows() && KeyAt(hint) == key) return hint;
        return IndexOfKey(key);
    }

    void KeysChanged() {
        DropCache();
        KeySetPasses = 0;
        Positions.Reset(Keys);
    }
};

TSQLiteQuery::TSQLiteQuery(TComponent* AOwner)
    : TKeyedDataSet(AOwner), FImpl(std::make_unique<TImpl>(this)), FSQL(std::make_unique<TStringList>()),
      FParams(std::make_unique<TParams>()) {
    FSQL->OnChange = [this](TObject*) {
        if (GetActive()) Close();
        FParams->ParseSQL(FSQL->GetText());
    };
}

TSQLiteQuery::~TSQLiteQuery() {
    DestroyDataSet();
    FSQL->OnChange = nullptr;
    Disconnect();
}

void TSQLiteQuery::SQLiteError(const String& What) const {
    String detail = FImpl->Db ? String(sqlite3_errmsg(FImpl->Db)) : String("no connection");
    // Errors of the file itself say which file.
    switch (FImpl->Db ? sqlite3_errcode(FImpl->Db) & 0xff : SQLITE_OK) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_READONLY: detail = Format(SDatabaseFileError, detail, FDatabase); break;
        default: break;
    }
    DatabaseError(What.empty() ? detail : What + ": " + detail);
}

// A file the connection holds may be deleted or replaced under it; reading on would show what
// is gone, or, reconnecting, an empty new database.
void TSQLiteQuery::CheckDatabaseFile() {
    if (!FImpl->Db) return;
    const char* path = sqlite3_db_filename(FImpl->Db, "main");
    if (!path || !*path) return;  // in memory, or a temporary database
    if (!FileExists(path)) {
        Disconnect();
        DatabaseError(Format(SDatabaseGone, FDatabase));
    }
}

void TSQLiteQuery::SetDatabase(const String& Value) {
    if (FDatabase == Value) return;
    Close();
    Disconnect();
    FDatabase = Value;
}

void TSQLiteQuery::SetSQL(TStrings* Value) { FSQL->Assign(Value); }

void TSQLiteQuery::SetUniDirectional(bool Value) {
    if (IsUniDirectional() == Value) return;
    CheckInactive();
    TDataSet::SetUniDirectional(Value);
}

void TSQLiteQuery::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    if (GetActive()) CheckBrowseMode();
    FReadOnly = Value;
}

bool TSQLiteQuery::IsKeySet() const { return FImpl->Mode == TImpl::mKeySet; }
int64_t TSQLiteQuery::GetReadCount() const { return FImpl->ReadCount; }
void TSQLiteQuery::ResetReadCount() { FImpl->ReadCount = 0; }
int64_t TSQLiteQuery::GetKeyIndexBuilds() const { return FImpl->Positions.GetIndexBuilds(); }
bool TSQLiteQuery::IsCursorOpen() const { return FImpl->Open; }
bool TSQLiteQuery::GetCanModify() const { return !FReadOnly && FImpl->Mode == TImpl::mKeySet; }

void TSQLiteQuery::Connect() {
    if (FImpl->Db) return;
    if (FDatabase.empty()) DatabaseError(SNoDatabase);
    // A query must not leave an empty database file behind a mistyped name.
    int flags = SQLITE_OPEN_READWRITE;
    if (FCreateIfMissing || FDatabase == ":memory:") flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;  // a connection of its own, used by one thread
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(FDatabase.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const String msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        DatabaseError(Format("Cannot open database \"%s\": %s", FDatabase, msg));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    FImpl->Db = db;
}

void TSQLiteQuery::Disconnect() {
    StopKeyRead();
    FImpl->Main.Reset();
    FImpl->Fetch.Reset();
    FImpl->Range.Reset();
    FImpl->InList.Reset();
    if (FImpl->Db) sqlite3_close_v2(FImpl->Db);
    FImpl->Db = nullptr;
    FImpl->LastRange = TImpl::TTableRange();
}

namespace {
void BindParams(sqlite3_stmt* s, TParams* params, const std::function<void(const String&)>& fail) {
    const int n = sqlite3_bind_parameter_count(s);
    int positional = 0;
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(s, i);
        TParam* p = nullptr;
        if (name && name[0] && name[0] != '?') {
            p = params->FindParam(name + 1);
            if (!p) fail(Format(SParamNotFound, String(name + 1)));
        } else {
            int seen = 0;
            for (int k = 0; k < params->GetCount() && !p; ++k)
                if (params->GetItem(k)->GetName().empty() && seen++ == positional) p = params->GetItem(k);
            ++positional;
            if (!p) fail(Format(SParamNotFound, IntToStr(i)));
        }
        if (BindValue(s, i, p->GetValue(), ftUnknown) != SQLITE_OK) fail("Cannot bind parameter");
    }
}
}  // namespace

// What opening found out about the statement, handed from one step to the next.
struct TSQLiteQuery::TOpenPlan {
    String Sql;          // the statement without a trailing ";"
    TStmt Stmt;          // prepared, parameters bound
    int Columns = 0;
    bool OneTable = true;  // every column comes from the same table
    String Table, Schema;
};

bool TSQLiteQuery::TImpl::Prepare(TStmt& Stmt, const String& Sql, bool Bind, bool Raise) {
    Stmt.Reset();
    if (sqlite3_prepare_v2(Db, Sql.c_str(), static_cast<int>(Sql.size()), &Stmt.S, nullptr) != SQLITE_OK) {
        Stmt.Reset();
        if (Raise) Owner->SQLiteError(String());
        return false;
    }
    if (Bind && Stmt.S) BindParams(Stmt.S, Owner->FParams.get(), [this](const String& what) { Owner->DatabaseError(what); });
    return true;
}

void TSQLiteQuery::TImpl::Step(sqlite3_stmt* Stmt, int Want) {
    const int rc = sqlite3_step(Stmt);
    if (rc != Want && !(Want == SQLITE_ROW && rc == SQLITE_DONE)) Owner->SQLiteError(String());
}

void TSQLiteQuery::InternalOpen() {
    CheckDatabaseFile();
    Connect();
    TImpl& m = *FImpl;
    TOpenPlan plan;
    plan.Sql = Trim(FSQL->GetText());
    while (!plan.Sql.empty() && (plan.Sql.back() == ';' || std::isspace(static_cast<unsigned char>(plan.Sql.back()))))
        plan.Sql.pop_back();
    if (plan.Sql.empty()) DatabaseError(SNoSQLStatement);
    m.Prepare(plan.Stmt, plan.Sql, true);
    if (!plan.Stmt.S || sqlite3_column_count(plan.Stmt.S) == 0) DatabaseError(SNotOneRow);
    ReadFieldDefs(plan);

    m.Keys.clear();
    m.Implicit = false;
    m.KeysChanged();
    m.Count = 0;
    m.Cursor = -1;
    m.ForwardRow = 0;
    m.Fetch.Reset();
    m.Range.Reset();
    m.InList.Reset();
    m.Main.Reset();

    if (IsUniDirectional()) OpenForward(plan);
    else if (!OpenKeySet(plan)) OpenPositions(plan);
    m.Open = true;
}

// Field definitions from the declared types; expressions take the type of their first value
// (the statement is only stepped for them: a first step may sort the whole result).
void TSQLiteQuery::ReadFieldDefs(TOpenPlan& Plan) {
    TImpl& m = *FImpl;
    sqlite3_stmt* stmt = Plan.Stmt.S;
    const int cols = Plan.Columns = sqlite3_column_count(stmt);
    bool undeclared = false;
    for (int i = 0; i < cols; ++i) {
        int size = 0;
        const char* decl = sqlite3_column_decltype(stmt, i);
        if (!decl || TypeOfDeclared(decl, size) == ftUnknown) undeclared = true;
    }
    int first = SQLITE_DONE;
    if (undeclared) {
        m.Step(stmt, SQLITE_ROW);
        first = sqlite3_data_count(stmt) > 0 ? SQLITE_ROW : SQLITE_DONE;
    }
    if (!m.Refreshing) {
        GetFieldDefs()->Clear();
        m.Types.clear();
    }
    m.Columns.clear();
    for (int i = 0; i < cols; ++i) {
        if (!m.Refreshing) {
            const char* decl = sqlite3_column_decltype(stmt, i);
            int size = 0;
            TFieldType type = decl ? TypeOfDeclared(decl, size) : ftUnknown;
            if (type == ftUnknown) type = first == SQLITE_ROW ? TypeOfValue(sqlite3_column_type(stmt, i)) : ftString;
            if (type != ftString) size = 0;
            String name = sqlite3_column_name(stmt, i);
            for (int k = 1; GetFieldDefs()->IndexOf(name) >= 0; ++k) name = String(sqlite3_column_name(stmt, i)) + "_" + IntToStr(k);
            GetFieldDefs()->Add(name, type, size);
            m.Types.push_back(type);
        }
        const char* t = sqlite3_column_table_name(stmt, i);
        const char* o = sqlite3_column_origin_name(stmt, i);
        const char* d = sqlite3_column_database_name(stmt, i);
        if (!t || !o || !d || (i > 0 && (!SameText(Plan.Table, t) || Plan.Schema != d))) Plan.OneTable = false;
        if (t && d && i == 0) {
            Plan.Table = t;
            Plan.Schema = d;
        }
        m.Columns.push_back(o ? o : "");
    }
    if (m.Refreshing && static_cast<size_t>(cols) != m.Types.size()) DatabaseError(SDataSetOpen);
}

// UniDirectional: the statement itself, stepped by gmNext.
void TSQLiteQuery::OpenForward(TOpenPlan& Plan) {
    TImpl& m = *FImpl;
    m.Mode = TImpl::mForward;
    sqlite3_reset(Plan.Stmt.S);
    m.Main.S = Plan.Stmt.S;
    Plan.Stmt.S = nullptr;
}

// Every row of the table, in rowid order: when the rowids have no gaps, a count and the
// smallest rowid are the whole key set. Answers the table's row count, or -1 when unknown.
int64_t TSQLiteQuery::TImpl::WholeTableRange(const String& Quoted, const String& Schema, bool MayCount) {
    TTableRange& r = LastRange;
    int64_t dataVersion = -1;
    {
        TStmt version;
        if (Prepare(version, "PRAGMA " + QuoteIdent(Schema) + ".data_version", false, false) && sqlite3_step(version.S) == SQLITE_ROW)
            dataVersion = sqlite3_column_int64(version.S, 0);
    }
    const int64_t changes = sqlite3_total_changes64(Db);
    if (dataVersion < 0 || r.Table != Quoted || r.Changes != changes || r.DataVersion != dataVersion) {
        if (!MayCount) return -2;
        // Counting reads every page of the table; what it found holds until a change.
        TStmt range;
        r.Table.clear();
        if (Prepare(range,
                    "SELECT (SELECT count(*) FROM " + Quoted + "), (SELECT min(rowid) FROM " + Quoted + "), (SELECT max(rowid) FROM " +
                        Quoted + ")",
                    false, false) &&
            sqlite3_step(range.S) == SQLITE_ROW) {
            r.Count = sqlite3_column_int64(range.S, 0);
            r.Min = sqlite3_column_int64(range.S, 1);
            r.Max = sqlite3_column_int64(range.S, 2);
            r.Table = Quoted;
            r.Changes = changes;
            r.DataVersion = dataVersion;
        }
    }
    if (r.Table != Quoted) return -1;
    if (r.Count == 0 || (r.Max >= r.Min && r.Max - r.Min + 1 == r.Count)) {
        Implicit = true;
        Base = r.Count == 0 ? 1 : r.Min;
        Count = r.Count;
    }
    return r.Count;
}

// A plain SELECT over one table whose columns are all table columns: the row identities of
// the result in order; rows are fetched by rowid. False when the statement is not one.
bool TSQLiteQuery::OpenKeySet(TOpenPlan& Plan) {
    TImpl& m = *FImpl;
    const size_t from = Plan.OneTable ? PlainSelectFrom(Plan.Sql, Plan.Table) : String::npos;
    if (from == String::npos || Plan.Schema == "temp") return false;
    const String quoted = QuoteIdent(Plan.Schema) + "." + QuoteIdent(Plan.Table);
    // The row identities in result order: "SELECT rowid FROM …" reads least. An ORDER BY that
    // names the select list (an alias, a quoted name, a position) keeps the select list with the
    // rowid after it, as does a statement whose rest refers to it otherwise (a failed prepare).
    const bool ordered = OrderNamesSelectList(Plan.Sql, from);
    const String withList = Plan.Sql.substr(0, from) + ", rowid " + Plan.Sql.substr(from);
    TStmt keys;
    m.KeySql.clear();
    m.KeyColumn = 0;
    m.KeysPartial = false;
    int64_t wholeCount = -1;
    m.WholePending = false;
    if (WholeTable(Plan.Sql, from)) {
        // Counting reads every page of the table: a table this connection has not counted yet
        // shows its first rows first.
        wholeCount = m.WholeTableRange(quoted, Plan.Schema, false);
        m.WholePending = wholeCount == -2;
        if (!m.Implicit) {
            m.KeySql = "SELECT rowid FROM " + quoted + " ORDER BY rowid";
            m.KeyBind = false;
        }
    } else if (!ordered && m.Prepare(keys, "SELECT rowid " + Plan.Sql.substr(from), true, false)) {
        m.KeySql = "SELECT rowid " + Plan.Sql.substr(from);
        m.KeyBind = true;
    } else {
        if (!m.Prepare(keys, withList, true, false)) return false;
        m.KeySql = withList;
        m.KeyBind = true;
        m.KeyColumn = Plan.Columns;
    }
    keys.Reset();
    if (!m.KeySql.empty()) {
        // The whole table's key list is read at once: its count is known, and reading it costs
        // no more than counting did.
        if (wholeCount > 0) m.Keys.reserve(static_cast<size_t>(wholeCount));
        m.ReadKeys(wholeCount >= 0 ? 0 : m.WholePending ? TImpl::kFirstKeys : TImpl::kFirstFilteredKeys);
    }
    m.Table = quoted;
    m.Schema = Plan.Schema;
    if (m.WholePending && !m.KeysPartial) m.FinishWholeTable();  // a small table, read whole
    m.SelectList.clear();
    for (int i = 0; i < Plan.Columns; ++i) m.SelectList += (i ? ", " : "") + QuoteIdent(m.Columns[static_cast<size_t>(i)]);
    m.From = m.Table;
    if (!m.Prepare(m.Fetch, "SELECT " + m.SelectList + " FROM " + m.From + " WHERE rowid = ?", false, false)) {
        m.Keys.clear();
        m.Keys.shrink_to_fit();
        m.KeysPartial = false;
        m.Implicit = false;
        m.Count = 0;
        return false;
    }
    m.Mode = TImpl::mKeySet;
    m.KeysChanged();
    if (!m.Refreshing) MarkRequired(m.Db, Plan.Schema, Plan.Table, m.Columns, GetFieldDefs());
    m.ReaderStarts = 0;
    ScheduleKeyRead();
    return true;
}

// Rows without identity: CREATE TEMP TABLE … AS <query> keeps them in order; rows are fetched
// by the temp table's rowid, which is the position in the result.
void TSQLiteQuery::OpenPositions(TOpenPlan& Plan) {
    TImpl& m = *FImpl;
    Plan.Stmt.Reset();
    m.TempTable = "vesk_result_" + IntToStr(reinterpret_cast<intptr_t>(this) & 0xffffff) + "_" + IntToStr(++m.TempCounter);
    TStmt create, count;
    m.Prepare(create, "CREATE TEMP TABLE " + QuoteIdent(m.TempTable) + " AS " + Plan.Sql, true);
    m.Step(create.S, SQLITE_DONE);
    m.Prepare(count, "SELECT count(*) FROM temp." + QuoteIdent(m.TempTable), false);
    m.Step(count.S, SQLITE_ROW);
    m.Count = sqlite3_column_int64(count.S, 0);
    m.SelectList = "*";
    m.Schema = "temp";
    m.From = "temp." + QuoteIdent(m.TempTable);
    m.Prepare(m.Fetch, "SELECT * FROM " + m.From + " WHERE rowid = ?", false);
    m.Mode = TImpl::mPositions;
}

void TSQLiteQuery::TImpl::ReadKeys(size_t Limit) {
    TStmt keys;
    Prepare(keys, KeySql, KeyBind);
    // What was read before is read again first: the rest carries on from it, and from where the
    // data changed in between when it did.
    const size_t had = Keys.size();
    size_t seen = 0;
    bool same = true;
    int rc;
    while ((rc = sqlite3_step(keys.S)) == SQLITE_ROW) {
        const int64_t key = sqlite3_column_int64(keys.S, KeyColumn);
        if (seen < had && same) {
            if (Keys[seen] == key) {
                ++seen;
                continue;
            }
            same = false;
            Keys.resize(seen);
        }
        if (Limit && Keys.size() >= Limit) {
            KeysPartial = true;
            return;
        }
        Keys.push_back(key);
    }
    if (rc != SQLITE_DONE) Owner->SQLiteError(String());
    KeysPartial = false;
    Keys.shrink_to_fit();  // growth leaves up to half again as much behind
}

// The whole table counted: without gaps it needs no key list, and the rows read so far keep
// their positions unless the table changed in between. All: the key list, already read.
void TSQLiteQuery::TImpl::FinishWholeTable(std::vector<int64_t>* All) {
    WholePending = false;
    KeysPartial = false;
    const int64_t at = Owner->CursorKey();
    const int64_t count = WholeTableRange(Table, Schema);
    if (Implicit) {
        Keys.clear();
        Keys.shrink_to_fit();
        KeysChanged();
        Owner->KeepCursorOn(at);
        return;
    }
    if (All) {
        Keys = std::move(*All);
        KeysFound(at);
        return;
    }
    if (count > 0) Keys.reserve(static_cast<size_t>(count));
    KeysPartial = true;
    CompleteKeys();
}

void TSQLiteQuery::TImpl::CompleteKeys() {
    if (!KeysPartial) return;
    // Needed now: a read already under way is waited for (it is further on than a new one).
    const bool taken = Reader && TakeReader();
    Owner->StopKeyRead();
    if (taken) return;
    if (WholePending) {
        FinishWholeTable();
        return;
    }
    KeysPartial = false;
    const int64_t at = Owner->CursorKey();
    ReadKeys(0);
    KeysFound(at);
}

void TSQLiteQuery::TImpl::KeysFound(int64_t At) {
    KeysPartial = false;
    KeysChanged();
    // The data changed between the two reads: the cursor stays on its record when it is still there.
    Owner->KeepCursorOn(At);
}

bool TSQLiteQuery::TImpl::StartReader() {
    const char* path = Db ? sqlite3_db_filename(Db, "main") : nullptr;
    if (!path || !*path || Schema != "main") return false;  // in memory, or a database of this connection only
    auto r = std::make_unique<TKeyReader>();
    if (sqlite3_open_v2(path, &r->Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(r->Db, 2000);
    auto prepare = [&](TStmt& st, const String& sql, bool bind) {
        if (sqlite3_prepare_v2(r->Db, sql.c_str(), static_cast<int>(sql.size()), &st.S, nullptr) != SQLITE_OK) return false;
        bool ok = true;
        if (bind) BindParams(st.S, Owner->FParams.get(), [&](const String&) { ok = false; });
        return ok;
    };
    if (WholePending &&
        !prepare(r->Range,
                 "SELECT (SELECT count(*) FROM " + Table + "), (SELECT min(rowid) FROM " + Table + "), (SELECT max(rowid) FROM " +
                     Table + ")",
                 false))
        return false;
    if (!KeySql.empty() && !prepare(r->Keys, KeySql, KeyBind)) return false;
    r->KeyColumn = KeyColumn;
    r->Changes = sqlite3_total_changes64(Db);
    r->Version = CurrentDataVersion(Db, Schema);
    if (r->Version < 0) return false;
    TKeyReader* reader = r.get();
    sqlite3_progress_handler(
        r->Db, 1000, [](void* Flag) { return static_cast<std::atomic<bool>*>(Flag)->load() ? 1 : 0; }, &r->Stop);
    r->Thread = std::thread([reader] { reader->Run(); });
    Reader = std::move(r);
    ++ReaderStarts;
    return true;
}

bool TSQLiteQuery::KeysReadableAtIdle() const { return FImpl->Mode == TImpl::mKeySet; }
bool TSQLiteQuery::StartKeyReader() { return FImpl->ReaderStarts < 3 && FImpl->StartReader(); }
bool TSQLiteQuery::HasKeyReader() const { return FImpl->Reader != nullptr; }
bool TSQLiteQuery::KeyReaderDone() const { return FImpl->Reader->Done.load(std::memory_order_acquire); }
bool TSQLiteQuery::TakeKeyReader() { return FImpl->TakeReader(); }
void TSQLiteQuery::DropKeyReader() { FImpl->Reader.reset(); }

bool TSQLiteQuery::TImpl::TakeReader() {
    std::unique_ptr<TKeyReader> r = std::move(Reader);
    r->Thread.join();
    // Written since the read started (here or elsewhere): what it read may be out of date.
    if (!r->Ok || sqlite3_total_changes64(Db) != r->Changes || CurrentDataVersion(Db, Schema) != r->Version) return false;
    if (WholePending) {
        LastRange = {Table, r->Count, r->Min, r->Max, r->Changes, r->Version};
        FinishWholeTable(&r->Result);
    } else {
        const int64_t at = Owner->CursorKey();
        Keys = std::move(r->Result);
        KeysFound(at);
    }
    Keys.shrink_to_fit();
    return true;
}

void TSQLiteQuery::InternalClose() {
    TImpl& m = *FImpl;
    StopKeyRead();
    m.KeysPartial = false;
    m.Main.Reset();
    m.Fetch.Reset();
    m.Range.Reset();
    m.InList.Reset();
    if (!m.TempTable.empty() && m.Db) {
        const String drop = "DROP TABLE IF EXISTS temp." + QuoteIdent(m.TempTable);
        sqlite3_exec(m.Db, drop.c_str(), nullptr, nullptr, nullptr);
    }
    m.TempTable.clear();
    m.Keys.clear();
    m.Keys.shrink_to_fit();
    m.Implicit = false;
    m.KeysChanged();
    m.Count = 0;
    m.Cursor = -1;
    m.Mode = TImpl::mNone;
    m.Open = false;
}

TGetResult TSQLiteQuery::GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) {
    TImpl& m = *FImpl;
    sqlite3_stmt* s = nullptr;
    if (m.Mode == TImpl::mForward) {
        if (GetMode != gmNext) return grError;
        s = m.Main.S;
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return grEOF;
        if (rc != SQLITE_ROW) {
            if (DoCheck) SQLiteError(String());
            return grError;
        }
        ++m.ForwardRow;
        Buffer.Bookmark = IntToStr(m.ForwardRow);
    } else {
        const TGetResult step = StepCursor(Buffer, GetMode);
        if (step != grOK) return step;
        const int64_t key = m.KeyAt(FCursor);
        // Records read in order come from a block read ahead; a record asked for as it is now
        // (Resync, after an edit) is always read afresh.
        if (GetMode != gmCurrent && TakeReadAhead(Buffer, GetMode == gmNext)) {
            Buffer.BookmarkFlag = bfCurrent;
            ++FFetchCount;
            return grOK;
        }
        s = m.Fetch.S;
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, key);
        ++m.ReadCount;
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            // Deleted behind our back: show an empty row rather than lose the position.
            sqlite3_reset(s);
            if (rc != SQLITE_DONE && DoCheck) SQLiteError(String());
            Buffer.BookmarkFlag = bfCurrent;
            ++FFetchCount;
            return grOK;
        }
    }
    const size_t cols = std::min(Buffer.Data.size(), m.Types.size());
    for (size_t i = 0; i < cols; ++i) Buffer.Data[i] = ReadColumn(s, static_cast<int>(i), m.Types[i]);
    if (m.Mode != TImpl::mForward) sqlite3_reset(s);
    Buffer.BookmarkFlag = bfCurrent;
    ++FFetchCount;
    return grOK;
}

bool TSQLiteQuery::TakeReadAhead(TRecordBuffer& Buffer, bool Forward) {
    TImpl& m = *FImpl;
    if (sqlite3_total_changes64(m.Db) != m.CacheChanges || DataVersion(m.Db, m.Schema) != m.CacheVersion) m.DropCache();
    const int64_t pos = m.Cursor;
    auto cached = [&]() -> TImpl::TCachedRow* {
        const int64_t i = pos - m.CacheFirst;
        if (i < 0 || i >= static_cast<int64_t>(m.Cache.size())) return nullptr;
        TImpl::TCachedRow& r = m.Cache[static_cast<size_t>(i)];
        return r.Taken || r.Key != m.KeyAt(pos) ? nullptr : &r;
    };
    TImpl::TCachedRow* row = cached();
    if (!row) {
        m.BlockSize = NextBlockSize(pos, Forward, m.CacheFirst, m.Cache.size(), m.BlockSize, TImpl::kMaxBlock);
        if (!ReadBlock(pos, Forward)) return false;
        row = cached();
        if (!row) return false;
    }
    row->Taken = true;
    // A row deleted behind our back shows as an empty row, as a single read does.
    if (row->Found) {
        const size_t cols = std::min(Buffer.Data.size(), row->Data.size());
        for (size_t i = 0; i < cols; ++i) Buffer.Data[i] = std::move(row->Data[i]);
    }
    return true;
}

bool TSQLiteQuery::ReadBlock(int64_t Position, bool Forward) {
    TImpl& m = *FImpl;
    m.DropCache();
    int64_t first = 0, last = -1;
    if (!BlockAt(Position, Forward, m.BlockSize, m.LoadedRows(), first, last)) return false;
    const size_t count = static_cast<size_t>(last - first + 1);
    const size_t cols = m.Types.size();
    m.Cache.resize(count);
    m.BlockKeys.resize(count);
    for (size_t i = 0; i < count; ++i) {
        TImpl::TCachedRow& r = m.Cache[i];
        r.Key = m.KeyAt(first + static_cast<int64_t>(i));
        r.Found = r.Taken = false;
        r.Data.resize(cols);
        m.BlockKeys[i] = {r.Key, static_cast<uint32_t>(i)};
    }
    if (!m.Ascending()) std::sort(m.BlockKeys.begin(), m.BlockKeys.end());
    auto prepare = [&](TStmt& st, const String& where) {
        if (st.S) return true;
        const String sql = "SELECT " + m.SelectList + ", rowid FROM " + m.From + " WHERE " + where;
        if (sqlite3_prepare_v3(m.Db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st.S, nullptr) == SQLITE_OK) return true;
        st.Reset();
        return false;
    };
    // Steps a statement, putting each row it returns where its rowid belongs in the block.
    auto collect = [&](sqlite3_stmt* st) {
        ++m.ReadCount;
        int rc;
        const int keyColumn = static_cast<int>(cols);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int64_t key = sqlite3_column_int64(st, keyColumn);
            auto it = std::lower_bound(m.BlockKeys.begin(), m.BlockKeys.end(), std::make_pair(key, uint32_t{0}));
            if (it == m.BlockKeys.end() || it->first != key) continue;  // a row the result does not hold
            TImpl::TCachedRow& r = m.Cache[it->second];
            r.Found = true;
            for (size_t i = 0; i < cols; ++i) r.Data[i] = ReadColumn(st, static_cast<int>(i), m.Types[i]);
        }
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    const int64_t lo = m.BlockKeys.front().first, hi = m.BlockKeys.back().first;
    bool ok = true;
    if (m.Ascending() && hi - lo < 4 * static_cast<int64_t>(count) + 64) {
        // Rowids close together: one pass over the table's rowid range.
        if (!prepare(m.Range, "rowid BETWEEN ? AND ?")) {
            m.DropCache();
            return false;
        }
        sqlite3_bind_int64(m.Range.S, 1, lo);
        sqlite3_bind_int64(m.Range.S, 2, hi);
        ok = collect(m.Range.S);
    } else {
        String in = "rowid IN (?";
        for (int i = 1; i < TImpl::kInList; ++i) in += ",?";
        if (!prepare(m.InList, in + ")")) {
            m.DropCache();
            return false;
        }
        for (size_t at = 0; at < count && ok; at += TImpl::kInList) {
            for (int i = 0; i < TImpl::kInList; ++i) {
                const size_t k = at + static_cast<size_t>(i);
                if (k < count) sqlite3_bind_int64(m.InList.S, i + 1, m.BlockKeys[k].first);
                else sqlite3_bind_null(m.InList.S, i + 1);
            }
            ok = collect(m.InList.S);
        }
    }
    if (!ok) {
        m.DropCache();
        return false;  // the single read reports the error
    }
    m.CacheFirst = first;
    m.CacheChanges = sqlite3_total_changes64(m.Db);
    m.CacheVersion = DataVersion(m.Db, m.Schema);
    return true;
}

void TSQLiteQuery::InternalFirst() {
    TImpl& m = *FImpl;
    m.DropCache();
    if (m.Mode == TImpl::mForward) {
        // Starting over runs the statement again.
        if (m.Main.S) sqlite3_reset(m.Main.S);
        m.ForwardRow = 0;
    }
    TKeyedDataSet::InternalFirst();
}

void TSQLiteQuery::InternalLast() {
    FImpl->DropCache();
    TKeyedDataSet::InternalLast();
}

int TSQLiteQuery::GetRecNo() const {
    const TRecordBuffer* buf = GetActiveBuffer();
    if (FImpl->Mode != TImpl::mForward || !buf || buf->BookmarkFlag != bfCurrent) return TKeyedDataSet::GetRecNo();
    return static_cast<int>(KeyOf(buf->Bookmark));
}

// Reading the rest of a key set changes what is known of the result, not what it is: the const
// questions may read it.
int64_t TSQLiteQuery::RowCount() const { return FImpl->RowCount(); }
int64_t TSQLiteQuery::LoadedRowCount() const { return FImpl->LoadedRows(); }
bool TSQLiteQuery::KeysComplete() const { return !FImpl->KeysPartial; }
int64_t TSQLiteQuery::KeyAt(int64_t Position) const { return FImpl->KeyAt(Position); }
int64_t TSQLiteQuery::PositionOfKey(int64_t Key, int64_t Hint) const { return FImpl->IndexOfKey(Key, Hint); }

void TSQLiteQuery::InternalPost() {
    TImpl& m = *FImpl;
    if (m.Mode != TImpl::mKeySet) DatabaseError(SNotSingleTable);
    // A new row goes into keys read whole: read after the INSERT, the rest would hold it
    // already, and it would be added twice.
    if (GetState() == dsInsert) m.RowCount();
    // A read at idle holds a read lock on the file that a write would wait for.
    StopKeyRead();
    ScopeExit resume([this] { ScheduleKeyRead(); });
    TRecordBuffer* buf = GetActiveBuffer();
    const size_t cols = m.Columns.size();
    std::vector<size_t> write;
    for (size_t i = 0; i < cols; ++i)
        if (GetState() == dsEdit ? buf->Changed[i] : !buf->Data[i].IsEmptyOrNull()) write.push_back(i);
    TStmt s;
    String sql;
    if (GetState() == dsEdit) {
        if (write.empty()) return;
        sql = "UPDATE " + m.Table + " SET ";
        for (size_t k = 0; k < write.size(); ++k) sql += (k ? ", " : "") + QuoteIdent(m.Columns[write[k]]) + " = ?";
        sql += " WHERE rowid = ?";
    } else if (write.empty()) {
        sql = "INSERT INTO " + m.Table + " DEFAULT VALUES";
    } else {
        sql = "INSERT INTO " + m.Table + " (";
        for (size_t k = 0; k < write.size(); ++k) sql += (k ? ", " : "") + QuoteIdent(m.Columns[write[k]]);
        sql += ") VALUES (";
        for (size_t k = 0; k < write.size(); ++k) sql += k ? ", ?" : "?";
        sql += ")";
    }
    // The new rowid comes back: writing the INTEGER PRIMARY KEY changes it.
    if (GetState() == dsEdit) sql += " RETURNING rowid";
    m.Prepare(s, sql, false);
    int p = 1;
    for (size_t i : write) BindValue(s.S, p++, buf->Data[i], m.Types[i]);
    if (GetState() == dsEdit) {
        const int64_t old = KeyOf(buf->Bookmark);
        sqlite3_bind_int64(s.S, p, old);
        const int rc = sqlite3_step(s.S);
        if (rc == SQLITE_DONE) DatabaseError(SRecordGone);  // no row has that rowid any more
        if (rc != SQLITE_ROW) SQLiteError(String());
        const int64_t now = sqlite3_column_int64(s.S, 0);
        m.Step(s.S, SQLITE_DONE);
        if (now != old) {
            const int64_t at = m.IndexOfKey(old, m.Cursor);
            m.Materialize();
            if (at >= 0) m.Keys[static_cast<size_t>(at)] = now;
            m.KeysChanged();
            buf->Bookmark = IntToStr(now);
        }
        m.DropCache();
        return;
    }
    m.Step(s.S, SQLITE_DONE);
    // The new row joins the key set where it was inserted.
    const int64_t rowid = sqlite3_last_insert_rowid(m.Db);
    int64_t at = m.RowCount();
    if (buf->BookmarkFlag == bfBOF) at = 0;
    else if (buf->BookmarkFlag == bfInserted) {
        const int64_t i = m.IndexOfKey(KeyOf(buf->Bookmark));
        if (i >= 0) at = i;
    }
    if (m.Implicit && at == m.Count && rowid == m.Base + m.Count) {
        ++m.Count;  // appended after the last rowid: still no gaps
        m.KeysChanged();
    } else {
        m.Materialize();
        m.Keys.insert(m.Keys.begin() + at, rowid);
        m.KeysChanged();
    }
    m.Cursor = at;
}

void TSQLiteQuery::InternalDelete() {
    TImpl& m = *FImpl;
    if (m.Mode != TImpl::mKeySet) DatabaseError(SNotSingleTable);
    if (m.Cursor < 0 || m.Cursor >= m.RowCount()) DatabaseError(SRecordNotFound);
    TStmt s;
    m.Prepare(s, "DELETE FROM " + m.Table + " WHERE rowid = ?", false);
    sqlite3_bind_int64(s.S, 1, m.KeyAt(m.Cursor));
    m.Step(s.S, SQLITE_DONE);
    if (sqlite3_changes(m.Db) == 0) DatabaseError(SRecordGone);
    if (m.Implicit && (m.Cursor == 0 || m.Cursor == m.Count - 1)) {
        // the first or the last rowid: the rest still has no gaps
        if (m.Cursor == 0) ++m.Base;
        --m.Count;
    } else {
        m.Materialize();
        m.Keys.erase(m.Keys.begin() + m.Cursor);
    }
    m.KeysChanged();
}

void TSQLiteQuery::InternalRefresh() {
    TImpl& m = *FImpl;
    if (m.Mode == TImpl::mForward) return;
    // Run the statement again and find the current row in the new result.
    const int64_t key = m.Cursor >= 0 && m.Cursor < m.RowCount() ? m.KeyAt(m.Cursor) : -1;
    const int64_t oldCursor = m.Cursor;
    InternalClose();
    {
        TRestoreGuard<bool> refreshing(m.Refreshing, true);
        InternalOpen();
    }
    const int64_t i = m.Mode == TImpl::mKeySet ? m.IndexOfKey(key) : oldCursor;
    m.Cursor = i >= 0 ? std::min(i, m.RowCount()) : std::min(oldCursor, m.RowCount());
}

bool TSQLiteQuery::FindByKey(const String& KeyFields, const Variant& KeyValues, const String& ResultFields,
                             int64_t& Position, std::vector<Variant>& Results) {
    TImpl& m = *FImpl;
    if (m.Mode != TImpl::mKeySet) return false;
    auto columnsOf = [&](const String& names, std::vector<size_t>& out) {
        std::vector<String> parts;
        String cur;
        for (char c : names + ";") {
            if (c != ';') {
                cur += c;
                continue;
            }
            if (!Trim(cur).empty()) parts.push_back(Trim(cur));
            cur.clear();
        }
        for (const String& n : parts) {
            TField* f = FindField(n);
            if (!f || f->GetFieldKind() != fkData || f->GetFieldNo() < 1) return false;
            out.push_back(static_cast<size_t>(f->GetFieldNo() - 1));
        }
        return !out.empty();
    };
    std::vector<size_t> keys, results;
    if (!columnsOf(KeyFields, keys) || !columnsOf(ResultFields, results)) return false;
    String sql = "SELECT rowid";
    for (size_t r : results) sql += ", " + QuoteIdent(m.Columns[r]);
    sql += " FROM " + m.Table + " WHERE ";
    for (size_t k = 0; k < keys.size(); ++k) sql += (k ? " AND " : "") + QuoteIdent(m.Columns[keys[k]]) + " IS ?";
    TStmt s;
    if (!m.Prepare(s, sql, false, false)) return false;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Variant& v = keys.size() == 1 ? KeyValues : KeyValues[static_cast<int>(k)];
        BindValue(s.S, static_cast<int>(k) + 1, v, m.Types[keys[k]]);
    }
    Position = -1;
    auto consider = [&](int64_t pos, std::vector<Variant>& values) {
        if (pos < 0 || (Position >= 0 && pos >= Position)) return;
        Position = pos;
        Results = std::move(values);
    };
    // Among the rows SQLite finds, the first one of this result. Positions of rowids in a key
    // set out of rowid order need an index of the whole key set; a few matches (a search by a
    // key) are found by one pass over the key set instead.
    constexpr size_t kFew = 256;
    // Searching again and again (lookup fields) pays for the index after a few passes.
    const bool direct = m.Ascending() || m.Positions.GetIndexed() || ++m.KeySetPasses > 4;
    std::vector<std::pair<int64_t, std::vector<Variant>>> few;
    bool many = false;
    int rc;
    while ((rc = sqlite3_step(s.S)) == SQLITE_ROW) {
        const int64_t rowid = sqlite3_column_int64(s.S, 0);
        std::vector<Variant> values;
        for (size_t r = 0; r < results.size(); ++r) values.push_back(ReadColumn(s.S, static_cast<int>(r) + 1, m.Types[results[r]]));
        if (direct || many) {
            consider(m.IndexOfKey(rowid), values);
            continue;
        }
        few.emplace_back(rowid, std::move(values));
        if (few.size() > kFew) {
            many = true;
            for (auto& [key, v] : few) consider(m.IndexOfKey(key), v);
            few.clear();
        }
    }
    if (rc != SQLITE_DONE) SQLiteError(String());
    if (!few.empty()) {
        std::sort(few.begin(), few.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const int64_t n = m.RowCount();
        for (int64_t p = 0; p < n; ++p) {
            const int64_t key = m.KeyAt(p);
            auto it = std::lower_bound(few.begin(), few.end(), key, [](const auto& e, int64_t k) { return e.first < k; });
            if (it != few.end() && it->first == key) {
                consider(p, it->second);
                break;
            }
        }
    }
    return true;
}

bool TSQLiteQuery::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    CheckBrowseMode();
    int64_t pos = -1;
    std::vector<Variant> unused;
    if (!Options.Mask() && FindByKey(KeyFields, KeyValues, KeyFields, pos, unused)) {
        if (pos < 0) return false;
        GoToPosition(pos);
        return true;
    }
    return TDataSet::Locate(KeyFields, KeyValues, Options);
}

Variant TSQLiteQuery::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    CheckBrowseMode();
    int64_t pos = -1;
    std::vector<Variant> values;
    if (!FindByKey(KeyFields, KeyValues, ResultFields, pos, values)) return TDataSet::Lookup(KeyFields, KeyValues, ResultFields);
    if (pos < 0) return Variant::Null();
    return values.size() == 1 ? values[0] : Variant(std::move(values));
}

int TSQLiteQuery::ExecSQL() { return ExecSQL(FSQL->GetText()); }

int TSQLiteQuery::ExecSQL(const String& Statement) {
    CheckDatabaseFile();
    Connect();
    StopKeyRead();
    ScopeExit resume([this] { ScheduleKeyRead(); });
    FImpl->LastRange.Table.clear();  // a statement may change a table without changing rows
    String rest = Statement;
    int changed = 0;
    // Every statement of the text in turn; parameters bind by name or position in each.
    while (!Trim(rest).empty()) {
        TStmt s;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(FImpl->Db, rest.c_str(), -1, &s.S, &tail) != SQLITE_OK) SQLiteError(String());
        rest = tail ? String(tail) : String();
        if (!s.S) continue;
        BindParams(s.S, FParams.get(), [this](const String& what) { DatabaseError(what); });
        int rc;
        while ((rc = sqlite3_step(s.S)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) SQLiteError(String());
        changed += sqlite3_changes(FImpl->Db);
    }
    return changed;
}

}  // namespace vesk
