/*
 * Keeps actions and their links pointing at each other: a link enters FClients when it gets an
 * action and leaves when it changes action or dies, and a dying action clears FAction in the links
 * that remain. Execute and Update run from link to action to handler, while Change runs from the
 * action to its links. Neither side owns the other.
 */
#include "platform/classes/Actions.h"

#include <algorithm>

namespace vesk {

VESK_IMPLEMENT_CLASS(TBasicActionLink);
VESK_IMPLEMENT_CLASS(TBasicAction);

TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (FAction == Value) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = Value;
    if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* Target) {
    (void)Target;
    return FAction && FAction->Execute();
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() {
    if (OnChange) OnChange(FAction);
}

TBasicAction::~TBasicAction() {
    // The clients keep going without their action.
    while (!FClients.empty()) {
        TBasicActionLink* link = FClients.back();
        FClients.pop_back();
        link->FAction = nullptr;
    }
}

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link) {
    if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link) { std::erase(FClients, Link); }

void TBasicAction::Change() {
    if (OnChange) OnChange(this);
    // A copy, since a handler may link or unlink clients during the loop.
    const std::vector<TBasicActionLink*> links = FClients;
    for (TBasicActionLink* l : links) l->Change();
}

}  // namespace vesk
