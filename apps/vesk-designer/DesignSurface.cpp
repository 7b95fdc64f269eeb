// The designed form's surface.
//
//   TFormDesigner::OnDesignMessage → DesignMessage: mouse messages → MouseDown (drop an armed
//   class, or ask the control through CM_DESIGNHITTEST whether it wants the mouse itself, then
//   select and start a move or a rubber band), MouseMove / MouseUp (move, band, size); key
//   messages → KeyDown; everything else goes on to the control.
//   Selection changes and modifications → UpdateHandles (eight handles around one control,
//   corner marks around each of several).

#include "apps/vesk-designer/DesignSurface.h"

#include <algorithm>

#include "platform/design/DesignIntf.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
// Turns mouse and key input on a designed form into selecting, moving, sizing and dropping
// controls. A press records the start point, the drag mode and the original bounds; each move
// recomputes from those, and the release reports one modification or selects what the band
// covered. Drag points are kept in screen coordinates, since presses arrive relative to different
// controls. Handles and band pieces are small controls of the surface's own, placed on the form
// without an owner, which keeps them out of the selection and makes the surface free them.
constexpr int kHandleSize = 6;
constexpr int kGrid = 4;

// Rounds towards zero to a multiple of the grid: 13 becomes 12, and -3 becomes 0.
int Snap(int v) { return (v / kGrid) * kGrid; }
}  // namespace

// A small square that sizes the selected control, or a piece of the rubber band.
class TGrabHandle : public TCustomControl {
public:
    // Kind counts clockwise from the top left corner: 0 top left, 1 top, 2 top right, 3 right, 4
    // bottom right, 5 bottom, 6 bottom left, 7 left. The cursor table and the sizing code in
    // MouseMove rely on this order.
    TGrabHandle(TDesignSurface* Surface, int Kind, bool Active)
        : TCustomControl(nullptr), FSurface(Surface), FKind(Kind), FActive(Active) {
        SetColor(Active ? clBlack : clGray);
        static const TCursor cursors[] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE,
                                          crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
        // Band pieces have kind -1, which must not index the table. Inactive corner marks keep the
        // default cursor because they size nothing.
        if (Active && Kind >= 0) SetCursor(cursors[Kind]);
    }
    int Kind() const { return FKind; }

protected:
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(GetColor());
        GetCanvas()->FillRect(GetClientRect());
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        // The point is passed on in screen coordinates, because the handle itself moves while it
        // sizes and its client coordinates would shift under the mouse.
        if (Button == mbLeft && FActive && FKind >= 0) FSurface->StartSize(this, ClientToScreen({X, Y}));
    }
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override {
        TCustomControl::MouseMove(Shift, X, Y);
        if (FSurface->FDrag == TDesignSurface::dmSize) FSurface->MouseMove(ClientToScreen({X, Y}));
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (FSurface->FDrag == TDesignSurface::dmSize) FSurface->MouseUp(ClientToScreen({X, Y}));
    }

private:
    TDesignSurface* FSurface;
    int FKind;
    bool FActive;
};

TDesignSurface::TDesignSurface(TFormDesigner* Designer) : FDesigner(Designer), FMenu(std::make_unique<TPopupMenu>(nullptr)) {
    FDesigner->OnDesignMessage = [this](TControl* Sender, TMessage& Message) { return DesignMessage(Sender, Message); };
}

TDesignSurface::~TDesignSurface() {
    // The hook captures this surface, so it is removed before the surface goes. The handles and
    // band pieces were created without an owner and have to be freed here.
    FDesigner->OnDesignMessage = nullptr;
    for (TGrabHandle* h : FHandles) h->Free();
    for (TGrabHandle* h : FBand) h->Free();
}

// Gives null when the designer's root is not a form, which is why callers test the result before
// using it.
TCustomForm* TDesignSurface::Form() const { return dynamic_cast<TCustomForm*>(FDesigner->GetRoot()); }

// A child found under the point counts only if the designed root owns it. Parts that a control
// made for itself fall back to Sender.
TControl* TDesignSurface::HitControl(TControl* Sender, TPoint Pos) {
    if (auto* w = dynamic_cast<TWinControl*>(Sender))
        if (TControl* c = w->ControlAtPos(Pos, true, false); c && c->GetOwner() == FDesigner->GetRoot()) return c;
    return Sender;
}

