// What the row lists (list box, check list box, list view) share: the vertical scroll bar over
// rows, the press that selects before an automatic drag, and finding an item by a typed letter.
#pragma once

#include <functional>

#include "platform/controls/Controls.h"

namespace vesk::detail {

// The top row a WM_VSCROLL asks for (unclamped); Page is the number of rows that fit.
Integer ScrolledTopRow(TMessage& Message, Integer Top, Integer Page, Integer Count);
// The window's vertical bar for Count rows, Page of them shown from Top.
void SetRowScrollBar(TWinControl* Control, Integer Top, Integer Page, Integer Count);
// With automatic dragging a left press is dispatched to the list's own handler, which selects
// and then starts the drag (the base class would start it before the list selected). True
// when the message was taken.
bool DispatchBeforeAutoDrag(TControl* Control, TMessage& Message);
// The next row after Current (wrapping) whose text starts with the typed character; -1 when none.
Integer FindRowByPrefix(TKeyChar Key, Integer Current, Integer Count, const std::function<String(Integer)>& Text);

}  // namespace vesk::detail
