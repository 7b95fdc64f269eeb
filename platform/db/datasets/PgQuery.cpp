// TPgQuery: opening a result, reading rows on demand, writing edits back.
//
// InternalOpen → Connect → RewriteParams (":name" → "$n") → PQprepare + PQdescribePrepared
//   (field definitions from the column types; where each column comes from) → one of two ways
//   to hold the result:
//   OpenKeySet  every column is a column of one table with a one-column integer primary key
//               that the result holds: the keys in result order, streamed by COPY (or read
//               in one binary result when the statement has parameters); unique keys only. A
//               query of that one table alone reads its first keys only; CompleteKeys reads
//               the rest when something needs it (RowCount, a key beyond them, an edit);
//   OpenCursor  anything else (or keys that repeat): BEGIN READ ONLY; DECLARE … SCROLL
//               CURSOR; MOVE FORWARD ALL counts the rows.
// GetRecord → move the position → the block cache, or ReadBlock (key set: one SELECT … WHERE
//   key = ANY($1) for a block of keys; cursor: MOVE ABSOLUTE + FETCH FORWARD) → record buffer
//   (Extra[0] keeps the texts the server sent, which UPDATE and DELETE compare against).
// InternalPost → UPDATE … WHERE key = $k AND every column still reads as it was | INSERT …
//   RETURNING key → key set insert; InternalDelete → DELETE … WHERE key = $k AND … → key set
//   erase. A statement that touches no row raises (CheckRowWritten) and leaves the edit as it is.
#include "platform/db/datasets/PgQuery.h"

#include "platform/db/datasets/PgClient.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <thread>

#include "platform/db/DBConsts.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/datasets/KeyPositions.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TPgQuery);

namespace {

// Type oids of the built-in types the dataset reads natively.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
    kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
    kNumeric = 1700
};

// PostgreSQL quotes names as SQLite does: in double quotes, doubled inside.
String QuoteIdent(const String& name) { return sql::QuoteName(name); }

// Frees a result when it goes out of scope.
struct TResult {
    PGresult* R = nullptr;
    TResult() = default;
    explicit TResult(PGresult* r) : R(r) {}
    TResult(TResult&& o) noexcept : R(o.R) { o.R = nullptr; }
    TResult& operator=(TResult&& o) noexcept {
        if (this != &o) {
            if (R) PQclear(R);
            R = o.R;
            o.R = nullptr;
        }
        return *this;
    }
    TResult(const TResult&) = delete;
    TResult& operator=(const TResult&) = delete;
    ~TResult() {
        if (R) PQclear(R);
    }
    int Rows() const { return PQntuples(R); }
    bool IsNull(int row, int col) const { return PQgetisnull(R, row, col) != 0; }
    String Text(int row, int col) const { return String(PQgetvalue(R, row, col), static_cast<size_t>(PQgetlength(R, row, col))); }
};

TFieldType TypeOfOid(Oid oid, int mod, int& size) {
    size = 0;
    switch (oid) {
        case kBool: return ftBoolean;
        case kInt2: return ftSmallint;
        case kInt4: return ftInteger;
        case kInt8: return ftLargeint;
        case kFloat4:
        case kFloat8: return ftFloat;
        case kNumeric:
            // numeric(p,2) holds amounts of money.
            return mod >= 4 && ((mod - 4) & 0xffff) == 2 ? ftCurrency : ftFloat;
        case kDate: return ftDate;
        case kTime: return ftTime;
        case kTimestamp:
        case kTimestampTz: return ftDateTime;
        case kBytea: return ftBlob;
        case kBpchar:
        case kVarchar:
            if (mod > 4) size = mod - 4;
            return ftString;
        default: return ftString;  // text, and every other type as the server writes it
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "yyyy-mm-dd", "hh:nn:ss[.ffffff]", "yyyy-mm-dd hh:nn:ss[.ffffff][+zz[:zz]]" as the server
// writes them with DateStyle ISO; the zone is the session's, so it is left out.
bool ParseTemporal(const String& text, TFieldType type, TDateTime& out) {
    auto digits = [&](size_t at, size_t n, int& v) {
        if (at + n > text.size()) return false;
        v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            v = v * 10 + (text[i] - '0');
        }
        return true;
    };
    auto time = [&](size_t at, TDateTime& t) {
        int h, n, s, ms = 0;
        if (!digits(at, 2, h) || text[at + 2] != ':' || !digits(at + 3, 2, n) || text[at + 5] != ':' || !digits(at + 6, 2, s))
            return false;
        size_t k = at + 8;
        if (k < text.size() && text[k] == '.') {
            int scale = 100;
            for (++k; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k, scale /= 10)
                ms += (text[k] - '0') * scale;
        }
        return TryEncodeTime(h, n, s, ms, t);
    };
    if (type == ftTime) return text.size() >= 8 && time(0, out);
    int y, m, d;
    if (text.size() < 10 || !digits(0, 4, y) || text[4] != '-' || !digits(5, 2, m) || text[7] != '-' || !digits(8, 2, d))
        return false;
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date)) return false;
    if (text.size() == 10 || type == ftDate) {
        out = date;
        return text.size() == 10;
    }
    TDateTime t;
    if ((text[10] != ' ' && text[10] != 'T') || !time(11, t)) return false;
    out = TDateTime(date.Value + (date.Value < 0 ? -t.Value : t.Value));
    return true;
}

// A value as the server wrote it (text format) into the field type's variant; a text that
// does not parse stays text, so nothing shown is made up.
Variant ValueOf(const String& text, TFieldType type) {
    switch (type) {
        case ftBoolean:
            if (text == "t") return true;
            if (text == "f") return false;
            return text;
        case ftSmallint:
        case ftInteger:
        case ftLargeint: {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && end == text.data() + text.size()) return v;
            return text;
        }
        case ftFloat:
        case ftCurrency: {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (end && *end == '\0' && !text.empty()) return v;
            return text;
        }
        case ftDate:
        case ftTime:
        case ftDateTime: {
            TDateTime dt;
            if (ParseTemporal(text, type, dt)) return dt;
            return text;
        }
        case ftBlob: {
            // bytea in hex output: "\x4869"
            if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return text;
            String bytes;
            bytes.reserve((text.size() - 2) / 2);
            for (size_t i = 2; i + 1 < text.size(); i += 2) {
                const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
                if (hi < 0 || lo < 0) return text;
                bytes.push_back(static_cast<char>(hi * 16 + lo));
            }
            return bytes;
        }
        default: return text;
    }
}

String TwoDigits(int v) { return v < 10 ? "0" + IntToStr(v) : IntToStr(v); }

