// Design windows and the notifications designers broadcast to them.
//
//   TDesignWindow ctor/dtor → the list of windows alive
//   DesignNotify… → a copy of that list, each window still alive → its virtual notification

#include "platform/design/DesignWindows.h"

#include <algorithm>

namespace vesk {

// Keeps a list of the design windows alive and passes each designer event to them. A window enters
// the list in its constructor and leaves it in its destructor, so no caller has to register it.
// The DesignNotify functions differ only in the virtual method they call; they all go through
// ForEachWindow. By default most notifications do nothing, while the closing of a window's own
// designer closes the window.
VESK_IMPLEMENT_CLASS(TDesignWindow);

namespace {
std::vector<TDesignWindow*>& WindowList() {
    static std::vector<TDesignWindow*> list;
    return list;
}

// A window may close (and free itself) while it hears a notification, so every call checks
// that the window is still in the list.
template <typename F>
void ForEachWindow(F&& Call) {
    // The copy keeps the loop valid when a notification opens or closes windows. A window opened
    // meanwhile does not hear the current event.
    const std::vector<TDesignWindow*> windows = WindowList();
    for (TDesignWindow* w : windows) {
        auto& live = WindowList();
        // Only the pointer is compared here, because the window may already be freed. This test
        // must come before the first call through w.
        if (std::find(live.begin(), live.end(), w) == live.end()) continue;
        if (w->GetComponentState().Contains(csDestroying)) continue;
        Call(w);
    }
}
}  // namespace

TDesignWindow::TDesignWindow(TComponent* AOwner) : TForm(AOwner) { WindowList().push_back(this); }

TDesignWindow::~TDesignWindow() { std::erase(WindowList(), this); }

// Answers a copy, so a caller may close windows while going through it.
std::vector<TDesignWindow*> TDesignWindow::Windows() { return WindowList(); }

void TDesignWindow::ItemDeleted(IDesigner* ADesigner, TPersistent* Item) {
    (void)ADesigner;
    (void)Item;
}
void TDesignWindow::ItemInserted(IDesigner* ADesigner, TPersistent* Item) {
    (void)ADesigner;
    (void)Item;
}
void TDesignWindow::ItemsModified(IDesigner* ADesigner) { (void)ADesigner; }
void TDesignWindow::SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) {
    (void)ADesigner;
    (void)ASelection;
}
void TDesignWindow::DesignerOpened(IDesigner* ADesigner, bool AResurrecting) {
    (void)ADesigner;
    (void)AResurrecting;
}
void TDesignWindow::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
    (void)AGoingDormant;
    if (ADesigner != FDesigner) return;
    // Forgotten before Close, so that code run by closing finds no designer instead of one that is
    // going away.
    FDesigner = nullptr;
    Close();
}
void TDesignWindow::WindowHide() {
    if (GetVisible()) Hide();
}
// A window that WindowHide hid stays hidden unless its class overrides this.
void TDesignWindow::WindowReveal() {}
bool TDesignWindow::EditAction(TEditAction Action) {
    (void)Action;
    return false;
}
TEditState TDesignWindow::GetEditState() { return {}; }
String TDesignWindow::UniqueName(TComponent* Component) {
    // Without a designer there is nobody to ask, so the name is empty. Otherwise the class name is
    // the base: TButton can give Button1.
    if (!FDesigner || !Component) return String();
    return FDesigner->UniqueName(Component->ClassName());
}

void TDesignWindow::Activate() {
    // The inherited work comes first, so Activated runs on a form that has already handled its
    // activation.
    TForm::Activate();
    Activated();
}

void DesignNotifyItemDeleted(IDesigner* Designer, TPersistent* Item) {
    ForEachWindow([&](TDesignWindow* w) { w->ItemDeleted(Designer, Item); });
}
void DesignNotifyItemInserted(IDesigner* Designer, TPersistent* Item) {
    ForEachWindow([&](TDesignWindow* w) { w->ItemInserted(Designer, Item); });
}
void DesignNotifyItemsModified(IDesigner* Designer) {
    ForEachWindow([&](TDesignWindow* w) { w->ItemsModified(Designer); });
}
void DesignNotifySelectionChanged(IDesigner* Designer, const TDesignerSelections& Selection) {
    ForEachWindow([&](TDesignWindow* w) { w->SelectionChanged(Designer, Selection); });
}
void DesignNotifyDesignerOpened(IDesigner* Designer, bool Resurrecting) {
    ForEachWindow([&](TDesignWindow* w) { w->DesignerOpened(Designer, Resurrecting); });
}
void DesignNotifyDesignerClosed(IDesigner* Designer, bool GoingDormant) {
    ForEachWindow([&](TDesignWindow* w) { w->DesignerClosed(Designer, GoingDormant); });
}
void DesignNotifyWindowHide() {
    ForEachWindow([](TDesignWindow* w) { w->WindowHide(); });
}
void DesignNotifyWindowReveal() {
    ForEachWindow([](TDesignWindow* w) { w->WindowReveal(); });
}

}  // namespace vesk
