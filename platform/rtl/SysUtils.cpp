/*
 * Implements formatting, comparison, slicing, UTF-8 and number conversion as free functions whose
 * only lasting state is two locale handles created on first use. Utf8CharSize decides where a
 * character ends; length, slicing and decoding follow it, and locale-aware case mapping and
 * collation work on the decoded text. FormatV walks its format once and sends each converted
 * argument through Pad. The raising and defaulting number parsers wrap the Try forms and differ in
 * what they do when those return false.
 */
#include "platform/rtl/SysUtils.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include "platform/rtl/ResStrings.h"

namespace vesk {

[[noreturn]] void Abort() { throw EAbort("Operation aborted"); }

// --- Format ---------------------------------------------------------------------------------
namespace {

// Width counts UTF-8 characters, not bytes, so accented text lines up with plain text. A width of
// -1, meaning none given, or one below the text length adds nothing; text is never cut here.
String Pad(String body, int width, bool left) {
    const int len = Utf8Length(body);
    if (width > len) {
        String fill(width - len, ' ');
        body = left ? body + fill : fill + body;
    }
    return body;
}

String GroupThousands(const String& digits) {
    // digits: optional '-', integer part, optional fraction
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t dot = digits.find('.');
    size_t intEnd = dot == String::npos ? digits.size() : dot;
    String out = digits.substr(0, start);
    // A comma goes in where the number of integer digits still to come is a multiple of three.
    // "-1234567.50" has seven integer digits, so commas precede the second and the fifth, giving
    // "-1,234,567.50".
    const size_t intLen = intEnd - start;
    for (size_t i = 0; i < intLen; ++i) {
        if (i > 0 && (intLen - i) % 3 == 0) out += ',';
        out += digits[start + i];
    }
    out += digits.substr(intEnd);
    return out;
}

String ThreeDigitExponent(const char* cbuf) {
    // printf writes 1.5e+03; the platform writes 1.5E+003
    String s(cbuf);
    // Text without an exponent, as %g often produces, passes through unchanged. Otherwise the
    // character after the e is taken as the sign, which printf always writes.
    size_t e = s.find_first_of("eE");
    if (e == String::npos) return s;
    String mant = s.substr(0, e);
    char sign = s[e + 1];
    String exp = s.substr(e + 2);
    while (exp.size() < 3) exp = "0" + exp;
    return mant + "E" + sign + exp;
}

}  // namespace

String FormatV(std::string_view fmt, const std::vector<TFormatArg>& args) {
    String out;
    out.reserve(fmt.size() + 16);
    // Index of the next unused argument. Plain specifiers, "*" and the "n:" index all share it, so
    // "%*d" with 5 and 42 takes 5 as the width first and then prints 42 in five columns.
    size_t next = 0;
    auto bad = [&]() -> EConvertError { return EConvertError(Format(SInvalidFormat, String(fmt))); };
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= fmt.size()) throw bad();
        if (fmt[i] == '%') {
            out += '%';
            continue;
        }
        // Reads digits or a "*" argument at position i and moves i past them. It returns false and
        // leaves value alone when neither is there, so the -1 defaults survive.
        auto readNumber = [&](int& value) -> bool {
            if (fmt[i] == '*') {
                if (next >= args.size() || args[next].GetKind() == TFormatArg::fkString) throw bad();
                value = static_cast<int>(args[next++].AsInt());
                ++i;
                return true;
            }
            if (!std::isdigit(static_cast<unsigned char>(fmt[i]))) return false;
            value = 0;
            while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i])))
                value = value * 10 + (fmt[i++] - '0');
            return true;
        };
        int width = -1, prec = -1;
        bool left = false;
        // index "n:" or width
        {
            // Digits here may be an index or a width, and only the colon after them tells which.
            // Without a colon the position goes back to save and the digits are read again as the
            // width. A "*" is not tried here, since reading it would use up an argument.
            size_t save = i;
            int n;
            if (std::isdigit(static_cast<unsigned char>(fmt[i])) && readNumber(n) && i < fmt.size() && fmt[i] == ':') {
                // Later specifiers continue from the chosen argument: in "%1:s %0:s %s" the last
                // one takes argument 1 again.
                next = static_cast<size_t>(n);
                ++i;
            } else {
                i = save;
            }
        }
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        if (i < fmt.size()) readNumber(width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            if (i >= fmt.size() || !readNumber(prec)) throw bad();
        }
        if (i >= fmt.size()) throw bad();
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
        if (next >= args.size()) throw bad();
        const TFormatArg& a = args[next++];
        String body;
        switch (type) {
            case 'd':
            case 'u': {
                if (a.GetKind() != TFormatArg::fkInt && a.GetKind() != TFormatArg::fkUInt) throw bad();
                int64_t v = a.AsInt();
                bool neg = type == 'd' && a.GetKind() == TFormatArg::fkInt && v < 0;
                // Negating in unsigned arithmetic also works for the lowest int64_t, whose
                // magnitude does not fit the signed type. Under %u a signed argument is reduced to
                // its low 32 bits, so -1 prints as 4294967295.
                uint64_t mag = neg ? (0 - static_cast<uint64_t>(v))
                                   : (type == 'u' && a.GetKind() == TFormatArg::fkInt ? static_cast<uint32_t>(v)
                                                                                     : static_cast<uint64_t>(v));
                String digits = std::to_string(mag);
                // Precision is a minimum digit count and the sign is added afterwards: "%.5d" with
                // -42 gives "-00042".
                if (prec > static_cast<int>(digits.size())) digits = String(prec - digits.size(), '0') + digits;
                body = neg ? "-" + digits : digits;
                break;
            }
            case 'x': {
                if (a.GetKind() == TFormatArg::fkString || a.GetKind() == TFormatArg::fkFloat) throw bad();
                char buf[32];
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(a.AsInt()));
                body = buf;
                if (prec > static_cast<int>(body.size())) body = String(prec - body.size(), '0') + body;
                break;
            }
            case 'p': {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(a.AsInt()));
                body = buf;
                break;
            }
            case 's': {
                if (a.GetKind() != TFormatArg::fkString) throw bad();
                body = a.AsString();
                // For text, precision is a maximum length in characters, so cutting does not split
                // a multi-byte sequence.
                if (prec >= 0 && Utf8Length(body) > prec) body = Utf8Copy(body, 1, prec);
                break;
            }
            case 'f':
            case 'n':
            case 'g':
            case 'e':
            case 'm': {
                double v;
                if (a.GetKind() == TFormatArg::fkFloat) v = a.AsFloat();
                else if (a.GetKind() == TFormatArg::fkInt || a.GetKind() == TFormatArg::fkUInt) v = static_cast<double>(a.AsInt());
                else throw bad();
                // The largest double has 309 integer digits; with a sign, a point and at most 18
                // decimals it still fits.
                char buf[512];
                if (type == 'f' || type == 'n' || type == 'm') {
                    std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : std::min(prec, 18), v);
                    body = type == 'f' ? String(buf) : GroupThousands(buf);
                } else if (type == 'e') {
                    // Precision counts significant digits, while printf counts those after the
                    // point, hence the minus one. "%.3e" with 1500 prints 1.50e+03 and ends up as
                    // "1.50E+003".
                    std::snprintf(buf, sizeof buf, "%.*e", (prec < 0 ? 15 : std::clamp(prec, 1, 18)) - 1, v);
                    body = ThreeDigitExponent(buf);
                } else {
                    std::snprintf(buf, sizeof buf, "%.*g", prec < 0 ? 15 : std::clamp(prec, 1, 18), v);
                    body = ThreeDigitExponent(buf);
                }
                break;
            }
            default:
                throw bad();
        }
        out += Pad(std::move(body), width, left);
    }
    return out;
}