// A value as a parameter text for a column of this type; nullopt for NULL.
std::optional<String> ParamText(const Variant& v, TFieldType type) {
    switch (v.VarType()) {
        case varEmpty:
        case varNull: return std::nullopt;
        case varBoolean: return String(v.AsBoolean() ? "t" : "f");
        case varInt64: return IntToStr(v.AsInt64());
        case varDouble: {
            char buf[32];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.AsFloat());
            return ec == std::errc() ? String(buf, end) : v.AsString();
        }
        case varDate: {
            const TDateTime dt = v.AsDateTime();
            int y, m, d, h, n, s, ms;
            DecodeDate(dt, y, m, d);
            DecodeTime(dt, h, n, s, ms);
            const String date = IntToStr(y) + "-" + TwoDigits(m) + "-" + TwoDigits(d);
            String time = TwoDigits(h) + ":" + TwoDigits(n) + ":" + TwoDigits(s);
            if (ms) time += "." + String(ms < 100 ? ms < 10 ? "00" : "0" : "") + IntToStr(ms);
            return type == ftDate ? date : type == ftTime ? time : date + " " + time;
        }
        case varString: {
            const String text = v.AsString();
            if (type != ftBlob) return text;
            static const char* const hex = "0123456789abcdef";
            String out = "\\x";
            out.reserve(2 + text.size() * 2);
            for (unsigned char c : text) {
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
            return out;
        }
        default: return v.AsString();
    }
}

// Parameter values for one statement, kept alive while it runs.
struct TParamValues {
    std::vector<std::optional<String>> Texts;
    std::vector<Oid> Types;
    void Add(std::optional<String> text, Oid type = 0) {
        Texts.push_back(std::move(text));
        Types.push_back(type);
    }
    std::vector<const char*> Pointers() const {
        std::vector<const char*> p;
        for (const auto& t : Texts) p.push_back(t ? t->c_str() : nullptr);
        return p;
    }
};

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool IsIdentChar(char c) { return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$'; }

// Replaces ":name" parameters by "$n" (the same name, the same number) outside literals,
// quoted names, dollar-quoted strings and comments; "::" casts and "$n" stay as they are.
// Names receives the parameter names by number ("$3" alone names parameter "3").
String RewriteParams(const String& sql, std::vector<String>& names) {
    names.clear();
    String out;
    out.reserve(sql.size());
    const size_t n = sql.size();
    auto numberOf = [&](const String& name) {
        for (size_t k = 0; k < names.size(); ++k)
            if (SameText(names[k], name)) return k + 1;
        names.push_back(name);
        return names.size();
    };
    for (size_t i = 0; i < n;) {
        const char c = sql[i];
        size_t j = i + 1;
        if (c == '\'') {
            const bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') && (i < 2 || !IsIdentChar(sql[i - 2]));
            while (j < n) {
                if (escapes && sql[j] == '\\') j += 2;
                else if (sql[j] == '\'' && j + 1 < n && sql[j + 1] == '\'') j += 2;
                else if (sql[j] == '\'') break;
                else ++j;
            }
            j = std::min(n, j + 1);
        } else if (c == '"') {
            while (j < n && !(sql[j] == '"' && (j + 1 >= n || sql[j + 1] != '"'))) j += sql[j] == '"' ? 2 : 1;
            j = std::min(n, j + 1);
        } else if (c == '-' && j < n && sql[j] == '-') {
            while (j < n && sql[j] != '\n') ++j;
        } else if (c == '/' && j < n && sql[j] == '*') {
            int depth = 1;
            for (++j; j < n && depth > 0; ++j) {
                if (sql[j] == '/' && j + 1 < n && sql[j + 1] == '*') ++depth, ++j;
                else if (sql[j] == '*' && j + 1 < n && sql[j + 1] == '/') --depth, ++j;
            }
        } else if (c == '$' && (i == 0 || !IsIdentChar(sql[i - 1]))) {
            size_t k = j;
            while (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) ++k;
            if (k > j) {
                numberOf(sql.substr(j, k - j));
                j = k;
            } else {
                // $tag$ … $tag$
                while (k < n && IsIdentChar(sql[k]) && sql[k] != '$') ++k;
                if (k < n && sql[k] == '$') {
                    const String tag = sql.substr(i, k - i + 1);
                    const size_t end = sql.find(tag, k + 1);
                    j = end == String::npos ? n : end + tag.size();
                }
            }
        } else if (c == ':' && j < n && sql[j] == ':') {
            j = i + 2;
        } else if (c == ':' && j < n && IsIdentStart(sql[j])) {
            size_t k = j;
            while (k < n && IsIdentChar(sql[k]) && sql[k] != '$') ++k;
            out += "$" + IntToStr(static_cast<int64_t>(numberOf(sql.substr(j, k - j))));
            i = k;
            continue;
        } else if (IsIdentStart(c)) {
            while (j < n && IsIdentChar(sql[j])) ++j;
        }
        out.append(sql, i, j - i);
        i = j;
    }
    return out;
}

// What the server sent for one row: each column's text, or nullopt for NULL.
using TRowTexts = std::vector<std::optional<String>>;

}  // namespace

// The rest of a key set read in a thread of its own, on a connection of its own, while the
// program is idle; the dataset takes the keys once Done is set, or cancels and joins.
struct TPgKeyReader {
    PGconn* Conn = nullptr;
    String Sql;
    TParamValues Params;
    std::vector<int64_t> Keys;
    bool Ok = false;
    int64_t Edits = 0;  // the dataset's edits when the read started
    std::atomic<bool> Done{false};
    std::thread Thread;

    TPgKeyReader() = default;
    TPgKeyReader(const TPgKeyReader&) = delete;
    TPgKeyReader& operator=(const TPgKeyReader&) = delete;
    ~TPgKeyReader();
    void Run();
};

struct TPgQuery::TImpl {
    enum TMode { mNone, mKeySet, mCursor };

    PGconn* Conn = nullptr;
    TMode Mode = mNone;
    bool Open = false;
    bool Refreshing = false;
    std::vector<TFieldType> Types;
    std::vector<Oid> Oids;
    String ReadOnlyReason;
    int64_t ReadCount = 0;
    int64_t Count = 0;  // rows of the result

    // Key set
    std::vector<int64_t> Keys;
    TKeyPositions Positions;      // where a key stands in Keys
    String Table;                 // "schema"."table"
    std::vector<String> Columns;  // the table column of each result column
    std::vector<String> ResultNames;  // each result column's own name
    size_t KeyColumn = 0;
    String FetchName;             // the prepared statement that reads rows by key

    // Cursor
    String CursorName;
    int Serial = 0;  // names this query's cursor and statements apart from other queries'

    std::vector<String> ParamNames;  // by number, as RewriteParams found them

