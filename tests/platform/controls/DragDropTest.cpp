// Dragging inside the application: the threshold, what targets hear while the mouse moves,
// drops that land and drops that do not, Esc, and a list that reorders its items.
#include <gtest/gtest.h>

#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {

namespace {

// Whatever is neither enter nor leave counts as a move.
const char* StateName(TDragState s) { return s == dsDragEnter ? "enter" : s == dsDragLeave ? "leave" : "move"; }

// Everything the source and the targets hear goes into one Log in the order it happens, so a test
// compares a whole drag with one list.
class DragDropTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Probe (the source) at 10,10 200x100; two targets beside it.
        for (TProbeControl** t : {&A, &B}) {
            *t = new TProbeControl(Form);
            (*t)->SetParent(Form);
            (*t)->SetName(t == &A ? "A" : "B");
            (*t)->OnDragOver = [this](TObject* sender, TObject* source, Integer, Integer, TDragState state,
                                      bool& accept) {
                Log.push_back(Name(sender) + " " + StateName(state));
                EXPECT_EQ(source, Probe);
                // Refusing is read at each call, so a test can set it later. While it is null both
                // targets accept.
                accept = sender != Refusing;
            };
            (*t)->OnDragDrop = [this](TObject* sender, TObject*, Integer x, Integer y) {
                Log.push_back(Name(sender) + " drop " + std::to_string(x) + "," + std::to_string(y));
            };
        }
        A->SetBounds(10, 150, 100, 50);
        B->SetBounds(150, 150, 100, 50);
        Probe->SetName("Probe");
        Probe->SetDragMode(dmAutomatic);
        Probe->OnStartDrag = [this](TObject*) { Log.push_back("start"); };
        // The target is null when the drag ended without a drop.
        Probe->OnEndDrag = [this](TObject*, TObject* target, Integer, Integer) {
            Log.push_back(String("end ") + (target ? Name(target) : "nothing"));
        };
        Idle();
    }
    void TearDown() override {
        // A drag still running after a failed check refers to controls that the base TearDown
        // takes away, so it is ended first. The cursor belongs to Screen and would outlast the
        // test.
        CancelDrag();
        Screen->SetCursor(crDefault);
        ControlsFixture::TearDown();
    }
    // The cast is unchecked: pass only components.
    static String Name(TObject* o) { return static_cast<TComponent*>(o)->GetName(); }

    void Press(TControl* c, TPoint p) {
        // The cursor is moved along with the message, so that both name the same place on the
        // screen.
        SetCursorPos(c->ClientToScreen(p));
        SendMouse(c, WM_LBUTTONDOWN, p.X, p.Y, MK_LBUTTON);
    }
    // The mouse as the drag's capture sees it, over a control (or anywhere on the screen).
    void Mouse(UINT msg, TControl* over, TPoint p) {
        // Without a control the point is already in screen coordinates.
        const TPoint screen = over ? over->ClientToScreen(p) : p;
        HWND cap = GetCapture();
        // Without a capture no drag is running. The ASSERT leaves just this helper, and the
        // calling test goes on.
        ASSERT_NE(cap, nullptr);
        // The window with the capture gets the mouse wherever it is, so the point is turned into
        // its client coordinates and can be negative or far outside. The button is no longer down
        // in the release.
        SendMessage(cap, msg, msg == WM_MOUSEMOVE ? MK_LBUTTON : 0, PointToLParam(ScreenToClient(cap, screen)));
    }

    TProbeControl* A = nullptr;
    TProbeControl* B = nullptr;
    TObject* Refusing = nullptr;
    std::vector<String> Log;
};

