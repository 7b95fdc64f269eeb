// Forms, the application loop and the hint machinery.
//
// Loop:   Run → HandleMessage → ProcessMessage (PeekMessage → IsHintMsg → DispatchMessage)
//                             → Idle (PaintPendingWindows, FreeDeviceContexts, OnIdle, idle work
//                               slices (TIdleWork), wait unless idle work is left)
//         ProcessMessages: display events, then messages, timers and paints until quiet
// Hints:  WM_MOUSEMOVE → HintMouseMessage → CM_HINTSHOWPAUSE → hint timer (pause)
//           → ActivateHint → CM_HINTSHOW(THintInfo) → CalcHintRect → ActivateHintData
//           → hint timer (HideTimeout) → HideHint; leaving CursorRect starts over, with the
//           short pause while a hint is active; CancelHint on presses, keys and other controls
// Forms:  Show → CM_VISIBLECHANGED → (first time: DoCreate, PlaceOnScreen) DoShow → window
//         shown → Activate (focus to ActiveControl); ShowModal → loop until ModalResult →
//         CloseModal (CloseQuery, OnClose) → Hide
#include "platform/controls/Forms.h"

#include <algorithm>
#include <climits>

#include "platform/classes/IdleWork.h"
#include "platform/controls/DisplayServer.h"
#include "platform/controls/WindowData.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCustomForm);
VESK_IMPLEMENT_CLASS(TForm);
VESK_IMPLEMENT_CLASS(TCustomDockForm);
VESK_IMPLEMENT_CLASS(THintWindow);
VESK_IMPLEMENT_CLASS(TScreen);
VESK_IMPLEMENT_CLASS(TApplication);

inline constexpr const char* SCannotShowModal = "Cannot make a visible window modal";
inline constexpr const char* SCannotFocusForm = "Cannot focus a disabled or invisible window";
inline constexpr const char* SUnknownException = "An exception of an unknown kind was raised";
inline constexpr const char* SNothingToWaitFor = "A modal loop has no display and no message to wait for";

// Made in this order while the program's statics are initialised, so code that runs earlier finds
// null pointers here. That is why the form constructor, the destructor and the activation code
// test Screen and Application before using them.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);
TMouse* Mouse = new TMouse;

namespace detail {
void SetMouseControl(TControl* Control);
TControl* CaptureControl();
void TrackCursorPos(TPoint ScreenPos);
}

// --- TCustomForm -----------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // A form starts hidden. ShowModal refuses one that is already visible, and the first-time
    // steps in CMVisibleChanged wait for the first change to visible.
    FVisible = false;
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    FParentFont = false;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 320;
    FHeight = 240;
    // The list keeps the order of creation, which ActivateNextForm reads from the back. ShowModal
    // also uses it to tell whether a form it remembered still exists.
    if (Screen) Screen->FForms.push_back(this);
}

// OnDestroy runs first, while the form still counts as active. Only then is activation given up
// and passed on, and ActivateNextForm leaves this form out of its search.
void TCustomForm::BeforeDestruction() {
    if (OnDestroy) OnDestroy(this);
    TWinControl::BeforeDestruction();
    if (FActive) {
        SetActive(false);
        ActivateNextForm();
    }
}

// Once the form is out of FForms, the lookups in ShowModal no longer find it, so a stored pointer
// to it is not followed. Without a main form, Run falls back to ending when the last visible form
// is gone.
TCustomForm::~TCustomForm() {
    if (Screen) {
        auto& f = Screen->FForms;
        f.erase(std::remove(f.begin(), f.end(), this), f.end());
        if (Screen->FActiveForm == this) {
            Screen->FActiveForm = nullptr;
            Screen->FActiveControl = nullptr;
        }
    }
    if (Application && Application->GetMainForm() == this) Application->SetMainForm(nullptr);
}

// The border style takes effect only through CreateParams, so an existing window has to be made
// anew. An unchanged value returns early and spares that. SetBorderIcons and SetFormStyle follow
// the same pattern.
void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
    if (FBorderIcons == v) return;
    FBorderIcons = v;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (FFormStyle == v) return;
    FFormStyle = v;
    RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState v) { FWindowState = v; }

