// The environment's editor of a collection property (a grid's Columns…): a design window that
// lists the items, adds and deletes them, and selects them in the designer so that the object
// inspector edits them.
#pragma once

#include "platform/design/DesignWindows.h"

namespace vesk {

class TCollection;
class TListBox;

class TCollectionEditor : public TDesignWindow {
public:
    TCollectionEditor(IDesigner* ADesigner, TPersistent* AOwner, const String& APropName, TCollection* ACollection);
    // The window already open for a collection, if any.
    static TCollectionEditor* Find(TCollection* ACollection);
    TCollection* Collection() const { return FCollection; }
    TListBox* List() const { return FList; }
    void Refill();
    void AddItem();
    void DeleteSelected();

    void ItemDeleted(IDesigner* ADesigner, TPersistent* Item) override;
    void ItemsModified(IDesigner* ADesigner) override;
    void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;

protected:
    void DoClose(TCloseAction& Action) override;

private:
    void PushSelection();
    TPersistent* FOwnerObject;
    String FPropName;
    TCollection* FCollection;
    TListBox* FList = nullptr;
    bool FFilling = false;
};

}  // namespace vesk
