// The floating grid over a nested dataset: where it opens, what it copies from its caller, when
// it is found again, and when it goes.
#include <climits>
#include <vector>

#include "tests/runtime/input/InputKit.h"
#include "tests/support/DbTestSupport.h"

namespace vesk::test {
namespace {

// Puts a people dataset with a nested ORDERS field in place of the one the base fixture shows. The
// tests open popups from the ORDERS column and find them again among the components of G.
class GridPopupEditor : public GridInput {
protected:
    void SetUp() override {
        // The base part goes first: it sizes and focuses the grid, and the dataset is swapped
        // under a grid that is already shown.
        GridInput::SetUp();
        People = MakePeople(F.Form, true);
        F.Source->SetDataSet(People);
        Orders = dynamic_cast<TDataSetField*>(People->FieldByName("ORDERS"));
        ASSERT_NE(Orders, nullptr);
    }
    // Gives null when no column shows the field, so callers check the result or pass it to code
    // that takes null.
    TVeskColumn* ColumnOf(const String& FieldName) {
        for (int i = 0; i < G->GetColumns()->GetCount(); ++i)
            if (Col(i)->GetFieldName() == FieldName) return Col(i);
        return nullptr;
    }
    // Makes FieldName's column current and clicks its ellipsis button from the keyboard.
    void ClickEllipsis(const String& FieldName) {
        TVeskColumn* column = ColumnOf(FieldName);
        // An ASSERT in a helper leaves only the helper; the test itself runs on, which is why the
        // callers count the popups afterwards.
        ASSERT_NE(column, nullptr);
        G->SetSelectedIndex(column->GetIndex());
        G->ShowEditor();
        ASSERT_NE(G->GetInplaceEditor(), nullptr);
        ASSERT_EQ(static_cast<TDBGridInplaceEdit*>(G->GetInplaceEditor())->GetEditStyle(), esEllipsis);
        Key(G->GetInplaceEditor(), VK_RETURN, {ssCtrl});
    }
    // Looks at components and not at visible windows, so a popup whose window is hidden is still
    // counted. A later popup comes after an earlier one.
    std::vector<TVeskCustomDBGrid*> Popups() {
        std::vector<TVeskCustomDBGrid*> out;
        for (int i = 0; i < G->GetComponentCount(); ++i)
            if (auto* g = dynamic_cast<TVeskCustomDBGrid*>(G->GetComponent(i))) out.push_back(g);
        return out;
    }

