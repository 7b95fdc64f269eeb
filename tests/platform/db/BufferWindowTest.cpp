// The record-buffer model as data-aware controls see it through a data link.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/DbTestSupport.h"

using namespace vesk;
using vesk::test::TRecordingDataLink;

namespace {

struct Window : ::testing::Test {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TMemDataSet* ds = nullptr;
    TDataSource* source = nullptr;
    TRecordingDataLink link;

    void SetUp() override { link.RecordCheck = false; }
    void Open(int rows, int bufferCount) {
        ds = test::MakeNumbers(owner.get(), rows);
        source = new TDataSource(owner.get());
        source->SetDataSet(ds);
        link.SetBufferCount(bufferCount);
        link.SetDataSource(source);
        link.Take();
    }
    int Id() { return ds->FieldByName("ID")->GetAsInteger(); }
};

TEST_F(Window, OpeningActivatesTheLinkWithAFullWindow) {
    ds = test::MakeNumbers(owner.get(), 50);
    ds->Close();
    source = new TDataSource(owner.get());
    source->SetDataSet(ds);
    link.SetDataSource(source);
    link.SetBufferCount(10);
    EXPECT_FALSE(link.GetActive());
    ds->Open();
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"active"}));
    EXPECT_EQ(ds->GetBufferCount(), 10);
    EXPECT_EQ(link.GetRecordCount(), 10);
    EXPECT_EQ(link.GetActiveRecord(), 0);
    EXPECT_EQ(link.TextAt(9, "ID"), "10");
    ds->Close();
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"inactive"}));
    EXPECT_EQ(link.GetRecordCount(), 0);
}

TEST_F(Window, ScrollingReportsHowFarTheWindowMoved) {
    Open(100, 10);
    struct Step {
        int distance, moved;
        const char* event;
        int activeRecord, id;
    } steps[] = {
        {5, 5, "scrolled 0", 5, 6},      // inside the window: only the active record moves
        {4, 4, "scrolled 0", 9, 10},     // to the bottom row
        {1, 1, "scrolled 1", 9, 11},     // one beyond: the window follows by one row
        {3, 3, "scrolled 3", 9, 14},
        {-9, -9, "scrolled 0", 0, 5},    // back to the top row
        {-12, -4, "scrolled -4", 0, 1},  // stops at the first record
        {25, 25, "scrolled 16", 9, 26},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.distance);
        EXPECT_EQ(link.MoveBy(s.distance), s.moved);
        EXPECT_EQ(link.Take(), (std::vector<std::string>{s.event}));
        EXPECT_EQ(link.GetActiveRecord(), s.activeRecord);
        EXPECT_EQ(Id(), s.id);
        EXPECT_EQ(link.GetRecordCount(), 10);
    }
    EXPECT_EQ(link.TextAt(0, "ID"), "17");
}

TEST_F(Window, EndsOfTheData) {
    Open(100, 10);
    EXPECT_TRUE(link.GetBOF());
    EXPECT_EQ(link.MoveBy(-1), 0);
    EXPECT_TRUE(link.Take().empty());  // nothing moved, nothing told
    ds->Last();
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"changed"}));
    EXPECT_TRUE(link.GetEOF());
    EXPECT_EQ(link.GetActiveRecord(), 9);
    EXPECT_EQ(link.TextAt(0, "ID"), "91");
    EXPECT_EQ(link.MoveBy(2147483647), 0);
    // The grid's way of counting: to the first record and back to the last.
    EXPECT_EQ(ds->MoveBy(-2147483647), -99);
    EXPECT_TRUE(ds->GetBOF());
    EXPECT_EQ(ds->MoveBy(2147483647), 99);
    EXPECT_TRUE(ds->GetEOF());
}

TEST_F(Window, FewerRecordsThanBuffers) {
    Open(3, 10);
    EXPECT_EQ(link.GetRecordCount(), 3);
    EXPECT_EQ(link.MoveBy(5), 2);
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"scrolled 0"}));
    EXPECT_TRUE(link.GetEOF());
    EXPECT_EQ(link.GetActiveRecord(), 2);
}

