// TPgQuery against a real PostgreSQL server that the test run starts and stops (pg-server);
// each test works in a database of its own, dropped afterwards.
#include <gtest/gtest.h>
#include <memory>

#include "platform/classes/FormText.h"
#include "platform/classes/IdleWork.h"
#include "platform/controls/Forms.h"
#include "platform/db/DataSource.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/PgTestServer.h"

using namespace vesk;
using vesk::test::TPgSession;
using vesk::test::TPgTestDatabase;
using vesk::test::TRecordingDataLink;

namespace {

struct Pg : ::testing::Test {
    std::unique_ptr<TPgTestDatabase> db;
    String info;
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    std::unique_ptr<TPgSession> other;

    void SetUp() override {
        db = std::make_unique<TPgTestDatabase>();
        ASSERT_TRUE(db->Ready()) << "no test server: VESK_PG_ENV names no running server";
        info = db->ConnInfo();
        other = std::make_unique<TPgSession>(info);
        other->Run(
            "CREATE TABLE people (id serial PRIMARY KEY, name varchar(20) NOT NULL, born date, height float8, "
            "active boolean, salary numeric(10,2), photo bytea, notes text, seen timestamp, big bigint);"
            "CREATE TABLE pets (id serial PRIMARY KEY, owner int, pet text);"
            "INSERT INTO people (name, born, height, active, salary, big, seen) SELECT 'P' || lpad(i::text, 3, '0'), "
            "date '2000-01-02' + i, 1.5 + i / 100.0, i % 2 = 1, 1000 + i, 1700000000000 + i, "
            "timestamp '2024-01-01 10:00:00.125' + i * interval '1 hour' FROM generate_series(1, 300) i;"
            "INSERT INTO pets (owner, pet) VALUES (1, 'cat'), (1, 'dog'), (2, 'fish');");
    }
    void TearDown() override {
        owner.reset();
        other.reset();
        db.reset();
    }
    TPgQuery* Query(const String& sql) {
        auto* q = new TPgQuery(owner.get());
        q->SetConnectionString(info);
        q->GetSQL()->SetText(sql);
        return q;
    }
    TPgQuery* Windowed(const String& sql, TRecordingDataLink& link, int buffers = 20) {
        return vesk::test::LinkWindow(Query(sql), link, buffers, owner.get());
    }
};

TEST_F(Pg, ReadsEveryTypeAsTheServerHoldsIt) {
    other->Run("UPDATE people SET photo = '\\x00ff41'::bytea, notes = 'née' WHERE id = 1");
    TPgQuery* q = Query("SELECT * FROM people ORDER BY id");
    q->Open();
    EXPECT_TRUE(q->IsKeySet());
    EXPECT_TRUE(q->GetCanModify());
    EXPECT_EQ(q->GetRecordCount(), 300);
    EXPECT_EQ(q->FieldByName("id")->GetDataType(), ftInteger);
    EXPECT_EQ(q->FieldByName("name")->GetDataType(), ftString);
    EXPECT_EQ(q->FieldByName("name")->GetSize(), 20);
    EXPECT_EQ(q->FieldByName("salary")->GetDataType(), ftCurrency);
    EXPECT_EQ(q->FieldByName("born")->GetDataType(), ftDate);
    EXPECT_EQ(q->FieldByName("seen")->GetDataType(), ftDateTime);
    EXPECT_EQ(q->FieldByName("big")->GetDataType(), ftLargeint);
    EXPECT_EQ(q->FieldByName("photo")->GetDataType(), ftBlob);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P001");
    EXPECT_EQ(DateToStr(q->FieldByName("born")->GetAsDateTime()), "2000-01-03");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", q->FieldByName("seen")->GetAsDateTime()), "2024-01-01 11:00:00.125");
    EXPECT_TRUE(q->FieldByName("active")->GetAsBoolean());
    EXPECT_DOUBLE_EQ(q->FieldByName("salary")->GetAsFloat(), 1001);
    EXPECT_EQ(q->FieldByName("big")->GetValue().AsInt64(), 1700000000001);
    EXPECT_EQ(q->FieldByName("photo")->GetValue().AsString(), String("\x00\xff" "A", 3));
    EXPECT_EQ(q->FieldByName("notes")->GetAsString(), "née");
    EXPECT_TRUE(q->FieldByName("height")->IsNull() == false);
    q->Next();
    EXPECT_TRUE(q->FieldByName("photo")->IsNull());
}

TEST_F(Pg, BrowsesLargeResultsByFetchingOnlyTheWindow) {
    other->Run("INSERT INTO pets (owner, pet) SELECT i, 'pet' || i FROM generate_series(1, 20000) i");
    TRecordingDataLink link;
    TPgQuery* q = Windowed("SELECT id, pet FROM pets WHERE owner > 0 ORDER BY pet DESC", link);
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 20003);
    EXPECT_LE(q->GetFetchCount(), 40);
    q->Last();
    EXPECT_EQ(q->GetRecNo(), 20003);
    EXPECT_EQ(q->FieldByName("pet")->GetAsString(), "cat");
    q->SetRecNo(10000);
    EXPECT_EQ(q->GetRecNo(), 10000);
    const String here = q->FieldByName("pet")->GetAsString();
    const TBookmarkStr mark = q->GetBookmark();
    q->First();
    EXPECT_EQ(q->FieldByName("pet")->GetAsString(), "pet9999");
    q->GotoBookmark(mark);
    EXPECT_EQ(q->FieldByName("pet")->GetAsString(), here);
    EXPECT_LE(q->GetFetchCount(), 400) << "only windows are read, never the whole result";
    EXPECT_TRUE(q->Locate("id", 3, TLocateOptions()));
    EXPECT_EQ(q->FieldByName("pet")->GetAsString(), "fish");
}