    // A result over one table alone opens on its first kFirstKeys keys; the rest is read when
    // something needs it (the count, the last record, a bookmark beyond them, an edit).
    static constexpr size_t kFirstKeys = 4096;
    bool KeysPartial = false;
    String KeySql;
    std::unique_ptr<TPgKeyReader> Reader;
    int ReaderStarts = 0;
    int64_t Edits = 0;  // rows this query wrote

    // The block read last: rows from CacheFirst on.
    struct TCachedRow {
        int64_t Key = 0;
        bool Found = false;
        std::vector<Variant> Data;
        std::shared_ptr<TRowTexts> Texts;
    };
    std::vector<TCachedRow> Cache;
    int64_t CacheFirst = 0;
    int BlockSize = 0;
    static constexpr int kMaxBlock = 512;

    int64_t RowCount() const { return Count; }
    int64_t KeyAt(int64_t pos) const { return Mode == mKeySet ? Keys[static_cast<size_t>(pos)] : pos; }
    void DropCache() { Cache.clear(); }

    int64_t IndexOfKey(int64_t key) {
        if (Mode == mCursor) return key >= 0 && key < Count ? key : -1;
        return Positions.Find(Keys, key, -1);
    }
    int64_t IndexOfKey(int64_t key, int64_t hint) {
        if (hint >= 0 && hint < Count && KeyAt(hint) == key) return hint;
        return IndexOfKey(key);
    }
    bool KeysUnique() { return Positions.Unique(Keys); }
    void KeysChanged() {
        DropCache();
        Count = static_cast<int64_t>(Keys.size());
        Positions.Reset(Keys);
    }
};

namespace {

// The server's own words for the last failure, without libpq's trailing line break.
String ServerMessage(PGconn* conn, PGresult* r) {
    String msg = r ? PQresultErrorMessage(r) : "";
    if (msg.empty() && conn) msg = PQerrorMessage(conn);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    return msg.empty() ? String("unknown error") : msg;
}

// Raises with the server's message; a connection that broke says so.
[[noreturn]] void RaiseServerError(PGconn* conn, PGresult* r) {
    const String msg = ServerMessage(conn, r);
    if (conn && PQstatus(conn) == CONNECTION_BAD) throw EDatabaseError("The connection to the database server was lost: " + msg);
    throw EDatabaseError(msg);
}

// A result whose status is one of the two expected ones, else the server's error.
TResult Checked(PGconn* conn, PGresult* result, ExecStatusType expected, ExecStatusType alsoFine = PGRES_COMMAND_OK) {
    TResult r(result);
    const ExecStatusType st = r.R ? PQresultStatus(r.R) : PGRES_FATAL_ERROR;
    if (st != expected && st != alsoFine) RaiseServerError(conn, r.R);
    return r;
}

}  // namespace

TPgQuery::TPgQuery(TComponent* AOwner)
    : TKeyedDataSet(AOwner), FImpl(std::make_unique<TImpl>()), FSQL(std::make_unique<TStringList>()),
      FParams(std::make_unique<TParams>()) {
    FSQL->OnChange = [this](TObject*) {
        if (GetActive()) Close();
        // Parameter names as the rewriting numbers them, keeping values of names that stay.
        std::vector<String> names;
        RewriteParams(FSQL->GetText(), names);
        std::vector<std::pair<String, Variant>> old;
        for (int i = 0; i < FParams->GetCount(); ++i) old.emplace_back(FParams->GetItem(i)->GetName(), FParams->GetItem(i)->GetValue());
        FParams->Clear();
        for (const String& name : names) {
            TParam* p = FParams->Add(name);
            for (const auto& [oldName, value] : old)
                if (SameText(oldName, name)) p->SetValue(value);
        }
    };
}

TPgQuery::~TPgQuery() {
    DestroyDataSet();
    FSQL->OnChange = nullptr;
    Disconnect();
}

// A connection setting changed: the query closes and the next Open connects with it.
template <typename T>
void TPgQuery::ChangeConnection(T& Setting, const T& Value) {
    if (Setting == Value) return;
    Close();
    Disconnect();
    Setting = Value;
}

void TPgQuery::SetConnectionString(const String& Value) { ChangeConnection(FConnectionString, Value); }
void TPgQuery::SetHost(const String& Value) { ChangeConnection(FHost, Value); }
void TPgQuery::SetPort(int Value) { ChangeConnection(FPort, Value); }
void TPgQuery::SetDatabaseName(const String& Value) { ChangeConnection(FDatabaseName, Value); }
void TPgQuery::SetUserName(const String& Value) { ChangeConnection(FUserName, Value); }

void TPgQuery::SetSQL(TStrings* Value) { FSQL->Assign(Value); }

void TPgQuery::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    if (GetActive()) CheckBrowseMode();
    FReadOnly = Value;
}

bool TPgQuery::IsKeySet() const { return FImpl->Mode == TImpl::mKeySet; }
int64_t TPgQuery::GetReadCount() const { return FImpl->ReadCount; }
bool TPgQuery::IsCursorOpen() const { return FImpl->Open; }
bool TPgQuery::GetCanModify() const { return !FReadOnly && FImpl->Mode == TImpl::mKeySet; }

String TPgQuery::GetReadOnlyReason() const {
    if (!GetActive()) return String();
    if (FReadOnly) return "The query is read-only";
    return FImpl->Mode == TImpl::mKeySet ? String() : FImpl->ReadOnlyReason;
}

void TPgQuery::CheckConnectionString() const {
    // Checked before anything connects: a password stays out of properties and forms.
    LoadPgClient();
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(FConnectionString.c_str(), &err);
    if (!opts) {
        const String msg = err ? String(err) : String("invalid connection string");
        PQfreemem(err);
        DatabaseError("Invalid connection string: " + Trim(msg));
    }
    bool password = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) password = true;
    PQconninfoFree(opts);
    if (password)
        DatabaseError("The connection string holds a password; give it in PGPASSWORD or the password file instead");
}

namespace {
// A connection by a connection string with the separate properties over it; a server that does
// not answer must not hang the program. Nil with Error set when it fails.
PGconn* ConnectTo(const String& ConnInfo, const String& Host, int Port, const String& DatabaseName, const String& UserName,
                  String& Error) {
    const String port = Port > 0 ? IntToStr(Port) : String();
    std::vector<const char*> keys{"dbname"}, values{ConnInfo.c_str()};
    auto add = [&](const char* key, const String& value) {
        if (value.empty()) return;
        keys.push_back(key);
        values.push_back(value.c_str());
    };
    add("host", Host);
    add("port", port);
    add("dbname", DatabaseName);
    add("user", UserName);
    static const String kConnectTimeout = "10";
    if (ConnInfo.find("connect_timeout") == String::npos) add("connect_timeout", kConnectTimeout);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        Error = conn ? ServerMessage(conn, nullptr) : String("out of memory");
        PQfinish(conn);
        return nullptr;
    }
    // Dates and numbers the way the parser here reads them, text in UTF-8.
    PGresult* r = PQexec(conn, "SET DateStyle = 'ISO, YMD'; SET client_encoding = 'UTF8'; SET IntervalStyle = 'iso_8601'");
    PQclear(r);
    return conn;
}
}  // namespace

