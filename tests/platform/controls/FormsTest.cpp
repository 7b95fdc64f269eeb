/*
 * Exercises forms as windows: modal loops, closing, message boxes, popup menus, floating and
 * docking, window handles, placement and size limits. Nothing waits for a user, because answers
 * come from posted messages or from scripts installed before the call. Much of the work is
 * deferred, so tests handle the waiting messages with ProcessMessages or Idle before checking that
 * something is gone. Forms made here belong to Application and not to the fixture's form, so
 * several tests free them explicitly.
 */
#include <gtest/gtest.h>

#include "platform/controls/Menus.h"
#include "platform/qt/QtDisplay.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

// An offset from WM_USER, the start of the range for private messages, so it does not collide with
// a system message.
constexpr UINT WM_ANSWER = WM_USER + 7;

// A dialog that closes itself when a posted message arrives, as a button would.
struct TAnswerForm : TForm {
    using TForm::TForm;
    // The posted message carries the modal result in WParam. It is handled here and does not reach
    // TForm; everything else does.
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_ANSWER) {
            SetModalResult(static_cast<TModalResult>(m.WParam));
            return;
        }
        TForm::Dispatch(m);
    }
};

TEST_F(ControlsFixture, ShowModalRunsUntilModalResultIsSet) {
    auto* dlg = new TAnswerForm(Application);
    std::vector<String> log;
    dlg->OnShow = [&](TObject*) {
        log.push_back("show");
        // Posted and not sent, so it waits in the queue until the modal loop runs. Without it
        // ShowModal would have nothing to end it.
        PostMessage(dlg->GetHandle(), WM_ANSWER, mrYes, 0);
    };
    dlg->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    EXPECT_EQ(dlg->ShowModal(), mrYes);
    EXPECT_FALSE(dlg->GetVisible());
    EXPECT_TRUE(Form->GetActive());  // the form below is active again
    EXPECT_EQ(log, (std::vector<String>{"show", "close"}));

    // A close query can refuse; the loop goes on until the next answer.
    int asked = 0;
    // The mrOk answer gives 1 > 1 and is refused, so the loop runs on; mrCancel gives 2 > 1 and is
    // let through. That is why ShowModal returns mrCancel after two queries.
    dlg->OnCloseQuery = [&](TObject*, bool& ok) { ok = ++asked > 1; };
    dlg->OnShow = [&](TObject*) {
        PostMessage(dlg->GetHandle(), WM_ANSWER, mrOk, 0);
        PostMessage(dlg->GetHandle(), WM_ANSWER, mrCancel, 0);
    };
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    dlg->Show();
    // A form that is already visible cannot be shown modally.
    EXPECT_THROW(dlg->ShowModal(), EInvalidOperation);
    dlg->Free();
}

TEST_F(ControlsFixture, DestroyedFormsLeaveNoWidgetsBehind) {
    // Clears work left over from the setup, so that the starting count is steady.
    Application->ProcessMessages();
    const int before = LiveWindowWidgets();
    for (int i = 0; i < 3; ++i) {
        auto* form = new TForm(Application);
        form->SetBounds(0, 0, 300, 200);
        auto* child = new TProbeControl(form);
        child->SetParent(form);
        form->Show();
        Application->ProcessMessages();
        // At least two more than before, one for the form and one for its child. A lower bound is
        // enough, as a window may use more widgets.
        EXPECT_GE(LiveWindowWidgets(), before + 2);
        delete form;
        // Lets deferred widget deletion finish; otherwise the final count could still include
        // them.
        Application->ProcessMessages();
    }
    EXPECT_EQ(LiveWindowWidgets(), before);
}

TEST_F(ControlsFixture, MessageDlgTakesTheScriptedAnswer) {
    Application->SetScriptedDialog([](const String& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
        EXPECT_EQ(type, mtConfirmation);
        EXPECT_TRUE(buttons == mbOKCancel);
        // Picks the answer by the message text, so one script serves both calls and shows that the
        // text arrives.
        return msg == "Delete record?" ? mrCancel : mrOk;
    });
    EXPECT_EQ(MessageDlg("Delete record?", mtConfirmation, mbOKCancel), mrCancel);
    EXPECT_EQ(MessageDlg("Other", mtConfirmation, mbOKCancel), mrOk);
    EXPECT_EQ(Application->GetLastDialogText(), "Other");
    Application->SetScriptedAnswer(mrNo);
    // The fixed answer mrNo comes back as the message box's own code, IDNO.
    EXPECT_EQ(Application->MessageBox("Sure?", "Title", MB_YESNO), IDNO);
}

TEST_F(ControlsFixture, CloseActionsDecideWhatHappensToTheForm) {
    auto* f = new TForm(Application);
    TCloseAction action = caNone;
    // The handler reads action when the form closes, so changing the variable changes what the
    // next Close does.
    f->OnClose = [&](TObject*, TCloseAction& a) { a = action; };
    f->Show();
    f->Close();
    EXPECT_TRUE(f->GetVisible());  // caNone keeps it
    action = caHide;
    f->Close();
    EXPECT_FALSE(f->GetVisible());
    f->Show();
    action = caFree;
    bool destroyed = false;
    f->OnDestroy = [&](TObject*) { destroyed = true; };
    f->Close();
    EXPECT_FALSE(destroyed);  // freed once the waiting messages are handled
    Idle();
    EXPECT_TRUE(destroyed);
}

