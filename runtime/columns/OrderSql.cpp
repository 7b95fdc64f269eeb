// ORDER BY helpers.
//
// ModifyOrderFields → IsSafeOrderText (reject anything that is not a list of field names)
//                   → FindOrderByLine (bottom-most line holding "ORDER BY ")
//                   → rewrite that line, or append a clause after dropping trailing blank lines.
// ExtractOrderFields → FindOrderByLine → the rest of that line without ";".

#include "runtime/columns/OrderSql.h"

#include "platform/rtl/SysUtils.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

namespace {

constexpr const char* kOrderBy = "ORDER BY ";

// 1-based position of "ORDER BY " in the bottom-most line that holds it; Line receives its index.
int FindOrderByLine(const TStrings* SQL, int& Line) {
    for (int i = SQL->GetCount() - 1; i >= 0; --i) {
        const int p = Pos(kOrderBy, UpperCase(SQL->Get(i)));
        if (p > 0) {
            Line = i;
            return p;
        }
    }
    Line = -1;
    return 0;
}

bool EndsInSemicolon(const String& line) {
    const String t = TrimRight(line);
    return !t.empty() && t.back() == ';';
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c & 0x80); }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// Reads one name part at s[i]: a plain identifier, or one quoted with "", [] or `` (a doubled
// closing quote stands for itself). Answers false when there is none.
bool ReadNamePart(const String& s, size_t& i) {
    if (i >= s.size()) return false;
    const char open = s[i];
    const char close = open == '"' ? '"' : open == '[' ? ']' : open == '`' ? '`' : '\0';
    if (close) {
        size_t k = i + 1;
        bool any = false;
        while (k < s.size()) {
            if (s[k] == close) {
                if (close != ']' && k + 1 < s.size() && s[k + 1] == close) {
                    k += 2;
                    any = true;
                    continue;
                }
                break;
            }
            if (s[k] == '\0' || s[k] == '\n' || s[k] == '\r') return false;
            any = true;
            ++k;
        }
        if (k >= s.size() || !any) return false;
        i = k + 1;
        return true;
    }
    if (!IsIdentStart(open)) return false;
    while (i < s.size() && IsIdentChar(s[i])) ++i;
    return true;
}

bool CheckItem(const String& item, String& why) {
    size_t i = 0;
    const String s = Trim(item);
    if (s.empty()) {
        why = "an empty item";
        return false;
    }
    // name ("." name)*
    while (true) {
        if (!ReadNamePart(s, i)) {
            why = Format("'%s' is not a field name", s);
            return false;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    const String rest = Trim(s.substr(i));
    if (rest.empty()) return true;
    if (i < s.size() && static_cast<unsigned char>(s[i]) > ' ') {
        why = Format("'%s' is not a field name", s);
        return false;
    }
    const String dir = UpperCase(rest);
    if (dir == "ASC" || dir == "DESC") return true;
    why = Format("'%s' is not a sort direction", rest);
    return false;
}

}  // namespace

bool IsSafeOrderText(const String& Text, String* Error) {
    const String t = Trim(Text);
    if (t.empty() || UpperCase(t) == "DESC") return true;
    size_t start = 0;
    while (true) {
        // split at commas that are not inside a quoted name
        size_t k = start;
        char quote = '\0';
        for (; k < t.size(); ++k) {
            const char c = t[k];
            if (quote) {
                if (c == quote) quote = '\0';
            } else if (c == '"' || c == '`') {
                quote = c;
            } else if (c == '[') {
                quote = ']';
            } else if (c == ',' || c == ';' || c == '(' || c == ')' || c == '\'' || (c == '-' && k + 1 < t.size() && t[k + 1] == '-')) {
                break;
            }
        }
        if (k < t.size() && t[k] != ',') {
            if (Error) *Error = Format("the order text may not contain '%s'", t.substr(k, 1));
            return false;
        }
        String why;
        if (!CheckItem(t.substr(start, k - start), why)) {
            if (Error) *Error = why;
            return false;
        }
        if (k >= t.size()) return true;
        start = k + 1;
    }
}

void ModifyOrderFields(TStrings* SQL, const String& OrderFields) {
    if (!SQL) return;
    String order = Trim(OrderFields);
    if (UpperCase(order) == "DESC") order.clear();
    String why;
    if (!IsSafeOrderText(order, &why))
        throw EInvalidGridOperation(Format("Invalid order text \"%s\": %s", OrderFields, why));

    TStringsUpdateGuard update(SQL);
    int line;
    const int p = FindOrderByLine(SQL, line);
    if (p > 0) {
        const String old = SQL->Get(line);
        String now = order.empty() ? Copy(old, 1, p - 1) : Copy(old, 1, p + 8) + order;
        if (EndsInSemicolon(old)) now += ";";
        SQL->Put(line, now);
        return;
    }
    if (order.empty()) return;
    while (SQL->GetCount() > 0 && Trim(SQL->Get(SQL->GetCount() - 1)).empty()) SQL->Delete(SQL->GetCount() - 1);
    if (SQL->GetCount() == 0) return;
    const int last = SQL->GetCount() - 1;
    if (EndsInSemicolon(SQL->Get(last))) {
        String t = TrimRight(SQL->Get(last));
        t.pop_back();
        SQL->Put(last, t);
    }
    SQL->Add(String(kOrderBy) + order + ";");
}

String ExtractOrderFields(const TStrings* SQL) {
    if (!SQL) return {};
    int line;
    const int p = FindOrderByLine(SQL, line);
    if (p == 0) return {};
    String s = Trim(SQL->Get(line).substr(static_cast<size_t>(p - 1 + 9)));
    if (!s.empty() && s.back() == ';') {
        s.pop_back();
        s = Trim(s);
    }
    return s;
}

String CommaToSemicolon(const String& S) { return StringReplace(S, ",", ";", {rfReplaceAll}); }
String SemicolonToComma(const String& S) { return StringReplace(S, ";", ",", {rfReplaceAll}); }

}  // namespace vesk