void TPgQuery::Connect() {
    TImpl& m = *FImpl;
    if (m.Conn && PQstatus(m.Conn) == CONNECTION_OK) return;
    Disconnect();  // a lost connection is opened afresh
    CheckConnectionString();
    String error;
    PGconn* conn = ConnectTo(FConnectionString, FHost, FPort, FDatabaseName, FUserName, error);
    if (!conn) DatabaseError("Cannot connect to the database server: " + error);
    m.Conn = conn;
}

namespace {
// Closing cancels whatever the server is still doing for this connection, and drops its results.
void CancelRunning(PGconn* Conn) {
    if (PQtransactionStatus(Conn) != PQTRANS_ACTIVE) return;
    if (PGcancel* c = PQgetCancel(Conn)) {
        char buf[256];
        PQcancel(c, buf, sizeof buf);
        PQfreeCancel(c);
    }
    while (PGresult* r = PQgetResult(Conn)) PQclear(r);
}
}  // namespace

void TPgQuery::Disconnect() {
    TImpl& m = *FImpl;
    StopKeyRead();
    if (!m.Conn) return;
    CancelRunning(m.Conn);
    PQfinish(m.Conn);
    m.Conn = nullptr;
    m.FetchName.clear();
}

namespace {

// Runs one statement; raises with the server's message unless it succeeded. A connection
// that broke is closed, so that the next Open connects again.
TResult Exec(PGconn* conn, const String& sql, const TParamValues& params, int resultFormat = 0) {
    const std::vector<const char*> values = params.Pointers();
    return Checked(conn,
                   PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), params.Types.empty() ? nullptr : params.Types.data(),
                                values.empty() ? nullptr : values.data(), nullptr, nullptr, resultFormat),
                   PGRES_TUPLES_OK);
}

TResult Exec(PGconn* conn, const String& sql) { return Exec(conn, sql, TParamValues()); }

}  // namespace

void TPgQuery::InternalOpen() {
    Connect();
    TImpl& m = *FImpl;
    String sql = Trim(FSQL->GetText());
    while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back())))) sql.pop_back();
    if (sql.empty()) DatabaseError(SNoSQLStatement);
    std::vector<String> names;
    const String psql = RewriteParams(sql, names);
    m.ParamNames = names;

    // The result's shape, without running it.
    Checked(m.Conn, PQprepare(m.Conn, "", psql.c_str(), 0, nullptr), PGRES_COMMAND_OK);
    TResult desc = Checked(m.Conn, PQdescribePrepared(m.Conn, ""), PGRES_COMMAND_OK);
    const int cols = PQnfields(desc.R);
    if (cols == 0) DatabaseError(SNotOneRow);
    if (!m.Refreshing) {
        GetFieldDefs()->Clear();
        m.Types.clear();
        m.Oids.clear();
        for (int i = 0; i < cols; ++i) {
            int size = 0;
            const TFieldType type = TypeOfOid(PQftype(desc.R, i), PQfmod(desc.R, i), size);
            String name = PQfname(desc.R, i);
            for (int k = 1; GetFieldDefs()->IndexOf(name) >= 0; ++k) name = String(PQfname(desc.R, i)) + "_" + IntToStr(k);
            GetFieldDefs()->Add(name, type, size);
            m.Types.push_back(type);
            m.Oids.push_back(PQftype(desc.R, i));
        }
        m.ResultNames.clear();
        for (int i = 0; i < cols; ++i) m.ResultNames.push_back(PQfname(desc.R, i));
    } else if (static_cast<size_t>(cols) != m.Types.size()) {
        DatabaseError(SDataSetOpen);
    }

    m.Keys.clear();
    m.Count = 0;
    FCursor = -1;
    m.DropCache();
    m.Mode = TImpl::mNone;
    m.ReadOnlyReason = "The result of this query cannot be modified: its rows are not the rows of one table with an integer primary key";

    // One table, every column a column of it, its one-column integer primary key among them.
    const Oid table = PQftable(desc.R, 0);
    bool oneTable = table != InvalidOid;
    for (int i = 0; i < cols && oneTable; ++i) oneTable = PQftable(desc.R, i) == table && PQftablecol(desc.R, i) > 0;
    int keyColumn = -1;
    if (oneTable) {
        TParamValues p;
        p.Add(IntToStr(static_cast<int64_t>(table)));
        TResult info = Exec(m.Conn,
                            "SELECT format('%I.%I', n.nspname, c.relname), "
                            "(SELECT i.indkey::text FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary) "
                            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = $1::oid",
                            p);
        TResult attrs = Exec(m.Conn, "SELECT attnum, attname FROM pg_attribute WHERE attrelid = $1::oid AND attnum > 0", p);
        if (info.Rows() == 1) {
            m.Table = info.Text(0, 0);
            const int keyAttr = info.IsNull(0, 1) ? -1 : StrToIntDef(info.Text(0, 1), -1);  // "1 2" for two columns: -1
            m.Columns.assign(static_cast<size_t>(cols), String());
            for (int i = 0; i < cols; ++i) {
                const int attnum = PQftablecol(desc.R, i);
                for (int r = 0; r < attrs.Rows(); ++r)
                    if (StrToIntDef(attrs.Text(r, 0), 0) == attnum) m.Columns[static_cast<size_t>(i)] = attrs.Text(r, 1);
                const Oid t = PQftype(desc.R, i);
                if (attnum == keyAttr && keyColumn < 0 && (t == kInt2 || t == kInt4 || t == kInt8)) keyColumn = i;
            }
        }
    }
    if (keyColumn >= 0) {
        m.KeyColumn = static_cast<size_t>(keyColumn);
        try {
            OpenKeySet(psql);
        } catch (const EDatabaseError&) {
            if (!m.Conn || PQstatus(m.Conn) != CONNECTION_OK) throw;
            m.Mode = TImpl::mNone;  // the key cannot be read on its own (a repeated name…)
        }
    }
    if (m.Mode == TImpl::mNone) OpenCursor(psql);
    m.Open = true;
}


namespace {

// The statement's parameter values by number, from the query's parameters by name.
TParamValues BindParams(TParams* params, const std::vector<String>& names) {
    TParamValues out;
    for (const String& name : names) {
        TParam* p = params->FindParam(name);
        if (!p) throw EDatabaseError(Format(SParamNotFound, name));
        out.Add(ParamText(p->GetValue(), ftUnknown));
    }
    return out;
}

}  // namespace

