#include "platform/controls/Clipbrd.h"

#include "platform/qt/QtClipboard.h"

namespace vesk {

namespace {
// Stands in for the display's clipboard while there is none.
String& ProcessClipboard() {
    static String text;
    return text;
}
}  // namespace

String TClipboard::GetAsText() const {
    String text;
    if (QtClipboardText(text)) return text;
    return ProcessClipboard();
}

void TClipboard::SetAsText(const String& Value) {
    ProcessClipboard() = Value;
    QtSetClipboardText(Value);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vesk
