// Accelerator characters of captions: "&Apply" answers 'a' and 'A'; "&&" is a literal ampersand.
#pragma once

#include "platform/controls/Controls.h"

namespace vesk {

// The character after the caption's accelerator '&', or 0 when it has none.
TKeyChar GetHotKey(const String& Caption);
// Char is Caption's accelerator (letters compared without case).
bool IsAccel(TKeyChar Char, const String& Caption);
// The caption without its accelerator marks ("&&" becomes "&").
String StripHotKey(const String& Caption);

}  // namespace vesk