// A query of one table alone opens on its first keys; the rest is read when something needs
// it, and what another session changed in between is taken as it is then.
TEST_F(Pg, AResultOfOneTableIsReadWhenNeeded) {
    other->Run("INSERT INTO pets (owner, pet) SELECT i % 7, 'pet' || lpad(i::text, 5, '0') FROM generate_series(1, 10000) i");
    const String sql = "SELECT id, owner, pet FROM pets WHERE owner >= 0 ORDER BY pet DESC";
    {
        SCOPED_TRACE("walking on past the first keys");
        TRecordingDataLink link;
        TPgQuery* q = Windowed(sql, link);
        q->Open();
        EXPECT_FALSE(q->IsSequenced());
        q->MoveBy(10);
        const TBookmarkStr mark = q->GetBookmark();
        q->First();
        q->GotoBookmark(mark);  // among the keys read: nothing more is read for it
        EXPECT_FALSE(q->IsSequenced());
        EXPECT_EQ(q->GetRecNo(), 11);
        int walked = 1;
        for (q->First(); !q->GetEOF(); q->Next()) ++walked;
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(walked - 1, 10003);
        EXPECT_EQ(q->GetRecordCount(), 10003);
        link.SetDataSource(nullptr);
        q->Free();
    }
    {
        SCOPED_TRACE("another session deletes a shown row and one beyond; the count reads the rest");
        TRecordingDataLink link;
        TPgQuery* q = Windowed(sql, link);
        q->Open();
        q->MoveBy(5);
        const String shown = q->FieldByName("pet")->GetAsString();
        other->Run("DELETE FROM pets WHERE pet IN ('pet10000', 'pet00001')");
        EXPECT_EQ(q->GetRecordCount(), 10001);
        EXPECT_EQ(q->FieldByName("pet")->GetAsString(), shown);
        EXPECT_EQ(q->GetRecNo(), 5) << "the first row went, the cursor kept its record";
        EXPECT_TRUE(q->Locate("id", 3, TLocateOptions()));
        EXPECT_EQ(q->FieldByName("pet")->GetAsString(), "fish");
        link.SetDataSource(nullptr);
        q->Free();
    }
    {
        SCOPED_TRACE("at idle: read on a connection of its own, then one data event");
        TRecordingDataLink link;
        TPgQuery* q = Windowed(sql, link);
        q->Open();
        ASSERT_TRUE(TIdleWork::Pending());
        q->MoveBy(25);
        const String shown = q->FieldByName("pet")->GetAsString();
        link.Take();
        for (int i = 0; i < 100000 && TIdleWork::Pending(); ++i) TIdleWork::RunSlices();
        EXPECT_TRUE(q->IsSequenced());
        EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"});
        EXPECT_EQ(q->GetRecNo(), 26);
        EXPECT_EQ(q->FieldByName("pet")->GetAsString(), shown);
        EXPECT_EQ(q->GetRecordCount(), 10001);
        q->Close();
        q->Open();
        TIdleWork::RunSlices();  // the read starts; the count waits for it
        EXPECT_EQ(q->GetRecordCount(), 10001);
        EXPECT_FALSE(TIdleWork::Pending());
        q->Close();
        q->Open();
        TIdleWork::RunSlices();  // the read starts; closing cancels it
        q->Close();
        EXPECT_FALSE(TIdleWork::Pending());
        link.SetDataSource(nullptr);
        q->Free();
    }
    {
        SCOPED_TRACE("a join keeps reading every key (they may repeat)");
        TPgQuery* q = Query("SELECT p.id, p.name FROM people p JOIN pets t ON t.owner = p.id");
        q->Open();
        EXPECT_TRUE(q->IsSequenced());
        q->Free();
    }
}

