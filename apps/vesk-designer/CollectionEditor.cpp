// The collection editor.
//
//   Refill → one line per item ("0 - Title") → list selection → PushSelection → the designer
//   selects the items → the inspector shows them
//   Add / Delete → the collection changes → designer Modified → every design window refreshes
//   The owner going away (ItemDeleted) or the designer closing → the window goes

#include "apps/vesk-designer/CollectionEditor.h"

#include "platform/classes/Collection.h"
#include "platform/design/FormDesigner.h"
#include "platform/extctrls/ExtCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdCtrls.h"

namespace vesk {

// Edits a collection through a list whose row numbers are the item indexes, so selecting and
// deleting both translate rows straight into items. Buttons and list clicks are wired here, and
// the first fill comes last because it needs the list to exist. Changes go to the collection
// first, then to the list, then to the designer. The owner and collection pointers are borrowed.
// They are cleared when the designer reports the owner gone, and the methods that edit or select
// check for that before acting.
TCollectionEditor::TCollectionEditor(IDesigner* ADesigner, TPersistent* AOwner, const String& APropName,
                                     TCollection* ACollection)
    : TDesignWindow(nullptr), FOwnerObject(AOwner), FPropName(APropName), FCollection(ACollection) {
    SetDesigner(ADesigner);
    auto* owner = dynamic_cast<TComponent*>(AOwner);
    // An owner that is not a component has no name to show, so its caption reads like "Editing
    // ?.Columns".
    SetCaption(Format("Editing %s.%s", owner ? owner->GetName() : String("?"), APropName));
    SetBounds(340, 560, 300, 320);
    auto* bar = new TPanel(this);
    bar->SetParent(this);
    bar->SetAlign(alTop);
    bar->SetHeight(34);
    bar->SetBevelOuter(bvNone);
    auto button = [&](const char* caption, int left, std::function<void()> action) {
        auto* b = new TButton(this);
        b->SetParent(bar);
        b->SetCaption(caption);
        b->SetBounds(left, 5, 70, 24);
        b->OnClick = [action](TObject*) { action(); };
    };
    button("&Add", 4, [this] { AddItem(); });
    button("&Delete", 78, [this] { DeleteSelected(); });
    FList = new TListBox(this);
    FList->SetParent(this);
    FList->SetAlign(alClient);
    FList->SetMultiSelect(true);
    FList->OnClick = [this](TObject*) { PushSelection(); };
    Refill();
}

TCollectionEditor* TCollectionEditor::Find(TCollection* ACollection) {
    for (TDesignWindow* w : TDesignWindow::Windows())
        if (auto* e = dynamic_cast<TCollectionEditor*>(w); e && e->FCollection == ACollection) return e;
    return nullptr;
}

// Rebuilds the rows and restores the selection by position, not by item. With rows 1 and 4
// selected and only three items left, row 1 is selected again and row 4 is dropped.
void TCollectionEditor::Refill() {
    // Selecting rows below may fire the list's click handler. The flag makes PushSelection ignore
    // that, so a refresh does not change the designer's selection.
    FFilling = true;
    std::vector<bool> selected;
    for (int i = 0; i < FList->GetCount(); ++i) selected.push_back(FList->GetSelected(i));
    FList->GetItems()->BeginUpdate();
    FList->Clear();
    if (FCollection)
        for (int i = 0; i < FCollection->GetCount(); ++i) {
            TCollectionItem* item = FCollection->GetItem(i);
            FList->GetItems()->Add(Format("%d - %s", i, item->GetDisplayName()));
        }
    FList->GetItems()->EndUpdate();
    for (int i = 0; i < FList->GetCount() && i < static_cast<int>(selected.size()); ++i)
        if (selected[static_cast<size_t>(i)]) FList->SetSelected(i, true);
    FFilling = false;
}

void TCollectionEditor::PushSelection() {
    if (FFilling || !FCollection || !GetDesigner()) return;
    TDesignerSelections sel;
    // Both counts bound the loop, because the collection can change before the list is refilled.
    for (int i = 0; i < FList->GetCount() && i < FCollection->GetCount(); ++i)
        if (FList->GetSelected(i)) sel.Add(FCollection->GetItem(i));
    // With no row selected, the owner is selected, so the designer is not handed an empty
    // selection.
    if (sel.Count() == 0) sel.Add(FOwnerObject);
    GetDesigner()->SetSelection(sel);
}

void TCollectionEditor::AddItem() {
    if (!FCollection || !GetDesigner()) return;
    FCollection->Add();
    Refill();
    // Refill has just restored the earlier selection. It is cleared so that the new last row is
    // the only one pushed to the designer.
    FList->ClearSelection();
    FList->SetSelected(FList->GetCount() - 1, true);
    FList->SetItemIndex(FList->GetCount() - 1);
    GetDesigner()->Modified();
    PushSelection();
}

void TCollectionEditor::DeleteSelected() {
    if (!FCollection || !GetDesigner()) return;
    auto* designer = dynamic_cast<TFormDesigner*>(GetDesigner());
    // The designer's selection moves to the owner before anything is deleted, so it does not keep
    // pointing at items about to go.
    GetDesigner()->SelectComponent(FOwnerObject);
    // Going backwards keeps the remaining indexes valid: with rows 1 and 3 selected, item 3 goes
    // first and item 1 is still at index 1.
    for (int i = FList->GetCount() - 1; i >= 0; --i)
        if (FList->GetSelected(i) && i < FCollection->GetCount()) {
            TCollectionItem* item = FCollection->GetItem(i);
            // The designer is told while the item still exists, because Delete follows at once.
            if (designer) designer->ItemDeleted(item);
            FCollection->Delete(i);
        }
    Refill();
    GetDesigner()->Modified();
}

void TCollectionEditor::ItemDeleted(IDesigner* ADesigner, TPersistent* Item) {
    if (ADesigner != GetDesigner()) return;
    if (Item == FOwnerObject) {
        // The pointers are cleared before Close, so a late click or refresh finds no collection
        // and does nothing.
        FCollection = nullptr;
        FOwnerObject = nullptr;
        Close();
    }
}

void TCollectionEditor::ItemsModified(IDesigner* ADesigner) {
    if (ADesigner == GetDesigner() && FCollection) Refill();
}

void TCollectionEditor::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
    if (ADesigner != GetDesigner()) return;
    FCollection = nullptr;
    TDesignWindow::DesignerClosed(ADesigner, AGoingDormant);
}

void TCollectionEditor::DoClose(TCloseAction& Action) {
    TDesignWindow::DoClose(Action);
    // A close that was not refused frees the window instead of hiding it. Find then no longer
    // meets it, and the next edit builds a new one.
    if (Action != caNone) Action = caFree;
}

}  // namespace vesk
