// TSQLiteQuery keeps what is stored: values its field types cannot read, values it must not
// reinterpret, and edits that reach no row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/db/datasets/SQLiteQuery.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TempDir.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory and a new four-row table, so edits, deletes and even
// removal of the file don't carry over to another test. Tests change rows through the dataset,
// then use Stored to compare what SQLite holds, which keeps the dataset's own buffers out of the
// check.
struct SQLiteSafety : ::testing::Test {
    test::TTempDir dir{"vesk-safety"};
    String file = dir.File("test.db");
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);

    void SetUp() override {
        TSQLiteQuery* setup = Query("");
        // Must come before ExecSQL, as the file does not exist yet. The script then runs as one
        // string of five statements. SQLite doesn't enforce declared types or lengths here:
        // VARCHAR(20) takes 45 characters, and '12,5' stays text in a NUMERIC column because it is
        // not a well-formed number.
        setup->SetCreateIfMissing(true);
        // One row of values a strict reading would refuse or change, beside plain ones.
        setup->ExecSQL(
            "CREATE TABLE odd (id INTEGER PRIMARY KEY, d DATE, dt DATETIME, t TIME, b BOOLEAN, m NUMERIC(10,2), "
            "n INTEGER, s VARCHAR(20), r REAL, bl BLOB, name TEXT);"
            "INSERT INTO odd VALUES (1, '', '2024-01-01T10:00:00.123Z', '25:99', 'yes', '12,5', 1700000000001, "
            "'" + String(45, 'x') + "', 2.5, x'00ff10', 'one');"
            "INSERT INTO odd VALUES (2, '0000-00-00', 1700000000123, 'noon', 'no', 'abc', 'abc', 'short', 1, x'', 'two');"
            "INSERT INTO odd VALUES (3, '2024-02-30', '2024-05-06 07:08:09', '10:11:12', 1, 3.25, -9007199254740993, "
            "'', 0.1, NULL, 'three');"
            "INSERT INTO odd VALUES (4, 20240101, NULL, NULL, 0, 4, 4, 's', 4, 'text in a blob', 'four');");
        setup->Free();
    }
    // Drops the owner, and with it the queries that tests left unfreed, before the fixture's
    // temporary directory is destroyed.
    void TearDown() override { owner.reset(); }
    // Only prepares the query; the caller chooses Open or ExecSQL. An empty text serves callers
    // that pass their statement to ExecSQL.
    TSQLiteQuery* Query(const String& sql) {
        auto* q = new TSQLiteQuery(owner.get());
        q->SetDatabase(file);
        q->GetSQL()->SetText(sql);
        return q;
    }
    // typeof and quote() of a stored value, as SQLite reports them.
    String Stored(const String& column, int id) {
        // A separate query reads the row, so unposted edits in a test's dataset don't show. The
        // typeof prefix tells apart values that would print alike: integer 0 gives "integer:0",
        // the text 0 gives "text:'0'".
        TSQLiteQuery* q = Query(Format("SELECT typeof(%s) || ':' || quote(%s) AS v FROM odd WHERE id = %d", column, column, id));
        q->Open();
        const String v = q->FieldByName("v")->GetAsString();
        q->Free();
        return v;
    }
    std::map<String, String> StoredRow(int id) {
        std::map<String, String> row;
        // The id is left out because it is the key of the lookup, not a value to compare.
        for (const char* c : {"d", "dt", "t", "b", "m", "n", "s", "r", "bl", "name"}) row[c] = Stored(c, id);
        return row;
    }
};

