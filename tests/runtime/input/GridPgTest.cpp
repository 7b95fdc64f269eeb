// The grid over a PostgreSQL result on the test run's server: what a user does with it —
// browsing to the end, sorting by title clicks on the server, typing into a cell.
#include <gtest/gtest.h>

#include "runtime/input/DBGridInplaceEdit.h"
#include "tests/runtime/input/InputKit.h"
#include "tests/support/PgTestServer.h"

namespace vesk::test {

// Members are built in declaration order, so F must stay above G, which reads F.Grid. Db comes
// first and is therefore destroyed last, after the form that owns the query.
struct GridOverPg : ::testing::Test {
    TPgTestDatabase Db;
    TGridFixture F{0};
    TVeskDBGrid* G = F.Grid;
    TPgQuery* Q = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null Q.
        ASSERT_TRUE(Db.Ready()) << "no test server: VESK_PG_ENV names no running server";
        TPgSession s(Db.ConnInfo());
        // The expected values follow from i: row 1 gets C0001, and row 50000 gets City 2 (50000 %
        // 13) and 62500.00, the largest amount.
        s.Run("CREATE TABLE orders (id int8 PRIMARY KEY, customer text NOT NULL, city text, amount numeric(10,2));"
              "INSERT INTO orders SELECT i, 'C' || lpad((i % 997)::text, 4, '0'), 'City ' || (i % 13), i * 1.25 "
              "FROM generate_series(1, 50000) i;");
        Q = new TPgQuery(F.Form);
        Q->SetConnectionString(Db.ConnInfo());
        Q->GetSQL()->SetText("SELECT * FROM orders");
        F.Source->SetDataSet(Q);
        // What the demo does on a title click: the server sorts, the current record stays.
        G->OnOrderChanged = [this](TObject*) {
            // The key is read before Close, because the reopened result has another order and only
            // the id can lead back to the record.
            const Variant key = Q->FieldByName("id")->GetAsVariant();
            Q->Close();
            ModifyOrderFields(Q->GetSQL(), G->GetOrderFields());
            Q->Open();
            Q->Locate("id", key, {});
        };
        Q->Open();
        F.Form->SetBounds(0, 0, 1000, 400);  // every column in view
        G->SetBounds(0, 0, 980, 380);
        G->SetFocus();
        TGridFixture::Pump();
    }
    TPoint Title(int DataCol) { return CellCenter(G, DataCol + G->GetIndicatorOffset(), 0); }
};

TEST_F(GridOverPg, BrowsesAndSortsOnTheServerFetchingOnlyWhatShows) {
    EXPECT_EQ(G->GetCellText(0, G->GetColumns()->GetColumn(1)), "C0001");
    const int64_t openFetch = Q->GetFetchCount();
    EXPECT_LT(openFetch, 100) << "opening reads the rows on screen, not the result";
    Key(G, VK_END, {ssCtrl});
    TGridFixture::Pump();
    EXPECT_EQ(Q->GetRecNo(), 50000);
    EXPECT_EQ(Q->FieldByName("id")->GetAsInteger(), 50000);
    // Ctrl+End moves over 50000 records but may add fewer than 200 fetched rows, so the rows
    // between are not read.
    EXPECT_LT(Q->GetFetchCount() - openFetch, 200);

    Click(G, Title(2));
    TGridFixture::Pump();
    EXPECT_EQ(G->GetColumns()->GetColumn(2)->GetTitle()->GetMarker(), tmAscend);
    EXPECT_EQ(Q->FieldByName("id")->GetAsInteger(), 50000) << "the current record stays current";
    Q->First();
    EXPECT_EQ(Q->FieldByName("city")->GetAsString(), "City 0");
    Click(G, Title(3));
    // The first click on amount sorts ascending and the second turns it round; city drops out of
    // the order fields.
    Click(G, Title(3));
    TGridFixture::Pump();
    ASSERT_EQ(G->GetOrderFields(), "amount DESC");
    Q->First();
    EXPECT_DOUBLE_EQ(Q->FieldByName("amount")->GetAsFloat(), 62500);
}

TEST_F(GridOverPg, TypingIntoACellWritesTheRowOnTheServer) {
    G->SetSelectedIndex(1);
    G->ShowEditor();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(G->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    // Emptied first, so the typed characters replace C0001 instead of joining it.
    editor->SetText(String());
    for (char32_t c : U"Ann") Char(editor, static_cast<TKeyChar>(c));
    Key(editor, VK_RETURN);
    Key(G, VK_DOWN);  // leaving the row posts it
    TGridFixture::Pump();
    EXPECT_EQ(Q->GetState(), dsBrowse);
    // A second session sees only committed data, so this checks the stored row and not the query's
    // own buffer.
    TPgSession s(Db.ConnInfo());
    EXPECT_EQ(s.Value("SELECT customer FROM orders WHERE id = 1"), "Ann");
}

}  // namespace vesk::test
