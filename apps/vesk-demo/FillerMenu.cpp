/*
 * Builds the pop-up menu of the grid's filler button and links it to the grid. The items act on
 * the grid through captured pointers, while OnPopup reads the grid's current state as the menu
 * opens, so no other code has to keep the items up to date.
 */
#include "apps/vesk-demo/FillerMenu.h"

namespace vesk::demo {

TMenuItem* AddMenuItem(TPopupMenu* Menu, const String& Caption, TNotifyEvent OnClick) {
    // The menu owns the item, so callers must not free the pointer they get back.
    auto* item = new TMenuItem(Menu);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    Menu->GetItems()->Add(item);
    return item;
}

TPopupMenu* BuildFillerMenu(TVeskDBGrid* Grid) {
    auto* menu = new TPopupMenu(Grid->GetOwner());
    TMenuItem* clearOrder = AddMenuItem(menu, "Clear the sort order", [Grid](TObject*) { Grid->SetOrderFields(""); });
    AddMenuItem(menu, "-", nullptr);
    TMenuItem* selectAll = AddMenuItem(menu, "Select all rows", [Grid](TObject*) { Grid->SelectAll(); });
    TMenuItem* unselect = AddMenuItem(menu, "Clear the selection", [Grid](TObject*) { Grid->UnselectAll(); });
    AddMenuItem(menu, "-", nullptr);
    TMenuItem* stretch = AddMenuItem(menu, "Stretch the columns to the window",
                                     [Grid](TObject*) { Grid->SetStretchMode(!Grid->GetStretchMode()); });
    // Entries that would change nothing right now are greyed.
    menu->OnPopup = [=](TObject*) {
        clearOrder->SetEnabled(!Grid->GetOrderFields().empty());
        // The && chain stops at the first null, so IsEmpty is asked only of a dataset that exists.
        selectAll->SetEnabled(Grid->GetOptions().Contains(dgMultiSelect) && Grid->GetDataSource() &&
                              Grid->GetDataSource()->GetDataSet() && !Grid->GetDataSource()->GetDataSet()->IsEmpty());
        unselect->SetEnabled(Grid->GetBookmarks()->GetCount() > 0);
        stretch->SetChecked(Grid->GetStretchMode());
    };
    Grid->SetFillerPopupMenu(menu);
    // The button itself opens the menu below it.
    TNotifyEvent before = Grid->OnFillerClick;
    // A click handler set earlier is kept and runs before the menu opens.
    Grid->OnFillerClick = [Grid, menu, before](TObject* Sender) {
        if (before) before(Sender);
        // Cell 0,0 gives the left edge and the title height the vertical position; Popup takes
        // screen coordinates, hence the conversion.
        const TRect filler = Grid->CellRect(0, 0);
        const TPoint at = Grid->ClientToScreen({filler.Left, Grid->GetTitleHeight()});
        menu->Popup(at.X, at.Y);
    };
    return menu;
}

}  // namespace vesk::demo
