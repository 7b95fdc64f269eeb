// TSQLiteQuery on real database files in a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/classes/IdleWork.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TempDir.h"

using namespace vesk;
using vesk::test::TRecordingDataLink;
namespace fs = std::filesystem;

namespace {

// Gives each test its own database file holding 300 people and three pets, plus helpers that build
// queries on it. For person i the id is i, the name is P and i in three digits, and the age is i %
// 90; the expected numbers in the tests below are worked out from these formulas, so changing the
// seed data changes them too.
struct SQLite : ::testing::Test {
    test::TTempDir dir;
    String file;
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);

    void SetUp() override {
        file = dir.File("test.db");
        // The file does not exist yet, so the query that creates the tables has to be allowed to
        // create it. Queries made later by Query do not set this and fail on a missing file.
        TSQLiteQuery* setup = Query("");
        setup->SetCreateIfMissing(true);
        // One call runs both statements. The varied column declarations are what the field type
        // test reads back, while NOT NULL and UNIQUE on name are what the failed-post test runs
        // into.
        setup->ExecSQL(
            "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, born DATE, "
            "height REAL, active BOOLEAN, salary NUMERIC(10,2), photo BLOB, notes CLOB, seen DATETIME, "
            "age SMALLINT, big BIGINT, UNIQUE(name));"
            "CREATE TABLE pets (id INTEGER PRIMARY KEY, owner INTEGER, pet TEXT);");
        // The insert stays in the SQL property while BEGIN and COMMIT are passed as arguments, so
        // the call without an argument in the loop runs the insert with the parameters just set.
        setup->GetSQL()->SetText("INSERT INTO people (name, born, height, active, salary, age) VALUES (:n, :b, :h, :a, :s, :g)");
        // Without an explicit transaction SQLite would commit after each of the 300 inserts, which
        // is far slower on a real file.
        setup->ExecSQL("BEGIN");
        for (int i = 1; i <= 300; ++i) {
            // Zero padding makes name order equal id order: P009 sorts before P010. Tests that
            // sort by name descending rely on this to expect id 301 - n at record n.
            setup->ParamByName("n")->SetAsString(Format("P%.3d", i));
            setup->ParamByName("b")->SetAsString("2000-01-02");
            setup->ParamByName("h")->SetAsFloat(1.5 + i / 100.0);
            // Odd ids are active and even ids are not, so a sort by active and then id starts with
            // id 2.
            setup->ParamByName("a")->SetAsInteger(i % 2);
            setup->ParamByName("s")->SetAsFloat(1000 + i);
            // Ages repeat every 90 rows, so several people share one: age 30 belongs to ids 30,
            // 120, 210 and 300. The locate and lookup tests need such duplicates.
            setup->ParamByName("g")->SetAsInteger(i % 90);
            setup->ExecSQL();
        }
        setup->ExecSQL("COMMIT");
        // Person 1 gets two pets, person 2 gets one and the others none, which fixes the first two
        // rows of the grouped join test.
        setup->ExecSQL("INSERT INTO pets (owner, pet) VALUES (1, 'cat'), (1, 'dog'), (2, 'fish')");
        setup->Free();
    }
    // Destroys the queries and sources a test left behind while the temporary directory with their
    // database file still exists.
    void TearDown() override { owner.reset(); }
    // The query belongs to owner, so a test may leave it or free it early. An empty db selects the
    // fixture's file. Nothing is opened here, which lets callers set parameters, read-only mode or
    // a data link before Open.
    TSQLiteQuery* Query(const String& sql, const String& db = String()) {
        auto* q = new TSQLiteQuery(owner.get());
        q->SetDatabase(db.empty() ? file : db);
        q->GetSQL()->SetText(sql);
        return q;
    }
    // The query behind a data link keeping a window of Buffers records, as a grid does.
    TSQLiteQuery* Windowed(const String& sql, TRecordingDataLink& link, int buffers = 20) {
        // The query comes back closed, so the caller's Open fills a window of the size asked for.
        // The link is a local of the test and has to be detached before it goes out of scope or
        // the query is freed.
        return vesk::test::LinkWindow(Query(sql), link, buffers, owner.get());
    }
    // Every id from the current record on, walking with Next.
    static std::vector<int> IdsToTheEnd(TSQLiteQuery* q) {
        // Starts at the current record, so a caller that wants the whole result calls First before
        // it. It leaves the query at EOF and gives an empty list when it is there already.
        std::vector<int> ids;
        for (; !q->GetEOF(); q->Next()) ids.push_back(q->FieldByName("id")->GetAsInteger());
        return ids;
    }
    // Reads through a separate query without a data link, which makes the list an independent
    // reference for what a windowed query on the same SQL should deliver.
    std::vector<int> IdsOf(const String& sql) {
        TSQLiteQuery* q = Query(sql);
        q->Open();
        std::vector<int> ids;
        for (; !q->GetEOF(); q->Next()) ids.push_back(q->FieldByName("id")->GetAsInteger());
        q->Free();
        return ids;
    }
    // Reads the first column of the first row through a query of its own, so a check made with it
    // shows what reached the database file and not what the edited query holds in its buffers.
    int64_t Scalar(const String& sql) {
        TSQLiteQuery* q = Query(sql);
        q->Open();
        const int64_t v = q->GetFields()->GetField(0)->GetAsLargeInt();
        q->Free();
        return v;
    }
};

