// The designed form's surface: what the mouse and the keys do to a form under design. It takes
// the designed controls' messages from the form designer (TFormDesigner::OnDesignMessage):
// clicks select (Shift adds), a drag on the form draws a rubber band, a drag on a control moves
// the selection, grab handles size it, arrow keys move (Shift+arrows size), Delete deletes, a
// double-click runs the component editor, the right button shows its verbs.
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/design/FormDesigner.h"

namespace vesk {

class TGrabHandle;

class TDesignSurface {
public:
    explicit TDesignSurface(TFormDesigner* Designer);
    ~TDesignSurface();
    TDesignSurface(const TDesignSurface&) = delete;
    TDesignSurface& operator=(const TDesignSurface&) = delete;

    // The next click on the form drops a component of this class (nullptr: none).
    void Arm(const TClassInfo* Class) { FArmed = Class; }
    const TClassInfo* GetArmed() const { return FArmed; }
    // Puts the grab handles around the selected controls again.
    void UpdateHandles();
    // The selected component's editor verbs and the edit commands, at a screen point.
    void ShowContextMenu(TComponent* Component, TPoint ScreenPos);
    void EditComponent(TComponent* Component);

    // Raised after a component was dropped (the palette unarms itself).
    std::function<void()> OnDropped;
    // The inspector takes the keyboard (Enter on the form).
    std::function<void()> OnInspect;

private:
    friend class TGrabHandle;
    enum TDragMode { dmNone, dmMove, dmBand, dmSize };
    bool DesignMessage(TControl* Sender, TMessage& Message);
    bool MouseDown(TControl* Sender, TPoint Pos, WPARAM Keys, bool Double);
    void MouseMove(TPoint Screen);
    void MouseUp(TPoint Screen);
    bool KeyDown(Word Key);
    // The control a point of Sender hits: a graphic child there, else Sender.
    TControl* HitControl(TControl* Sender, TPoint Pos);
    TWinControl* ContainerAt(TControl* Control);
    std::vector<TControl*> SelectedControls();
    void StartSize(TGrabHandle* Handle, TPoint Screen);
    void ShowBand(const TRect& FormRect);
    void HideBand();
    TCustomForm* Form() const;

    TFormDesigner* FDesigner;
    const TClassInfo* FArmed = nullptr;
    TDragMode FDrag = dmNone;
    TPoint FStart;           // screen
    bool FMoved = false;
    std::vector<std::pair<TControl*, TRect>> FOriginal;
    int FSizeKind = 0;       // which handle: 0..7 clockwise from the top-left
    std::vector<TGrabHandle*> FHandles;
    std::vector<TGrabHandle*> FBand;
    std::unique_ptr<TPopupMenu> FMenu;
    TControl* FControlMouse = nullptr;  // took the last press itself
};

}  // namespace vesk