// Translates border style, icons and form style into window styles. For example, bsSizeable with
// biSystemMenu, biMinimize and biMaximize gives a caption, a system menu, a sizing frame and both
// boxes.
void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (FParent) return;  // a form inside a control is a child window like any other
    // The base class describes a child control. A top-level form must lose the child and tab-stop
    // styles and the parent window before its own styles are added.
    Params.Style &= ~(WS_CHILD | WS_TABSTOP);
    Params.WndParent = nullptr;
    switch (FBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: Params.Style |= WS_CAPTION | WS_SYSMENU; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= WS_CAPTION | WS_SYSMENU;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    // Dialogs and tool windows have no minimize or maximize buttons; a help button only
    // without them.
    const bool boxes = FBorderStyle == bsSingle || FBorderStyle == bsSizeable;
    // This has to come before the help button test below, which reads the finished style. A
    // bsDialog form with biSystemMenu and biHelp gets the help button; a bsSizeable one with
    // biMinimize as well gets the minimize box instead.
    if (!FBorderIcons.Contains(biSystemMenu)) Params.Style &= ~WS_SYSMENU;
    if (boxes && FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (boxes && FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    if (FBorderIcons.Contains(biHelp) && (Params.Style & WS_SYSMENU) &&
        !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        Params.ExStyle |= WS_EX_CONTEXTHELP;
    if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // The message does not go on to the inherited handling, so Close alone decides whether the
    // form is hidden, freed or left open.
    case WM_CLOSE: Close(); break;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(Message); break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: CMDialogKey(Message); break;
    // The object is gone after this call, so nothing on the way out of this case may touch a
    // member.
    case CM_RELEASE: Free(); break;
    case CM_TEXTCHANGED:
        if (FHandle) SetWindowText(FHandle, FText);
        break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    // A form read from a stream gets OnCreate here, after the inherited loading is done. A form
    // built in code gets it from CMVisibleChanged at its first showing.
    DoCreate();
}

void TCustomForm::DoCreate() {
    if (FCreated) return;
    // Set before the handler runs. An OnCreate handler that shows the form comes back here through
    // CMVisibleChanged and must not start OnCreate a second time.
    FCreated = true;
    if (OnCreate) OnCreate(this);
}

// Chooses the control that has the focus while this form is active. An inactive form only
// remembers it, and SetActive(true) applies it later through SetWindowFocus.
void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) {
        // The window focus may have moved elsewhere although the recorded control is the same, so
        // an active form asks for it again.
        if (Control && FActive && !FComponentState.Contains(csLoading)) SetWindowFocus();
        return;
    }
    // The control must lie inside this form and must not be the form itself. CanFocus is asked
    // only after loading, because a form still being read in is not yet in its final state. Null
    // is accepted and clears the choice.
    if (Control && (Control == this || GetParentForm(Control) != this ||
                    (!FComponentState.Contains(csLoading) && !Control->CanFocus())))
        throw EInvalidOperation(SCannotFocusForm);
    FActiveControl = Control;
    if (!FComponentState.Contains(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // Read before the call below. On an active form SetActiveControl has already moved the focus;
    // on an inactive one SetFocus must activate the form first, and it throws if the form is
    // hidden or disabled.
    const bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
    if (!FActive) {
        if (!(FVisible && FEnabled)) throw EInvalidOperation(SCannotFocusForm);
        SetActive(true);
    }
    SetWindowFocus();
}

// Gives the window focus to the active control, or to the form itself when that control is not
// showing. If the form is not showing either, nothing happens and FActiveControl stays for a later
// activation.
void TCustomForm::SetWindowFocus() {
    TWinControl* target = FActiveControl ? FActiveControl : this;
    if (!target->Showing() && target != this) target = this;
    if (target == this && !Showing()) return;
    ::vesk::SetFocus(target->GetHandle());
}

// Records a focus change and tells the controls concerned. With the old control in panel A and the
// new one in panel B of the same form, CM_EXIT goes to the old control and then A, and CM_ENTER
// goes to B and then the new control.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (Screen) {
        // Updated before the early return, since the focus can come back to the same control after
        // another form had it.
        Screen->FActiveControl = Control;
        Screen->FActiveForm = this;
    }
    if (FFocusedControl == Control) return true;
    // When the form itself takes the focus, the last active control is kept, so that
    // SetWindowFocus can return to it.
    if (Control != this) FActiveControl = Control;
    TWinControl* old = FFocusedControl;
    // Stored before any notification, so that handlers of CM_EXIT and CM_ENTER already find the
    // new control here.
    FFocusedControl = Control;
    // CM_EXIT up from the old control to the first parent that also holds the new one, then
    // CM_ENTER down from below that parent to the new control.
    TWinControl* common = nullptr;
    for (TWinControl* c = old; c; c = c->GetParent())
        if (c->ContainsControl(Control)) {
            common = c;
            break;
        }
    for (TWinControl* c = old; c && c != common && c != this; c = c->GetParent()) c->Perform(CM_EXIT, 0, 0);
    std::vector<TWinControl*> chain;
    // Collected from the inside out, then sent in reverse, so that a container is entered before
    // what it contains.
    for (TWinControl* c = Control; c && c != common && c != this; c = c->GetParent()) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

// Takes the focus away from a control and what it contains. With Removing, the focus record moves
// up to the parent, so that it does not point into a subtree that is leaving the form.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (!Control) return;
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->GetParent();
    if (Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
    HWND focus = GetFocus();
    if (focus && Control->HandleAllocated() && (focus == Control->FHandle || IsChild(Control->FHandle, focus))) {
        // The form's window takes over the focus. If the form is being destroyed, has no window or
        // is itself the control losing the focus, no window gets it.
        const bool formAlive = !FComponentState.Contains(csDestroying) && FHandle && Control != this;
        ::vesk::SetFocus(formAlive ? FHandle : nullptr);
    }
}

// Centres by halving the spare space: on a 1920 by 1080 screen a 320 by 240 form lands at (800,
// 420). Over an 800 by 600 owner at (100, 100) it lands at (340, 280). Positions not handled here
// leave the bounds as they are.
void TCustomForm::PlaceOnScreen() {
    TSize screen{Screen->GetWidth(), Screen->GetHeight()};
    TCustomForm* over = nullptr;
    if (FPosition == poMainFormCenter) over = Application->GetMainForm();
    if (FPosition == poOwnerFormCenter) over = dynamic_cast<TCustomForm*>(GetOwner());
    // A hidden reference form, or the form itself as its own reference, gives no useful place, so
    // the screen is used instead. The same holds for an owner that is not a form, where the cast
    // above gives null.
    if (over == this || (over && !over->GetVisible())) over = nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        SetBounds((screen.cx - FWidth) / 2, (screen.cy - FHeight) / 2, FWidth, FHeight);
        break;
    case poMainFormCenter:
    case poOwnerFormCenter:
        if (over) SetBounds(over->FLeft + (over->FWidth - FWidth) / 2, over->FTop + (over->FHeight - FHeight) / 2, FWidth, FHeight);
        else SetBounds((screen.cx - FWidth) / 2, (screen.cy - FHeight) / 2, FWidth, FHeight);
        break;
    default: break;
    }
}

void TCustomForm::CMVisibleChanged(TMessage& Message) {
    // A form inside another control takes part in neither activation nor placement, and gets no
    // OnShow or OnHide from here.
    if (FParent) {
        TWinControl::CMVisibleChanged(Message);
        return;
    }
    if (FVisible) {
        if (!FShownOnce) {
            // Placement happens once, so a form hidden and shown again stays where it was moved.
            // DoCreate runs before PlaceOnScreen because OnCreate may change the size that the
            // centring uses.
            FShownOnce = true;
            DoCreate();
            PlaceOnScreen();
        }
        DoShow();
        UpdateControlState();
        BringWindowToTop(GetHandle());
        // Comes after the window is shown, since SetWindowFocus does nothing for a form that is
        // not showing.
        SetActive(true);
    } else {
        DoHide();
        // SetActive(false) clears the flag, so it is read first. Hiding an inactive form must not
        // take activation from the form that has it.
        const bool wasActive = FActive;
        SetActive(false);
        UpdateControlState();
        if (wasActive) ActivateNextForm();
    }
}

void TCustomForm::ActivateNextForm() {
    // The most recently made other form that is showing takes over.
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) {
        TCustomForm* f = Screen->GetForm(i);
        // Embedded forms and forms in destruction are passed over. If no other form qualifies,
        // none becomes active.
        if (f != this && f->GetVisible() && !f->GetParent() && !f->GetComponentState().Contains(csDestroying)) {
            f->SetActive(true);
            return;
        }
    }
}

