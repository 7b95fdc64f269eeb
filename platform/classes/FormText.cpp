// Binary stream ⇄ text form.
//
// Binary to text: ObjectBinaryToText → TBinaryToText::Run → ReadSignature, Object (header line,
//   Property for each property: name, " = ", Value; then the child objects; "end").
//   Value writes lists "(…)", collections "<item … end>", sets "[a, b]", binary "{hex}", strings
//   as quoted runs and #nnnn codes broken into lines of 64 characters joined by " +", numbers
//   and identifiers. Every read goes through TReader, so a damaged stream is an EReadError.
// Text to binary: ObjectTextToBinary → TTextToBinary::Run → TFormLexer tokens → Object
//   (object|inherited|inline Name: TClass [n], properties, children, end) → TWriter values.
#include "platform/classes/FormText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/classes/FilerStrings.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TextCodec.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// Objects and values share this limit. A value inside an object is one level deeper, so an object
// at level 100 can hold no property value. Both converters count alike, which lets text written
// here be read back within the same limit.
constexpr int kMaxNesting = 100;
// Counted in UTF-16 units of the string's content, not in output columns: quotes, # codes and
// indentation come on top.
constexpr int kStringLineLength = 64;
constexpr int kBytesPerLine = 32;

// The digits of the shortest decimal that reads back as Value: Digits holds d1 d2 …, Value is
// d1.d2… × 10^Exponent.
void ShortestDigits(double Value, String& Digits, int& Exponent) {
    // Tries 1, 2, 3 … significant digits until the text reads back as the same double; 17 digits
    // suffice for a finite one. For 1250 the tries are 1e+03, 1.2e+03 and 1.25e+03, which gives
    // the digits 125 and the exponent 3. Callers handle zero and non-finite values themselves,
    // since a NaN equals nothing and would never end the search early.
    char buf[64];
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*e", prec - 1, Value);
        if (std::strtod(buf, nullptr) == Value) break;
    }
    // buf is "[-]d.ddde±xx"
    const char* p = buf;
    if (*p == '-') ++p;
    Digits.clear();
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') Digits += *p;
    // atoi accepts the sign printf puts after the e, so "+03" becomes 3 and "-02" becomes -2.
    Exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();
}

// The same search with %g, which picks plain or exponent notation itself. The lexer accepts both,
// so the result needs only its type letter added.
String ShortestFloat(double Value) {
    char buf[64];
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, Value);
        if (std::strtod(buf, nullptr) == Value) break;
    }
    return buf;
}

String ShortestSingle(float Value) {
    char buf[64];
    // Nine significant digits identify any finite float. Comparing as float rather than double is
    // what keeps 0.1f as "0.1"; as a double it would need the digits of 0.100000001490116….
    for (int prec = 1; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(Value));
        if (std::strtof(buf, nullptr) == Value) break;
    }
    return buf;
}

String NonFinite(double Value) { return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF"); }

// Bytes from 0x80 up count as letters, so UTF-8 names pass without being decoded. The parameter is
// unsigned because isalpha is undefined for negative values other than EOF.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// start is true wherever a new part must begin. With AllowDots, "Font.Name" passes, while
// "Font..Name" fails at the second dot and "Font." fails at the end because start is still true.
bool IsIdent(const String& s, bool AllowDots) {
    if (s.empty()) return false;
    bool start = true;
    for (unsigned char c : s) {
        if (start) {
            if (!IsIdentStart(c)) return false;
            start = false;
        } else if (c == '.' && AllowDots) {
            start = true;
        } else if (!IsIdentChar(c)) {
            return false;
        }
    }
    return !start;
}

}  // namespace

