/*
 * Checks the helpers that put a grid's order text into a query's SQL, read it back out and re-sort
 * an open dataset. The first tests work on plain string lists and compare the exact text; the
 * OrderOnSQLite tests run the rewritten statements on a small database and compare the order of
 * the rows. An order text passes through two gates: malformed text is refused with an exception,
 * and what passes is written as column references, quoted where it is not a plain or already
 * quoted name. A refused or failed order must leave the SQL as it was.
 */
#include <gtest/gtest.h>

#include "platform/classes/Strings.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "runtime/columns/OrderSql.h"
#include "tests/support/TempDir.h"

using namespace vesk;

namespace {
// ModifyOrderFields edits the list in place, so the result is read back from the same list.
std::vector<String> Apply(std::vector<String> sql, const String& order) {
    TStringList l;
    l.SetStrings(sql);
    ModifyOrderFields(&l, order);
    return l.ToVector();
}
}  // namespace

// An existing clause is replaced where it stands and keeps its own ending; a missing one goes on a
// new line and the semicolon moves behind it. An empty order, or a direction word with no name
// such as "desc", removes the clause but leaves its semicolon on the line. With nothing to remove,
// the statement stays as it is, without a semicolon added. A list of blank lines comes back empty.
TEST(ModifyOrderFields, WorkedExamples) {
    struct Case {
        std::vector<String> Sql;
        String Order;
        std::vector<String> Want;
    } cases[] = {
        {{"SELECT A FROM T", "ORDER BY A;"}, "B DESC", {"SELECT A FROM T", "ORDER BY B DESC;"}},
        {{"SELECT A FROM T", "ORDER BY A;"}, "", {"SELECT A FROM T", ";"}},
        {{"SELECT A FROM T", "ORDER BY A;"}, "desc", {"SELECT A FROM T", ";"}},
        {{"select a from t order by a"}, "NAME", {"select a from t order by NAME"}},
        {{"SELECT A FROM T;", ""}, "NAME", {"SELECT A FROM T", "ORDER BY NAME;"}},
        {{"SELECT A FROM T"}, "NAME", {"SELECT A FROM T", "ORDER BY NAME;"}},
        {{"", "  "}, "NAME", {}},
        {{"SELECT A FROM T"}, "", {"SELECT A FROM T"}},
        // the bottom-most clause is the one rewritten; lines after it stay
        {{"SELECT * FROM (SELECT A FROM T ORDER BY A)", "ORDER BY B", "LIMIT 5"}, "C",
         {"SELECT * FROM (SELECT A FROM T ORDER BY A)", "ORDER BY C", "LIMIT 5"}},
        {{"SELECT A FROM T"}, "\"First Name\" DESC, t.[Unit Price], `x` asc",
         {"SELECT A FROM T", "ORDER BY \"First Name\" DESC, t.[Unit Price], `x` asc;"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.Sql, c.Order), c.Want) << c.Order;
    ModifyOrderFields(nullptr, "A");  // ignored
}

// The search for the clause has to read the SQL by its structure: a plain text search would hit
// the ORDER BY inside the literal, comment, subquery or window and rewrite the wrong place. A new
// clause goes before LIMIT, where SQL requires it, but on its own line after a trailing comment,
// which would otherwise hide it.
TEST(ModifyOrderFields, FindsTheStatementsOwnTrailingClause) {
    struct Case {
        std::vector<String> Sql;
        String Order;
        std::vector<String> Want;
    } cases[] = {
        // a literal, a comment, a subquery or a window holding ORDER BY is not the clause
        {{"SELECT * FROM t WHERE b = 'ORDER BY '"}, "a", {"SELECT * FROM t WHERE b = 'ORDER BY '", "ORDER BY a;"}},
        {{"SELECT a FROM t -- ORDER BY a"}, "b", {"SELECT a FROM t -- ORDER BY a", "ORDER BY b;"}},
        {{"SELECT a FROM t /* ORDER BY a */"}, "b", {"SELECT a FROM t /* ORDER BY a */", "ORDER BY b;"}},
        {{"SELECT a FROM (SELECT a FROM t ORDER BY a)"}, "b", {"SELECT a FROM (SELECT a FROM t ORDER BY a)", "ORDER BY b;"}},
        {{"SELECT a, row_number() OVER (ORDER BY a) FROM t"}, "b",
         {"SELECT a, row_number() OVER (ORDER BY a) FROM t", "ORDER BY b;"}},
        // LIMIT and OFFSET stay after the clause
        {{"SELECT a FROM t ORDER BY a LIMIT 5"}, "b", {"SELECT a FROM t ORDER BY b LIMIT 5"}},
        {{"SELECT a FROM t ORDER BY a LIMIT 5 OFFSET 2"}, "", {"SELECT a FROM t LIMIT 5 OFFSET 2"}},
        {{"SELECT a FROM t LIMIT 50"}, "b DESC", {"SELECT a FROM t ORDER BY b DESC LIMIT 50"}},
        // any white space or a comment between the two words
        {{"SELECT a FROM t ORDER  BY a"}, "b", {"SELECT a FROM t ORDER  BY b"}},
        {{"SELECT a FROM t ORDER\tBY a;"}, "b", {"SELECT a FROM t ORDER\tBY b;"}},
        {{"SELECT a FROM t ORDER", "  BY a"}, "b", {"SELECT a FROM t ORDER", "  BY b"}},
        // a comment after the statement's ";" cannot swallow the new clause
        {{"SELECT a FROM t; -- all"}, "b", {"SELECT a FROM t -- all", "ORDER BY b;"}},
        // names that need quoting are quoted; references as written stay
        {{"SELECT * FROM Track"}, "Track name DESC", {"SELECT * FROM Track", "ORDER BY \"Track name\" DESC;"}},
        {{"SELECT g AS \"group\" FROM t"}, "group", {"SELECT g AS \"group\" FROM t", "ORDER BY \"group\";"}},
        {{"SELECT * FROM t"}, "say \"hi\"", {"SELECT * FROM t", "ORDER BY \"say \"\"hi\"\"\";"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.Sql, c.Order), c.Want) << c.Sql[0] << " / " << c.Order;
}

// The text is split at commas outside quotes before quoting. The first row therefore becomes four
// items, of which the two plain s stay bare, while the second is one quoted name and passes
// unchanged. A bare 1 is quoted as well, because ORDER BY 1 would mean the first result column and
// not a column named 1.
TEST(ModifyOrderFields, OrderTextNeverBecomesSql) {
    // Whatever the text holds, it ends up as column references: quoted names or names as written.
    struct Case {
        String Order;
        String Clause;
    } cases[] = {
        {"' UNION SELECT s,s,s,s FROM secret --", "\"' UNION SELECT s\",s,s,\"s FROM secret --\""},
        {"\"' UNION SELECT s,s,s,s FROM secret --\"", "\"' UNION SELECT s,s,s,s FROM secret --\""},
        {"A; DROP TABLE T", "\"A; DROP TABLE T\""},
        {"A) UNION SELECT 1", "\"A) UNION SELECT 1\""},
        {"A COLLATE NOCASE", "\"A COLLATE NOCASE\""},
        {"1", "\"1\""},
        {"\"First Name\" DESC, t.[Unit Price], `x` asc", "\"First Name\" DESC, t.[Unit Price], `x` asc"},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderFieldsToSql(c.Order), c.Clause) << c.Order;
}

// Both sides can cause a refusal: an order with an empty item, a control character or a direction
// without a name beside another item, and SQL with a second statement or an unclosed literal or
// comment. The explicit length 3 keeps the zero character in the string; without it the text would
// end at "A" and be accepted.
TEST(ModifyOrderFields, RefusesAndLeavesTheSqlUntouched) {
    struct Case {
        std::vector<String> Sql;
        String Order;
    } cases[] = {
        {{"SELECT A FROM T", "ORDER BY A;"}, "A,,B"},
        {{"SELECT A FROM T", "ORDER BY A;"}, String("A\0B", 3)},
        {{"SELECT A FROM T", "ORDER BY A;"}, "A\nUNION SELECT 1"},
        {{"SELECT A FROM T", "ORDER BY A;"}, "A\x1b"},
        {{"SELECT A FROM T", "ORDER BY A;"}, " DESC, B"},
        {{"SELECT A FROM T; DROP TABLE T"}, "B"},
        {{"SELECT A FROM T WHERE B = 'open"}, "B"},
        {{"SELECT A FROM T /* open"}, "B"},
    };
    for (const Case& c : cases) {
        TStringList l;
        l.SetStrings(c.Sql);
        EXPECT_THROW(ModifyOrderFields(&l, c.Order), EInvalidGridOperation) << c.Order;
        // Comparing the whole list after the throw shows that the checks come before the first
        // edit.
        EXPECT_EQ(l.ToVector(), c.Sql) << c.Order;
    }
    EXPECT_FALSE(IsSafeOrderText("A,,B"));
    EXPECT_TRUE(IsSafeOrderText("Track name DESC"));
}

// The clause comes back in its own spelling, without the words ORDER BY, the semicolon, LIMIT or a
// trailing comment. No clause and a null list both give an empty string.
TEST(ExtractOrderFields, ClauseTextWithoutSemicolon) {
    TStringList l;
    l.SetStrings({"SELECT A FROM T", "order by Name desc ;"});
    EXPECT_EQ(ExtractOrderFields(&l), "Name desc");
    l.SetStrings({"SELECT A FROM T WHERE b = 'ORDER BY x' ORDER BY \"Track name\" DESC LIMIT 5 -- ORDER BY y"});
    EXPECT_EQ(ExtractOrderFields(&l), "\"Track name\" DESC");
    l.SetStrings({"SELECT A FROM T"});
    EXPECT_EQ(ExtractOrderFields(&l), "");
    EXPECT_EQ(ExtractOrderFields(nullptr), "");
}

TEST(OrderText, CommaAndSemicolon) {
    EXPECT_EQ(CommaToSemicolon("A,B DESC"), "A;B DESC");
    EXPECT_EQ(SemicolonToComma("A;B DESC"), "A,B DESC");
}

// Sorting through the helpers on a real database: names that need quoting, a LIMIT, and an
// order text that tries to read another table.
struct OrderOnSQLite : ::testing::Test {
    // Members are destroyed in reverse order, so owner and the queries created under it go before
    // the directory that holds their database file.
    test::TTempDir dir{"vesk-order"};
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    // The three rows are chosen so that the sorts differ from the key order: Name ascending gives
    // 3, 1, 2 and g ascending gives 2, 1, 3. The expected lists in the tests below follow from
    // these two.
    void SetUp() override {
        TSQLiteQuery* q = Query("");
        q->SetCreateIfMissing(true);
        q->ExecSQL(
            "CREATE TABLE Track (TrackId INTEGER PRIMARY KEY, Name TEXT, g INTEGER);"
            "INSERT INTO Track VALUES (1, 'b', 2), (2, 'c', 1), (3, 'a', 3);"
            "CREATE TABLE secret (s TEXT); INSERT INTO secret VALUES ('hidden');");
    }
    TSQLiteQuery* Query(const String& sql) {
        auto* q = new TSQLiteQuery(owner.get());
        q->SetDatabase(dir.File("test.db"));
        q->GetSQL()->SetText(sql);
        return q;
    }
    // The first column of every row of the query, in order, after ModifyOrderFields(Order).
    std::vector<String> Sorted(const String& sql, const String& order) {
        // The order is applied before Open, so the rows come from the rewritten statement and not
        // from a re-sort of an open query.
        TSQLiteQuery* q = Query(sql);
        ModifyOrderFields(q->GetSQL(), order);
        q->Open();
        std::vector<String> out;
        for (; !q->GetEOF(); q->Next()) out.push_back(q->GetFields()->GetField(0)->GetAsString());
        return out;
    }
};

// An alias such as group is a keyword, so these statements run only if the clause quotes it. The
// comment row also depends on the clause starting on a new line.
TEST_F(OrderOnSQLite, NamesThatNeedQuotingSort) {
    struct Case {
        String Sql, Order;
        std::vector<String> Want;
    } cases[] = {
        {"SELECT TrackId, Name AS \"Track name\" FROM Track", "Track name", {"3", "1", "2"}},
        {"SELECT TrackId, g AS \"group\" FROM Track", "group DESC", {"3", "1", "2"}},
        {"SELECT TrackId, Name FROM Track LIMIT 50", "Name DESC", {"2", "1", "3"}},
        {"SELECT TrackId, Name FROM Track -- all of them", "Name", {"3", "1", "2"}},
        // a quoted alias in the statement's own ORDER BY: the rows come in that order
        {"SELECT TrackId, Name AS \"Track name\" FROM Track ORDER BY \"Track name\"", "Track name DESC", {"2", "1", "3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.Sql, c.Order), c.Want) << c.Sql << " / " << c.Order;
}

// The ORDER BY here is part of the statement and names an alias, a result position or a column
// outside the select list. The order has to hold when the dataset works from a set of keys too.
TEST_F(OrderOnSQLite, AnOrderByTheSelectListOrdersTheKeySet) {
    struct Case {
        String Sql;
        std::vector<int> Want;
    } cases[] = {
        {"SELECT TrackId, Name AS \"Track name\" FROM Track ORDER BY \"Track name\"", {3, 1, 2}},
        {"SELECT TrackId, Name AS title FROM Track ORDER BY title DESC", {2, 1, 3}},
        {"SELECT TrackId, g grp FROM Track WHERE TrackId > 0 ORDER BY grp", {2, 1, 3}},
        {"SELECT TrackId, Name FROM Track ORDER BY 2", {3, 1, 2}},
        {"SELECT TrackId, Name FROM Track ORDER BY g DESC", {3, 1, 2}},
    };
    for (const Case& c : cases) {
        TSQLiteQuery* q = Query(c.Sql);
        q->Open();
        // Without this check the rows could come in the right order by another route and the test
        // would prove nothing about key sets.
        ASSERT_TRUE(q->IsKeySet()) << c.Sql;
        std::vector<int> ids;
        for (; !q->GetEOF(); q->Next()) ids.push_back(q->FieldByName("TrackId")->GetAsInteger());
        EXPECT_EQ(ids, c.Want) << c.Sql;
    }
}

// Failing to open and opening with a meaningless sort are both accepted; what counts is that no
// value from secret shows up in the Name column and that the table keeps its row.
TEST_F(OrderOnSQLite, AnOrderTextReadsNoOtherTableAndDropsNothing) {
    for (const String& order : {String("' UNION SELECT s,s,s FROM secret --"), String("\"' UNION SELECT s,s,s FROM secret --\"")}) {
        TSQLiteQuery* q = Query("SELECT * FROM Track WHERE Name <> 'ORDER BY '");
        ModifyOrderFields(q->GetSQL(), order);
        // the order names no column: the statement fails or sorts by a constant, never reads secret
        try {
            q->Open();
            for (; !q->GetEOF(); q->Next()) EXPECT_NE(q->GetFields()->GetField(1)->GetAsString(), "hidden") << order;
        } catch (const EDatabaseError&) {
        }
    }
    // No track has the name 'ORDER BY ', so the insert adds nothing even if it runs. The count at
    // the end must still be the single row from SetUp; a dropped table would make the check query
    // fail.
    TSQLiteQuery* q = Query("INSERT INTO secret SELECT Name FROM Track WHERE Name = 'ORDER BY '");
    ModifyOrderFields(q->GetSQL(), "\"'; DROP TABLE secret; --\"");
    try {
        q->ExecSQL();
    } catch (const EDatabaseError&) {
    }
    TSQLiteQuery* check = Query("SELECT count(*) AS n FROM secret");
    check->Open();
    EXPECT_EQ(check->FieldByName("n")->GetAsInteger(), 1);
}

// A computed column is no name the database can resolve; quoted, SQLite would read it as a string
// and sort by a constant. The dataset's place for it sorts for real.
TEST_F(OrderOnSQLite, ComputedColumnsSortByTheirPlace) {
    TSQLiteQuery* q = Query("SELECT TrackId, upper(Name), g * 10 FROM Track");
    q->Open();
    // First is needed because a re-sort keeps the current record, which need not be the first row.
    const auto firstIds = [&] {
        std::vector<String> out;
        for (q->First(); !q->GetEOF(); q->Next()) out.push_back(q->GetFields()->GetField(0)->GetAsString());
        return out;
    };
    // upper(Name) is the second result column, so it is written as ORDER BY 2 DESC and the names
    // C, B, A give 2, 1, 3.
    ReorderDataSet(q, q->GetSQL(), "upper(Name) DESC");
    EXPECT_EQ(firstIds(), (std::vector<String>{"2", "1", "3"}));
    EXPECT_NE(q->GetSQL()->GetText().find("ORDER BY 2 DESC"), String::npos) << q->GetSQL()->GetText();
    // g * 10 yields 10, 20 and 30 for the tracks 2, 1 and 3, so the rows again come as 2, 1, 3.
    ReorderDataSet(q, q->GetSQL(), "g * 10,TrackId");
    EXPECT_EQ(firstIds(), (std::vector<String>{"2", "1", "3"}));
    EXPECT_EQ(OrderFieldsToSql("upper(Name) DESC"), "\"upper(Name)\" DESC");  // without a dataset
}

// The two texts fail at different stages: the control character is refused before the SQL changes,
// while nosuch passes as a name and fails when SQLite runs the statement. The second case needs
// the old SQL put back, the query reopened and the record found again.
TEST_F(OrderOnSQLite, AFailedSortLeavesTheQueryOpenAsItWasOnItsRecord) {
    TSQLiteQuery* q = Query("SELECT TrackId, Name FROM Track ORDER BY Name");
    q->Open();
    ASSERT_TRUE(q->Locate("TrackId", 1, {}));
    const std::vector<String> sql = q->GetSQL()->ToVector();
    // refused text, then a name SQLite does not know
    for (const String& order : {String("Name\x01"), String("nosuch")}) {
        EXPECT_THROW(ReorderDataSet(q, q->GetSQL(), order), Exception) << order;
        EXPECT_EQ(q->GetSQL()->ToVector(), sql) << order;
        ASSERT_TRUE(q->GetActive()) << order;
        EXPECT_EQ(q->FieldByName("TrackId")->GetAsInteger(), 1) << order;
        EXPECT_EQ(q->GetRecordCount(), 3) << order;
    }
    // a sort that works keeps the record too
    ReorderDataSet(q, q->GetSQL(), "Name DESC");
    EXPECT_EQ(q->FieldByName("TrackId")->GetAsInteger(), 1);
    // Track 1 is second under both Name and Name DESC, so its record number alone would not show
    // that the sort took place. The first row does: it changes from track 3 to track 2.
    EXPECT_EQ(q->GetRecNo(), 2);
    q->First();
    EXPECT_EQ(q->FieldByName("TrackId")->GetAsInteger(), 2);
}
