// Actions and their clients: what a linked button and menu item show, running them, updating
// them when the application idles, shortcuts while the form is active, groups, streaming.
#include <gtest/gtest.h>

#include "platform/actnlist/ActnList.h"
#include "platform/comctrls/ComCtrls.h"
#include "platform/classes/FormText.h"
#include "platform/controls/Menus.h"
#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

namespace {

// One action in a list on the fixture's form, with the shortcut Ctrl+S and a handler that counts
// its runs. The components are created with Form as owner, so there is no TearDown to delete them.
class ActionsTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        List = new TActionList(Form);
        Save = new TAction(Form);
        Save->SetName("SaveAction");
        Save->SetActionList(List);
        Save->SetCaption("&Save");
        Save->SetHint("Save the file");
        Save->SetShortCut(TextToShortCut("Ctrl+S"));
        Save->OnExecute = [this](TObject*) { ++Runs; };
        // Not linked to the action here: tests that need the link make it themselves. The shortcut
        // test does not, so there the key reaches the action without any client.
        Button = new TButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(10, 150, 80, 25);
    }
    TActionList* List = nullptr;
    TAction* Save = nullptr;
    TButton* Button = nullptr;
    int Runs = 0;
};

TEST_F(ActionsTest, LinkedClientsShowTheActionAndFollowItsChanges) {
    // Has no owner and lives on the stack, so it is gone before the fixture's action is.
    TMenuItem item(nullptr);
    Button->SetAction(Save);
    item.SetAction(Save);
    EXPECT_EQ(Button->GetCaption(), "&Save");
    EXPECT_EQ(Button->GetHint(), "Save the file");
    EXPECT_EQ(item.GetCaption(), "&Save");
    EXPECT_EQ(ShortCutToText(item.GetShortCut()), "Ctrl+S");

    Save->SetCaption("Save &as");
    Save->SetEnabled(false);
    Save->SetChecked(true);
    Save->SetVisible(false);
    EXPECT_EQ(Button->GetCaption(), "Save &as");
    EXPECT_FALSE(Button->GetEnabled());
    EXPECT_FALSE(Button->GetVisible());
    EXPECT_EQ(item.GetCaption(), "Save &as");
    EXPECT_FALSE(item.GetEnabled());
    EXPECT_TRUE(item.GetChecked());

    // A tool button shows the image and the checked state as well.
    auto* bar = new TToolBar(Form);
    bar->SetParent(Form);
    auto* tool = new TToolButton(Form);
    tool->SetParent(bar);
    Save->SetImageIndex(3);
    // Linking copies the present state: the image index and the checked state were both set before
    // the button knew the action.
    tool->SetAction(Save);
    EXPECT_EQ(tool->GetImageIndex(), 3);
    EXPECT_TRUE(tool->GetDown());
    Save->SetChecked(false);
    EXPECT_FALSE(tool->GetDown());
    EXPECT_EQ(tool->GetCaption(), "Save &as");

    // Unlinked, the clients keep what they show and no longer run the action.
    Button->SetAction(nullptr);
    Save->SetCaption("Other");
    EXPECT_EQ(Button->GetCaption(), "Save &as");
    // Unlinking also empties the click handler, so a click has nothing left to call.
    EXPECT_FALSE(static_cast<bool>(Button->OnClick));
}

TEST_F(ActionsTest, ClickingAClientRunsTheActionOnlyWhileItIsEnabled) {
    TMenuItem item(nullptr);
    Button->SetAction(Save);
    item.SetAction(Save);
    Button->Click();
    item.Click();
    EXPECT_EQ(Runs, 2);
    // The list may take the execution for itself.
    List->OnExecute = [](TBasicAction*, bool& handled) { handled = true; };
    Button->Click();
    EXPECT_EQ(Runs, 2);
    // Removed so that the next check depends on the enabled state alone.
    List->OnExecute = nullptr;
    Save->SetEnabled(false);
    // A disabled action refuses even a direct call, and says so by returning false.
    EXPECT_FALSE(Save->Execute());
    EXPECT_EQ(Runs, 2);
    // An action freed under its clients leaves them working.
    delete Save;
    Button->Click();
    // The button drops its pointer when the action dies, so the click before this had nothing
    // stale to follow.
    EXPECT_EQ(Button->GetAction(), nullptr);
}

