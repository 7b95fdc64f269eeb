// Helpers that carry a grid's order text into the ORDER BY clause of an SQL text.
#pragma once

#include "platform/classes/Strings.h"

namespace vesk {

// Puts OrderFields into the bottom-most ORDER BY clause of SQL, appends a clause when there is
// none, or removes the clause when OrderFields is empty (or only "DESC"). The order text is
// checked first: it must be a comma-separated list of field names (plain, dotted or quoted
// identifiers), each optionally followed by ASC or DESC; anything else raises
// EInvalidGridOperation and leaves SQL untouched. SQL = nullptr is ignored.
void ModifyOrderFields(TStrings* SQL, const String& OrderFields);

// The text of the bottom-most ORDER BY clause, without a trailing ";"; "" when there is none.
String ExtractOrderFields(const TStrings* SQL);

String CommaToSemicolon(const String& S);
String SemicolonToComma(const String& S);

// True when Text is a list that ModifyOrderFields accepts; Error receives why not.
bool IsSafeOrderText(const String& Text, String* Error = nullptr);

}  // namespace vesk
