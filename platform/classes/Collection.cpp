/*
 * Keeps an ordered list of items that the collection owns, and reports changes to it. An item
 * joins and leaves through its own SetCollection, which its constructor and destructor call, so
 * InsertItem and RemoveItem are where the list and the item's back pointer change together.
 * Freeing an item is therefore enough to take it out of the list, and the clearing loops count on
 * that. FUpdateCount is consulted by both the collection and its items, and holds back Update
 * while it is above zero.
 */
#include "platform/classes/Collection.h"

#include <algorithm>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCollectionItem);
VESK_IMPLEMENT_CLASS(TCollection);
VESK_IMPLEMENT_CLASS(TOwnedCollection);

// --- TCollectionItem ------------------------------------------------------------------------
TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::GetIndex() const {
    if (!FCollection) return -1;
    auto& v = FCollection->FItems;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TCollectionItem::SetIndex(int Value) {
    const int cur = GetIndex();
    if (cur >= 0 && cur != Value) {
        FCollection->MoveItem(cur, Value);
        Changed(true);
    }
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }
void TCollectionItem::SetDisplayName(const String& Value) {
    (void)Value;
    Changed(false);
}

String TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    return Format("%s[%d]", FCollection->GetNamePath(), GetIndex());
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// --- TCollection ----------------------------------------------------------------------------
TCollection::TCollection(const TClassInfo* ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    // Items go without change notifications: the owner is being torn down.
    ++FUpdateCount;
    while (!FItems.empty()) FItems.back()->Free();
}

// The constructor run by NewItem has already appended the item and sent cnAdded, so Added is the
// hook that sees the item fully constructed.
TCollectionItem* TCollection::Add() {
    if (!FItemClass || !FItemClass->NewItem)
        throw EInvalidOperation(Format("Cannot create items of class %s", FItemClass ? FItemClass->Name : "?"));
    TCollectionItem* item = FItemClass->NewItem(this);
    Added(item);
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

// Deleting by index sends cnDeleting and then, from RemoveItem, cnExtracting. An item that is
// freed directly sends cnExtracting alone.
void TCollection::Delete(int Index) {
    TCollectionItem* item = GetItem(Index);
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    TUpdateGuard<TCollection> update(*this);
    while (!FItems.empty()) FItems.back()->Free();
}

void TCollection::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TCollection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this test, assigning a collection to itself would clear the source before it is
    // copied.
    if (src == this) return;
    TUpdateGuard<TCollection> update(*this);
    Clear();
    for (TCollectionItem* item : src->FItems) Add()->Assign(item);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* i : FItems)
        if (i->FID == ID) return i;
    return nullptr;
}

TCollectionItem* TCollection::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SListIndexError, Index));
    return FItems[static_cast<size_t>(Index)];
}

String TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    const String s = owner->GetNamePath();
    if (s.empty()) return ClassName();
    return FPropName.empty() ? s : s + "." + FPropName;
}

// NewIndex is the position after the move. Moving index 0 to 2 in A, B, C, D erases A to leave B,
// C, D and inserts it at 2, giving B, C, A, D.
void TCollection::MoveItem(int CurIndex, int NewIndex) {
    if (FItems.empty()) return;
    NewIndex = std::clamp(NewIndex, 0, GetCount() - 1);
    TCollectionItem* item = GetItem(CurIndex);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs count up and are not reused, so an ID survives moves within the list. An item that
    // changes collection gets a new one.
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

// cnExtracting goes out while the item is still in the list, so a handler can read its index.
void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    Item->FCollection = nullptr;
    Changed();
}

}  // namespace vesk
