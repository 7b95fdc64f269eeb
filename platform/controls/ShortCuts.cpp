// Shortcuts and their texts.
#include "platform/controls/ShortCuts.h"

#include <cstring>

#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// Turns a key with its shift state into one number and back, and that number into menu text and
// back. ShortCutToText and TextToShortCut share kKeyNames and kModifiers, so a name or prefix
// changed there changes in writing and reading alike. The order of kModifiers is the order in
// which prefixes are written.
struct TKeyName {
    Word Key;
    const char* Name;
};
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},  {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},      {VK_HOME, "Home"},   {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},  {VK_DELETE, "Del"},
};
constexpr struct {
    TShortCut Bit;
    const char* Prefix;
} kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

String KeyName(Word Key) {
    for (const TKeyName& k : kKeyNames)
        if (k.Key == Key) return k.Name;
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return String(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + std::to_string(Key - VK_F1 + 1);
    return String();
}

// Runs KeyName over the codes 1 to 255, so whatever KeyName writes can be read back. An empty name
// is refused first, because KeyName gives an empty text for codes without a name and would match
// one.
Word KeyOfName(const String& Name) {
    if (Name.empty()) return 0;
    for (Word k = 1; k < 0x100; ++k)
        if (SameText(KeyName(k), Name)) return k;
    return 0;
}

}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // The modifier bits live in the high byte, so a key reaching into it is refused.
    if (Key & 0xFF00) return scNone;
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift += ssShift;
    if (ShortCut & scCtrl) Shift += ssCtrl;
    if (ShortCut & scAlt) Shift += ssAlt;
}

String ShortCutToText(TShortCut ShortCut) {
    const String name = KeyName(ShortCut & 0xFF);
    if (name.empty()) return String();
    String text;
    for (const auto& m : kModifiers)
        if (ShortCut & m.Bit) text += m.Prefix;
    return text + name;
}

TShortCut TextToShortCut(const String& Text) {
    String rest = Trim(Text);
    TShortCut mods = 0;
    // Passes repeat until none strips a prefix, so the order is free: "Ctrl+Shift+S" loses "Ctrl+"
    // in the first pass and "Shift+" in the second.
    for (bool found = true; found;) {
        found = false;
        for (const auto& m : kModifiers) {
            const size_t n = strlen(m.Prefix);
            if (rest.size() > n && SameText(rest.substr(0, n), m.Prefix)) {
                mods |= m.Bit;
                rest = rest.substr(n);
                found = true;
            }
        }
    }
    const Word key = KeyOfName(rest);
    return key ? static_cast<TShortCut>(key | mods) : scNone;
}

}  // namespace vesk
