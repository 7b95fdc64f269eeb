#include "platform/controls/Clipbrd.h"

#include "platform/controls/DisplayServer.h"

namespace vesk {

namespace {
// What this process put on the clipboard; stands in for the display's while there is none.
struct TProcessClipboard {
    String Text;
    String Html;
};
TProcessClipboard& Process() {
    static TProcessClipboard clip;
    return clip;
}
}  // namespace

String TClipboard::GetAsText() const {
    String text;
    if (IDisplayServer* d = DisplayServer(); d && d->ClipboardText(text)) return text;
    return Process().Text;
}

void TClipboard::SetAsText(const String& Value) { SetTextAndHtml(Value, String()); }

void TClipboard::SetTextAndHtml(const String& Text, const String& Html) {
    Process() = {Text, Html};
    if (IDisplayServer* d = DisplayServer()) d->SetClipboard(Text, Html);
}

String TClipboard::GetAsHtml() const { return Process().Html; }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vesk