// Gives a fixed form with exactly 18 decimals when no digit is lost that way and the integer part
// has at most 18 digits, otherwise an exponent form.
String FormFloatText(double Value) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    // Zero is answered here because the sign test further down, Value < 0, is false for negative
    // zero and would drop its sign.
    if (Value == 0.0) return std::signbit(Value) ? "-0.000000000000000000" : "0.000000000000000000";
    String digits;
    int exp = 0;
    ShortestDigits(Value, digits, exp);
    const int n = static_cast<int>(digits.size());
    // The decimals the digits need: n - 1 of them follow the first digit, and the exponent moves
    // the point. 0.05 has the digit 5 and exponent -2, so 1 - 1 + 2 = 2; 1250 has 3 digits and
    // exponent 3, so -1 is raised to 0.
    const int decimals = std::max(0, n - 1 - exp);
    String out = Value < 0 ? "-" : "";
    if (decimals <= 18 && exp < 18) {
        String intPart, frac;
        if (exp >= 0) {
            // Positions past the last digit are filled with zeros: 1250 has the digits 125 and
            // exponent 3, so four positions give 1250. For 12.5, with exponent 1, the integer part
            // takes 12 and leaves 5 for the fraction.
            for (int i = 0; i <= exp; ++i) intPart += i < n ? digits[static_cast<size_t>(i)] : '0';
            frac = exp + 1 < n ? digits.substr(static_cast<size_t>(exp + 1)) : String();
        } else {
            intPart = "0";
            // The point stands -exp places before the first digit, and one of these is the integer
            // zero. For 0.05 that leaves one zero before the 5, giving "05".
            frac = String(static_cast<size_t>(-exp - 1), '0') + digits;
        }
        frac.resize(18, '0');
        return out + intPart + "." + frac;
    }
    // Reached for values such as 1e18, written 1E+18, or 1e-19, which would need 19 decimals and
    // is written 1E-19.
    out += digits[0];
    if (n > 1) out += "." + digits.substr(1);
    return out + "E" + (exp < 0 ? "-" : "+") + std::to_string(std::abs(exp));
}

// ============================================================================================
// Binary to text
// ============================================================================================

namespace {

// Walks the stream once, recursively, and appends to FOut as it goes. FLevel is the current
// indentation in steps of two blanks; FDepth counts recursion and is separate, because a value can
// nest without indenting.
class TBinaryToText {
public:
    TBinaryToText(TStream* Input, const String& LineBreak) : FReader(Input), FLineBreak(LineBreak) {}

    String Run() {
        FReader.ReadSignature();
        Object();
        // Moves the text out, so an instance serves for one Run.
        return std::move(FOut);
    }

private:
    // Holds one level of recursion for as long as it lives, so a stream that nests without end
    // raises EReadError instead of exhausting the stack. The destructor restores the level on
    // every way out, exceptions included.
    class TNest {
    public:
        explicit TNest(TBinaryToText& c) : FConv(c) {
            if (++FConv.FDepth > kMaxNesting) {
                // A constructor that throws gets no destructor call, so the count is taken back by
                // hand.
                --FConv.FDepth;
                throw EReadError(SNestingTooDeep);
            }
        }
        ~TNest() { --FConv.FDepth; }
        TNest(const TNest&) = delete;
        TNest& operator=(const TNest&) = delete;

    private:
        TBinaryToText& FConv;
    };

    void Indent() { FOut.append(static_cast<size_t>(FLevel) * 2, ' '); }
    void NewLine() {
        FOut += FLineBreak;
        Indent();
    }
    // A name goes into the text unquoted, so one holding a blank or a line break would be parsed
    // as something else. Every name is checked before it is appended.
    static String CheckIdent(const String& s, bool AllowDots) {
        if (!IsIdent(s, AllowDots)) throw EReadError(Format(SInvalidIdentValue, s.substr(0, 64)));
        return s;
    }

    void Object() {
        TNest nest(*this);
        TFilerFlags flags;
        int pos = 0;
        FReader.ReadPrefix(flags, pos);
        // The stream holds the class before the name and the text shows the name first, so both
        // are read before anything is written.
        const String cls = CheckIdent(FReader.ReadStr(), false);
        const String name = FReader.ReadStr();
        if (!name.empty()) CheckIdent(name, false);
        Indent();
        // The text has room for one keyword: when both flags are set, inherited wins.
        FOut += flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
        if (!name.empty()) FOut += name + ": ";
        FOut += cls;
        if (flags.Contains(ffChildPos)) FOut += " [" + std::to_string(pos) + "]";
        FOut += FLineBreak;
        ++FLevel;
        while (!FReader.EndOfList()) Property();
        // EndOfList only looks at the tag, so each of the two lists needs its own ReadListEnd
        // before reading can go on.
        FReader.ReadListEnd();
        while (!FReader.EndOfList()) Object();
        FReader.ReadListEnd();
        --FLevel;
        Indent();
        FOut += "end" + FLineBreak;
    }

