#include <gtest/gtest.h>

#include "platform/classes/Strings.h"
#include "runtime/columns/OrderSql.h"

using namespace vesk;

namespace {
std::vector<String> Apply(std::vector<String> sql, const String& order) {
    TStringList l;
    l.SetStrings(sql);
    ModifyOrderFields(&l, order);
    return l.ToVector();
}
}  // namespace

TEST(ModifyOrderFields, WorkedExamples) {
    struct Case {
        std::vector<String> Sql;
        String Order;
        std::vector<String> Want;
    } cases[] = {
        {{"SELECT A FROM T", "ORDER BY A;"}, "B DESC", {"SELECT A FROM T", "ORDER BY B DESC;"}},
        {{"SELECT A FROM T", "ORDER BY A;"}, "", {"SELECT A FROM T", ";"}},
        {{"SELECT A FROM T", "ORDER BY A;"}, "desc", {"SELECT A FROM T", ";"}},
        {{"select a from t order by a"}, "NAME", {"select a from t order by NAME"}},
        {{"SELECT A FROM T;", ""}, "NAME", {"SELECT A FROM T", "ORDER BY NAME;"}},
        {{"SELECT A FROM T"}, "NAME", {"SELECT A FROM T", "ORDER BY NAME;"}},
        {{"", "  "}, "NAME", {}},
        {{"SELECT A FROM T"}, "", {"SELECT A FROM T"}},
        // the bottom-most clause is the one rewritten; lines after it stay
        {{"SELECT * FROM (SELECT A FROM T ORDER BY A)", "ORDER BY B", "LIMIT 5"}, "C",
         {"SELECT * FROM (SELECT A FROM T ORDER BY A)", "ORDER BY C", "LIMIT 5"}},
        {{"SELECT A FROM T"}, "\"First Name\" DESC, t.[Unit Price], `x` asc",
         {"SELECT A FROM T", "ORDER BY \"First Name\" DESC, t.[Unit Price], `x` asc;"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.Sql, c.Order), c.Want) << c.Order;
    ModifyOrderFields(nullptr, "A");  // ignored
}

TEST(ModifyOrderFields, RejectsTextThatIsNotAListOfFieldNames) {
    const String bad[] = {
        "A; DROP TABLE T",  "A) UNION SELECT 1", "A -- comment", "'x'",       "A DESC, (SELECT 1)",
        "A B",              "A,,B",              "1",            "A DESCENDING", "\"unterminated",
        "A COLLATE NOCASE", "A.",                "[]",
    };
    for (const String& order : bad) {
        TStringList l;
        l.SetStrings({"SELECT A FROM T", "ORDER BY A;"});
        EXPECT_THROW(ModifyOrderFields(&l, order), EInvalidGridOperation) << order;
        EXPECT_EQ(l.Get(1), "ORDER BY A;") << order;
        EXPECT_FALSE(IsSafeOrderText(order)) << order;
    }
}

TEST(ExtractOrderFields, ClauseTextWithoutSemicolon) {
    TStringList l;
    l.SetStrings({"SELECT A FROM T", "order by Name desc ;"});
    EXPECT_EQ(ExtractOrderFields(&l), "Name desc");
    l.SetStrings({"SELECT A FROM T"});
    EXPECT_EQ(ExtractOrderFields(&l), "");
    EXPECT_EQ(ExtractOrderFields(nullptr), "");
}

TEST(OrderText, CommaAndSemicolon) {
    EXPECT_EQ(CommaToSemicolon("A,B DESC"), "A;B DESC");
    EXPECT_EQ(SemicolonToComma("A;B DESC"), "A,B DESC");
}