// Checks the mapping from declared column type to field class on the first row, id 1. The size is
// compared just for VARCHAR(20), since a zero in the table means no size is expected and the check
// is skipped.
TEST_F(SQLite, FieldTypesFollowTheDeclaredColumnTypes) {
    TSQLiteQuery* q = Query("SELECT * FROM people");
    q->Open();
    struct Case {
        const char* name;
        const char* cls;
        int size;
    } cases[] = {{"id", "TLargeintField", 0},     {"name", "TStringField", 20}, {"born", "TDateField", 0},
                 {"height", "TFloatField", 0},    {"active", "TBooleanField", 0}, {"salary", "TCurrencyField", 0},
                 {"photo", "TBlobField", 0},      {"notes", "TMemoField", 0},   {"seen", "TDateTimeField", 0},
                 {"age", "TSmallintField", 0},    {"big", "TLargeintField", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TField* f = q->FieldByName(c.name);
        EXPECT_EQ(f->ClassName(), c.cls);
        if (c.size) {
            EXPECT_EQ(f->GetSize(), c.size);
        }
    }
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P001");
    EXPECT_EQ(q->FieldByName("born")->GetText(), "2000-01-02");
    EXPECT_TRUE(q->FieldByName("active")->GetAsBoolean());
    // The salary of person 1 is 1000 + 1, and the two decimals in the text match the declared
    // NUMERIC(10,2).
    EXPECT_EQ(q->FieldByName("salary")->GetDisplayText(), "1001.00");
    // The seed insert does not set photo, so the column is NULL in each row.
    EXPECT_TRUE(q->FieldByName("photo")->IsNull());
    // The result selects the integer primary key of a single table, so each record can be traced
    // back to its row, which is what makes editing possible.
    EXPECT_TRUE(q->IsKeySet());
    EXPECT_TRUE(q->CanModify());
}

// Counts the records entering the buffers to show that opening and jumping cost one window, not
// the rows passed over. The sort by name descending puts P(301 - n) at record n, so record 150 is
// P151.
TEST_F(SQLite, SequencedAccessFetchesOnlyTheWindow) {
    TSQLiteQuery* q = Query("SELECT id, name FROM people WHERE age >= :min ORDER BY name DESC");
    q->ParamByName("min")->SetAsInteger(0);
    auto* source = new TDataSource(owner.get());
    source->SetDataSet(q);
    TRecordingDataLink link;
    link.RecordCheck = false;
    link.SetBufferCount(20);
    link.SetDataSource(source);
    q->Open();
    EXPECT_TRUE(q->IsSequenced());
    EXPECT_EQ(q->GetRecordCount(), 300);
    EXPECT_EQ(q->GetFetchCount(), 20);  // opening shows the first window only
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P300");
    // Each count below covers one action, so it is reset right before the move being measured.
    q->ResetFetchCount();
    q->SetRecNo(150);
    EXPECT_EQ(q->GetFetchCount(), 20);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P151");
    EXPECT_EQ(q->GetRecNo(), 150);
    q->ResetFetchCount();
    // The jump to record 150 centred it on row 9 of the 20 rows, numbered from 0. Ten steps reach
    // row 19 and the other five pull the window along, ending on record 165 in the bottom row with
    // five new records fetched.
    link.MoveBy(15);  // 10 inside the window, 5 beyond
    EXPECT_EQ(q->GetFetchCount(), 5);
    EXPECT_EQ(link.GetActiveRecord(), 19);
    q->Last();
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P001");
    EXPECT_EQ(q->GetRecNo(), 300);
    const TBookmarkStr last = q->GetBookmark();
    q->First();
    // The first record is id 300 and the last is id 1, so a comparison by rowid would give the
    // opposite sign.
    const TBookmarkStr first = q->GetBookmark();
    EXPECT_LT(q->CompareBookmarks(first, last), 0);  // result order, not rowid order
    q->GotoBookmark(last);
    EXPECT_EQ(q->GetRecNo(), 300);
    link.SetDataSource(nullptr);
}

// Follows one result of five rows through an edit, an insert, a delete and an append, checking
// both the positions in the dataset and the rows in the table after the steps.
TEST_F(SQLite, EditingWritesTheTable) {
    TSQLiteQuery* q = Query("SELECT id, name, height FROM people WHERE id <= 5");
    q->Open();
    q->SetRecNo(2);
    q->Edit();
    // The quote and the SQL text in the value have to arrive in the table as plain characters. In
    // the check that follows, the doubled quote is how an SQL literal spells a single one.
    q->FieldByName("name")->SetAsString("x'); DROP TABLE t;--");
    q->Post();
    EXPECT_EQ(Scalar("SELECT count(*) FROM people WHERE name = 'x''); DROP TABLE t;--'"), 1);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "x'); DROP TABLE t;--");
    q->Insert();  // before record 2
    q->FieldByName("name")->SetAsString("New");
    q->Post();
    // The new record takes place 2 and pushes the others down, so the ids now run 1, 301, 2, 3, 4,
    // 5.
    EXPECT_EQ(q->GetRecNo(), 2);
    EXPECT_EQ(q->GetRecordCount(), 6);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 301);  // the row as the table has it
    EXPECT_EQ(Scalar("SELECT count(*) FROM people"), 301);
    const TBookmarkStr added = q->GetBookmark();
    // Record 4 is id 3 because of the inserted row before it. After the delete five records
    // remain, which is why the appended one becomes record 6.
    q->SetRecNo(4);
    q->Delete();
    EXPECT_EQ(Scalar("SELECT count(*) FROM people WHERE id = 3"), 0);
    EXPECT_TRUE(q->BookmarkValid(added));
    q->Append();
    q->FieldByName("name")->SetAsString("Last");
    q->Post();
    EXPECT_EQ(q->GetRecNo(), 6);
    q->Refresh();  // runs the query again: the new rows are outside its WHERE
    // Ids 1, 2, 4 and 5 are left: id 3 was deleted, and both added rows have ids above 5.
    EXPECT_EQ(q->GetRecordCount(), 4);
    EXPECT_EQ(q->GetState(), dsBrowse);
    EXPECT_FALSE(q->IsEmpty());
}

