// Actions and action lists.
//
// Execute: TCustomAction::Execute → Update → (enabled) AutoCheck → the list's ExecuteAction
//          (OnExecute of the list, which may handle it) → the action's OnExecute
// Update:  the application idles → UpdateAllActions → each list's UpdateActions → each action's
//          Update → the list's UpdateAction (its OnUpdate) → the action's OnUpdate
// Change:  a property setter → every TActionLink's setter of that property (the clients)
// Keys:    the application loop → the form's IsShortCut → TCustomActionList::IsShortCut
#include "platform/actnlist/ActnList.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Each line also defines a static registrar, so the class can be found by name once the library
// has loaded. TActionLink is neither a component nor a collection item, so its class information
// carries no factory.
VESK_IMPLEMENT_CLASS(TContainedAction);
VESK_IMPLEMENT_CLASS(TCustomAction);
VESK_IMPLEMENT_CLASS(TAction);
VESK_IMPLEMENT_CLASS(TCustomActionList);
VESK_IMPLEMENT_CLASS(TActionList);
VESK_IMPLEMENT_CLASS(TActionLink);

namespace {

// The vector is created on first use, which keeps it independent of static initialisation order.
// It owns nothing: AddAction enters a list with its first action and the list's destructor takes
// it out.
std::vector<TCustomActionList*>& Lists() {
    static std::vector<TCustomActionList*> lists;
    return lists;
}

}  // namespace

// --- TContainedAction ------------------------------------------------------------------------

TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (FActionList == Value) return;
    // The old list must let go first. AddAction overwrites FActionList, and RemoveAction ignores
    // an action whose FActionList is not itself, so the old list would otherwise keep a stale
    // pointer.
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

int TContainedAction::GetIndex() const { return FActionList ? FActionList->IndexOf(this) : -1; }

