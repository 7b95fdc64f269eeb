// The grid's private state, for tests that set up a look (a pressed or hot title) without
// driving the mouse.
#pragma once

#include "runtime/grid/VeskCustomDBGridPrivate.h"

namespace vesk::test {

inline TVeskCustomDBGridPrivate& State(TVeskCustomDBGrid* Grid) { return *Grid->GetPrivate(); }

// Shows Column's title pressed (Pressed) or hot, or neither with Column nullptr.
inline void SetTitleButtonLook(TVeskCustomDBGrid* Grid, TVeskColumn* Column, bool Pressed) {
    TVeskCustomDBGridPrivate::TTitleButtons& b = State(Grid).Buttons;
    b.FPressedColumn = Pressed ? Column : nullptr;
    b.FButtonPressed = Pressed && Column;
    b.FHotColumn = Pressed ? nullptr : Column;
    b.FHotButton = !Pressed && Column;
}

}  // namespace vesk::test
