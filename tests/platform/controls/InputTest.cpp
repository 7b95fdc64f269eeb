// The display's input, end to end: widget events become queued messages with the codes the
// controls expect.
#include <gtest/gtest.h>

#include "platform/qt/QtInput.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

// Logs vertical scroll messages instead of passing them on, and moves the bar for SB_LINEDOWN
// alone. The other codes leave the position as it was, which the final nPos check relies on.
struct TScrollLog : TProbeControl {
    using TProbeControl::TProbeControl;
    std::vector<std::pair<Word, int>> Codes;  // code, thumb position
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_VSCROLL) {
            TWMScroll s(m);
            Codes.push_back({s.ScrollCode(), s.Pos()});
            // The position was logged before this call, so the 1 expected for SB_LINEDOWN is the
            // target the message already carried.
            if (s.ScrollCode() == SB_LINEDOWN) SetScrollPos(GetHandle(), SB_VERT, GetScrollPos(GetHandle(), SB_VERT) + 1, true);
            return;
        }
        TProbeControl::Dispatch(m);
    }
};

TEST_F(ControlsFixture, ScrollBarUseSendsTheScrollCodes) {
    auto* c = new TScrollLog(Form);
    c->SetParent(Form);
    c->SetBounds(0, 120, 150, 100);
    HWND h = c->GetHandle();
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = 99;
    // With a page of 10 the last reachable position is 99 - 10 + 1 = 90, the value expected with
    // SB_BOTTOM.
    si.nPage = 10;
    SetScrollInfo(h, SB_VERT, si, true);
    SimulateScrollBar(h, SB_VERT, sbaLineDown);
    SimulateScrollBar(h, SB_VERT, sbaPageUp);
    SimulateScrollBar(h, SB_VERT, sbaToMaximum);
    SimulateScrollBar(h, SB_VERT, sbaDragTo, 42);
    SimulateScrollBar(h, SB_VERT, sbaRelease);
    const std::vector<std::pair<Word, int>> expected{
        {SB_LINEDOWN, 1}, {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},      {SB_ENDSCROLL, 0},
        {SB_BOTTOM, 90},  {SB_ENDSCROLL, 0}, {SB_THUMBTRACK, 42}, {SB_THUMBPOSITION, 42}, {SB_ENDSCROLL, 0}};
    ASSERT_EQ(c->Codes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c->Codes[i].first, expected[i].first) << i;
        // SB_ENDSCROLL and SB_PAGEUP are matched by code alone; the zeros beside them in the table
        // are not compared.
        if (expected[i].first != SB_ENDSCROLL && expected[i].first != SB_PAGEUP) {
            EXPECT_EQ(c->Codes[i].second, expected[i].second) << i;
        }
    }
    si.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(h, SB_VERT, si);
    EXPECT_EQ(si.nTrackPos, 42);
    EXPECT_EQ(si.nPos, 1);  // only the application moves the bar
}

TEST_F(ControlsFixture, KeyPressesQueueTheKeyAndThenItsCharacter) {
    Probe->SetFocus();
    bool charWaiting = false;
    Probe->OnKeyDown = [&](TObject*, Word& k, TShiftState) {
        // What a control may do: take the key and drop the character that follows it.
        TMsg m;
        // WM_CHAR is already queued while the key-down handler runs, so it can be looked at
        // without removing it. Each key press overwrites charWaiting, hence the check straight
        // after the first one.
        charWaiting = PeekMessage(m, Probe->GetHandle(), WM_CHAR, WM_CHAR, PM_NOREMOVE) && m.wParam == '+';
        // Taking the character out of the queue here is what keeps OnKeyPress silent for '+'.
        if (k == VK_ADD) PeekMessage(m, Probe->GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE);
    };
    std::vector<TKeyChar> chars;
    Probe->OnKeyPress = [&](TObject*, TKeyChar& c) { chars.push_back(c); };
    SimulateKey(Form->GetHandle(), VK_ADD, "+");  // keys go to the focused window
    EXPECT_TRUE(charWaiting);
    EXPECT_TRUE(chars.empty());
    SimulateKey(Form->GetHandle(), 'A', "a");
    SimulateKey(Form->GetHandle(), VK_RETURN, "\r");
    EXPECT_EQ(chars, (std::vector<TKeyChar>{U'a', U'\r'}));
    // Dropping the character does not affect the key's release: three keys, three WM_KEYUP.
    EXPECT_EQ(Probe->Count(WM_KEYUP), 3);
}

TEST_F(ControlsFixture, MouseInputArrivesInClientCoordinatesWithKeys) {
    std::vector<std::tuple<TMouseButton, TShiftState, TPoint>> downs;
    Probe->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, Integer x, Integer y) { downs.push_back({b, s, {x, y}}); };
    int clicks = 0;
    Probe->OnClick = [&](TObject*) { ++clicks; };
    HWND h = Probe->GetHandle();
    // Only ssCtrl is passed in; the press itself adds ssLeft to the state the handler gets.
    SimulateMouseButton(h, mbLeft, {12, 7}, true, {ssCtrl});
    EXPECT_EQ(GetCapture(), h);
    SimulateMouseMove(h, {300, 7}, {ssLeft});  // dragged outside: the captured window still gets it
    EXPECT_EQ(Probe->Count(WM_MOUSEMOVE), 1);
    // Released back inside the control, so press and release still make one click despite the move
    // outside.
    SimulateMouseButton(h, mbLeft, {12, 7}, false);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(std::get<0>(downs[0]), mbLeft);
    EXPECT_TRUE(std::get<1>(downs[0]) == TShiftState({ssCtrl, ssLeft}));
    EXPECT_EQ(std::get<2>(downs[0]), TPoint(12, 7));

    int notches = 0;
    Probe->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++notches;
        handled = true;
    };
    // -120 is one wheel notch towards the user, so the handler runs once.
    SimulateWheel(h, {5, 5}, -120);
    EXPECT_EQ(notches, 1);
}

}  // namespace
}  // namespace vesk::test
