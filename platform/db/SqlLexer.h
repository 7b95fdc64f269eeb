// The tokens of an SQL text, as far as its shape matters to the dataset's statement analysis
// and to the ORDER BY helpers: words, quoted identifiers ("…", [·], `…`), string and blob
// literals, numbers, parameters and punctuation, each with its bracket depth. White space and
// comments (-- to the end of the line, /* … */) separate tokens and are dropped.
#pragma once

#include <vector>

#include "platform/rtl/SysUtils.h"

namespace vesk::sql {

enum class TTokenKind { Word, Quoted, Literal, Number, Parameter, Punct };

struct TToken {
    TTokenKind Kind = TTokenKind::Punct;
    String Text;      // words in upper case, quoted identifiers without their quotes, else as written
    size_t Pos = 0;   // where the token starts in the text
    size_t End = 0;   // one past its last character
    int Depth = 0;    // parentheses around it
    // A word or a quoted identifier: something that may name a column or a table.
    bool IsName() const { return Kind == TTokenKind::Word || Kind == TTokenKind::Quoted; }
    bool Is(const char* Word) const { return Kind == TTokenKind::Word && Text == Word; }
};

struct TTokens {
    std::vector<TToken> Items;
    // False when the text ends inside a literal, a quoted identifier or a block comment, or
    // closes a parenthesis it never opened.
    bool Complete = true;
};

TTokens Tokenize(const String& Sql);

// A top-level ORDER BY of one statement and where its parts are in the text.
struct TOrderClause {
    bool Found = false;
    size_t Start = 0;      // the O of ORDER
    size_t ListStart = 0;  // just after BY
    size_t End = 0;        // just after the last item of the clause
};

// The statement's own trailing ORDER BY among Tokens[0, Count): outside literals, comments and
// parentheses; it ends before a LIMIT or OFFSET at the same level.
TOrderClause FindOrderBy(const std::vector<TToken>& Tokens, size_t Count);

// True when Name must be quoted to stand as an identifier: empty, not a plain word, or a
// keyword of the database.
bool NeedsQuoting(const String& Name);
// Name in double quotes, a quote in it doubled.
String QuoteName(const String& Name);

}  // namespace vesk::sql
