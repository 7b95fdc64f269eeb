/*
 * Drives a probe control on a shown form and reads back its messages and pixels. SetUp shows the
 * form and drains the queue before clearing the probe's log, so tests see only what they cause.
 * SendMouse calls the control's window procedure directly, while Render drains the queue before
 * copying the back buffer.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/controls/Menus.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk::test {

VESK_IMPLEMENT_CLASS(TProbeControl);

TProbeControl::TProbeControl(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

int TProbeControl::Count(UINT msg) const {
    int n = 0;
    for (UINT m : Messages) n += m == msg;
    return n;
}

void TProbeControl::Paint() {
    PaintRects.push_back(GetCanvas()->GetClipRect());
    // A hook replaces the default fill entirely, so it must paint the background itself if the
    // test needs one.
    if (OnPaintHook) {
        OnPaintHook(GetCanvas());
        return;
    }
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
}

void TProbeControl::WndProc(TMessage& Message) {
    // Logged before the inherited handling, so messages sent from within it appear after their
    // cause.
    Messages.push_back(Message.Msg);
    TCustomControl::WndProc(Message);
}

void Idle() { Application->ProcessMessages(); }

void ControlsFixture::SetUp() {
    Application->Initialize();
    SetManualTimers(true);
    ClearMessageQueue();
    Form = new TForm(Application);
    Form->SetBounds(50, 50, 400, 300);
    Probe = new TProbeControl(Form);
    Probe->SetParent(Form);
    Probe->SetBounds(10, 10, 200, 100);
    Probe->SetColor(clWhite);
    Form->Show();
    Idle();
    Probe->ClearLog();
}

void ControlsFixture::TearDown() {
    Application->CancelHint();
    if (Form) Form->Free();
    Application->ClearScriptedDialog();
    TPopupMenu::SetScriptedChoice(nullptr);
    // Capture, queued messages and key state do not belong to the form and would otherwise leak
    // into the next test.
    ReleaseCapture();
    ClearMessageQueue();
    ResetKeyState();
}

LRESULT SendMouse(TControl* c, UINT msg, Integer x, Integer y, WPARAM keys) {
    TMessage m{msg, keys, PointToLParam({x, y}), 0};
    c->WindowProc(m);
    return m.Result;
}

LRESULT SendKey(TWinControl* c, Word vk) { return SendMessage(c->GetHandle(), WM_KEYDOWN, vk, 1); }

TRasterImage Render(TWinControl* c) {
    Idle();
    return *GetBackBuffer(c->GetHandle());
}

}  // namespace vesk::test