namespace {

// The keys a key query returns, in its order: streamed by COPY without parameters (no result
// holding a million rows), else one binary result.
std::vector<int64_t> ReadKeys(PGconn* Conn, const String& KeySql, const TParamValues& Params) {
    std::vector<int64_t> keys;
    if (Params.Texts.empty()) {
        const String copy = "COPY (" + KeySql + ") TO STDOUT";
        Checked(Conn, PQexec(Conn, copy.c_str()), PGRES_COPY_OUT, PGRES_COPY_OUT);
        char* line = nullptr;
        int len;
        bool bad = false;
        while ((len = PQgetCopyData(Conn, &line, 0)) > 0) {
            int64_t v = 0;
            const int n = line[len - 1] == '\n' ? len - 1 : len;
            auto [end, ec] = std::from_chars(line, line + n, v);
            if (ec != std::errc() || end != line + n) bad = true;  // a NULL key ("\\N")
            keys.push_back(v);
            PQfreemem(line);
        }
        TResult done(PQgetResult(Conn));
        while (PGresult* rest = PQgetResult(Conn)) PQclear(rest);
        if (len != -1 || !done.R || PQresultStatus(done.R) != PGRES_COMMAND_OK) RaiseServerError(Conn, done.R);
        if (bad) throw EDatabaseError("A key of the result is empty");
    } else {
        TResult r = Exec(Conn, KeySql, Params, 1);
        const int rows = r.Rows();
        keys.reserve(static_cast<size_t>(rows));
        const Oid type = PQftype(r.R, 0);
        for (int i = 0; i < rows; ++i) {
            if (r.IsNull(i, 0)) throw EDatabaseError("A key of the result is empty");
            const auto* b = reinterpret_cast<const unsigned char*>(PQgetvalue(r.R, i, 0));
            const int bytes = type == kInt8 ? 8 : type == kInt4 ? 4 : 2;
            uint64_t u = 0;
            for (int k = 0; k < bytes; ++k) u = (u << 8) | b[k];
            // Sign-extend the big-endian integer to 64 bits.
            const int shift = 64 - 8 * bytes;
            keys.push_back(static_cast<int64_t>(u << shift) >> shift);
        }
    }
    return keys;
}

// True for "SELECT … FROM one_table [alias] [WHERE …] [ORDER BY …] [LIMIT …]" with nothing that
// could repeat a row (no join, second table, set operation or grouping): its keys are unique
// without looking at all of them.
bool OneTableAlone(const String& Sql) {
    const std::vector<sql::TToken> t = sql::Tokenize(Sql).Items;
    if (t.empty() || t[0].Text != "SELECT") return false;
    bool inFrom = false;
    int fromWords = 0;
    for (const sql::TToken& k : t) {
        if (k.Depth != 0) continue;
        for (const char* w : {"JOIN", "UNION", "INTERSECT", "EXCEPT", "GROUP", "HAVING", "WINDOW", "LATERAL", "ONLY", "VALUES", "WITH"})
            if (k.Is(w)) return false;
        if (k.Is("FROM")) {
            if (inFrom || fromWords) return false;
            inFrom = true;
        } else if (inFrom && (k.Is("WHERE") || k.Is("ORDER") || k.Is("LIMIT") || k.Is("OFFSET") || k.Is("FOR"))) {
            inFrom = false;
        } else if (inFrom) {
            if (k.Kind == sql::TTokenKind::Punct && k.Text != ".") return false;  // a second table, a call
            ++fromWords;
        }
    }
    return fromWords > 0 && fromWords <= 4;  // name, schema . name, with an alias (AS alias)
}

}  // namespace

TPgKeyReader::~TPgKeyReader() {
    if (Thread.joinable()) {
        if (PGcancel* c = PQgetCancel(Conn)) {
            char buf[256];
            PQcancel(c, buf, sizeof buf);
            PQfreeCancel(c);
        }
        Thread.join();
    }
    if (Conn) PQfinish(Conn);
}

void TPgKeyReader::Run() {
    try {
        Keys = ReadKeys(Conn, Sql, Params);
        Ok = true;
    } catch (...) {
        Ok = false;  // cancelled or failed: the keys are read on demand instead
    }
    Done.store(true, std::memory_order_release);
}

void TPgQuery::OpenKeySet(const String& Sql) {
    TImpl& m = *FImpl;
    const TParamValues params = BindParams(FParams.get(), m.ParamNames);
    const String keySql = "SELECT q." + QuoteIdent(m.ResultNames[m.KeyColumn]) + " FROM (" + Sql + ") AS q";
    m.Keys.clear();
    m.KeysPartial = false;
    m.KeySql.clear();
    if (OneTableAlone(Sql)) {
        m.KeySql = keySql;
        m.Keys = ReadKeys(m.Conn, keySql + " LIMIT " + IntToStr(static_cast<int64_t>(TImpl::kFirstKeys) + 1), params);
        m.KeysPartial = m.Keys.size() > TImpl::kFirstKeys;
        m.ReaderStarts = 0;
        ScheduleKeyRead();
    } else {
        m.Keys = ReadKeys(m.Conn, keySql, params);
    }
    m.Keys.shrink_to_fit();
    m.Mode = TImpl::mKeySet;
    m.KeysChanged();
    // A key that comes twice (a join, say) does not name one row of the result.
    if (!m.KeysUnique()) {
        m.Keys.clear();
        m.Keys.shrink_to_fit();
        m.KeysChanged();
        m.Mode = TImpl::mNone;
        return;
    }
    if (m.FetchName.empty() || m.Refreshing) {
        String select;
        for (size_t i = 0; i < m.Columns.size(); ++i) select += (i ? ", " : "") + QuoteIdent(m.Columns[i]);
        const String key = QuoteIdent(m.Columns[m.KeyColumn]);
        const String fetch = "SELECT " + select + ", " + key + "::int8 FROM " + m.Table + " WHERE " + key + " = ANY($1::int8[])";
        m.FetchName = "vesk_fetch_" + IntToStr(reinterpret_cast<intptr_t>(this) & 0xffffff) + "_" + IntToStr(++m.Serial);
        TResult prep(PQprepare(m.Conn, m.FetchName.c_str(), fetch.c_str(), 0, nullptr));
        if (!prep.R || PQresultStatus(prep.R) != PGRES_COMMAND_OK) {
            m.FetchName.clear();
            RaiseServerError(m.Conn, prep.R);
        }
    }
    if (!m.Refreshing) {
        // A NOT NULL column without a default must be given a value; telling the fields lets
        // Post refuse a missing value before the server does.
        TParamValues p;
        p.Add(m.Table);
        TResult req = Exec(m.Conn,
                           "SELECT attname FROM pg_attribute WHERE attrelid = $1::regclass AND attnum > 0 AND attnotnull AND "
                           "NOT atthasdef AND attidentity = '' AND attgenerated = ''",
                           p);
        for (int r = 0; r < req.Rows(); ++r)
            for (size_t i = 0; i < m.Columns.size(); ++i)
                if (m.Columns[i] == req.Text(r, 0)) GetFieldDefs()->GetItem(static_cast<int>(i))->SetRequired(true);
    }
}

