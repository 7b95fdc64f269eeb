// TCollection and TCollectionItem: an owned, ordered list of items of one item class.
//
// Change protocol: an item's Changed(AllItems) calls the collection's Update(item or nullptr)
// unless an update bracket is open; EndUpdate of the outermost bracket calls Changed, which
// calls Update(nullptr). Adding, inserting, removing and moving items end in Changed.
#pragma once

#include <vector>

#include "platform/classes/Persistent.h"

namespace vesk {

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    VESK_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* GetCollection() const { return FCollection; }
    virtual void SetCollection(TCollection* Value);
    int GetID() const { return FID; }
    int GetIndex() const;
    virtual void SetIndex(int Value);
    virtual String GetDisplayName() const;
    virtual void SetDisplayName(const String& Value);
    String GetNamePath() const override;
    TPersistent* GetOwner() const override;

protected:
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    VESK_CLASS(TCollection, TPersistent)
public:
    // ItemClass must have a TClassInfo with NewItem (a concrete item class).
    explicit TCollection(const TClassInfo* ItemClass);
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    virtual void Clear();
    void Assign(TPersistent* Source) override;
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }
    TCollectionItem* FindItemID(int ID) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* GetItem(int Index) const;
    void SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }
    const TClassInfo* GetItemClass() const { return FItemClass; }
    String GetNamePath() const override;
    // The published property name under which the owner holds this collection (for name paths).
    void SetPropName(const String& Name) { FPropName = Name; }
    const String& GetPropName() const { return FPropName; }

    // Moves an item; used by TCollectionItem::SetIndex.
    void MoveItem(int CurIndex, int NewIndex);

protected:
    virtual void Update(TCollectionItem* Item) { (void)Item; }
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) { (void)Item; (void)Action; }
    virtual void Added(TCollectionItem* Item) { (void)Item; }
    virtual void Deleting(TCollectionItem* Item) { (void)Item; }
    void Changed();
    const std::vector<TCollectionItem*>& Items() const { return FItems; }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    const TClassInfo* FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    String FPropName;
};

// A collection that knows its owner (a component or another persistent object).
class TOwnedCollection : public TCollection {
    VESK_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, const TClassInfo* ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

}  // namespace vesk
