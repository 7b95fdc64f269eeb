// The process locale as the platform describes it.
#pragma once

namespace vesk {

inline constexpr int LANG_NEUTRAL = 0x00;
inline constexpr int LANG_ARABIC = 0x01;
inline constexpr int LANG_CHINESE = 0x04;
inline constexpr int LANG_ENGLISH = 0x09;
inline constexpr int LANG_HEBREW = 0x0D;
inline constexpr int LANG_JAPANESE = 0x11;
inline constexpr int LANG_KOREAN = 0x12;

struct TSysLocale {
    int DefaultLCID = 0x0409;
    int PriLangID = LANG_ENGLISH;
    int SubLangID = 1;
    bool FarEast = false;     // Chinese, Japanese or Korean: input methods and double-byte text
    bool MiddleEast = false;  // right-to-left languages
};

// Read from the process environment (LC_ALL, LC_CTYPE, LANG) at start-up; tests may assign it.
extern TSysLocale SysLocale;

// Describes a locale name such as "ko_KR.UTF-8" in the platform's terms.
TSysLocale LocaleFromName(const char* name);

}  // namespace vesk