    TMemDataSet* People = nullptr;
    TDataSetField* Orders = nullptr;
};

TEST_F(GridPopupEditor, OpensBesideTheCellWithTheCallersLook) {
    // The menu is set on the form and the grid has none of its own, so the popup's menu can only
    // come from a search up the parents.
    auto* menu = new TPopupMenu(F.Form);
    F.Form->SetPopupMenu(menu);
    G->SetFixedTheme(ftTabs);
    G->SetFixedStyle(fsFlat);
    G->SetFixedColor(clAqua);
    G->SetColor(clYellow);
    G->SetCursor(crHandPoint);
    G->SetHelpContext(42);
    G->SetBiDiMode(bdRightToLeft);
    G->GetTitleFont()->SetSize(13);
    // Three options go in, and only dgMarkerAscendOnly may come out in the popup; the other two
    // are taken away on the copy.
    G->SetOptions(G->GetOptions() + TVeskDBGridOptions{dgTitleButtons, dgMarkerAutoToggle, dgMarkerAscendOnly});

    ClickEllipsis("ORDERS");
    ASSERT_EQ(Popups().size(), 1u);
    TVeskCustomDBGrid* popup = Popups()[0];
    EXPECT_EQ(popup->ClassType(), G->ClassType());
    ASSERT_NE(popup->GetDataSource(), nullptr);
    // Owned by the popup, the data source goes when the popup goes and needs no release of its
    // own.
    EXPECT_EQ(popup->GetDataSource()->GetOwner(), popup);
    EXPECT_EQ(popup->GetDataSource()->GetDataSet(), Orders->GetNestedDataSet());
    EXPECT_EQ(popup->GetColumns()->GetCount(), 2);

    auto* host = dynamic_cast<TCustomDockForm*>(popup->GetParent());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(popup->Floating());
    EXPECT_TRUE(host->GetVisible());
    EXPECT_TRUE(popup->GetVisible());
    const TRect cell = G->CellRect(G->GetCol(), G->GetRow());
    // The window's top left corner is expected at the bottom right corner of the current cell, so
    // the cell stays uncovered.
    const TPoint corner = G->ClientToScreen({cell.Right, cell.Bottom});
    EXPECT_EQ(host->GetLeft(), corner.X);
    EXPECT_EQ(host->GetTop(), corner.Y);
    EXPECT_EQ(host->GetHeight(), Screen->GetHeight() / 4);
    // Starting one line below zero leaves out the line after the last column: three columns of 50
    // with lines of 1 give -1 + 3 * 51 = 152, which is 150 and two lines.
    int columnsWidth = -popup->GetGridLineWidth();  // all columns and the lines between them
    for (int i = 0; i < popup->GetColCount(); ++i) columnsWidth += popup->GetColWidths(i) + popup->GetGridLineWidth();
    ASSERT_GT(columnsWidth, 0);
    // Keeps this test in the case where the window fits its columns exactly; much wider columns
    // get a fixed share of the screen instead.
    ASSERT_LT(columnsWidth, Screen->GetWidth() / 2);
    EXPECT_EQ(host->GetClientWidth(), columnsWidth);
    EXPECT_EQ(host->GetBiDiMode(), bdRightToLeft);

    EXPECT_EQ(popup->GetAlign(), alClient);
    EXPECT_EQ(popup->GetDragKind(), dkDock);
    EXPECT_EQ(popup->GetFixedTheme(), ftTabs);
    EXPECT_EQ(popup->GetFixedStyle(), fsFlat);
    EXPECT_EQ(popup->GetFixedColor(), clAqua);
    EXPECT_EQ(popup->GetColor(), clYellow);
    EXPECT_EQ(popup->GetCursor(), crHandPoint);
    EXPECT_EQ(popup->GetHelpContext(), 42);
    EXPECT_EQ(popup->GetTitleFont()->GetSize(), 13);
    EXPECT_EQ(popup->GetFillerIndex(), -1);
    EXPECT_EQ(popup->GetPopupMenu(), menu);  // found on the form above the grid
    EXPECT_TRUE(popup->GetOptions().Contains(dgMarkerAscendOnly));
    EXPECT_FALSE(popup->GetOptions().Contains(dgTitleButtons));
    EXPECT_FALSE(popup->GetOptions().Contains(dgMarkerAutoToggle));
}

TEST_F(GridPopupEditor, WideColumnsGetAQuarterOfTheScreen) {
    // Makes ITEM far too wide for a fitted window, so the width falls back to a share of the
    // screen, 480 on a screen of 1920.
    Orders->GetNestedDataSet()->FieldByName("ITEM")->SetDisplayWidth(Screen->GetWidth());
    G->EditButtonClick();  // the current column is ID: nothing opens
    EXPECT_TRUE(Popups().empty());
    // INT_MIN stands for a coordinate that is not given; other values are taken as the window's
    // screen position.
    G->ShowPopupEditor(ColumnOf("ORDERS"), INT_MIN, INT_MIN);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->GetParent()->GetWidth(), Screen->GetWidth() / 4);
}

TEST_F(GridPopupEditor, IsFoundAgainWhileItCanTakeTheFocus) {
    ClickEllipsis("ORDERS");
    ASSERT_EQ(Popups().size(), 1u);
    TVeskCustomDBGrid* first = Popups()[0];
    // Takes the focus away from the popup, so finding it focused below shows that the second click
    // brought it back.
    G->SetFocus();
    G->EditButtonClick();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_TRUE(first->Focused());

    // a closed window no longer counts: a new one opens, here where the caller asks
    first->GetParent()->Hide();
    G->ShowPopupEditor(ColumnOf("ORDERS"), 10, 20);
    // The hidden popup is still a component of G, hence two, and the new one is the second.
    ASSERT_EQ(Popups().size(), 2u);
    TWinControl* host = Popups()[1]->GetParent();
    EXPECT_EQ(host->GetLeft(), 10);
    EXPECT_EQ(host->GetTop(), 20);

    G->ShowPopupEditor(ColumnOf("ORDERS"), INT_MIN, 30);  // only the top is given
    ASSERT_EQ(Popups().size(), 2u);  // the second one is found again
}

TEST_F(GridPopupEditor, FollowsTheParentRecordAndGoesWithTheLink) {
    ClickEllipsis("ORDERS");
    ASSERT_EQ(Popups().size(), 1u);
    TDataSet* nested = Popups()[0]->GetDataSource()->GetDataSet();
    EXPECT_EQ(nested->FieldByName("ITEM")->GetAsString(), "pen");
    // Only the parent moves. The popup shows the nested dataset itself, so the orders of the next
    // person appear without opening it again.
    People->Next();
    EXPECT_EQ(nested->FieldByName("ITEM")->GetAsString(), "map");

    bool hostGone = false;
    // The host is watched through its own event, since a pointer to it could not be checked once
    // it is destroyed.
    static_cast<TCustomForm*>(Popups()[0]->GetParent())->OnDestroy = [&](TObject*) { hostGone = true; };
    People->Close();
    EXPECT_TRUE(Popups().empty());
    // The grid is gone as soon as the dataset closes, but its window is released by a message,
    // which has to be delivered before hostGone can be true.
    TGridFixture::Pump();
    EXPECT_TRUE(hostGone);  // the empty window is released with its grid
}

TEST_F(GridPopupEditor, DockedElsewhereItLeavesItsWindowBehindOnce) {
    G->ShowPopupEditor(ColumnOf("ORDERS"), INT_MIN, INT_MIN);
    ASSERT_EQ(Popups().size(), 1u);
    TVeskCustomDBGrid* popup = Popups()[0];
    // Docking into the form empties the floating window, whose release is then still waiting in
    // the message queue.
    popup->ManualDock(F.Form);
    People->Close();  // frees the grid before its old window's release is delivered
    EXPECT_TRUE(Popups().empty());
    // Delivers that release with the grid already freed; the test passes by getting through it.
    TGridFixture::Pump();
}

TEST_F(GridPopupEditor, OpensOnlyForNestedDataSetsWithoutAHandler) {
    // Gives ID the same button as ORDERS, so the missing popup is due to the kind of field and not
    // to a missing button.
    ColumnOf("ID")->SetButtonStyle(cbsEllipsis);
    ClickEllipsis("ID");
    EXPECT_TRUE(Popups().empty());
    G->ShowPopupEditor(nullptr, INT_MIN, INT_MIN);
    EXPECT_TRUE(Popups().empty());

    int clicks = 0;
    // A handler takes the place of the built-in popup: the click reaches it once and no grid is
    // created.
    G->OnEditButtonClick = [&](TObject*) { ++clicks; };
    ClickEllipsis("ORDERS");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(GridPopupEditor, AFailingSetUpFreesTheNewGrid) {
    TDataSet* nested = Orders->GetNestedDataSet();
    // Leaves an unposted change in the nested dataset. Opening the popup tries to post it,
    // BeforePost throws, and the half-built grid must be freed before the exception reaches the
    // caller.
    nested->Edit();
    nested->FieldByName("QTY")->SetAsInteger(9);
    nested->BeforePost = [](TDataSet*) { throw EDatabaseError("refused"); };
    EXPECT_THROW(G->ShowPopupEditor(ColumnOf("ORDERS"), INT_MIN, INT_MIN), EDatabaseError);
    EXPECT_TRUE(Popups().empty());
    // The handler goes before the edit is cancelled, so nothing can throw from it while the
    // fixture is taken down.
    nested->BeforePost = nullptr;
    nested->Cancel();
}

}  // namespace
}  // namespace vesk::test
