#include "GridTestKit.h"

#include <cstdlib>

#include "platform/grids/NativeLineEdit.h"

namespace vesk::gridtest {

bool NativeEditing() {
    const char* native = std::getenv("VESK_GRID_TESTS_NATIVE_EDIT");
    return native && *native == '1';
}

void GridFixture::SetUp() {
    // The suite runs twice: with the in-place editor typing into the in-memory line edit, and
    // with it typing into a native one, which needs the display up from the first case on.
    static const bool once = [] {
        if (NativeEditing()) Application->Initialize(0, nullptr);
        else SetNativeLineEditFactory(nullptr);
        return true;
    }();
    (void)once;
    ClearMessageQueue();
    Form = new TForm(nullptr);
    Form->SetBounds(10, 10, Width + 40, Height + 60);
    Grid = new TRecordingGrid(Form);
    Grid->SetBorderStyle(bsNone);
    Grid->SetScrollBars(ssNone);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, Width, Height);
    Form->Show();
    Grid->SetFocus();
    Repaint();
}

void GridFixture::TearDown() {
    delete Form;
    ClearMessageQueue();
}

void GridFixture::Process() { Application->ProcessMessages(); }

void GridFixture::Repaint() {
    Grid->Drawn.clear();
    Process();
    UpdateWindow(Grid->GetHandle());
}

LRESULT SendTo(TWinControl* Control, UINT Msg, WPARAM WParam, LPARAM LParam) {
    return SendMessage(Control->GetHandle(), Msg, WParam, LParam);
}

void KeyTo(TWinControl* Control, Word VKey, TShiftState Shift) {
    // Modifiers are read from the key state, as the keyboard leaves it.
    if (Shift.Contains(ssShift)) SetKeyDown(VK_SHIFT, true);
    if (Shift.Contains(ssCtrl)) SetKeyDown(VK_CONTROL, true);
    if (Shift.Contains(ssAlt)) SetKeyDown(VK_MENU, true);
    const LPARAM keyData = Shift.Contains(ssAlt) ? (LPARAM(1) << 29) : 0;
    SendTo(Control, Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, VKey, keyData);
    SendTo(Control, Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP, VKey, keyData);
    ResetKeyState();
}

LRESULT GridFixture::Send(UINT Msg, WPARAM WParam, LPARAM LParam) { return SendTo(Grid, Msg, WParam, LParam); }

// Keys go to the window with the focus: the grid or its editor.
void GridFixture::Key(Word VKey, TShiftState Shift) {
    TWinControl* target = Grid;
    if (TInplaceEdit* e = Grid->GetInplaceEditor(); e && e->HandleAllocated() && GetFocus() == e->GetHandle())
        target = e;
    KeyTo(target, VKey, Shift);
    Process();
}

void GridFixture::Char(TKeyChar Ch) {
    TWinControl* target = Grid;
    if (TInplaceEdit* e = Grid->GetInplaceEditor(); e && e->HandleAllocated() && GetFocus() == e->GetHandle())
        target = e;
    SendTo(target, WM_CHAR, static_cast<WPARAM>(Ch));
    Process();
}

void GridFixture::MouseDown(Integer X, Integer Y, TShiftState Shift) {
    WPARAM keys = MK_LBUTTON;
    if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    Send(WM_LBUTTONDOWN, keys, MakeLParam(X, Y));
}

void GridFixture::MouseMove(Integer X, Integer Y) { Send(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(X, Y)); }

void GridFixture::MouseUp(Integer X, Integer Y) { Send(WM_LBUTTONUP, 0, MakeLParam(X, Y)); }

}  // namespace vesk::gridtest
