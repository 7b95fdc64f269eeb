/*
 * Finds, compares and strips the accelerator mark of a caption. GetHotKey decodes the character at
 * the offset the scan finds, IsAccel compares a typed character with it, and StripHotKey makes a
 * pass of its own.
 */
#include "platform/controls/AccelChar.h"

#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
size_t HotKeyOffset(const String& s) {
    // Stops one short of the end, so a lone '&' at the end marks nothing.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (s[i + 1] != '&') return i + 1;
        ++i;  // "&&" stands for itself
    }
    return String::npos;
}
}  // namespace

TKeyChar GetHotKey(const String& Caption) {
    const size_t at = HotKeyOffset(Caption);
    if (at == String::npos) return 0;
    // Takes the whole UTF-8 sequence, as the accelerator may be longer than one byte.
    const std::u32string c = Utf8Decode(Caption.substr(at, static_cast<size_t>(Utf8CharSize(Caption, at))));
    return c.empty() ? 0 : c[0];
}

bool IsAccel(TKeyChar Char, const String& Caption) {
    const TKeyChar hot = GetHotKey(Caption);
    if (hot == 0 || Char == 0) return false;
    return AnsiSameText(Utf8FromCodePoint(Char), Utf8FromCodePoint(hot));
}

String StripHotKey(const String& Caption) {
    String out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        // Skips the mark and copies what follows, so "A && &B" becomes "A & B"; a '&' at the very
        // end is kept.
        if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
        out += Caption[i];
    }
    return out;
}

}  // namespace vesk
