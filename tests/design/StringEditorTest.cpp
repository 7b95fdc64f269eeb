// The string and header editor: rows of a header, line breaks, the line counter, keys and files.
#include <fstream>
#include <sstream>

#include "design/VeskStringEditor.h"
#include "platform/controls/Messages.h"
#include "platform/rtl/ScopeExit.h"
#include "tests/design/DesignKit.h"

namespace vesk::test {
namespace {

// The dialog as the property editors make it, freed afterwards.
struct TEditor {
    // The application is initialized before the dialog is constructed.
    TEditor(bool HeaderMode, const String& Value) {
        Application->Initialize(0, nullptr);
        E = new TVeskStringEditor(HeaderMode, Value);
    }
    ~TEditor() { E->Free(); }
    // Lets a test reach the dialog's controls directly, as in e->Memo.
    TVeskStringEditor* operator->() const { return E; }
    TVeskStringEditor* E;
};

// Rows count from 0, so "Group|Sub" has rows 0 and 1, and a second click on Next reaches row 2,
// the empty place for a new row.
TEST(StringEditor, HeaderModeStepsThroughTheRowsAndAddsOneAtTheEnd) {
    TEditor e(true, "Group|Sub");
    EXPECT_EQ(e->GetCaption(), "Header editor");
    EXPECT_EQ(e->GetActiveControl(), e->Memo);  // typing starts in the memo
    EXPECT_EQ(e->Memo->GetText(), "Group");
    EXPECT_EQ(e->RowNoLabel->GetCaption(), "Row No. 0");
    e->NextButton->Click();
    EXPECT_EQ(e->Memo->GetText(), "Sub");
    e->NextButton->Click();
    EXPECT_EQ(e->Memo->GetText(), "");
    EXPECT_EQ(e->RowNoLabel->GetCaption(), "Row No. 2");
    e->Memo->SetText("Extra");
    // Row 2 is still shown here: GetValue takes in the memo's current text without the row having
    // to be left first.
    EXPECT_EQ(e->GetValue(), "Group|Sub|Extra");
    // Back at the top, Prior stays on row 0.
    e->GoToRow(0);
    e->PriorButton->Click();
    EXPECT_EQ(e->GetShownRow(), 0);
    EXPECT_EQ(e->Memo->GetText(), "Group");
}

TEST(StringEditor, AnEmptyNewRowAddsNothing) {
    TEditor e(true, "Group|Sub");
    // The clicks go from row 0 to 1, then to 2, and the third has nowhere further to go.
    for (int i = 0; i < 3; ++i) e->NextButton->Click();
    EXPECT_EQ(e->GetShownRow(), 2);  // stops at the place of a new row
    EXPECT_EQ(e->GetValue(), "Group|Sub");
}

// Each case gives the header, the row to delete, the value left and the text shown afterwards. The
// row that follows moves up into view: deleting row 1 of "A|B|C" shows "C" and leaves "A|C".
TEST(StringEditor, DeletingRowsKeepsOneSeparatorBetweenTheRest) {
    struct {
        const char* Header;
        int Row;
        const char* Left;
        const char* Shown;
    } cases[] = {
        {"Group|Sub", 0, "Sub", "Sub"},
        {"Group|Sub", 1, "Group", ""},  // the last row: the new-row place follows
        {"A|B|C", 1, "A|C", "C"},
        {"Group", 0, "", ""},
        {"", 0, "", ""},
        {"Group|Sub", 2, "Group|Sub", ""},  // nothing to delete at the new-row place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Header) + " row " + std::to_string(c.Row));
        TEditor e(true, c.Header);
        e->GoToRow(c.Row);
        e->DeleteButton->Click();
        EXPECT_EQ(e->Memo->GetText(), c.Shown);
        EXPECT_EQ(e->GetValue(), c.Left);
    }
}

// The memo separates lines with CR LF, while the value holds a single CR. The conversion must work
// both ways, or a hint would change merely by being opened and accepted.
TEST(StringEditor, LineBreaksAreKeptAsACarriageReturn) {
    TEditor hint(false, "first\rsecond");
    EXPECT_EQ(hint->GetCaption(), "String editor");
    EXPECT_FALSE(hint->NextButton->GetVisible());
    EXPECT_EQ(hint->Memo->GetLines()->GetCount(), 2);
    EXPECT_EQ(hint->GetValue(), "first\rsecond");
    hint->Memo->SetText("a\r\nb\r\nc");
    EXPECT_EQ(hint->GetValue(), "a\rb\rc");

    // A header row of two lines, and a "|" that came in with a file is dropped on leaving the row.
    TEditor header(true, "Top\rLine|Sub");
    EXPECT_EQ(header->Memo->GetText(), "Top\r\nLine");
    // SetText does not pass through OnKeyPress, so a bar can get in this way. Kept, it would split
    // the row in two when the header is next taken apart.
    header->Memo->SetText("One|Two\r\nThree");
    header->NextButton->Click();
    EXPECT_EQ(header->GetValue(), "OneTwo\rThree|Sub");
}

// A final line break opens another line, so "one\r\n" counts 2, while an empty memo counts 0. Only
// a count of 1 takes the singular.
TEST(StringEditor, TheCounterNamesLinesAndCountsAnEmptyLastLine) {
    TEditor e(false, "");
    struct {
        const char* Text;
        const char* Label;
    } cases[] = {{"", "0 &Lines"}, {"one", "1 &Line"}, {"one\r\n", "2 &Lines"}, {"a\r\nb\r\nc", "3 &Lines"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        e->Memo->SetText(c.Text);
        // Called by hand, so these cases do not depend on SetText raising the change event.
        e->MemoChange(e->Memo);
        EXPECT_EQ(e->LinesLabel->GetCaption(), c.Label);
    }
    // The memo's change event is bound to the counter.
    e->Memo->SetText("x");
    // Were the event not bound, the label would still read "3 &Lines" from the last case and the
    // check below would fail.
    if (e->Memo->OnChange) e->Memo->OnChange(e->Memo);
    EXPECT_EQ(e->LinesLabel->GetCaption(), "1 &Line");
}

TEST(StringEditor, KeysCloseTheDialogAndABarCannotBeTypedInAHeader) {
    TEditor header(true, "A");
    // Checked first because the handlers are called directly below.
    ASSERT_TRUE(header->Memo->OnKeyPress && header->Memo->OnKeyDown);
    TKeyChar bar = '|', letter = 'x';
    header->Memo->OnKeyPress(header->Memo, bar);
    header->Memo->OnKeyPress(header->Memo, letter);
    // The handler receives the character by reference and swallows it by setting it to 0. Other
    // characters pass unchanged.
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(letter, 'x');
    TEditor hint(false, "");
    // A plain string has no rows to separate, so the bar is an ordinary character there.
    bar = '|';
    hint->Memo->OnKeyPress(hint->Memo, bar);
    EXPECT_EQ(bar, '|');

    // Ctrl must be the only modifier for Enter to accept: plain Enter and Ctrl+Shift+Enter both
    // leave the modal result at mrNone.
    struct {
        Word Key;
        TShiftState Shift;
        TModalResult Result;
    } cases[] = {{VK_ESCAPE, {}, mrCancel}, {VK_RETURN, {ssCtrl}, mrOk}, {VK_RETURN, {}, mrNone},
                 {VK_RETURN, {ssCtrl, ssShift}, mrNone}};
    for (const auto& c : cases) {
        TEditor e(false, "text");
        Word key = c.Key;
        e->Memo->OnKeyDown(e->Memo, key, c.Shift);
        EXPECT_EQ(e->GetModalResult(), c.Result);
    }
}

TEST(StringEditor, LoadsAndSavesTheMemoThroughTheFileDialogs) {
    TTempFolder dir;
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the dialog loads it.
        std::ofstream(dir.File("in.txt")) << "one|two\nthree\n";
    }
    std::vector<TFileDialogRequest> asked;
    std::vector<String> answers{dir.File("in.txt"), dir.File("out.txt")};
    // Stands in for the user: each request is recorded and answered with the next file name. A
    // third request would throw from at().
    SetScriptedFileDialog([&](const TFileDialogRequest& Request, std::vector<String>& Files, int&) {
        asked.push_back(Request);
        Files = {answers.at(asked.size() - 1)};
        return true;
    });
    // The script refers to the local vectors above. Declared after them, this guard runs before
    // they are destroyed, also when an ASSERT leaves the test early.
    ScopeExit unscript([] { SetScriptedFileDialog(nullptr); });
    TEditor e(true, "Group|Sub");
    ASSERT_EQ(e->GetPopupMenu(), e->PopupMenu);
    e->NextButton->Click();
    e->LoadMenuItem->Click();  // replaces the row shown only; the final line break stays
    // "one|two\nthree\n" loses its bar and each line feed becomes a carriage return, giving
    // "onetwo\rthree\r" for row 1; row 0 is untouched.
    EXPECT_EQ(e->GetValue(), "Group|onetwo\rthree\r");
    e->SaveMenuItem->Click();
    ASSERT_EQ(asked.size(), 2u);
    const std::vector<std::pair<String, String>> filters{{"Text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
    EXPECT_FALSE(asked[0].Save);
    EXPECT_EQ(asked[0].Title, "Load text");
    EXPECT_EQ(asked[0].DefaultExt, "txt");
    EXPECT_EQ(asked[0].Filters, filters);
    EXPECT_TRUE(asked[1].Save);
    EXPECT_EQ(asked[1].Title, "Save text");
    EXPECT_EQ(asked[1].Filters, filters);
    EXPECT_NE(asked[1].FileName.find("in.txt"), String::npos);  // saving starts at the file loaded
    std::ifstream in(dir.File("out.txt"));
    std::stringstream text;
    text << in.rdbuf();
    // The pieces are looked for separately, so the line break written to disk is left open.
    EXPECT_NE(text.str().find("onetwo"), String::npos);
    EXPECT_NE(text.str().find("three"), String::npos);

    // A cancelled dialog changes nothing.
    SetScriptedFileDialog([](const TFileDialogRequest&, std::vector<String>&, int&) { return false; });
    e->LoadMenuItem->Click();
    EXPECT_EQ(e->GetValue(), "Group|onetwo\rthree\r");
}

}  // namespace
}  // namespace vesk::test
