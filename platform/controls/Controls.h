// TControl, TWinControl, TGraphicControl and TCustomControl: the visual component tree.
//
// Messages reach a control through WindowProc (by default WndProc), which passes them to
// Dispatch. Dispatch is the message table: each class that handles messages overrides it with a
// switch over the numbers it knows, calls its handler (named after the message, e.g. WMSize) and
// passes everything else to inherited::Dispatch; the root passes what nobody handles to
// DefaultHandler (for a window: the system's default handling). A descendant overrides a
// handler either by overriding the virtual handler or by adding the message to its own
// Dispatch; in both cases inherited::Handler (or inherited::Dispatch) is the platform handling.
#pragma once

#include "platform/classes/Alignment.h"
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Alignment.h"
#include "platform/classes/Actions.h"
#include "platform/classes/Component.h"
#include "platform/controls/Messages.h"
#include "platform/controls/Windows.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/ScopeExit.h"

namespace vesk {

class TWinControl;
class TPopupMenu;
class TCustomForm;
class TControlCanvas;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind, 4>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
                imChinese, imSHanguel, imHanguel };
using TImeName = String;
using THelpContext = Integer;

using TCursor = SmallInt;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSize = -22;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

enum TControlStateItem { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
                         csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle,
                         csDocking };
using TControlState = TSet<TControlStateItem, 11>;
enum TControlStyleItem { csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
                         csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
                         csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage,
                         csReflector, csActionClient, csMenuEvents };
using TControlStyle = TSet<TControlStyleItem, 17>;