TEST_F(ControlsFixture, RightClickPopsUpTheControlsMenu) {
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("&Copy");
    int clicked = 0;
    item->OnClick = [&](TObject*) { ++clicked; };
    menu->GetItems()->Add(item);
    Probe->SetPopupMenu(menu);
    TPoint shownAt;
    TPopupMenu::SetScriptedChoice([&](TPopupMenu* m, TPoint p) {
        shownAt = p;
        // The script returns the chosen item instead of showing a menu. Find matches the caption
        // without its ampersand, so "Copy" finds "&Copy".
        return m->GetItems()->Find("Copy");
    });
    SendMouse(Probe, WM_RBUTTONUP, 7, 8);
    EXPECT_EQ(clicked, 1);
    // The mouse message has client coordinates, while the menu is placed in screen coordinates.
    EXPECT_EQ(shownAt, Probe->ClientToScreen({7, 8}));
    EXPECT_EQ(menu->GetPopupComponent(), Probe);

    // Without AutoPopup the request goes on to the parent, which has no menu.
    menu->SetAutoPopup(false);
    SendMouse(Probe, WM_RBUTTONUP, 7, 8);
    EXPECT_EQ(clicked, 1);
    // A freed menu is forgotten.
    menu->Free();
    EXPECT_EQ(Probe->GetPopupMenu(), nullptr);
}

TEST_F(ControlsFixture, ManualFloatMovesTheControlIntoADockFormAndBack) {
    Probe->ManualFloat(Bounds(300, 200, 150, 80));
    // The cast gives null if the new parent is no dock form, and the assertion then ends the test
    // before host is used.
    auto* host = dynamic_cast<TCustomDockForm*>(Probe->GetParent());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(Probe->Floating());
    // The requested 150 by 80 applies to the client area, so the control keeps its size whatever
    // frame the host adds.
    EXPECT_EQ(host->GetClientWidth(), 150);
    EXPECT_EQ(host->GetClientHeight(), 80);
    EXPECT_TRUE(host->GetVisible());
    bool hostGone = false;
    host->OnDestroy = [&](TObject*) { hostGone = true; };
    // Docking back leaves the host empty. It is freed later, through the message queue, so the
    // check follows Idle.
    Probe->ManualDock(Form);
    EXPECT_EQ(Probe->GetParent(), Form);
    Idle();
    EXPECT_TRUE(hostGone);
}

TEST_F(ControlsFixture, HandlesAreMadeLazilyAndChildrenGoWithTheirParent) {
    auto* panel = new TProbeControl(Application);  // not owned by the form
    EXPECT_THROW(panel->HandleNeeded(), EInvalidOperation);  // no parent window yet
    auto* child = new TProbeControl(Application);
    // The child gets its parent while the panel has no window, so its own window can only be made
    // once the panel joins the form.
    child->SetParent(panel);
    panel->SetParent(Form);
    EXPECT_TRUE(panel->HandleAllocated());  // the form is showing
    EXPECT_TRUE(child->HandleAllocated());
    panel->RecreateWnd();  // the children's windows are made again inside the new one
    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_EQ(GetParent(child->GetHandle()), panel->GetHandle());
    bool childGone = false;
    // Notes when one particular component is removed. It compares the pointer only and does not
    // look into the component, which is being destroyed at that time.
    struct TWatch : TComponent {
        using TComponent::TComponent;
        bool* Flag = nullptr;
        TComponent* Watched = nullptr;
        void Notification(TComponent* c, TOperation op) override {
            if (op == opRemove && c == Watched) *Flag = true;
            TComponent::Notification(c, op);
        }
    };
    auto* watch = new TWatch(nullptr);
    watch->Flag = &childGone;
    watch->Watched = child;
    // The watcher neither owns the child nor shares its owner, so it has to register to hear of
    // the child's end.
    child->FreeNotification(watch);
    panel->Free();
    // The panel is the child's parent but not its owner, so this shows that freeing a parent frees
    // its children too.
    EXPECT_TRUE(childGone);
    watch->Free();
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(ControlsFixture, FormsPlaceThemselvesAndKeepToTheirConstraints) {
    auto* f = new TForm(Application);
    f->SetBounds(0, 0, 200, 100);
    f->SetPosition(poScreenCenter);
    bool created = false;
    f->OnCreate = [&](TObject*) { created = true; };
    f->Show();
    // OnCreate was assigned after the constructor had finished, yet it still runs, so it is called
    // no earlier than Show.
    EXPECT_TRUE(created);
    // Half of the space left over: on a screen 1000 wide, a form of 200 starts at (1000 - 200) / 2
    // = 400.
    EXPECT_EQ(f->GetLeft(), (Screen->GetWidth() - 200) / 2);
    EXPECT_EQ(f->GetTop(), (Screen->GetHeight() - 100) / 2);
    EXPECT_EQ(Screen->GetActiveForm(), f);

    f->GetConstraints()->SetMinWidth(150);
    f->GetConstraints()->SetMaxHeight(300);
    // The limits come by reference and may be changed. A maximum of 0 means no limit, so the
    // handler supplies 500; the minimum of 150 comes from the constraints set above.
    f->OnConstrainedResize = [](TObject*, Integer& minW, Integer&, Integer& maxW, Integer&) {
        if (maxW == 0) maxW = 500;
        EXPECT_EQ(minW, 150);
    };
    f->SetBounds(f->GetLeft(), f->GetTop(), 100, 400);
    // The width of 100 is raised to the minimum of 150, and the height of 400 is cut to the
    // maximum of 300.
    EXPECT_EQ(f->GetWidth(), 150);
    EXPECT_EQ(f->GetHeight(), 300);
    f->SetWidth(900);
    // 900 is cut to the 500 that only the handler set, so its change takes part in the sizing.
    EXPECT_EQ(f->GetWidth(), 500);
    f->Free();
    EXPECT_EQ(Screen->GetActiveForm(), Form);  // the form below takes over
}

}  // namespace
}  // namespace vesk::test