// A refused post must not lose what was typed: the dataset stays in its edit or insert state with
// the field values kept, so the same record can be corrected and posted again.
TEST_F(SQLite, AFailedPostKeepsTheEditAndSaysWhy) {
    TSQLiteQuery* q = Query("SELECT id, name FROM people");
    q->Open();
    q->Edit();
    q->FieldByName("name")->SetAsString("P002");  // UNIQUE
    try {
        q->Post();
        // Reached when Post did not throw, which would mean the duplicate name was accepted.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("UNIQUE constraint failed"), String::npos) << e.what();
    }
    EXPECT_EQ(q->GetState(), dsEdit);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P002");
    q->FieldByName("name")->SetAsString("Unique");
    q->Post();
    EXPECT_TRUE(q->FieldByName("name")->GetRequired());  // NOT NULL without a default
    EXPECT_FALSE(q->FieldByName("id")->GetRequired());   // the row identity
    q->Append();
    // The name is still empty and the field is required, so the dataset refuses the record before
    // SQLite sees it.
    EXPECT_THROW(q->Post(), EDatabaseError);
    EXPECT_EQ(q->GetState(), dsInsert);
    // Lifting the field's own check lets the NULL through to the database, whose constraint
    // message is then the one reported.
    q->FieldByName("name")->SetRequired(false);  // then SQLite itself refuses it
    try {
        q->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("NOT NULL constraint failed"), String::npos) << e.what();
    }
    EXPECT_EQ(q->GetState(), dsInsert);
    // Drops the appended record, so the table keeps its 300 rows after two refused inserts.
    q->Cancel();
    EXPECT_EQ(Scalar("SELECT count(*) FROM people"), 300);
}

TEST_F(SQLite, ErrorsCarrySQLitesText) {
    TSQLiteQuery* bad = Query("SELEC * FROM people");
    try {
        bad->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("syntax error"), String::npos) << e.what();
    }
    // A failed Open leaves the query closed, so it can be corrected and opened again.
    EXPECT_FALSE(bad->GetActive());
    TSQLiteQuery* noTable = Query("SELECT * FROM nowhere");
    EXPECT_THROW(noTable->Open(), EDatabaseError);
    const String missing = dir.File("missing.db");
    TSQLiteQuery* q = Query("SELECT 1", missing);
    EXPECT_THROW(q->Open(), EDatabaseError);
    EXPECT_FALSE(fs::exists(missing));  // a mistyped name leaves no empty file behind
    TSQLiteQuery* noParam = Query("SELECT * FROM people WHERE id = :id");
    // The SQL still names :id but there is no parameter left to bind. Open has to report this,
    // because a silently unbound parameter counts as NULL in SQLite and would just give an empty
    // result.
    noParam->GetParams()->Clear();
    EXPECT_THROW(noParam->Open(), EDatabaseError);
    TSQLiteQuery* empty = Query("");
    EXPECT_THROW(empty->Open(), EDatabaseError);
}

// An in-memory database lives as long as its connection. The table made by ExecSQL must be there
// for Open, and the edit must survive Close and Open, so the component has to keep one connection
// through all of these calls.
TEST_F(SQLite, InMemoryDatabaseBelongsToItsComponent) {
    TSQLiteQuery* q = Query("SELECT * FROM t", ":memory:");
    q->ExecSQL("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'one'), (2, 'two')");
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 2);
    EXPECT_EQ(q->FieldByName("b")->ClassName(), "TStringField");
    q->Last();
    q->Edit();
    q->FieldByName("b")->SetAsString("TWO");
    q->Post();
    q->Close();
    q->Open();
    q->Last();
    EXPECT_EQ(q->FieldByName("b")->GetAsString(), "TWO");
    TSQLiteQuery* other = Query("SELECT * FROM t", ":memory:");
    EXPECT_THROW(other->Open(), EDatabaseError);  // a second connection has a database of its own
}

// Both parameter styles may be mixed, and they are listed in the order they appear in the text:
// item 0 is :name and item 1 is the question mark.
TEST_F(SQLite, ParametersAreBoundNotPasted) {
    TSQLiteQuery* q = Query("SELECT name FROM people WHERE name = :name OR id = ?");
    ASSERT_EQ(q->GetParams()->GetCount(), 2);
    // Pasted into the SQL, this value would make the condition true for all 300 rows. Bound, it is
    // one odd name that matches nobody, so the single record found is the one with id 7.
    q->ParamByName("name")->SetAsString("x' OR '1'='1");
    q->GetParams()->GetItem(1)->SetAsInteger(7);
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 1);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P007");
}

// A grouped join has no single table row behind each record, so editing is refused, yet the result
// still has an exact count and can be jumped in by record number.
TEST_F(SQLite, ResultsWithoutRowIdentityAreReadOnlyAndPositioned) {
    TSQLiteQuery* q = Query(
        "SELECT p.name, count(t.id) AS pets FROM people p LEFT JOIN pets t ON t.owner = p.id "
        "GROUP BY p.id ORDER BY pets DESC, p.name");
    q->Open();
    EXPECT_FALSE(q->IsKeySet());
    EXPECT_FALSE(q->CanModify());
    EXPECT_EQ(q->GetRecordCount(), 300);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P001");
    EXPECT_EQ(q->FieldByName("pets")->GetAsInteger(), 2);
    // P002 has one pet and follows P001 with two. The people without pets come after them in name
    // order.
    q->SetRecNo(2);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P002");
    EXPECT_THROW(q->Edit(), EDatabaseError);
    q->Close();
    q->Open();  // the temporary table is made again
    EXPECT_EQ(q->GetRecordCount(), 300);
}