    void Property() {
        Indent();
        FOut += CheckIdent(FReader.ReadStr(), true);
        FOut += " = ";
        Value();
        FOut += FLineBreak;
    }

    // Chooses by the tag without consuming it, because the reader's typed methods take the tag
    // themselves. Lists and collections have no such method here, so they consume theirs with
    // ReadValue.
    void Value() {
        TNest nest(*this);
        const TValueType v = FReader.NextValue();
        switch (v) {
            case vaList:
                FReader.ReadValue();
                // Elements go on lines of their own and need no separator; the closing bracket
                // follows the last one directly, and an empty list is "()".
                FOut += '(';
                ++FLevel;
                while (!FReader.EndOfList()) {
                    NewLine();
                    Value();
                }
                FReader.ReadListEnd();
                --FLevel;
                FOut += ')';
                return;
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64: FOut += std::to_string(FReader.ReadInt64()); return;
            case vaExtended:
            // Both widths share one text form, so the way back writes either as vaExtended.
            case vaDouble: FOut += FormFloatText(FReader.ReadFloat()); return;
            case vaSingle: {
                // The text form has no non-finite single or date; they keep their value as
                // extended ones.
                const float f = FReader.ReadSingle();
                FOut += std::isfinite(f) ? ShortestSingle(f) + "s" : NonFinite(f);
                return;
            }
            // The scaled integer is written as it is, so 12.5 appears as 125000c and no rounding
            // through a double takes place.
            case vaCurrency: FOut += std::to_string(FReader.ReadCurrencyRaw()) + "c"; return;
            case vaDate: {
                const double d = FReader.ReadDate().Value;
                FOut += std::isfinite(d) ? ShortestFloat(d) + "d" : NonFinite(d);
                return;
            }
            case vaString:
            case vaLString:
            case vaWString:
            // The four string tags share one text form, so the text does not tell which one the
            // stream held.
            case vaUTF8String: Str(FReader.ReadString()); return;
            case vaIdent: FOut += CheckIdent(FReader.ReadIdent(), true); return;
            case vaFalse:
            case vaTrue:
            case vaNil: FOut += FReader.ReadIdent(); return;
            case vaBinary: Binary(); return;
            case vaSet: {
                FOut += '[';
                bool first = true;
                for (const String& n : FReader.ReadSetNames()) {
                    if (!first) FOut += ", ";
                    FOut += CheckIdent(n, false);
                    first = false;
                }
                FOut += ']';
                return;
            }
            case vaCollection: Collection(); return;
            // A null tag where a value should stand falls out of the switch to the error below.
            case vaNull: break;
        }
        throw EReadError(Format(SUnexpectedValue, "property value", "end of list"));
    }

    void Collection() {
        FReader.ReadValue();
        FOut += '<';
        ++FLevel;
        while (!FReader.EndOfList()) {
            NewLine();
            FOut += "item";
            // An item may begin with an integer, its index in square brackets in the text; any
            // other tag must be the list of its properties, which ReadListBegin enforces.
            const TValueType v = FReader.NextValue();
            if (v == vaInt8 || v == vaInt16 || v == vaInt32 || v == vaInt64)
                FOut += " [" + std::to_string(FReader.ReadInt64()) + "]";
            FOut += FLineBreak;
            FReader.ReadListBegin();
            ++FLevel;
            while (!FReader.EndOfList()) Property();
            FReader.ReadListEnd();
            --FLevel;
            Indent();
            // No line break here: either NewLine starts the next item or the closing bracket
            // follows, which gives "end>".
            FOut += "end";
        }
        FReader.ReadListEnd();
        --FLevel;
        FOut += '>';
    }

    void Binary() {
        static const char hex[] = "0123456789ABCDEF";
        const std::vector<uint8_t> data = FReader.ReadBinary();
        FOut += '{';
        ++FLevel;
        // 31 bytes stay on the property's line; 32 or more start on a new line, and the test on i
        // then breaks before byte 0, 32, 64 and so on.
        const bool multiLine = data.size() >= static_cast<size_t>(kBytesPerLine);
        for (size_t i = 0; i < data.size(); ++i) {
            if (i % kBytesPerLine == 0 && multiLine) NewLine();
            FOut += hex[data[i] >> 4];
            FOut += hex[data[i] & 15];
        }
        --FLevel;
        FOut += '}';
    }