// --- Case and comparison ---------------------------------------------------------------------
namespace {

// Created once and kept for the life of the process. It names a fixed locale instead of reading
// the environment, so case mapping does not change with the user's language settings.
locale_t CtypeLocale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

// The empty name selects the collation rules of the user's environment. The result can still be
// null when both attempts fail, and CollateCompare then falls back to code point order.
locale_t CollateLocale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

// Maps one code point to one code point, so a letter never expands into two. The byte length can
// still change, and each damaged input byte comes back as the three-byte encoding of U+FFFD.
String MapLetters(std::string_view s, bool upper) {
    std::u32string w = Utf8Decode(s);
    locale_t loc = CtypeLocale();
    for (char32_t& c : w)
        c = static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(c), loc) : towlower_l(static_cast<wint_t>(c), loc));
    return Utf8Encode(w);
}

int Sign(int v) { return (v > 0) - (v < 0); }

int CollateCompare(std::string_view a, std::string_view b, bool ignoreCase) {
    std::u32string wa = Utf8Decode(a), wb = Utf8Decode(b);
    locale_t ct = CtypeLocale();
    if (ignoreCase) {
        for (char32_t& c : wa) c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), ct));
        for (char32_t& c : wb) c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), ct));
    }
    std::wstring xa(wa.begin(), wa.end()), xb(wb.begin(), wb.end());
    locale_t co = CollateLocale();
    int r = co ? wcscoll_l(xa.c_str(), xb.c_str(), co) : wcscmp(xa.c_str(), xb.c_str());
    if (r == 0 && xa != xb) r = wcscmp(xa.c_str(), xb.c_str());  // a total order
    return Sign(r);
}

}  // namespace

