// An exception raised while a message is delivered reaches the application's exception handling,
// whichever path delivered it, and the program goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/controls/DisplayServer.h"
#include "platform/grids/NativeLineEdit.h"
#include "platform/qt/QtInput.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

// Lies in the range from WM_USER up, which the system leaves to the program, so no built-in
// message has this number.
constexpr UINT WM_FAIL = WM_USER + 77;

// Raises from whatever message it is told to fail on.
struct TFailingControl : TProbeControl {
    using TProbeControl::TProbeControl;
    // The message to fail on; 0 while nothing is meant to fail.
    UINT FailOn = 0;
    // Throws before the inherited handling, so the failing message has no other effect. All other
    // messages take their normal way.
    void WndProc(TMessage& m) override {
        if (m.Msg == FailOn) throw EConvertError("'12.3.4' is not a valid floating point value");
        TProbeControl::WndProc(m);
    }
};

struct DeliveryErrors : ControlsFixture {
    TFailingControl* Control = nullptr;
    std::vector<String> Shown;
    void SetUp() override {
        ControlsFixture::SetUp();
        Control = new TFailingControl(Form);
        Control->SetParent(Form);
        Control->SetBounds(10, 120, 150, 100);
        Idle();
        // Records the text in place of the usual message box. Set after Idle(), so what the new
        // control causes on the way in is not recorded.
        Application->OnException = [this](TObject*, const std::exception& e) { Shown.push_back(e.what()); };
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, and Application is used again by other
        // tests, so it must be gone before the fixture is.
        Application->OnException = nullptr;
        // A test that stops early can leave the display's own timers on; this puts them back under
        // manual control.
        SetManualTimers(true);
        ControlsFixture::TearDown();
    }
    // Runs Qt's own event processing until F holds or a second has passed.
    template <typename F>
    void PumpUntil(F done) {
        // 200 rounds of 5 ms make the second. The condition is asked before each round, so nothing
        // is pumped once it holds.
        for (int i = 0; i < 200 && !done(); ++i) {
            DisplayServer()->ProcessEvents(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(DeliveryErrors, EveryDeliveryPathHandsTheExceptionToTheApplication) {
    const HWND h = Control->GetHandle();
    struct Path {
        const char* Name;
        UINT FailOn;
        std::function<void()> Deliver;
    };
    // Each entry leaves the delivery to a different caller. The exception has to be caught before
    // it gets back to that caller, because Qt does not support exceptions passing through its
    // event handling.
    const Path paths[] = {
        {"a key from the display", WM_KEYDOWN, [&] {
             Control->SetFocus();
             SimulateKey(h, VK_RETURN, "\r");
         }},
        {"a mouse click", WM_LBUTTONDOWN, [&] { SimulateMouseButton(h, mbLeft, {5, 5}, true); }},
        {"a scroll bar", WM_VSCROLL, [&] {
             TScrollInfo si;
             si.fMask = SIF_ALL;
             // The bar needs a range larger than its page, here 0 to 99 with a page of 10, for a
             // step down to have somewhere to go.
             si.nMax = 99;
             si.nPage = 10;
             SetScrollInfo(h, SB_VERT, si, true);
             SimulateScrollBar(h, SB_VERT, sbaLineDown);
         }},
        {"painting", WM_PAINT, [&] {
             // Invalidating only marks the window. WM_PAINT comes later from the event processing,
             // so the path has to pump until the error shows.
             InvalidateRect(h, nullptr, false);
             PumpUntil([&] { return !Shown.empty(); });
         }},
        {"a posted message in the main loop", WM_FAIL, [&] {
             PostMessage(h, WM_FAIL, 0, 0);
             Application->HandleMessage();
         }},
        {"a timer of the display", WM_TIMER, [&] {
             // The display's real timer is wanted here, so manual timers are off just for this
             // path. The timer is killed before they return, or it would go on ticking into the
             // next test.
             SetManualTimers(false);
             SetTimer(h, 1, 1);
             PumpUntil([&] { return !Shown.empty(); });
             KillTimer(h, 1);
             SetManualTimers(true);
         }},
    };
    for (const Path& p : paths) {
        Shown.clear();
        Control->FailOn = p.FailOn;
        EXPECT_NO_THROW(p.Deliver()) << p.Name;
        // Turned off at once, so that a later message of the same kind does not throw outside the
        // check.
        Control->FailOn = 0;
        // Shown[0] is read next, so an empty list must stop the test. No exact count is asked for,
        // since painting or a repeating timer can fail more than once.
        ASSERT_FALSE(Shown.empty()) << p.Name;
        EXPECT_EQ(Shown[0], "'12.3.4' is not a valid floating point value") << p.Name;
        // Left-over messages of one path must not reach the next.
        ClearMessageQueue();
    }
    EXPECT_FALSE(Application->GetTerminated());
}

TEST_F(DeliveryErrors, AKeyInTheNativeEditorHandsTheExceptionToTheApplication) {
    TNativeLineEditEvents events;
    // Enter throws out of the callback; for other keys true lets the editor go on and handle the
    // key, which the "a" at the end relies on.
    events.Key = [](Word vk, TShiftState, const String&) -> bool {
        if (vk == VK_RETURN) throw EConvertError("'2023-13-45' is not a valid date");
        return true;
    };
    std::unique_ptr<TNativeLineEdit> edit = CreateNativeLineEdit(Control->GetHandle(), events);
    ASSERT_NE(edit, nullptr);
    // The key is aimed at the control that hosts the editor, and the editor's callback gets it
    // from there.
    EXPECT_NO_THROW(SimulateKey(Control->GetHandle(), VK_RETURN, "\r"));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "'2023-13-45' is not a valid date");
    // the editor still works after the error
    EXPECT_NO_THROW(SimulateKey(Control->GetHandle(), 'A', "a"));
    // The Enter that failed left no text behind, and the next key is typed as usual.
    EXPECT_EQ(edit->GetText(), "a");
}

TEST_F(DeliveryErrors, AnExceptionOfNoKnownTypeIsShownToo) {
    // Without a handler the application falls back to its own message box, which is what the
    // dialog count measures.
    Application->OnException = nullptr;
    int dialogs = Application->GetDialogCount();
    // Answers the box at once; otherwise the test would wait for a user.
    Application->SetScriptedAnswer(mrOk);
    // Not derived from std::exception, so there is no what() to show.
    struct TOdd {};
    try {
        throw TOdd{};
    } catch (...) {
        // Called from inside the catch block, because the exception is not passed along and can
        // only be looked up while it is being handled.
        Application->HandleException(nullptr);
    }
    EXPECT_EQ(Application->GetDialogCount(), dialogs + 1);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(DeliveryErrors, WithoutAScreenAnErrorIsReportedAndNothingWaits) {
    // No scripted answer and no handler: the offscreen display cannot show a box anyone answers.
    Application->OnException = nullptr;
    Application->ClearScriptedDialog();
    Control->FailOn = WM_FAIL;
    PostMessage(Control->GetHandle(), WM_FAIL, 0, 0);
    testing::internal::CaptureStderr();
    // With neither handler nor scripted answer the text goes to stderr, and the call returns
    // without waiting.
    EXPECT_NO_THROW(Application->HandleMessage());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'12.3.4' is not a valid floating point value"), std::string::npos) << err;
    // A question gets an answer too: with Yes and No offered it returns mrYes at once.
    EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
}

}  // namespace
}  // namespace vesk::test
