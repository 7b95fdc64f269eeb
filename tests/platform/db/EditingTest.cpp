// States and editing: what the dataset does and what its data links hear.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/DbTestSupport.h"

using namespace vesk;
using vesk::test::TRecordingDataLink;

namespace {

// Puts a ten-record in-memory dataset through editing, inserting, appending, deleting, posting and
// cancelling, and checks the state it ends in and the notifications its link records. SetUp joins
// dataset, source and link in that order, so a change in the dataset reaches the link through the
// source. Most checks compare link.Take() with a list of short strings; Take also empties the log,
// so a test calls it first to drop what its own preparation caused. Members are destroyed in
// reverse order, so the link goes before the owner that holds the source and dataset.
struct Editing : ::testing::Test {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TMemDataSet* ds = test::MakeNumbers(owner.get(), 10);
    TDataSource* source = new TDataSource(owner.get());
    TRecordingDataLink link;

    void SetUp() override {
        source->SetDataSet(ds);
        link.SetBufferCount(4);
        link.SetDataSource(source);
        // Connecting has already notified the link; dropping that here gives each test an empty
        // log to start from.
        link.Take();
    }
    TField* Name() { return ds->FieldByName("NAME"); }
    // Walks the whole dataset and then returns to the record it started from. Call it while
    // browsing: Next posts a pending edit, and a record being inserted has no bookmark to return
    // to.
    std::vector<String> Names() {
        std::vector<String> out;
        ds->DisableControls();
        const TBookmarkStr b = ds->GetBookmark();
        for (ds->First(); !ds->GetEOF(); ds->Next()) out.push_back(Name()->GetAsString());
        if (!b.empty() && ds->BookmarkValid(b)) ds->GotoBookmark(b);
        ds->EnableControls();
        return out;
    }
};

TEST_F(Editing, EditPostAndCancel) {
    ds->SetRecNo(2);
    link.Take();
    ds->Edit();
    EXPECT_EQ(ds->GetState(), dsEdit);
    // "record -" names no field, so the whole record is meant; the assignment below names NAME
    // alone.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"check", "editing", "record -"}));
    Name()->SetAsString("Two");
    EXPECT_TRUE(ds->GetModified());
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"record NAME"}));
    ds->Post();
    EXPECT_EQ(ds->GetState(), dsBrowse);
    // The links are asked for pending text first, while the dataset can still take it; only then
    // does the state change to browsing.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"update", "check", "browsing", "changed"}));
    EXPECT_EQ(Name()->GetAsString(), "Two");
    ds->Edit();
    Name()->SetAsString("changed my mind");
    ds->Cancel();
    // Cancel goes back to the last posted value, "Two", and not to the one the record had at the
    // start.
    EXPECT_EQ(Name()->GetAsString(), "Two");
    EXPECT_EQ(ds->GetRecNo(), 2);
}

TEST_F(Editing, PostWritesWhatTheControlsHold) {
    // deUpdateRecord lets a control write its pending text before the record is stored.
    link.OnUpdateData = [this] { Name()->SetText("typed"); };
    ds->Edit();
    // No field is assigned between Edit and Post, so "typed" can only have come from the link's
    // handler.
    ds->Post();
    EXPECT_EQ(Name()->GetAsString(), "typed");
    link.OnUpdateData = nullptr;
    EXPECT_THROW(ds->Post(), EDatabaseError);  // not editing
}

TEST_F(Editing, InsertGoesBeforeTheCurrentRecordAppendAtTheEnd) {
    ds->SetRecNo(3);
    ds->Insert();
    EXPECT_EQ(ds->GetState(), dsInsert);
    // Until it is posted the new record has neither a number nor a bookmark.
    EXPECT_EQ(ds->GetRecNo(), -1);
    EXPECT_TRUE(ds->GetBookmark().empty());
    ds->FieldByName("ID")->SetAsInteger(99);
    ds->Post();
    // It takes the place of the old record 3, which moves to 4. With 11 records stored, the append
    // below becomes number 12.
    EXPECT_EQ(ds->GetRecNo(), 3);
    EXPECT_EQ(ds->FieldByName("ID")->GetAsInteger(), 99);
    EXPECT_EQ(ds->GetRecordCount(), 11);
    ds->Append();
    EXPECT_TRUE(ds->GetEOF());  // a record being appended sits at the end
    EXPECT_FALSE(ds->GetBOF());
    Name()->SetAsString("last");
    ds->Post();
    EXPECT_EQ(ds->GetRecNo(), 12);
    const std::vector<String> names = Names();
    // The vector counts from zero: names[2] is record 3, inserted with an ID only, and names[3] is
    // the record it pushed down.
    EXPECT_EQ(names[2], "");
    EXPECT_EQ(names[3], "N3");
    EXPECT_EQ(names.back(), "last");
}

TEST_F(Editing, CheckBrowseModePostsChangesAndDropsUntouchedInserts) {
    // Nothing is assigned after Insert, so leaving the state drops the record and the count stays
    // at 10.
    ds->Insert();
    ds->CheckBrowseMode();
    EXPECT_EQ(ds->GetState(), dsBrowse);
    EXPECT_EQ(ds->GetRecordCount(), 10);
    ds->Edit();
    Name()->SetAsString("kept");
    ds->Next();  // moving posts
    EXPECT_EQ(ds->GetState(), dsBrowse);
    ds->Prior();
    EXPECT_EQ(Name()->GetAsString(), "kept");
}

