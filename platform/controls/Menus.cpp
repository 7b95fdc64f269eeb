/*
 * Keeps a tree of menu items, loads and saves it with forms, and pops it up to run the item
 * picked. Each pop-up menu holds a hidden root item whose list contains its top-level items, so
 * nesting, lookup and reordering work the same at every depth. Parent links and child lists change
 * together through Insert and Remove. A pop-up gets its choice from a scripted callback shared by
 * all menus or, failing that, from the display server, and passes it to the item's Click.
 */
#include "platform/controls/Menus.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/DisplayServer.h"
#include "platform/controls/Windows.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TMenuItem);
VESK_IMPLEMENT_CLASS(TPopupMenu);

namespace {
TPopupMenu::TScriptedChoice GScripted;

// A single '&' is dropped, even at the end, and a doubled one becomes a literal '&': "&Save &&
// E&xit" gives "Save & Exit".
String StripAmpersands(const String& s) {
    String r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += s[i];
    }
    return r;
}
}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    Clear();
    // Leaving the parent's list here keeps it free of a dangling pointer when the item is
    // destroyed before its parent.
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    // An item sits in one list at a time, so it must be removed from its old parent first; a null
    // item raises the same error.
    if (!Item || Item->FParent) throw EMenuError("Menu inserted twice");
    // Out-of-range positions are accepted: with three items, 99 appends at 3 and -5 inserts at 0.
    Index = std::clamp(Index, 0, GetCount());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

// Only detaches the item and never frees it; an item that is not a direct child is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index) {
    // A bad index, negative ones included, throws from the vector's at() before anything changes.
    TMenuItem* item = GetItem(Index);
    Remove(item);
    if (!item->GetOwner()) item->Free();
}

void TMenuItem::Clear() {
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        Remove(item);
        // Items owned by a form go with their owner; the others belong to their parent item.
        if (!item->GetOwner()) item->Free();
    }
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Searches direct children only and returns the first match, so "open" finds "&Open" but not one
// inside a submenu.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
    for (TMenuItem* i : FItems)
        if (SameText(StripAmpersands(i->FCaption), StripAmpersands(ACaption))) return i;
    return nullptr;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

// --- streaming --------------------------------------------------------------------------------

TComponent* TMenuItem::GetParentComponent() const {
    // The hidden root is never reported as a parent; its menu stands in for it, and
    // SetParentComponent maps the menu back to the root.
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    TMenuItem* parent = nullptr;
    if (auto* menu = dynamic_cast<TPopupMenu*>(Value)) parent = menu->GetItems();
    else parent = dynamic_cast<TMenuItem*>(Value);
    // Setting the same parent again keeps the item's position, while a new parent receives it at
    // the end.
    if (parent == FParent) return;
    // Must come before Add, because Insert throws for an item that still has a parent.
    if (FParent) FParent->Remove(this);
    if (parent) parent->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TMenuItem* i : FItems)
        if (i->GetOwner() == Root) Proc(i);
}

void TMenuItem::ReadState(TReader* Reader) {
    // An item stands inside its menu or its parent item in a form file.
    if (TComponent* parent = Reader->GetParent()) SetParentComponent(parent);
    TComponent::ReadState(Reader);
}

namespace {
void MoveItem(std::vector<TMenuItem*>& Items, TComponent* Child, int Order) {
    auto it = std::find(Items.begin(), Items.end(), Child);
    if (it == Items.end()) return;
    TMenuItem* item = *it;
    Items.erase(it);
    // The limit is the size after the erase: moving A to 2 in A, B, C leaves B, C and gives B, C,
    // A.
    Items.insert(Items.begin() + std::clamp(Order, 0, static_cast<int>(Items.size())), item);
}
}  // namespace

void TMenuItem::SetChildOrder(TComponent* Child, int Order) { MoveItem(FItems, Child, Order); }

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TPopupMenu::SetChildOrder(TComponent* Child, int Order) { MoveItem(FItems->FItems, Child, Order); }

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    // Marks this item as the root, which is what GetParentComponent checks for.
    FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
    if (FPopupComponent == v) return;
    // The old component's registration is withdrawn first, so only the current one notifies this
    // menu.
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = v;
    if (v) v->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Drops the pointer when the component goes away, so neither the destructor nor a later
    // SetPopupComponent uses it.
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(Integer X, Integer Y) {
    // Stored before OnPopup, so the handler can read the point and still change the items before
    // they are shown.
    FPopupPoint = {X, Y};
    if (OnPopup) OnPopup(this);
    // Whoever holds the mouse gives it up to the menu.
    CancelMode();
    TMenuItem* chosen = nullptr;
    // A script takes precedence over the display; with neither, nothing is chosen.
    if (GScripted) chosen = GScripted(this, FPopupPoint);
    else if (DisplayServer()) chosen = DisplayServer()->PopupMenu(FItems.get(), FPopupPoint);
    // Click still checks the enabled state, so choosing a disabled item does not fire OnClick.
    if (chosen) chosen->Click();
}

// The script stays in force for every menu until replaced; an empty function brings the display's
// menu back.
void TPopupMenu::SetScriptedChoice(TScriptedChoice Choice) { GScripted = std::move(Choice); }
bool TPopupMenu::HasScriptedChoice() { return static_cast<bool>(GScripted); }

// --- published -------------------------------------------------------------------------------

VESK_PUBLISH(TMenuItem) {
    using M = TMenuItem;
    Prop.Component("Action", &M::GetAction, &M::SetAction);
    Prop.Str("Caption", &M::GetCaption, &M::SetCaption);
    // The defaults here and below repeat the field initialisers in Menus.h, so change both
    // together.
    Prop.Boolean("Checked", &M::GetChecked, &M::SetChecked).Default(false);
    Prop.Boolean("Enabled", &M::GetEnabled, &M::SetEnabled).Default(true);
    Prop.Str("Hint", &M::GetHint, &M::SetHint);
    Prop.Integer("ImageIndex", &M::GetImageIndex, &M::SetImageIndex).Default(-1);
    Prop.Integer("ShortCut", &M::GetShortCut, &M::SetShortCut).Default(0);
    Prop.Boolean("Visible", &M::GetVisible, &M::SetVisible).Default(true);
    Prop.Event("OnClick", &M::OnClick);
}

VESK_PUBLISH(TPopupMenu) {
    Prop.Boolean("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    Prop.Event("OnPopup", &TPopupMenu::OnPopup);
}

}  // namespace vesk
