// What the column chooser lists and writes back, without its form.
#include <gtest/gtest.h>

#include "runtime/VeskDBLists.h"
#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {
namespace {

// Checks the functions behind a column chooser: cutting a semicolon string into four captions,
// listing a grid's columns with marks, building a column's text, writing a reordered list back,
// and accepting or refusing drags. The fixture gives each test its own grid. Listed and Order turn
// a list and the grid's columns into short strings, so one comparison covers membership, order and
// marks; Items goes the other way and builds the list that saving takes.
struct TCaptionsCase {
    const char* Titles;
    std::array<const char*, 4> Captions;
};

TEST(ButtonsTitles, SplitAtSemicolonsFromTheLeft) {
    // Three cuts at most. For "a;;b" the first gives "a" and the second an empty caption; the
    // remaining "b" has no semicolon, so the third caption is empty and "b" lands in the fourth.
    const TCaptionsCase cases[] = {
        {"OK;Cancel;&Apply;&Help", {"OK", "Cancel", "&Apply", "&Help"}},
        {"OK;Cancel", {"OK", "", "", "Cancel"}},  // a missing ";" hands the whole rest on
        {"P;Q;R;S;T", {"P", "Q", "R", "S;T"}},     // Help keeps further ";"
        {"a;;b", {"a", "", "", "b"}},
        {"", {"", "", "", ""}},
        {"Only", {"", "", "", "Only"}},
    };
    for (const auto& c : cases) {
        const auto got = SplitButtonsTitles(c.Titles);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.Captions[i]) << c.Titles << " caption " << i;
    }
}

// The people grid with customised columns ID, NAME, CITY, AMOUNT, a column whose field is gone,
// two fixed columns and CITY hidden.
class ColumnsListing : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ID", "NAME", "CITY", "AMOUNT", "GONE"}) F.Grid->GetColumns()->Add()->SetFieldName(name);
        F.Grid->SetFixedCols(2);
        Col("CITY")->SetVisible(false);
    }
    TVeskColumn* Col(const char* Name) {
        for (int i = 0; i < F.Grid->GetColumns()->GetCount(); ++i)
            if (F.Grid->GetColumns()->GetColumn(i)->GetFieldName() == Name) return F.Grid->GetColumns()->GetColumn(i);
        return nullptr;
    }
    // Writes each item as its field name with + or - for its mark, so an unmarked CITY followed by
    // a marked AMOUNT reads "CITY- AMOUNT+".
    String Listed(TVeskDBColumnsOptions Options) {
        String out;
        for (const auto& item : ListGridColumns(F.Grid, Options))
            out += (out.empty() ? "" : " ") + item.Column->GetFieldName() + (item.Checked ? "+" : "-");
        return out;
    }
    String Order() {
        String out;
        for (int i = 0; i < F.Grid->GetColumns()->GetCount(); ++i) {
            TVeskColumn* c = F.Grid->GetColumns()->GetColumn(i);
            out += (out.empty() ? "" : " ") + c->GetFieldName() + (c->GetVisible() ? "" : "(hidden)");
        }
        return out;
    }
    // The first member of each item stays empty: what these saves do must come from the column
    // pointer and the mark.
    std::vector<TColumnsListItem> Items(std::initializer_list<std::pair<const char*, bool>> Order) {
        std::vector<TColumnsListItem> items;
        for (const auto& [name, checked] : Order) items.push_back({"", Col(name), checked});
        return items;
    }
    TGridFixture F;
};

TEST_F(ColumnsListing, OptionsChooseWhatIsListedAndChecked) {
    const TVeskDBColumnsOptions d = DefaultVeskDBColumnsOptions;
    // Each row changes one option against the defaults, except the last, which has coShowFixedCols
    // alone: ID and NAME appear, GONE drops out for want of coShowEmptyCols, and without
    // coMarkVisibleCols no item is marked.
    const struct {
        TVeskDBColumnsOptions Options;
        const char* Expected;
    } cases[] = {
        {d, "CITY- AMOUNT+ GONE+"},  // no fixed columns, empty ones too, marks follow Visible
        {d - coShowEmptyCols, "CITY- AMOUNT+"},
        {d + coShowFixedCols, "ID+ NAME+ CITY- AMOUNT+ GONE+"},
        {d - coMarkVisibleCols, "CITY- AMOUNT- GONE-"},
        {{coShowFixedCols}, "ID- NAME- CITY- AMOUNT-"},
    };
    for (const auto& c : cases) EXPECT_EQ(Listed(c.Options), c.Expected) << SetToString(kVeskDBColumnsOptionInfo, c.Options.Mask());
    EXPECT_TRUE(ListGridColumns(nullptr, d).empty());
}

