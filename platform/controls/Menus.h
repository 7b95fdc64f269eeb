// Menu items and pop-up menus. A pop-up menu shows as a real menu of the display; tests script
// the choice instead (TPopupMenu::SetScriptedChoice). In a form file the items stand inside their
// menu (and sub-items inside their item), the way a form's controls stand inside their parent.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Actions.h"
#include "platform/classes/Component.h"

namespace vesk {

class TPopupMenu;

class TMenuItem : public TComponent {
    VESK_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    bool IsLine() const { return FCaption == "-"; }

    int GetCount() const { return static_cast<int>(FItems.size()); }
    TMenuItem* GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* operator[](int Index) const { return GetItem(Index); }
    TMenuItem* GetParent() const { return FParent; }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    void Clear();  // frees the sub-items
    int IndexOf(TMenuItem* Item) const;
    TMenuItem* Find(const String& ACaption) const;  // ignores '&' and case

    // Shown beside the caption and answered while the form is active (ShortCutToText).
    Word GetShortCut() const { return FShortCut; }
    void SetShortCut(Word v) { FShortCut = v; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& v) { FHint = v; }
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer v) { FImageIndex = v; }
    // The linked action gives the item its caption, states, shortcut and hint, and runs when
    // the item is clicked (ControlActions.cpp).
    TBasicAction* GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }
    void SetAction(TBasicAction* Value);

    virtual void Click();
    TNotifyEvent OnClick;

    // Streaming: an item's parent is its parent item, or the menu it is a top-level item of.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void ReadState(TReader* Reader) override;

protected:
    void SetChildOrder(TComponent* Child, int Order) override;

private:
    friend class TPopupMenu;
    TPopupMenu* FMenu = nullptr;  // set on a menu's root item
    Word FShortCut = 0;
    String FHint;
    Integer FImageIndex = -1;
    std::unique_ptr<TBasicActionLink> FActionLink;
    String FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;  // owned
};

class TPopupMenu : public TComponent {
    VESK_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    TMenuItem* GetItems() const { return FItems.get(); }
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool v) { FAutoPopup = v; }
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* v);
    TPoint GetPopupPoint() const { return FPopupPoint; }

    // Shows the menu at a screen point and runs the chosen item's Click.
    virtual void Popup(Integer X, Integer Y);
    TNotifyEvent OnPopup;

    // Tests decide which item a pop-up chooses (nullptr: none) instead of showing a menu.
    using TScriptedChoice = std::function<TMenuItem*(TPopupMenu* Menu, TPoint ScreenPos)>;
    static void SetScriptedChoice(TScriptedChoice Choice);
    static bool HasScriptedChoice();

    // Streaming: the top-level items owned by Root.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void SetChildOrder(TComponent* Child, int Order) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{-1, -1};
};

}  // namespace vesk