// Keeps one form active at a time: the previous one is deactivated before this one is marked. The
// flags are set before Activate, so a handler that calls SetActive(true) again returns at once.
void TCustomForm::SetActive(bool Value) {
    if (FActive == Value) return;
    if (Value) {
        if (Screen && Screen->FActiveForm && Screen->FActiveForm != this) Screen->FActiveForm->SetActive(false);
        FActive = true;
        if (Screen) Screen->FActiveForm = this;
        Activate();
        // Comes after Activate, so that a control chosen in OnActivate receives the focus.
        SetWindowFocus();
    } else {
        FActive = false;
        if (Screen && Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
        Deactivate();
    }
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

// Without a handler the answer is yes. A handler gets true and has to clear it to keep the form
// open.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

// A modal form only notes mrCancel here; the loop in ShowModal then calls CloseModal, which asks
// CloseQuery. Asking here as well would put the question to the user twice.
void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    // The default when OnClose is not assigned or leaves the action alone: the form is hidden, not
    // freed.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the program for any action except caNone, so the choice between
    // hiding, minimizing and freeing below applies to other forms.
    if (Application && Application->GetMainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

// Frees the form through the queue instead of at once, so that a handler of this form which calls
// it can finish before the object is gone.
void TCustomForm::Release() { PostMessage(GetHandle(), CM_RELEASE, 0, 0); }

// Asks whether the modal result may stand. A refusal, by CloseQuery or by caNone from OnClose,
// resets the result to mrNone, and ShowModal keeps looping. With caFree the posted release is not
// handled by this loop any more, so ShowModal can still read the result.
void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    else if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    if (FVisible || FModal) throw EInvalidOperation(SCannotShowModal);
    // A button held down or a capture in another window would go on drawing the mouse there while
    // the modal form is up.
    CancelMode();
    ReleaseCapture();
    // Every other form waits while this one is up.
    std::vector<TCustomForm*> disabled;
    for (int i = 0; i < Screen->GetFormCount(); ++i) {
        TCustomForm* f = Screen->GetForm(i);
        if (f != this && f->GetVisible() && f->GetEnabled() && !f->GetParent()) {
            disabled.push_back(f);
            if (f->HandleAllocated()) EnableWindow(f->FHandle, false);
        }
    }
    TCustomForm* previous = Screen->GetActiveForm();
    FModal = true;
    FModalResult = mrNone;
    // Runs on every way out, exceptions included. The loop may have freed forms, so each pointer
    // is looked up in FForms before use. The others are enabled before Hide, because hiding
    // activates another form, and the earlier active form is chosen last so that it wins.
    ScopeExit restore([&] {
        FModal = false;
        for (TCustomForm* f : disabled)
            if (std::find(Screen->FForms.begin(), Screen->FForms.end(), f) != Screen->FForms.end() && f->HandleAllocated())
                EnableWindow(f->FHandle, true);
        if (FVisible) Hide();
        if (previous && previous != this &&
            std::find(Screen->FForms.begin(), Screen->FForms.end(), previous) != Screen->FForms.end() && previous->GetVisible())
            previous->SetActive(true);
    });
    Show();
    for (;;) {
        // A result may already be set by OnShow during Show above. Then no message is waited for
        // and the form goes straight to CloseModal.
        if (FModalResult == mrNone) {
            // With no display, no queued message and nothing to paint, the loop would only spin,
            // so it raises an error instead.
            if (!DisplayServer() && QueuedMessageCount() == 0 && !HasPendingPaint()) throw EInvalidOperation(SNothingToWaitFor);
            Application->HandleMessage();
        }
        // Ending the program does not ask CloseQuery; the caller gets mrCancel.
        if (Application->GetTerminated()) {
            FModalResult = mrCancel;
            break;
        }
        if (FModalResult != mrNone) {
            CloseModal();
            if (FModalResult != mrNone) break;
        }
    }
    return FModalResult;
}

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
    FBorderStyle = bsSizeToolWin;
    FFormStyle = fsStayOnTop;
}

// --- THintWindow -----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FVisible = false;
    FColor = clInfoBk;
    FBrush->SetColor(FColor);
    FParentFont = false;
    FFont->Assign(Screen->GetHintFont());
    // CalcHintRect measures and Paint draws through the canvas, so both use this font. A different
    // one would make the window too small or too large for its text.
    FCanvas->SetFont(Screen->GetHintFont());
    FCanvas->GetBrush()->SetStyle(bsClear);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Replaces the inherited styles entirely, which also drops the child style. WS_VISIBLE has to
    // be added again below for that reason.
    Params.Style = WS_POPUP | WS_BORDER;
    if (FVisible) Params.Style |= WS_VISIBLE;
    // A hint covers what it explains; the mouse goes on talking to that.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT;
    Params.WndParent = nullptr;
}

