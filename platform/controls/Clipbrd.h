// The clipboard: shared with other programs through the display, and kept within the process
// when there is no display (tests, headless runs), so that what was copied can be read back.
#pragma once

#include "platform/rtl/Types.h"

namespace vesk {

class TClipboard {
public:
    String GetAsText() const;
    void SetAsText(const String& Value);
    // Plain text and an HTML rendering of the same content, offered together, so that a
    // spreadsheet pastes a table and a text editor the text.
    void SetTextAndHtml(const String& Text, const String& Html);
    // The HTML last put here by this process ("" when none or when only text was set).
    String GetAsHtml() const;
    bool HasText() const { return !GetAsText().empty(); }
    void Clear() { SetAsText(String()); }
};

TClipboard* Clipboard();

}  // namespace vesk