void TPgQuery::OpenCursor(const String& Sql) {
    TImpl& m = *FImpl;
    const TParamValues params = BindParams(FParams.get(), m.ParamNames);
    // The cursor lives in a read-only transaction of its own; nothing else runs in it.
    if (PQtransactionStatus(m.Conn) != PQTRANS_IDLE) {
        PQclear(PQexec(m.Conn, "ROLLBACK"));
    }
    Exec(m.Conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        m.CursorName = "vesk_cursor_" + IntToStr(reinterpret_cast<intptr_t>(this) & 0xffffff) + "_" + IntToStr(++m.Serial);
        Exec(m.Conn, "DECLARE " + m.CursorName + " SCROLL CURSOR FOR " + Sql, params);
        TResult moved = Exec(m.Conn, "MOVE FORWARD ALL IN " + m.CursorName);
        m.Count = StrToInt64Def(PQcmdTuples(moved.R), 0);
    } catch (...) {
        m.CursorName.clear();
        if (m.Conn && PQstatus(m.Conn) == CONNECTION_OK) PQclear(PQexec(m.Conn, "ROLLBACK"));
        throw;
    }
    m.Mode = TImpl::mCursor;
}

void TPgQuery::InternalClose() {
    TImpl& m = *FImpl;
    StopKeyRead();
    if (m.Conn && PQstatus(m.Conn) == CONNECTION_OK) {
        CancelRunning(m.Conn);
        // Ends the cursor's transaction (and so the cursor).
        if (!m.CursorName.empty() && PQtransactionStatus(m.Conn) != PQTRANS_IDLE) PQclear(PQexec(m.Conn, "ROLLBACK"));
    }
    m.CursorName.clear();
    m.KeysPartial = false;
    m.Keys.clear();
    m.Keys.shrink_to_fit();
    m.KeysChanged();
    m.Count = 0;
    FCursor = -1;
    m.Mode = TImpl::mNone;
    m.Open = false;
}

TGetResult TPgQuery::GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) {
    TImpl& m = *FImpl;
    const TGetResult step = StepCursor(Buffer, GetMode);
    if (step != grOK) return step;
    const int64_t pos = FCursor;
    auto cached = [&]() -> TImpl::TCachedRow* {
        const int64_t i = pos - m.CacheFirst;
        if (i < 0 || i >= static_cast<int64_t>(m.Cache.size())) return nullptr;
        TImpl::TCachedRow& r = m.Cache[static_cast<size_t>(i)];
        return r.Key == m.KeyAt(pos) ? &r : nullptr;
    };
    TImpl::TCachedRow* row = GetMode == gmCurrent ? nullptr : cached();
    if (!row) {
        // A record asked for as it is now (Resync, after an edit) is read afresh, alone.
        m.BlockSize = GetMode == gmCurrent
                          ? 1
                          : NextBlockSize(pos, GetMode == gmNext, m.CacheFirst, m.Cache.size(), m.BlockSize, TImpl::kMaxBlock);
        bool ok = false;
        try {
            ok = ReadBlock(pos, GetMode != gmPrior);
        } catch (const Exception&) {
            if (DoCheck) throw;
            return grError;
        }
        row = ok ? cached() : nullptr;
        if (!row) return grError;
    }
    // A row deleted behind our back shows as an empty row rather than lose the position.
    if (row->Found) {
        const size_t cols = std::min(Buffer.Data.size(), row->Data.size());
        for (size_t i = 0; i < cols; ++i) Buffer.Data[i] = row->Data[i];
        if (!Buffer.Extra.empty()) Buffer.Extra[0] = row->Texts;
    } else {
        for (Variant& v : Buffer.Data) v = Variant::Null();
        if (!Buffer.Extra.empty()) Buffer.Extra[0] = nullptr;
    }
    ++FFetchCount;
    return grOK;
}

bool TPgQuery::ReadBlock(int64_t Position, bool Forward) {
    TImpl& m = *FImpl;
    m.DropCache();
    int64_t first = 0, last = -1;
    if (!BlockAt(Position, Forward, m.BlockSize, m.RowCount(), first, last)) return false;
    const size_t count = static_cast<size_t>(last - first + 1);
    const size_t cols = m.Types.size();
    std::vector<TImpl::TCachedRow> rows(count);
    auto fill = [&](TImpl::TCachedRow& row, const TResult& r, int at) {
        row.Found = true;
        row.Data.resize(cols);
        row.Texts = std::make_shared<TRowTexts>(cols);
        for (size_t i = 0; i < cols; ++i) {
            const int c = static_cast<int>(i);
            if (r.IsNull(at, c)) {
                row.Data[i] = Variant::Null();
            } else {
                String text = r.Text(at, c);
                row.Data[i] = ValueOf(text, m.Types[i]);
                (*row.Texts)[i] = std::move(text);
            }
        }
    };
    ++m.ReadCount;
    if (m.Mode == TImpl::mKeySet) {
        String array = "{";
        std::vector<std::pair<int64_t, size_t>> byKey(count);
        for (size_t i = 0; i < count; ++i) {
            rows[i].Key = m.Keys[static_cast<size_t>(first) + i];
            byKey[i] = {rows[i].Key, i};
            array += (i ? "," : "") + IntToStr(rows[i].Key);
        }
        array += "}";
        std::sort(byKey.begin(), byKey.end());
        const char* values[1] = {array.c_str()};
        TResult r = Checked(m.Conn, PQexecPrepared(m.Conn, m.FetchName.c_str(), 1, values, nullptr, nullptr, 0), PGRES_TUPLES_OK);
        for (int at = 0; at < r.Rows(); ++at) {
            int64_t key = 0;
            const String k = r.Text(at, static_cast<int>(cols));
            std::from_chars(k.data(), k.data() + k.size(), key);
            auto it = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(key, size_t{0}));
            if (it != byKey.end() && it->first == key) fill(rows[it->second], r, at);
        }
    } else {
        // MOVE ABSOLUTE k leaves the cursor on row k (1-based): FETCH reads from k + 1 on.
        const String sql = "MOVE ABSOLUTE " + IntToStr(first) + " IN " + m.CursorName + "; FETCH FORWARD " +
                           IntToStr(static_cast<int64_t>(count)) + " FROM " + m.CursorName;
        TResult r = Checked(m.Conn, PQexec(m.Conn, sql.c_str()), PGRES_TUPLES_OK);
        for (size_t i = 0; i < count; ++i) {
            rows[i].Key = first + static_cast<int64_t>(i);
            if (static_cast<int>(i) < r.Rows()) fill(rows[i], r, static_cast<int>(i));
        }
    }
    m.Cache = std::move(rows);
    m.CacheFirst = first;
    return true;
}