TEST_F(Window, GrowingTheWindowAtTheEndFillsItUpwards) {
    Open(100, 10);
    ds->Last();
    link.SetBufferCount(20);
    EXPECT_EQ(link.GetRecordCount(), 20);
    EXPECT_EQ(link.GetActiveRecord(), 19);
    EXPECT_EQ(link.TextAt(0, "ID"), "81");
    link.SetBufferCount(5);  // shrinking keeps the active record in view
    EXPECT_EQ(link.GetRecordCount(), 5);
    EXPECT_EQ(link.GetActiveRecord(), 4);
    EXPECT_EQ(Id(), 100);
    EXPECT_EQ(link.TextAt(0, "ID"), "96");
}

TEST_F(Window, ActiveRecordSelectsTheBufferFieldsRead) {
    Open(100, 10);
    link.MoveBy(3);
    link.SetActiveRecord(7);
    EXPECT_EQ(Id(), 8);
    EXPECT_EQ(ds->GetRecNo(), 8);
    link.SetActiveRecord(3);
    EXPECT_EQ(Id(), 4);
}

TEST_F(Window, TwoLinksKeepTheirOwnWindows) {
    Open(100, 10);
    TRecordingDataLink small;
    small.RecordCheck = false;
    small.SetBufferCount(4);
    small.SetDataSource(source);
    small.Take();
    EXPECT_EQ(ds->GetBufferCount(), 10);
    link.MoveBy(5);  // inside the dataset's buffers, beyond the small window
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"scrolled 0"}));
    EXPECT_EQ(small.Take(), (std::vector<std::string>{"scrolled 2"}));
    EXPECT_EQ(small.GetActiveRecord(), 3);
    EXPECT_EQ(small.TextAt(0, "ID"), "3");
    link.MoveBy(6);  // the dataset's buffers move by 2
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"scrolled 2"}));
    EXPECT_EQ(small.Take(), (std::vector<std::string>{"scrolled 6"}));
    EXPECT_EQ(small.TextAt(0, "ID"), "9");
    small.SetDataSource(nullptr);
    EXPECT_EQ(small.Take(), (std::vector<std::string>{"inactive"}));
}

TEST_F(Window, RecNoJumpsCentreTheRecord) {
    Open(100, 10);
    ds->SetRecNo(50);
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"changed"}));
    EXPECT_EQ(Id(), 50);
    EXPECT_EQ(link.GetActiveRecord(), 4);
    EXPECT_EQ(link.TextAt(0, "ID"), "46");
    EXPECT_EQ(ds->GetRecordCount(), 100);
    EXPECT_TRUE(ds->IsSequenced());
    ds->SetRecNo(100);
    EXPECT_EQ(link.GetActiveRecord(), 9);  // no records below: the window ends at the last
}

TEST_F(Window, ShowingAWindowFetchesOnlyItsRecords) {
    Open(1000, 20);
    ds->ResetFetchCount();
    ds->SetRecNo(500);
    EXPECT_EQ(ds->GetFetchCount(), 20);  // the target, then the rest of the window around it
    ds->ResetFetchCount();
    link.MoveBy(1);
    EXPECT_EQ(ds->GetFetchCount(), 0);
    link.MoveBy(10);
    EXPECT_EQ(ds->GetFetchCount(), 1);  // the rest was in the buffers: one record entered
}

TEST_F(Window, BookmarksAndResync) {
    Open(20, 5);
    ds->SetRecNo(3);
    const TBookmarkStr b3 = ds->GetBookmark();
    ds->SetRecNo(7);
    const TBookmarkStr b7 = ds->GetBookmark();
    ds->SetRecNo(5);
    const TBookmarkStr b5 = ds->GetBookmark();
    EXPECT_LT(ds->CompareBookmarks(b3, b7), 0);
    EXPECT_GT(ds->CompareBookmarks(b7, b3), 0);
    EXPECT_EQ(ds->CompareBookmarks(b7, b7), 0);
    EXPECT_LT(ds->CompareBookmarks(TBookmarkStr(), b3), 0);
    ds->Delete();  // record 5
    EXPECT_TRUE(ds->BookmarkValid(b3));
    EXPECT_TRUE(ds->BookmarkValid(b7));
    EXPECT_FALSE(ds->BookmarkValid(b5));
    EXPECT_LT(ds->CompareBookmarks(b3, b7), 0);
    link.Take();
    ds->SetBookmarkStr(b7);
    EXPECT_EQ(Id(), 7);
    EXPECT_EQ(ds->GetRecNo(), 6);
    EXPECT_EQ(link.GetActiveRecord(), 2);  // centred
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"changed"}));
    // The grid's way: position the cursor, then Resync exactly, keeping the screen row.
    ds->InternalGotoBookmark(b3);
    ds->Resync(TResyncMode{rmExact});
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(link.GetActiveRecord(), 2);
    EXPECT_EQ(link.TextAt(0, "ID"), "1");
    EXPECT_THROW(ds->InternalGotoBookmark(b5), EDatabaseError);
    ds->UpdateCursorPos();
    ds->Resync(TResyncMode{rmExact, rmCenter});
    EXPECT_EQ(Id(), 3);
}

