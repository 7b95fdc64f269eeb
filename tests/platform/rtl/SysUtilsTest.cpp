/*
 * Checks text formatting, string and number conversion, sets, dates and locale names through fixed
 * inputs and expected results. The tests share no state and can run in any order. Bad input shows
 * up in one of three ways, depending on the function: EConvertError, the default passed in, or a
 * false result. Plain string positions start at 1, and the Utf8 functions count characters where a
 * letter may take several bytes.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/SysLocale.h"
#include "platform/rtl/SysUtils.h"

using namespace vesk;

TEST(Format, SpecifiersWidthsAndIndexes) {
    // Each result is computed while the table is built. Precision means least digits for %d (7
    // becomes 007) but most characters for %s (abcdef becomes ab). An index before a colon picks
    // the argument, so "%1:s-%0:s" swaps the two, and * takes the width from the arguments: 3,
    // then the value 5. 2.25 is exact in binary, so "2.2" shows the tie going to the even digit.
    struct Case {
        String Got, Want;
    } cases[] = {
        {Format("%d", 42), "42"},
        {Format("%4d|", 7), "   7|"},
        {Format("%-4d|", 7), "7   |"},
        {Format("%.3d", 7), "007"},
        {Format("%x", 255), "FF"},
        {Format("%u", 4000000000u), "4000000000"},
        {Format("%s and %s", "a", String("b")), "a and b"},
        {Format("%5s|", "ab"), "   ab|"},
        {Format("%.2s", "abcdef"), "ab"},
        {Format("%f", 1.5), "1.50"},
        {Format("%.1f", 2.25), "2.2"},
        {Format("%n", 1234567.891), "1,234,567.89"},
        {Format("%1:s-%0:s", "x", "y"), "y-x"},
        {Format("%*d", 3, 5), "  5"},
        {Format("100%%"), "100%"},
        {Format("%e", 1500.0), "1.50000000000000E+003"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want);
}

TEST(Format, MissingOrMismatchedArgumentsRaise) {
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    // Unlike C's printf, a number given to %s is an error and not converted. The two lines below
    // cover an unknown letter and a specifier that ends too early.
    EXPECT_THROW(Format("%s", 3), EConvertError);
    EXPECT_THROW(Format("%q", 3), EConvertError);
    EXPECT_THROW(Format("%", 3), EConvertError);
}

TEST(Strings, TrimCaseAndCompare) {
    EXPECT_EQ(Trim(" \t ab c \r\n"), "ab c");
    // UpperCase changes only the ASCII letters and leaves ä alone; the Ansi version handles both.
    EXPECT_EQ(UpperCase("abcä"), "ABCä");
    EXPECT_EQ(AnsiUpperCase("abcä"), "ABCÄ");
    EXPECT_EQ(AnsiLowerCase("ÄÖÜ"), "äöü");
    EXPECT_EQ(AnsiCompareText("name", "NAME"), 0);
    EXPECT_EQ(AnsiCompareText("Äpfel", "äPFEL"), 0);
    // By plain byte values "B" would sort before "a", so this order holds only if case is ignored.
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
    EXPECT_GT(AnsiCompareText("b", "A"), 0);
    EXPECT_TRUE(SameText("Id", "ID"));
}

TEST(Strings, PositionsAreOneBased) {
    EXPECT_EQ(Pos("lo", "hello"), 4);
    EXPECT_EQ(Pos("x", "hello"), 0);
    // An empty search text counts as not found, not as found at 1.
    EXPECT_EQ(Pos("", "hello"), 0);
    EXPECT_EQ(Copy("hello", 2, 3), "ell");
    EXPECT_EQ(Copy("hello", 4, 100), "lo");
    EXPECT_EQ(Copy("hello", 9, 1), "");
    String s = "hello";
    // Changes s in place: the second and third characters, "el", go.
    Delete(s, 2, 2);
    EXPECT_EQ(s, "hlo");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {rfReplaceAll}), "a+b+c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {}), "a+b-c");
    EXPECT_EQ(StringReplace("Select FROM from", "from", "X", {rfReplaceAll, rfIgnoreCase}), "Select X X");
}

TEST(Strings, Utf8CountsWholeCharacters) {
    const String s = "añb€c";
    // The text takes 8 bytes, since ñ needs two and € three, yet counts as 5 characters.
    EXPECT_EQ(Utf8Length(s), 5);
    EXPECT_EQ(Utf8Copy(s, 2, 3), "ñb€");
    EXPECT_EQ(Utf8Copy(s, 4, 10), "€c");
    EXPECT_EQ(Utf8Encode(Utf8Decode(s)), s);
    // A damaged sequence is counted byte by byte rather than skipped or read past.
    EXPECT_EQ(Utf8Length(String("a\xE2\x82")), 3);
}

TEST(Numbers, ConversionsAndDefaults) {
    EXPECT_EQ(StrToIntDef("12", 0), 12);
    EXPECT_EQ(StrToIntDef(" -3 ", 0), -3);
    EXPECT_EQ(StrToIntDef("$1F", 0), 31);
    EXPECT_EQ(StrToIntDef("12a", -1), -1);
    EXPECT_EQ(StrToIntDef("", -1), -1);
    // Too large for a 32-bit integer, and treated like any other unreadable text.
    EXPECT_EQ(StrToIntDef("99999999999", -1), -1);
    EXPECT_THROW(StrToInt("x"), EConvertError);
    int v = 0;
    EXPECT_TRUE(TryDecimalStrToInt("-12", v));
    EXPECT_EQ(v, -12);
    // The strict form takes decimal digits with an optional sign and nothing else: no hex, no
    // blanks, no lone sign. 2147483648 is one above the largest int.
    for (const char* bad : {"$1F", "0x1F", " 1", "1 ", "+", "", "2147483648"}) EXPECT_FALSE(TryDecimalStrToInt(bad, v)) << bad;
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(2.0), "2");
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(1.0 / 3.0)), 1.0 / 3.0);
}

enum TColour { coRed, coGreen, coBlue };
using TColours = TSet<TColour, 3>;

TEST(Set, MasksAndOperators) {
    TColours s{coRed, coBlue};
    // Each element has the bit of its ordinal: coRed is 1 and coBlue is 4, together 5.
    EXPECT_EQ(s.Mask(), 5u);
    EXPECT_TRUE(s.Contains(coBlue));
    EXPECT_FALSE(s.Contains(coGreen));
    EXPECT_EQ((s + coGreen).Mask(), 7u);
    EXPECT_EQ((s - coRed).Mask(), 4u);
    EXPECT_EQ((s * TColours{coRed, coGreen}).Mask(), 1u);
    // Bits beyond the three declared elements are dropped, so 0xFF becomes 7.
    EXPECT_EQ(TColours::FromMask(0xFF).Mask(), 7u);
    EXPECT_TRUE(TColours{coRed} <= s);
}

TEST(DateTime, EncodeDecodeAndText) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30).Value, 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1).Value, 36526.0);
    int y, m, d;
    // The whole part counts days from 1899-12-30 and the fraction is the time of day: 0.75 is
    // 18:00.
    DecodeDate(TDateTime(36526.75), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
    EXPECT_EQ(DateTimeToStr(TDateTime(36526.75)), "2000-01-01 18:00:00");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 2, 29)), "2024-02-29");
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_EQ(StrToDateTime("2000-01-01 18:00:00"), TDateTime(36526.75));
    EXPECT_THROW(StrToDate("2000-13-01"), EConvertError);
}

TEST(SysLocale, LanguageFromLocaleName) {
    EXPECT_EQ(LocaleFromName("ko_KR.UTF-8").PriLangID, LANG_KOREAN);
    EXPECT_TRUE(LocaleFromName("ja_JP").FarEast);
    EXPECT_TRUE(LocaleFromName("he_IL.UTF-8").MiddleEast);
    // A name that carries no language falls back to English.
    EXPECT_EQ(LocaleFromName("C").PriLangID, LANG_ENGLISH);
}
