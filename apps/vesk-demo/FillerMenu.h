// The pop-up menu of the grid's filler button (the ▾ cell above the row indicators).
#pragma once

#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::demo {

// Adds an item to Menu; answers it, so that a caller can check or disable it later.
TMenuItem* AddMenuItem(TPopupMenu* Menu, const String& Caption, TNotifyEvent OnClick);

// Makes the grid's filler menu (owned by Grid's owner), with the demo's own entries for the sort
// order, the selection and stretching. The menu opens from a left click on the filler button as
// well as from the right button. More entries can be added with AddMenuItem.
TPopupMenu* BuildFillerMenu(TVeskDBGrid* Grid);

}  // namespace vesk::demo
