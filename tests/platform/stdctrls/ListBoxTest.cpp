// List boxes and check list boxes: items and what follows them, selection by mouse and keys,
// hit testing, scrolling, owner drawing, check marks.
#include <gtest/gtest.h>

#include "tests/platform/stdctrls/StdCtrlsKit.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {
namespace {

// Drives plain and check list boxes with mouse, key and scroll messages and with direct calls,
// then reads back selection, top item, check states, draw calls and pixels. The fixture is a
// template, so one set of twelve items serves both list classes. SetUp needs the base SetUp first,
// because that supplies the form. H is read once after the items are added, so RowY no longer fits
// once a test changes the item height. RowY also counts from the current top item, so call it
// after any scrolling.
template <typename L>
struct ListFixtureOf : ControlsFixture {
    L* List = nullptr;
    Integer H = 0;
    int Clicks = 0;
    void SetUp() override {
        ControlsFixture::SetUp();
        List = new L(Form);
        List->SetParent(Form);
        List->SetBounds(10, 120, 150, 100);
        for (const char* s : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
                              "juliet", "kilo", "lima"})
            List->GetItems()->Add(s);
        List->OnClick = [this](TObject*) { ++Clicks; };
        H = List->GetItemHeight();
        Idle();
    }
    // A point inside the row of item i as the list shows it now.
    Integer RowY(Integer i) const { return (i - List->GetTopIndex()) * H + H / 2; }
    // Asks item by item in index order, so the result is ascending whatever order the items were
    // selected in and can be compared with a plain literal.
    std::vector<Integer> SelectedItems() const {
        std::vector<Integer> v;
        for (Integer i = 0; i < List->GetCount(); ++i)
            if (List->GetSelected(i)) v.push_back(i);
        return v;
    }
};
using ListFixture = ListFixtureOf<TListBox>;
using CheckListFixture = ListFixtureOf<TCheckListBox>;

TEST_F(ListFixture, TheSelectionAndItsObjectFollowTheItemWhenItemsChange) {
    // The list only holds the address of this local. The item carrying it is deleted below, before
    // the test ends.
    TObject tag;
    List->GetItems()->PutObject(2, &tag);
    List->SetItemIndex(2);
    // An insert above the selected row pushes "charlie" from 2 to 3, and the index goes with it.
    List->GetItems()->Insert(0, "zulu");
    EXPECT_EQ(List->GetItemIndex(), 3);
    List->GetItems()->Move(3, 0);
    EXPECT_EQ(List->GetItemIndex(), 0);
    EXPECT_EQ(List->GetItems()->GetObject(0), &tag);
    // Exchange swaps rows 0 and 5, so "charlie" lands on 5 and the selection goes there instead of
    // staying on row 0.
    List->GetItems()->Exchange(0, 5);
    EXPECT_EQ(List->GetItemIndex(), 5);
    List->GetItems()->Delete(0);
    EXPECT_EQ(List->GetItemIndex(), 4);
    EXPECT_EQ(List->GetItems()->Get(4), "charlie");
    // Deleting the selected item itself leaves nothing selected; the selection does not pass to a
    // neighbour.
    List->GetItems()->Delete(4);
    EXPECT_EQ(List->GetItemIndex(), -1);
    // An index past the end means no selection here, while SetSelected throws for the same number.
    List->SetItemIndex(99);
    EXPECT_EQ(List->GetItemIndex(), -1);
    EXPECT_THROW(List->SetSelected(99, true), EListError);
    List->GetItems()->Clear();
    EXPECT_EQ(List->GetTopIndex(), 0);
}