String UpperCase(std::string_view s) {
    String r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

String LowerCase(std::string_view s) {
    String r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

String AnsiUpperCase(std::string_view s) { return MapLetters(s, true); }
String AnsiLowerCase(std::string_view s) { return MapLetters(s, false); }

// string_view::compare promises only the sign of its result, so Sign narrows it to -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned bytes make non-ASCII UTF-8 sort after ASCII. Folding to lower case also fixes
        // where punctuation falls: "_" (0x5F) sorts before letters of either case.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int AnsiCompareStr(std::string_view a, std::string_view b) { return CollateCompare(a, b, false); }
int AnsiCompareText(std::string_view a, std::string_view b) { return CollateCompare(a, b, true); }
bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiLowerCase(a) == AnsiLowerCase(b); }

// --- Trimming, searching, slicing ------------------------------------------------------------
String Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// The unsigned cast matters: where char is signed, bytes of multi-byte characters are negative and
// would otherwise be trimmed as blanks.
String TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    return String(s.substr(i));
}

String TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return String(s.substr(0, n));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
    // An empty search text or an offset outside the string counts as not found. PosEx("a",
    // "banana", 3) searches from byte index 2, finds index 3 and returns 4.
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    size_t p = s.find(sub, static_cast<size_t>(offset - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

String Copy(std::string_view s, int index, int count) {
    // A start before the text moves to 1 without shortening count, so Copy("abc", -1, 2) gives
    // "ab". A count running past the end is cut by substr.
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
    return String(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

void Delete(String& s, int index, int count) {
    // Unlike Copy and Insert, an index below 1 is not moved to 1; the string stays as it is.
    if (index < 1 || count <= 0 || static_cast<size_t>(index) > s.size()) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view sub, String& s, int index) {
    if (index < 1) index = 1;
    // An index beyond the end appends.
    size_t at = std::min(static_cast<size_t>(index - 1), s.size());
    s.insert(at, sub);
}

String StringOfChar(char c, int count) { return count > 0 ? String(static_cast<size_t>(count), c) : String(); }

String StringReplace(std::string_view s, std::string_view from, std::string_view to, TReplaceFlags flags) {
    if (from.empty()) return String(s);
    const bool all = flags.Contains(rfReplaceAll);
    const bool ic = flags.Contains(rfIgnoreCase);
    String hay = ic ? AnsiUpperCase(s) : String(s);
    String needle = ic ? AnsiUpperCase(from) : String(from);
    // Matches are found in hay but the pieces are copied from s, so a position in one must mean
    // the same byte in the other. ASCII folding keeps every byte in place.
    if (ic && hay.size() != s.size()) {  // case mapping changed byte lengths: fall back to ASCII
        hay = UpperCase(s);
        needle = UpperCase(from);
    }
    String out;
    size_t pos = 0;
    while (true) {
        size_t p = hay.find(needle, pos);
        if (p == String::npos) break;
        out.append(s.substr(pos, p - pos));
        out.append(to);
        // The search resumes after the matched text and never looks into the replacement.
        // Replacing all "aa" with "b" in "aaa" matches once, at 0, and gives "ba".
        pos = p + needle.size();
        if (!all) break;
    }
    out.append(s.substr(pos));
    return out;
}

bool StartsText(std::string_view sub, std::string_view s) {
    return s.size() >= sub.size() && CompareText(s.substr(0, sub.size()), sub) == 0;
}
bool EndsText(std::string_view sub, std::string_view s) {
    return s.size() >= sub.size() && CompareText(s.substr(s.size() - sub.size()), sub) == 0;
}
// substr shortens the request when s is the shorter one, and the comparison then fails on length.
bool StartsStr(std::string_view sub, std::string_view s) { return s.substr(0, sub.size()) == sub; }

// --- UTF-8 ----------------------------------------------------------------------------------
int Utf8CharSize(std::string_view s, size_t i) {
    // Zero is returned only at or past the end. Any other position gives at least 1, which the
    // loops that step by this size need in order to finish.
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte announce the length: 0xE2 shifted right by 4 is 0xE, so
    // three bytes. A stray continuation byte matches no pattern and counts as one.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // a truncated or damaged sequence counts its bytes one by one
    for (int k = 1; k < n; ++k)
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

int Utf8Length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += static_cast<size_t>(Utf8CharSize(s, i))) ++n;
    return n;
}

// Stops at the end of the text, so the result never exceeds s.size(). A zero or negative count
// gives 0.
size_t Utf8ByteOffset(std::string_view s, int chars) {
    size_t i = 0;
    while (chars > 0 && i < s.size()) {
        i += static_cast<size_t>(Utf8CharSize(s, i));
        --chars;
    }
    return i;
}

String Utf8Copy(std::string_view s, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0) return {};
    const size_t from = Utf8ByteOffset(s, index - 1);
    // The count is measured from the first wanted character. An index past the end makes from
    // equal to s.size(), and the result is empty.
    const size_t to = from + Utf8ByteOffset(s.substr(from), count);
    return String(s.substr(from, to - from));
}

std::u32string Utf8Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const int n = Utf8CharSize(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        // A size of 1 with the high bit set means a damaged byte, which becomes U+FFFD. For longer
        // sizes Utf8CharSize has already checked that the continuation bytes exist, so they are
        // read without another test. E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
        if (n == 1) cp = c < 0x80 ? c : 0xFFFD;
        else if (n == 2) cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
        else if (n == 3) cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        else cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
        out += cp;
        i += static_cast<size_t>(n);
    }
    return out;
}

// The limits are what 7, 11 and 16 payload bits can hold. U+00E9 takes two bytes: 0xC0 | 3 = C3
// and 0x80 | 0x29 = A9.
String Utf8FromCodePoint(char32_t c) {
    String out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

String Utf8Encode(std::u32string_view s) {
    String out;
    out.reserve(s.size());
    for (char32_t c : s) out += Utf8FromCodePoint(c);
    return out;
}

// --- Numbers --------------------------------------------------------------------------------
String IntToStr(int64_t v) { return std::to_string(v); }

String IntToHex(int64_t v, int digits) {
    char buf[32];
    // The digit count is a minimum, so longer values are not cut: 255 with 4 digits gives "00FF".
    // Negative values print as 64-bit two's complement, 16 digits long.
    std::snprintf(buf, sizeof buf, "%0*llX", std::clamp(digits, 0, 16), static_cast<unsigned long long>(v));
    return buf;
}

// Accepts surrounding blanks, one sign, and hexadecimal after "$" or "0x". The magnitude is parsed
// unsigned and the sign applied last; v is written only on success.
bool TryStrToInt64(std::string_view s, int64_t& v) {
    String t = Trim(s);
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    bool neg = false;
    if (*b == '-' || *b == '+') {
        neg = *b == '-';
        ++b;
    }
    int base = 10;
    if (b < e && *b == '$') {
        base = 16;
        ++b;
    } else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    if (b == e) return false;
    uint64_t mag = 0;
    auto [p, ec] = std::from_chars(b, e, mag, base);
    // The whole text must be used up, so "12a" fails. A second sign fails as well, because
    // from_chars takes none for an unsigned type.
    if (ec != std::errc() || p != e) return false;
    if (neg) {
        // The negative side reaches one further than INT64_MAX, which lets the lowest int64_t be
        // read.
        if (mag > static_cast<uint64_t>(INT64_MAX) + 1) return false;
        v = static_cast<int64_t>(0 - mag);
    } else {
        // Hexadecimal text may fill all 64 bits and wrap, so "$FFFFFFFFFFFFFFFF" gives -1; decimal
        // text of that size is refused.
        if (base == 10 && mag > static_cast<uint64_t>(INT64_MAX)) return false;
        v = static_cast<int64_t>(mag);
    }
    return true;
}

bool TryStrToInt(std::string_view s, int& v) {
    int64_t w;
    // The upper bound is the unsigned 32-bit limit, so "$FFFFFFFF" is accepted and becomes -1.
    if (!TryStrToInt64(s, w) || w < INT32_MIN || w > static_cast<int64_t>(UINT32_MAX)) return false;
    v = static_cast<int>(w);
    return true;
}

bool TryDecimalStrToInt(std::string_view s, int& v) {
    const size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // This check comes first because TryStrToInt64 would trim blanks and accept hexadecimal
    // prefixes. The size test rejects empty text and a lone sign.
    if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string_view::npos) return false;
    int64_t w;
    if (!TryStrToInt64(s, w) || w < INT32_MIN || w > INT32_MAX) return false;
    v = static_cast<int>(w);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v)) throw EConvertError(Format(SInvalidInteger, String(s)));
    return v;
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) throw EConvertError(Format(SInvalidInteger, String(s)));
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v;
    // The default also replaces numbers that are well formed but out of range.
    return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

