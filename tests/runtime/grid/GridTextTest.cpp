/*
 * Checks the translation between stored values and cell texts. ColGetText turns a stored value
 * into the text to show and ColSetText turns a typed text into the value to store; the pick
 * options decide which texts are accepted and what becomes of the others. The tests that need no
 * fields use a grid without a data source; those for field size and record numbers take the
 * fixture's.
 */
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Pairs the two lists by position: "Medium" is shown where "M" is stored. Without the pick list
// only the item's number is left to store.
TVeskColumn* PickColumn(TVeskDBGrid* g, TVeskPickOptions opts, bool withList = true) {
    TVeskColumn* c = g->GetColumns()->Add();
    c->GetPickText()->SetStrings({"Low", "Medium", "High"});
    if (withList) c->GetPickList()->SetStrings({"L", "M", "H"});
    c->SetPickOptions(opts);
    return c;
}
}  // namespace

TEST(CellText, PickTextTable) {
    TVeskDBGrid g(nullptr);
    const TVeskPickOptions base{poSelectPickText};
    struct Case {
        TVeskPickOptions Opts;
        bool Get;
        String In, Out;
    } cases[] = {
        {base, true, "M", "Medium"},
        {base, false, "high", "H"},
        {base, false, "X", "X"},
        {base + poListItemsOnly, false, "X", ""},
        {base + poAcceptPickList, false, "L", "L"},
        {base + poAcceptItemIndex, false, "2", "M"},
        {base + poListItemsOnly, true, "Q", ""},
    };
    for (const Case& c : cases) {
        // A new column per case, so no options carry over.
        TVeskColumn* col = PickColumn(&g, c.Opts);
        const String got = c.Get ? g.ColGetText(col, c.In, tkDisplay) : g.ColSetText(col, c.In);
        EXPECT_EQ(got, c.Out) << c.In;
    }
}

TEST(CellText, StoredItemNumbers) {
    TVeskDBGrid g(nullptr);
    TVeskColumn* c = PickColumn(&g, {poSelectPickText, poStoreItemIndex}, false);
    EXPECT_EQ(g.ColGetText(c, "2", tkDisplay), "Medium");
    EXPECT_EQ(g.ColGetText(c, " 2 ", tkDisplay), "Medium");
    // Numbers count from 1, so with three texts 0 and 9 match none and are shown as they are.
    EXPECT_EQ(g.ColGetText(c, "0", tkDisplay), "0");
    EXPECT_EQ(g.ColGetText(c, "9", tkDisplay), "9");
    EXPECT_EQ(g.ColSetText(c, "High"), "3");
}

// A typed item number is read as it stands: blanks, hexadecimal and other non-decimal texts
// are no number and select nothing.
TEST(CellText, TypedItemNumbersAreDecimalTextsOnly) {
    TVeskDBGrid g(nullptr);
    TVeskColumn* c = PickColumn(&g, {poSelectPickText, poAcceptItemIndex, poListItemsOnly});
    // poListItemsOnly turns a refused text into an empty one, which makes the refusal visible.
    for (const char* text : {"2 ", " 2", "$2", "0x2", "2.0", ""}) EXPECT_EQ(g.ColSetText(c, text), "") << '"' << text << '"';
    EXPECT_EQ(g.ColSetText(c, "2"), "M");
    EXPECT_EQ(g.ColSetText(c, "+3"), "H");
}

TEST(CellText, StoredItemNumberOnAStringFieldIsRightAligned) {
    TGridFixture f;
    TVeskColumn* c = f.Grid->GetColumns()->Add();
    c->SetFieldName("NAME");
    c->GetPickText()->SetStrings({"Low", "Medium", "High"});
    c->SetPickOptions({poSelectPickText, poStoreItemIndex});
    // NAME holds 20 characters: 19 blanks and the digit fill it.
    EXPECT_EQ(f.Grid->ColSetText(c, "High"), String(19, ' ') + "3");
}

TEST(CellText, AllowedValuesWithoutPickTexts) {
    TVeskDBGrid g(nullptr);
    TVeskColumn* c = g.GetColumns()->Add();
    c->GetPickList()->SetStrings({"Red", "Green"});
    c->SetPickOptions({poListItemsOnly});
    EXPECT_EQ(g.ColGetText(c, "Blue", tkDisplay), "");
    EXPECT_EQ(g.ColSetText(c, "green"), "Green");
    EXPECT_EQ(g.ColSetText(c, "Blue"), "");
}

TEST(CellText, HooksRunAroundTheTranslation) {
    TVeskDBGrid g(nullptr);
    TVeskColumn* c = PickColumn(&g, {poSelectPickText});
    g.OnColSetText = [](TVeskColumn*, String& t) { t = AnsiUpperCase(t) == "MEDIUM" ? "Medium" : t; };
    // Runs after the translation, so the mark lands on "Medium" and not on "M".
    g.OnColGetText = [](TVeskColumn*, String& t, TTextKind) { t += "!"; };
    EXPECT_EQ(g.ColSetText(c, "MEDIUM"), "M");
    EXPECT_EQ(g.ColGetText(c, "M", tkDisplay), "Medium!");
}

TEST(CellText, AutoNumberShowsTheRecordNumber) {
    TGridFixture f(10);
    TVeskColumn* c = f.Grid->GetColumns()->GetColumn(1);
    c->SetAutoNumber(true);
    // Six on from the first record is the seventh; a report still gets the value itself.
    f.DataSet->MoveBy(6);
    EXPECT_EQ(f.Grid->ColGetText(c, "Eve", tkDisplay), "7.");
    EXPECT_EQ(f.Grid->ColGetText(c, "Eve", tkReport), "Eve");
}
