// ORDER BY helpers.
//
// ModifyOrderFields → OrderFieldsToSql (each item a column reference, quoted when it needs it)
//                   → Tokenize the SQL text (one statement) → FindOrderBy (the statement's own
//                     trailing clause, before LIMIT/OFFSET)
//                   → rewrite the clause's list, remove the clause, insert one before LIMIT, or
//                     append a line "ORDER BY …;" after dropping trailing blank lines.
// ExtractOrderFields → the same search → the clause's list.

#include "runtime/columns/OrderSql.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlLexer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

using sql::TToken;
using sql::TTokenKind;

[[noreturn]] void Refuse(const String& order, const String& why) {
    throw EInvalidGridOperation(Format("Invalid order text \"%s\": %s", order, why));
}

String JoinLines(const TStrings* SQL) {
    String text;
    for (int i = 0; i < SQL->GetCount(); ++i) text += (i ? "\n" : "") + SQL->Get(i);
    return text;
}

// True when the tokens [from, to) are a column reference: name ("." name)*, each plain name no
// keyword, optionally followed by ASC or DESC.
bool IsColumnReference(const std::vector<TToken>& t, size_t from, size_t to) {
    if (from < to && (t[to - 1].Is("ASC") || t[to - 1].Is("DESC"))) --to;
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        const bool namePlace = (i - from) % 2 == 0;
        if (!namePlace) {
            if (t[i].Text != "." || i + 1 == to) return false;
            continue;
        }
        if (t[i].Kind == TTokenKind::Quoted ? t[i].Text.empty()
                                             : t[i].Kind != TTokenKind::Word || sql::NeedsQuoting(t[i].Text))
            return false;
    }
    return true;
}

// One item of the grid's text taken as a field name with an optional direction: quoted, or its
// place in the select list when Position knows it.
String QuotedItem(const String& order, const String& item, const TResultPosition& Position) {
    String name = Trim(item), dir;
    const size_t blank = name.find_last_of(" \t");
    if (blank != String::npos) {
        const String last = UpperCase(name.substr(blank + 1));
        if (last == "ASC" || last == "DESC") {
            dir = " " + last;
            name = Trim(name.substr(0, blank));
        }
    }
    if (name.empty() || SameText(name, "ASC") || SameText(name, "DESC")) Refuse(order, "an item has no field name");
    const int place = Position ? Position(name) : 0;
    return (place > 0 ? IntToStr(place) : sql::QuoteName(name)) + dir;
}

// The statement of a text, and its own ORDER BY clause.
struct TStatement {
    sql::TTokens Tokens;
    size_t Count = 0;         // tokens of the statement, without its ";"
    size_t Semicolon = String::npos;  // where its closing ";" is
    sql::TOrderClause Order;
    size_t Limit = String::npos;      // a LIMIT of the statement's own
};

// Reads the one statement of Text; Why receives why it is not one complete statement.
bool ReadStatement(const String& text, TStatement& s, String& why) {
    s.Tokens = sql::Tokenize(text);
    const std::vector<TToken>& t = s.Tokens.Items;
    if (!s.Tokens.Complete) {
        why = "the SQL text ends inside a literal, a quoted name or a comment, or its parentheses do not match";
        return false;
    }
    s.Count = t.size();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].Depth == 0 && t[i].Text == ";" && t[i].Kind == TTokenKind::Punct) {
            s.Count = i;
            s.Semicolon = t[i].Pos;
            for (size_t k = i + 1; k < t.size(); ++k)
                if (t[k].Text != ";") {
                    why = "the SQL text holds more than one statement";
                    return false;
                }
            break;
        }
    s.Order = sql::FindOrderBy(t, s.Count);
    for (size_t i = 0; i < s.Count; ++i)
        if (t[i].Depth == 0 && t[i].Is("LIMIT") && (!s.Order.Found || t[i].Pos >= s.Order.End)) {
            s.Limit = t[i].Pos;
            break;
        }
    return true;
}

void SetLines(TStrings* SQL, const String& text) {
    std::vector<String> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    SQL->SetStrings(lines);
}

}  // namespace

