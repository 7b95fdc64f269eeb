// Forms, the application object with its message loop and hint machinery, the screen, the
// mouse, hint windows and message dialogs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"

namespace vesk {

class THintWindow;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon, 4>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
    VESK_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons v);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle v);
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState v);
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool v) { FKeyPreview = v; }

    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    TWinControl* GetFocusedControl() const { return FFocusedControl; }
    bool GetActive() const { return FActive; }
    void FocusControl(TWinControl* Control);
    // The window of Control received the focus: CM_EXIT and CM_ENTER along the way.
    bool SetFocusedControl(TWinControl* Control);
    // Control (or one inside it) goes away or can no longer hold the focus.
    void DefocusControl(TWinControl* Control, bool Removing);
    void SetFocus() override;
    bool CanFocus() override { return FVisible && FEnabled; }

    void Show();
    void Hide();
    // Shows the form and runs a message loop until ModalResult is set; answers it.
    virtual TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages now waiting are handled.
    void Release();
    // Raises OnCreate (once; also the first time the form is shown if nobody did).
    void DoCreate();

    // The form streams the components it owns that stand on no control (action lists, menus,
    // datasets) first, then its controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // A key for the form's action lists: the enabled action with that shortcut runs.
    virtual bool IsShortCut(Word Key, TShiftState Shift);
    // OnUpdate of the actions of the form's action lists.
    void UpdateActions();
    bool DoKeyDown(TMessage& Message) { return FKeyPreview && TWinControl::DoKeyDown(Message); }
    bool DoKeyUp(TMessage& Message) { return FKeyPreview && TWinControl::DoKeyUp(Message); }
    bool DoKeyPress(TMessage& Message) { return FKeyPreview && TWinControl::DoKeyPress(Message); }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Made by ManualFloat to hold a floating control.
    bool FFloatHost = false;

    // The designer of a form being designed (not owned).
    IDesignerHook* GetDesigner() const { return FDesigner; }
    void SetDesigner(IDesignerHook* Value) { FDesigner = Value; }

protected:
    // Reads the form resources of the form's classes that no constructor has read yet (see
    // FormResources.h); a form class with a resource calls it last in its constructor.
    void ReadFormResource();
    const TClassInfo* FResourceClass = nullptr;

    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    virtual void DoClose(TCloseAction& Action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    void CMVisibleChanged(TMessage& Message) override;
    // CM_DIALOGKEY and CM_DIALOGCHAR go down the control tree until a control answers them.
    virtual void CMDialogKey(TMessage& Message);
    // The limits of a user's resizing: the constraints, as OnConstrainedResize adjusts them.
    virtual void WMGetMinMaxInfo(TMessage& Message);
    void SetActive(bool Value);
    void ActivateNextForm();
    void SetWindowFocus();
    void CloseModal();
    void PlaceOnScreen();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    bool FCreated = false;
    bool FShownOnce = false;
    IDesignerHook* FDesigner = nullptr;
};

class TForm : public TCustomForm {
    VESK_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// The small tool window a floated control lives in.
class TCustomDockForm : public TCustomForm {
    VESK_CLASS(TCustomDockForm, TCustomForm)
public:
    explicit TCustomDockForm(TComponent* AOwner);
};

// What CM_HINTSHOW hands to the control under the mouse (LParam points to it). Result 0 shows
// the hint, anything else suppresses it. CursorRect and CursorPos are in the control's client
// coordinates, HintPos in screen coordinates.
struct THintInfo {
    TControl* HintControl = nullptr;
    const TClassInfo* HintWindowClass = nullptr;
    TPoint HintPos;
    Integer HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;
    TPoint CursorPos;
    Integer ReshowTimeout = 0;
    Integer HideTimeout = 0;
    String HintStr;
    void* HintData = nullptr;
};

struct TCMHintShow : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    THintInfo* HintInfo() const { return reinterpret_cast<THintInfo*>(M.LParam); }
};
// CM_HINTSHOWPAUSE: WParam is 1 when a hint is already showing; LParam points to the pause.
struct TCMHintShowPause : TWMNoParams {
    using TWMNoParams::TWMNoParams;
    bool WasActive() const { return M.WParam != 0; }
    Integer* Pause() const { return reinterpret_cast<Integer*>(M.LParam); }
};

