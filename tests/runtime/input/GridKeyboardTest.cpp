// The grid's keyboard: navigation, range selection with Shift, appending and dropping untouched
// records, deletion with confirmation, Tab, Esc, check boxes and columns without an editor.
#include <string_view>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysLocale.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "tests/runtime/input/InputKit.h"

namespace vesk::test {
namespace {

class GridKeys : public GridInput {
protected:
    // Eight records, so that a start at record 4 leaves room to move both ways.
    GridKeys() : GridInput(8) {}
    void Start(int Rec, int DataCol) {
        F.DataSet->SetRecNo(Rec);
        G->SetSelectedIndex(DataCol);
    }
};

struct TNavCase {
    const char* Name;
    Word Key;
    TShiftState Shift;
    TVeskDBGridOptions Add, Remove;
    int RecNo, SelectedIndex;  // expected, from record 4 and column 1 (row selection keeps column 0)
    // GoogleTest prints a parameter through PrintTo; without it the struct would appear as raw
    // bytes.
    friend void PrintTo(const TNavCase& c, std::ostream* os) { *os << c.Name; }
};

class GridNavigation : public GridKeys, public ::testing::WithParamInterface<TNavCase> {};

TEST_P(GridNavigation, MovesTheRecordAndTheColumn) {
    const TNavCase& c = GetParam();
    G->SetOptions(G->GetOptions() + c.Add - c.Remove);
    Start(4, 1);
    Key(G, c.Key, c.Shift);
    EXPECT_EQ(RecNo(), c.RecNo) << c.Name;
    EXPECT_EQ(G->GetSelectedIndex(), c.SelectedIndex) << c.Name;
}

// Row selection has no column to walk through, so the horizontal keys change their meaning: with
// dgRowScroll removed they move between records, Right from 4 to 5 and Home to 1; with it left on
// they leave the record at 4.
INSTANTIATE_TEST_SUITE_P(
    Table, GridNavigation,
    ::testing::Values(TNavCase{"Down", VK_DOWN, {}, {}, {}, 5, 1}, TNavCase{"Up", VK_UP, {}, {}, {}, 3, 1},
                      TNavCase{"Left", VK_LEFT, {}, {}, {}, 4, 0}, TNavCase{"Right", VK_RIGHT, {}, {}, {}, 4, 2},
                      TNavCase{"Home: first column", VK_HOME, {}, {}, {}, 4, 0},
                      TNavCase{"End: last column", VK_END, {}, {}, {}, 4, 3},
                      TNavCase{"Ctrl+Home: first record", VK_HOME, {ssCtrl}, {}, {}, 1, 1},
                      TNavCase{"Ctrl+End: last record", VK_END, {ssCtrl}, {}, {}, 8, 1},
                      TNavCase{"Ctrl+Left: first column", VK_LEFT, {ssCtrl}, {}, {}, 4, 0},
                      TNavCase{"Ctrl+Right: last column", VK_RIGHT, {ssCtrl}, {}, {}, 4, 3},
                      TNavCase{"Ctrl+Up: top row", VK_UP, {ssCtrl}, {}, {}, 1, 1},
                      TNavCase{"PgDn: a page", VK_NEXT, {}, {}, {}, 8, 1},
                      TNavCase{"Tab", VK_TAB, {}, {}, {}, 4, 2}, TNavCase{"Shift+Tab", VK_TAB, {ssShift}, {}, {}, 4, 0},
                      TNavCase{"Alt+Tab does nothing", VK_TAB, {ssAlt}, {}, {}, 4, 1},
                      TNavCase{"row select: Home goes to the first record", VK_HOME, {}, {dgRowSelect}, {dgRowScroll}, 1, 0},
                      TNavCase{"row select: Right is the next record", VK_RIGHT, {}, {dgRowSelect}, {dgRowScroll}, 5, 0},
                      TNavCase{"row scroll: End scrolls, never moves", VK_END, {}, {dgRowSelect}, {}, 4, 0},
                      TNavCase{"row scroll: Left scrolls, never moves", VK_LEFT, {}, {dgRowSelect}, {}, 4, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GridKeys, RightToLeftExchangesLeftAndRight) {
    // The exchange is tested under a Middle East locale. The guard sets the global flag and puts
    // the old value back at the end of the scope, so other tests do not see it.
    TRestoreGuard<bool> middleEast(SysLocale.MiddleEast, true);
    G->SetBiDiMode(bdRightToLeft);
    Start(1, 1);
    Key(G, VK_LEFT);
    EXPECT_EQ(G->GetSelectedIndex(), 2);
    Key(G, VK_RIGHT);
    Key(G, VK_RIGHT);
    EXPECT_EQ(G->GetSelectedIndex(), 0);
}

TEST_F(GridKeys, SingleColumnHomeAndEndGoToTheEnds) {
    G->GetColumns()->Clear();
    G->GetColumns()->Add()->SetFieldName("NAME");
    TGridFixture::Pump();
    F.DataSet->SetRecNo(4);
    // With one column there is no other column to go to, so Home and End act on the records.
    Key(G, VK_END);
    EXPECT_EQ(RecNo(), 8);
    Key(G, VK_HOME);
    EXPECT_EQ(RecNo(), 1);
}

TEST_F(GridKeys, OnKeyDownCanEatTheKeyAndAClosedLinkTakesNoKeys) {
    Start(2, 1);
    G->OnKeyDown = [](TObject*, Word& key, TShiftState) {
        // The key is passed by reference: setting it to 0 stops the grid from acting on it, while
        // other keys pass.
        if (key == VK_DOWN) key = 0;
    };
    Key(G, VK_DOWN);
    EXPECT_EQ(RecNo(), 2);
    Key(G, VK_RIGHT);
    EXPECT_EQ(G->GetSelectedIndex(), 2);
    int seen = 0;
    G->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++seen; };
    // With the dataset closed both key presses still reach the handler, but Insert must not open
    // the dataset or start a record.
    F.DataSet->Close();
    Key(G, VK_RIGHT);
    Key(G, VK_INSERT);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(F.DataSet->GetState(), dsInactive);
}

TEST_F(GridKeys, DownAppendsAtTheEndAndUntouchedNewRecordsAreDropped) {
    F.DataSet->Last();
    Key(G, VK_DOWN);
    EXPECT_EQ(F.DataSet->GetState(), dsInsert);
    Key(G, VK_DOWN);  // at the end already: nothing
    EXPECT_EQ(F.DataSet->GetState(), dsInsert);
    Key(G, VK_UP);    // untouched: dropped
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse);
    EXPECT_EQ(F.DataSet->GetRecordCount(), 8);

    F.DataSet->SetRecNo(3);
    Key(G, VK_INSERT);
    ASSERT_EQ(F.DataSet->GetState(), dsInsert);
    Key(G, VK_DOWN);  // an untouched inserted record goes instead of moving on
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse);
    EXPECT_EQ(F.DataSet->GetRecordCount(), 8);