    // Quoted runs of printable ASCII, #n codes for everything else, a " +" line break every 64
    // characters; a string longer than one line starts on a line of its own.
    void Str(const String& Value) {
        // Works on UTF-16 units because # codes name units: a character beyond 0xFFFF is written
        // as two codes, which the way back joins again.
        const std::u16string s = codec::Utf8ToUtf16(Value);
        if (s.empty()) {
            FOut += "''";
            return;
        }
        ++FLevel;
        const size_t len = s.size();
        if (len > static_cast<size_t>(kStringLineLength)) NewLine();
        size_t i = 0, lineStart = 0;
        // The apostrophe is left out, so it is written as a code and never needs doubling: it's
        // becomes 'it'#39's'.
        auto quotable = [](char16_t c) { return c >= u' ' && c < 0x7F && c != u'\''; };
        while (i < len) {
            bool lineBreak = false;
            if (quotable(s[i])) {
                FOut += '\'';
                // A quoted run ends at the first unit that needs a code or when the line has 64
                // units, whichever comes first.
                while (i < len && quotable(s[i]) && i - lineStart < static_cast<size_t>(kStringLineLength))
                    FOut += static_cast<char>(s[i++]);
                FOut += '\'';
            } else {
                FOut += '#' + std::to_string(static_cast<unsigned>(s[i++]));
            }
            if (i - lineStart >= static_cast<size_t>(kStringLineLength)) lineBreak = true;
            // Only when something is left: 64 units give one line with no trailing plus, 70 give a
            // line of 64 and a line of 6.
            if (lineBreak && i < len) {
                FOut += " +";
                NewLine();
                lineStart = i;
            }
        }
        --FLevel;
    }

    TReader FReader;
    String FLineBreak;
    String FOut;
    int FLevel = 0;
    int FDepth = 0;
};

}  // namespace