void TPgQuery::CompleteKeys() {
    TImpl& m = *FImpl;
    if (!m.KeysPartial) return;
    const int64_t at = CursorKey();
    // Needed now: a read already under way is waited for (it is further on than a new one).
    if (m.Reader) {
        std::unique_ptr<TPgKeyReader> r = std::move(m.Reader);
        r->Thread.join();
        if (r->Ok && r->Edits == m.Edits) {
            StopKeyRead();
            m.Keys = std::move(r->Keys);
            KeysFound(at);
            return;
        }
    }
    StopKeyRead();
    Connect();
    m.Keys = ReadKeys(m.Conn, m.KeySql, BindParams(FParams.get(), m.ParamNames));
    KeysFound(at);
}

void TPgQuery::KeysFound(int64_t At) {
    TImpl& m = *FImpl;
    m.KeysPartial = false;
    m.Keys.shrink_to_fit();
    m.KeysChanged();
    // What changed between the two reads: the cursor stays on its record when it is still there.
    KeepCursorOn(At);
}

// At idle the rest of a key set read in part is read on a connection of its own.
bool TPgQuery::KeysReadableAtIdle() const { return FImpl->Mode == TImpl::mKeySet && FImpl->Conn; }
bool TPgQuery::HasKeyReader() const { return FImpl->Reader != nullptr; }
bool TPgQuery::KeyReaderDone() const { return FImpl->Reader->Done.load(std::memory_order_acquire); }
void TPgQuery::DropKeyReader() { FImpl->Reader.reset(); }

bool TPgQuery::StartKeyReader() {
    TImpl& m = *FImpl;
    String error;
    auto r = std::make_unique<TPgKeyReader>();
    if (m.ReaderStarts++ < 3) {
        try {
            r->Params = BindParams(FParams.get(), m.ParamNames);
            r->Conn = ConnectTo(FConnectionString, FHost, FPort, FDatabaseName, FUserName, error);
        } catch (const Exception&) {
            r->Conn = nullptr;
        }
    }
    if (!r->Conn) return false;
    r->Sql = m.KeySql;
    r->Edits = m.Edits;
    TPgKeyReader* reader = r.get();
    r->Thread = std::thread([reader] { reader->Run(); });
    m.Reader = std::move(r);
    return true;
}

bool TPgQuery::TakeKeyReader() {
    TImpl& m = *FImpl;
    if (!m.Reader->Ok || m.Reader->Edits != m.Edits) {
        m.Reader.reset();
        return false;  // written here meanwhile, or failed
    }
    CompleteKeys();  // takes the reader's keys
    return true;
}

// Reading the rest of the result changes what is known of it, not what it is: the const
// questions may read it.
int64_t TPgQuery::RowCount() const {
    const_cast<TPgQuery*>(this)->CompleteKeys();
    return FImpl->RowCount();
}
int64_t TPgQuery::LoadedRowCount() const { return FImpl->RowCount(); }
bool TPgQuery::KeysComplete() const { return !FImpl->KeysPartial; }
int64_t TPgQuery::KeyAt(int64_t Position) const { return FImpl->KeyAt(Position); }
int64_t TPgQuery::PositionOfKey(int64_t Key, int64_t Hint) const {
    const int64_t i = FImpl->IndexOfKey(Key, Hint);
    if (i >= 0 || !FImpl->KeysPartial) return i;
    const_cast<TPgQuery*>(this)->CompleteKeys();
    return FImpl->IndexOfKey(Key, Hint);
}

void TPgQuery::InternalFirst() {
    FImpl->DropCache();
    TKeyedDataSet::InternalFirst();
}

void TPgQuery::InternalLast() {
    FImpl->DropCache();
    TKeyedDataSet::InternalLast();
}

void TPgQuery::InternalEdit() {
    // The texts the row was read with are what UPDATE compares against; a row read as empty
    // (gone behind our back) cannot be edited.
    const TRecordBuffer* buf = GetActiveBuffer();
    if (FImpl->Mode == TImpl::mKeySet && (!buf || buf->Extra.empty() || !buf->Extra[0]))
        DatabaseError("The record was deleted by another user");
}

namespace {

// "AND col IS NOT DISTINCT FROM $n" for every column, from the texts the row was read with:
// the row still holds what the user saw. Built-in types compare as themselves (their texts
// read back exactly); any other type compares by its text, which is what it was read as.
void AddUnchangedCheck(String& sql, TParamValues& params, const std::vector<String>& columns, const std::vector<Oid>& types,
                       const TRowTexts& texts) {
    static const Oid comparable[] = {kBool, kBytea, kInt8, kInt2, kInt4, kText, kFloat4, kFloat8, kBpchar,
                                     kVarchar, kDate, kTime, kTimestamp, kTimestampTz, kNumeric};
    for (size_t i = 0; i < columns.size() && i < texts.size() && i < types.size(); ++i) {
        const bool typed = std::find(std::begin(comparable), std::end(comparable), types[i]) != std::end(comparable);
        params.Add(texts[i], typed ? types[i] : Oid(kText));
        sql += " AND " + QuoteIdent(columns[i]) + (typed ? "" : "::text") + " IS NOT DISTINCT FROM $" +
               IntToStr(static_cast<int64_t>(params.Texts.size()));
    }
}

}  // namespace

void TPgQuery::CheckRowWritten(const String& Command, int64_t Key) {
    TImpl& m = *FImpl;
    TParamValues p;
    p.Add(IntToStr(Key), kInt8);
    TResult r = Exec(m.Conn, "SELECT 1 FROM " + m.Table + " WHERE " + QuoteIdent(m.Columns[m.KeyColumn]) + " = $1", p);
    if (r.Rows() == 0) DatabaseError("The record was deleted by another user; " + Command + " was not written");
    DatabaseError("The record was changed by another user since it was read; " + Command +
                  " was not written (refresh to see the changes)");
}

