// Controls, menu items and forms with actions: the links that copy an action's properties to
// its clients, the form's shortcuts and its idle update of the actions.
#include "platform/actnlist/ActnList.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

#include <map>

namespace vesk {

VESK_IMPLEMENT_CLASS(TControlActionLink);

TControlActionLink::TControlActionLink(TControl* AClient) : TActionLink(AClient), FControl(AClient) {}
void TControlActionLink::SetCaption(const String& Value) { FControl->SetCaption(Value); }
void TControlActionLink::SetHint(const String& Value) { FControl->SetHint(Value); }
void TControlActionLink::SetEnabled(bool Value) { FControl->SetEnabled(Value); }
void TControlActionLink::SetVisible(bool Value) { FControl->SetVisible(Value); }
void TControlActionLink::SetHelpContext(Integer Value) { FControl->SetHelpContext(Value); }

namespace {

// Passes an action's properties on to a menu item. Unlike the plain control link it also carries
// the image index, shortcut and checked state.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FItem(AClient) {}
    void SetCaption(const String& Value) override { FItem->SetCaption(Value); }
    void SetHint(const String& Value) override { FItem->SetHint(Value); }
    void SetImageIndex(Integer Value) override { FItem->SetImageIndex(Value); }
    void SetShortCut(TShortCut Value) override { FItem->SetShortCut(Value); }
    void SetEnabled(bool Value) override { FItem->SetEnabled(Value); }
    void SetChecked(bool Value) override { FItem->SetChecked(Value); }
    void SetVisible(bool Value) override { FItem->SetVisible(Value); }

private:
    TMenuItem* FItem;
};

// A static inside the function is built on first use, so registrations made during static
// initialisation in other source files find the map ready.
std::map<const TClassInfo*, TControlActionLinkFactory>& Factories() {
    static std::map<const TClassInfo*, TControlActionLinkFactory> f;
    return f;
}

// Climbs from the control's own class to its ancestors, and the nearest registered factory wins. A
// class derived from TToolButton thus gets the tool button's link, and a control with no
// registered ancestor gets the plain one.
std::unique_ptr<TBasicActionLink> NewControlLink(TControl* Control) {
    for (const TClassInfo* ci = Control->ClassType(); ci; ci = ci->Parent)
        if (auto it = Factories().find(ci); it != Factories().end()) return it->second(Control);
    return std::make_unique<TControlActionLink>(Control);
}

// Links Client to Value through the link New makes, or unlinks it: the client's OnClick runs
// the action while they are linked.
template <typename C, typename N>
void Relink(C* Client, std::unique_ptr<TBasicActionLink>& Link, TBasicAction* Value, N New) {
    if (!Value) {
        Link.reset();
        UnlinkClick(Client->OnClick);
        return;
    }
    // An existing link is kept and pointed at the new action, so New runs only when the client had
    // none.
    if (!Link) Link = New(Client);
    LinkClick(Client->OnClick, Link.get());
    Link->SetAction(Value);
}

}  // namespace

// Registering the same class again replaces its earlier factory.
void RegisterControlActionLink(const TClassInfo* ControlClass, TControlActionLinkFactory Factory) {
    Factories()[ControlClass] = std::move(Factory);
}

void TControl::SetAction(TBasicAction* Value) {
    if (GetAction() == Value) return;
    Relink(this, FActionLink, Value, NewControlLink);
}

// Menu items have just one kind of link, so no class lookup is needed here as it is for controls.
void TMenuItem::SetAction(TBasicAction* Value) {
    if (GetAction() == Value) return;
    Relink(this, FActionLink, Value, [](TMenuItem* item) { return std::make_unique<TMenuActionLink>(item); });
}

// Asks the action lists among the form's components in order and stops at the first that accepts
// the key, so later lists do not see it.
bool TCustomForm::IsShortCut(Word Key, TShiftState Shift) {
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i)); list && list->IsShortCut(Key, Shift))
            return true;
    return false;
}

void TCustomForm::UpdateActions() {
    // In the designer the actions are left alone, so their update code does not run there.
    if (FComponentState.Contains(csDesigning)) return;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i))) list->UpdateActions();
}

VESK_PUBLISH(TControl) { Prop.Component("Action", &TControl::GetAction, &TControl::SetAction); }

}  // namespace vesk