TEST_F(DragDropTest, TargetsHearTheDragComeMoveAndGoAndTheAcceptingOneTakesTheDrop) {
    Press(Probe, {20, 20});
    EXPECT_TRUE(Probe->Dragging());
    Mouse(WM_MOUSEMOVE, Probe, {22, 22});  // inside the threshold: nothing moves yet
    // With dmAutomatic the press itself starts the drag, but a move of 2 pixels each way is not
    // yet enough for a target to hear of it.
    EXPECT_EQ(Log, (std::vector<String>{"start"}));

    Mouse(WM_MOUSEMOVE, A, {5, 5});
    Mouse(WM_MOUSEMOVE, A, {6, 6});
    EXPECT_EQ(Screen->GetCursor(), crDrag);
    Mouse(WM_MOUSEMOVE, B, {7, 8});
    Mouse(WM_LBUTTONUP, B, {7, 8});
    // The first move onto a target gives only enter, the second gives move. On the release B is
    // asked once more, hence "B move" with a single mouse move over it, and then gets the drop at
    // the release point.
    EXPECT_EQ(Log, (std::vector<String>{"start", "A enter", "A move", "A leave", "B enter", "B move", "B drop 7,8",
                                        "end B"}));
    EXPECT_FALSE(Probe->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(DragDropTest, DropsThatNobodyAcceptsDoNothing) {
    struct Case {
        const char* What;
        bool OverB;                      // else far outside every window
        std::vector<String> Expected;
    };
    const Case cases[] = {
        {"a refusing target", true, {"start", "B enter", "B leave", "end nothing"}},
        {"outside any control", false, {"start", "end nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Log.clear();
        Refusing = B;
        Press(Probe, {20, 20});
        if (c.OverB) {
            Mouse(WM_MOUSEMOVE, B, {5, 5});
            EXPECT_EQ(Screen->GetCursor(), crNoDrop);
            Mouse(WM_LBUTTONUP, B, {5, 5});
        } else {
            // Far from any window there is no target, so neither enter nor leave is heard.
            Mouse(WM_MOUSEMOVE, nullptr, {3000, 3000});
            Mouse(WM_LBUTTONUP, nullptr, {3000, 3000});
        }
        EXPECT_EQ(Log, c.Expected);
        EXPECT_FALSE(Probe->Dragging());
    }
}

TEST_F(DragDropTest, EscCancelsTheDrag) {
    Press(Probe, {20, 20});
    Mouse(WM_MOUSEMOVE, A, {5, 5});
    PostMessage(Probe->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // The key waits in the queue until here. The target then hears leave before the source hears
    // the end.
    Idle();
    EXPECT_EQ(Log, (std::vector<String>{"start", "A enter", "A leave", "end nothing"}));
    EXPECT_FALSE(Probe->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_EQ(Probe->Count(WM_KEYDOWN), 0);  // the drag took the key
}

TEST_F(DragDropTest, APressThatNeverBecomesADragIsStillAClick) {
    Probe->SetDragMode(dmManual);
    // With false the drag waits for the mouse to pass the threshold, so a press can still turn out
    // to be a click.
    Probe->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { Probe->BeginDrag(false); };
    int clicks = 0;
    Probe->OnClick = [&](TObject*) { ++clicks; };
    Press(Probe, {20, 20});
    ASSERT_TRUE(Probe->Dragging());
    // One pixel off the press is under the threshold: the drag ends without a target, and the
    // click comes as usual.
    Mouse(WM_LBUTTONUP, Probe, {21, 20});
    EXPECT_FALSE(Probe->Dragging());
    EXPECT_EQ(clicks, 1);
    // The source hears start and end even though no target was ever asked.
    EXPECT_EQ(Log, (std::vector<String>{"start", "end nothing"}));
}

TEST_F(DragDropTest, AListReordersItsItemsByDraggingOntoItself) {
    auto* list = new TListBox(Form);
    list->SetParent(Form);
    list->SetBounds(260, 10, 120, 200);
    for (const char* s : {"one", "two", "three", "four"}) list->GetItems()->Add(s);
    list->SetDragMode(dmAutomatic);
    list->OnDragOver = [list](TObject*, TObject* source, Integer, Integer, TDragState, bool& accept) {
        // Items may only come from this list, because the drop below moves by index within it.
        accept = source == list;
    };
    list->OnDragDrop = [list](TObject*, TObject*, Integer x, Integer y) {
        const Integer to = list->ItemAtPos({x, y}, true);
        // The press selected the item being dragged, so ItemIndex is where it comes from. Below
        // the last item ItemAtPos gives a negative index and nothing moves.
        if (to >= 0) list->GetItems()->Move(list->GetItemIndex(), to);
    };
    Idle();
    const Integer h = list->GetItemHeight();
    Press(list, {10, h / 2});  // "one"
    EXPECT_EQ(list->GetItemIndex(), 0);
    // Two and a half rows down is the middle of the third row, index 2.
    Mouse(WM_MOUSEMOVE, list, {10, h * 2 + h / 2});
    Mouse(WM_LBUTTONUP, list, {10, h * 2 + h / 2});  // onto "three"
    // Move(0, 2) takes "one" out and puts it at index 2 of the result, so it lands behind "three"
    // and not before it.
    EXPECT_EQ(list->GetItems()->GetText(), "two\nthree\none\nfour\n");
}

}  // namespace
}  // namespace vesk::test