// Searches run against the result and not the table: its WHERE limits what can be found and its
// ORDER BY decides which match comes first. The result holds ids 300 down to 101.
TEST_F(SQLite, LocateAndLookupAskSQLite) {
    TSQLiteQuery* q = Query("SELECT id, name, age FROM people WHERE id > 100 ORDER BY name DESC");
    auto* source = new TDataSource(owner.get());
    source->SetDataSet(q);
    TRecordingDataLink link;
    link.SetBufferCount(10);
    link.SetDataSource(source);
    q->Open();
    q->ResetFetchCount();
    EXPECT_TRUE(q->Locate("name", "P150", TLocateOptions()));
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 150);
    // With ids descending from 300, id 150 is record 301 - 150 = 151.
    EXPECT_EQ(q->GetRecNo(), 151);
    EXPECT_LE(q->GetFetchCount(), 11);  // the window around it, not the rows before it
    EXPECT_FALSE(q->Locate("name", "P050", TLocateOptions()));  // in the table, not in the result
    // A search without a match leaves the cursor where it was.
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 150);
    EXPECT_EQ(q->Lookup("id", 120, "name").AsString(), "P120");
    // Several key fields take an array of values, and several result fields come back as an array
    // in the order asked for. Person 210 has age 210 % 90 = 30, so both conditions hold.
    EXPECT_EQ(q->Lookup("age;id", VarArrayOf({30, 210}), "name;id")[0].AsString(), "P210");
    // Id 7 exists in the table but lies outside the WHERE, and a lookup without a match gives
    // NULL.
    EXPECT_TRUE(q->Lookup("id", 7, "name").IsNull());
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 150);  // a lookup does not move
    // Ten names from P150 to P159 match the prefix, and the descending sort puts P159 first,
    // although the cursor stands on P150.
    EXPECT_TRUE(q->Locate("name", "p15", TLocateOptions{loCaseInsensitive, loPartialKey}));
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P159");  // first in the result's order
    link.SetDataSource(nullptr);
}

// A forward-only query refuses steps back and jumps to the end. First remains allowed, even after
// the walk has reached EOF, and leads back to the first record.
TEST_F(SQLite, UniDirectional) {
    TSQLiteQuery* q = Query("SELECT id FROM people WHERE id <= 3");
    q->SetUniDirectional(true);
    q->Open();
    EXPECT_TRUE(q->IsUniDirectional());
    EXPECT_FALSE(q->IsSequenced());
    std::vector<int> ids;
    for (; !q->GetEOF(); q->Next()) ids.push_back(q->FieldByName("id")->GetAsInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(q->Prior(), EDatabaseError);
    EXPECT_THROW(q->Last(), EDatabaseError);
    q->First();
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 1);
    EXPECT_FALSE(q->CanModify());
}

TEST_F(SQLite, ReadForwardOnlyItCountsTheRecordsReadAndJumpsNowhere) {
    TSQLiteQuery* q = Query("SELECT id FROM people WHERE id <= 3");
    q->SetUniDirectional(true);
    q->Open();
    // The total is not known without reading to the end, so -1 stands for an unknown count.
    EXPECT_EQ(q->GetRecordCount(), -1);
    EXPECT_EQ(q->GetRecNo(), 1);
    q->Next();
    EXPECT_EQ(q->GetRecNo(), 2);
    // The mark is taken on record 2 and the cursor then moves on to record 3, so both jumps below
    // lead backwards.
    const TBookmarkStr mark = q->GetBookmark();
    q->Next();
    // Going back refuses as read forward only, not as a record not found.
    for (const auto& jump : std::vector<std::function<void()>>{[&] { q->GotoBookmark(mark); }, [&] { q->SetRecNo(1); }}) {
        try {
            jump();
            FAIL();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(String(e.what()), SDataSetUnidirectional);
        }
    }
    // The refused jumps have not moved the cursor off the third record.
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 3);
    EXPECT_FALSE(q->BookmarkValid(mark));
}

// A result is a key set when it comes from one table and carries that table's row id as a plain
// column, whatever its alias or order. A second table, DISTINCT or an expression over the id rules
// it out, even if the values look the same.
TEST_F(SQLite, WhichResultsAreKeySets) {
    struct Case {
        const char* sql;
        bool keySet;
        int firstId;
        // Needed where the id is selected under an alias, since the field then goes by that name.
        const char* field = "id";
    } cases[] = {
        {"SELECT name, id FROM people WHERE id <= 3 ORDER BY 2 DESC", true, 3},    // ORDER BY a position
        {"SELECT id AS n FROM people WHERE id <= 3 ORDER BY n DESC", true, 3, "n"},  // ORDER BY an alias
        {"SELECT id, name FROM people ORDER BY active, id", true, 2},
        {"SELECT p.id FROM people AS p WHERE p.id > 298", true, 299},
        {"SELECT people.id FROM people, pets", false, 1},
        {"SELECT DISTINCT id FROM people", false, 1},
        {"SELECT id * 1 AS id FROM people", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TSQLiteQuery* q = Query(c.sql);
        q->Open();
        EXPECT_EQ(q->IsKeySet(), c.keySet);
        EXPECT_EQ(q->FieldByName(c.field)->GetAsInteger(), c.firstId);
        q->Free();
    }
}

TEST_F(SQLite, SampleDatabase) {
    const String chinook = "/work/shared/data/chinook.sqlite";
    // The sample file is optional, so the test is skipped where it is not installed.
    if (!fs::exists(chinook)) GTEST_SKIP() << "no sample database";
    TSQLiteQuery* q = Query("SELECT * FROM Track ORDER BY Name", chinook);
    // The file lies outside the test's temporary directory and is not the test's to change, so it
    // is opened read-only; this also makes CanModify false.
    q->SetReadOnly(true);
    q->Open();
    EXPECT_GT(q->GetRecordCount(), 3000);
    EXPECT_EQ(q->FieldByName("TrackId")->ClassName(), "TLargeintField");  // INTEGER is 64-bit
    EXPECT_EQ(q->FieldByName("Name")->ClassName(), "TStringField");
    EXPECT_EQ(q->FieldByName("UnitPrice")->ClassName(), "TCurrencyField");
    EXPECT_FALSE(q->CanModify());
    q->SetRecNo(1000);
    EXPECT_EQ(q->GetRecNo(), 1000);
    TSQLiteQuery* join = Query("SELECT a.Title, r.Name FROM Album a JOIN Artist r ON r.ArtistId = a.ArtistId", chinook);
    join->Open();
    EXPECT_FALSE(join->IsKeySet());
    EXPECT_GT(join->GetRecordCount(), 300);
}

}  // namespace