// The text is complete before the first byte is written, so a damaged stream raises its error with
// Output untouched.
void ObjectBinaryToText(TStream* Input, TStream* Output, const String& LineBreak) {
    const String text = TBinaryToText(Input, LineBreak).Run();
    Output->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

String ObjectBinaryToText(const String& Binary, const String& LineBreak) {
    TStringStream in(Binary);
    return TBinaryToText(&in, LineBreak).Run();
}

// ============================================================================================
// Text to binary
// ============================================================================================

namespace {

// tkEnd is the end of the text; the word end arrives as a tkSymbol.
enum TTokenKind { tkEnd, tkSymbol, tkString, tkInteger, tkFloat, tkChar };

// Splits the text into tokens, holding one at a time. Next overwrites the symbol, string and
// number of the token before, so a caller that still needs them copies them first. FPos always
// stands just behind the current token, which PeekChar and ReadHex rely on.
class TFormLexer {
public:
    explicit TFormLexer(String Text) : FText(std::move(Text)) {
        // Skips a UTF-8 byte order mark; its bytes are above 0x80 and would otherwise become part
        // of the first identifier. Next then loads the first token, so an error there is raised
        // from the constructor.
        if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
        Next();
    }

    TTokenKind Kind() const { return FKind; }
    const String& Symbol() const { return FSymbol; }
    const std::u16string& StringValue() const { return FString; }
    int64_t IntValue() const { return FInt; }
    double FloatValue() const { return FFloat; }
    char FloatType() const { return FFloatType; }
    char Char() const { return FChar; }
    int Line() const { return FTokenLine; }

    bool IsChar(char c) const { return FKind == tkChar && FChar == c; }
    // The first character after the current token, past blanks ('\0' at the end).
    char PeekChar() const {
        size_t p = FPos;
        while (p < FText.size() && static_cast<unsigned char>(FText[p]) <= ' ') ++p;
        return p < FText.size() ? FText[p] : '\0';
    }
    bool IsSymbol(const char* s) const { return FKind == tkSymbol && SameText(FSymbol, s); }

    // Reports the line where the current token starts, even if reading has moved on.
    [[noreturn]] void Error(const String& Message) const { ErrorAt(FTokenLine, Message); }
    [[noreturn]] static void ErrorAt(int Line, const String& Message) {
        throw EParserError(Format(SParseError, Message, Line));
    }
    void CheckChar(char c) const {
        if (!IsChar(c)) Error(Format(SCharExpectedQ, String(1, c)));
    }
    void CheckSymbol() const {
        if (FKind != tkSymbol) Error(SIdentifierExpected);
    }

    // Blanks are skipped before the line is noted, so a token carries the line it stands on and
    // not the one where its predecessor ended.
    void Next() {
        SkipBlanks();
        FTokenLine = FLine;
        if (FPos >= FText.size()) {
            FKind = tkEnd;
            return;
        }
        const auto c = static_cast<unsigned char>(FText[FPos]);
        if (IsIdentStart(c)) {
            const size_t start = FPos;
            while (FPos < FText.size() && IsIdentChar(static_cast<unsigned char>(FText[FPos]))) ++FPos;
            FSymbol = FText.substr(start, FPos - start);
            FKind = tkSymbol;
        } else if (c == '\'' || c == '#') {
            ReadStringToken();
        } else if (std::isdigit(c) || (c == '-' && FPos + 1 < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos + 1])))) {
            ReadNumber();
        } else if (c == '$') {
            ++FPos;
            const size_t start = FPos;
            uint64_t v = 0;
            while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
                // Sixteen hex digits fill 64 bits, so a seventeenth is refused. The bits are taken
                // as they are: sixteen F digits give -1.
                if (FPos - start >= 16) Error(SNumberExpected);
                v = v * 16 + static_cast<uint64_t>(HexDigit(FText[FPos++]));
            }
            if (FPos == start) Error(SNumberExpected);
            FInt = static_cast<int64_t>(v);
            FKind = tkInteger;
        } else {
            // Any other byte is a token by itself, also a minus with no digit behind it, which
            // lets Value recognise -INF.
            FChar = static_cast<char>(c);
            ++FPos;
            FKind = tkChar;
        }
    }

    // The hex digits of a binary value, after its '{', up to and including the '}'.
    std::vector<uint8_t> ReadHex() {
        // Reads characters directly, because tokens would split digits such as 0A1E into numbers
        // and names. It must be called while '{' is the current token, with no Next in between,
        // and it loads the token after '}' itself.
        std::vector<uint8_t> data;
        // The first digit of a pair, or -1 when none is waiting. Blanks may stand between the two
        // digits; a digit still waiting at the '}' is an error.
        int nibble = -1;
        for (;;) {
            SkipBlanks();
            if (FPos >= FText.size()) Error(Format(SCharExpectedQ, "}"));
            const char c = FText[FPos++];
            if (c == '}') break;
            if (!std::isxdigit(static_cast<unsigned char>(c))) Error(SInvalidBinary);
            if (nibble < 0) nibble = HexDigit(c);
            else {
                data.push_back(static_cast<uint8_t>(nibble * 16 + HexDigit(c)));
                nibble = -1;
            }
        }
        if (nibble >= 0) Error(SInvalidBinary);
        Next();
        return data;
    }

