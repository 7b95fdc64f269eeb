/*
 * Checks the conversion of form text to its binary form and back. Most checks send text through
 * both directions and compare the result with the one canonical spelling, so reader and writer are
 * tested together. The error tests need only the first direction and expect EParserError, with the
 * line number where that matters.
 */
#include <gtest/gtest.h>

#include "platform/classes/Classes.h"

using namespace vesk;

namespace {
// Any accepted spelling comes out in the writer's own form, since the binary step keeps values and
// not layout.
String Canonical(const String& text) { return ObjectBinaryToText(ObjectTextToBinary(text)); }
}  // namespace

TEST(FormText, ReadsTheVariantsFormFilesUseAndWritesTheCanonicalForm) {
    // Each case pairs an input with its canonical text. For example, #$41#66'c' holds codes 65 and
    // 66, then a letter, and is written as 'ABc'. A number with a point or exponent stays a float
    // and gets 18 decimals, so 1e3 does not turn into the integer 1000, whereas -2 stays an
    // integer.
    struct Case {
        const char* what;
        String text;
        String canonical;
    } cases[] = {
        {"CR LF lines and a byte order mark", "\xEF\xBB\xBFobject A: TX\r\n  P = 1\r\nend\r\n", "object A: TX\n  P = 1\nend\n"},
        {"keywords in any case, no name", "OBJECT TX\nEnd\n", "object TX\nend\n"},
        {"hex numbers and character codes", "object A: TX\n  P = $FF\n  S = #$41#66'c'\nend", "object A: TX\n  P = 255\n  S = 'ABc'\nend\n"},
        {"continued strings", "object A: TX\n  S = 'ab' +\n 'cd'+'e'\nend", "object A: TX\n  S = 'abcde'\nend\n"},
        {"short floats", "object A: TX\n  F = 0.5\n  G = -2\n  H = 1e3\nend", "object A: TX\n  F = 0.500000000000000000\n  G = -2\n  H = 1000.000000000000000000\nend\n"},
        {"set spacing", "object A: TX\n  S = [ a ,b]\n  E = [ ]\nend", "object A: TX\n  S = [a, b]\n  E = []\nend\n"},
        {"binary across lines", "object A: TX\n  D = {\n 0a 0B\n 0c }\nend", "object A: TX\n  D = {0A0B0C}\nend\n"},
        {"surrogate pair split over a continuation", "object A: TX\n  S = #55357 +\n #56832\nend", "object A: TX\n  S = #55357#56832\nend\n"},
        {"keywords as property names", "object A: TX\n  end = 1\n  object.x = 2\n  C = <\n    item\n      end = 3\n    end>\nend",
         "object A: TX\n  end = 1\n  object.x = 2\n  C = <\n    item\n      end = 3\n    end>\nend\n"},
        {"identifiers True False nil", "object A: TX\n  B = true\n  N = NIL\nend", "object A: TX\n  B = True\n  N = nil\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Canonical(c.text), c.canonical);
    }
}

// The 150 characters break into 64, 64 and 22, and the 70 in the list into 64 and 6. A wrapped
// string starts on a line of its own, one level deeper than its property or list item.
TEST(FormText, LongStringsWrapAtSixtyFourCharacters) {
    const String s(150, 'x');
    const String text = Canonical("object A: TX\n  S = '" + s + "'\n  L = (\n    '" + s.substr(0, 70) + "')\nend\n");
    EXPECT_EQ(text,
              "object A: TX\n"
              "  S = \n"
              "    '" + String(64, 'x') + "' +\n"
              "    '" + String(64, 'x') + "' +\n"
              "    '" + String(22, 'x') + "'\n"
              "  L = (\n"
              "    \n"
              "      '" + String(64, 'x') + "' +\n"
              "      'xxxxxx')\n"
              "end\n");
    // Character codes count as one character each.
    String tabs;
    // 66 tabs take 132 characters of text, yet wrap as 64 and 2.
    for (int i = 0; i < 66; ++i) tabs += "#9";
    const String codes = Canonical("object A: TX\n  S = " + tabs + "\nend\n");
    String first;
    for (int i = 0; i < 64; ++i) first += "#9";
    EXPECT_EQ(codes, "object A: TX\n  S = \n    " + first + " +\n    #9#9\nend\n");
}

TEST(FormText, SyntaxErrorsNameTheirLine) {
    struct Case {
        const char* what;
        const char* text;
        int line;
    } cases[] = {
        {"empty", "", 1},
        {"no object keyword", "thing A: TX\nend\n", 1},
        {"missing end", "object A: TX\n  P = 1\n", 3},
        {"missing equals", "object A: TX\n  P 1\nend\n", 2},
        {"unterminated string", "object A: TX\n  P = 1\n  S = 'abc\nend\n", 3},
        {"bad character code", "object A: TX\n  S = #99999999\nend\n", 2},
        {"odd hex digits", "object A: TX\n  D = {ABC}\nend\n", 2},
        {"bad hex digit", "object A: TX\n  D = {AZ}\nend\n", 2},
        {"unclosed binary", "object A: TX\n  D = {AB\n", 2},
        {"bad set", "object A: TX\n\n  S = [a b]\nend\n", 3},
        {"string expected after plus", "object A: TX\n  S = 'a' + 1\nend\n", 2},
        {"number too large", "object A: TX\n  N = 99999999999999999999\nend\n", 2},
        {"number glued to a name", "object A: TX\n  N = 12ab\nend\n", 2},
        {"collection without item", "object A: TX\n  C = <\n    thing\n  end>\nend\n", 3},
        {"text after the last end", "object A: TX\nend\nobject B: TY\nend\n", 3},
        {"name longer than a short string", nullptr, 2},
        {"class name whose length byte would read as flags", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two cases with null text are built here, told apart by their line. This one has a
        // property name of 300 characters, more than the 255 a single length byte can hold.
        String text = c.text ? String(c.text) : "object A: TX\n  " + String(300, 'p') + " = 1\nend\n";
        // The class name has 241 characters, which is $F1 as a length byte. The high half $F is
        // what marks a flags byte in front of an object, so a reader could not tell the two apart.
        if (!c.text && c.line == 1) text = "object A: T" + String(240, 'x') + "\nend\n";
        try {
            ObjectTextToBinary(text);
            // Reached only when the text was accepted, which is a failure in each of these cases.
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            EXPECT_NE(String(e.what()).find("on line " + std::to_string(c.line)), String::npos) << e.what();
        }
    }
}

// Nested lists and objects must hit a limit and raise a parser error before recursion can exhaust
// the stack.
TEST(FormText, DeepNestingIsAnErrorNotACrash) {
    String text = "object A: TX\n  L = ";
    for (int i = 0; i < 100000; ++i) text += '(';
    EXPECT_THROW(ObjectTextToBinary(text), EParserError);
    String objects;
    // None of these objects is closed, so each one lies inside the one before it.
    for (int i = 0; i < 5000; ++i) objects += "object A: TX\n";
    EXPECT_THROW(ObjectTextToBinary(objects), EParserError);
}