// Walks the same 300 rows, or 200 in the filtered case, forwards and backwards and bounds the
// number of statements. The cases differ in how regular the row ids are, since a block is found
// differently for each.
TEST_F(SQLite, ReadingInOrderTakesFewStatements) {
    struct Case {
        const char* sql;
        bool keySet;
    } cases[] = {
        {"SELECT id, name FROM people", true},                              // the whole table
        {"SELECT id, name FROM people WHERE id % 3 <> 0", true},            // rowids with gaps
        {"SELECT id, name FROM people ORDER BY age, name DESC", true},      // rowids out of order
        {"SELECT id, name || '' AS name FROM people ORDER BY name DESC", false},  // a temporary table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::vector<int> expected = IdsOf(c.sql);
        TRecordingDataLink link;
        TSQLiteQuery* q = Windowed(c.sql, link);
        q->Open();
        EXPECT_EQ(q->IsKeySet(), c.keySet);
        EXPECT_LE(q->GetReadCount(), 2);  // the first window
        // The two counters measure different things: the read count is the statements run, the
        // fetch count the records placed in the buffers. A walk should fetch each record once but
        // need far fewer statements.
        q->ResetReadCount();
        q->ResetFetchCount();
        q->First();
        EXPECT_EQ(IdsToTheEnd(q), expected);
        // First fills the window of 20 again and the walk brings in the rest one by one, so the
        // total equals the size of the result.
        EXPECT_EQ(q->GetFetchCount(), static_cast<int64_t>(expected.size()));
        EXPECT_LE(q->GetReadCount(), 12) << "one statement a block, not one a row";
        // and backwards, from the last record
        q->Last();
        std::vector<int> back;
        // Prior sets BOF when it fails to move back from record 1, so that record is still
        // collected before the loop ends.
        for (; !q->GetBOF(); q->Prior()) back.push_back(q->FieldByName("id")->GetAsInteger());
        EXPECT_EQ(std::vector<int>(back.rbegin(), back.rend()), expected);
        link.SetDataSource(nullptr);
        q->Free();
    }
}

// Rows read ahead may go stale before they are shown. The steps change them through this
// connection, through edits of the dataset and through a second connection, and check what the
// walk then delivers.
TEST_F(SQLite, ReadAheadFollowsEditsDeletesAndRefresh) {
    TRecordingDataLink link;
    TSQLiteQuery* q = Windowed("SELECT id, name FROM people ORDER BY id", link, 10);
    q->Open();
    q->MoveBy(17);  // the block read ahead now holds records beyond the window
    // Through the same connection: the rows read ahead are read again.
    q->ExecSQL("UPDATE people SET name = 'changed' WHERE id = 20");
    // The cursor goes from record 18 to 20. Id 20 was outside the window when it was updated, so
    // its old name could only have come from the block read ahead.
    q->MoveBy(2);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 20);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "changed");
    // A deleted record leaves the walk; the records after it keep their places.
    q->Delete();
    // The next record moves up into the freed place: id 21 is now record 20.
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 21);
    EXPECT_EQ(q->GetRecNo(), 20);
    q->Edit();
    q->FieldByName("name")->SetAsString("edited");
    q->Post();
    q->Append();
    q->FieldByName("name")->SetAsString("appended");
    q->Post();
    q->First();
    std::vector<int> expected;
    // The appended row gets id 301, one above the highest, and id 20 is missing because it was
    // deleted.
    for (int i = 1; i <= 301; ++i)
        if (i != 20) expected.push_back(i);
    EXPECT_EQ(IdsToTheEnd(q), expected);
    q->SetRecNo(20);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "edited");
    // Another connection's change shows after Refresh.
    q->First();
    TSQLiteQuery* other = Query("");
    other->ExecSQL("UPDATE people SET name = 'other' WHERE id = 15");
    q->Refresh();
    q->SetRecNo(15);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "other");
    // A row another connection deleted shows empty in its place, read ahead or not.
    other->ExecSQL("DELETE FROM people WHERE id = 40");
    q->First();
    // This lands on record 39, which is id 40 since id 20 no longer takes up a place. The key list
    // still holds the id deleted by the other connection, so the record keeps its position but has
    // no values.
    q->MoveBy(38);
    EXPECT_TRUE(q->FieldByName("name")->IsNull());
    EXPECT_EQ(q->GetRecNo(), 39);
    q->Next();
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 41);
    link.SetDataSource(nullptr);
}