    // Tries both ways of adding a record from the last one; a state still at dsBrowse shows that
    // neither worked.
    auto neitherAppendsNorInserts = [&](const char* why) {
        F.DataSet->Last();
        Key(G, VK_DOWN);
        Key(G, VK_INSERT);
        EXPECT_EQ(F.DataSet->GetState(), dsBrowse) << why;
    };
    G->SetOptions(G->GetOptions() + dgAllowInsertOff);
    neitherAppendsNorInserts("insertion off");
    // Switches insertion back on as it takes editing away, so only one obstacle is in force;
    // editing likewise returns before the grid is made read-only.
    G->SetOptions(G->GetOptions() - dgAllowInsertOff - dgEditing);
    neitherAppendsNorInserts("editing off");
    G->SetOptions(G->GetOptions() + dgEditing);
    G->SetReadOnly(true);
    neitherAppendsNorInserts("read-only grid");
}

TEST_F(GridKeys, ShiftArrowsGrowAndShrinkARangeFromTheAnchor) {
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    Start(3, 1);
    // Spells the selection as record numbers by visiting each bookmark. That moves the dataset, so
    // the place is noted first and restored, or the range keys that follow would start elsewhere.
    auto selected = [&] {
        String s;
        const String here = F.DataSet->GetBookmarkStr();
        for (int i = 0; i < Selected(); ++i) {
            F.DataSet->SetBookmarkStr(G->GetBookmarks()->GetItem(i));
            s += IntToStr(RecNo());
        }
        F.DataSet->SetBookmarkStr(here);
        return s;
    };
    // Record 3 is the anchor and stays in the range, so three steps down select four records.
    for (int i = 0; i < 3; ++i) Key(G, VK_DOWN, {ssShift});
    EXPECT_EQ(selected(), "3456");
    EXPECT_TRUE(G->GetKeySelecting());
    Key(G, VK_UP, {ssShift});
    EXPECT_EQ(selected(), "345");
    EXPECT_EQ(RecNo(), 5);
    // From 5 the presses give "34", "3" and "23": the range shrinks to the anchor and then grows
    // on its other side.
    Key(G, VK_UP, {ssShift});
    Key(G, VK_UP, {ssShift});
    Key(G, VK_UP, {ssShift});  // past the anchor: selecting upward
    EXPECT_EQ(selected(), "23");
    Key(G, VK_DOWN);  // a plain key ends it
    EXPECT_EQ(selected(), "");
    EXPECT_FALSE(G->GetKeySelecting());

    // With this option a plain key leaves the two records just selected as they are.
    G->SetOptions(G->GetOptions() + dgAutoUnselectOff);
    Key(G, VK_DOWN, {ssShift});
    Key(G, VK_NEXT);
    EXPECT_EQ(Selected(), 2);  // kept
}

TEST_F(GridKeys, CtrlDeleteAsksAndDeletesTheSelectionOrTheRecord) {
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    std::vector<String> asked;
    TModalResult answer = mrOk;
    // Answers the question in place of a user. The variable answer is captured by reference, so
    // changing it later changes the reply.
    Application->SetScriptedDialog([&](const String& text, TMsgDlgType type, TMsgDlgButtons buttons) {
        EXPECT_EQ(type, mtConfirmation);
        EXPECT_EQ(buttons, mbOKCancel);
        asked.push_back(text);
        return answer;
    });
    auto ids = [&] {
        String s;
        // Runs through the whole dataset and leaves it at the end, so steps that depend on the
        // current record set it again.
        for (F.DataSet->First(); !F.DataSet->GetEOF(); F.DataSet->Next()) s += F.DataSet->FieldByName("ID")->GetAsString();
        return s;
    };
    Start(2, 0);
    Key(G, VK_DELETE, {ssCtrl});
    EXPECT_EQ(asked, std::vector<String>{SDeleteRecordQuestion});
    EXPECT_EQ(ids(), "1345678");

    F.DataSet->SetRecNo(5);  // ID 6
    G->GetBookmarks()->SetCurrentRowSelected(true);
    // The current record is now ID 1 while ID 6 is selected; the selection must win.
    F.DataSet->First();
    Key(G, VK_DELETE, {ssCtrl});  // one selected: that one, with the single question
    EXPECT_EQ(asked.back(), SDeleteRecordQuestion);
    EXPECT_EQ(ids(), "134578");

    // Selects the first and the last record, IDs 1 and 8. Cancelling keeps both the records and
    // the selection, so the second attempt removes exactly those two.
    F.DataSet->First();
    G->GetBookmarks()->SetCurrentRowSelected(true);
    F.DataSet->Last();
    G->GetBookmarks()->SetCurrentRowSelected(true);
    answer = mrCancel;
    Key(G, VK_DELETE, {ssCtrl});
    EXPECT_EQ(asked.back(), SDeleteMultipleRecordsQuestion);
    EXPECT_EQ(ids(), "134578");
    answer = mrOk;
    Key(G, VK_DELETE, {ssCtrl});
    EXPECT_EQ(ids(), "3457");
    EXPECT_EQ(Selected(), 0);

    // Without confirmation the record goes unasked: the number of questions stays the same while
    // one of four records disappears.
    G->SetOptions(G->GetOptions() - dgConfirmDelete);
    const size_t questions = asked.size();
    Key(G, VK_DELETE, {ssCtrl});
    EXPECT_EQ(asked.size(), questions);
    EXPECT_EQ(ids().size(), 3u);
    Key(G, VK_DELETE);  // without Ctrl: nothing
    G->SetOptions(G->GetOptions() + dgAllowDeleteOff);
    Key(G, VK_DELETE, {ssCtrl});
    EXPECT_EQ(ids().size(), 3u);
}

TEST_F(GridKeys, TabWrapsToTheNextAndPriorRecordOverTabStops) {
    Start(2, 3);
    Key(G, VK_TAB);
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(G->GetSelectedIndex(), 0);
    Key(G, VK_TAB, {ssShift});
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(G->GetSelectedIndex(), 3);
    // The index counts grid columns including the indicator, so 2 stands for data column 1.
    G->SetTabStops(2, false);  // NAME is no tab stop
    Start(2, 0);
    Key(G, VK_TAB);
    EXPECT_EQ(G->GetSelectedIndex(), 2);

    G->GetColumns()->Clear();
    G->GetColumns()->Add()->SetFieldName("NAME");
    TGridFixture::Pump();
    F.DataSet->SetRecNo(4);
    Key(G, VK_TAB);  // round to the same column: on to the next record only
    EXPECT_EQ(G->GetSelectedIndex(), 0);
    EXPECT_EQ(RecNo(), 5);
}

TEST_F(GridKeys, EscapeDropsTypedTextThenTheRecordsChanges) {
    Start(1, 1);
    Key(G, VK_F2);
    TInplaceEdit* editor = G->GetInplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetVisible());
    editor->SelectAll();
    for (TKeyChar c : std::u32string_view(U"Zed")) Char(editor, c);
    EXPECT_EQ(editor->GetText(), "Zed");
    // Enter arrives as a key press and as a character, so both are sent.
    Key(G, VK_RETURN);  // Enter writes the text to the field
    Char(G, U'\r');
    EXPECT_EQ(F.DataSet->FieldByName("NAME")->GetAsString(), "Zed");
    Key(G, VK_F2);
    editor->SelectAll();
    for (TKeyChar c : std::u32string_view(U"Max")) Char(editor, c);
    // Sent to the editor, where only "Max" is lost and "Zed" stays in the field; the next Esc goes
    // to the grid and cancels the record, which brings back "Ann".
    Key(editor, VK_ESCAPE);  // the typed text goes, the record stays edited
    EXPECT_EQ(F.DataSet->FieldByName("NAME")->GetAsString(), "Zed");
    EXPECT_EQ(F.DataSet->GetState(), dsEdit);
    Key(G, VK_ESCAPE);  // then the record's changes go
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse);
    EXPECT_EQ(F.DataSet->FieldByName("NAME")->GetAsString(), "Ann");

    // Under a Korean locale Esc is remembered until the next key press.
    EXPECT_FALSE(G->GetEscapePressed());
    // The two presses above left no mark, because the flag is not kept under the locale used until
    // here.
    TRestoreGuard<int> korean(SysLocale.PriLangID, LANG_KOREAN);
    Key(G, VK_ESCAPE);
    EXPECT_TRUE(G->GetEscapePressed());
    Char(G, U'a');  // opens the editor, which takes the character
    TGridFixture::Pump();
    EXPECT_FALSE(G->GetEscapePressed());
}