String FloatToStr(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[64];
    // Starts at 15 digits and adds more only while the text does not read back as v; 17 are enough
    // for any double. 0.1 stops at "0.1", while 0.1 + 0.2 needs all 17 and gives
    // "0.30000000000000004". NaN is handled earlier because it never equals itself.
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return ThreeDigitExponent(buf);
}

bool TryStrToFloat(std::string_view s, double& v) {
    String t = Trim(s);
    if (t.empty()) return false;
    // from_chars ignores the C locale, so the decimal point is always ".". Unlike the integer
    // parsers, this one refuses a leading "+". Read v only when the result is true.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v)) throw EConvertError(Format(SInvalidFloat, String(s)));
    return v;
}

double StrToFloatDef(std::string_view s, double def) {
    double v;
    return TryStrToFloat(s, v) ? v : def;
}

String BoolToStr(bool b, bool useBoolStrs) {
    if (useBoolStrs) return b ? STextTrue : STextFalse;
    return b ? "-1" : "0";
}

bool IsValidIdent(std::string_view s, bool allowDots) {
    if (s.empty()) return false;
    // True while the next character must begin a name part, which rules out a leading digit. A dot
    // sets it again, so "A..B" fails at the second dot and "A." fails at the final test.
    bool start = true;
    for (char c : s) {
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.' && allowDots && !start) {
            start = true;
            continue;
        }
        if (start ? !alpha : !(alpha || digit)) return false;
        start = false;
    }
    return !start;
}

