/*
 * Keeps menu items in a tree and runs a pop-up menu from its opening to the click on the chosen
 * item. Each pop-up holds a hidden root item whose children are the entries shown. Parent and
 * child links change together in Insert and Remove, which the other tree operations go through.
 * The choice comes from a process-wide scripted function if one is set, otherwise from the display
 * server.
 */
#include "platform/controls/Menus.h"

#include <algorithm>

#include "platform/controls/DisplayServer.h"
#include "platform/controls/Windows.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TMenuItem);
VESK_IMPLEMENT_CLASS(TPopupMenu);

namespace {
TPopupMenu::TScriptedChoice GScripted;

// Drops single '&' marks and turns a doubled one into a literal: "&Save && Exit" gives "Save &
// Exit". A lone '&' at the end is dropped too.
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
    // Detaches from the parent so its list keeps no dangling pointer.
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    // An item has one parent at a time; to move it, Remove it first.
    if (!Item || Item->FParent) throw EMenuError("Menu inserted twice");
    // Out-of-range positions are clamped, not rejected: with 3 items, 99 appends and -1 puts the
    // item first.
    Index = std::clamp(Index, 0, GetCount());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index) {
    // A bad index throws std::out_of_range before anything changes.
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

TMenuItem* TMenuItem::Find(const String& ACaption) const {
    for (TMenuItem* i : FItems)
        if (SameText(StripAmpersands(i->FCaption), StripAmpersands(ACaption))) return i;
    return nullptr;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

// The root has no owner, so the unique_ptr alone deletes it.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() {
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
    if (FPopupComponent == v) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = v;
    // Asks to be told when the component is freed, so Notification can clear the pointer.
    if (v) v->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(Integer X, Integer Y) {
    // Set before OnPopup, so the handler can read the point and still alter the items.
    FPopupPoint = {X, Y};
    if (OnPopup) OnPopup(this);
    // Whoever holds the mouse gives it up to the menu.
    CancelMode();
    TMenuItem* chosen = nullptr;
    if (GScripted) chosen = GScripted(this, FPopupPoint);
    else if (DisplayServer()) chosen = DisplayServer()->PopupMenu(FItems.get(), FPopupPoint);
    // Null means nothing was chosen; Click itself ignores disabled items.
    if (chosen) chosen->Click();
}

void TPopupMenu::SetScriptedChoice(TScriptedChoice Choice) { GScripted = std::move(Choice); }
bool TPopupMenu::HasScriptedChoice() { return static_cast<bool>(GScripted); }

}  // namespace vesk
