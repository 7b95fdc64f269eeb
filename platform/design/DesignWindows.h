// Design windows: the environment's modeless editor windows (a columns editor, a collection
// editor) that work for one designer and hear what happens on its form.
//
// Every design window alive is told of a designer's events (DesignNotify… below, which a
// designer calls); each window decides whether the designer is its own.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/design/DesignIntf.h"

namespace vesk {

class TDesignWindow : public TForm {
    VESK_CLASS(TDesignWindow, TForm)
public:
    explicit TDesignWindow(TComponent* AOwner);
    ~TDesignWindow() override;

    IDesigner* GetDesigner() const { return FDesigner; }
    void SetDesigner(IDesigner* Value) { FDesigner = Value; }

    // Notifications, for every designer (compare ADesigner with GetDesigner()).
    virtual void ItemDeleted(IDesigner* ADesigner, TPersistent* Item);
    virtual void ItemInserted(IDesigner* ADesigner, TPersistent* Item);
    virtual void ItemsModified(IDesigner* ADesigner);
    virtual void SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection);
    virtual void DesignerOpened(IDesigner* ADesigner, bool AResurrecting);
    // The designer goes away: a window of its own forgets it and closes by default.
    virtual void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant);
    virtual void WindowHide();
    virtual void WindowReveal();
    // The environment's Edit menu while the window is active.
    virtual bool EditAction(TEditAction Action);
    virtual TEditState GetEditState();
    // A name for a component the window makes: the designer's unique name for its base.
    virtual String UniqueName(TComponent* Component);

    // The design windows alive, in creation order.
    static std::vector<TDesignWindow*> Windows();

protected:
    // The window became the active one.
    virtual void Activated() {}
    void Activate() override;

private:
    IDesigner* FDesigner = nullptr;
};

// What a designer tells every design window.
void DesignNotifyItemDeleted(IDesigner* Designer, TPersistent* Item);
void DesignNotifyItemInserted(IDesigner* Designer, TPersistent* Item);
void DesignNotifyItemsModified(IDesigner* Designer);
void DesignNotifySelectionChanged(IDesigner* Designer, const TDesignerSelections& Selection);
void DesignNotifyDesignerOpened(IDesigner* Designer, bool Resurrecting);
void DesignNotifyDesignerClosed(IDesigner* Designer, bool GoingDormant);
void DesignNotifyWindowHide();
void DesignNotifyWindowReveal();

}  // namespace vesk
