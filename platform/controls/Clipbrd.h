// The clipboard: text shared with other programs through the display, and within the process
// when there is no display.
#pragma once

#include "platform/rtl/Types.h"

namespace vesk {

class TClipboard {
public:
    String GetAsText() const;
    void SetAsText(const String& Value);
    bool HasText() const { return !GetAsText().empty(); }
    void Clear() { SetAsText(String()); }
};

TClipboard* Clipboard();

}  // namespace vesk
