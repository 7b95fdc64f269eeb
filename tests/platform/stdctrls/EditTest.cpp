// Edits and memos: the text model without a native editor, the key protocol with one, memo
// lines over the text.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "tests/platform/stdctrls/StdCtrlsKit.h"

namespace vesk::test {
namespace {

// Stands in for the display's editor: keeps text and selection, and keeps the events so that a
// test can press keys "in" it.
struct TFakeNative : TNativeEdit {
    TNativeEditEvents Events;
    String Text;
    Integer Start = 0, Length = 0;
    bool ReadOnly = false;
    String GetText() const override { return Text; }
    // Does not call Events.Changed, so text set by the control does not come back to it as if it
    // had been typed.
    void SetText(const String& t) override { Text = t; }
    void SetReadOnly(bool v) override { ReadOnly = v; }
    void SetMaxLength(Integer) override {}
    void SetPasswordChar(char32_t) override {}
    void SetWordWrap(bool) override {}
    void SetScrollBars(bool, bool) override {}
    void SetAlignment(int) override {}
    void SetSelection(Integer s, Integer l) override { Start = s, Length = l; }
    Integer GetSelStart() const override { return Start; }
    Integer GetSelLength() const override { return Length; }
    void SetTextRect(const TRect&) override {}
    void SetFont(TFont*) override {}
    void SetColors(Integer, Integer) override {}
    void SetFocus() override {}
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}
    // What the real editor does with a key the control lets through.
    bool Type(Word vk, const String& text) {
        // The control sees the key first. False means it used or refused the key, and then neither
        // the text nor the control is touched.
        if (!Events.Key(vk, {}, text)) return false;
        Text += text;
        // Tells the control that the editor's text is new; without it the control would not learn
        // of the typing.
        Events.Changed();
        return true;
    }
};

// Swaps the factory for native editors during each test. By default it hands out none, and the
// control edits its text itself; with UseFake set it hands out a TFakeNative. UseFake must be set
// before Make, because the editor is requested when the window is created.
struct EditFixture : ControlsFixture {
    TNativeEditFactory Saved;
    TFakeNative* Native = nullptr;
    bool UseFake = false;
    void SetUp() override {
        Saved = SetNativeEditFactory([this](HWND, bool, TNativeEditEvents e) -> std::unique_ptr<TNativeEdit> {
            if (!UseFake) return nullptr;
            auto n = std::make_unique<TFakeNative>();
            n->Events = std::move(e);
            // Only a borrowed pointer, since ownership goes to the caller with the return. It
            // refers to the editor made last, so a second control replaces it.
            Native = n.get();
            return n;
        });
        // Runs after the factory is in place, so controls created by the base fixture cannot reach
        // the display's editor.
        ControlsFixture::SetUp();
    }
    void TearDown() override {
        // The controls go first, then the factory. Putting the saved one back matters because the
        // lambda holds this fixture's address.
        ControlsFixture::TearDown();
        SetNativeEditFactory(Saved);
    }
    template <typename T>
    T* Make(Integer top) {
        auto* e = new T(Form);
        e->SetParent(Form);
        e->SetBounds(10, top, 150, e->GetHeight());
        // Creates the window at once, so a test can use the native editor as soon as Make returns.
        e->HandleNeeded();
        return e;
    }
};

TEST_F(EditFixture, WithoutANativeEditorKeysEditTheTextAndEveryChangeIsReported) {
    auto* edit = Make<TEdit>(120);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    for (TKeyChar ch : {U'a', U'b', U'c'}) SendMessage(edit->GetHandle(), WM_CHAR, ch, 1);
    EXPECT_EQ(edit->GetText(), "abc");
    Press(edit, VK_LEFT);
    // Character 8 is Backspace. The caret stands between b and c after the Left key, so b is
    // removed.
    SendMessage(edit->GetHandle(), WM_CHAR, 8, 1);
    EXPECT_EQ(edit->GetText(), "ac");
    Press(edit, VK_HOME);
    Press(edit, VK_DELETE);
    EXPECT_EQ(edit->GetText(), "c");
    edit->SelectAll();
    edit->SetSelText("é!");
    EXPECT_EQ(edit->GetText(), "é!");
    // Selection positions count characters: "é!" ends at 2, though it takes three bytes.
    EXPECT_EQ(edit->GetSelStart(), 2);
    // The limit counts characters too: x still fits as the third, y is refused.
    edit->SetMaxLength(3);
    for (TKeyChar ch : {U'x', U'y'}) SendMessage(edit->GetHandle(), WM_CHAR, ch, 1);
    EXPECT_EQ(edit->GetText(), "é!x");
    edit->SetReadOnly(true);
    SendMessage(edit->GetHandle(), WM_CHAR, U'z', 1);
    EXPECT_EQ(edit->GetText(), "é!x");
    edit->SetText("set");
    // Three typed letters, Backspace, Delete, SetSelText, x and SetText make eight. The refused y
    // and z report nothing.
    EXPECT_EQ(changes, 8);
    EXPECT_TRUE(edit->GetModified());
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->GetText(), "SET");
}

