/*
 * Keeps an ordered list of parameters for an SQL statement and rebuilds it from the statement's
 * text. ParseSQL scans the text once, skips quoted runs and comments, and appends through Add in
 * order of first appearance. Lookups by name pass over unnamed entries, which are reached by
 * index.
 */
#include "platform/db/Params.h"

#include <cctype>

#include "platform/db/DBConsts.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

TParam* TParams::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EDatabaseError(Format(SParamNotFound, IntToStr(Index)));
    return FItems[static_cast<size_t>(Index)].get();
}

TParam* TParams::Add(const String& Name) {
    FItems.push_back(std::make_unique<TParam>(Name));
    return FItems.back().get();
}

TParam* TParams::FindParam(const String& Name) const {
    for (auto& p : FItems)
        if (!p->GetName().empty() && SameText(p->GetName(), Name)) return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(const String& Name) const {
    TParam* p = FindParam(Name);
    if (!p) throw EDatabaseError(Format(SParamNotFound, Name));
    return p;
}

// Every entry is replaced by a new object, so a TParam pointer obtained before the call dangles
// once the old list is destroyed on return.
void TParams::ParseSQL(const String& SQL) {
    std::vector<std::unique_ptr<TParam>> old;
    old.swap(FItems);
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80; };
    const size_t n = SQL.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = SQL[i];
        // A doubled quote needs no case of its own: 'it''s' reads as two quoted runs back to back.
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < n && SQL[i] != close; ++i) {}
        } else if (c == '-' && i + 1 < n && SQL[i + 1] == '-') {
            while (i < n && SQL[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && SQL[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(SQL[i] == '*' && SQL[i + 1] == '/')) ++i;
            ++i;
        } else if (c == '?') {
            Add(String());
            while (i + 1 < n && std::isdigit(static_cast<unsigned char>(SQL[i + 1]))) ++i;
        } else if ((c == ':' || c == '@' || c == '$') && i + 1 < n && isIdent(SQL[i + 1])) {
            size_t j = i + 1;
            while (j < n && isIdent(SQL[j])) ++j;
            const String name = SQL.substr(i + 1, j - i - 1);
            // A repeated name shares one entry, so ":id OR :ID" yields a single parameter.
            if (!FindParam(name)) {
                TParam* p = Add(name);
                for (auto& o : old)
                    if (SameText(o->GetName(), name)) p->SetValue(o->GetValue());
            }
            i = j - 1;
        }
    }
}

}  // namespace vesk
