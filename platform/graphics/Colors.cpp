// The system palette and colour names.
#include <array>
#include <cstdio>

#include "platform/graphics/Graphics.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// A classic light scheme, as RGB triples by system colour index.
constexpr std::array<TColorRef, COLOR_ENDCOLORS + 1> kClassicScheme = {
    RGB(0xD4, 0xD0, 0xC8),  // scroll bar
    RGB(0x3A, 0x6E, 0xA5),  // desktop
    RGB(0x0A, 0x24, 0x6A),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xD4, 0xD0, 0xC8),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xD4, 0xD0, 0xC8),  // active border
    RGB(0xD4, 0xD0, 0xC8),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application work space
    RGB(0x0A, 0x24, 0x6A),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xD4, 0xD0, 0xC8),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xD4, 0xD0, 0xC8),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x40, 0x40, 0x40),  // 3D dark shadow
    RGB(0xD4, 0xD0, 0xC8),  // 3D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
    RGB(0xB5, 0xB5, 0xB5),  // (unused index)
    RGB(0x00, 0x00, 0x80),  // hot light
    RGB(0xA6, 0xCA, 0xF0),  // gradient active caption
    RGB(0xC0, 0xC0, 0xC0),  // gradient inactive caption
    RGB(0x31, 0x6A, 0xC5),  // menu highlight
    RGB(0xD4, 0xD0, 0xC8),  // menu bar
};

std::array<TColorRef, COLOR_ENDCOLORS + 1>& Palette() {
    // A writable copy, made on first use so that it is ready even for code running during static
    // initialisation. The constant scheme stays untouched as the source for ResetSysColors.
    static std::array<TColorRef, COLOR_ENDCOLORS + 1> palette = kClassicScheme;
    return palette;
}

// One row of the table that both conversion directions search, so a colour added there gains its
// name for writing and for reading.
struct TColorName {
    TColor Value;
    const char* Name;
};

// Both lookups scan from the top and stop at the first match. Besides real colours the table holds
// the special values clNone and clDefault, which therefore convert to and from names as well.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

// Pairs a charset number with its identifier; CharsetToIdent and IdentToCharset share the table.
struct TCharsetName {
    TFontCharset Value;
    const char* Name;
};

// The numbers have gaps: 3, for instance, has no row, so CharsetToIdent returns false for it.
constexpr TCharsetName kCharsetNames[] = {
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},   {2, "SYMBOL_CHARSET"},   {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"},  {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"}, {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},  {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

// Colour and charset properties stream and show their names.
[[maybe_unused]] const bool kIdentsRegistered = [] {
    // Runs during static initialisation. Each converter returns false and leaves its output alone
    // when the table has no match.
    RegisterIntegerIdents("Color", {[](int64_t v, String& ident) { return ColorToIdent(static_cast<TColor>(v), ident); },
                                    [](const String& ident, int64_t& v) {
                                        // A local is needed because IdentToColor writes a TColor,
                                        // not an int64_t. Widening keeps the sign, which matters
                                        // since negative values denote system colours.
                                        TColor c;
                                        if (!IdentToColor(ident, c)) return false;
                                        v = c;
                                        return true;
                                    }});
    RegisterIntegerIdents("Charset", {[](int64_t v, String& ident) { return CharsetToIdent(static_cast<Integer>(v), ident); },
                                      [](const String& ident, int64_t& v) {
                                          // Same bridging as for colours: the lookup fills an
                                          // Integer, which is widened after success.
                                          Integer c;
                                          if (!IdentToCharset(ident, c)) return false;
                                          v = c;
                                          return true;
                                      }});
    // The value itself carries no information; initialising the constant is what makes the
    // registrations happen.
    return true;
}();

}  // namespace

// Exact match on the number: 204 gives "RUSSIAN_CHARSET". Ident is left unchanged when the result
// is false.
bool CharsetToIdent(Integer Charset, String& Ident) {
    for (const TCharsetName& n : kCharsetNames)
        if (n.Value == Charset) {
            Ident = n.Name;
            return true;
        }
    return false;
}

// Case does not matter: "greek_charset" gives 161. Charset is left unchanged when the result is
// false.
bool IdentToCharset(const String& Ident, Integer& Charset) {
    for (const TCharsetName& n : kCharsetNames)
        if (SameText(Ident, n.Name)) {
            Charset = n.Value;
            return true;
        }
    return false;
}

TColorRef GetSysColor(Integer index) {
    // COLOR_ENDCOLORS itself is a valid index, which is why the arrays have one element more.
    // Outside the range the result is 0, which is black.
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    return Palette()[static_cast<size_t>(index)];
}

// Alters the palette for later lookups and notifies nobody. A canvas that has already applied its
// brush keeps the resolved colour until the brush changes or Refresh is called.
void SetSysColor(Integer index, TColorRef value) {
    if (index < 0 || index > COLOR_ENDCOLORS) return;
    // Entries stay 24 bits wide: 0xFF123456 is stored as 0x123456.
    Palette()[static_cast<size_t>(index)] = value & 0x00FFFFFF;
}

// Drops the changes made through SetSysColor by copying the constant scheme back in full.
void ResetSysColors() { Palette() = kClassicScheme; }

TColorRef ColorToRGB(TColor color) {
    // A negative value names a system colour by its low byte: 0xFF00000F, negative as a signed
    // number, selects entry 15, the button face. Zero and positive values are returned as they
    // are, with no masking.
    if (color < 0) return GetSysColor(color & 0xFF);
    return static_cast<TColorRef>(color);
}

// Compares the value as given, without resolving system colours: an RGB value that merely equals
// the current button face does not become "clBtnFace".
bool ColorToIdent(TColor color, String& ident) {
    for (const TColorName& n : kColorNames)
        if (n.Value == color) {
            ident = n.Name;
            return true;
        }
    return false;
}

// Matches the full identifier without regard to case, "cl" prefix included. On failure color keeps
// its previous value, so callers must test the result.
bool IdentToColor(const String& ident, TColor& color) {
    for (const TColorName& n : kColorNames)
        if (SameText(ident, n.Name)) {
            color = n.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor color) {
    String s;
    if (ColorToIdent(color, s)) return s;
    char hex[16];
    // A colour without a name becomes eight hex digits: 0x123456 gives "$00123456". The cast
    // prints negative values as their 32-bit pattern.
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(color));
    return hex;
}

TColor StringToColor(const String& s) {
    TColor c;
    // Names are tried before numbers, and surrounding spaces are ignored for both.
    if (IdentToColor(Trim(s), c)) return c;
    int v;
    // Text that is neither a known name nor an integer throws; the message quotes it untrimmed.
    if (!TryStrToInt(Trim(s), v)) throw EConvertError("'" + s + "' is not a valid colour value");
    return v;
}

}  // namespace vesk