TEST_F(EditFixture, KeysInTheNativeEditorPassTheControlsHandlersFirst) {
    UseFake = true;
    auto* edit = Make<TEdit>(120);
    // Making the second edit overwrites Native, so the first editor is kept here and put back two
    // lines below.
    TFakeNative* native = Native;
    auto* next = Make<TEdit>(150);
    Native = native;
    ASSERT_TRUE(Native && edit->NativeEditor() == Native);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    EXPECT_TRUE(Native->Type('A', "a"));
    EXPECT_EQ(edit->GetText(), "a");
    EXPECT_EQ(changes, 1);
    // A handler that sets the key to 0 swallows it, and the editor then types nothing. OnKeyDown
    // below works the same way, but lets VK_LEFT through.
    edit->OnKeyPress = [](TObject*, TKeyChar& k) {
        if (k == U'|') k = 0;
    };
    EXPECT_FALSE(Native->Type(0, "|"));
    edit->OnKeyDown = [](TObject*, Word& k, TShiftState) {
        if (k == VK_DELETE) k = 0;
    };
    EXPECT_FALSE(Native->Events.Key(VK_DELETE, {}, ""));
    EXPECT_TRUE(Native->Events.Key(VK_LEFT, {}, ""));
    // Tab belongs to the form: the focus moves on and the editor types nothing.
    EXPECT_FALSE(Native->Events.Key(VK_TAB, {}, "\t"));
    EXPECT_TRUE(next->Focused());
    // Text set by the program reaches the native editor.
    edit->SetText("from code");
    EXPECT_EQ(Native->Text, "from code");
    edit->SetReadOnly(true);
    EXPECT_TRUE(Native->ReadOnly);
    // The control itself refuses keys when read-only; the fake would otherwise have typed the b.
    EXPECT_FALSE(Native->Type('B', "b"));
}