private:
    // Callers check the character first; for anything but a hex digit the result has no meaning.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
    }

    void SkipBlanks() {
        while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
            // Counts line feeds only, so a CR LF pair is one line. Tokens cannot contain a line
            // feed, which makes this the one place that has to count.
            if (FText[FPos] == '\n') ++FLine;
            ++FPos;
        }
    }

    // Quoted runs and # codes that touch form one token, and a blank ends it. That keeps list
    // elements on separate lines apart; pieces of one string on separate lines need a plus.
    void ReadStringToken() {
        FString.clear();
        for (;;) {
            if (FPos >= FText.size()) break;
            const char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                size_t start = FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Error(SInvalidString);
                    if (FText[FPos] == '\'') {
                        // Each run is converted when its quote is reached, and a doubled quote
                        // adds an apostrophe and starts a new run: 'it''s' adds it, then ', then
                        // s.
                        FString += codec::Utf8ToUtf16(std::string_view(FText).substr(start, FPos - start));
                        ++FPos;
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            FString += u'\'';
                            start = ++FPos;
                            continue;
                        }
                        break;
                    }
                    ++FPos;
                }
            } else if (c == '#') {
                ++FPos;
                uint32_t code = 0;
                size_t digits = 0;
                const bool hex = FPos < FText.size() && FText[FPos] == '$';
                if (hex) ++FPos;
                while (FPos < FText.size() &&
                       (hex ? std::isxdigit(static_cast<unsigned char>(FText[FPos]))
                            : std::isdigit(static_cast<unsigned char>(FText[FPos])))) {
                    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(HexDigit(FText[FPos++]));
                    // Checked after each digit, so code is at most 0x10FFFF before the next
                    // multiplication and cannot overflow 32 bits. The digit count stops endless
                    // leading zeros.
                    if (++digits > 8 || code > 0x10FFFF) Error(SInvalidString);
                }
                if (!digits) Error(SInvalidString);
                if (code > 0xFFFF) {
                    // Splits the code into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
                    // upper part 0x3D gives 0xD83D and whose lower ten bits 0x200 give 0xDE00.
                    code -= 0x10000;
                    FString += static_cast<char16_t>(0xD800 + (code >> 10));
                    FString += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
                } else {
                    // Single surrogates are accepted, since Str writes a pair as two codes, for
                    // example #55357#56832.
                    FString += static_cast<char16_t>(code);
                }
            } else {
                break;
            }
        }
        FKind = tkString;
    }

    void ReadNumber() {
        const size_t start = FPos;
        if (FText[FPos] == '-') ++FPos;
        auto digits = [&] {
            while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
        };
        digits();
        bool isFloat = false;
        // A point belongs to the number only when a digit follows.
        if (FPos < FText.size() && FText[FPos] == '.' && FPos + 1 < FText.size() &&
            std::isdigit(static_cast<unsigned char>(FText[FPos + 1]))) {
            isFloat = true;
            ++FPos;
            digits();
        }
        if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
            // Looks ahead with p and moves FPos only once a digit is found, so an e without an
            // exponent is left in place and refused further down as a stray letter.
            size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
            if (p < FText.size() && std::isdigit(static_cast<unsigned char>(FText[p]))) {
                isFloat = true;
                FPos = p;
                digits();
            }
        }
        const String text = FText.substr(start, FPos - start);
        FFloatType = 0;
        if (FPos < FText.size() && std::strchr("sScCdD", FText[FPos]) &&
            !(FPos + 1 < FText.size() && IsIdentChar(static_cast<unsigned char>(FText[FPos + 1])))) {
            FFloatType = static_cast<char>(std::toupper(static_cast<unsigned char>(FText[FPos++])));
            isFloat = true;
        }
        // Refuses numbers that run into a word, such as 12abc, rather than splitting them into two
        // tokens.
        if (FPos < FText.size() && IsIdentChar(static_cast<unsigned char>(FText[FPos]))) Error(SNumberExpected);
        if (!isFloat) {
            // Plain integers must fit 64 bits; they do not fall back to a float.
            if (!TryStrToInt64(text, FInt)) Error(Format(SInvalidInteger, text));
            FKind = tkInteger;
            return;
        }
        char* end = nullptr;
        FFloat = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size()) Error(Format(SInvalidFloat, text));
        if (FFloatType == 'C') {
            // A currency is written as its value times 10000.
            if (!TryStrToInt64(text, FInt)) {
                // Text with a point or exponent comes here, after the exact integer reading has
                // failed. The bound lies just below the largest int64_t, so the cast is defined;
                // the negated test also refuses infinity, as from 1e999c.
                if (!(std::fabs(FFloat) < 9.2e18)) Error(Format(SInvalidFloat, text));
                FInt = static_cast<int64_t>(std::nearbyint(FFloat));
            }
        }
        FKind = tkFloat;
    }

    String FText;
    size_t FPos = 0;
    int FLine = 1;
    int FTokenLine = 1;
    TTokenKind FKind = tkEnd;
    String FSymbol;
    std::u16string FString;
    int64_t FInt = 0;
    double FFloat = 0;
    char FFloatType = 0;
    char FChar = 0;
};

// A recursive parser with one token of lookahead that writes while it parses. Every method starts
// with its first token loaded and leaves the token after its construct loaded. After an error
// Output keeps what was written up to then.
class TTextToBinary {
public:
    TTextToBinary(String Text, TStream* Output) : FLex(std::move(Text)), FWriter(Output) {}