TEST_F(Window, DisableControlsNests) {
    Open(50, 10);
    EXPECT_FALSE(ds->ControlsDisabled());
    ds->DisableControls();
    ds->DisableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    link.MoveBy(15);
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("x");
    ds->Post();
    ds->EnableControls();
    EXPECT_TRUE(link.Take().empty());
    ds->Edit();  // the state changes while the controls are held back
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"editing", "changed"}));
    EXPECT_EQ(link.GetActiveRecord(), 9);
    ds->EnableControls();  // unbalanced: ignored
    EXPECT_FALSE(ds->ControlsDisabled());
}

TEST_F(Window, DestroyingTheDataSetDeactivatesTheLink) {
    Open(5, 3);
    TComponent* dsAsComponent = ds;
    dsAsComponent->Free();
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"inactive"}));
    EXPECT_EQ(source->GetDataSet(), nullptr);
    EXPECT_EQ(link.GetDataSet(), nullptr);
}

}  // namespace

namespace {

// The same records, but every move walks record by record: what a long jump must match.
class TWalkingNumbers : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;

protected:
    bool InternalSetToRecNo(int) override { return false; }
};

struct Move {
    int startRecNo, distance;
};

// Moves both datasets and compares everything a control can see of them.
void ExpectSameMove(TDataSet* walker, TRecordingDataLink& walkLink, TMemDataSet* jumper, TRecordingDataLink& jumpLink,
                    const Move& m) {
    walker->SetRecNo(m.startRecNo);
    jumper->SetRecNo(m.startRecNo);
    walkLink.Take();
    jumpLink.Take();
    EXPECT_EQ(jumper->MoveBy(m.distance), walker->MoveBy(m.distance));
    EXPECT_EQ(jumpLink.Take(), walkLink.Take());
    EXPECT_EQ(jumper->GetRecNo(), walker->GetRecNo());
    EXPECT_EQ(jumper->GetBOF(), walker->GetBOF());
    EXPECT_EQ(jumper->GetEOF(), walker->GetEOF());
    EXPECT_EQ(jumpLink.GetActiveRecord(), walkLink.GetActiveRecord());
    EXPECT_EQ(jumpLink.GetRecordCount(), walkLink.GetRecordCount());
    for (int row = 0; row < jumpLink.GetRecordCount(); ++row)
        EXPECT_EQ(jumpLink.TextAt(row, "ID"), walkLink.TextAt(row, "ID")) << "row " << row;
}

}  // namespace

TEST_F(Window, ALongMoveJumpsToWhereAWalkWouldArrive) {
    Open(1000, 10);
    auto* walker = new TWalkingNumbers(owner.get());
    walker->GetFieldDefs()->Add("ID", ftInteger);
    walker->GetFieldDefs()->Add("NAME", ftString, 20);
    walker->CreateDataSet();
    for (int i = 1; i <= 1000; ++i) walker->AppendRecord({i, "N" + std::to_string(i)});
    auto* walkSource = new TDataSource(owner.get());
    walkSource->SetDataSet(walker);
    TRecordingDataLink walkLink;
    walkLink.RecordCheck = false;
    walkLink.SetBufferCount(10);
    walkLink.SetDataSource(walkSource);
    const Move moves[] = {
        {500, 100},          {500, -100},        // inside the data
        {500, 2147483647},   {500, -2147483647},  // to the ends, and beyond them
        {990, 5},            {1, 11},             // within reach of a walk
        {3, 997},            {998, -997},         // exactly onto the last and the first record
        {1000, 12},          {1, -12},            // already at an end
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "from " << m.startRecNo << " by " << m.distance);
        ExpectSameMove(walker, walkLink, ds, link, m);
    }
    // The jump reads the new window only.
    ds->SetRecNo(500);
    ds->ResetFetchCount();
    EXPECT_EQ(ds->MoveBy(2147483647), 500);
    EXPECT_EQ(ds->GetFetchCount(), 10);
    walkLink.SetDataSource(nullptr);
}