// In a table without gaps the record number equals the id, and this test breaks that rule step by
// step: with deletes in the middle and at both ends, an append, and changes by another connection
// between openings.
TEST_F(SQLite, AWholeTableKeepsPositionsExact) {
    const String sql = "SELECT id, name FROM people";
    TRecordingDataLink link;
    TSQLiteQuery* q = Windowed(sql, link, 10);
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 300);
    q->SetRecNo(150);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 150);
    // Deleting inside, at the ends, and appending
    q->Delete();
    q->First();
    q->Delete();
    q->Last();
    q->Delete();
    q->Append();
    q->FieldByName("name")->SetAsString("appended");
    q->Post();
    // Three deletes and one append leave 300 - 3 + 1 = 298 records.
    EXPECT_EQ(q->GetRecordCount(), 298);
    EXPECT_EQ(q->GetRecNo(), 298);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 300);  // SQLite gives the deleted last rowid again
    q->SetRecNo(149);
    // Ids 2 to 149 fill the first 148 places and id 150 is gone, so record 149 is id 151.
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 151);
    // Reopened over rowids with gaps, and after another connection added rows
    q->Close();
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 298);
    q->SetRecNo(149);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 151);
    q->Close();
    TSQLiteQuery* other = Query("");
    other->ExecSQL("INSERT INTO people (name) VALUES ('a'), ('b')");
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 300);
    q->Last();
    EXPECT_EQ(q->GetRecNo(), 300);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "b");
    q->Close();
    other->ExecSQL("DELETE FROM people WHERE id > 250");
    q->Open();
    // Ids 2 to 250 are 249 rows, less the deleted id 150.
    EXPECT_EQ(q->GetRecordCount(), 248);
    q->Close();
    q->ExecSQL("DELETE FROM people");
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_EQ(q->GetRecordCount(), 0);
    link.SetDataSource(nullptr);
}

// A grid counts records by moving as far back as possible and then as far forward. Both moves must
// report the true distance and stop at the ends without reading what lies between.
TEST_F(SQLite, TheGridsCountingMovesJump) {
    for (const char* sql : {"SELECT id, name FROM people", "SELECT id, name FROM people ORDER BY name DESC"}) {
        SCOPED_TRACE(sql);
        TRecordingDataLink link;
        TSQLiteQuery* q = Windowed(sql, link);
        q->Open();
        q->SetRecNo(100);
        const int first = q->FieldByName("id")->GetAsInteger();
        link.Take();
        q->ResetFetchCount();
        EXPECT_EQ(q->MoveBy(-2147483647), -99);
        EXPECT_TRUE(q->GetBOF());
        EXPECT_EQ(q->GetRecNo(), 1);
        EXPECT_EQ(link.GetActiveRecord(), 0);
        EXPECT_EQ(q->MoveBy(2147483647), 299);
        EXPECT_TRUE(q->GetEOF());
        EXPECT_EQ(q->GetRecNo(), 300);
        EXPECT_EQ(link.GetActiveRecord(), 19);
        // Record 100 was centred with record 91 in the top row. Going to record 1 moves the top by
        // -90, and the last window starts at record 281, which is 280 further down.
        EXPECT_EQ(link.Take(), (std::vector<std::string>{"scrolled -90", "scrolled 280"}));
        EXPECT_EQ(q->GetFetchCount(), 40);  // two windows, not every record
        q->MoveBy(-19);
        // Nineteen rows up from the bottom is the top row, record 281, which has index 280 in the
        // zero-based reference list.
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), IdsOf(sql)[280]);
        q->SetRecNo(100);
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), first);
        link.SetDataSource(nullptr);
        q->Free();
    }
}

// The result is sorted by an age that repeats, so neither the id nor the name tells where a record
// is. The expected position is taken from a plain walk of the same SQL.
TEST_F(SQLite, LocateAfterAResortFindsTheFirstMatchInResultOrder) {
    const String sql = "SELECT id, name, age FROM people ORDER BY age DESC, name";
    const std::vector<int> order = IdsOf(sql);
    TRecordingDataLink link;
    TSQLiteQuery* q = Windowed(sql, link, 10);
    q->Open();
    q->ResetFetchCount();
    q->ResetReadCount();
    ASSERT_TRUE(q->Locate("id", 150, TLocateOptions()));
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 150);
    // Person 150 has age 60. Ages 61 to 89 occur three times each, which makes 87 records, and
    // P060 comes next, so the expected record number is 89.
    EXPECT_EQ(q->GetRecNo(), std::find(order.begin(), order.end(), 150) - order.begin() + 1);
    EXPECT_LE(q->GetFetchCount(), 10);  // the window around it, not the records before it
    EXPECT_LE(q->GetReadCount(), 4);
    // Several rows match: the first of the result, not of the table
    ASSERT_TRUE(q->Locate("age", 30, TLocateOptions()));
    // Ids 30, 120, 210 and 300 share age 30, and the second sort key puts P030 first among them.
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P030");
    ASSERT_TRUE(q->Locate("age;name", VarArrayOf({30, "P210"}), TLocateOptions()));
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 210);
    EXPECT_FALSE(q->Locate("id", 1000, TLocateOptions()));
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 210);
    link.SetDataSource(nullptr);
}

// Checks that rows held from a read-ahead are dropped once this connection learns that another one
// has committed, without a Refresh.
TEST_F(SQLite, ReadAheadNoticesWhatAnotherConnectionCommitted) {
    TRecordingDataLink link;
    TSQLiteQuery* q = Windowed("SELECT id, name FROM people", link, 10);
    q->Open();
    q->MoveBy(17);  // records up to 48 are read ahead
    TSQLiteQuery* other = Query("");
    other->ExecSQL("UPDATE people SET name = 'seen' WHERE id = 30");
    // Any later statement of this connection (here a lookup) finds the commit.
    EXPECT_EQ(q->Lookup("id", 30, "name").AsString(), "seen");
    // Stops on record 29 in the bottom row, so the changed row 30 is not yet in the window and has
    // to come from the read-ahead or from a new read.
    q->MoveBy(11);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 29);
    q->Next();
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "seen");
    link.SetDataSource(nullptr);
}