void THintWindow::ActivateHint(const TRect& Rect, const String& AHint) {
    SetCaption(AHint);
    TRect r = Rect;
    const Integer sw = Screen->GetWidth(), sh = Screen->GetHeight();
    // Moves the rectangle back onto the screen: on a 1920 wide screen, 1850 to 2000 becomes 1770
    // to 1920. Left and top are corrected last, so a hint larger than the screen keeps its
    // beginning visible.
    if (r.Right > sw) r.Offset(sw - r.Right, 0);
    if (r.Bottom > sh) r.Offset(0, sh - r.Bottom);
    if (r.Left < 0) r.Offset(-r.Left, 0);
    if (r.Top < 0) r.Offset(0, -r.Top);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (FHandle) SetWindowText(FHandle, AHint);
    SetVisible(true);
    Invalidate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void* AData) {
    (void)AData;
    ActivateHint(Rect, AHint);
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) {
    (void)AData;
    // DT_CALCRECT draws nothing; it wraps the text at MaxWidth and writes the size needed into the
    // rectangle. A text of 100 by 13 gives 106 by 15 with the margins. Paint must wrap with the
    // same flags, or the lines would not fit.
    TRect r(0, 0, MaxWidth, 0);
    DrawText(GetCanvas()->GetHandle(), AHint, r,
             DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::Paint() {
    TRect r = GetClientRect();
    r.Left += 2;
    r.Top += 2;
    GetCanvas()->GetFont()->SetColor(clInfoText);
    DrawText(GetCanvas()->GetHandle(), GetCaption(), r,
             DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
}

// Drops the window handle but keeps the object, which TApplication uses again for the next hint.
void THintWindow::ReleaseHandle() {
    FVisible = false;
    DestroyHandle();
}

// --- TScreen ---------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner), FHintFont(std::make_unique<TFont>()) {}

TScreen::~TScreen() = default;

Integer TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
TRect TScreen::GetWorkAreaRect() const {
    if (IDisplayServer* d = DisplayServer()) return d->WorkArea();
    return TRect(0, 0, GetWidth(), GetHeight());
}

void TScreen::SetCursor(TCursor v) {
    if (FCursor == v) return;
    // Remembered even without a display, so that a caller such as the drag code can read the old
    // cursor and put it back later.
    FCursor = v;
    if (DisplayServer()) DisplayServer()->SetOverrideCursor(v);
}

TStrings* TScreen::GetFonts() {
    // The list is built on the first call and kept. The screen owns it, and callers must not
    // delete it.
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        if (DisplayServer())
            for (const String& f : DisplayServer()->FontFamilies()) FFonts->Add(f);
    }
    return FFonts.get();
}

// --- Message dialogs -------------------------------------------------------------------------

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext HelpCtx) {
    return Application->MessageDlg(Msg, DlgType, Buttons, HelpCtx);
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, {mbOK}, 0); }