TEST_F(EditFixture, MemoLinesAreViewsOfTheTextWithItsLineBreaks) {
    auto* memo = Make<TMemo>(120);
    TStrings* lines = memo->GetLines();
    EXPECT_EQ(lines->GetCount(), 0);
    lines->Add("one");
    lines->Add("two");
    EXPECT_EQ(memo->GetText(), "one\r\ntwo");
    memo->SetText("a\r\nb\r\n");
    EXPECT_EQ(lines->GetCount(), 2);  // a final line break makes no further line
    // Single \n and \r both count as line breaks and are stored as \r\n.
    lines->SetText("x\ny\rz");
    EXPECT_EQ(memo->GetText(), "x\r\ny\r\nz");
    // From x, y, z: y goes, w comes in front, and index 2, now z, is replaced.
    lines->Delete(1);
    lines->Insert(0, "w");
    lines->Put(2, "Z");
    EXPECT_EQ(lines->ToVector(), (std::vector<String>{"w", "x", "Z"}));
    EXPECT_THROW(lines->Get(3), EStringListError);
    // Enter types a line break only with WantReturns; Tab only with WantTabs.
    memo->SetFocus();
    memo->SelectAll();
    // With everything selected, p replaces the text. Enter adds a break, while Tab types nothing
    // because WantTabs is off.
    SendMessage(memo->GetHandle(), WM_CHAR, U'p', 1);
    SendMessage(memo->GetHandle(), WM_CHAR, U'\r', 1);
    SendMessage(memo->GetHandle(), WM_CHAR, U'\t', 1);
    EXPECT_EQ(memo->GetText(), "p\r\n");
    // The memo asks the form for all keys only while it wants returns; WantTabs alone, further
    // down, does not set the flag.
    EXPECT_NE(memo->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
    memo->SetWantReturns(false);
    memo->SetWantTabs(true);
    SendMessage(memo->GetHandle(), WM_CHAR, U'\r', 1);
    SendMessage(memo->GetHandle(), WM_CHAR, U'\t', 1);
    EXPECT_EQ(memo->GetText(), "p\r\n\t");
    EXPECT_EQ(memo->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
}

TEST_F(EditFixture, AMemoWithANativeEditorKeepsItsLineBreaksAsTheWindowTextHasThem) {
    UseFake = true;
    auto* memo = Make<TMemo>(120);
    ASSERT_TRUE(Native);
    memo->GetLines()->SetText("Group\nSub");
    EXPECT_EQ(Native->Text, "Group\nSub");
    // Stands for the user typing in the editor, which uses a bare \n; the memo's own text must
    // come out with \r\n.
    Native->Text = "one\ntwo\n";
    Native->Events.Changed();
    EXPECT_EQ(memo->GetText(), "one\r\ntwo\r\n");
    EXPECT_EQ(memo->GetLines()->GetCount(), 2);
    memo->SetWantReturns(false);
    EXPECT_FALSE(Native->Events.Key(VK_RETURN, {}, "\r"));
    // Positions count a line break as two characters, as the memo's text has them.
    Native->SetSelection(4, 0);  // after "one\n"
    // "one\n" is 4 characters in the editor, "one\r\n" is 5 in the memo.
    EXPECT_EQ(memo->GetSelStart(), 5);
    SendMessage(memo->GetHandle(), WM_CHAR, U'X', 1);
    EXPECT_EQ(memo->GetText(), "one\r\nXtwo\r\n");
    EXPECT_EQ(Native->Text, "one\nXtwo\n");
    // The caret follows the X that was typed: "one\nX" is 5 characters.
    EXPECT_EQ(Native->Start, 5);
    memo->SetSelStart(8);  // before the "o" of "two"
    // Up to that "o" the memo's text has 8 characters, \r included; the editor has no \r, so one
    // less.
    EXPECT_EQ(Native->Start, 7);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// A combo box with three items and no native editor. Both handlers write to one log, so the tests
// can check the order of the events as well as their number.
struct ComboFixture : EditFixture {
    TComboBox* Combo = nullptr;
    std::vector<String> Log;
    void SetUp() override {
        EditFixture::SetUp();
        Combo = Make<TComboBox>(120);
        Combo->GetItems()->SetStrings({"Ascending", "Descending", "None"});
        Combo->OnChange = [this](TObject*) { Log.push_back("change " + Combo->GetText()); };
        Combo->OnSelect = [this](TObject*) { Log.push_back("select " + IntToStr(Combo->GetItemIndex())); };
        Combo->SetFocus();
    }
};

TEST_F(ComboFixture, ArrowsChooseItemsAndTheDroppedListTakesEnterAndEsc) {
    // Nothing is chosen at first, so the first Down lands on item 0. Each step changes the text
    // and then reports the selection.
    Press(Combo, VK_DOWN);
    Press(Combo, VK_DOWN);
    Press(Combo, VK_UP);
    EXPECT_EQ(Combo->GetItemIndex(), 0);
    EXPECT_EQ(Log, (std::vector<String>{"change Ascending", "select 0", "change Descending", "select 1",
                                        "change Ascending", "select 0"}));
    Log.clear();
    Press(Combo, VK_F4);
    ASSERT_TRUE(Combo->GetDroppedDown());
    EXPECT_EQ(Combo->GetDropList()->GetItemIndex(), 0);
    // Room for exactly the three items, plus a border at the top and one at the bottom.
    EXPECT_EQ(Combo->GetDropList()->GetHeight(), 3 * Combo->GetDropList()->GetItemHeight() + 2 * GetSystemMetrics(SM_CXBORDER));
    // In the dropped list the arrows move only the list's own mark. Esc throws that away, so index
    // 0 stays and nothing is logged.
    Press(Combo, VK_DOWN);
    Press(Combo, VK_ESCAPE);
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_EQ(Combo->GetItemIndex(), 0);
    EXPECT_TRUE(Log.empty());
    // Alt+Down opens the list again with item 0 marked. Two steps lead to item 2, and Enter
    // reports one change instead of one per step.
    Press(Combo, VK_DOWN, {ssAlt});
    Press(Combo, VK_DOWN);
    Press(Combo, VK_DOWN);
    Press(Combo, VK_RETURN);
    EXPECT_EQ(Combo->GetText(), "None");
    EXPECT_EQ(Log, (std::vector<String>{"change None", "select 2"}));
}

TEST_F(ComboFixture, AClickOnTheButtonDropsTheListAndAClickOnAnItemChoosesIt) {
    // Three pixels from the right edge, where the drop-down button is.
    const Integer x = Combo->GetClientWidth() - 3;
    ClickAt(Combo, x, 5);
    ASSERT_TRUE(Combo->GetDroppedDown());
    TComboListBox* list = Combo->GetDropList();
    const Integer h = list->GetItemHeight();
    // A y just past one item height falls on the second item. Moving over it marks it without a
    // button being pressed; the click below makes the choice.
    SendMouse(list, WM_MOUSEMOVE, 5, h + 2);
    EXPECT_EQ(list->GetItemIndex(), 1);
    ClickAt(list, 5, h + 2);
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_TRUE(Combo->Focused());
    EXPECT_EQ(Combo->GetText(), "Descending");
    // Leaving the box closes its list without choosing.
    ClickAt(Combo, x, 5);
    Probe->SetFocus();
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_EQ(Combo->GetText(), "Descending");
}

TEST_F(ComboFixture, TypedTextPicksTheItemItNamesAndAListOnlyComboTakesNoTyping) {
    // The literal ends with a zero character, which the loop visits too and the test on ch leaves
    // out.
    for (TKeyChar ch : U"None") if (ch) SendMessage(Combo->GetHandle(), WM_CHAR, ch, 1);
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    SendMessage(Combo->GetHandle(), WM_CHAR, U'!', 1);
    // "None!" matches no item, so the choice made by typing is dropped again.
    EXPECT_EQ(Combo->GetItemIndex(), -1);
    Combo->SetStyle(csDropDownList);
    Combo->SetItemIndex(1);
    SendMessage(Combo->GetHandle(), WM_CHAR, U'x', 1);
    EXPECT_EQ(Combo->GetText(), "Descending");
    // Removes the item behind the chosen one first, so index 1 still means "Descending" when the
    // next line deletes it and the choice is lost.
    Combo->GetItems()->Delete(2);
    Combo->GetItems()->Delete(1);
    EXPECT_EQ(Combo->GetItemIndex(), -1);
}

}  // namespace
}  // namespace vesk::test