bool TContainedAction::Execute() {
    // True from the list means its handler dealt with the action, and the action's own OnExecute
    // is then skipped.
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (FActionList && FActionList->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

// A parent that is not an action list, null included, leaves the current membership as it is.
void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

void TContainedAction::ReadState(TReader* Reader) {
    // An action stands inside its list in a form file.
    if (auto* list = dynamic_cast<TCustomActionList*>(Reader->GetParent())) SetActionList(list);
    // The base class reads after the action has joined its list, so a Checked or GroupIndex setter
    // run from here can already see the other actions.
    TBasicAction::ReadState(Reader);
}

// --- TCustomAction ---------------------------------------------------------------------------

namespace {
// Links of other classes are passed over, because only a TActionLink has the property setters.
template <typename F>
void EachLink(TBasicAction* Action, F Fn) {
    for (int i = 0; i < Action->GetClientCount(); ++i)
        if (auto* link = dynamic_cast<TActionLink*>(Action->GetClient(i))) Fn(link);
}
}  // namespace

// V is the stored type and A the setter's parameter type. They are deduced separately because
// strings are passed by const reference and numbers by value.
template <typename V, typename A>
bool TCustomAction::Assign(V& Field, const V& Value, void (TActionLink::*Setter)(A)) {
    if (Field == Value) return false;
    // The field is stored before the links are told, so a client that reads the action back sees
    // the new value.
    Field = Value;
    EachLink(this, [&](TActionLink* l) { (l->*Setter)(Value); });
    Change();
    return true;
}

bool TCustomAction::Execute() {
    // OnUpdate may change Enabled, so FEnabled is tested only after this call.
    Update();
    if (!FEnabled) return false;
    // The toggle comes before the handlers, which therefore see the new Checked state.
    if (FAutoCheck) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

void TCustomAction::SetCaption(const String& v) { Assign(FCaption, v, &TActionLink::SetCaption); }

void TCustomAction::SetHint(const String& v) { Assign(FHint, v, &TActionLink::SetHint); }

void TCustomAction::SetImageIndex(Integer v) { Assign(FImageIndex, v, &TActionLink::SetImageIndex); }

void TCustomAction::SetShortCut(TShortCut v) { Assign(FShortCut, v, &TActionLink::SetShortCut); }

void TCustomAction::SetEnabled(bool v) { Assign(FEnabled, v, &TActionLink::SetEnabled); }

void TCustomAction::SetChecked(bool v) {
    // Only a real change to true in a group goes on. The test of v also ends the recursion, since
    // the SetChecked(false) calls below return here.
    if (!Assign(FChecked, v, &TActionLink::SetChecked) || !v || FGroupIndex <= 0 || !FActionList) return;
    for (int i = 0; i < FActionList->GetActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(FActionList->GetAction(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    }
}

void TCustomAction::SetVisible(bool v) { Assign(FVisible, v, &TActionLink::SetVisible); }

void TCustomAction::SetGroupIndex(Integer v) {
    if (FGroupIndex == v) return;
    FGroupIndex = v;
    // A checked action that joins a group makes the others of it unchecked.
    if (FChecked) {
        // Clearing the field directly makes Assign see a change; otherwise SetChecked(true) would
        // return early. If Checked is set while GroupIndex is 0 and GroupIndex then becomes 2,
        // this step unchecks the others in group 2.
        FChecked = false;
        SetChecked(true);
    }
}

void TCustomAction::SetHelpContext(Integer v) { Assign(FHelpContext, v, &TActionLink::SetHelpContext); }

// --- TCustomActionList -----------------------------------------------------------------------

TCustomActionList::~TCustomActionList() {
    // Leaving the registry first keeps UpdateAllActions from reaching a list that is being taken
    // apart. The loop then ends because SetActionList(nullptr) calls RemoveAction, which shortens
    // FActions each time.
    std::erase(Lists(), this);
    while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

void TCustomActionList::AddAction(TContainedAction* Action) {
    if (!Action || Action->FActionList == this) return;
    if (Lists().empty() || std::find(Lists().begin(), Lists().end(), this) == Lists().end()) Lists().push_back(this);
    FActions.push_back(Action);
    Action->FActionList = this;
    // The action may have a different owner from the list, so the list asks to be told when it is
    // freed.
    Action->FreeNotification(this);
    if (OnChange) OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
    if (!Action || Action->FActionList != this) return;
    // The vector and the back pointer are both cleared before OnChange runs, so the handler finds
    // them in agreement.
    std::erase(FActions, Action);
    Action->FActionList = nullptr;
    if (OnChange) OnChange(this);
}

int TCustomActionList::IndexOf(const TContainedAction* Action) const {
    const auto it = std::find(FActions.begin(), FActions.end(), Action);
    return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

void TCustomActionList::SetImages(TCustomImageList* v) {
    if (FImages == v) return;
    FImages = v;
    // The image list is not owned; Notification clears the pointer when it goes away.
    if (v) v->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (auto* a = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(a);
}

bool TCustomActionList::IsShortCut(Word Key, TShiftState Shift) {
    const TShortCut sc = ShortCut(Key, Shift);
    // Actions without a shortcut hold scNone, so a key that yields scNone would otherwise match
    // the first of them.
    if (sc == scNone) return false;
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
        auto* action = dynamic_cast<TCustomAction*>(a);
        if (!action || action->GetShortCut() != sc) continue;
        // The enabled state is brought up to date before it decides whether the key is taken. The
        // first matching action settles the result, and later ones with the same shortcut are not
        // tried.
        action->Update();
        if (!action->GetEnabled()) return false;  // a disabled action lets the key go on to the control
        action->Execute();
        return true;
    }
    return false;
}

// An OnUpdate handler may add, remove or free actions, so the loop walks a copy. IndexOf compares
// pointers only, so an action that has left is skipped without being touched.
void TCustomActionList::UpdateActions() {
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
        if (IndexOf(a) >= 0) a->Update();
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    // Without a handler this stays false, and the action's own OnExecute gets its turn.
    bool handled = false;
    if (OnExecute) OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    if (OnUpdate) OnUpdate(Action, handled);
    return handled;
}

// Actions owned by something other than Root are not reported as its children.
void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TContainedAction* a : FActions)
        if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
    auto* a = dynamic_cast<TContainedAction*>(Child);
    // A child that is not an action becomes null here, and null gives -1 because AddAction never
    // stores it.
    const int at = IndexOf(a);
    if (at < 0) return;
    FActions.erase(FActions.begin() + at);
    // The range is taken after the erase. With three actions, two remain, so Order 5 becomes 2 and
    // the action goes to the end.
    FActions.insert(FActions.begin() + std::clamp(Order, 0, static_cast<int>(FActions.size())), a);
}

// As in UpdateActions, a copy is walked and each list is looked up again, since a handler may
// destroy a list.
void UpdateAllActions() {
    for (TCustomActionList* list : std::vector<TCustomActionList*>(Lists()))
        if (std::find(Lists().begin(), Lists().end(), list) != Lists().end()) list->UpdateActions();
}

// --- links -----------------------------------------------------------------------------------

void TActionLink::SetAction(TBasicAction* Value) {
    // Refresh reads FAction, so the base class has to set it first.
    TBasicActionLink::SetAction(Value);
    Refresh();
}

void TActionLink::Refresh() {
    // With no action, or one that is not a TCustomAction, the client keeps its present values.
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    if (!a) return;
    SetCaption(a->GetCaption());
    SetHint(a->GetHint());
    SetImageIndex(a->GetImageIndex());
    SetShortCut(a->GetShortCut());
    SetEnabled(a->GetEnabled());
    SetChecked(a->GetChecked());
    SetVisible(a->GetVisible());
    SetHelpContext(a->GetHelpContext());
}

void TActionClick::operator()(TObject* Sender) const {
    (void)Sender;
    Link->Execute();
}

// This replaces any handler already in OnClick. The stored link is a plain pointer, so it must
// outlive the handler or be removed with UnlinkClick.
void LinkClick(std::function<void(TObject*)>& OnClick, TBasicActionLink* Link) { OnClick = TActionClick{Link}; }

void UnlinkClick(std::function<void(TObject*)>& OnClick) {
    // target gives a pointer only when OnClick holds a TActionClick, so a handler assigned since
    // then stays in place. Which link it holds is not compared.
    if (OnClick.target<TActionClick>()) OnClick = nullptr;
}

// --- published -------------------------------------------------------------------------------

VESK_PUBLISH(TContainedAction) { Prop.Str("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory); }

// Defaults such as -1 for ImageIndex and true for Enabled and Visible repeat the field
// initialisers in the header, so change both together.
VESK_PUBLISH(TAction) {
    using A = TAction;
    Prop.Boolean("AutoCheck", &A::GetAutoCheck, &A::SetAutoCheck).Default(false);
    Prop.Str("Caption", &A::GetCaption, &A::SetCaption);
    Prop.Boolean("Checked", &A::GetChecked, &A::SetChecked).Default(false);
    Prop.Boolean("Enabled", &A::GetEnabled, &A::SetEnabled).Default(true);
    Prop.Integer("GroupIndex", &A::GetGroupIndex, &A::SetGroupIndex).Default(0);
    Prop.Integer("HelpContext", &A::GetHelpContext, &A::SetHelpContext).Default(0);
    Prop.Str("Hint", &A::GetHint, &A::SetHint);
    Prop.Integer("ImageIndex", &A::GetImageIndex, &A::SetImageIndex).Default(-1);
    Prop.Integer("ShortCut", &A::GetShortCut, &A::SetShortCut).Default(0);
    Prop.Boolean("Visible", &A::GetVisible, &A::SetVisible).Default(true);
    Prop.Event("OnExecute", &A::OnExecute);
    Prop.Event("OnUpdate", &A::OnUpdate);
}

VESK_PUBLISH(TActionList) {
    Prop.Component("Images", &TActionList::GetImages, &TActionList::SetImages);
    Prop.Event("OnExecute", &TActionList::OnExecute);
    Prop.Event("OnUpdate", &TActionList::OnUpdate);
    Prop.Event("OnChange", &TActionList::OnChange);
}

}  // namespace vesk