void TApplication::SetScriptedAnswer(TModalResult Answer) {
    // From now on MessageDlg returns this answer without showing a box, whichever buttons the
    // caller offers.
    FScriptedDialog = [Answer](const String&, TMsgDlgType, TMsgDlgButtons) { return Answer; };
}

TModalResult TApplication::MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext HelpCtx) {
    (void)HelpCtx;
    // Counted and recorded before the scripted answer is taken, so dialogs that never appear on
    // the screen are included.
    ++FDialogCount;
    FLastDialogText = Msg;
    CancelHint();
    CancelMode();
    if (FScriptedDialog) return FScriptedDialog(Msg, DlgType, Buttons);
    static const struct {
        TMsgDlgBtn Btn;
        const char* Caption;
        TModalResult Result;
    } kButtons[] = {{mbYes, "&Yes", mrYes},       {mbNo, "&No", mrNo},          {mbOK, "OK", mrOk},
                    {mbCancel, "Cancel", mrCancel}, {mbAbort, "&Abort", mrAbort}, {mbRetry, "&Retry", mrRetry},
                    {mbIgnore, "&Ignore", mrIgnore}, {mbAll, "&All", mrAll},      {mbNoToAll, "N&o to All", mrNoToAll},
                    {mbYesToAll, "Yes to &All", mrYesToAll}, {mbHelp, "&Help", mrNone}, {mbClose, "&Close", mrClose}};
    std::vector<String> captions;
    std::vector<TModalResult> results;
    // Goes through the table, not the caller's set, so the table fixes the button order. Captions
    // and results grow together, and the index the display returns fits both.
    for (auto& b : kButtons)
        if (Buttons.Contains(b.Btn)) {
            captions.push_back(b.Caption);
            results.push_back(b.Result);
        }
    // With no display the last button offered answers: Yes and No give mrNo, OK and Cancel give
    // mrCancel. An empty button set gives mrCancel.
    if (!DisplayServer() || captions.empty()) return results.empty() ? mrCancel : results.back();
    static const char* kTitles[] = {"Warning", "Error", "Information", "Confirm", ""};
    // The titles are indexed by the dialog type, so their order must match the enumeration. A
    // custom dialog shows the application's title.
    const String title = DlgType == mtCustom ? FTitle : String(kTitles[DlgType]);
    const int i = DisplayServer()->MessageBox(title, Msg, DlgType, captions, 0);
    // Reached when the box is closed without a button. Cancel is the answer if it was offered,
    // otherwise the last button: a box with only OK gives mrOk.
    if (i < 0 || i >= static_cast<int>(results.size())) return Buttons.Contains(mbCancel) ? mrCancel : results.back();
    return results[static_cast<size_t>(i)];
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
    (void)Caption;
    TMsgDlgButtons buttons;
    // The low four bits choose the buttons and the next four the icon, so both can be combined in
    // one value. An unknown button set becomes a plain OK box.
    switch (Flags & 0xF) {
    case MB_OKCANCEL: buttons = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: buttons = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: buttons = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: buttons = {mbYes, mbNo}; break;
    default: buttons = {mbOK}; break;
    }
    TMsgDlgType type = mtCustom;
    switch (Flags & 0xF0) {
    case MB_ICONERROR: type = mtError; break;
    case MB_ICONQUESTION: type = mtConfirmation; break;
    case MB_ICONWARNING: type = mtWarning; break;
    case MB_ICONINFORMATION: type = mtInformation; break;
    default: break;
    }
    // The modal results are the same numbers as the box's answers (IDOK = mrOk, …).
    return MessageDlg(Text, type, buttons, 0);
}