TEST_F(ActionsTest, OnUpdateRunsWhenTheApplicationIdles) {
    bool canSave = false;
    int updates = 0;
    // The handler reads canSave anew on each run, so changing the variable shows at the button
    // after the next idle pass.
    Save->OnUpdate = [&](TObject*) {
        ++updates;
        Save->SetEnabled(canSave);
    };
    Button->SetAction(Save);
    Application->Idle();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Button->GetEnabled());
    canSave = true;
    Application->Idle();
    EXPECT_TRUE(Button->GetEnabled());
    // Only the actions of forms that show are updated.
    Form->Hide();
    Application->Idle();
    // One update for each of the two earlier idle passes, and none for the pass with the form
    // hidden.
    EXPECT_EQ(updates, 2);
}

TEST_F(ActionsTest, ShortcutsRunTheActionWhileTheFormIsActive) {
    // Ctrl must stay down until Idle has dispatched the posted key, because the modifier is not
    // part of the message. It is reset afterwards so that it cannot leak into the next key.
    auto postKey = [this](Word vk) {
        SetKeyDown(VK_CONTROL, true);
        PostMessage(Probe->GetHandle(), WM_KEYDOWN, vk, 1);
        Idle();
        ResetKeyState();
    };
    Probe->ClearLog();
    postKey('S');
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Probe->Count(WM_KEYDOWN), 0);  // the action took the key
    // No action has Ctrl+D, so the key goes on to the focused control, which logs it.
    postKey('D');
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Probe->Count(WM_KEYDOWN), 1);

    Save->SetEnabled(false);  // a disabled action lets the key through
    postKey('S');
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Probe->Count(WM_KEYDOWN), 2);

    Save->SetEnabled(true);
    auto* other = new TForm(Application);
    other->Show();  // Form is no longer the active one
    postKey('S');
    EXPECT_EQ(Runs, 1);
    // The application owns this form, not the fixture's form, so the test frees it itself.
    other->Free();
}

