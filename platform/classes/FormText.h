// The text form format and its conversion to and from the binary component stream.
//
//   object Grid1: TVeskDBGrid
//     Left = 8
//     Caption = 'Orders'#13#10'2024'
//     Font.Style = [fsBold]
//     Lines.Strings = (
//       'one'
//       'two')
//     Columns = <
//       item
//         FieldName = 'ID'
//       end>
//     Picture.Data = {0A0B0C}
//   end
//
// Both read from the input stream's position and write at the output stream's position.
// Text is UTF-8 (a leading byte order mark is skipped); characters outside printable ASCII are
// written as #nnnn codes (UTF-16 units, as form files hold them). Errors: EReadError for a bad
// binary stream, EParserError (an EReadError) with the line number for bad text.
#pragma once

#include "platform/classes/Filer.h"

namespace vesk {

class TStream;

void ObjectBinaryToText(TStream* Input, TStream* Output, const String& LineBreak = "\n");
void ObjectTextToBinary(TStream* Input, TStream* Output);

// The same on strings (binary data in a String), for tools and tests.
String ObjectBinaryToText(const String& Binary, const String& LineBreak = "\n");
String ObjectTextToBinary(const String& Text);

// How the text form writes an extended value: fixed with 18 decimals when that keeps every
// digit, otherwise with an exponent; reading the text back gives the same double.
String FormFloatText(double Value);

}  // namespace vesk