// --- TApplication ----------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The timer's callback holds a pointer to this object and must not fire after it is gone.
    StopHintTimer();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize(int argc, char** argv) {
    // Static because the display's application object keeps using argc and argv after this call
    // returns. A later call without arguments passes on the ones given earlier.
    static int sArgc = 0;
    static char** sArgv = nullptr;
    if (argv) {
        sArgc = argc;
        sArgv = argv;
    }
    ConnectDisplay(sArgv ? &sArgc : nullptr, sArgv);
    if (!FHintWindowClass) FHintWindowClass = THintWindow::StaticClass();
}

void TApplication::HandleException(TObject* Sender) {
    try {
        // Rethrows the exception being handled to find its type, so this may be called only from
        // inside a catch block; elsewhere the program would be terminated. EAbort ends silently,
        // and anything else goes to OnException or, without a handler, to an error box.
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (OnException) OnException(Sender, e);
        else MessageDlg(e.what(), mtError, {mbOK}, 0);
    } catch (...) {
        const Exception unknown(SUnknownException);
        if (OnException) OnException(Sender, unknown);
        else MessageDlg(unknown.what(), mtError, {mbOK}, 0);
    }
}

void DeliverGuarded(const std::function<void()>& Delivery, TObject* Sender) {
    try {
        // Nothing thrown by the delivery leaves this function, so one failing handler does not end
        // the message loop that called it.
        Delivery();
    } catch (...) {
        // Showing the error may fail too (no display left); that ends here as well.
        try {
            if (Application) Application->HandleException(Sender);
        } catch (...) {
        }
    }
}

bool TApplication::IsHintMsg(const TMsg& Msg) {
    switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        CancelHint();
        break;
    default: break;
    }
    // Never claims the message: a key or click that cancels a hint must still reach its window.
    return false;
}

