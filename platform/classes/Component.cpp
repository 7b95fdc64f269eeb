/*
 * Maintains a tree of components in which an owner frees what it owns, and keeps links between
 * components in step when one goes away. Insertion and removal pass through the owner, which
 * checks names for duplicates and tells its other components through Notification. Free
 * notification links are stored on both sides, so that either end can drop the other as it is
 * destroyed. Two state flags steer the teardown: csDestroying stops a branch from being marked
 * twice, and csFreeNotification decides how DestroyComponents detaches a component.
 */
#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TComponent);

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

TComponent::~TComponent() {
    // Has no effect when BeforeDestruction has already marked this component and those it owns.
    Destroying();
    // Tell everyone who holds a reference to us; each one may drop more links while we iterate.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& back = other->FFreeNotifies;
        // The back link goes before the call, so the other component's handler works with lists
        // that no longer name this one.
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->SendNotification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
    // Both branches clear the component's FOwner before Free. Its destructor then does not call
    // back into this list, and each pass takes one entry off the end.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Siblings hear of a component only when someone holds a reference to it.
        if (c->FComponentState.Contains(csFreeNotification)) RemoveComponent(c);
        else Remove(c);
        c->Free();
    }
}

int TComponent::GetComponentIndex() const {
    if (!FOwner) return -1;
    auto& v = FOwner->FComponents;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// The position is clamped: in a list of three, 10 becomes 2 and -1 becomes 0. A component without
// an owner has no position to change.
void TComponent::SetComponentIndex(int i) {
    if (!FOwner) return;
    auto& v = FOwner->FComponents;
    const int cur = GetComponentIndex();
    if (cur < 0) return;
    i = std::clamp(i, 0, static_cast<int>(v.size()) - 1);
    if (i == cur) return;
    v.erase(v.begin() + cur);
    v.insert(v.begin() + i, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(Format(SInvalidName, NewName));
    if (FOwner) FOwner->ValidateRename(this, FName, NewName);
    else ValidateRename(nullptr, FName, NewName);
    ChangeName(NewName);
}

// Names are compared without case among directly owned components, so a change from button1 to
// Button1 passes as the same name. An empty name is exempt from the duplicate check.
void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent && !SameText(CurName, NewName) && !NewName.empty()) {
        TComponent* other = FindComponent(NewName);
        if (other && other != AComponent) throw EComponentError(Format(SDuplicateName, NewName));
    }
}

// Both checks run before Insert, so a refused component leaves the list and its FOwner as they
// were. The designing state is passed on before anyone hears of the insertion.
void TComponent::InsertComponent(TComponent* AComponent) {
    ValidateInsert(AComponent);
    if (!AComponent->FName.empty()) ValidateRename(AComponent, String(), AComponent->FName);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

// The notification goes out while the component is still owned and listed. Remove comes last
// because it cuts both links.
void TComponent::RemoveComponent(TComponent* AComponent) {
    ClearFieldReference(this, AComponent);
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    AComponent->FOwner = nullptr;
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Owned components hear about their siblings; copy, since a handler may free one.
    const std::vector<TComponent*> owned = FComponents;
    // The live list is searched by pointer before each call, so an entry freed in the meantime is
    // skipped without being touched.
    for (TComponent* c : owned) {
        if (c != AComponent && std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(AComponent, Operation);
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    auto add = [](std::vector<TComponent*>& v, TComponent* c) {
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    };
    add(FFreeNotifies, AComponent);
    add(AComponent->FFreeNotifies, this);
    FComponentState.Include(csFreeNotification);
}

// Takes the link off both sides. A link left on one side would let a later destructor call into a
// freed component.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    auto drop = [](std::vector<TComponent*>& v, TComponent* c) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
    drop(FFreeNotifies, AComponent);
    drop(AComponent->FFreeNotifies, this);
}

void TComponent::SetSubComponent(bool value) {
    if (value) FComponentStyle.Include(csSubComponent);
    else FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
    if (value) FComponentState.Include(csDesigning);
    else FComponentState.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

void TComponent::SetInline(bool value) {
    if (value) FComponentState.Include(csInline);
    else FComponentState.Exclude(csInline);
}

void TComponent::SetAncestor(bool value) {
    if (value) FComponentState.Include(csAncestor);
    else FComponentState.Exclude(csAncestor);
    for (TComponent* c : FComponents) c->SetAncestor(value);
}

void TComponent::SetLoading(bool value) {
    if (value) FComponentState.Include(csLoading);
    else FComponentState.Exclude(csLoading);
}

void TComponent::SetReading(bool value) {
    if (value) FComponentState.Include(csReading);
    else FComponentState.Exclude(csReading);
}

void TComponent::SetWriting(bool value) {
    if (value) FComponentState.Include(csWriting);
    else FComponentState.Exclude(csWriting);
}

// This is a plain flag, not a count: the first Updated ends the state however often Updating was
// called.
void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

// An override has to call this version, or csLoading stays set after a successful read.
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    (void)Proc;
    (void)Root;
}

}  // namespace vesk
