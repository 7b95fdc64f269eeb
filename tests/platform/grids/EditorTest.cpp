// The in-place editor cycle: when it shows, the text going in and out, the pick list and the
// ellipsis button.
#include "GridTestKit.h"

#include "platform/grids/NativeLineEdit.h"
#include "platform/rtl/ScopeExit.h"

namespace vesk::gridtest {
namespace {

// Puts the base fixture's grid into editing mode with text in two neighbouring cells, (1, 1) and
// (2, 1). The tests drive it through Key and Char, which look up the focused window on each call,
// so the same calls reach the grid before the editor opens and the editor afterwards.
class Editor : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Grid->SetOptions(Grid->GetOptions() + goEditing);
        Grid->SetCells(1, 1, "alpha");
        Grid->SetCells(2, 1, "beta");
    }
    TInplaceEdit* Edit() { return Grid->GetInplaceEditor(); }
    bool EditorShowing() { return Edit() && Edit()->GetVisible(); }
};

TEST_F(Editor, F2ShowsTheEditorOverTheCurrentCellWithItsText) {
    EXPECT_FALSE(EditorShowing());
    Key(VK_F2);
    ASSERT_TRUE(EditorShowing());
    EXPECT_TRUE(Grid->GetEditorMode());
    EXPECT_EQ(Edit()->GetBoundsRect(), Grid->CellRect(1, 1));
    EXPECT_EQ(Edit()->GetText(), "alpha");
    EXPECT_EQ(GetFocus(), Edit()->GetHandle());
    EXPECT_EQ(Edit()->NativeEdit() != nullptr, NativeEditing());
    // F2 puts the caret at the end instead of selecting everything.
    EXPECT_EQ(Edit()->GetSelLength(), 0);
    EXPECT_EQ(Edit()->GetSelStart(), 5);
}

// The self-drawn editor puts its text at the side its alignment asks for.
TEST_F(Editor, TheTextFollowsTheAlignment) {
    if (NativeEditing()) GTEST_SKIP() << "the native editor draws its own text";
    Key(VK_F2);
    ASSERT_TRUE(EditorShowing());
    Integer inkLeft[2];
    for (int right = 0; right < 2; ++right) {
        Edit()->SetAlignment(right ? taRightJustify : taLeftJustify);
        // Paints the new alignment now, so that the back buffer read below does not still hold the
        // previous one.
        Edit()->Update();
        TCanvas canvas(GetBackBuffer(Edit()->GetHandle()));
        // The scan starts from the right edge and keeps the smallest x whose red, green and blue
        // add up to less than 300: black gives 0 and counts, white gives 765 and does not.
        inkLeft[right] = Edit()->GetWidth();
        for (Integer y = 0; y < Edit()->GetHeight(); ++y)
            for (Integer x = 0; x < Edit()->GetWidth(); ++x)
                if (const TColorRef c = ColorToRGB(canvas.GetPixel(x, y)); GetRValue(c) + GetGValue(c) + GetBValue(c) < 300)
                    inkLeft[right] = std::min(inkLeft[right], x);
    }
    const Integer textWidth = Edit()->GetCanvas()->TextWidth("alpha");
    EXPECT_LE(inkLeft[0], 4);
    // A lower bound with six pixels of slack: in a 64-pixel editor a text 30 pixels wide has to
    // start at x = 28 or further right.
    EXPECT_GE(inkLeft[1], Edit()->GetWidth() - textWidth - 6);
}

TEST_F(Editor, NoEditorWithoutEditingOrWithRowSelect) {
    Grid->SetOptions(Grid->GetOptions() - goEditing);
    Key(VK_F2);
    Char(U'x');
    EXPECT_FALSE(EditorShowing());
    // Editing is allowed again here, so it is goRowSelect that keeps the editor away.
    Grid->SetOptions(Grid->GetOptions() + goEditing + goRowSelect);
    Key(VK_F2);
    EXPECT_FALSE(EditorShowing());
    EXPECT_EQ(Grid->GetCells(1, 1), "alpha");
}