TEST_F(Pg, ResultsWithoutOneTableKeyAreReadOnlyAndSayWhy) {
    struct {
        const char* sql;
        int count;
    } cases[] = {
        {"SELECT p.name, t.pet FROM people p JOIN pets t ON t.owner = p.id ORDER BY t.id", 3},
        {"SELECT owner, count(*) FROM pets GROUP BY owner ORDER BY owner", 2},
        {"SELECT p.id, p.name FROM people p JOIN pets t ON t.owner = p.id", 3},  // a key that repeats
        {"SELECT name, height * 2 AS twice FROM people", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TRecordingDataLink link;
        TPgQuery* q = Windowed(c.sql, link);
        q->Open();
        EXPECT_FALSE(q->IsKeySet());
        EXPECT_FALSE(q->GetCanModify());
        EXPECT_NE(Pos("cannot be modified", q->GetReadOnlyReason()), 0);
        EXPECT_EQ(q->GetRecordCount(), c.count);
        q->Last();
        EXPECT_EQ(q->GetRecNo(), c.count);
        q->First();
        EXPECT_EQ(q->GetRecNo(), 1);
        EXPECT_THROW(q->Edit(), EDatabaseError);
        q->Close();
    }
    TPgQuery* q = Query("SELECT p.name, t.pet FROM people p JOIN pets t ON t.owner = p.id ORDER BY t.id");
    q->Open();
    q->SetRecNo(3);
    EXPECT_EQ(q->FieldByName("pet")->GetAsString(), "fish");
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P002");
}

TEST_F(Pg, ParametersAreBoundNeverPasted) {
    TPgQuery* q = Query("SELECT id, name FROM people WHERE name = :n OR id = $2::int OR name = ':x' ORDER BY id::int");
    ASSERT_EQ(q->GetParams()->GetCount(), 2);
    q->ParamByName("n")->SetAsString("P005' OR '1'='1");
    q->GetParams()->GetItem(1)->SetAsInteger(7);
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 1);
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 7);
    q->Close();
    q->ParamByName("n")->SetAsString("P005");
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 2);
    EXPECT_TRUE(q->IsKeySet());
}

TEST_F(Pg, EditsAreWrittenByKeyWithTheirTypes) {
    TPgQuery* q = Query("SELECT * FROM people ORDER BY id");
    q->Open();
    q->Edit();
    q->FieldByName("name")->SetAsString("Ann");
    q->FieldByName("born")->SetAsDateTime(EncodeDate(1999, 12, 31));
    q->FieldByName("salary")->SetAsFloat(12.5);
    q->FieldByName("photo")->SetValue(String("\x01\x02", 2));
    q->Post();
    EXPECT_EQ(other->Value("SELECT name || ' ' || born || ' ' || salary || ' ' || photo::text FROM people WHERE id = 1"),
              "Ann 1999-12-31 12.50 \\x0102");
    EXPECT_EQ(other->Value("SELECT big FROM people WHERE id = 1"), "1700000000001") << "a column not edited is not written";

    q->Append();
    q->FieldByName("name")->SetAsString("Zed");
    q->Post();
    EXPECT_EQ(q->GetRecordCount(), 301);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "Zed");
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 301) << "the server's default comes back";

    q->First();
    q->Delete();
    EXPECT_EQ(q->GetRecordCount(), 300);
    EXPECT_EQ(other->Value("SELECT count(*) FROM people WHERE id = 1"), "0");
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P002");

    // A new key keeps the record readable under it.
    q->Edit();
    q->FieldByName("id")->SetAsInteger(5000);
    q->Post();
    EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 5000);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P002");
    q->Edit();
    q->FieldByName("name")->SetAsString("Bob");
    q->Post();
    EXPECT_EQ(other->Value("SELECT name FROM people WHERE id = 5000"), "Bob");
}

