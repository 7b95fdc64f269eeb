/*
 * Translates a POSIX locale name into a numeric language description and fills the global
 * SysLocale with it during static initialization. The order of that step against static
 * initializers in other source files is not fixed, so those must not rely on SysLocale.
 */
#include "platform/rtl/SysLocale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vesk {

TSysLocale LocaleFromName(const char* name) {
    TSysLocale loc;
    if (!name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return loc;
    struct Entry {
        const char* Prefix;
        int Lang;
    };
    static const Entry table[] = {{"ar", LANG_ARABIC}, {"zh", LANG_CHINESE}, {"en", LANG_ENGLISH},
                                  {"he", LANG_HEBREW}, {"ja", LANG_JAPANESE}, {"ko", LANG_KOREAN},
                                  {"de", 0x07},        {"fr", 0x0C},          {"es", 0x0A},
                                  {"it", 0x10},        {"ru", 0x19},          {"pt", 0x16},
                                  {"nl", 0x13},        {"pl", 0x15},          {"cs", 0x05},
                                  {"sv", 0x1D},        {"fa", 0x29}};
    loc.PriLangID = LANG_NEUTRAL;
    for (const Entry& e : table) {
        // The third character must end the language part, so a three-letter code that begins with
        // "ar" is not taken for Arabic.
        if (std::strncmp(name, e.Prefix, 2) == 0 && (name[2] == '\0' || name[2] == '_' || name[2] == '.' || name[2] == '@')) {
            loc.PriLangID = e.Lang;
            break;
        }
    }
    // "ko_KR.UTF-8" gives 0x12 | (1 << 10) = 0x0412. An unlisted language stays neutral and gives
    // 0x0400.
    loc.DefaultLCID = loc.PriLangID | (loc.SubLangID << 10);
    loc.FarEast = loc.PriLangID == LANG_CHINESE || loc.PriLangID == LANG_JAPANESE || loc.PriLangID == LANG_KOREAN;
    loc.MiddleEast = loc.PriLangID == LANG_ARABIC || loc.PriLangID == LANG_HEBREW || loc.PriLangID == 0x29;
    return loc;
}

static TSysLocale InitialLocale() {
    // LC_ALL overrides the other two, and an empty variable counts as unset.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LocaleFromName(v);
    }
    return TSysLocale{};
}

TSysLocale SysLocale = InitialLocale();

}  // namespace vesk
