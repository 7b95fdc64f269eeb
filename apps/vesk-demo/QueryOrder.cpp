#include "apps/vesk-demo/QueryOrder.h"

#include <cctype>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk::demo {

namespace {
// Reads one name at Pos: a plain identifier or one quoted with "", `` or []; false when there is
// none.
bool ReadName(const String& S, size_t& Pos, String& Name) {
    if (Pos >= S.size()) return false;
    const char open = S[Pos];
    const char close = open == '"' ? '"' : open == '`' ? '`' : open == '[' ? ']' : '\0';
    if (close) {
        const size_t end = S.find(close, Pos + 1);
        if (end == String::npos || end == Pos + 1) return false;
        Name = S.substr(Pos + 1, end - Pos - 1);
        Pos = end + 1;
        return true;
    }
    const size_t start = Pos;
    while (Pos < S.size() && (std::isalnum(static_cast<unsigned char>(S[Pos])) || S[Pos] == '_' ||
                              static_cast<unsigned char>(S[Pos]) >= 0x80))
        ++Pos;
    if (Pos == start || std::isdigit(static_cast<unsigned char>(S[start]))) return false;
    Name = S.substr(start, Pos - start);
    return true;
}

// One item of the clause: a (possibly qualified) name and an optional direction.
bool ReadItem(const String& Item, String& Name, bool& Descending) {
    size_t pos = 0;
    do {
        if (!ReadName(Item, pos, Name)) return false;
    } while (pos < Item.size() && Item[pos] == '.' && ++pos);
    const String rest = UpperCase(Trim(Item.substr(pos)));
    if (!rest.empty() && rest != "ASC" && rest != "DESC") return false;
    if (pos < Item.size() && !rest.empty() && Item[pos] != ' ' && Item[pos] != '\t') return false;
    Descending = rest == "DESC";
    return true;
}
}  // namespace

String OrderFieldsFromSql(const TStrings* SQL) {
    String clause = ExtractOrderFields(SQL);
    // A LIMIT or OFFSET on the same line is no part of the order.
    for (const char* word : {" LIMIT ", " OFFSET "})
        if (const int at = Pos(word, UpperCase(clause)); at > 0) clause = Trim(clause.substr(0, static_cast<size_t>(at - 1)));
    String result;
    size_t start = 0;
    while (start <= clause.size()) {
        size_t comma = clause.find(',', start);
        if (comma == String::npos) comma = clause.size();
        String name;
        bool descending = false;
        if (!ReadItem(Trim(clause.substr(start, comma - start)), name, descending)) break;
        if (!result.empty()) result += ',';
        result += descending ? name + " DESC" : name;
        start = comma + 1;
    }
    return result;
}

void ShowQueryOrder(TVeskDBGrid* Grid, const TStrings* SQL) {
    const String order = OrderFieldsFromSql(SQL);
    if (order.empty()) return;
    // The rows are already in this order: nothing is to be sorted again.
    TNotifyEvent changed = std::move(Grid->OnOrderChanged);
    Grid->OnOrderChanged = nullptr;
    ScopeExit restore([Grid, &changed] { Grid->OnOrderChanged = std::move(changed); });
    Grid->SetOrderFields(order);
}

}  // namespace vesk::demo