TEST_F(GridKeys, CheckBoxColumnsToggleWithEnterAndSpaceAndNeverOpenAnEditor) {
    TVeskColumn* city = Col(2);
    city->SetCheckBox(true);
    // Two values separated by a semicolon; each press swaps "Oslo" and "Rome".
    city->SetCheckBoxValues("Oslo;Rome");
    Start(1, 2);
    TField* field = F.DataSet->FieldByName("CITY");
    Char(G, U' ');
    EXPECT_EQ(field->GetAsString(), "Rome");
    Char(G, U'\r');
    EXPECT_EQ(field->GetAsString(), "Oslo");
    // With ctCustomToggle the grid leaves the field alone when the key is pressed.
    city->SetCheckBoxToggle(ctCustomToggle);
    Char(G, U' ');
    EXPECT_EQ(field->GetAsString(), "Oslo");

    // Typing in a column without an editor is only a key press.
    String typed;
    G->OnKeyPress = [&](TObject*, TKeyChar& k) { typed += static_cast<char>(k); };
    // Three different reasons to have no editor: a check box, ShowEdit off and automatic
    // numbering. The key must still reach OnKeyPress each time, which the collected "xxx" shows.
    for (TVeskColumn* c : {city, Col(1), Col(0)}) {
        if (c == Col(1)) c->SetShowEdit(false);
        if (c == Col(0)) c->SetAutoNumber(true);
        G->SetSelectedIndex(c->GetIndex());
        Char(G, U'x');
        TGridFixture::Pump();
        EXPECT_FALSE(G->GetInplaceEditor() && G->GetInplaceEditor()->GetVisible()) << c->GetFieldName();
    }
    EXPECT_EQ(typed, "xxx");
    // A column with an editor opens it on typing.
    G->SetSelectedIndex(3);
    Char(G, U'7');
    TGridFixture::Pump();
    ASSERT_NE(G->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(G->GetInplaceEditor()->GetVisible());
    EXPECT_EQ(G->GetInplaceEditor()->GetText(), "7");
}

TEST_F(GridKeys, InputMethodFollowsTheCurrentColumnInFarEastLocales) {
    Col(1)->SetImeName("Kana");
    Col(1)->SetImeMode(imHira);
    G->SetSelectedIndex(1);
    EXPECT_EQ(G->GetImeName(), "");  // other locales leave input methods alone

    TRestoreGuard<bool> farEast(SysLocale.FarEast, true);
    // Column 1 was chosen before the locale changed, so the test leaves it and returns to make the
    // grid apply the column's input method.
    G->SetSelectedIndex(0);
    G->SetSelectedIndex(1);
    EXPECT_EQ(G->GetImeName(), "Kana");
    EXPECT_EQ(G->GetImeMode(), imHira);
    G->ShowEditor();
    ASSERT_NE(G->GetInplaceEditor(), nullptr);
    EXPECT_EQ(G->GetInplaceEditor()->GetImeName(), "Kana");
    G->SetSelectedIndex(2);  // a column without its own: the grid's
    EXPECT_EQ(G->GetImeName(), "");
    EXPECT_EQ(G->GetImeMode(), imDontCare);

    Screen->SetDefaultIme("Default");
    G->SetSelectedIndex(1);
    // Losing the focus hands the input method back to the screen's default, and regaining it
    // restores the column's.
    G->Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(G->GetImeName(), "Default");
    EXPECT_EQ(G->GetImeMode(), imDontCare);
    G->Perform(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(G->GetImeName(), "Kana");
    // Screen is global, so the default is cleared for later tests.
    Screen->SetDefaultIme("");

    // Composition starts in the editor.
    G->HideEditor();
    // The editor is hidden, so starting a composition must show it again to have a place for the
    // text.
    G->Perform(WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_TRUE(G->GetInplaceEditor()->GetVisible());
}

}  // namespace
}  // namespace vesk::test