class THintWindow : public TCustomControl {
    VESK_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);
    // Shows the hint at Rect (screen coordinates) without taking the focus.
    virtual void ActivateHint(const TRect& Rect, const String& AHint);
    virtual void ActivateHintData(const TRect& Rect, const String& AHint, void* AData);
    // The size the hint needs, at (0, 0).
    virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
    void ReleaseHandle();
    bool IsShowing() const { return FHandle && IsWindowVisible(FHandle); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

class TMouse {
public:
    Integer GetDragThreshold() const { return FDragThreshold; }
    void SetDragThreshold(Integer v) { FDragThreshold = v; }
    TPoint GetCursorPos() const { return ::vesk::GetCursorPos(); }
    void SetCursorPos(TPoint p) { ::vesk::SetCursorPos(p); }
    HWND GetCapture() const { return ::vesk::GetCapture(); }
    void SetCapture(HWND h) { h ? (void)::vesk::SetCapture(h) : (void)ReleaseCapture(); }
    bool GetWheelPresent() const { return true; }
    Integer GetWheelScrollLines() const { return FWheelScrollLines; }
    void SetWheelScrollLines(Integer v) { FWheelScrollLines = v; }

private:
    Integer FDragThreshold = 5;
    Integer FWheelScrollLines = 3;
};

class TScreen : public TComponent {
    VESK_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;
    Integer GetWidth() const;
    Integer GetHeight() const;
    TRect GetWorkAreaRect() const;
    Integer GetWorkAreaWidth() const { return GetWorkAreaRect().Width(); }
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor v);
    HCURSOR GetCursors(TCursor Index) const { return Index; }
    TWinControl* GetActiveControl() const { return FActiveControl; }
    TCustomForm* GetActiveForm() const { return FActiveForm; }
    int GetFormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* GetForm(int i) const { return FForms.at(static_cast<size_t>(i)); }
    TStrings* GetFonts();
    TFont* GetHintFont() const { return FHintFont.get(); }
    const String& GetDefaultIme() const { return FDefaultIme; }
    void SetDefaultIme(const String& v) { FDefaultIme = v; }
    uintptr_t GetDefaultKbLayout() const { return 0; }

private:
    friend class TCustomForm;
    friend class TApplication;
    TCursor FCursor = crDefault;
    TWinControl* FActiveControl = nullptr;
    TCustomForm* FActiveForm = nullptr;
    std::vector<TCustomForm*> FForms;
    std::unique_ptr<TStringList> FFonts;
    std::unique_ptr<TFont> FHintFont;
    String FDefaultIme;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn, 12>;
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};

// Shows a message box and answers the button's modal result (mrOk, mrCancel, mrYes, …).
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext HelpCtx = 0);
void ShowMessage(const String& Msg);
// Runs Delivery; an exception it raises goes to Application->HandleException (shown, and the
// program goes on) and no further. Every delivery of display input, painting, timers and queued
// messages runs through it, so that no handler's exception ends the program.
void DeliverGuarded(const std::function<void()>& Delivery, TObject* Sender = nullptr);

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Help requests: the command (HELP_CONTEXT with a context number as Data) goes to OnHelp, the
// program's hook to a help viewer of its own; CallHelp is left for a viewer the platform lacks.
inline constexpr Word HELP_CONTEXT = 0x0001;
inline constexpr Word HELP_QUIT = 0x0002;
inline constexpr Word HELP_FINDER = 0x000B;
using THelpEvent = std::function<bool(Word Command, intptr_t Data, bool& CallHelp)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
// Answers a message dialog in place of the user.
using TScriptedDialog = std::function<TModalResult(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)>;