    void Run() {
        try {
            FWriter.WriteSignature();
            Object();
            if (FLex.Kind() != tkEnd) FLex.Error(SEndOfTextExpected);
        } catch (const EParserError&) {
            throw;
        } catch (const EWriteError& e) {
            // The writer knows nothing of the text, so its errors are raised again as syntax
            // errors with the line of the current token.
            FLex.Error(e.Message());
        }
    }

private:
    class TNest {
    public:
        explicit TNest(TTextToBinary& c) : FConv(c) {
            if (++FConv.FDepth > kMaxNesting) {
                --FConv.FDepth;
                FConv.FLex.Error(SNestingTooDeep);
            }
        }
        ~TNest() { --FConv.FDepth; }
        TNest(const TNest&) = delete;
        TNest& operator=(const TNest&) = delete;

    private:
        TTextToBinary& FConv;
    };

    // A keyword followed by '=' or '.' is a property of that name.
    bool AtKeyword(const char* Word) const {
        return FLex.IsSymbol(Word) && FLex.PeekChar() != '=' && FLex.PeekChar() != '.';
    }
    bool AtObjectStart() const { return AtKeyword("object") || AtKeyword("inherited") || AtKeyword("inline"); }

    String Ident() {
        FLex.CheckSymbol();
        String s = FLex.Symbol();
        FLex.Next();
        return s;
    }

    String DottedIdent() {
        String s = Ident();
        // Dots are tokens of their own, so blanks around them vanish: "Font . Name" becomes
        // "Font.Name".
        while (FLex.IsChar('.')) {
            FLex.Next();
            s += "." + Ident();
        }
        return s;
    }

    void Object() {
        TNest nest(*this);
        if (!AtObjectStart()) FLex.Error(Format(SCharExpectedQ, "object"));
        TFilerFlags flags;
        if (FLex.IsSymbol("inherited")) flags += ffInherited;
        else if (FLex.IsSymbol("inline")) flags += ffInline;
        FLex.Next();
        // Kept because Ident loads the next token, which may already be on a later line when a
        // name turns out too long.
        const int headerLine = FLex.Line();
        // The first identifier counts as the class until a colon shows it was the name: "object
        // TPanel" has no name, "object Panel1: TPanel" has both.
        String name, cls = Ident();
        if (FLex.IsChar(':')) {
            FLex.Next();
            name = cls;
            cls = Ident();
        }
        if (cls.size() >= 0xF0 || name.size() > 255) FLex.ErrorAt(headerLine, Format(SStrTooLong, cls.substr(0, 64)));
        int64_t pos = 0;
        if (FLex.IsChar('[')) {
            FLex.Next();
            if (FLex.Kind() != tkInteger) FLex.Error(SNumberExpected);
            pos = FLex.IntValue();
            // The position is passed on as an int, so the range is checked before the cast.
            if (pos < INT32_MIN || pos > INT32_MAX) FLex.Error(Format(SInvalidInteger, std::to_string(pos)));
            flags += ffChildPos;
            FLex.Next();
            FLex.CheckChar(']');
            FLex.Next();
        }
        // The stream wants flags and position before the class name, while the text gives the
        // position last, so nothing is written until the whole header is parsed.
        FWriter.WriteObjectHeader(flags, static_cast<int>(pos), cls, name);
        while (!AtKeyword("end") && !AtObjectStart()) {
            if (FLex.Kind() == tkEnd) FLex.Error(Format(SCharExpectedQ, "end"));
            Property();
        }
        // Both terminators are written even when a list is empty. Once the first child object has
        // started, only further objects may follow: a property there fails the check at the top of
        // Object.
        FWriter.WriteListEnd();
        while (!AtKeyword("end")) {
            if (FLex.Kind() == tkEnd) FLex.Error(Format(SCharExpectedQ, "end"));
            Object();
        }
        FWriter.WriteListEnd();
        FLex.Next();
    }

    void Property() {
        const String name = DottedIdent();
        FWriter.WriteStr(name);
        FLex.CheckChar('=');
        FLex.Next();
        Value();
    }