// --- Files ----------------------------------------------------------------------------------
bool FileExists(const String& fileName) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; directories and devices do
    // not.
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const String& fileName) { return ::unlink(fileName.c_str()) == 0; }

String ExtractFileName(const String& path) {
    size_t p = path.find_last_of('/');
    return p == String::npos ? path : path.substr(p + 1);
}

String ExtractFilePath(const String& path) {
    size_t p = path.find_last_of('/');
    // The trailing slash is kept, so this result followed by ExtractFileName gives the original
    // path again.
    return p == String::npos ? String() : path.substr(0, p + 1);
}

String ExtractFileExt(const String& path) {
    // Searching the name alone keeps a dot in a directory from counting: "/a.b/c" has no
    // extension. The result includes its dot.
    String name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    return p == String::npos ? String() : name.substr(p);
}

String ChangeFileExt(const String& path, const String& ext) {
    String name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    String dir = ExtractFilePath(path);
    // ext is appended as given and must bring its own dot: "/a.b/c.txt" with ".bak" gives
    // "/a.b/c.bak". An empty ext removes the extension.
    return dir + (p == String::npos ? name : name.substr(0, p)) + ext;
}

String SysErrorMessage(int errorCode) {
    char buf[256];
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    // The GNU variant returns the message pointer, which need not point into buf, so the return
    // value must be used. The other variant fills buf and returns a status.
    return strerror_r(errorCode, buf, sizeof buf);
#else
    strerror_r(errorCode, buf, sizeof buf);
    return buf;
#endif
}

}  // namespace vesk
