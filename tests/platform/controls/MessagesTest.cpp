#include <gtest/gtest.h>

#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

constexpr UINT WM_PING = WM_USER + 1;
constexpr UINT WM_PONG = WM_USER + 2;

// A descendant's message table: its own message, an overridden platform handler, and the rest
// passed on.
class TTableControl : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    int Pings = 0;
    int Sizes = 0;
    std::vector<UINT> Defaulted;

protected:
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_PING) {
            ++Pings;
            m.Result = 42;
            return;
        }
        TProbeControl::Dispatch(m);
    }
    void WMSize(TMessage& m) override {
        ++Sizes;
        TProbeControl::WMSize(m);  // the platform handling still realigns and raises OnResize
    }
    void DefaultHandler(TMessage& m) override {
        Defaulted.push_back(m.Msg);
        TProbeControl::DefaultHandler(m);
    }
};

TEST_F(ControlsFixture, DispatchFindsOwnHandlersOverriddenHandlersAndTheDefault) {
    auto* c = new TTableControl(Form);
    c->SetParent(Form);
    int resized = 0;
    c->OnResize = [&](TObject*) { ++resized; };
    EXPECT_EQ(c->Perform(WM_PING), 42);
    EXPECT_EQ(c->Pings, 1);
    c->SetBounds(0, 0, 50, 60);  // through the window: WM_SIZE
    EXPECT_EQ(c->Sizes, 1);
    EXPECT_EQ(resized, 1);
    c->Perform(WM_PONG);
    ASSERT_FALSE(c->Defaulted.empty());
    EXPECT_EQ(c->Defaulted.back(), WM_PONG);

    // A replaced window procedure sees messages first and may keep them.
    TWndMethod old = c->WindowProc;
    int seen = 0;
    c->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_PING) {
            ++seen;
            return;
        }
        old(m);
    };
    c->Perform(WM_PING);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(c->Pings, 1);
    c->WindowProc = old;
}

TEST_F(ControlsFixture, PeekMessageFiltersByWindowAndNumberAndRemovesOne) {
    HWND a = Probe->GetHandle();
    HWND f = Form->GetHandle();
    PostMessage(a, WM_PING, 1, 0);
    PostMessage(f, WM_PING, 2, 0);
    PostMessage(a, WM_PONG, 3, 0);
    PostMessage(a, WM_PING, 4, 0);
    TMsg m;
    ASSERT_TRUE(PeekMessage(m, a, WM_PING, WM_PING, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(QueuedMessageCount(), 4);  // peeking leaves it waiting

    ASSERT_TRUE(PeekMessage(m, a, WM_PONG, WM_PONG, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessage(m, a, WM_PING, WM_PING, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);  // the oldest of that number for that window, and only it
    EXPECT_EQ(QueuedMessageCount(), 2);
    ASSERT_TRUE(PeekMessage(m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, f);
    EXPECT_FALSE(PeekMessage(m, a, WM_PONG, WM_PONG, PM_NOREMOVE));

    // The quit request answers any filter once nothing else matches; removing it clears it.
    PostQuitMessage(7);
    ASSERT_TRUE(PeekMessage(m, a, WM_PONG, WM_PONG, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(m, a, WM_PONG, WM_PONG, PM_NOREMOVE));
    ClearMessageQueue();
}

TEST_F(ControlsFixture, PostedMessagesAreDispatchedByProcessMessages) {
    PostMessage(Probe->GetHandle(), WM_PING, 0, 0);
    PostMessage(Probe->GetHandle(), WM_PING, 0, 0);
    Idle();
    EXPECT_EQ(Probe->Count(WM_PING), 2);
    EXPECT_EQ(QueuedMessageCount(), 0);
}

TEST_F(ControlsFixture, WindowTimersPostOneWaitingTimerMessage) {
    HWND h = Probe->GetHandle();
    SetTimer(h, 5, 100);
    AdvanceTimers(99);
    EXPECT_EQ(QueuedMessageCount(), 0);
    AdvanceTimers(250);  // three periods, but WM_TIMER does not pile up
    TMsg m;
    EXPECT_EQ(QueuedMessageCount(), 1);
    ASSERT_TRUE(PeekMessage(m, h, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 5u);
    Idle();
    EXPECT_EQ(Probe->Count(WM_TIMER), 1);
    AdvanceTimers(100);
    EXPECT_TRUE(KillTimer(h, 5));
    EXPECT_EQ(QueuedMessageCount(), 0);  // the waiting one went with the timer
    AdvanceTimers(1000);
    Idle();
    EXPECT_EQ(Probe->Count(WM_TIMER), 1);
}

TEST(KeyState, ModifiersFollowTheirKeys) {
    ResetKeyState();
    SetKeyDown(VK_LSHIFT, true);
    SetKeyDown(VK_CONTROL, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_TRUE(KeyDataToShiftState(0x20000000) == TShiftState({ssShift, ssCtrl, ssAlt}));
    EXPECT_TRUE(KeysToShiftState(MK_LBUTTON | MK_SHIFT) == TShiftState({ssShift, ssLeft}));
    SetKeyDown(VK_LSHIFT, false);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ResetKeyState();
}

}  // namespace
}  // namespace vesk::test
