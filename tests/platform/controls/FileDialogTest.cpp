// File dialogs answered by a script: what the dialog is asked to show, the checks of the
// options on what the user chose, cancelling; and help requests reaching OnHelp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dialogs/Dialogs.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

namespace {

namespace fs = std::filesystem;

// Every test here gets its own folder holding one file, orders.csv, so a name like missing.csv is
// certain not to exist. The two scripts installed in SetUp stand in for the user: one picks files,
// the other answers message boxes with Reply.
class FileDialogTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Dir = fs::temp_directory_path() / ("vesk-dialogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir);
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before a dialog looks for it.
        std::ofstream(Dir / "orders.csv") << "1,2\n";
        // The user picks the answers in turn; running out cancels.
        SetScriptedFileDialog([this](const TFileDialogRequest& r, std::vector<String>& files, int& filter) {
            // Recorded before the check for answers, so a cancelled request is kept as well.
            Requests.push_back(r);
            if (Answers.empty()) return false;
            files = {Answers.front()};
            Answers.erase(Answers.begin());
            // The script reports filter 2 with each choice, so a dialog that started at another
            // index shows whether it takes the user's filter.
            filter = 2;
            return true;
        });
        Application->SetScriptedDialog([this](const String& msg, TMsgDlgType, TMsgDlgButtons) {
            Questions.push_back(msg);
            return Reply;
        });
    }
    void TearDown() override {
        // The script captures this fixture, so it is removed before the fixture goes away.
        SetScriptedFileDialog(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not stop the base TearDown.
        fs::remove_all(Dir, ec);
        ControlsFixture::TearDown();
    }
    String Path(const char* name) const { return (Dir / name).string(); }

    fs::path Dir;
    std::vector<TFileDialogRequest> Requests;
    std::vector<String> Answers;
    std::vector<String> Questions;
    TModalResult Reply = mrYes;
};

TEST_F(FileDialogTest, TheDialogShowsWhatThePropertiesSayAndTakesTheChoice) {
    TOpenDialog open(nullptr);
    open.SetFilter("Data (*.csv)|*.csv;*.txt|All files|*.*");
    open.SetFilterIndex(1);
    open.SetInitialDir(Dir.string());
    // Added to the default options rather than replacing them. The multi-select flag must reach
    // the request, and orders.csv exists, so the file check lets it through.
    open.SetOptions(open.GetOptions() + ofFileMustExist + ofAllowMultiSelect);
    Answers = {Path("orders.csv")};
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.GetFileName(), Path("orders.csv"));
    EXPECT_EQ(open.GetFiles()->GetCount(), 1);
    EXPECT_EQ(open.GetFilterIndex(), 2);
    ASSERT_EQ(Requests.size(), 1u);
    const TFileDialogRequest& r = Requests[0];
    EXPECT_FALSE(r.Save);
    EXPECT_EQ(r.Title, "Open");
    EXPECT_EQ(r.InitialDir, Dir.string());
    EXPECT_TRUE(r.MultiSelect);
    ASSERT_EQ(r.Filters.size(), 2u);
    // The filter string is cut at each bar into name and mask pairs: four pieces give two filters.
    // The semicolon does not split, it stays inside the mask.
    EXPECT_EQ(r.Filters[0], (std::pair<String, String>{"Data (*.csv)", "*.csv;*.txt"}));

    // Cancelling keeps the old choice.
    EXPECT_FALSE(open.Execute());
    // The first Execute used up the only answer, so the second one was cancelled by the script.
    EXPECT_EQ(open.GetFileName(), Path("orders.csv"));
}