String OrderFieldsToSql(const String& OrderFields, const TResultPosition& Position) {
    // Checked before trimming: a control character at either end is refused as well.
    for (char c : OrderFields)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) Refuse(OrderFields, "it holds a control character");
    const String order = Trim(OrderFields);
    if (order.empty()) return {};
    // Items end at commas outside quotes; a text the lexer cannot read splits at every comma.
    const sql::TTokens tokens = sql::Tokenize(order);
    std::vector<std::pair<size_t, size_t>> items;
    size_t at = 0;
    auto cut = [&](size_t end) {
        items.push_back({at, end});
        at = end + 1;
    };
    if (tokens.Complete) {
        for (const TToken& t : tokens.Items)
            if (t.Depth == 0 && t.Kind == TTokenKind::Punct && t.Text == ",") cut(t.Pos);
    } else {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == ',') cut(i);
    }
    cut(order.size());
    // The items as written, but each one that is no column reference quoted as a field name.
    String out;
    for (const auto& [from, to] : items) {
        const String raw = order.substr(from, to - from);
        const String item = Trim(raw);
        if (item.empty()) Refuse(OrderFields, "an empty item");
        const sql::TTokens own = sql::Tokenize(item);
        const bool reference = own.Complete && IsColumnReference(own.Items, 0, own.Items.size());
        if (!out.empty()) out += ",";
        out += raw.substr(0, raw.find(item)) + (reference ? item : QuotedItem(OrderFields, item, Position)) +
               raw.substr(raw.find(item) + item.size());
    }
    return out;
}

bool IsSafeOrderText(const String& Text, String* Error) {
    try {
        OrderFieldsToSql(Text);
        return true;
    } catch (const EInvalidGridOperation& e) {
        if (Error) *Error = e.what();
        return false;
    }
}

void ModifyOrderFields(TStrings* SQL, const String& OrderFields, const TResultPosition& Position) {
    if (!SQL) return;
    const String list = SameText(Trim(OrderFields), "DESC") ? String() : OrderFieldsToSql(OrderFields, Position);
    String text = JoinLines(SQL);
    if (Trim(text).empty()) {
        // Blank lines go; no clause is added to nothing.
        if (!list.empty()) SQL->Clear();
        return;
    }
    TStatement s;
    String why;
    if (!ReadStatement(text, s, why)) Refuse(OrderFields, why);

    if (s.Order.Found) {
        // The clause's own "ORDER BY" letters stay; LIMIT, OFFSET and what follows stay too.
        const String head = text.substr(0, s.Order.Start);
        const String tail = text.substr(s.Order.End);
        text = list.empty() ? head + TrimLeft(tail) : head + text.substr(s.Order.Start, s.Order.ListStart - s.Order.Start) + " " + list + tail;
    } else if (list.empty()) {
        return;
    } else if (s.Limit != String::npos) {
        text.insert(s.Limit, "ORDER BY " + list + " ");
    } else {
        if (s.Semicolon != String::npos) text.erase(s.Semicolon, 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // A line of its own: a comment on the last line cannot swallow it.
        text += "\nORDER BY " + list + ";";
    }
    TUpdateGuard<TStrings> update(*SQL);
    SetLines(SQL, text);
}

String ExtractOrderFields(const TStrings* SQL) {
    if (!SQL) return {};
    const String text = JoinLines(SQL);
    TStatement s;
    String why;
    if (!ReadStatement(text, s, why) || !s.Order.Found) return {};
    return Trim(text.substr(s.Order.ListStart, s.Order.End - s.Order.ListStart));
}

void ReorderDataSet(TDataSet* DataSet, TStrings* SQL, const String& OrderFields) {
    if (!DataSet || !SQL) return;
    const std::vector<String> previous = SQL->ToVector();
    const bool wasOpen = DataSet->GetActive();
    TField* key = wasOpen && DataSet->GetFields()->GetCount() > 0 ? DataSet->GetFields()->GetField(0) : nullptr;
    const Variant current = key && !DataSet->IsEmpty() ? key->GetAsVariant() : Variant();
    const String keyName = key ? key->GetFieldName() : String();
    auto openOnRecord = [&] {
        DataSet->Open();
        if (!current.IsEmptyOrNull()) DataSet->Locate(keyName, current, {});
    };
    try {
        const TResultPosition place = [DataSet](const String& Name) {
            const TField* f = DataSet->GetActive() ? DataSet->FindField(Name) : nullptr;
            return f && f->GetFieldKind() == fkData ? f->GetFieldNo() : 0;
        };
        ModifyOrderFields(SQL, OrderFields, place);  // refuses before anything is closed
        DataSet->Close();
        openOnRecord();
    } catch (...) {
        // Back to the statement that was open; a failure of that one is the one to report.
        if (SQL->ToVector() != previous) SQL->SetStrings(previous);
        if (wasOpen && !DataSet->GetActive()) openOnRecord();
        throw;
    }
}

String CommaToSemicolon(const String& S) { return StringReplace(S, ",", ";", {rfReplaceAll}); }
String SemicolonToComma(const String& S) { return StringReplace(S, ";", ",", {rfReplaceAll}); }

}  // namespace vesk