TEST_F(ColumnsListing, TextsShowHeadersAndLineBreaks) {
    TVeskColumn* name = Col("NAME");
    name->GetTitle()->SetCaption("Name");
    name->GetTitle()->SetHeader("Person|Given");
    EXPECT_EQ(ColumnsListText(name, true), "Person \u00BB Given \u00BB Name");
    EXPECT_EQ(ColumnsListText(name, false), "Name");

    // The carriage return becomes a no-break space; the line feed stays.
    name->GetTitle()->SetCaption("Given\r\nname");
    EXPECT_EQ(ColumnsListText(name, false), "Given\u00A0\nname");

    // Both replacements are the application's to change.
    const String savedHeader = HeaderBreak, savedLine = LineBreak;
    // HeaderBreak and LineBreak outlive the test, so they are put back below; otherwise later
    // tests in the same run would see "/" and "~".
    HeaderBreak = "/";
    LineBreak = "~";
    EXPECT_EQ(ColumnsListText(name, true), "Person/Given/Given~\nname");
    HeaderBreak = savedHeader;
    LineBreak = savedLine;

    name->GetTitle()->SetHeader("");
    EXPECT_EQ(ColumnsListText(name, true), "Given\u00A0\nname");
}

TEST_F(ColumnsListing, SavingSetsVisibilityAndOrderBehindTheFixedColumns) {
    // The list leaves out ID and NAME, so its first item goes to the place after them: GONE third,
    // CITY fourth, AMOUNT fifth.
    SaveGridColumns(F.Grid, DefaultVeskDBColumnsOptions, Items({{"GONE", true}, {"CITY", true}, {"AMOUNT", false}}));
    EXPECT_EQ(Order(), "ID NAME GONE CITY AMOUNT(hidden)");

    // Without the options that allow them, neither marks nor order reach the grid.
    SaveGridColumns(F.Grid, {coShowEmptyCols}, Items({{"AMOUNT", true}, {"CITY", false}, {"GONE", false}}));
    EXPECT_EQ(Order(), "ID NAME GONE CITY AMOUNT(hidden)");
    // Marks pass, order does not: CITY is hidden and AMOUNT shown, but both stay where they were
    // although the list puts AMOUNT first.
    SaveGridColumns(F.Grid, {coMarkVisibleCols}, Items({{"AMOUNT", true}, {"CITY", false}, {"GONE", true}}));
    EXPECT_EQ(Order(), "ID NAME GONE CITY(hidden) AMOUNT");
}

TEST_F(ColumnsListing, FixedColumnsInTheListAreCountedApart) {
    const TVeskDBColumnsOptions withFixed = DefaultVeskDBColumnsOptions + coShowFixedCols;
    // A non-fixed column moved above a fixed one in the list (Shift+Up does not check).
    SaveGridColumns(F.Grid, withFixed,
                    Items({{"ID", true}, {"CITY", true}, {"NAME", true}, {"AMOUNT", true}, {"GONE", true}}));
    EXPECT_EQ(Order(), "ID CITY NAME AMOUNT GONE");
    // Fixed is a count of leading columns, so after this save the two fixed ones are ID and CITY.
    EXPECT_EQ(F.Grid->GetFixedCols(), 2);
}

TEST_F(ColumnsListing, FixedColumnsRefuseDrags) {
    // A drag is refused when either end is fixed, and also onto itself: CITY onto NAME fails by
    // its target, ID onto CITY by its source.
    const struct {
        const char* Dragged;
        const char* Target;
        bool Accepted;
    } cases[] = {
        {"CITY", "AMOUNT", true}, {"GONE", "CITY", true}, {"CITY", "NAME", false},
        {"ID", "CITY", false},    {"ID", "NAME", false},  {"CITY", "CITY", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanMoveColumnItem(F.Grid, Col(c.Dragged), Col(c.Target)), c.Accepted) << c.Dragged << " onto " << c.Target;
}

TEST(ColumnsListingDefaults, DefaultColumnsKeepTheChosenOrderAndVisibility) {
    TGridFixture f;
    TVeskDBGridColumns* cols = f.Grid->GetColumns();
    ASSERT_EQ(cols->GetCount(), 4);
    std::vector<TColumnsListItem> items = ListGridColumns(f.Grid, DefaultVeskDBColumnsOptions);
    ASSERT_EQ(items.size(), 4u);
    std::swap(items[0], items[3]);  // AMOUNT NAME CITY ID
    items[1].Checked = false;
    SaveGridColumns(f.Grid, DefaultVeskDBColumnsOptions, items);
    // The order is read after pending messages have run, so it must survive them too.
    TGridFixture::Pump();
    String order;
    for (int i = 0; i < cols->GetCount(); ++i)
        order += cols->GetColumn(i)->GetFieldName() + (cols->GetColumn(i)->GetVisible() ? " " : "(hidden) ");
    EXPECT_EQ(order, "AMOUNT NAME(hidden) CITY ID ");
}

}  // namespace
}  // namespace vesk::test
