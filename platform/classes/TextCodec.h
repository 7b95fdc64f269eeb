// Text encodings met in component streams: UTF-8, UTF-16 (wide strings, #nnnn codes) and the
// single-byte code page 1252 of old streams. Everything ends up as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Types.h"

namespace vesk::codec {

bool IsAscii(std::string_view s);
bool IsValidUtf8(std::string_view s);
// Bytes of a single-byte string: kept when they are valid UTF-8, else read as code page 1252.
String SingleByteToUtf8(std::string_view s);
// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
String Utf16ToUtf8(const std::u16string& s);
// UTF-8 to UTF-16 code units; an invalid byte is taken as a code page 1252 character.
std::u16string Utf8ToUtf16(std::string_view s);
void AppendUtf8(String& out, char32_t cp);

}  // namespace vesk::codec
