// A grid class that brings its own column collection, data link and style: its factories are
// the ones called, once each and in order, and its objects go in the grid's destruction order.
#include <gtest/gtest.h>

#include "runtime/render/VeskGridStyle.h"
#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Null outside a TLogScope, so parts that are created or destroyed without one log nothing.
std::vector<String>* gLog = nullptr;
void Log(const String& What) {
    if (gLog) gLog->push_back(What);
}

class TLoggedColumns : public TVeskDBGridColumns {
    VESK_CLASS(TLoggedColumns, TVeskDBGridColumns)
public:
    using TVeskDBGridColumns::TVeskDBGridColumns;
    ~TLoggedColumns() override { Log("~columns"); }
};
class TLoggedLink : public TVeskGridDataLink {
    VESK_CLASS(TLoggedLink, TVeskGridDataLink)
public:
    using TVeskGridDataLink::TVeskGridDataLink;
    ~TLoggedLink() override { Log("~link"); }
    int Activations = 0;

protected:
    void ActiveChanged() override {
        // Counted and then passed on, so that the base class still does its own work when the data
        // set opens or closes.
        ++Activations;
        TVeskGridDataLink::ActiveChanged();
    }
};
class TLoggedStyle : public TVeskGridStyle {
    VESK_CLASS(TLoggedStyle, TVeskGridStyle)
public:
    using TVeskGridStyle::TVeskGridStyle;
    ~TLoggedStyle() override { Log("~style"); }
};

class TOwnPartsGrid : public TVeskDBGrid {
    VESK_CLASS(TOwnPartsGrid, TVeskDBGrid)
public:
    explicit TOwnPartsGrid(TComponent* AOwner) : TVeskDBGrid(AOwner) {}

protected:
    // A virtual call from a base constructor would not reach this override in C++. The grid
    // therefore has to ask for its parts after construction, which the empty log in the first test
    // confirms.
    std::unique_ptr<TVeskDBGridColumns> CreateColumns() override {
        Log("columns");
        return std::make_unique<TLoggedColumns>(this, TVeskColumn::StaticClass());
    }
    std::unique_ptr<TVeskGridDataLink> CreateDataLink() override {
        Log("link");
        return std::make_unique<TLoggedLink>(this);
    }
    std::unique_ptr<TVeskGridStyle> CreateGridStyle() override {
        Log("style");
        return std::make_unique<TLoggedStyle>(this);
    }
};
VESK_IMPLEMENT_CLASS(TLoggedColumns);
VESK_IMPLEMENT_CLASS(TLoggedLink);
VESK_IMPLEMENT_CLASS(TLoggedStyle);
VESK_IMPLEMENT_CLASS(TOwnPartsGrid);

// Declare it before the grid it watches: locals are destroyed in reverse order, so the grid's
// parts can still log while they go.
struct TLogScope {
    std::vector<String> Entries;
    TLogScope() { gLog = &Entries; }
    ~TLogScope() { gLog = nullptr; }
};
}  // namespace

TEST(GridDescendants, FactoriesRunOnceInOrderAndTheirObjectsServeTheGrid) {
    TLogScope log;
    TGridFixture f;
    auto* grid = new TOwnPartsGrid(f.Form);
    EXPECT_TRUE(log.Entries.empty());  // made on first use, once the descendant is complete
    grid->SetParent(f.Form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetDataSource(f.Source);
    f.Pump();
    // Exact equality covers both the order and the count, as a factory called twice would add a
    // fourth entry.
    EXPECT_EQ(log.Entries, (std::vector<String>{"columns", "link", "style"}));

    auto* link = dynamic_cast<TLoggedLink*>(grid->GetDataLink());
    ASSERT_NE(link, nullptr);
    // At least one, because the data set is already open when the grid is connected; further calls
    // are allowed.
    EXPECT_GE(link->Activations, 1);
    EXPECT_NE(dynamic_cast<TLoggedColumns*>(grid->GetColumns()), nullptr);
    EXPECT_NE(dynamic_cast<TLoggedStyle*>(grid->GetGridStyle()), nullptr);
    EXPECT_EQ(grid->GetColumns()->GetCount(), 4);  // the layout ran over the descendant's objects
    EXPECT_EQ(grid->GetColumns()->GetColumn(1)->GetField(), f.DataSet->FieldByName("NAME"));

    // Cleared so that the next comparison sees the destructors alone.
    log.Entries.clear();
    delete grid;
    // The columns go before the data link, and the style before both, although the style was made
    // last.
    EXPECT_EQ(log.Entries, (std::vector<String>{"~style", "~columns", "~link"}));
}

TEST(GridDescendants, StreamedGridReadsItsColumnsIntoTheDescendantsCollection) {
    TLogScope log;
    TOwnPartsGrid grid(nullptr);
    grid.GetColumns()->Add()->SetFieldName("NAME");
    grid.GetColumns()->Add()->SetFieldName("CITY");
    grid.GetColumns()->GetColumn(1)->GetTitle()->SetCaption("Town");
    TMemoryStream bin;
    bin.WriteComponent(&grid);
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before reading.
    bin.SetPosition(0);
    TOwnPartsGrid copy(nullptr);
    bin.ReadComponent(&copy);
    // Reading must fill the collection made by the copy's own factory. One of the base class would
    // hold the same columns but fail this cast.
    EXPECT_NE(dynamic_cast<TLoggedColumns*>(copy.GetColumns()), nullptr);
    ASSERT_EQ(copy.GetColumns()->GetCount(), 2);
    EXPECT_EQ(copy.GetColumns()->GetColumn(1)->GetTitle()->GetCaption(), "Town");
}
