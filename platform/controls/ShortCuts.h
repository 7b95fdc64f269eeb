// Shortcuts: a key with its modifiers in one number, and its text as menus show it.
#pragma once

#include "platform/controls/Messages.h"
#include "platform/rtl/Types.h"

namespace vesk {

// A key with its modifiers in one number: the virtual key in the low byte.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+F5", "Alt+Enter", "Del"; an empty text for scNone.
String ShortCutToText(TShortCut ShortCut);
// The other way round (case-insensitive); scNone for a text that names no key.
TShortCut TextToShortCut(const String& Text);

}  // namespace vesk