    void Value() {
        TNest nest(*this);
        switch (FLex.Kind()) {
            case tkString: {
                // A copy, because Next replaces the lexer's string while the pieces joined by plus
                // signs are collected.
                std::u16string s = FLex.StringValue();
                FLex.Next();
                while (FLex.IsChar('+')) {
                    FLex.Next();
                    if (FLex.Kind() != tkString) FLex.Error(SStringExpected);
                    s += FLex.StringValue();
                    FLex.Next();
                }
                // Converted once after joining, so a surrogate pair split between two pieces still
                // becomes one character.
                FWriter.WriteString(codec::Utf16ToUtf8(s));
                return;
            }
            case tkInteger:
                FWriter.WriteInteger(FLex.IntValue());
                FLex.Next();
                return;
            case tkFloat:
                switch (FLex.FloatType()) {
                    case 'S': FWriter.WriteSingle(static_cast<float>(FLex.FloatValue())); break;
                    case 'C': FWriter.WriteCurrencyRaw(FLex.IntValue()); break;
                    case 'D': FWriter.WriteDate(TDateTime(FLex.FloatValue())); break;
                    default: FWriter.WriteFloat(FLex.FloatValue()); break;
                }
                FLex.Next();
                return;
            case tkSymbol: {
                const String s = DottedIdent();
                // These words would otherwise be written as identifiers. Negative infinity does
                // not arrive here, since its minus is a token of its own and is handled below.
                if (SameText(s, "NAN")) FWriter.WriteFloat(std::nan(""));
                else if (SameText(s, "INF")) FWriter.WriteFloat(HUGE_VAL);
                else FWriter.WriteIdent(s);
                return;
            }
            case tkChar: break;
            case tkEnd: FLex.Error(SPropertyValueExpected);
        }
        const char c = FLex.Char();
        if (c == '-') {
            FLex.Next();
            if (!FLex.IsSymbol("INF")) FLex.Error(SNumberExpected);
            FLex.Next();
            FWriter.WriteFloat(-HUGE_VAL);
        } else if (c == '[') {
            FLex.Next();
            std::vector<String> names;
            if (!FLex.IsChar(']'))
                for (;;) {
                    names.push_back(Ident());
                    if (FLex.IsChar(']')) break;
                    FLex.CheckChar(',');
                    FLex.Next();
                }
            FLex.Next();
            FWriter.WriteSetNames(names);
        } else if (c == '(') {
            FLex.Next();
            // A list without its closing bracket ends too: at the end of the text Value raises an
            // error instead of looping.
            FWriter.WriteListBegin();
            while (!FLex.IsChar(')')) Value();
            FLex.Next();
            FWriter.WriteListEnd();
        } else if (c == '{') {
            const std::vector<uint8_t> data = FLex.ReadHex();
            FWriter.WriteBinary(data.data(), static_cast<int64_t>(data.size()));
        } else if (c == '<') {
            FLex.Next();
            FWriter.WriteValue(vaCollection);
            while (!FLex.IsChar('>')) {
                // Also stops at the end of the text, where the token is not a symbol.
                if (!FLex.IsSymbol("item")) FLex.Error(Format(SCharExpectedQ, "item"));
                FLex.Next();
                if (FLex.IsChar('[')) {
                    FLex.Next();
                    if (FLex.Kind() != tkInteger) FLex.Error(SNumberExpected);
                    // Only an index given in the text is written, ahead of the item's property
                    // list, which is where Collection looks for it.
                    FWriter.WriteInteger(FLex.IntValue());
                    FLex.Next();
                    FLex.CheckChar(']');
                    FLex.Next();
                }
                FWriter.WriteListBegin();
                while (!AtKeyword("end")) {
                    if (FLex.Kind() == tkEnd) FLex.Error(Format(SCharExpectedQ, "end"));
                    Property();
                }
                FLex.Next();
                FWriter.WriteListEnd();
            }
            FLex.Next();
            // Closes the collection itself; each item has already closed its own property list.
            FWriter.WriteListEnd();
        } else {
            FLex.Error(SPropertyValueExpected);
        }
    }

    TFormLexer FLex;
    TWriter FWriter;
    int FDepth = 0;
};

String ReadAll(TStream* Input) {
    // Takes the rest from the current position, not the whole stream; a position at or past the
    // end gives an empty text.
    const int64_t size = Input->GetSize() - Input->GetPosition();
    String text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (size > 0) Input->ReadBuffer(text.data(), size);
    return text;
}

}  // namespace

void ObjectTextToBinary(TStream* Input, TStream* Output) { TTextToBinary(ReadAll(Input), Output).Run(); }

String ObjectTextToBinary(const String& Text) {
    // Output goes to a local stream, so the caller gets a complete binary or an exception, never a
    // part.
    TStringStream out;
    TTextToBinary(Text, &out).Run();
    return out.GetDataString();
}

}  // namespace vesk