void TPgQuery::InternalPost() {
    TImpl& m = *FImpl;
    if (m.Mode != TImpl::mKeySet) DatabaseError(m.ReadOnlyReason);
    Connect();
    CompleteKeys();
    ++m.Edits;
    TRecordBuffer* buf = GetActiveBuffer();
    const size_t cols = m.Columns.size();
    const String key = QuoteIdent(m.Columns[m.KeyColumn]);
    TParamValues params;
    String sql;
    if (GetState() == dsEdit) {
        std::vector<size_t> write;
        for (size_t i = 0; i < cols; ++i)
            if (buf->Changed[i]) write.push_back(i);
        if (write.empty()) return;
        sql = "UPDATE " + m.Table + " SET ";
        for (size_t k = 0; k < write.size(); ++k) {
            params.Add(ParamText(buf->Data[write[k]], m.Types[write[k]]), m.Oids[write[k]]);
            sql += (k ? ", " : "") + QuoteIdent(m.Columns[write[k]]) + " = $" + IntToStr(static_cast<int64_t>(k + 1));
        }
        const int64_t oldKey = KeyOf(buf->Bookmark);
        params.Add(IntToStr(oldKey), kInt8);
        sql += " WHERE " + key + " = $" + IntToStr(static_cast<int64_t>(params.Texts.size()));
        const auto texts = std::static_pointer_cast<TRowTexts>(buf->Extra.empty() ? nullptr : buf->Extra[0]);
        if (texts) AddUnchangedCheck(sql, params, m.Columns, m.Oids, *texts);
        sql += " RETURNING " + key + "::int8";
        TResult r = Exec(m.Conn, sql, params);
        if (r.Rows() == 0) CheckRowWritten("the change", oldKey);
        // The key itself may have changed: the record stays where it is, under its new key.
        const int64_t newKey = StrToInt64Def(r.Text(0, 0), oldKey);
        if (newKey != oldKey && FCursor >= 0 && FCursor < m.RowCount()) {
            m.Keys[static_cast<size_t>(FCursor)] = newKey;
            m.KeysChanged();
        }
        m.DropCache();
        return;
    }
    std::vector<size_t> write;
    for (size_t i = 0; i < cols; ++i)
        if (!buf->Data[i].IsEmptyOrNull()) write.push_back(i);
    if (write.empty()) {
        sql = "INSERT INTO " + m.Table + " DEFAULT VALUES";
    } else {
        sql = "INSERT INTO " + m.Table + " (";
        String values;
        for (size_t k = 0; k < write.size(); ++k) {
            params.Add(ParamText(buf->Data[write[k]], m.Types[write[k]]), m.Oids[write[k]]);
            sql += (k ? ", " : "") + QuoteIdent(m.Columns[write[k]]);
            values += (k ? ", $" : "$") + IntToStr(static_cast<int64_t>(k + 1));
        }
        sql += ") VALUES (" + values + ")";
    }
    sql += " RETURNING " + key + "::int8";
    TResult r = Exec(m.Conn, sql, params);
    const int64_t newKey = StrToInt64Def(r.Text(0, 0), 0);
    // The new row joins the key set where it was inserted.
    int64_t at = m.RowCount();
    if (buf->BookmarkFlag == bfBOF) at = 0;
    else if (buf->BookmarkFlag == bfInserted) {
        const int64_t i = m.IndexOfKey(KeyOf(buf->Bookmark));
        if (i >= 0) at = i;
    }
    m.Keys.insert(m.Keys.begin() + at, newKey);
    m.KeysChanged();
    FCursor = at;
}

void TPgQuery::InternalDelete() {
    TImpl& m = *FImpl;
    if (m.Mode != TImpl::mKeySet) DatabaseError(m.ReadOnlyReason);
    // Counted before the DELETE only: a reader that finished is still taken by RowCount.
    if (FCursor < 0 || FCursor >= m.RowCount()) DatabaseError(SRecordNotFound);
    ++m.Edits;
    Connect();
    const int64_t key = m.KeyAt(FCursor);
    TParamValues params;
    params.Add(IntToStr(key), kInt8);
    String sql = "DELETE FROM " + m.Table + " WHERE " + QuoteIdent(m.Columns[m.KeyColumn]) + " = $1";
    const TRecordBuffer* buf = GetActiveBuffer();
    const auto texts = std::static_pointer_cast<TRowTexts>(buf && !buf->Extra.empty() ? buf->Extra[0] : nullptr);
    if (texts) AddUnchangedCheck(sql, params, m.Columns, m.Oids, *texts);
    TResult r = Exec(m.Conn, sql, params);
    if (StrToInt64Def(PQcmdTuples(r.R), 0) == 0) CheckRowWritten("the deletion", key);
    m.Keys.erase(m.Keys.begin() + FCursor);
    m.KeysChanged();
}

void TPgQuery::InternalRefresh() {
    TImpl& m = *FImpl;
    // Run the statement again and find the current row in the new result.
    const int64_t key = CursorKey();
    const int64_t oldCursor = FCursor;
    const TImpl::TMode oldMode = m.Mode;
    InternalClose();
    {
        TRestoreGuard<bool> refreshing(m.Refreshing, true);
        InternalOpen();
    }
    const int64_t i = m.Mode == TImpl::mKeySet && oldMode == TImpl::mKeySet ? PositionOfKey(key, -1) : oldCursor;
    FCursor = i >= 0 ? std::min(i, m.RowCount()) : std::min(oldCursor, m.RowCount());
}

bool TPgQuery::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    CheckBrowseMode();
    TImpl& m = *FImpl;
    TField* f = FindField(Trim(KeyFields));
    if (m.Mode == TImpl::mKeySet && !Options.Mask() && f && f->GetFieldNo() == static_cast<int>(m.KeyColumn) + 1 &&
        !KeyValues.IsArray() && !KeyValues.IsEmptyOrNull()) {
        int64_t key = 0;
        try {
            key = KeyValues.AsInt64();
        } catch (const Exception&) {
            return false;
        }
        const int64_t pos = PositionOfKey(key, -1);
        if (pos < 0) return false;
        GoToPosition(pos);
        return true;
    }
    return TDataSet::Locate(KeyFields, KeyValues, Options);
}

int TPgQuery::ExecSQL() { return ExecSQL(FSQL->GetText()); }

int TPgQuery::ExecSQL(const String& Statement) {
    Connect();
    ++FImpl->Edits;
    std::vector<String> names;
    const String sql = RewriteParams(Statement, names);
    if (!names.empty()) {
        TResult r = Exec(FImpl->Conn, sql, BindParams(FParams.get(), names));
        return static_cast<int>(StrToInt64Def(PQcmdTuples(r.R), 0));
    }
    // Without parameters the text may hold several statements; they run as one transaction.
    TResult r = Checked(FImpl->Conn, PQexec(FImpl->Conn, sql.c_str()), PGRES_TUPLES_OK);
    return static_cast<int>(StrToInt64Def(PQcmdTuples(r.R), 0));
}

}  // namespace vesk