TEST_F(Editor, AClickOnTheCurrentCellShowsTheEditorAndOneElsewhereMovesTheCell) {
    Click(80, 30);  // cell (1, 1), the current one
    ASSERT_TRUE(EditorShowing());
    Click(150, 30);  // cell (2, 1)
    EXPECT_FALSE(EditorShowing());
    EXPECT_EQ(Grid->GetCol(), 2);
    Click(150, 30);
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(Edit()->GetText(), "beta");
}

TEST_F(Editor, TypingOpensTheEditorAndReplacesTheText) {
    // Nothing is open yet, so this character goes to the grid, which opens the editor with it in
    // place of "alpha". The y then finds the editor focused and is added behind it, giving "xy".
    Char(U'x');
    ASSERT_TRUE(EditorShowing());
    Char(U'y');
    EXPECT_EQ(Edit()->GetText(), "xy");
    // The grid hears of every change, for the cell the editor was filled for.
    ASSERT_FALSE(Grid->EditTextsSet.empty());
    EXPECT_EQ(Grid->EditTextsSet.back().first, TGridCoord(1, 1));
    EXPECT_EQ(Grid->GetCells(1, 1), "xy");
}

TEST_F(Editor, EnterTogglesTheEditorAndLeavesTheTextInTheCell) {
    Key(VK_F2);
    // F2 left the caret behind the last letter, so this appends. The Enter after it goes to the
    // editor and hands the focus back, which lets the second Enter reach the grid and open the
    // editor again.
    Char(U'!');
    Char(U'\r');
    EXPECT_FALSE(EditorShowing());
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(1, 1), "alpha!");
    EXPECT_EQ(GetFocus(), Grid->GetHandle());
    Char(U'\r');
    EXPECT_TRUE(EditorShowing());
}

TEST_F(Editor, CursorKeysLeaveTheCellAndTheEditorFollows) {
    // This option shows the editor without F2 and keeps it open from cell to cell, where otherwise
    // a move ends editor mode.
    Grid->SetOptions(Grid->GetOptions() + goAlwaysShowEditor);
    ASSERT_TRUE(EditorShowing());
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 2);
    EXPECT_EQ(Edit()->GetBoundsRect(), Grid->CellRect(1, 2));
    // With the whole text selected Right leaves the cell.
    Key(VK_UP);
    Key(VK_RIGHT);
    EXPECT_EQ(Grid->GetCol(), 2);
    EXPECT_EQ(Edit()->GetText(), "beta");
}

TEST_F(Editor, TheEditorFollowsItsCellThroughScrolling) {
    Grid->SetRowCount(20);
    Grid->SetColCount(10);
    Key(VK_F2);
    Grid->SetLeftCol(2);  // the cell leaves the view: so does the editor
    EXPECT_FALSE(EditorShowing());
    // Scrolling only hides the editor. Editor mode stays on, which is why scrolling back is enough
    // to show it again without a key.
    EXPECT_TRUE(Grid->GetEditorMode());
    Grid->SetLeftCol(1);
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(Edit()->GetBoundsRect(), Grid->CellRect(1, 1));
    Key(VK_DOWN);
    // The move down ended editor mode, so F2 is needed to open the editor on row 2, whose top is
    // at 2 × 25 = 50.
    Key(VK_F2);
    EXPECT_EQ(Edit()->GetBoundsRect().Top, 50);
    Grid->SetTopRow(2);  // row 2 stays in view, one row higher
    EXPECT_TRUE(EditorShowing());
    EXPECT_EQ(Edit()->GetBoundsRect(), Grid->CellRect(1, 2));
    EXPECT_EQ(Edit()->GetBoundsRect().Top, 25);
}