TEST_F(Editing, DeleteKeepsThePositionAndEditOnEmptyInserts) {
    ds->SetRecNo(10);
    ds->Delete();
    EXPECT_EQ(ds->GetRecNo(), 9);  // the last one went: the new last is current
    // Deleting the first record makes its successor current, so ID 2 is shown next.
    ds->First();
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("ID")->GetAsInteger(), 2);
    while (!ds->IsEmpty()) ds->Delete();
    EXPECT_TRUE(ds->GetBOF() && ds->GetEOF());
    EXPECT_THROW(ds->Delete(), EDatabaseError);
    // There is no record to edit, so the dataset goes into insert state instead of raising an
    // error.
    ds->Edit();
    EXPECT_EQ(ds->GetState(), dsInsert);
    ds->FieldByName("ID")->SetAsInteger(1);
    ds->Post();
    EXPECT_EQ(ds->GetRecordCount(), 1);
}

TEST_F(Editing, AFailedPostKeepsTheEditAndItsValues) {
    ds->FieldByName("ID")->SetRequired(true);
    ds->Append();
    Name()->SetAsString("no id");
    // The missing ID stops the post, but the record stays in insert state with its name, so
    // filling in the ID is enough for the second Post.
    EXPECT_THROW(ds->Post(), EDatabaseError);
    EXPECT_EQ(ds->GetState(), dsInsert);
    EXPECT_EQ(Name()->GetAsString(), "no id");
    ds->FieldByName("ID")->SetAsInteger(11);
    ds->Post();
    EXPECT_EQ(ds->GetRecordCount(), 11);
}

TEST_F(Editing, RefusedChanges) {
    EXPECT_THROW(Name()->SetAsString("x"), EDatabaseError);  // browsing
    Name()->OnValidate = [](TField* f) {
        if (f->GetAsString() == "bad") throw EDatabaseError("refused");
    };
    ds->Edit();
    EXPECT_THROW(Name()->SetAsString("bad"), EDatabaseError);
    // The handler refuses by throwing, and record 1 keeps its old name.
    EXPECT_EQ(Name()->GetAsString(), "N1");
    Name()->SetReadOnly(true);
    EXPECT_THROW(Name()->SetAsString("y"), EDatabaseError);
    EXPECT_FALSE(Name()->CanModify());
    // Leaves edit state, so that Edit and Append below are tried from browsing.
    ds->Cancel();
    ds->SetReadOnly(true);
    EXPECT_FALSE(ds->CanModify());
    EXPECT_THROW(ds->Edit(), EDatabaseError);
    EXPECT_THROW(ds->Append(), EDatabaseError);
}

TEST_F(Editing, EventsAroundEditing) {
    std::vector<std::string> log;
    ds->BeforePost = [&](TDataSet*) { log.push_back("before post"); };
    ds->AfterPost = [&](TDataSet*) { log.push_back("after post"); };
    ds->OnNewRecord = [&](TDataSet* d) {
        log.push_back("new");
        d->FieldByName("NAME")->SetAsString("default");
    };
    ds->AfterScroll = [&](TDataSet*) { log.push_back("scroll"); };
    ds->Append();
    EXPECT_FALSE(ds->GetModified());  // defaults do not count as a change
    EXPECT_EQ(Name()->GetAsString(), "default");
    ds->FieldByName("ID")->SetAsInteger(5);
    ds->Post();
    // Defaults are filled in before the scroll is announced, and posting causes no second scroll.
    EXPECT_EQ(log, (std::vector<std::string>{"new", "scroll", "before post", "after post"}));
}

TEST_F(Editing, DataLinkEditFollowsAutoEdit) {
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(ds->GetState(), dsEdit);
    // Back to browsing, so that the next link.Edit() has to start an edit itself.
    ds->Cancel();
    source->SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    // With AutoEdit on again, the refusal below can only come from the link being read-only.
    source->SetAutoEdit(true);
    link.SetReadOnly(true);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(ds->GetState(), dsBrowse);
}

TEST_F(Editing, FocusControlReachesTheLinks) {
    Name()->FocusControl();
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"focus NAME"}));
}

TEST_F(Editing, DataSourceEnabledAndEvents) {
    int dataChanges = 0, stateChanges = 0;
    source->OnDataChange = [&](TObject*, TField*) { ++dataChanges; };
    source->OnStateChange = [&](TObject*) { ++stateChanges; };
    ds->Next();
    ds->Edit();
    EXPECT_EQ(source->GetState(), dsEdit);
    // Next accounts for one data change; Edit adds another, and the single state change.
    EXPECT_EQ(dataChanges, 2);  // the scroll and the record change
    EXPECT_EQ(stateChanges, 1);
    ds->Cancel();
    link.Take();
    // Disabling the source makes it look inactive to its links while the dataset itself stays
    // open.
    source->SetEnabled(false);
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"inactive"}));
    EXPECT_EQ(source->GetState(), dsInactive);
    source->SetEnabled(true);
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"active"}));
}

}  // namespace