// A filtered result is read in two steps: the first few thousand row identities before the
// first frame, the rest when it is needed. What changed in between is taken as it is then.
TEST_F(SQLite, AFilteredResultIsReadWhenNeeded) {
    // This query stays open for use to the end of the test and acts as the other connection in the
    // blocks below.
    TSQLiteQuery* setup = Query("");
    setup->ExecSQL(
        "CREATE TABLE nums (id INTEGER PRIMARY KEY, k INTEGER);"
        "INSERT INTO nums (id, k) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 15000) "
        "SELECT x, x % 3 FROM c");
    // Builds the expected ids, the multiples of 3 up to 15000 except the ones given, which the
    // blocks below use for the rows deleted by then.
    auto multiples = [](std::initializer_list<int> without) {
        std::vector<int> ids;
        for (int i = 3; i <= 15000; i += 3)
            if (std::find(without.begin(), without.end(), i) == without.end()) ids.push_back(i);
        return ids;
    };
    const String sql = "SELECT id FROM nums WHERE k = 0";
    {
        SCOPED_TRACE("walking on past what was read first");
        TSQLiteQuery* q = Query(sql);
        q->Open();
        // Until the rest of the keys is read the number of records is unknown, so the result does
        // not yet count as sequenced. The walk past the first part reads the rest and changes
        // that.
        EXPECT_FALSE(q->IsSequenced());
        EXPECT_EQ(IdsToTheEnd(q), multiples({}));
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(q->GetRecordCount(), 5000);
        q->Free();
    }
    {
        SCOPED_TRACE("the count, the last record and a search read it all");
        TSQLiteQuery* q = Query(sql);
        q->Open();
        EXPECT_EQ(q->GetRecordCount(), 5000);
        // Reopening brings back the partly read state, so that Last and Locate each have to
        // complete the key set themselves.
        q->Close();
        q->Open();
        q->Last();
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 15000);
        EXPECT_EQ(q->GetRecNo(), 5000);
        q->Close();
        q->Open();
        ASSERT_TRUE(q->Locate("id", 14997, {}));
        // The multiples of 3 are numbered from 1, so 14997 is record 14997 / 3 = 4999.
        EXPECT_EQ(q->GetRecNo(), 4999);
        q->Free();
    }
    {
        SCOPED_TRACE("a whole table without gaps needs no key list once counted");
        TSQLiteQuery* q = Query("SELECT id FROM nums");
        q->Open();
        // bookmarks of the rows read so far are found among them
        q->MoveBy(10);
        const TBookmarkStr mark = q->GetBookmarkStr();
        q->First();
        q->GotoBookmark(mark);
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 11);
        // Going to a bookmark among the rows already read must not force the rest to be read.
        EXPECT_FALSE(q->IsSequenced());
        q->First();
        q->MoveBy(5000);
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 5001);
        EXPECT_EQ(q->GetRecNo(), 5001);
        EXPECT_EQ(q->GetRecordCount(), 15000);
        q->Free();
    }
    {
        SCOPED_TRACE("another connection deletes rows of both parts in between");
        TSQLiteQuery* q = Query(sql);
        q->Open();
        // Id 6 belongs to the keys read at Open and 14997 to the part still to come, so both the
        // part in memory and the later read have to reflect the delete.
        setup->ExecSQL("DELETE FROM nums WHERE id IN (6, 14997)");
        EXPECT_EQ(q->GetRecordCount(), 4998);
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 3);
        q->First();
        EXPECT_EQ(IdsToTheEnd(q), multiples({6, 14997}));
        q->Free();
    }
    {
        SCOPED_TRACE("a row inserted before the rest is read is there once");
        TSQLiteQuery* q = Query("SELECT id, k FROM nums WHERE k = 0");
        q->Open();
        ASSERT_FALSE(q->IsSequenced());
        q->Insert();
        // The id lies beyond the part already read and k = 0 matches the WHERE, so the later read
        // finds this row as well. It must not be added a second time.
        q->FieldByName("id")->SetAsInteger(30000);
        q->FieldByName("k")->SetAsInteger(0);
        q->Post();
        EXPECT_EQ(q->GetRecordCount(), 4999);  // 4,998 left by the delete above, and the new one
        q->First();
        const std::vector<int> ids = IdsToTheEnd(q);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 30000), 1);
        EXPECT_EQ(ids.size(), 4999u);
        // Restores the table for the next block, which counts on 14998 rows.
        setup->ExecSQL("DELETE FROM nums WHERE id = 30000");
        q->Free();
    }
    {
        SCOPED_TRACE("a whole table with gaps shows its first rows before it is counted");
        TSQLiteQuery* q = Query("SELECT id FROM nums");
        q->Open();
        EXPECT_FALSE(q->IsSequenced());
        q->MoveBy(5000);  // id 6 is gone
        // With id 6 missing, records from the sixth on have an id one higher than their number, so
        // record 5001 is id 5002.
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 5002);
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(q->GetRecNo(), 5001);
        EXPECT_EQ(q->GetRecordCount(), 14998);
        q->Last();
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 15000);
        q->Free();
    }
    setup->Free();
}