TEST_F(SQLiteSafety, ValuesTheFieldTypeCannotReadShowAsStored) {
    TSQLiteQuery* q = Query("SELECT * FROM odd");
    q->Open();
    struct Case {
        int Id;
        const char* Field;
        String Text;
    } cases[] = {
        {1, "d", ""},
        {1, "t", "25:99"},
        {1, "b", "yes"},
        {1, "m", "12,5"},
        {1, "s", String(45, 'x')},
        {2, "d", "0000-00-00"},
        {2, "t", "noon"},
        {2, "b", "no"},
        {2, "m", "abc"},
        {2, "n", "abc"},
        {3, "d", "2024-02-30"},
        {4, "d", "20240101"},    // an integer that is no date is not taken for Unix seconds
        {2, "dt", "1700000000123"},  // nor milliseconds
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(q->Locate("id", c.Id, {})) << c.Id;
        TField* f = q->FieldByName(c.Field);
        // Both the display text and the editing text must equal the stored value, without an
        // exception. Otherwise a user would see, or start editing, something the row does not
        // contain.
        EXPECT_NO_THROW(EXPECT_EQ(f->GetDisplayText(), c.Text) << c.Id << " " << c.Field) << c.Id << " " << c.Field;
        EXPECT_NO_THROW(EXPECT_EQ(f->GetText(), c.Text) << c.Id << " " << c.Field) << c.Id << " " << c.Field;
    }
}

TEST_F(SQLiteSafety, IsoTimestampsWithFractionsAndZonesAndLargeIntegersRead) {
    TSQLiteQuery* q = Query("SELECT * FROM odd ORDER BY id");
    q->Open();
    // Date-times count in days, so the tolerance of 1e-8 is just under a millisecond. Losing the
    // .123 fraction would be off by about 1.4e-6 and fail, as would shifting the hour because of
    // the Z.
    const double want = EncodeDate(2024, 1, 1).Value + EncodeTime(10, 0, 0, 123).Value;
    EXPECT_NEAR(q->FieldByName("dt")->GetAsDateTime().Value, want, 1e-8);
    EXPECT_EQ(q->FieldByName("n")->GetAsLargeInt(), 1700000000001LL);
    q->Locate("id", 3, {});
    // The magnitude is 2^53 + 1, the first integer a double cannot hold. A detour through floating
    // point would end in 992 instead of 993, on reading here or on writing below.
    EXPECT_EQ(q->FieldByName("n")->GetAsLargeInt(), -9007199254740993LL);
    // written back exactly
    q->Edit();
    q->FieldByName("n")->SetAsLargeInt(9007199254740993LL);
    q->Post();
    EXPECT_EQ(Stored("n", 3), "integer:9007199254740993");
}

TEST_F(SQLiteSafety, EditingOneFieldRewritesNothingElse) {
    // Snapshots are taken before the first edit. The rows hold text in date and number columns,
    // which a Post that wrote back every field could convert or blank.
    const auto before1 = StoredRow(1), before2 = StoredRow(2), before4 = StoredRow(4);
    TSQLiteQuery* q = Query("SELECT * FROM odd");
    q->Open();
    for (int id : {1, 2, 4}) {
        ASSERT_TRUE(q->Locate("id", id, {}));
        q->Edit();
        q->FieldByName("name")->SetAsString("edited");
        q->Post();
    }
    for (auto [id, before] : {std::pair{1, before1}, std::pair{2, before2}, std::pair{4, before4}}) {
        auto after = StoredRow(id);
        EXPECT_EQ(after["name"], "text:'edited'");
        // The one intended change is undone in the copy, so a single map comparison covers the
        // other nine columns.
        after["name"] = before["name"];
        EXPECT_EQ(after, before) << id;
    }
}

TEST_F(SQLiteSafety, AStoredTextTheTypeCannotReadCanBeCorrected) {
    TSQLiteQuery* q = Query("SELECT * FROM odd");
    q->Open();
    ASSERT_TRUE(q->Locate("id", 3, {}));
    q->Edit();
    q->FieldByName("d")->SetText("2024-02-28");
    q->FieldByName("b")->SetText("False");
    q->Post();
    EXPECT_EQ(Stored("d", 3), "text:'2024-02-28'");
    EXPECT_EQ(Stored("b", 3), "integer:0");
    // a typed value that does not convert is refused, the stored text stays
    q->Edit();
    // SQLite would accept this as text in a NUMERIC column, so the refusal has to come from the
    // field. Cancel then leaves edit mode with 3.25 still stored.
    EXPECT_THROW(q->FieldByName("m")->SetText("12.3.4"), Exception);
    q->Cancel();
    EXPECT_EQ(Stored("m", 3), "real:3.25");
}

