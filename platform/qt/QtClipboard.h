// The display's clipboard, for platform/controls/Clipbrd (no Qt in this header).
#pragma once

#include "platform/rtl/Types.h"

namespace vesk {

// False when there is no Qt application to ask.
bool QtClipboardText(String& Out);
bool QtSetClipboardText(const String& Text);

}  // namespace vesk
