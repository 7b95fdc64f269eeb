// The demo's order read-back and its word on whether a result can be edited.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/vesk-demo/QueryOrder.h"
#include "apps/vesk-demo/StatusLine.h"

namespace vesk::test {
namespace {
namespace fs = std::filesystem;

// Column names keep their order but lose quotes and table prefixes, asc is dropped and desc is
// written as DESC. Reading ends at the first item that is not a bare column: "a, length(b), c"
// gives "a", while a leading number or a COLLATE gives an empty order.
TEST(DemoOrder, TheQuerysOrderByBecomesOrderText) {
    const struct {
        const char* Sql;
        const char* Order;
    } cases[] = {
        {"SELECT * FROM t", ""},
        {"SELECT * FROM t ORDER BY name", "name"},
        {"SELECT * FROM t\nORDER BY t.name DESC, city asc;", "name DESC,city"},
        {"SELECT * FROM t ORDER BY \"first name\" DESC LIMIT 10", "first name DESC"},
        {"SELECT * FROM t ORDER BY [a].[b], `c` desc", "b,c DESC"},
        {"SELECT * FROM t ORDER BY a, length(b), c", "a"},  // an expression ends the list
        {"SELECT * FROM t ORDER BY 2, a", ""},
        {"SELECT * FROM t ORDER BY a COLLATE NOCASE", ""},
    };
    TStringList sql;
    for (const auto& c : cases) {
        sql.SetText(c.Sql);
        EXPECT_EQ(demo::OrderFieldsFromSql(&sql), c.Order) << c.Sql;
    }
}

TEST(DemoOrder, ShownInTheGridWithoutAskingForASort) {
    Application->Initialize(0, nullptr);
    TComponent owner(nullptr);
    auto* ds = new TMemDataSet(&owner);
    ds->GetFieldDefs()->Add("name", ftString, 10);
    ds->GetFieldDefs()->Add("city", ftString, 10);
    ds->CreateDataSet();
    auto* source = new TDataSource(&owner);
    source->SetDataSet(ds);
    auto* grid = new TVeskDBGrid(&owner);
    grid->SetDataSource(source);
    int sorts = 0;
    // Set before the order is shown, so a sort requested by ShowQueryOrder itself would be
    // counted. The handler must also still be there afterwards.
    grid->OnOrderChanged = [&sorts](TObject*) { ++sorts; };
    TStringList sql;
    sql.SetText("SELECT * FROM t ORDER BY city DESC, name");
    demo::ShowQueryOrder(grid, &sql);
    EXPECT_EQ(grid->GetOrderFields(), "city DESC,name");
    EXPECT_EQ(sorts, 0);
    EXPECT_EQ(grid->FindColumn("city")->GetTitle()->GetMarker(), tmDescend);
    ASSERT_TRUE(grid->OnOrderChanged);  // later title clicks still sort
}

// Members are initialized in declaration order, so Owner has to stay above the query, source and
// grid that are created with it.
class DemoStatus : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize(0, nullptr);
        Dir = fs::temp_directory_path() /
              ("vesk-demo-" + String(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left its database behind, and CREATE TABLE would then fail
        // on the existing tables.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Query->SetDatabase((Dir / "t.db").string());
        Query->SetCreateIfMissing(true);
        // The row in b points at the row in a, so the join used below returns one row and is
        // refused for its shape, not for being empty.
        Query->ExecSQL("CREATE TABLE a (id INTEGER PRIMARY KEY, n TEXT); CREATE TABLE b (id INTEGER PRIMARY KEY, a INTEGER);"
                       "INSERT INTO a VALUES (1, 'x'); INSERT INTO b VALUES (1, 1);");
        Source->SetDataSet(Query);
        Grid->SetDataSource(Source);
    }
    void TearDown() override {
        // Freeing the owner takes the query with it, so the database is let go before its folder
        // is deleted.
        Owner.reset();
        fs::remove_all(Dir);
    }
    // Leaves the query open on the new text, so a test can go on to edit the row or ask for the
    // status again.
    String Status(const char* Sql) {
        Query->Close();
        Query->GetSQL()->SetText(Sql);
        Query->Open();
        return demo::EditingStatus(Query, Grid);
    }
    fs::path Dir;
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TSQLiteQuery* Query = new TSQLiteQuery(Owner.get());
    TDataSource* Source = new TDataSource(Owner.get());
    TVeskDBGrid* Grid = new TVeskDBGrid(Owner.get());
};

TEST_F(DemoStatus, SaysWhetherTheResultCanBeEditedAndWhyNot) {
    // rfind with position 0 matches only at the start, so 0 means the text begins with these
    // words.
    EXPECT_EQ(Status("SELECT * FROM a").rfind("Editable", 0), 0u);
    Query->Edit();
    EXPECT_EQ(demo::EditingStatus(Query, Grid).rfind("Editing this row", 0), 0u);
    Query->Cancel();
    const String join = Status("SELECT a.n, b.id FROM a JOIN b ON b.a = a.id");
    EXPECT_EQ(join.rfind("Read only: the result is not one table's rows", 0), 0u) << join;
    EXPECT_NE(Status("SELECT count(*) FROM a").find("not one table's rows"), String::npos);
    // The same SELECT was editable above, so only the grid's own switch can be the reason now.
    Grid->SetReadOnly(true);
    EXPECT_NE(Status("SELECT * FROM a").find("switched off in the grid"), String::npos);
    Grid->SetReadOnly(false);
    Query->Close();
    EXPECT_EQ(demo::EditingStatus(Query, Grid), "No result is open.");
}

}  // namespace
}  // namespace vesk::test