TEST(ShortCutText, KeysAndModifiersGoBothWays) {
    struct Case {
        const char* Text;
        TShortCut ShortCut;
    };
    // Each text is in the exact form that ShortCutToText writes, with Shift before Ctrl, since the
    // same string is used for both directions. Function keys are numbered in sequence, so VK_F1 +
    // 4 is F5.
    const Case cases[] = {
        {"Ctrl+S", static_cast<TShortCut>('S' | scCtrl)},
        {"Shift+Ctrl+F5", static_cast<TShortCut>((VK_F1 + 4) | scShift | scCtrl)},
        {"Alt+Enter", static_cast<TShortCut>(VK_RETURN | scAlt)},
        {"Del", VK_DELETE},
        {"F12", VK_F12},
        {"Ctrl+PgDn", static_cast<TShortCut>(VK_NEXT | scCtrl)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    }
    EXPECT_EQ(TextToShortCut("ctrl+s"), TextToShortCut("Ctrl+S"));
    // A text counts only as a whole: a valid modifier with a missing or unknown key gives scNone,
    // not the modifier alone.
    for (const char* bad : {"", "Ctrl+", "Ctrl+Nothing", "Hyper+S"}) EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
    EXPECT_EQ(ShortCutToText(scNone), "");
}

TEST_F(ActionsTest, CheckingAnActionOfAGroupUnchecksTheOthers) {
    auto* left = new TAction(Form);
    auto* right = new TAction(Form);
    for (TAction* a : {left, right, Save}) {
        a->SetActionList(List);
        a->SetGroupIndex(1);
    }
    // With this set, Execute checks the action by itself, although it has no handler.
    right->SetAutoCheck(true);
    // Checked first, so that running the other action has something to uncheck.
    left->SetChecked(true);
    right->Execute();
    EXPECT_TRUE(right->GetChecked());
    EXPECT_FALSE(left->GetChecked());
    Save->SetChecked(true);
    EXPECT_FALSE(right->GetChecked());
    right->SetGroupIndex(0);  // out of the group: its own again
    right->SetChecked(true);
    // Had the action still been in group 1, checking it would have unchecked Save.
    EXPECT_TRUE(Save->GetChecked());
}

// A form named Editor with an action list holding SaveAction ("&Save"), for streaming.
TForm* FormWithSaveAction(TAction*& Save) {
    // The form has no owner, so the caller must delete it. That also deletes the action handed
    // back through Save, whose pointer is then no longer usable.
    auto* form = new TForm(nullptr);
    form->SetName("Editor");
    auto* list = new TActionList(form);
    list->SetName("Actions");
    Save = new TAction(form);
    Save->SetName("SaveAction");
    Save->SetActionList(list);
    Save->SetCaption("&Save");
    return form;
}

TEST_F(ActionsTest, ActionsStreamInsideTheirListAndClientsNameThem) {
    TAction* a = nullptr;
    TForm* form = FormWithSaveAction(a);
    auto* b = new TButton(form);
    b->SetName("SaveButton");
    b->SetParent(form);
    b->SetAction(a);
    // Taken before the form is deleted; from here on the text is all that is left of it.
    const String text = WriteComponentText(form);
    delete form;
    // The indentation proves the nesting: the list sits two spaces deep as a child of the form,
    // and the action four spaces deep inside it.
    EXPECT_NE(text.find("  object Actions: TActionList\n    object SaveAction: TAction"), String::npos) << text;
    EXPECT_NE(text.find("Action = SaveAction"), String::npos) << text;

    auto* again = static_cast<TForm*>(ReadComponentText(text, nullptr));
    auto* list2 = static_cast<TActionList*>(again->FindComponent("Actions"));
    auto* button = static_cast<TButton*>(again->FindComponent("SaveButton"));
    ASSERT_TRUE(list2 && button);
    ASSERT_EQ(list2->GetActionCount(), 1);
    // The text holds only the action's name, so equal pointers show that the name was resolved to
    // the newly read object.
    EXPECT_EQ(button->GetAction(), list2->GetAction(0));
    EXPECT_EQ(button->GetCaption(), "&Save");
    delete again;
}

TEST_F(ActionsTest, MenusStreamWithTheirItemsInsideAndItemsNameTheirActions) {
    TAction* a = nullptr;
    TForm* form = FormWithSaveAction(a);
    a->SetShortCut(TextToShortCut("Ctrl+S"));
    auto* menu = new TPopupMenu(form);
    menu->SetName("Menu");
    // The form owns each item, while Parent decides where it appears in the menu. Both relations
    // are needed to see which one the text follows.
    auto item = [form](const char* Name, TMenuItem* Parent) {
        auto* i = new TMenuItem(form);
        i->SetName(Name);
        Parent->Add(i);
        return i;
    };
    item("SaveItem", menu->GetItems())->SetAction(a);
    item("Line", menu->GetItems())->SetCaption("-");
    TMenuItem* more = item("MoreItem", menu->GetItems());
    more->SetCaption("&More");
    item("SubItem", more)->SetCaption("S&ub");
    const String text = WriteComponentText(form);
    delete form;
    // Items only inside their menu, sub-items inside their item, in order.
    EXPECT_NE(text.find("  object Menu: TPopupMenu\n    object SaveItem: TMenuItem\n      Action = SaveAction\n"),
              String::npos)
        << text;
    EXPECT_NE(text.find("    object MoreItem: TMenuItem\n      Caption = '&More'\n      object SubItem: TMenuItem"),
              String::npos)
        << text;
    // A line break and exactly two spaces would make the item a direct child of the form. The
    // nested item has four, so it does not match.
    EXPECT_EQ(text.find("\n  object SaveItem"), String::npos) << text;

    auto* again = static_cast<TForm*>(ReadComponentText(text, nullptr));
    auto* menu2 = static_cast<TPopupMenu*>(again->FindComponent("Menu"));
    ASSERT_TRUE(menu2);
    TMenuItem* root = menu2->GetItems();
    // SubItem is not among the three: it is counted under MoreItem.
    ASSERT_EQ(root->GetCount(), 3);
    EXPECT_EQ(root->GetItem(0)->GetName(), "SaveItem");
    EXPECT_EQ(root->GetItem(0)->GetCaption(), "&Save");
    EXPECT_EQ(root->GetItem(0)->GetShortCut(), TextToShortCut("Ctrl+S"));
    EXPECT_EQ(root->GetItem(0)->GetAction(), again->FindComponent("SaveAction"));
    // The caption of a single hyphen is what makes this item a separator.
    EXPECT_TRUE(root->GetItem(1)->IsLine());
    ASSERT_EQ(root->GetItem(2)->GetCount(), 1);
    EXPECT_EQ(root->GetItem(2)->GetItem(0)->GetCaption(), "S&ub");
    EXPECT_EQ(root->GetItem(2)->GetItem(0)->GetParentComponent(), root->GetItem(2));
    // An item at the top level names the menu as its parent, not the root item that holds it; a
    // sub-item names the item above it.
    EXPECT_EQ(root->GetItem(0)->GetParentComponent(), menu2);
    delete again;
}

}  // namespace
}  // namespace vesk::test
