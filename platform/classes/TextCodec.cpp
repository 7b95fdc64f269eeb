/*
 * Converts text between UTF-8, UTF-16 and code page 1252, finding a substitute for malformed input
 * instead of reporting an error. One strict UTF-8 decoder serves both validation and reading, and
 * bytes it refuses are taken as code page 1252 characters. SingleByteToUtf8 makes that choice once
 * for the whole text, whereas Utf8ToUtf16 makes it at each position.
 */
#include "platform/classes/TextCodec.h"

namespace vesk::codec {

namespace {
// Code page 1252 characters 0x80..0x9F; 0 where the code page has none (kept as the C1 control).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t Cp1252(unsigned char b) {
    // A zero entry falls through to the byte itself, as do ASCII and the range from 0xA0, where
    // the code page matches Unicode.
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) return kCp1252High[b - 0x80];
    return b;
}

// Decodes one UTF-8 character at s[i]; answers its length, 0 when the bytes there are not valid.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t n;
    // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80, and is refused.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) n = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) n = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) n = 4, cp = b0 & 0x07, min = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29, or
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
}  // namespace

void AppendUtf8(String& out, char32_t cp) {
    // Surrogates and values above the Unicode range have no valid UTF-8 form, so the replacement
    // character is written instead.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For 0x20AC the three parts are 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        const size_t n = DecodeUtf8(s, i, cp);
        if (!n) return false;
        i += n;
    }
    return true;
}

String SingleByteToUtf8(std::string_view s) {
    // A single invalid sequence sends the whole text through the code page: C3 A9 E9 becomes three
    // characters, although its first two bytes alone would be one.
    if (IsValidUtf8(s)) return String(s);
    String out;
    out.reserve(s.size() * 2);
    for (char c : s) AppendUtf8(out, Cp1252(static_cast<unsigned char>(c)));
    return out;
}

String Utf16ToUtf8(const std::u16string& s) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a high surrogate followed by a low one is joined: D83D DE00 gives 0x1F600. A lone
        // half goes on to AppendUtf8 and is replaced there.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = DecodeUtf8(s, i, cp);
        if (!n) {
            cp = Cp1252(static_cast<unsigned char>(s[i]));
            // Advancing by one byte lets decoding resume right after the bad one, so C3 A9 E9
            // gives two characters here.
            n = 1;
        }
        if (cp >= 0x10000) {
            // The remaining 20 bits are split in halves: 0x1F600 leaves 0xF600, which gives D83D
            // and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return out;
}

}  // namespace vesk::codec