using TWndMethod = std::function<void(TMessage& Message)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Key presses carry one Unicode code point; 0 means the key was eaten.
using TKeyChar = char32_t;
using TKeyPressEvent = std::function<void(TObject* Sender, TKeyChar& Key)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TConstrainedResizeEvent = std::function<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
    VESK_CLASS(TSizeConstraints, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    Integer GetMaxHeight() const { return FMaxHeight; }
    Integer GetMaxWidth() const { return FMaxWidth; }
    Integer GetMinHeight() const { return FMinHeight; }
    Integer GetMinWidth() const { return FMinWidth; }
    void SetMaxHeight(Integer v);
    void SetMaxWidth(Integer v);
    void SetMinHeight(Integer v);
    void SetMinWidth(Integer v);
    TNotifyEvent OnChange;

private:
    void Changed();
    Integer FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// Text alignment mirrored for right-to-left reading.
void ChangeBiDiModeAlignment(TAlignment& Alignment);

// The short ("|" before) and long parts of a hint text.
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

class TControl : public TComponent {
    VESK_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    // --- Tree and geometry ---------------------------------------------------------------
    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    Integer GetLeft() const { return FLeft; }
    Integer GetTop() const { return FTop; }
    Integer GetWidth() const { return FWidth; }
    Integer GetHeight() const { return FHeight; }
    void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The client area in client coordinates (a window's excludes its border and scroll bars).
    virtual TRect GetClientRect();
    Integer GetClientWidth() { return GetClientRect().Width(); }
    Integer GetClientHeight() { return GetClientRect().Height(); }
    void SetClientWidth(Integer v);
    void SetClientHeight(Integer v);
    void SetClientSize(TSize s);
    // Screen position of the client area's top-left corner.
    virtual TPoint GetClientOrigin();
    TPoint ClientToScreen(TPoint p) { const TPoint o = GetClientOrigin(); return {p.X + o.X, p.Y + o.Y}; }
    TPoint ScreenToClient(TPoint p) { const TPoint o = GetClientOrigin(); return {p.X - o.X, p.Y - o.Y}; }
    TPoint ClientToParent(TPoint p, TWinControl* AParent = nullptr);
    TPoint ParentToClient(TPoint p, TWinControl* AParent = nullptr);

    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign v);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors v);
    TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* v) { FConstraints->Assign(v); }

    // --- State ---------------------------------------------------------------------------
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to the top.
    virtual bool Showing() const;
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool v);
    String GetText() const { return FText; }
    void SetText(const String& v);
    String GetCaption() const { return FText; }
    void SetCaption(const String& v) { SetText(v); }
    TControlState GetControlState() const { return FControlState; }
    void SetControlState(TControlState v) { FControlState = v; }
    TControlStyle GetControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle v) { FControlStyle = v; }

    TColor GetColor() const { return FColor; }
    void SetColor(TColor v);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool v);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* v) { FFont->Assign(v); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode v);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool v);
    bool IsRightToLeft() const;
    bool UseRightToLeftAlignment() const;
    bool UseRightToLeftReading() const;
    bool UseRightToLeftScrollBar() const;
    Cardinal DrawTextBiDiModeFlags(Cardinal Flags) const;
    Cardinal DrawTextBiDiModeFlagsReadingOnly() const;
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool v);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool v);

    String GetHint() const { return FHint; }
    void SetHint(const String& v) { FHint = v; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v);
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* v);
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor v);
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind v) { FDragKind = v; }
    TDragMode GetDragMode() const { return FDragMode; }
    void SetDragMode(TDragMode v) { FDragMode = v; }
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor v) { FDragCursor = v; }
    THelpContext GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(THelpContext v) { FHelpContext = v; }
    bool GetMouseCapture() const;
    void SetMouseCapture(bool v);

    // --- Messages ------------------------------------------------------------------------
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    void Perform(TMessage& Message) { WindowProc(Message); }
    // Replaceable window procedure (subclassing); WndProc by default.
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // --- Painting ------------------------------------------------------------------------
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    virtual void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // --- Docking and dragging ------------------------------------------------------------
    // The form class a floated control gets (a TCustomDockForm by default).
    const TClassInfo* GetFloatingDockSiteClass() const { return FFloatingDockSiteClass; }
    void SetFloatingDockSiteClass(const TClassInfo* v) { FFloatingDockSiteClass = v; }
    // Floats the control into a new window of the floating dock-site class at ScreenPos (the
    // client area the control fills); the control's Parent is that window afterwards.
    virtual void ManualFloat(const TRect& ScreenPos);
    // Docks the control into NewDockSite (its parent from now on); a floating window it
    // leaves empty goes away.
    virtual void ManualDock(TWinControl* NewDockSite, TAlign DropAlign = alNone);
    bool Floating() const;
    // Starts dragging this control: at once, or when the mouse has moved Threshold pixels with
    // the button down (-1: the mouse's drag threshold). Esc cancels; EndDrag drops (or not).
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    // What a drag asks of the control under the mouse, and tells its source (DragDrop.cpp).
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    virtual void DoStartDrag();
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
    // Kept by the drag machinery: Dragging() answers it.
    void SetDraggingState(bool Value);

    // --- Actions -------------------------------------------------------------------------
    // The linked action gives the control its caption, enabled state, hint and visibility, and
    // runs when the control is clicked (ControlActions.cpp).
    TBasicAction* GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }
    void SetAction(TBasicAction* Value);
    TBasicActionLink* GetActionLink() const { return FActionLink.get(); }

    // --- Events --------------------------------------------------------------------------
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TContextPopupEvent OnContextPopup;
    TNotifyEvent OnResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    friend class TWinControl;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual void Resize();
    virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
    virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
    bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
    virtual void Changed();
    virtual void FontChanged(TObject* Sender);
    virtual void RequestAlign();
    virtual void SetZOrder(bool TopMost);
    // Called when a visibility or parent change may change what is shown.
    virtual void VisibleChanging() {}
    void UpdateBoundsRect(const TRect& r);  // stores without moving a window
    void SendCancelMode(TControl* Sender);
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    bool IsParentFont() const { return FParentFont; }

    // Message handlers
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMLButtonUp(TMessage& Message);
    virtual void WMLButtonDblClk(TMessage& Message);
    virtual void WMRButtonDown(TMessage& Message);
    virtual void WMRButtonUp(TMessage& Message);
    virtual void WMRButtonDblClk(TMessage& Message);
    virtual void WMMButtonDown(TMessage& Message);
    virtual void WMMButtonUp(TMessage& Message);
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void WMContextMenu(TMessage& Message);
    virtual void WMCancelMode(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMBiDiModeChanged(TMessage& Message);
    virtual void CMParentBiDiModeChanged(TMessage& Message);
    virtual void CMParentCtl3DChanged(TMessage& Message);
    virtual void CMParentShowHintChanged(TMessage& Message);
    virtual void CMHintShow(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMCancelMode(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);

    TWinControl* FParent = nullptr;
    Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TPopupMenu* FPopupMenu = nullptr;
    TCursor FCursor = crDefault;
    TDragKind FDragKind = dkDrag;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    THelpContext FHelpContext = 0;
    std::unique_ptr<TSizeConstraints> FConstraints;
    TControlState FControlState;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    const TClassInfo* FFloatingDockSiteClass = nullptr;
    // Where the parent's size was when the anchors last took effect.
    TSize FAnchorParentSize{-1, -1};
    Integer FWheelAccumulator = 0;
    bool FDragging = false;
    std::unique_ptr<TBasicActionLink> FActionLink;
};

class TWinControl : public TControl {
    VESK_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // --- Children ------------------------------------------------------------------------
    int GetControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* GetControl(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;  // at any depth
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Broadcast(TMessage& Message);  // to every child
    void NotifyControls(UINT Msg);      // the message to every child, WParam 0

    // --- Handle --------------------------------------------------------------------------
    HWND GetHandle();  // creates it when needed
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void DestroyHandle();
    void RecreateWnd();
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    bool Showing() const override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    // --- Focus and tab order -------------------------------------------------------------
    virtual bool CanFocus();
    virtual bool Focused();
    virtual void SetFocus();
    Integer GetTabOrder() const;
    void SetTabOrder(Integer v);
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool v);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    // --- Alignment -----------------------------------------------------------------------
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }

    // --- Look and input methods ----------------------------------------------------------
    TBrush* GetBrush() const { return FBrush.get(); }
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode v);
    TImeName GetImeName() const { return FImeName; }
    void SetImeName(const TImeName& v);
    void UpdateImeState();  // hands mode and name to the window's input method
    void PaintTo(HDC DC, Integer X, Integer Y);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    friend class TControl;
    friend class TCustomForm;
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    void CreateHandle();
    // Creates the handle when the control is showing and shows or hides the window.
    void UpdateShowing();
    void UpdateControlState();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect) { (void)Rect; }
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TMessage& Message);
    void PaintControls(HDC DC, TControl* First);
    void SetZOrder(bool TopMost) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetChildOrder(TComponent* Child, int Order) override;

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(TKeyChar& Key);
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    virtual void DoEnter();
    virtual void DoExit();
    bool IsControlMouseMsg(TMessage& Message);

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    virtual void WMPaint(TMessage& Message);
    virtual void WMEraseBkgnd(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void WMMove(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void WMCaptureChanged(TMessage& Message);
    virtual void WMIMEStartComposition(TMessage& Message);
    virtual void WMDestroy(TMessage& Message);
    void CMEnabledChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMBiDiModeChanged(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message);
    virtual void CMShowHintChanged(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    virtual void CMRecreateWnd(TMessage& Message);

    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;  // z order, bottom first
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    std::unique_ptr<TBrush> FBrush;
    bool FDoubleBuffered = false;
    TImeMode FImeMode = imDontCare;
    TImeName FImeName;
    int FAlignLevel = 0;
    bool FRecreating = false;
};

// The form designer's share of the messages of a designed form: a designed control's window
// passes each message here first, and a message the designer takes goes no further.
class IDesignerHook {
public:
    virtual ~IDesignerHook() = default;
    virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
};

// A control with a canvas that paints itself (no window of its own: it paints on its
// parent's).
class TGraphicControl : public TControl {
    VESK_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() const;

protected:
    friend class TWinControl;
    virtual void Paint() {}
    void Dispatch(TMessage& Message) override;
    std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that paints itself on its canvas in Paint.
class TCustomControl : public TWinControl {
    VESK_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* GetCanvas() const;

protected:
    virtual void Paint();
    void PaintWindow(HDC DC) override;
    std::unique_ptr<TControlCanvas> FCanvas;
};

// A canvas over a control: during painting the paint context, otherwise a context over the
// control's client area (kept until the application is idle or the handle goes).
class TControlCanvas : public TCanvas {
    VESK_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* v);
    void FreeHandle();
    // The canvas draws on DC while it paints (not owned).
    void AttachPaintDC(HDC DC);
    void DetachPaintDC();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDC = nullptr;        // owned context from GetDC
    HWND FDCWindow = nullptr; // the window it was taken from
};

// Input methods: the mode of a window's input method, the name of the active one. The
// desktop chooses keyboard layouts itself, so activating one does nothing here.
void SetImeMode(HWND Handle, TImeMode Mode);
void SetImeName(const TImeName& Name);
TImeName GetImeName();
inline constexpr UINT KLF_ACTIVATE = 0x1;
void ActivateKeyboardLayout(uintptr_t Layout, UINT Flags);

// Frees the device contexts that control canvases took outside painting; the application
// calls it when idle.
void FreeDeviceContexts();

// The form that holds a control, or nullptr.
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// The same, raising EInvalidOperation when there is none.
TCustomForm* ValidParentForm(TControl* Control, bool TopForm = true);
// The control whose window this is (nullptr for windows of no control).
TWinControl* FindControl(HWND Handle);
// The control under a screen point: the deepest enabled one, windowed or not.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
// The control being dragged (also before the mouse has moved far enough), or nullptr.
TControl* DragControl();
// Ends the drag without a drop, as Esc does.
void CancelDrag();
namespace detail {
// The drag machinery behind TControl::BeginDrag and EndDrag.
void DragBegin(TControl* Control, bool Immediate, Integer Threshold);
void DragEnd(TControl* Control, bool Drop);
// A key message the application loop is about to dispatch: Esc cancels a drag.
bool DragKeyMessage(const TMsg& Msg);
}  // namespace detail
// The mouse is over this control (tracked from mouse moves; enter and leave messages follow it).
TControl* GetMouseControl();

}  // namespace vesk