// Climbs from the control to the nearest windowed one that accepts children. The form qualifies
// whatever its style, and it is also the answer when the climb finds nothing.
TWinControl* TDesignSurface::ContainerAt(TControl* Control) {
    for (TControl* c = Control; c; c = c->GetParent())
        if (auto* w = dynamic_cast<TWinControl*>(c); w && (w == Form() || w->GetControlStyle().Contains(csAcceptsControls)))
            return w;
    return Form();
}

// Leaves out the form and selected objects that are not controls, so moving and sizing handle only
// what has bounds within the form.
std::vector<TControl*> TDesignSurface::SelectedControls() {
    std::vector<TControl*> list;
    for (TPersistent* p : FDesigner->Selection().Items())
        if (auto* c = dynamic_cast<TControl*>(p); c && c != Form()) list.push_back(c);
    return list;
}

// True means the designer used the message up; false lets it go on to the control.
bool TDesignSurface::DesignMessage(TControl* Sender, TMessage& Message) {
    const TPoint pos = PointFromLParam(Message.LParam);
    // A control that took a press (a grid sizing a column) keeps the mouse until the release.
    if (FControlMouse && Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        // The release ends the control's hold but is still passed to it, so that it can finish
        // what the press began.
        if (Message.Msg == WM_LBUTTONUP) FControlMouse = nullptr;
        return false;
    }
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: return MouseDown(Sender, pos, Message.WParam, false);
    case WM_LBUTTONDBLCLK: return MouseDown(Sender, pos, Message.WParam, true);
    case WM_MOUSEMOVE:
        if (FDrag == dmNone) {
            // A control that takes the designer's mouse (a grid's column lines) keeps it.
            return Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) == 0;
        }
        MouseMove(Sender->ClientToScreen(pos));
        return true;
    case WM_LBUTTONUP:
        if (FDrag == dmNone) return Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) == 0;
        MouseUp(Sender->ClientToScreen(pos));
        return true;
    case WM_RBUTTONDOWN: {
        TControl* target = HitControl(Sender, pos);
        // A right press on a control already selected keeps a multiple selection, so the menu's
        // commands apply to the whole group.
        if (!FDesigner->Selection().Contains(target)) FDesigner->SelectComponent(target);
        return true;
    }
    case WM_RBUTTONUP: {
        TControl* target = HitControl(Sender, pos);
        ShowContextMenu(target, Sender->ClientToScreen(pos));
        return true;
    }
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_CONTEXTMENU: return true;
    case WM_KEYDOWN: return KeyDown(static_cast<Word>(Message.WParam));
    case WM_CHAR:
    // Characters and key releases are swallowed so that typing does not reach the designed
    // control.
    case WM_KEYUP: return true;
    default: return false;
    }
}

