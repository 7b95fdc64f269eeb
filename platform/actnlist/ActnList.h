// Actions: TAction carries a caption, hint, image, shortcut, enabled and checked state and the
// code to run (OnExecute); menu items, controls and tool buttons linked to it show what it
// says and run it when clicked. A TActionList holds actions, answers their shortcuts while its
// form is active, and has them update themselves (OnUpdate) whenever the application is idle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Actions.h"
#include "platform/controls/Messages.h"
#include "platform/controls/ShortCuts.h"

namespace vesk {

class TActionLink;
class TCustomActionList;
class TCustomImageList;


class TContainedAction : public TBasicAction {
    VESK_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;
    TCustomActionList* GetActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    const String& GetCategory() const { return FCategory; }
    void SetCategory(const String& v) { FCategory = v; }
    int GetIndex() const;
    // The list's OnExecute and OnUpdate come before the action's own.
    bool Execute() override;
    bool Update() override;

    bool HasParent() const override { return FActionList != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void ReadState(TReader* Reader) override;

protected:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    String FCategory;
};

class TCustomAction : public TContainedAction {
    VESK_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}
    // Updates first; runs only while enabled. AutoCheck toggles Checked.
    bool Execute() override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& v);
    const String& GetHint() const { return FHint; }
    void SetHint(const String& v);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer v);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut v);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool GetChecked() const { return FChecked; }
    // Checking an action of a group (GroupIndex > 0) unchecks the others of its list.
    void SetChecked(bool v);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool v);
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer v);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool v) { FAutoCheck = v; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer v);

protected:
    // Sets a property and hands the value to every link; false when it did not change.
    template <typename V, typename A>
    bool Assign(V& Field, const V& Value, void (TActionLink::*Setter)(A));
    String FCaption;
    String FHint;
    Integer FImageIndex = -1;
    TShortCut FShortCut = scNone;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    Integer FGroupIndex = 0;
    bool FAutoCheck = false;
    Integer FHelpContext = 0;
};

class TAction : public TCustomAction {
    VESK_CLASS(TAction, TCustomAction)
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
    VESK_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;
    int GetActionCount() const { return static_cast<int>(FActions.size()); }
    TContainedAction* GetAction(int i) const { return FActions.at(static_cast<size_t>(i)); }
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    int IndexOf(const TContainedAction* Action) const;
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* v);
    // The enabled action with this shortcut runs; true when one did.
    bool IsShortCut(Word Key, TShiftState Shift);
    // OnUpdate of every action (the application calls it when idle).
    void UpdateActions();
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    VESK_CLASS(TActionList, TCustomActionList)
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// Updates the actions of every action list (the application calls it when it is idle).
void UpdateAllActions();

// A link that copies a TCustomAction's properties to its client: each setter is the client's
// side of one property. Linking calls them all once.
class TActionLink : public TBasicActionLink {
    VESK_CLASS(TActionLink, TBasicActionLink)
public:
    using TBasicActionLink::TBasicActionLink;
    void SetAction(TBasicAction* Value) override;
    // Copies every property of the action to the client.
    void Refresh();
    virtual void SetCaption(const String& Value) { (void)Value; }
    virtual void SetHint(const String& Value) { (void)Value; }
    virtual void SetImageIndex(Integer Value) { (void)Value; }
    virtual void SetShortCut(TShortCut Value) { (void)Value; }
    virtual void SetEnabled(bool Value) { (void)Value; }
    virtual void SetChecked(bool Value) { (void)Value; }
    virtual void SetVisible(bool Value) { (void)Value; }
    virtual void SetHelpContext(Integer Value) { (void)Value; }
};

// The link a control gets: caption, hint, enabled, visible and help context of the action.
class TControl;
class TControlActionLink : public TActionLink {
    VESK_CLASS(TControlActionLink, TActionLink)
public:
    explicit TControlActionLink(TControl* AClient);
    void SetCaption(const String& Value) override;
    void SetHint(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetVisible(bool Value) override;
    void SetHelpContext(Integer Value) override;

protected:
    TControl* FControl;
};
// Controls of a class (and its descendants) that show more of an action get links of their own.
using TControlActionLinkFactory = std::function<std::unique_ptr<TBasicActionLink>(TControl* Control)>;
void RegisterControlActionLink(const TClassInfo* ControlClass, TControlActionLinkFactory Factory);

// What a client's OnClick holds while it is linked: it runs the linked action.
struct TActionClick {
    TBasicActionLink* Link;
    void operator()(TObject* Sender) const;
};
// Sets an OnClick to run the link's action, or clears it when it still does.
void LinkClick(std::function<void(TObject*)>& OnClick, TBasicActionLink* Link);
void UnlinkClick(std::function<void(TObject*)>& OnClick);

}  // namespace vesk