TEST_F(FileDialogTest, OptionsCheckTheChoiceAndAskAgainWhenItFails) {
    // Answers holds names inside Dir, picked in order; Reply answers each message box of the row.
    // Questions counts the boxes, whether they refuse a file or ask for confirmation.
    struct Case {
        const char* What;
        bool Save;
        TOpenOptions Options;
        const char* DefaultExt;
        std::vector<const char*> Answers;
        TModalResult Reply;
        const char* Chosen;  // nullptr: cancelled
        size_t Questions;
    };
    // A refused choice makes the dialog ask again, which takes the next answer or cancels when
    // none is left. In the default extension row "orders" becomes orders.csv, which exists; mrNo
    // refuses it and the list is empty, so the result is a cancel. That one question proves the
    // extension is added before the overwrite check.
    const Case cases[] = {
        {"a missing file is refused", false, {ofFileMustExist}, "", {"missing.csv", "orders.csv"}, mrOk, "orders.csv", 1},
        {"no check without the option", false, {}, "", {"missing.csv"}, mrOk, "missing.csv", 0},
        {"replacing is confirmed", true, {ofOverwritePrompt}, "", {"orders.csv"}, mrYes, "orders.csv", 1},
        {"replacing is refused", true, {ofOverwritePrompt}, "", {"orders.csv", "new.csv"}, mrNo, "new.csv", 1},
        {"the default extension is added", true, {ofOverwritePrompt}, "csv", {"orders"}, mrNo, nullptr, 1},
        {"an extension of its own stays", true, {}, "csv", {"notes.txt"}, mrYes, "notes.txt", 0},
        {"creating is confirmed", false, {ofCreatePrompt}, "", {"fresh.csv"}, mrYes, "fresh.csv", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Questions.clear();
        Answers.clear();
        for (const char* a : c.Answers) Answers.push_back(Path(a));
        Reply = c.Reply;
        std::unique_ptr<TOpenDialog> d(c.Save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
        // Replaces the defaults, so only the row's own options are in force.
        d->SetOptions(c.Options);
        d->SetDefaultExt(c.DefaultExt);
        const bool chosen = d->Execute();
        EXPECT_EQ(chosen, c.Chosen != nullptr);
        if (c.Chosen) {
            EXPECT_EQ(d->GetFileName(), Path(c.Chosen));
        }
        EXPECT_EQ(Questions.size(), c.Questions);
    }
    // A path whose folder is missing.
    Answers = {Path("nowhere/orders.csv")};
    TOpenDialog d(nullptr);
    d.SetOptions({ofPathMustExist});
    EXPECT_FALSE(d.Execute());
    // Questions was not cleared after the loop: the last row left one entry, and the path message
    // is the second.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_NE(Questions.back().find("Path does not exist"), String::npos);
}

TEST_F(FileDialogTest, OnCanCloseCanRefuseAChoice) {
    TSaveDialog save(nullptr);
    int asked = 0;
    // The first choice gives 1 > 1, a refusal; the second gives 2 > 1 and closes the dialog.
    save.OnCanClose = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    Answers = {Path("a.csv"), Path("b.csv")};
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.GetFileName(), Path("b.csv"));
    EXPECT_EQ(Requests.back().Title, "Save As");
    EXPECT_EQ(Requests.back().FileName, Path("a.csv"));  // shown again with the refused name
}

TEST_F(FileDialogTest, HelpRequestsReachOnHelp) {
    std::vector<intptr_t> contexts;
    EXPECT_FALSE(Application->HelpContext(7));  // nobody listens
    Application->OnHelp = [&](Word command, intptr_t data, bool&) {
        EXPECT_EQ(command, HELP_CONTEXT);
        contexts.push_back(data);
        return true;
    };
    EXPECT_TRUE(Application->HelpContext(7));
    // F1 asks for the focused control's context, or its parent's.
    Form->SetHelpContext(42);
    // Probe has no context of its own yet, so the first F1 reports the form's 42; once Probe has
    // 5, that value wins.
    Probe->SetFocus();
    SendKey(Probe, VK_F1);
    Probe->SetHelpContext(5);
    SendKey(Probe, VK_F1);
    EXPECT_EQ(contexts, (std::vector<intptr_t>{7, 42, 5}));
    // The handler refers to the local vector, so it is removed before the vector goes out of
    // scope.
    Application->OnHelp = nullptr;
}

}  // namespace
}  // namespace vesk::test
