// Dragging and docking: floating a control in a dock form of its own and docking it back.
//
// Float:        ManualFloat → a new FloatingDockSiteClass form (TCustomDockForm) at the screen
//               rectangle → SetParent to it, the control filling its client area
// Dock:         ManualDock → SetParent to the new site, SetAlign(DropAlign); an emptied floating
//               form is released
// Drag:         BeginDrag (or a press with DragMode dmAutomatic) → OnStartDrag, capture →
//               EndDrag(Drop) → FindDragTarget under the mouse → OnDragOver, OnDragDrop →
//               OnEndDrag
#include "platform/controls/Controls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/WindowData.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
    TWinControl* w = FindControl(WindowFromPoint(Pos));
    if (!w) return nullptr;
    if (TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled)) return c;
    return w;
}

void TControl::ManualFloat(const TRect& ScreenPos) {
    const TClassInfo* cls = FFloatingDockSiteClass ? FFloatingDockSiteClass : TCustomDockForm::StaticClass();
    if (!cls->NewComponent) throw EInvalidOperation(Format("Cannot create a floating window of class %s", cls->Name));
    TComponent* c = cls->NewComponent(Application);
    auto* site = dynamic_cast<TWinControl*>(c);
    if (!site) {
        c->Free();
        throw EInvalidOperation(Format("%s is not a windowed control", cls->Name));
    }
    if (auto* form = dynamic_cast<TCustomForm*>(site)) form->FFloatHost = true;
    site->SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    site->SetClientSize({ScreenPos.Width(), ScreenPos.Height()});
    SetParent(site);
    const TRect cr = site->GetClientRect();
    SetBounds(0, 0, cr.Width(), cr.Height());
    if (FVisible) site->Show();
}

bool TControl::Floating() const {
    auto* form = dynamic_cast<TCustomForm*>(FParent);
    return form && form->FFloatHost;
}

void TControl::ManualDock(TWinControl* NewDockSite, TAlign DropAlign) {
    TWinControl* old = FParent;
    const bool wasFloating = Floating();
    SetParent(NewDockSite);
    if (DropAlign != alNone) SetAlign(DropAlign);
    if (wasFloating && old && old->GetControlCount() == 0)
        if (auto* form = dynamic_cast<TCustomForm*>(old)) form->Release();
}

void TControl::BeginDrag(bool Immediate, Integer Threshold) { detail::DragBegin(this, Immediate, Threshold); }

void TControl::EndDrag(bool Drop) { detail::DragEnd(this, Drop); }

bool TControl::Dragging() const { return FDragging; }

}  // namespace vesk
