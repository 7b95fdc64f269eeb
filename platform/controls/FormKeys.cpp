// Dialog keys, accelerators and F1 of forms, the application's help, and the limits of a
// user's resizing.
//
// A key no control used reaches the window's default handling (DefWindowProc) →
// FormUnhandledKey:
//   Enter / Esc (the control wants neither all keys nor this special key) → CM_DIALOGKEY
//   Alt+letter or digit → CM_DIALOGCHAR with the lower-case character
//   a printable character the control does not want (no DLGC_WANTCHARS) → CM_DIALOGCHAR
//   F1 → Application->HelpContext(the help context of the control or its nearest parent)
// → TCustomForm::CMDialogKey → every visible, enabled control of the form, depth first, until
// one sets Result (a default or cancel button clicks, a label or button with that accelerator
// takes it). Tab stays the form's own: TWinControl::WMKeyDown → SelectNext.
// User resizing: the Qt window asks WM_GETMINMAXINFO → WMGetMinMaxInfo (Constraints, then
// OnConstrainedResize) and keeps the frame inside the answer.
#include <cwctype>

#include "platform/controls/Forms.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

constexpr LPARAM kAltDown = 0x20000000;

bool Wants(TWinControl* Control, LRESULT Codes) { return (Control->Perform(WM_GETDLGCODE, 0, 0) & Codes) != 0; }

bool FormUnhandledKey(HWND Wnd, TMessage& Message) {
    TWinControl* control = FindControl(Wnd);
    TCustomForm* form = control ? GetParentForm(control) : nullptr;
    if (!form) return false;
    const bool alt = (Message.LParam & kAltDown) != 0;
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const Word vk = static_cast<Word>(Message.WParam);
        if (vk == VK_F1 && !alt && Application) {
            THelpContext context = 0;
            for (TControl* c = control; c && !context; c = c->GetParent()) context = c->GetHelpContext();
            if (context) Application->HelpContext(context);
            return context != 0;
        }
        if ((vk == VK_RETURN || vk == VK_ESCAPE) && !alt && GetKeyState(VK_CONTROL) >= 0) {
            if (Wants(control, DLGC_WANTALLKEYS) || control->Perform(CM_WANTSPECIALKEY, vk, Message.LParam) != 0)
                return false;
            return form->Perform(CM_DIALOGKEY, vk, Message.LParam) != 0;
        }
        if (alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
            return form->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(std::towlower(vk)), Message.LParam) != 0;
        return false;
    }
    default: {
        // With Alt down the key went as an accelerator already; its character is not typed.
        if (alt || Message.Msg == WM_SYSCHAR) return true;
        if (Message.WParam < 0x20 || Message.WParam == 0x7F) return false;
        if (Wants(control, DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
        return form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0;
    }
    }
}

const bool GKeyHandlerInstalled = (SetUnhandledKeyHandler(&FormUnhandledKey), true);

bool DeliverDown(TWinControl* Parent, TMessage& Message) {
    for (int i = 0; i < Parent->GetControlCount(); ++i) {
        TControl* c = Parent->GetControl(i);
        if (!c->GetVisible() || !c->GetEnabled()) continue;
        c->WindowProc(Message);
        if (Message.Result != 0) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && DeliverDown(w, Message)) return true;
    }
    return false;
}

}  // namespace

void TCustomForm::CMDialogKey(TMessage& Message) {
    (void)GKeyHandlerInstalled;
    Message.Result = 0;
    DeliverDown(this, Message);
}

bool TApplication::HelpContext(THelpContext Context) { return HelpCommand(HELP_CONTEXT, Context); }

bool TApplication::HelpCommand(Word Command, intptr_t Data) {
    bool callHelp = true;
    return OnHelp ? OnHelp(Command, Data, callHelp) : false;
}

void TCustomForm::WMGetMinMaxInfo(TMessage& Message) {
    auto* info = reinterpret_cast<TMinMaxInfo*>(Message.LParam);
    if (!info) return;
    Integer minW = FConstraints->GetMinWidth(), minH = FConstraints->GetMinHeight();
    Integer maxW = FConstraints->GetMaxWidth(), maxH = FConstraints->GetMaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    info->MinTrackSize = {minW, minH};
    info->MaxTrackSize = {maxW, maxH};
    Message.Result = 0;
}

}  // namespace vesk