// Bookmarks of a result out of rowid order are found near the cursor or by a pass over the key
// set; only lookups that keep passing over it build an index of every key.
TEST_F(SQLite, BookmarksAfterAResortBuildNoIndexOfEveryKey) {
    TSQLiteQuery* setup = Query("");
    setup->ExecSQL(
        "CREATE TABLE nums (id INTEGER PRIMARY KEY, k INTEGER);"
        "INSERT INTO nums (id, k) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
        "SELECT x, x % 7 FROM c");
    TRecordingDataLink link;
    // Sorting by k and then by descending id scatters the row ids, so the place of a key cannot be
    // worked out from its value.
    TSQLiteQuery* q = Windowed("SELECT id, k FROM nums ORDER BY k, id DESC", link, 10);
    q->Open();
    q->MoveBy(3);
    const TBookmarkStr nearTop = q->GetBookmarkStr();
    q->Last();
    const TBookmarkStr last = q->GetBookmarkStr();
    q->MoveBy(-5);
    const TBookmarkStr nearEnd = q->GetBookmarkStr();
    // Around the cursor: records on screen and their neighbours.
    EXPECT_LT(q->CompareBookmarks(nearEnd, last), 0);
    EXPECT_TRUE(q->BookmarkValid(nearEnd));
    q->GotoBookmark(last);
    EXPECT_EQ(q->GetRecNo(), 20000);
    // Far from it: a pass each.
    EXPECT_GT(q->CompareBookmarks(last, nearTop), 0);
    q->GotoBookmark(nearTop);
    EXPECT_EQ(q->GetRecNo(), 4);
    // The bookmarks used so far were few enough to be found without the index, which would hold
    // all 20000 keys.
    EXPECT_EQ(q->GetKeyIndexBuilds(), 0);
    // Lookups that pass over the whole set again and again pay for one index.
    for (int i = 0; i < 40; ++i) {
        // Alternates between record 4 and record 20000, so each jump after the first crosses the
        // whole set and looking around the cursor does not help.
        q->GotoBookmark(i % 2 ? last : nearTop);
        ASSERT_EQ(q->GetRecNo(), i % 2 ? 20000 : 4);
        // A bookmark that matches no key can be refused only after the whole set has been passed
        // over, which adds to the cost that finally justifies the index.
        EXPECT_FALSE(q->BookmarkValid("123456"));
    }
    EXPECT_EQ(q->GetKeyIndexBuilds(), 1);
    link.SetDataSource(nullptr);
}

// The rest of a key set read in parts is read at idle, off the display's thread; one data event
// then tells the controls, and the cursor stays on its record.
TEST_F(SQLite, IdleWorkFinishesAPartlyReadKeySet) {
    TSQLiteQuery* setup = Query("");
    setup->ExecSQL(
        "CREATE TABLE nums (id INTEGER PRIMARY KEY, k INTEGER);"
        "INSERT INTO nums (id, k) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 15000) "
        "SELECT x, x % 3 FROM c");
    auto idle = [] {
        // Runs idle slices until no work is pending. The upper limit turns work that never
        // finishes into a failed check instead of an endless loop.
        for (int i = 0; i < 100000 && TIdleWork::Pending(); ++i) TIdleWork::RunSlices();
    };
    const struct {
        const char* Sql;
        int Count;
    } cases[] = {{"SELECT id, k FROM nums WHERE k = 0", 5000},
                 {"SELECT id, k FROM nums ORDER BY k DESC, id", 15000},
                 {"SELECT id, k FROM nums", 15000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        TRecordingDataLink link;
        TSQLiteQuery* q = Windowed(c.Sql, link, 10);
        q->Open();
        ASSERT_FALSE(q->IsSequenced());
        ASSERT_TRUE(TIdleWork::Pending());
        // Moves to record 26 before the idle work starts, so the checks after it can tell whether
        // the cursor and the record under it were kept.
        q->MoveBy(25);
        const int id = q->FieldByName("id")->GetAsInteger();
        // Clears the events and the fetch count of the opening and the move, so that what is
        // recorded below comes from the idle work alone.
        link.Take();
        q->ResetFetchCount();
        idle();
        EXPECT_FALSE(TIdleWork::Pending());
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"});
        EXPECT_EQ(q->GetRecNo(), 26);
        EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), id);
        EXPECT_EQ(q->GetFetchCount(), 0) << "the records shown are not read again";
        EXPECT_EQ(q->GetRecordCount(), c.Count);
        link.SetDataSource(nullptr);
        q->Free();
    }
    {
        SCOPED_TRACE("while a record is edited the rest comes without an event that would reload it");
        TRecordingDataLink link;
        TSQLiteQuery* q = Windowed(cases[0].Sql, link, 10);
        q->Open();
        q->Edit();
        // Drops the events from opening and from Edit, so an empty list afterwards means the idle
        // work reported nothing.
        link.Take();
        idle();
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(q->GetState(), dsEdit);
        EXPECT_EQ(link.Take(), std::vector<std::string>{});
        q->Cancel();
        link.SetDataSource(nullptr);
        q->Free();
    }
    {
        SCOPED_TRACE("another connection writes while the rest is read: it is read again");
        TSQLiteQuery* q = Query(cases[0].Sql);
        q->Open();
        TIdleWork::RunSlices();  // the read starts
        // Deletes one row from the part read at Open and one from the part being read, leaving
        // 5000 - 2 = 4998.
        setup->ExecSQL("DELETE FROM nums WHERE id IN (3, 14997)");
        idle();
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(q->GetRecordCount(), 4998);
        q->Free();
    }
    {
        SCOPED_TRACE("closing, editing or needing the rest meanwhile");
        TSQLiteQuery* q = Query(cases[1].Sql);
        q->Open();
        TIdleWork::RunSlices();
        q->Close();
        // Closing withdraws the unfinished read, so no idle work is left for a closed query.
        EXPECT_FALSE(TIdleWork::Pending());
        q->Open();
        TIdleWork::RunSlices();
        q->Edit();
        q->FieldByName("k")->SetAsInteger(7);
        q->Post();  // the read gives way to the write and starts again afterwards
        EXPECT_TRUE(TIdleWork::Pending());
        // The read is under way again when the count is asked for. The count cannot wait for idle
        // time, so it completes the key set at once and nothing stays pending.
        TIdleWork::RunSlices();
        // The edit changed k but removed no row, so the count is the 15000 rows less the two
        // deleted in the block above.
        EXPECT_EQ(q->GetRecordCount(), 14998);
        EXPECT_FALSE(TIdleWork::Pending());
        q->Free();
    }
}
