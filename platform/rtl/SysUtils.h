// String and conversion helpers with the platform's semantics. Positions are 1-based byte
// positions (Pos, Copy, Delete); the Utf8* helpers count whole UTF-8 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

namespace vesk {

// --- Format ---------------------------------------------------------------------------------
// One argument of Format: an integer, a floating-point value, a text or a pointer.
class TFormatArg {
public:
    enum Kind { fkInt, fkUInt, fkFloat, fkString, fkPointer };
    TFormatArg(int v) : FKind(fkInt), FInt(v) {}
    TFormatArg(long v) : FKind(fkInt), FInt(v) {}
    TFormatArg(long long v) : FKind(fkInt), FInt(v) {}
    TFormatArg(unsigned v) : FKind(fkUInt), FInt(static_cast<int64_t>(v)) {}
    TFormatArg(unsigned long v) : FKind(fkUInt), FInt(static_cast<int64_t>(v)) {}
    TFormatArg(unsigned long long v) : FKind(fkUInt), FInt(static_cast<int64_t>(v)) {}
    TFormatArg(double v) : FKind(fkFloat), FFloat(v) {}
    TFormatArg(const char* v) : FKind(fkString), FString(v ? v : "") {}
    TFormatArg(std::string v) : FKind(fkString), FString(std::move(v)) {}
    TFormatArg(std::string_view v) : FKind(fkString), FString(v) {}
    TFormatArg(const void* v) : FKind(fkPointer), FInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(v))) {}

    Kind GetKind() const { return FKind; }
    int64_t AsInt() const { return FInt; }
    double AsFloat() const { return FFloat; }
    const std::string& AsString() const { return FString; }

private:
    Kind FKind;
    int64_t FInt = 0;
    double FFloat = 0;
    std::string FString;
};

// Format(fmt, args): %d %u %x %X %s %f %g %e %n %p %%, with "-", width, ".precision", "*"
// and an index "n:". A specifier whose argument is missing or of the wrong kind raises
// EConvertError.
String FormatV(std::string_view fmt, const std::vector<TFormatArg>& args);
template <typename... A>
String Format(std::string_view fmt, const A&... args) {
    return FormatV(fmt, std::vector<TFormatArg>{TFormatArg(args)...});
}

// --- Case and comparison ---------------------------------------------------------------------
String UpperCase(std::string_view s);      // ASCII letters only
String LowerCase(std::string_view s);
String AnsiUpperCase(std::string_view s);  // every letter, by the process locale
String AnsiLowerCase(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);     // ordinal, case-sensitive
int CompareText(std::string_view a, std::string_view b);    // ordinal, ASCII case-insensitive
int AnsiCompareStr(std::string_view a, std::string_view b); // locale-aware, case-sensitive
int AnsiCompareText(std::string_view a, std::string_view b);// locale-aware, case-insensitive
bool SameText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// --- Trimming, searching, slicing ------------------------------------------------------------
String Trim(std::string_view s);   // drops control characters and blanks at both ends
String TrimLeft(std::string_view s);
String TrimRight(std::string_view s);
int Pos(std::string_view sub, std::string_view s);               // 1-based; 0 when absent
int PosEx(std::string_view sub, std::string_view s, int offset); // from 1-based offset
String Copy(std::string_view s, int index, int count);           // 1-based
void Delete(String& s, int index, int count);
void Insert(std::string_view sub, String& s, int index);
String StringOfChar(char c, int count);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag, 2>;
String StringReplace(std::string_view s, std::string_view from, std::string_view to, TReplaceFlags flags);

bool StartsText(std::string_view sub, std::string_view s);
bool EndsText(std::string_view sub, std::string_view s);
bool StartsStr(std::string_view sub, std::string_view s);

// --- UTF-8 ----------------------------------------------------------------------------------
int Utf8Length(std::string_view s);                       // whole characters
int Utf8CharSize(std::string_view s, size_t byteIndex);   // bytes of the character starting there
String Utf8Copy(std::string_view s, int index, int count);// 1-based, in characters
size_t Utf8ByteOffset(std::string_view s, int chars);     // byte offset of the n-th character
std::u32string Utf8Decode(std::string_view s);
String Utf8Encode(std::u32string_view s);
String Utf8FromCodePoint(char32_t c);

// --- Numbers --------------------------------------------------------------------------------
String IntToStr(int64_t v);
String IntToHex(int64_t v, int digits);
int StrToInt(std::string_view s);             // EConvertError on bad input
int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt(std::string_view s, int& v);
bool TryStrToInt64(std::string_view s, int64_t& v);
// Decimal digits after an optional sign, nothing else: no blanks, no hexadecimal prefix.
bool TryDecimalStrToInt(std::string_view s, int& v);
String FloatToStr(double v);                  // shortest text that reads back the same
double StrToFloat(std::string_view s);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& v);
String BoolToStr(bool b, bool useBoolStrs = false);

// Identifier rules for component and property names.
bool IsValidIdent(std::string_view s, bool allowDots = false);

// Line break used when texts are joined (TStrings::Text and the like).
inline constexpr const char* sLineBreak = "\n";

// --- Files ----------------------------------------------------------------------------------
bool FileExists(const String& fileName);
bool DeleteFile(const String& fileName);
String ExtractFileName(const String& path);
String ExtractFileExt(const String& path);
String ExtractFilePath(const String& path);
String ChangeFileExt(const String& path, const String& ext);
String SysErrorMessage(int errorCode);

}  // namespace vesk
