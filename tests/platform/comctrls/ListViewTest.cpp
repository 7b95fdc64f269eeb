// The report-style list view: selection and its notifications, focus, hit testing with and
// without row selection, keys, hot tracking, batched updates.
#include <gtest/gtest.h>

#include "platform/comctrls/ComCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/stdctrls/StdCtrlsKit.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {
namespace {

// Counts its paints, so that batched updates can be seen.
class TCountingListView : public TListView {
public:
    using TListView::TListView;
    // Earlier painting counts too, so a test sets this to zero before the changes it measures.
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TListView::Paint();
    }
};

// A report list of twenty items and two columns, with the selection notifications logged in
// Events. Tests aim the mouse with Y() and compare whole selections with Selected().
struct ListViewFixture : ControlsFixture {
    TCountingListView* View = nullptr;
    std::vector<std::pair<Integer, bool>> Events;  // item index, selected
    // Measured once in SetUp. Top still holds the header's height after a test hides the headers,
    // so Y() fits only while they show.
    Integer Row = 0, Top = 0;
    // Only the addresses matter: item i carries &Data[i], which identifies it even after its index
    // has changed.
    int Data[20] = {};
    void SetUp() override {
        ControlsFixture::SetUp();
        View = new TCountingListView(Form);
        View->SetParent(Form);
        View->SetBounds(10, 120, 200, 120);
        View->SetViewStyle(vsReport);
        View->GetColumns()->Add()->SetCaption("Name");
        // The fixed width decides what the tests hit: x = 20 and x = 50 fall in the caption
        // column, x = 120 and x = 150 beyond it.
        View->GetColumns()->GetItem(0)->SetWidth(100);
        View->GetColumns()->Add()->SetCaption("Kind");
        for (int i = 0; i < 20; ++i) {
            TListItem* item = View->GetItems()->Add();
            // Captions begin with the item's number, so typing 1 matches item 1 and items 10 to
            // 19.
            item->SetCaption(Format("%d - Column", i));
            item->GetSubItems()->Add("text");
            item->SetData(&Data[i]);
        }
        View->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
            Events.push_back({item->GetIndex(), selected});
        };
        Row = View->RowHeight();
        Top = View->HeaderHeight();
        Idle();
    }
    // Client y of the middle of row i, allowing for scrolling. With Top 20, Row 16 and top index
    // 0, item 3 gives 20 + 48 + 8 = 76; with top index 3 it gives 28. An item scrolled off above
    // gives a point over the header or higher, not over a row.
    Integer Y(Integer i) const { return Top + (i - View->GetTopIndex()) * Row + Row / 2; }
    // Reads the flag of each item in index order, so the result is ascending whatever the order of
    // selecting.
    std::vector<Integer> Selected() const {
        std::vector<Integer> v;
        for (Integer i = 0; i < View->GetItems()->GetCount(); ++i)
            if (View->GetItems()->GetItem(i)->GetSelected()) v.push_back(i);
        return v;
    }
};

TEST_F(ListViewFixture, SingleSelectionReportsTheItemLeftAndTheItemChosen) {
    ClickAt(View, 20, Y(1));
    ClickAt(View, 20, Y(3));
    // The first click reports one change because nothing was selected before. The second reports
    // the item left before the item chosen.
    EXPECT_EQ(Events, (std::vector<std::pair<Integer, bool>>{{1, true}, {1, false}, {3, true}}));
    EXPECT_EQ(View->GetSelected(), View->GetItems()->GetItem(3));
    EXPECT_EQ(View->GetItemFocused(), View->GetItems()->GetItem(3));
    EXPECT_EQ(View->GetSelected()->GetData(), &Data[3]);
    Events.clear();
    View->GetItems()->GetItem(5)->SetSelected(true);  // by code too, one at a time
    EXPECT_EQ(Events, (std::vector<std::pair<Integer, bool>>{{3, false}, {5, true}}));
    EXPECT_EQ(View->GetSelCount(), 1);
    // A click beside the items drops the selection.
    ClickAt(View, 20, Y(0) + Row * 30);
    EXPECT_EQ(View->GetSelected(), nullptr);
}

TEST_F(ListViewFixture, WithoutRowSelectOnlyTheCaptionColumnTakesClicks) {
    EXPECT_EQ(View->GetItemAt(120, Y(2)), nullptr);
    EXPECT_EQ(View->GetItemAt(50, Y(2)), View->GetItems()->GetItem(2));
    EXPECT_EQ(View->GetItemAt(50, Top - 1), nullptr);  // the header
    View->SetRowSelect(true);
    EXPECT_EQ(View->GetItemAt(120, Y(2)), View->GetItems()->GetItem(2));
    View->SetTopIndex(4);
    // One pixel below the header is the first visible row, which is item 4 after scrolling.
    EXPECT_EQ(View->GetItemAt(120, Top + 1), View->GetItems()->GetItem(4));
    EXPECT_EQ(View->GetTopItem(), View->GetItems()->GetItem(4));
    View->SetShowColumnHeaders(false);
    // With the header gone the rows start at the top of the client area, so y = 1 already hits the
    // first visible item.
    EXPECT_EQ(View->GetItemAt(120, 1), View->GetItems()->GetItem(4));
}

