/*
 * Splits SQL text into tokens that remember their source range and parenthesis depth, and uses
 * them to locate a statement's ORDER BY clause. Tokenize makes a single pass, dropping whitespace
 * and comments, and clears Complete when a quote, comment or parenthesis is left unbalanced.
 * FindOrderBy then works on those tokens, relying on their upper-cased words and depths, and
 * returns offsets into the original text. Separate helpers decide whether an identifier must be
 * quoted and write it in double quotes.
 */
#include "platform/db/SqlLexer.h"

#include <sqlite3.h>

namespace vesk::sql {

namespace {

bool IsWordStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The end of a quoted run starting at i (the opening quote), a doubled closing quote standing
// for itself unless the quoting is [·]; npos when it never closes. Text receives the inside.
size_t QuotedEnd(const String& s, size_t i, char close, String& text) {
    for (size_t k = i + 1; k < s.size(); ++k) {
        if (s[k] != close) {
            text.push_back(s[k]);
            continue;
        }
        // With a single quote as the closer, 'it''s' yields the text it's; inside brackets the
        // first ] ends the run.
        if (close != ']' && k + 1 < s.size() && s[k + 1] == close) {
            text.push_back(close);
            ++k;
            continue;
        }
        return k + 1;
    }
    return String::npos;
}

}  // namespace

TTokens Tokenize(const String& sql) {
    TTokens out;
    int depth = 0;
    const size_t n = sql.size();
    // Captures depth by reference, so a token gets the depth in force at the moment it is added.
    auto add = [&](TTokenKind kind, String text, size_t pos, size_t end) {
        out.Items.push_back({kind, std::move(text), pos, end, depth});
    };
    for (size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(sql[i]);
        const unsigned char next = i + 1 < n ? static_cast<unsigned char>(sql[i + 1]) : 0;
        if (IsSpace(c)) {
            ++i;
        } else if (c == '-' && next == '-') {
            while (i < n && sql[i] != '\n') ++i;
        } else if (c == '/' && next == '*') {
            const size_t close = sql.find("*/", i + 2);
            if (close == String::npos) {
                out.Complete = false;
                break;
            }
            // This branch must come before the word branch, or the x of x'1F' would be taken as a
            // word of its own.
            i = close + 2;
        } else if (c == '\'' || ((c == 'x' || c == 'X') && next == '\'')) {
            const size_t open = c == '\'' ? i : i + 1;
            String text;
            const size_t end = QuotedEnd(sql, open, '\'', text);
            if (end == String::npos) {
                out.Complete = false;
                break;
            }
            // The token keeps the source spelling, prefix and quotes included; the unescaped text
            // is used just for finding the end.
            add(TTokenKind::Literal, sql.substr(i, end - i), i, end);
            i = end;
        } else if (c == '"' || c == '`' || c == '[') {
            String text;
            const size_t end = QuotedEnd(sql, i, c == '[' ? ']' : static_cast<char>(c), text);
            if (end == String::npos) {
                out.Complete = false;
                break;
            }
            add(TTokenKind::Quoted, std::move(text), i, end);
            i = end;
        } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            size_t j = i;
            // A sign continues the number directly after an e, so 1e-5 is one token while 1-5 is
            // three. Looking back at j - 1 stays in range because the first character is a digit
            // or a point.
            while (j < n && (IsWordChar(static_cast<unsigned char>(sql[j])) || sql[j] == '.' ||
                             ((sql[j] == '+' || sql[j] == '-') && (sql[j - 1] == 'e' || sql[j - 1] == 'E'))))
                ++j;
            add(TTokenKind::Number, sql.substr(i, j - i), i, j);
            i = j;
        } else if (IsWordStart(c)) {
            size_t j = i;
            while (j < n && IsWordChar(static_cast<unsigned char>(sql[j]))) ++j;
            // Upper-casing makes keyword comparison independent of case; Pos and End still lead to
            // the original spelling.
            add(TTokenKind::Word, UpperCase(sql.substr(i, j - i)), i, j);
            i = j;
        } else if ((c == '?' || c == ':' || c == '@' || c == '$') && (c == '?' || IsWordChar(next))) {
            size_t j = i + 1;
            while (j < n && IsWordChar(static_cast<unsigned char>(sql[j]))) ++j;
            add(TTokenKind::Parameter, sql.substr(i, j - i), i, j);
            i = j;
        } else {
            // The depth drops before a closing parenthesis is added and rises after an opening
            // one, so both carry the depth outside them: in f(a) the depths are 0, 0, 1, 0.
            if (c == ')') {
                if (depth == 0) out.Complete = false;
                else --depth;
            }
            add(TTokenKind::Punct, String(1, static_cast<char>(c)), i, i + 1);
            if (c == '(') ++depth;
            ++i;
        }
    }
    if (depth != 0) out.Complete = false;
    return out;
}

// Looks at the first count tokens, so count must not exceed the size of t. For "SELECT a FROM t
// ORDER BY a LIMIT 5" Start is 16, ListStart 24 and End 26, which leaves the LIMIT outside the
// clause.
TOrderClause FindOrderBy(const std::vector<TToken>& t, size_t count) {
    TOrderClause clause;
    size_t at = count;
    // The last match at depth 0 wins; an ORDER BY inside a subquery or a window's parentheses has
    // a greater depth and is passed over.
    for (size_t i = 0; i + 1 < count; ++i)
        if (t[i].Depth == 0 && t[i].Is("ORDER") && t[i + 1].Is("BY")) at = i;
    if (at == count) return clause;
    clause.Found = true;
    clause.Start = t[at].Pos;
    clause.ListStart = t[at + 1].End;
    // An empty list leaves End equal to ListStart.
    clause.End = clause.ListStart;
    for (size_t i = at + 2; i < count; ++i) {
        if (t[i].Depth == 0 && (t[i].Is("LIMIT") || t[i].Is("OFFSET") || t[i].Text == ";")) break;
        clause.End = t[i].End;
    }
    return clause;
}

bool NeedsQuoting(const String& name) {
    if (name.empty() || !IsWordStart(static_cast<unsigned char>(name[0]))) return true;
    for (char c : name)
        if (!IsWordChar(static_cast<unsigned char>(c))) return true;
    // A name made of valid characters still needs quotes when SQLite reserves it as a keyword,
    // such as order.
    return sqlite3_keyword_check(name.data(), static_cast<int>(name.size())) != 0;
}

// Doubling embedded quotes is the inverse of what QuotedEnd undoes: a"b becomes "a""b".
String QuoteName(const String& name) {
    String out(1, '"');
    for (char c : name) {
        out.push_back(c);
        if (c == '"') out.push_back('"');
    }
    out.push_back('"');
    return out;
}

}  // namespace vesk::sql
