/*
 * Checks component ownership, naming and the notices sent when a component dies. The probe class
 * writes its destruction and the removals it hears to a shared log, and the tests compare that log
 * or the references left behind. Tests that destroy probes under inspection clear the log first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Component.h"

using namespace vesk;

namespace {
std::vector<std::string> gLog;

class TProbe : public TComponent {
    VESK_CLASS(TProbe, TComponent)
public:
    explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
    ~TProbe() override { gLog.push_back("~" + GetName()); }
    TComponent* Ref = nullptr;
    void SetRef(TComponent* c) {
        // The old target is released before the pointer is overwritten; after that it could no
        // longer be reached.
        if (Ref) Ref->RemoveFreeNotification(this);
        Ref = c;
        if (c) c->FreeNotification(this);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) {
            gLog.push_back(GetName() + " hears " + AComponent->GetName());
            // Without this, Ref would go on pointing at a destroyed component.
            if (AComponent == Ref) Ref = nullptr;
        }
    }
};
VESK_IMPLEMENT_CLASS(TProbe);
}  // namespace

TEST(Component, OwnershipNamesAndLookup) {
    TComponent root(nullptr);
    auto* a = new TProbe(&root);
    a->SetName("Alpha");
    auto* b = new TProbe(&root);
    EXPECT_EQ(root.GetComponentCount(), 2);
    EXPECT_EQ(root.FindComponent("ALPHA"), a);
    EXPECT_EQ(b->Owner(), &root);
    // Names are unique within an owner regardless of case, so "alpha" clashes with "Alpha".
    EXPECT_THROW(b->SetName("alpha"), EComponentError);
    EXPECT_THROW(b->SetName("1bad"), EComponentError);
    // Both rejected names left the old, empty one in place.
    EXPECT_EQ(b->GetName(), "");
    EXPECT_EQ(GetClass("tprobe"), TProbe::StaticClass());
    EXPECT_TRUE(a->InheritsFrom(TComponent::StaticClass()));
    EXPECT_EQ(a->ClassName(), "TProbe");
}

TEST(Component, FreeNotificationClearsReferences) {
    gLog.clear();
    TComponent root(nullptr);
    auto* holder = new TProbe(nullptr);
    holder->SetName("Holder");
    auto* target = new TProbe(&root);
    target->SetName("Target");
    holder->SetRef(target);
    // The holder has no owner in common with the target, so only the free notification can tell
    // it.
    delete target;
    EXPECT_EQ(holder->Ref, nullptr);
    EXPECT_EQ(root.GetComponentCount(), 0);
    delete holder;
}

TEST(Component, DestroysOwnedComponentsLastFirstAndMarksThemDestroying) {
    gLog.clear();
    auto* root = new TProbe(nullptr);
    root->SetName("Root");
    auto* a = new TProbe(root);
    a->SetName("A");
    auto* b = new TProbe(root);
    b->SetName("B");
    a->SetRef(b);
    root->Destroying();
    EXPECT_TRUE(a->GetComponentState().Contains(csDestroying));
    // "~Root" is logged first because the body of a derived destructor runs before the base
    // destructor, which frees the owned components.
    root->Free();
    // B goes first; A, which holds a reference to B, hears about it once, before B dies.
    const std::vector<std::string> want{"~Root", "A hears B", "~B", "~A"};
    EXPECT_EQ(gLog, want);
}