TEST_F(ListViewFixture, MultiSelectionByMouseAndKeysWithOneFocusedItem) {
    View->SetMultiSelect(true);
    ClickAt(View, 20, Y(2));
    ClickAt(View, 20, Y(5), {ssShift});
    EXPECT_EQ(Selected(), (std::vector<Integer>{2, 3, 4, 5}));
    // Ctrl takes item 3 out of the selection but still moves the focus there, and later Shift
    // ranges start from it.
    ClickAt(View, 20, Y(3), {ssCtrl});
    EXPECT_EQ(Selected(), (std::vector<Integer>{2, 4, 5}));
    EXPECT_EQ(View->GetItemFocused(), View->GetItems()->GetItem(3));
    int focused = 0;
    for (Integer i = 0; i < View->GetItems()->GetCount(); ++i) focused += View->GetItems()->GetItem(i)->GetFocused();
    EXPECT_EQ(focused, 1);
    // The range now runs from item 3, the last one clicked with Ctrl, to item 4. It replaces the
    // old selection, so 2 and 5 drop out.
    Press(View, VK_DOWN, {ssShift});
    EXPECT_EQ(Selected(), (std::vector<Integer>{3, 4}));
    Press(View, VK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<Integer>{5}));
    Press(View, VK_END);
    EXPECT_EQ(Selected(), (std::vector<Integer>{19}));
    // The list scrolls just far enough to show the last item at the bottom: with 5 visible rows
    // the top index would be 15.
    EXPECT_EQ(View->GetTopIndex(), 20 - View->VisibleRowCount());
    View->SelectAll();
    EXPECT_EQ(View->GetSelCount(), 20);
    // Leaving multiple selection reduces twenty selected items to one, item 19, where End had put
    // the focus.
    View->SetMultiSelect(false);
    EXPECT_EQ(Selected(), (std::vector<Integer>{19}));
}

TEST_F(ListViewFixture, AHandlerCanTakeTypedCharactersBeforeTheListSearchesByThem) {
    View->SetFocus();
    Press(View, '1', {}, U'1');
    EXPECT_EQ(View->GetItemIndex(), 1);
    // Repeating the character moves on to the next caption that starts with it. Were the two keys
    // joined into a search for 11, the result would be item 11, not 10.
    Press(View, '1', {}, U'1');
    EXPECT_EQ(View->GetItemIndex(), 10);
    // Setting the character to zero uses it up. Otherwise a third 1 would move on from item 10.
    View->OnKeyPress = [](TObject*, TKeyChar& k) { k = 0; };
    Press(View, '1', {}, U'1');
    EXPECT_EQ(View->GetItemIndex(), 10);
}

TEST_F(ListViewFixture, ItemsInsertedBeforeTheSelectionAndDeletedKeepTheirOwnState) {
    ClickAt(View, 20, Y(2));
    // Inserting at 0 pushes the selected item from index 2 to 3, which is why item 3 is the one
    // checked for having lost its selection.
    TListItem* moved = View->GetItems()->Insert(0);
    moved->SetData(&Data[7]);
    moved->SetSelected(true);
    moved->SetFocused(true);
    EXPECT_EQ(View->GetItems()->IndexOf(View->GetSelected()), 0);
    EXPECT_FALSE(View->GetItems()->GetItem(3)->GetSelected());
    std::vector<void*> deleted;
    // The item can still be read during this notification, so its data pointer can tell which one
    // is going.
    View->OnDeletion = [&](TObject*, TListItem* item) { deleted.push_back(item->GetData()); };
    Events.clear();
    View->GetItems()->Delete(0);
    EXPECT_EQ(deleted, (std::vector<void*>{&Data[7]}));
    // Deleting the selected item raises no selection event, and no neighbour takes the selection
    // over.
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(View->GetSelected(), nullptr);
    EXPECT_THROW(View->GetItems()->GetItem(99), EListError);
}

TEST_F(ListViewFixture, AnAutoSizedColumnTakesTheRestOfTheWidth) {
    View->GetColumns()->GetItem(1)->SetAutoSize(true);
    const Integer client = View->GetClientWidth();
    EXPECT_EQ(View->GetColumns()->GetItem(1)->GetWidth(), client - 100);
    View->GetColumns()->GetItem(0)->SetWidth(60);
    EXPECT_EQ(View->GetColumns()->GetItem(1)->GetWidth(), client - 60);
    // Setting a width by hand switches the automatic sizing off.
    View->GetColumns()->GetItem(1)->SetWidth(30);
    EXPECT_FALSE(View->GetColumns()->GetItem(1)->GetAutoSize());
}

