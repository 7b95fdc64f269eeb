// State the control tree's source files share: which control holds the mouse capture and which
// one the mouse is over, and the texts of the errors more than one of them raises.
#pragma once

#include "platform/controls/Controls.h"

namespace vesk::detail {

// Set by SetMouseCapture, checked against the window that really holds the capture.
extern TControl* GCaptureControl;
// The control under the mouse, moved by the application (SetMouseControl).
extern TControl* GMouseControl;

inline bool IsWin(const TControl* c) { return dynamic_cast<const TWinControl*>(c) != nullptr; }

inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SControlParentSetToSelf = "A control cannot have itself as its parent";

}  // namespace vesk::detail