TEST_F(ListFixture, ItemAtPosFindsTheRowUnderAPointBelowTheTopItem) {
    const Integer rows = List->VisibleRows();
    // The scrolling below needs more items than fit on one page, otherwise the top index could not
    // leave 0.
    ASSERT_LT(rows, List->GetCount());
    List->SetTopIndex(2);
    EXPECT_EQ(List->ItemAtPos({5, 0}, true), 2);
    // Two full rows below top item 2 gives item 4; the extra pixel puts the point inside that row,
    // not on its edge.
    EXPECT_EQ(List->ItemAtPos({5, H * 2 + 1}, true), 4);
    EXPECT_EQ(List->ItemAtPos({-1, 5}, true), -1);
    // The second argument picks the answer for a miss: -1 when true, the item count when false.
    EXPECT_EQ(List->ItemAtPos({-1, 5}, false), List->GetCount());
    // Two items fit on the page, so the top falls from 2 back to 0, and y = 3 * H lies below the
    // last row.
    List->GetItems()->SetStrings({"one", "two"});
    EXPECT_EQ(List->GetTopIndex(), 0);
    EXPECT_EQ(List->ItemAtPos({5, H * 3}, true), -1);
    EXPECT_EQ(List->ItemAtPos({5, H * 3}, false), 2);
}

TEST_F(ListFixture, TheTopIndexKeepsTheLastPageFullAndTheScrollBarFollows) {
    const Integer rows = List->VisibleRows();
    List->SetTopIndex(100);
    // The request for 100 is cut to the last top index that still fills the page: with 7 visible
    // rows, 12 - 7 = 5.
    EXPECT_EQ(List->GetTopIndex(), List->GetCount() - rows);
    EXPECT_EQ(GetScrollPos(List->GetHandle(), SB_VERT), List->GetTopIndex());
    SendMessage(List->GetHandle(), WM_VSCROLL, MakeScrollWParam(SB_TOP), 0);
    EXPECT_EQ(List->GetTopIndex(), 0);
    SendMessage(List->GetHandle(), WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN), 0);
    EXPECT_EQ(List->GetTopIndex(), 1);
    // Moving the focus with the keyboard scrolls it into view.
    List->SetFocus();
    Press(List, VK_END);
    EXPECT_EQ(List->GetItemIndex(), List->GetCount() - 1);
    EXPECT_EQ(List->GetTopIndex(), List->GetCount() - rows);
    Press(List, VK_HOME);
    EXPECT_EQ(List->GetTopIndex(), 0);
}

TEST_F(ListFixture, ClicksAndKeysSelectOneItemAndReportEachChange) {
    ClickAt(List, 5, RowY(3));
    EXPECT_EQ(List->GetItemIndex(), 3);
    EXPECT_TRUE(List->Focused());
    EXPECT_EQ(Clicks, 1);
    Press(List, VK_DOWN);
    Press(List, VK_DOWN);
    Press(List, VK_UP);
    // From 3 the keys go to 4, 5 and back to 4. Each move reports once, so with the mouse click
    // the count is 4.
    EXPECT_EQ(List->GetItemIndex(), 4);
    EXPECT_EQ(SelectedItems(), (std::vector<Integer>{4}));
    EXPECT_EQ(Clicks, 4);
    // A typed letter goes to the next item starting with it.
    Press(List, 'G', {}, U'g');
    // The search starts from "echo" at 4 and passes "foxtrot" to reach "golf" at 6.
    EXPECT_EQ(List->GetItemIndex(), 6);
    // A handler that eats the key stops the list's own handling.
    List->OnKeyDown = [](TObject*, Word& k, TShiftState) { k = 0; };
    Press(List, VK_DOWN);
    EXPECT_EQ(List->GetItemIndex(), 6);
}

