// TComponent: ownership, names, component state and free notification.
//
// Destruction follows the platform's order: Destroying (csDestroying on the component and every
// owned one), free notification of every component that asked for it (opRemove), destruction of
// the owned components (last first), removal from the owner.
#pragma once

#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/rtl/Set.h"

namespace vesk {

class TReader;
class TWriter;

// TComponentState is sized for these 11 items, so a new one needs the number in that alias raised
// as well.
enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
    csFixups, csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem, 11>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem, 4>;

enum TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

// Ownership decides lifetime and is separate from parenthood, which derived classes supply through
// the parent hooks below. TComponent itself reports no parent.
class TComponent : public TPersistent {
    VESK_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    void BeforeDestruction() override;

    TComponent* GetOwner() const override { return FOwner; }
    TComponent* Owner() const { return FOwner; }
    const String& GetName() const { return FName; }
    virtual void SetName(const String& NewName);
    Integer GetTag() const { return FTag; }
    void SetTag(Integer v) { FTag = v; }
    String GetNamePath() const override { return FName; }

    int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
    // An index outside the list throws std::out_of_range, and so does a negative one, since the
    // cast turns it into a huge value.
    TComponent* GetComponent(int i) const { return FComponents.at(static_cast<size_t>(i)); }
    int GetComponentIndex() const;
    void SetComponentIndex(int i);
    TComponent* FindComponent(const String& AName) const;  // case-insensitive
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    void Destroying();

    TComponentState GetComponentState() const { return FComponentState; }
    TComponentStyle GetComponentStyle() const { return FComponentStyle; }
    void SetSubComponent(bool value);
    // With setChildren false the flag changes on this component alone; otherwise the whole owned
    // tree follows.
    void SetDesigning(bool value, bool setChildren = true);
    void SetInline(bool value);
    void SetAncestor(bool value);
    // Loading bracket used by readers: csLoading until Loaded.
    void SetLoading(bool value);
    // Set while the component's own data is being read. It ends before Loaded runs, whereas
    // csLoading lasts until Loaded.
    void SetReading(bool value);
    void SetWriting(bool value);
    void Updating();
    void Updated();

    // Asks for Notification(this, opRemove) on AComponent when this component goes away, and
    // the other way round.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Streaming hooks
    virtual void Loaded();
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    // Names the owner for children read from a stream. On nullptr the reader falls back to its
    // root, so nested children usually belong to the root and not to their parent.
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    // The reader calls SetParentComponent only when this answers true, so a class that overrides
    // one of them needs the other too.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) { (void)Value; }
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    // Called by the reader for a child whose stream header carries a position.
    virtual void SetChildOrder(TComponent* Child, int Order) { (void)Child; (void)Order; }

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called on the owner when there is one. Otherwise the component calls its own version with a
    // null AComponent, which the base version lets pass.
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateInsert(TComponent* AComponent) { (void)AComponent; }
    // Stores the name without any check; SetName validates first.
    void ChangeName(const String& NewName) { FName = NewName; }
    TComponentState FComponentState;
    TComponentStyle FComponentStyle{csInheritable};

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void SendNotification(TComponent* AComponent, TOperation Operation) { Notification(AComponent, Operation); }

    TComponent* FOwner = nullptr;
    String FName;
    Integer FTag = 0;
    // Owned components in their order, which SetComponentIndex can change. Destruction runs from
    // the back.
    std::vector<TComponent*> FComponents;
    // Links are mutual and free of duplicates: if A lists B, B lists A. These pointers do not own
    // anything.
    std::vector<TComponent*> FFreeNotifies;
};

}  // namespace vesk