bool TDesignSurface::MouseDown(TControl* Sender, TPoint Pos, WPARAM Keys, bool Double) {
    TCustomForm* form = Form();
    // Focus goes to the form so that the arrow keys, Delete and the rest arrive there after a
    // click. The handle check avoids focusing a form that has no window yet.
    if (form && form->HandleAllocated()) SetFocus(form->GetHandle());
    if (FArmed) {
        const TClassInfo* cls = FArmed;
        // Disarmed before the creation, so one arming gives one drop even if creating fails.
        FArmed = nullptr;
        TWinControl* parent = ContainerAt(HitControl(Sender, Pos));
        const TPoint screen = Sender->ClientToScreen(Pos);
        // The press is relative to Sender, which may not be the new parent, so the point goes
        // through screen coordinates.
        const TPoint at = parent->ScreenToClient(screen);
        try {
            // The rectangle has no width or height and carries just the snapped position: a drop
            // at (13, 22) passes (12, 20).
            FDesigner->CreateComponent(cls, parent, TRect{Snap(at.X), Snap(at.Y), Snap(at.X), Snap(at.Y)});
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
        if (OnDropped) OnDropped();
        UpdateHandles();
        return true;
    }
    // A double click skips this question and opens the component editor instead. If the control
    // accepts a single press, it is remembered so that DesignMessage passes it the mouse messages
    // up to the release.
    if (!Double && Sender->Perform(CM_DESIGNHITTEST, Keys, PointToLParam(Pos)) != 0) {
        FControlMouse = Sender;
        return false;
    }
    TControl* target = HitControl(Sender, Pos);
    if (Double) {
        EditComponent(target);
        return true;
    }
    if (Keys & MK_SHIFT) {
        TDesignerSelections sel = FDesigner->Selection();
        // Shift toggles the target in a copy of the selection. The form is taken out first so that
        // it is not mixed with its controls, and it comes back if nothing else is left.
        sel.Remove(form);
        if (sel.Contains(target)) sel.Remove(target);
        else sel.Add(target);
        if (sel.Count() == 0) sel.Add(form);
        FDesigner->SetSelection(sel);
        UpdateHandles();
        return true;
    }
    // Pressing a control that is already selected leaves the selection alone, so a group can be
    // dragged by one of its members.
    if (!FDesigner->Selection().Contains(target)) FDesigner->SelectComponent(target);
    FStart = Sender->ClientToScreen(Pos);
    FMoved = false;
    FOriginal.clear();
    // A press on the form starts a rubber band. On another container it would move the container,
    // so Ctrl is needed to start a band there.
    if (target == form || (target->GetControlStyle().Contains(csAcceptsControls) && (Keys & MK_CONTROL))) {
        FDrag = dmBand;
    } else {
        FDrag = dmMove;
        for (TControl* c : SelectedControls()) FOriginal.emplace_back(c, c->GetBoundsRect());
    }
    // Capture keeps moves and the release coming when the pointer leaves Sender. A control without
    // a window cannot hold it.
    if (auto* w = dynamic_cast<TWinControl*>(Sender)) SetCapture(w->GetHandle());
    UpdateHandles();
    return true;
}

// Called by a handle when it is pressed. The handle then forwards its own moves and release for as
// long as the mode is dmSize.
void TDesignSurface::StartSize(TGrabHandle* Handle, TPoint Screen) {
    FDrag = dmSize;
    FSizeKind = Handle->Kind();
    FStart = Screen;
    FMoved = false;
    FOriginal.clear();
    for (TControl* c : SelectedControls()) FOriginal.emplace_back(c, c->GetBoundsRect());
}

void TDesignSurface::MouseMove(TPoint Screen) {
    const int dx = Screen.X - FStart.X, dy = Screen.Y - FStart.Y;
    // Movement under three pixels on both axes is taken as a click: (2, 2) does nothing, (3, 0)
    // starts the drag. Once started, the threshold no longer applies, so a control can be dragged
    // back to its start.
    if (!FMoved && std::abs(dx) < 3 && std::abs(dy) < 3) return;
    FMoved = true;
    if (FDrag == dmMove) {
        // Positions come from the original bounds plus the whole distance, so rounding does not
        // add up between moves. A left edge at 10 goes to 12 for a distance of 3 and stays there
        // for 5.
        for (auto& [c, r] : FOriginal) c->SetBounds(Snap(r.Left + dx), Snap(r.Top + dy), r.Width(), r.Height());
        UpdateHandles();
    } else if (FDrag == dmSize && FOriginal.size() == 1) {
        auto& [c, r] = FOriginal.front();
        TRect n = r;
        const int k = FSizeKind;
        // Each edge stops one grid step from the opposite one. With Left 40 and Right 100,
        // dragging the left edge by 70 snaps to 108 but is held at 96, leaving a width of 4.
        if (k == 0 || k == 6 || k == 7) n.Left = std::min(Snap(r.Left + dx), r.Right - kGrid);
        if (k == 2 || k == 3 || k == 4) n.Right = std::max(Snap(r.Right + dx), r.Left + kGrid);
        if (k == 0 || k == 1 || k == 2) n.Top = std::min(Snap(r.Top + dy), r.Bottom - kGrid);
        if (k == 4 || k == 5 || k == 6) n.Bottom = std::max(Snap(r.Bottom + dy), r.Top + kGrid);
        c->SetBoundsRect(n);
        UpdateHandles();
    } else if (FDrag == dmBand && Form()) {
        const TPoint a = Form()->ScreenToClient(FStart), b = Form()->ScreenToClient(Screen);
        // The corners are sorted, since a band may be drawn in any direction: from (50, 60) to
        // (20, 90) it gives 20, 60, 50, 90.
        ShowBand(TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    }
}

void TDesignSurface::MouseUp(TPoint Screen) {
    const TDragMode mode = FDrag;
    // The mode is cleared before the closing UpdateHandles, which rebuilds the handles only when
    // no sizing is going on.
    FDrag = dmNone;
    ReleaseCapture();
    if (mode == dmBand && FMoved && Form()) {
        HideBand();
        const TPoint a = Form()->ScreenToClient(FStart), b = Form()->ScreenToClient(Screen);
        const TRect band{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
        TDesignerSelections sel;
        // Only direct children of the form are tested, as their bounds share the band's
        // coordinates. The owner check skips the handles. Partial overlap is enough, but touching
        // is not: a control ending at 50 is missed by a band starting at 50.
        for (int i = 0; i < Form()->GetControlCount(); ++i) {
            TControl* c = Form()->GetControl(i);
            if (c->GetOwner() != FDesigner->GetRoot()) continue;
            const TRect r = c->GetBoundsRect();
            if (r.Left < band.Right && band.Left < r.Right && r.Top < band.Bottom && band.Top < r.Bottom) sel.Add(c);
        }
        if (sel.Count() == 0) sel.Add(Form());
        FDesigner->SetSelection(sel);
    } else if ((mode == dmMove || mode == dmSize) && FMoved) {
        // Reported once at the end of a drag and not for a plain click, so selecting a control
        // does not mark the form as changed.
        FDesigner->Modified();
    }
    FOriginal.clear();
    UpdateHandles();
}

// Every path returns true, so no key press reaches the designed control, including keys without a
// meaning here.
bool TDesignSurface::KeyDown(Word Key) {
    // The high bit of the key state, seen as a negative value, means that the key is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int dx = 0, dy = 0;
    switch (Key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    case VK_DELETE: FDesigner->DeleteSelection(); UpdateHandles(); return true;
    case VK_RETURN: if (OnInspect) OnInspect(); return true;
    case VK_ESCAPE: {
        auto controls = SelectedControls();
        // Escape goes up one level to the parent. It does nothing to a multiple selection or when
        // just the form is selected.
        if (controls.size() == 1 && controls[0]->GetParent()) FDesigner->SelectComponent(controls[0]->GetParent());
        UpdateHandles();
        return true;
    }
    default:
        if (ctrl && (Key == 'C' || Key == 'X' || Key == 'V')) {
            if (Key == 'C') FDesigner->CopySelection();
            else if (Key == 'X') FDesigner->CutSelection();
            else FDesigner->PasteSelection();
            UpdateHandles();
        }
        return true;
    }
    // Arrow keys do not snap: a step is 1 pixel, or 8 with Ctrl.
    const int step = ctrl ? kGrid * 2 : 1;
    auto controls = SelectedControls();
    if (controls.empty()) return true;
    for (TControl* c : controls) {
        const TRect r = c->GetBoundsRect();
        // Shift changes the size from the right or bottom edge and keeps at least one pixel: a
        // width of 5 with Ctrl+Shift+Left would be -3 and becomes 1.
        if (shift) c->SetBounds(r.Left, r.Top, std::max(1, r.Width() + dx * step), std::max(1, r.Height() + dy * step));
        else c->SetBounds(r.Left + dx * step, r.Top + dy * step, r.Width(), r.Height());
    }
    FDesigner->Modified();
    UpdateHandles();
    return true;
}

// Has to run after anything that changes the selection or bounds, because the handles are placed
// by calculation and do not follow their controls by themselves.
void TDesignSurface::UpdateHandles() {
    const auto controls = SelectedControls();
    const bool single = controls.size() == 1;
    TCustomForm* form = Form();
    // Where the handles go, on the form itself above every control: a control that goes takes
    // no handle with it.
    std::vector<std::pair<int, TRect>> spots;
    for (TControl* c : controls) {
        TWinControl* parent = c->GetParent();
        if (!form || !parent || !c->GetVisible()) continue;
        // A nested control's position is relative to its parent, so it is converted through the
        // screen to the form, where the handles live.
        const TPoint o = form->ScreenToClient(parent->ClientToScreen({c->GetLeft(), c->GetTop()}));
        const TRect r{o.X, o.Y, o.X + c->GetWidth(), o.Y + c->GetHeight()};
        const int h = kHandleSize, cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const TPoint at[8] = {{r.Left, r.Top}, {cx, r.Top}, {r.Right, r.Top}, {r.Right, cy},
                              {r.Right, r.Bottom}, {cx, r.Bottom}, {r.Left, r.Bottom}, {r.Left, cy}};
        for (int k = 0; k < 8; ++k)
            if (single || k % 2 == 0) spots.emplace_back(k, TRect{at[k].X - h / 2, at[k].Y - h / 2, at[k].X - h / 2 + h, at[k].Y - h / 2 + h});
    }
    // While a handle sizes, it holds the mouse: the same handles move instead of new ones.
    if (FDrag == dmSize && spots.size() == FHandles.size()) {
        for (size_t i = 0; i < spots.size(); ++i) FHandles[i]->SetBoundsRect(spots[i].second);
        return;
    }
    // If the number of handles no longer matches while sizing, nothing is rebuilt until the
    // release, because freeing the pressed handle would lose the drag.
    if (FDrag == dmSize) return;
    for (TGrabHandle* h : FHandles) h->Free();
    FHandles.clear();
    for (const auto& [kind, rect] : spots) {
        auto* handle = new TGrabHandle(this, kind, single);
        handle->SetBoundsRect(rect);
        // The form cannot be null here, since no spots are collected without one.
        handle->SetParent(form);
        handle->BringToFront();
        FHandles.push_back(handle);
    }
}

void TDesignSurface::ShowBand(const TRect& R) {
    TCustomForm* form = Form();
    if (!form) return;
    // The pieces are made on the first call of a drag and merely moved afterwards, until HideBand
    // frees them.
    if (FBand.empty())
        for (int i = 0; i < 4; ++i) {
            auto* piece = new TGrabHandle(this, -1, false);
            piece->SetColor(clNavy);
            piece->SetParent(form);
            FBand.push_back(piece);
        }
    // Four strips, each one pixel thick, form the outline and leave the controls inside visible.
    // For 20, 60, 50, 90 the top strip is 20, 60, 50, 61.
    const TRect pieces[4] = {{R.Left, R.Top, R.Right, R.Top + 1}, {R.Left, R.Bottom - 1, R.Right, R.Bottom},
                             {R.Left, R.Top, R.Left + 1, R.Bottom}, {R.Right - 1, R.Top, R.Right, R.Bottom}};
    for (int i = 0; i < 4; ++i) {
        FBand[i]->SetBoundsRect(pieces[i]);
        FBand[i]->BringToFront();
    }
}

void TDesignSurface::HideBand() {
    for (TGrabHandle* h : FBand) h->Free();
    FBand.clear();
}

void TDesignSurface::EditComponent(TComponent* Component) {
    if (!Component) return;
    try {
        GetComponentEditor(Component, FDesigner)->Edit();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
    // The editor may have changed the component or the selection, so the handles are placed again
    // even after an error.
    UpdateHandles();
}

void TDesignSurface::ShowContextMenu(TComponent* Component, TPoint ScreenPos) {
    if (!Component) return;
    TMenuItem* root = FMenu->GetItems();
    // The one menu object is reused, so the previous component's items are cleared first.
    root->Clear();
    // Shared because each verb's menu action holds a copy, which keeps the editor alive after this
    // method returns, until the items are cleared.
    auto editor = std::shared_ptr<TComponentEditor>(GetComponentEditor(Component, FDesigner));
    auto add = [&](const String& caption, std::function<void()> action) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        // Each action runs inside one handler that shows errors and refreshes the handles, so the
        // entries added below need not do either.
        item->OnClick = [this, action](TObject*) {
            try {
                action();
            } catch (const std::exception& e) {
                ShowMessage(e.what());
            }
            UpdateHandles();
        };
        root->Add(item);
    };
    for (int i = 0; i < editor->GetVerbCount(); ++i) add(editor->GetVerb(i), [editor, i] { editor->ExecuteVerb(i); });
    // The separator appears only if the component's editor offered verbs, so the menu does not
    // start with a line.
    if (editor->GetVerbCount() > 0) add("-", [] {});
    add("Cu&t", [this] { FDesigner->CutSelection(); });
    add("&Copy", [this] { FDesigner->CopySelection(); });
    add("&Paste", [this] { FDesigner->PasteSelection(); });
    add("&Delete", [this] { FDesigner->DeleteSelection(); });
    FMenu->Popup(ScreenPos.X, ScreenPos.Y);
}

}  // namespace vesk