TEST_F(Editor, APressInTheTextPlacesTheCaret) {
    if (NativeEditing()) GTEST_SKIP() << "the native line edit places its own caret";
    Key(VK_F2);
    SendTo(Edit(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 5));
    SendTo(Edit(), WM_LBUTTONUP, 0, MakeLParam(3, 5));
    // F2 had put the caret at 5, so a 0 here comes from the press. The next character confirms it
    // by landing before the first letter.
    EXPECT_EQ(Edit()->GetSelStart(), 0);
    Char(U'>');
    EXPECT_EQ(Edit()->GetText(), ">alpha");
}

TEST_F(Editor, BackspaceAndDeleteEditTheText) {
    Key(VK_F2);
    Char(8);
    EXPECT_EQ(Edit()->GetText(), "alph");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Edit()->GetText(), "lph");
}

TEST_F(Editor, TheLimitAndAcceptedKeysComeFromTheGrid) {
    class TLimitedGrid : public TRecordingGrid {
    public:
        using TRecordingGrid::TRecordingGrid;

    protected:
        Integer GetEditLimit() override { return 3; }
        bool CanEditAcceptKey(TKeyChar Key) override { return Key >= U'0' && Key <= U'9'; }
    };
    auto* grid = new TLimitedGrid(Form);
    grid->SetParent(Form);
    grid->SetBounds(0, 0, Width, Height);
    grid->SetOptions(grid->GetOptions() + goEditing);
    grid->SetFocus();
    // The 1 opens the editor from the grid, the a is refused, 2 and 3 fill the limit of three, and
    // 4 and 5 no longer fit. Key and Char only know the fixture's own Grid, so the target is
    // chosen by hand for each character.
    for (TKeyChar c : std::u32string(U"1a2345")) {
        TWinControl* target = grid->GetInplaceEditor() && grid->GetEditorMode()
                                  ? static_cast<TWinControl*>(grid->GetInplaceEditor())
                                  : static_cast<TWinControl*>(grid);
        SendTo(target, WM_CHAR, c);
        Process();
    }
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "123");
}

TEST_F(Editor, MovingToAnotherCellEndsEditorMode) {
    Key(VK_F2);
    Grid->SetRow(3);
    EXPECT_FALSE(EditorShowing());
    EXPECT_FALSE(Grid->GetEditorMode());
}

// A native editor that records what the in-place editor asks of it.
class TFakeNative : public TNativeLineEdit {
public:
    String Text;
    std::vector<Word> Applied;
    std::vector<String> Inserted;
    String GetText() const override { return Text; }
    void SetText(const String& T) override { Text = T; }
    void SetInputMask(const String&) override {}
    void SetMaxLength(Integer) override {}
    void SetReadOnly(bool) override {}
    void SetSelection(Integer, Integer) override {}
    Integer GetSelStart() const override { return 0; }
    Integer GetSelLength() const override { return 0; }
    // Only notes the key and leaves the text alone, so that a typed letter can show up in the text
    // through Insert but not through its key.
    void ApplyKey(Word VKey, TShiftState) override { Applied.push_back(VKey); }
    // Appends whatever the caret or selection, which this fake does not track: "alpha" and "x"
    // give "alphax".
    void Insert(const String& T) override {
        Inserted.push_back(T);
        Text += T;
    }
    void Backspace() override {}
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}
    void SetTextRect(const TRect&) override {}
    void SetFont(TFont*) override {}
    void SetColors(Integer, Integer) override {}
    void SetAlignment(TAlignment) override {}
    void SetFocus() override {}
};

