// Controls, menu items and forms with actions: the links that copy an action's properties to
// its clients, the form's shortcuts and its idle update of the actions.
#include "platform/actnlist/ActnList.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

namespace vesk {

namespace {

class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), FControl(AClient) {}
    void SetCaption(const String& Value) override { FControl->SetCaption(Value); }
    void SetHint(const String& Value) override { FControl->SetHint(Value); }
    void SetEnabled(bool Value) override { FControl->SetEnabled(Value); }
    void SetVisible(bool Value) override { FControl->SetVisible(Value); }
    void SetHelpContext(Integer Value) override { FControl->SetHelpContext(Value); }

private:
    TControl* FControl;
};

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

// Links Client to Value through a link of class L, or unlinks it: the client's OnClick runs
// the action while they are linked.
template <typename L, typename C>
void Relink(C* Client, std::unique_ptr<TBasicActionLink>& Link, TBasicAction* Value) {
    if (!Value) {
        Link.reset();
        UnlinkClick(Client->OnClick);
        return;
    }
    if (!Link) Link = std::make_unique<L>(Client);
    LinkClick(Client->OnClick, Link.get());
    Link->SetAction(Value);
}

}  // namespace

void TControl::SetAction(TBasicAction* Value) {
    if (GetAction() == Value) return;
    Relink<TControlActionLink>(this, FActionLink, Value);
}

void TMenuItem::SetAction(TBasicAction* Value) {
    if (GetAction() == Value) return;
    Relink<TMenuActionLink>(this, FActionLink, Value);
}

bool TCustomForm::IsShortCut(Word Key, TShiftState Shift) {
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i)); list && list->IsShortCut(Key, Shift))
            return true;
    return false;
}

void TCustomForm::UpdateActions() {
    if (FComponentState.Contains(csDesigning)) return;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i))) list->UpdateActions();
}

VESK_PUBLISH(TControl) { Prop.Component("Action", &TControl::GetAction, &TControl::SetAction); }

}  // namespace vesk