TEST_F(Pg, ARowAnotherSessionChangedOrDeletedIsNotOverwritten) {
    TPgQuery* q = Query("SELECT id, name, height FROM people ORDER BY id");
    q->Open();
    q->Edit();
    q->FieldByName("name")->SetAsString("Mine");
    other->Run("UPDATE people SET height = 9 WHERE id = 1");
    try {
        q->Post();
        FAIL() << "Post wrote over another session's change";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(Pos("changed by another user", e.Message()), 0) << e.Message();
    }
    EXPECT_EQ(q->GetState(), dsEdit);
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "Mine") << "what was typed stays";
    EXPECT_EQ(other->Value("SELECT name FROM people WHERE id = 1"), "P001");
    q->Cancel();

    q->Next();
    other->Run("DELETE FROM people WHERE id = 2");
    q->Edit();
    q->FieldByName("name")->SetAsString("Gone");
    try {
        q->Post();
        FAIL() << "Post reported success for a deleted row";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(Pos("deleted by another user", e.Message()), 0) << e.Message();
    }
    EXPECT_EQ(q->GetState(), dsEdit);
    q->Cancel();
    EXPECT_THROW(q->Delete(), EDatabaseError);
    EXPECT_EQ(q->GetRecordCount(), 300) << "a failed delete leaves the record where it was";
}

TEST_F(Pg, AFailedStatementLeavesNothingHalfDone) {
    other->Run("ALTER TABLE people ADD CHECK (height < 100)");
    TPgQuery* q = Query("SELECT id, name, height FROM people ORDER BY id");
    q->Open();
    q->Edit();
    q->FieldByName("name")->SetAsString("Short");
    q->FieldByName("height")->SetAsFloat(1000);
    EXPECT_THROW(q->Post(), EDatabaseError);
    EXPECT_EQ(q->GetState(), dsEdit);
    EXPECT_EQ(other->Value("SELECT name FROM people WHERE id = 1"), "P001");
    q->FieldByName("height")->SetAsFloat(2);
    q->Post();  // the connection is still usable: no transaction was left open
    EXPECT_EQ(other->Value("SELECT name FROM people WHERE id = 1"), "Short");
}

TEST_F(Pg, ALostConnectionIsAClearErrorAndReopeningReconnects) {
    TRecordingDataLink link;
    TPgQuery* q = Windowed("SELECT id, name FROM people ORDER BY id", link, 10);
    q->Open();
    other->Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    try {
        q->Last();
        FAIL() << "reading over a lost connection succeeded";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(Pos("connection", LowerCase(e.Message())), 0) << e.Message();
    }
    q->Close();
    q->Open();
    q->Last();
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "P300");
}

TEST_F(Pg, SeparatePropertiesGoOverTheConnectionString) {
    TPgQuery* q = Query("SELECT current_database()");
    q->SetConnectionString(vesk::test::PgServerConnInfo());  // names the server's default database
    q->SetDatabaseName(db->ConnInfo().substr(db->ConnInfo().rfind('=') + 1));
    q->Open();
    EXPECT_EQ(q->GetFields()->GetField(0)->GetAsString(), q->GetDatabaseName());
}

// A query on a form keeps its connection and text, and opens again when the form is read.
TEST_F(Pg, AFormKeepsTheQueryAndOpensItWhenRead) {
    Application->Initialize();
    auto* form = new TForm(owner.get());
    form->SetName("Form1");
    auto* q = new TPgQuery(form);
    q->SetName("People");
    q->SetConnectionString(info);
    q->GetSQL()->SetText("SELECT name FROM people ORDER BY id");
    q->SetReadOnly(true);
    q->Open();
    const String text = WriteComponentText(form);
    for (const char* stored : {"ConnectionString =", "ReadOnly = True", "Active = True", "'SELECT name FROM people"})
        EXPECT_NE(text.find(stored), String::npos) << stored << " in\n" << text;
    EXPECT_EQ(text.find("Port ="), String::npos);

    auto* copy = new TForm(owner.get());
    ReadComponentText(text, copy);
    auto* read = dynamic_cast<TPgQuery*>(copy->FindComponent("People"));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->GetActive());
    EXPECT_TRUE(read->GetReadOnly());
    EXPECT_EQ(read->GetFields()->GetField(0)->GetAsString(), "P001");
}

TEST_F(Pg, APasswordNeverGoesIntoTheConnectionString) {
    TPgQuery* q = Query("SELECT 1");
    q->SetConnectionString(info + " password=secret");
    try {
        q->Open();
        FAIL() << "a password in the connection string was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(Pos("secret", e.Message()), 0) << "the password is never shown";
        EXPECT_NE(Pos("PGPASSWORD", e.Message()), 0);
    }
    q->SetConnectionString("postgresql://vesk:secret@localhost/x");
    EXPECT_THROW(q->Open(), EDatabaseError) << "nor in a URI";
    q->SetConnectionString("host=/nonexistent-socket-dir dbname=x");
    EXPECT_THROW(q->Open(), EDatabaseError);
}

}  // namespace