// Answers whether a message was taken from the queue, not whether a handler used it. WM_QUIT also
// counts, and it is the point where FTerminated is set.
bool TApplication::ProcessMessage(TMsg& Msg) {
    if (!PeekMessage(Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        FExitCode = static_cast<int>(Msg.wParam);
        return true;
    }
    bool handled = false;
    // The order sets who goes first: the program's own handler, then Esc during a drag, then the
    // shortcuts of the active form. A message claimed by one of them is neither dispatched nor
    // allowed to cancel a hint.
    if (OnMessage) OnMessage(Msg, handled);
    if (!handled && detail::DragKeyMessage(Msg)) handled = true;
    if (!handled && (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)) {
        TWinControl* control = FindControl(Msg.hwnd);
        TCustomForm* form = control ? GetParentForm(control) : nullptr;
        if (form && form->GetActive())
            handled = form->IsShortCut(static_cast<Word>(Msg.wParam), KeyDataToShiftState(Msg.lParam));
    }
    if (!handled) {
        IsHintMsg(Msg);
        DispatchMessage(Msg);
    }
    return true;
}

void TApplication::DrainQueue() {
    // A handler that gets back here while the queue is being drained returns at once, unless
    // ProcessMessages has lifted the flag.
    if (FDraining) return;
    TRestoreGuard<bool> g(FDraining, true);
    TMsg msg;
    // The limit stops a window that asks for a repaint each time it paints from holding the
    // program here for good.
    for (int round = 0; round < 1000; ++round) {
        bool any = false;
        while (!FTerminated && ProcessMessage(msg)) any = true;
        if (FTerminated) break;
        CheckTimers();
        // Messages caused by timers go before painting, so that the paint shows their effect. The
        // loop ends after a round that handled no message and painted nothing.
        if (QueuedMessageCount() > 0) continue;
        if (!PaintPendingWindows() && !any) break;
    }
    FreeDeviceContexts();
}

void TApplication::ProcessMessages() {
    if (DisplayServer()) DisplayServer()->ProcessEvents(false);
    // Lifts the guard for this call, so that a handler running inside DrainQueue can still process
    // messages. The previous value comes back on return.
    TRestoreGuard<bool> g(FDraining, false);
    DrainQueue();
}

void TApplication::Idle() {
    PaintPendingWindows();
    FreeDeviceContexts();
    for (int i = 0; i < Screen->GetFormCount(); ++i)
        if (Screen->GetForm(i)->GetVisible()) Screen->GetForm(i)->UpdateActions();
    if (OnIdle) OnIdle(this);
    TIdleWork::RunSlices();
}

void TApplication::HandleMessage() {
    // Stays false when a message was handled or a handler threw, so the loop looks at the queue
    // again before it sleeps.
    bool wait = false;
    DeliverGuarded([&] {
        TMsg msg;
        if (ProcessMessage(msg)) return;
        Idle();
        // Timers run before the queue is checked, because a callback may post a message or ask for
        // a repaint that must not wait for the next display event.
        CheckTimers();
        wait = QueuedMessageCount() == 0 && !HasPendingPaint();
    });
    // Idle work left: look at the display's events without sleeping, then carry on with it.
    if (wait && DisplayServer() && !FTerminated) DisplayServer()->ProcessEvents(!TIdleWork::Pending());
}

int TApplication::Run() {
    if (FMainForm && !FMainForm->GetVisible()) FMainForm->Show();
    auto anyFormShowing = [] {
        for (int i = 0; i < Screen->GetFormCount(); ++i)
            if (Screen->GetForm(i)->GetVisible() && !Screen->GetForm(i)->GetParent()) return true;
        return false;
    };
    // Without a main form the program ends when its last form is closed.
    bool shown = anyFormShowing();
    while (!FTerminated) {
        HandleMessage();
        // Without a display no new input can arrive, so the program ends once its queue and its
        // paints are done.
        if (!DisplayServer() && QueuedMessageCount() == 0 && !HasPendingPaint()) break;
        if (!FMainForm) {
            const bool now = anyFormShowing();
            // Ends on the change from some form showing to none. A program that has not shown a
            // form yet therefore keeps running.
            if (shown && !now) break;
            shown = shown || now;
        }
    }
    return FExitCode;
}

// Only posts the request. GetTerminated turns true when ProcessMessage takes WM_QUIT from the
// queue, so the current handler finishes normally.
void TApplication::Terminate() { PostQuitMessage(0); }

// Hints

void TApplication::SetShowHint(bool v) {
    if (FShowHint == v) return;
    FShowHint = v;
    if (!v) CancelHint();
}

// One timer serves both the pause before a hint and its time on screen; the mode tells
// HintTimerExpired which has run out. Starting it replaces a running one, and a value of zero or
// less becomes 1 ms.
void TApplication::StartHintTimer(Integer Value, THintTimerMode Mode) {
    StopHintTimer();
    FTimerMode = Mode;
    FHintTimer = SetTimer(nullptr, 0, static_cast<UINT>(std::max(Value, 1)), [this](HWND, uintptr_t) { HintTimerExpired(); });
}

void TApplication::StopHintTimer() {
    if (FHintTimer) {
        KillTimer(nullptr, FHintTimer);
        FHintTimer = 0;
    }
}

void TApplication::HintTimerExpired() {
    // The timer would repeat, so it is stopped first and works as a single shot. ActivateHint may
    // start it again.
    StopHintTimer();
    if (FTimerMode == htmShowHint) ActivateHint(GetCursorPos());
    else HideHint();
}

void TApplication::HideHint() {
    // FHintControl and FHintCursorRect stay as they are. A hint that has timed out therefore does
    // not return while the mouse remains inside that rectangle.
    if (FHintWindow && FHintWindow->IsShowing()) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
    // A null control means that no hint is waiting or showing, so there is nothing to undo.
    if (!FHintControl) return;
    HideHint();
    FHintControl = nullptr;
    FHintActive = false;
    StopHintTimer();
}

namespace {
// The nearest control up the parent chain that shows hints answers for the ones inside it. In the
// designer none does.
TControl* HintControlOf(TControl* c) {
    while (c && !c->GetShowHint()) c = c->GetParent();
    if (c && c->GetComponentState().Contains(csDesigning)) return nullptr;
    return c;
}
}  // namespace

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
    const TPoint screen = Control->ClientToScreen(PointFromLParam(Message.LParam));
    if (!GetCapture()) {
        detail::TrackCursorPos(screen);
        detail::SetMouseControl(Control);
    }
    // While the mouse is captured, its messages go to the capturing control wherever the pointer
    // is, so the control under the pointer has to be looked up.
    TControl* hintControl = HintControlOf(detail::CaptureControl() ? FindDragTarget(screen, true) : Control);
    if (!hintControl || !FShowHint) {
        CancelHint();
        return;
    }
    if (hintControl != FHintControl || !FHintCursorRect.Contains(screen)) {
        // CancelHint below clears the flag. It is saved and put back so that moving from one hint
        // to the next uses the short pause.
        const bool wasActive = FHintActive;
        Integer pause = wasActive ? FHintShortPause : FHintPause;
        hintControl->Perform(CM_HINTSHOWPAUSE, wasActive ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
        CancelHint();
        FHintActive = wasActive;
        FHintControl = hintControl;
        // Until ActivateHint sets a real rectangle, further moves start the pause anew, so the
        // hint appears only once the mouse rests.
        FHintCursorRect = TRect();
        StartHintTimer(pause, htmShowHint);
    }
}

// Called when the pause is over. The control and then OnShowHint may change the text, place,
// colours, times and window class in info, or refuse; a nonzero result of CM_HINTSHOW means no.
void TApplication::ActivateHint(TPoint CursorPos) {
    StopHintTimer();
    if (!FHintControl || !FShowHint) return;
    TControl* control = FHintControl;
    THintInfo info;
    info.HintControl = control;
    info.HintPos = {CursorPos.X, CursorPos.Y + 20};  // below the pointer
    info.HintMaxWidth = Screen->GetWidth();
    info.HintColor = FHintColor;
    info.CursorRect = control->GetClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.HintStr = GetShortHint(control->GetHint());
    info.ReshowTimeout = 0;
    info.HideTimeout = FHintHidePause;
    info.HintWindowClass = FHintWindowClass ? FHintWindowClass : THintWindow::StaticClass();
    info.HintData = nullptr;
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
    if (FHintControl != control) return;  // the handlers moved on
    FHintActive = canShow;
    if (FHintActive && !info.HintStr.empty()) {
        // The window is kept from hint to hint and made anew only when another class is asked for.
        // A class that cannot create a component, or creates something other than a hint window,
        // is replaced by the plain THintWindow.
        if (!FHintWindow || FHintWindow->ClassType() != info.HintWindowClass) {
            THintWindow* old = FHintWindow;
            FHintWindow = nullptr;
            if (old) old->Free();
            TComponent* c = info.HintWindowClass->NewComponent ? info.HintWindowClass->NewComponent(this) : nullptr;
            FHintWindow = dynamic_cast<THintWindow*>(c);
            if (!FHintWindow) {
                if (c) c->Free();
                FHintWindow = new THintWindow(this);
            }
        }
        // The size is computed at the origin and then moved: a 106 by 15 hint for a pointer at
        // (300, 200) covers (300, 220) to (406, 235), unless a handler changed the position.
        TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
        r.Offset(info.HintPos.X, info.HintPos.Y);
        const TPoint origin = control->ClientToScreen({0, 0});
        FHintCursorRect = info.CursorRect;
        // CursorRect is in the control's client coordinates, but HintMouseMessage compares screen
        // points, so it is converted here.
        FHintCursorRect.Offset(origin.X, origin.Y);
        FHintWindow->SetColor(info.HintColor);
        FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
        // A reshow time sends CM_HINTSHOW again when it runs out, which lets the text follow a
        // changing state. Otherwise the timer hides the hint.
        if (info.ReshowTimeout > 0) StartHintTimer(info.ReshowTimeout, htmShowHint);
        else StartHintTimer(info.HideTimeout, htmHideHint);
        return;
    }
    // Nothing to show now. With a reshow time the control is asked again later; without one the
    // hint is dropped, and the next mouse move starts a new pause.
    if (info.ReshowTimeout > 0) StartHintTimer(info.ReshowTimeout, htmShowHint);
    else CancelHint();
}

// Clears the pointers the application and the screen keep to a control that is going away, since
// they do not own it and would otherwise be followed later.
void TApplication::ControlDestroyed(TControl* Control) {
    if (FMainForm == Control) FMainForm = nullptr;
    if (FHintControl == Control) CancelHint();
    if (FHintWindow == Control) FHintWindow = nullptr;
    if (Screen) {
        if (Screen->FActiveControl == Control) Screen->FActiveControl = nullptr;
        if (Screen->FActiveForm == Control) Screen->FActiveForm = nullptr;
    }
}

}  // namespace vesk
