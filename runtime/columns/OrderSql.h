// Helpers that carry a grid's order text into the ORDER BY clause of an SQL text.
#pragma once

#include <functional>

#include "platform/classes/Strings.h"

namespace vesk {

class TDataSet;

// Puts OrderFields into the statement's own trailing ORDER BY clause (not one inside a literal,
// a comment, a subquery or a window), before a LIMIT or OFFSET, which stay; appends a clause
// when there is none, or removes it when OrderFields is empty (or only "DESC"). OrderFields is
// the grid's order text (OrderFieldsToSql): field names that need it are quoted, so the text
// cannot change what the statement does. A text holding control characters, an empty item, or
// an SQL text that is not one complete statement raises EInvalidGridOperation and leaves SQL
// untouched. SQL = nullptr is ignored. Position: see OrderFieldsToSql.
using TResultPosition = std::function<int(const String& FieldName)>;
void ModifyOrderFields(TStrings* SQL, const String& OrderFields, const TResultPosition& Position = {});

// The text of the statement's own ORDER BY clause, without a trailing ";"; "" when there is none.
String ExtractOrderFields(const TStrings* SQL);

String CommaToSemicolon(const String& S);
String SemicolonToComma(const String& S);

// The grid's order text ("NAME,Track name DESC") as an ORDER BY list: items that already are
// column references (plain, dotted or quoted names) stay as written, any other name is quoted
// as one field name, or, when Position answers the name's place (1-based) in the statement's
// select list, written as that place ("upper(Name) DESC" → "2 DESC"): a database may take a
// quoted name it cannot resolve for a string constant, and sort by nothing. Raises
// EInvalidGridOperation for control characters and empty items.
String OrderFieldsToSql(const String& OrderFields, const TResultPosition& Position = {});

// Sorts DataSet, whose statement is SQL, by OrderFields: closes it, rewrites the ORDER BY with
// ModifyOrderFields and opens it again on the record that was current (found again by the value
// of its first field). A field that is not a plain column (an expression such as "upper(Name)")
// is sorted by its place in the select list. When the order text is refused or the dataset cannot open with it, the
// previous SQL comes back, the dataset is open again on the same record, and then the error is
// raised: the data never vanishes behind a failed sort.
void ReorderDataSet(TDataSet* DataSet, TStrings* SQL, const String& OrderFields);

// True when ModifyOrderFields accepts Text; Error receives why not.
bool IsSafeOrderText(const String& Text, String* Error = nullptr);

}  // namespace vesk