class TApplication : public TComponent {
    VESK_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Makes the QApplication when the program has none and connects the windows to it.
    void Initialize(int argc = 0, char** argv = nullptr);
    int Run();
    void ProcessMessages();
    // Handles one message, or, when there is none, paints, idles and waits for one.
    void HandleMessage();
    void Terminate();
    bool GetTerminated() const { return FTerminated; }
    void ResetTerminated() { FTerminated = false; }
    TCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* v) { FMainForm = v; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& v) { FTitle = v; }
    // Shows the exception being handled (OnException when assigned); EAbort stays silent.
    void HandleException(TObject* Sender);
    // Runs the posted messages, paints and timers (the display calls it from its own loop).
    void DrainQueue();
    bool ProcessMessage(TMsg& Msg);

    // Hints
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    Integer GetHintPause() const { return FHintPause; }
    void SetHintPause(Integer v) { FHintPause = v; }
    Integer GetHintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(Integer v) { FHintShortPause = v; }
    Integer GetHintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(Integer v) { FHintHidePause = v; }
    TColor GetHintColor() const { return FHintColor; }
    void SetHintColor(TColor v) { FHintColor = v; }
    const TClassInfo* GetHintWindowClass() const { return FHintWindowClass; }
    void SetHintWindowClass(const TClassInfo* v) { FHintWindowClass = v; }
    String GetHint() const { return FHint; }
    void CancelHint();
    void HideHint();
    void ActivateHint(TPoint CursorPos);
    void HintMouseMessage(TControl* Control, TMessage& Message);
    TControl* GetHintControl() const { return FHintControl; }
    bool GetHintActive() const { return FHintActive; }
    // The window showing the current hint (nullptr before the first one).
    THintWindow* GetHintWindow() const { return FHintWindow; }
    void ControlDestroyed(TControl* Control);

    // Dialogs. A scripted answer (or handler) replaces the dialog for tests.
    TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext HelpCtx);
    int MessageBox(const String& Text, const String& Caption, UINT Flags = MB_OK);
    void SetScriptedAnswer(TModalResult Answer);
    void SetScriptedDialog(TScriptedDialog Handler) { FScriptedDialog = std::move(Handler); }
    void ClearScriptedDialog() { FScriptedDialog = nullptr; }
    int GetDialogCount() const { return FDialogCount; }
    const String& GetLastDialogText() const { return FLastDialogText; }

    // What the loop does when no message waits: paints, frees device contexts, updates the
    // actions of the visible forms, raises OnIdle, runs a slice of each idle task (TIdleWork).
    void Idle();

    // Help: raises OnHelp and answers what it answered (false without one). F1 asks for the
    // help context of the focused control (or the nearest parent that has one).
    bool HelpContext(THelpContext Context);
    bool HelpCommand(Word Command, intptr_t Data);
    THelpEvent OnHelp;

    TNotifyEvent OnIdle;
    TNotifyEvent OnHint;
    TExceptionEvent OnException;
    TMessageEvent OnMessage;
    TShowHintEvent OnShowHint;

private:
    enum THintTimerMode { htmShowHint, htmHideHint };
    void StartHintTimer(Integer Value, THintTimerMode Mode);
    void StopHintTimer();
    void HintTimerExpired();
    bool IsHintMsg(const TMsg& Msg);

    bool FTerminated = false;
    int FExitCode = 0;
    TCustomForm* FMainForm = nullptr;
    String FTitle;
    bool FDraining = false;

    bool FShowHint = true;
    Integer FHintPause = 500;
    Integer FHintShortPause = 50;
    Integer FHintHidePause = 2500;
    TColor FHintColor = clInfoBk;
    const TClassInfo* FHintWindowClass = nullptr;
    THintWindow* FHintWindow = nullptr;
    TControl* FHintControl = nullptr;
    bool FHintActive = false;
    TRect FHintCursorRect;
    THintTimerMode FTimerMode = htmShowHint;
    uintptr_t FHintTimer = 0;
    String FHint;

    TScriptedDialog FScriptedDialog;
    int FDialogCount = 0;
    String FLastDialogText;
};

extern TApplication* Application;
extern TScreen* Screen;
extern TMouse* Mouse;

}  // namespace vesk