TEST_F(ListFixture, MultiSelectionExtendsWithShiftAndTogglesWithCtrl) {
    List->SetMultiSelect(true);
    // The steps build on each other, so their order matters. The click on 1 sets the anchor, and
    // both shift clicks measure from it. The ctrl clicks on 5 move the anchor there, so ctrl+shift
    // on 3 adds 3 to 5 to the {1, 2} already selected.
    struct Step {
        const char* what;
        Integer item;
        TShiftState shift;
        std::vector<Integer> selected;
    } steps[] = {
        {"plain click", 1, {}, {1}},
        {"shift extends from the anchor", 4, {ssShift}, {1, 2, 3, 4}},
        {"shift again replaces the range", 2, {ssShift}, {1, 2}},
        {"ctrl toggles one on", 5, {ssCtrl}, {1, 2, 5}},
        {"ctrl toggles it off again", 5, {ssCtrl}, {1, 2}},
        {"ctrl+shift adds a range from the new anchor", 3, {ssCtrl, ssShift}, {1, 2, 3, 4, 5}},
        {"plain click selects one", 0, {}, {0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ClickAt(List, 5, RowY(s.item), s.shift);
        EXPECT_EQ(SelectedItems(), s.selected);
        // The focused item follows every click, even the ctrl click that takes 5 out of the
        // selection.
        EXPECT_EQ(List->GetItemIndex(), s.item);
    }
    EXPECT_EQ(List->GetSelCount(), 1);
    Press(List, VK_DOWN, {ssShift});
    Press(List, VK_DOWN, {ssShift});
    EXPECT_EQ(SelectedItems(), (std::vector<Integer>{0, 1, 2}));
    Press(List, VK_DOWN, {ssCtrl});  // the focus moves alone
    // Toggles the focused item 3 on and keeps 0 to 2, because Ctrl is held.
    Press(List, VK_SPACE, {ssCtrl});
    EXPECT_EQ(SelectedItems(), (std::vector<Integer>{0, 1, 2, 3}));
    // Items 0 to 3 go, which brings "echo", formerly item 4, to the front.
    List->DeleteSelected();
    EXPECT_EQ(List->GetItems()->Get(0), "echo");
    List->SelectAll();
    EXPECT_EQ(List->GetSelCount(), List->GetCount());
}

TEST_F(ListFixture, DraggingTheMouseMovesTheSelectionAlong) {
    SendMouse(List, WM_LBUTTONDOWN, 5, RowY(1), MK_LBUTTON);
    SendMouse(List, WM_MOUSEMOVE, 5, RowY(3), MK_LBUTTON);
    SendMouse(List, WM_LBUTTONUP, 5, RowY(3));
    EXPECT_EQ(List->GetItemIndex(), 3);
    SendMouse(List, WM_MOUSEMOVE, 5, RowY(5));  // button up: nothing follows
    EXPECT_EQ(List->GetItemIndex(), 3);
}

TEST_F(ListFixture, OwnerDrawnListsDrawTheVisibleItemsWithTheirStates) {
    List->SetStyle(lbOwnerDrawFixed);
    List->SetItemHeight(20);
    List->SetMultiSelect(true);
    List->SetSelected(1, true);
    List->SetFocus();
    // With multiple selection this moves only the focus, so item 1 stays selected without focus
    // and item 2 has focus without being selected. The state checks below rely on that difference.
    List->SetItemIndex(2);
    List->SetTopIndex(1);
    std::vector<std::pair<Integer, TOwnerDrawState>> drawn;
    List->OnDrawItem = [&](TWinControl*, Integer i, TRect r, TOwnerDrawState s) {
        EXPECT_EQ(r.Height(), 20);
        // Rectangles are relative to the top item 1, so item 3 is drawn at 40.
        EXPECT_EQ(r.Top, (i - 1) * 20);
        drawn.push_back({i, s});
    };
    List->Invalidate();
    Idle();
    // Rounds up so that a partly visible last row counts: a client height of 96 gives 115 / 20 = 5
    // rows.
    const Integer rows = (List->GetClientHeight() + 19) / 20;
    ASSERT_EQ(static_cast<Integer>(drawn.size()), rows);
    EXPECT_EQ(drawn[0].first, 1);
    EXPECT_TRUE(drawn[0].second.Contains(odSelected));
    EXPECT_FALSE(drawn[0].second.Contains(odFocused));
    EXPECT_TRUE(drawn[1].second.Contains(odFocused));
    EXPECT_FALSE(drawn[1].second.Contains(odSelected));
    // With 20 pixel rows, y = 45 is in the third visible row, which is item 1 + 2 = 3.
    EXPECT_EQ(List->ItemAtPos({5, 45}, true), 3);
}

TEST_F(ListFixture, SortedListsInsertInOrder) {
    List->GetItems()->SetStrings({"pear", "Apple", "fig"});
    List->SetItemIndex(0);
    // Sorting rearranges the items already present; "pear" goes from 0 to 2 and takes the
    // selection along.
    List->SetSorted(true);
    EXPECT_EQ(List->GetItems()->ToVector(), (std::vector<String>{"Apple", "fig", "pear"}));
    EXPECT_EQ(List->GetItemIndex(), 2);
    List->GetItems()->Add("banana");
    EXPECT_EQ(List->GetItems()->Get(1), "banana");
}

TEST_F(CheckListFixture, AClickOnTheBoxOrSpaceTogglesTheCheckAndClicksElsewhereOnlySelect) {
    int checks = 0;
    List->OnClickCheck = [&](TObject*) { ++checks; };
    // x = 40 is past the check box and x = 3 is inside it, so only the later clicks toggle.
    ClickAt(List, 40, RowY(2));
    EXPECT_EQ(List->GetItemIndex(), 2);
    EXPECT_FALSE(List->GetChecked(2));
    ClickAt(List, 3, RowY(2));
    EXPECT_TRUE(List->GetChecked(2));
    ClickAt(List, 3, RowY(4));
    EXPECT_TRUE(List->GetChecked(4));
    EXPECT_EQ(List->GetItemIndex(), 4);
    // A quick second click arrives as a double click and still toggles.
    SendMouse(List, WM_LBUTTONDBLCLK, 3, RowY(4), MK_LBUTTON);
    SendMouse(List, WM_LBUTTONUP, 3, RowY(4));
    EXPECT_FALSE(List->GetChecked(4));
    Press(List, VK_SPACE, {}, U' ');
    EXPECT_TRUE(List->GetChecked(4));
    // Two clicks on boxes, the double click and the space key make four; the click on the text
    // reported none.
    EXPECT_EQ(checks, 4);
    // Setting a check by code raises nothing.
    List->SetChecked(0, true);
    EXPECT_EQ(checks, 4);
}

TEST_F(CheckListFixture, GrayedStatesDisabledItemsAndChecksTravelWithTheirItems) {
    List->SetAllowGrayed(true);
    List->SetFocus();
    List->SetItemIndex(1);
    std::vector<TCheckBoxState> seen;
    // Three presses run through the whole cycle from unchecked, with grayed coming before checked.
    for (int i = 0; i < 3; ++i) {
        Press(List, VK_SPACE, {}, U' ');
        seen.push_back(List->GetState(1));
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    List->SetItemEnabled(3, false);
    ClickAt(List, 3, RowY(3));
    EXPECT_FALSE(List->GetChecked(3));
    List->SetChecked(0, true);
    // The check of "alpha" goes from 0 to 5 and items 1 to 5 each move up one row, so the disabled
    // "delta" is now at 2.
    List->GetItems()->Move(0, 5);
    EXPECT_TRUE(List->GetChecked(5));
    EXPECT_FALSE(List->GetChecked(0));
    EXPECT_FALSE(List->GetItemEnabled(2));  // "delta" moved up with its state
    List->GetItems()->Insert(0, "new");
    EXPECT_TRUE(List->GetChecked(6));
    EXPECT_FALSE(List->GetChecked(0));
}

TEST_F(CheckListFixture, CheckedItemsShowTheirMarkAndTheSelectionItsHighlight) {
    List->SetChecked(0, true);
    List->SetItemIndex(1);
    List->SetColor(clWhite);
    TBitmap bmp;
    bmp.GetImage() = Render(List);
    // The unchecked sample is row 2, not row 1, because row 1 is selected and painted in the
    // highlight colours.
    const TRect box0(0, 0, List->GetCheckWidth(), H), box1(0, H * 2, List->GetCheckWidth(), H * 3);
    EXPECT_GT(CountPixels(bmp, clWindowText, box0), 5);
    EXPECT_EQ(CountPixels(bmp, clWindowText, box1), 0);
    const TRect text1(List->GetCheckWidth() + 1, H, 100, H * 2);
    // The item's text covers part of the highlight, so the test asks for more than half of the
    // area and not all of it.
    EXPECT_GT(CountPixels(bmp, clHighlight, text1), text1.Width() * text1.Height() / 2);
    EXPECT_EQ(CountPixels(bmp, clHighlight, TRect(List->GetCheckWidth() + 1, 0, 100, H)), 0);
}

}  // namespace
}  // namespace vesk::test