TEST_F(ListViewFixture, HotTrackingFollowsTheMouseAndLeavesWithIt) {
    View->SetHotTrack(true);
    View->SetHotTrackStyles({htHandPoint});
    SendMouse(View, WM_MOUSEMOVE, 20, Y(4));
    EXPECT_EQ(View->GetHotItem(), View->GetItems()->GetItem(4));
    SendMouse(View, WM_MOUSEMOVE, 150, Y(4));
    EXPECT_EQ(View->GetHotItem(), nullptr);
    SendMouse(View, WM_MOUSEMOVE, 20, Y(5));
    View->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(View->GetHotItem(), nullptr);
}

TEST_F(ListViewFixture, ChangesBetweenBeginAndEndUpdateRepaintOnce) {
    // Uses up any painting still due from the setup, which would otherwise be counted below.
    Idle();
    View->Paints = 0;
    View->GetItems()->BeginUpdate();
    View->GetItems()->Clear();
    for (int i = 0; i < 50; ++i) View->GetItems()->Add()->SetCaption(IntToStr(i));
    // Gives the list a chance to paint in the middle of the batch; without this the zero below
    // would prove little.
    Idle();
    EXPECT_EQ(View->Paints, 0);
    View->GetItems()->EndUpdate();
    Idle();
    EXPECT_EQ(View->Paints, 1);
    EXPECT_EQ(View->GetItems()->GetCount(), 50);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(ListViewFixture, TheSelectionShowsWithoutTheFocusOnlyWhenNotHiddenAndHeadersTakeClicks) {
    View->SetRowSelect(true);
    View->GetItems()->GetItem(1)->SetSelected(true);
    const Integer y = Y(1);
    // Renders the list afresh on each call and reads one pixel in the second column. Subtracting
    // the Row / 2 that Y() added leads back to the top edge of row 1, and the 1 steps just inside
    // it.
    auto colour = [&] {
        TBitmap bmp;
        bmp.GetImage() = Render(View);
        return PixelAt(bmp, 120, y - Row / 2 + 1);
    };
    View->SetFocus();
    EXPECT_EQ(colour(), static_cast<TColor>(ColorToRGB(clHighlight)));
    Probe->SetFocus();
    // The item is still selected here; it is merely drawn like the rest of the list.
    EXPECT_EQ(colour(), static_cast<TColor>(ColorToRGB(View->GetColor())));
    View->SetHideSelection(false);
    EXPECT_EQ(colour(), static_cast<TColor>(ColorToRGB(clBtnFace)));

    std::vector<TListColumn*> clicked;
    View->OnColumnClick = [&](TObject*, TListColumn* c) { clicked.push_back(c); };
    ClickAt(View, 120, Top / 2);
    ClickAt(View, 20, Top / 2);
    EXPECT_EQ(clicked, (std::vector<TListColumn*>{View->GetColumns()->GetItem(1), View->GetColumns()->GetItem(0)}));
    EXPECT_EQ(View->GetSelected(), View->GetItems()->GetItem(1));  // header clicks select nothing
}

TEST_F(ListViewFixture, APressOnASelectedItemDragsTheSelectionOrSelectsThatItemAlone) {
    View->SetMultiSelect(true);
    View->SetDragMode(dmAutomatic);
    View->OnDragOver = [this](TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
        Accept = Source == View;
    };
    Integer drops = 0;
    View->OnDragDrop = [&drops](TObject*, TObject*, Integer, Integer) { ++drops; };
    // Finishes a mouse press from whichever window holds the capture, since a drag may have moved
    // it away from the list. The target is converted from the list's coordinates to the screen's
    // and then to that window's. A failed ASSERT leaves only this lambda, not the test.
    auto releaseThroughCapture = [this](Integer Y) {
        HWND capture = GetCapture();
        ASSERT_NE(capture, nullptr);
        const TPoint at = ScreenToClient(capture, View->ClientToScreen({20, Y}));
        SendMessage(capture, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(at));
        SendMessage(capture, WM_LBUTTONUP, 0, PointToLParam(at));
    };
    for (Integer i : {2, 3, 4}) View->GetItems()->GetItem(i)->SetSelected(true);
    // Dragged: the selection stays whole and the list gets the drop.
    SetCursorPos(View->ClientToScreen({20, Y(3)}));
    SendMouse(View, WM_LBUTTONDOWN, 20, Y(3), MK_LBUTTON);
    releaseThroughCapture(Y(5));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Selected(), (std::vector<Integer>{2, 3, 4}));
    // Pressed and released in place: that item alone.
    SetCursorPos(View->ClientToScreen({20, Y(3)}));
    // Pressing on one of several selected items cannot reduce the selection at once, or the drag
    // above would have lost items 2 and 4. That waits until the button is released without a drag.
    SendMouse(View, WM_LBUTTONDOWN, 20, Y(3), MK_LBUTTON);
    releaseThroughCapture(Y(3));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Selected(), (std::vector<Integer>{3}));
}

}  // namespace
}  // namespace vesk::test