TEST_F(Editor, ANativeEditorGetsWhatKeyDownAndKeyPressLetThrough) {
    TFakeNative* fake = nullptr;
    TNativeLineEditEvents events;
    // The factory hands ownership to its caller and keeps a plain pointer for looking inside. The
    // events it is given are kept as well, so that the test can play the native control and report
    // keys and edits itself. It must be installed before F2, because showing the editor is what
    // calls it.
    auto previous = SetNativeLineEditFactory([&](HWND, TNativeLineEditEvents e) -> std::unique_ptr<TNativeLineEdit> {
        auto f = std::make_unique<TFakeNative>();
        fake = f.get();
        events = std::move(e);
        return f;
    });
    // Runs on an early return from a failed ASSERT too. The factory holds references to this
    // test's locals and must not outlive them.
    auto restore = ScopeExit([&] { SetNativeLineEditFactory(std::move(previous)); });
    Key(VK_F2);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->Text, "alpha");
    // A letter: its key is no editing key, its character is typed once.
    events.Key('X', {}, "x");
    EXPECT_EQ(fake->Applied, std::vector<Word>{'X'});
    EXPECT_EQ(fake->Inserted, std::vector<String>{"x"});
    EXPECT_EQ(Edit()->GetText(), "alphax");
    EXPECT_EQ(Grid->GetCells(1, 1), "alphax");
    // Its own edits reach the grid too.
    fake->Text = "pasted";
    events.TextEdited();
    EXPECT_EQ(Grid->GetCells(1, 1), "pasted");
    // A key the grid takes never reaches the native editor.
    events.Key(VK_DOWN, {}, "");
    EXPECT_EQ(Grid->GetRow(), 2);
    EXPECT_EQ(fake->Applied.size(), 1u);
}

// Opens a list editor with three items on (1, 1). UseListEditor has to be set before F2, as
// CreateEditor reads it when the editor is made, and the item handler can be attached only after
// F2, when the editor exists. The handler counts its calls in ItemRequests.
class ListEditor : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        Grid->UseListEditor = true;
        Grid->EditStyle = esPickList;
        Key(VK_F2);
        List()->OnGetPickListItems = [this](Integer, Integer, TStrings* Items) {
            ++ItemRequests;
            Items->SetStrings({"red", "green", "blue"});
        };
    }
    TInplaceEditList* List() { return static_cast<TInplaceEditList*>(Grid->GetInplaceEditor()); }
    int ItemRequests = 0;
};

TEST_F(ListEditor, AltDownDropsTheListAndEnterTakesTheItem) {
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetActiveList(), List()->GetPickList());
    Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(List()->GetListVisible());
    EXPECT_EQ(ItemRequests, 1);
    TPopupListbox* pick = List()->GetPickList();
    EXPECT_TRUE(pick->GetVisible());
    EXPECT_EQ(pick->GetItems()->GetCount(), 3);
    EXPECT_EQ(pick->GetItemIndex(), -1);  // "alpha" is no item
    // Keys go to the list while it is open.
    Key(VK_DOWN);
    // From no item, -1, the first Down goes to "red" at 0 and this one to "green" at 1.
    Key(VK_DOWN);
    EXPECT_EQ(pick->GetItemIndex(), 1);
    Key(VK_RETURN);
    EXPECT_FALSE(List()->GetListVisible());
    EXPECT_FALSE(pick->GetVisible());
    EXPECT_EQ(List()->GetText(), "green");
    EXPECT_EQ(Grid->GetCells(1, 1), "green");
    EXPECT_TRUE(Grid->GetEditorMode());  // the Enter closed the list only
}

TEST_F(ListEditor, EscapeClosesWithoutTakingAndTheItemsAreAskedForOnce) {
    Key(VK_DOWN, {ssAlt});
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_FALSE(List()->GetListVisible());
    EXPECT_EQ(List()->GetText(), "alpha");
    Key(VK_DOWN, {ssAlt});
    EXPECT_EQ(ItemRequests, 1);
}