TEST_F(SQLiteSafety, WrittenValuesKeepTheirStorageClass) {
    TSQLiteQuery* q = Query("SELECT * FROM odd");
    q->Open();
    ASSERT_TRUE(q->Locate("id", 1, {}));
    q->Edit();
    q->FieldByName("r")->SetAsFloat(3.5);
    // The explicit length of 2 makes these raw bytes. A BLOB column converts nothing, so a value
    // bound as text would be reported as "text:" by typeof.
    q->FieldByName("bl")->SetAsString(String("\x01\x02", 2));
    q->Post();
    EXPECT_EQ(Stored("r", 1), "real:3.5");
    EXPECT_EQ(Stored("bl", 1), "blob:X'0102'");
}

TEST_F(SQLiteSafety, AnUpdateOrDeleteThatReachesNoRowIsAnError) {
    TSQLiteQuery* q = Query("SELECT id, name FROM odd");
    q->Open();
    ASSERT_TRUE(q->Locate("id", 2, {}));
    q->Edit();
    q->FieldByName("name")->SetAsString("typed");
    // A second query deletes the row while the first is still editing it, so the UPDATE issued by
    // Post matches nothing. SQLite itself treats zero changed rows as success.
    Query("")->ExecSQL("DELETE FROM odd WHERE id = 2");
    try {
        q->Post();
        FAIL() << "Post wrote nothing and reported success";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("no longer"), String::npos) << e.what();
    }
    // The failed Post must leave the dataset in edit mode with the typed text intact, so the
    // user's input is not lost.
    EXPECT_EQ(q->GetState(), dsEdit);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "typed");
    q->Cancel();
    ASSERT_TRUE(q->Locate("id", 3, {}));
    // The dataset still knows this record as id 3, so its DELETE finds no row once the key has
    // become 30.
    Query("")->ExecSQL("UPDATE odd SET id = 30 WHERE id = 3");
    EXPECT_THROW(q->Delete(), EDatabaseError);
}

TEST_F(SQLiteSafety, AnEditedRowidKeepsTheRecordReadable) {
    TSQLiteQuery* q = Query("SELECT id, name FROM odd");
    q->Open();
    ASSERT_TRUE(q->Locate("id", 2, {}));
    q->Edit();
    // An INTEGER PRIMARY KEY is the rowid itself, so this edit changes the key by which the record
    // is found. After Post the dataset has to follow 20; still looking for 2 would break the reads
    // and the second edit below.
    q->FieldByName("id")->SetAsInteger(20);
    q->Post();
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 20);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "two");
    q->Edit();
    q->FieldByName("name")->SetAsString("twenty");
    q->Post();
    EXPECT_EQ(Stored("name", 20), "text:'twenty'");
    // Moving away and back makes the record be found again under its new key, and the count of 4
    // shows it was neither duplicated nor dropped.
    q->First();
    q->Last();
    ASSERT_TRUE(q->Locate("id", 20, {}));
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "twenty");
    EXPECT_EQ(q->GetRecordCount(), 4);
}

TEST_F(SQLiteSafety, AMissingOrDamagedFileIsNamed) {
    TSQLiteQuery* q = Query("SELECT * FROM odd");
    q->Open();
    q->Close();
    fs::remove(file);
    // the connection still holds the deleted file: a statement must not go into it
    EXPECT_THROW(q->ExecSQL("UPDATE odd SET name = 'lost'"), EDatabaseError);
    try {
        q->Open();
        FAIL() << "opened a database that is gone";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find(file), String::npos) << e.what();
    }
    // Neither failed call may leave a new empty database in place of the missing one; only the
    // query in SetUp asks for creation.
    EXPECT_FALSE(fs::exists(file));
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("this is no database, only some text that is long enough to have a header......", f);
        std::fclose(f);
    }
    // The statement names no table, so an error can't be blamed on a missing one: it must come
    // from the file's content, which lacks the SQLite header.
    TSQLiteQuery* damaged = Query("SELECT 1");
    try {
        damaged->Open();
        FAIL() << "opened a file that is no database";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find(file), String::npos) << e.what();
    }
}

}  // namespace