TEST_F(ListEditor, TheButtonDropsTheListAndAClickInTheListChooses) {
    const TRect button = List()->ButtonRect();
    ASSERT_EQ(button.Width(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(List()->OverButton(TPoint(button.Left + 2, 5)));
    SendTo(List(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(button.Left + 2, 5));
    SendTo(List(), WM_LBUTTONUP, 0, MakeLParam(button.Left + 2, 5));
    ASSERT_TRUE(List()->GetListVisible());
    TPopupListbox* pick = List()->GetPickList();
    // The list opens right under the editor.
    EXPECT_EQ(GetWindowRect(pick->GetHandle()).Top, List()->ClientToScreen(TPoint(0, List()->GetHeight())).Y);
    const TRect blue = pick->ItemRect(2);
    SendTo(pick, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, blue.Top + 2));
    SendTo(pick, WM_LBUTTONUP, 0, MakeLParam(5, blue.Top + 2));
    EXPECT_FALSE(List()->GetListVisible());
    EXPECT_EQ(Grid->GetCells(1, 1), "blue");
}

TEST_F(ListEditor, AnOpenListClosesWhenTheEditorMovesOrGoes) {
    Grid->SetRowCount(20);
    Grid->SetColCount(10);
    Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(List()->GetListVisible());
    MouseUp(250, 150);  // the grid places its editor again, where it is: the list stays
    EXPECT_TRUE(List()->GetListVisible());
    // Column 1 now starts at 40 + 1 = 41 instead of 65.
    Grid->SetColWidths(0, 40);  // the cell, and the editor with it, moves left
    EXPECT_FALSE(List()->GetListVisible());
    EXPECT_FALSE(List()->GetPickList()->GetVisible());
    Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(List()->GetListVisible());
    Grid->SetRow(4);  // the editor hides
    EXPECT_FALSE(List()->GetListVisible());
    Key(VK_F2);
    Key(VK_DOWN, {ssAlt});
    EXPECT_TRUE(List()->GetListVisible());  // and opens again
}

TEST_F(ListEditor, AGridFreedWhileItsListIsOpenTakesEditorAndListWithIt) {
    Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(List()->GetListVisible());
    Grid->Free();
    // Cleared at once so that nothing reaches the freed grid through it; TearDown needs only the
    // form. Process then delivers what is still queued, with the grid's windows already gone.
    Grid = nullptr;
    Process();
    EXPECT_EQ(Form->GetControlCount(), 0);
}

TEST_F(ListEditor, EllipsisButtonRaisesTheEventOnRelease) {
    Grid->EditStyle = esEllipsis;
    // SetUp opened the editor in pick-list style, so it has to be made to ask the grid for the
    // style again.
    Grid->InvalidateEditor();
    ASSERT_EQ(List()->GetEditStyle(), esEllipsis);
    EXPECT_EQ(List()->GetActiveList(), nullptr);
    int clicks = 0;
    TObject* sender = nullptr;
    List()->OnEditButtonClick = [&](TObject* s) {
        ++clicks;
        sender = s;
    };
    const TRect button = List()->ButtonRect();
    SendTo(List(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(button.Left + 2, 5));
    EXPECT_TRUE(List()->GetPressed());
    EXPECT_EQ(clicks, 0);
    SendTo(List(), WM_LBUTTONUP, 0, MakeLParam(button.Left + 2, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, Grid);
    // Released away from the button: no click.
    SendTo(List(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(button.Left + 2, 5));
    // Takes the mouse off the ellipsis button while it is still held, so that the release lands
    // near the editor's left edge.
    SendTo(List(), WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(2, 5));
    SendTo(List(), WM_LBUTTONUP, 0, MakeLParam(2, 5));
    EXPECT_EQ(clicks, 1);
    // Ctrl+Enter is the keyboard's click.
    Key(VK_RETURN, {ssCtrl});
    EXPECT_EQ(clicks, 2);
    // Unlike a plain Enter, which closes the editor, the one with Ctrl leaves editor mode on.
    EXPECT_TRUE(Grid->GetEditorMode());
}

}  // namespace
}  // namespace vesk::gridtest
