/*
 * Checks how a stretched grid shares its client width among the columns, and how grids linked
 * through a master keep column widths and settings alike. The width tests fill in base widths,
 * switch stretching on and read the resulting widths back. The master tests put grids on one form
 * and data source, link them, change one and look at the others. Linked grids form a ring through
 * GetManageGrid, the last leading back to the first, while GetMasterGrid points one step towards
 * the head, which has none.
 */
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// A grid over three columns without an indicator, with BaseWidth set per column; the client
// width is chosen so that Free pixels are left after the column lines.
std::vector<int> Stretch(std::vector<int> bases, int free, std::vector<int> maxima = {}) {
    TGridFixture f;
    TVeskDBGrid* g = f.Grid;
    // The indicator would take part of the client width, and free would no longer be what the
    // columns share.
    g->SetOptions(g->GetOptions() - dgIndicator);
    TVeskDBGridColumns* cols = g->GetColumns();
    cols->Clear();
    for (size_t i = 0; i < bases.size(); ++i) {
        TVeskColumn* c = cols->Add();
        c->SetFieldName("NAME");
        // Widths go in before stretching is on; a later SetWidth would be converted through the
        // ratio of the last distribution, as the resizing test shows.
        c->SetWidth(bases[i]);
        if (i < maxima.size()) c->SetWidthMax(maxima[i]);
    }
    const int lines = static_cast<int>(bases.size()) * g->GetColLineWidth();
    g->SetClientWidth(free + lines);
    g->SetStretchMode(true);
    std::vector<int> widths;
    for (int i = 0; i < cols->GetCount(); ++i) widths.push_back(cols->GetColumn(i)->GetWidth());
    return widths;
}
}  // namespace

TEST(Stretch, ShareInProportionToTheBaseWidths) {
    EXPECT_EQ(Stretch({100, 100, 50}, 500), (std::vector<int>{200, 200, 100}));
    // The exact shares are 100.33 and 200.67; whole pixels must still add up to 301.
    EXPECT_EQ(Stretch({100, 200}, 301), (std::vector<int>{100, 201}));
}

TEST(Stretch, ColumnsAreHeldAtTheirMaximum) {
    // Equal shares would be 200 each. The first column stops at 80, and the 520 pixels left go to
    // the two without a maximum.
    const std::vector<int> w = Stretch({100, 100, 100}, 600, {80, -1, -1});
    EXPECT_EQ(w[0], 80);
    EXPECT_EQ(w[1] + w[2], 520);
}

// The base width follows the ratio of the last distribution; a large base sum must not overflow.
TEST(Stretch, ResizingAColumnRescalesItsBaseWidthWithoutOverflow) {
    TGridFixture f;
    TVeskDBGrid* g = f.Grid;
    g->SetOptions(g->GetOptions() - dgIndicator);
    TVeskDBGridColumns* cols = g->GetColumns();
    cols->Clear();
    for (int i = 0; i < 2; ++i) cols->Add()->SetFieldName("NAME");
    g->SetClientWidth(400 + 2 * g->GetColLineWidth());
    g->SetStretchMode(true);
    cols->GetColumn(0)->SetWidthBase(1000000000);
    cols->GetColumn(1)->SetWidthBase(1000000000);
    // Read before the resize, since the expected base width uses the ratio in force at that
    // moment, and kept in 64 bits: 300 * 2000000000 does not fit an int, though the result,
    // 600000000000 / 400 = 1500000000, does.
    const int64_t freeBase = g->GetStretchFreeBase(), freeWidth = g->GetStretchFreeWidth();
    ASSERT_EQ(freeWidth, 400);
    EXPECT_EQ(freeBase, 2000000000);
    EXPECT_EQ(cols->GetColumn(0)->GetWidth() + cols->GetColumn(1)->GetWidth(), 400);
    cols->GetColumn(0)->SetWidth(300);
    EXPECT_EQ(cols->GetColumn(0)->GetBaseWidth(), 300 * freeBase / freeWidth);
}

TEST(Stretch, LimitsOfTheGrid) {
    TVeskDBGrid g(nullptr);
    // The maximum is set first, so a minimum of 100 is cut down to 50.
    g.SetStretchWidthMax(50);
    g.SetStretchWidthMin(100);
    EXPECT_EQ(g.GetStretchWidthMin(), 50);
}

TEST(MasterGrids, RingOfThreeAndCycles) {
    TGridFixture f;
    auto* g1 = f.Grid;
    auto* g2 = new TVeskDBGrid(f.Form);
    auto* g3 = new TVeskDBGrid(f.Form);
    for (auto* g : {g2, g3}) {
        g->SetParent(f.Form);
        g->SetDataSource(f.Source);
    }
    g2->SetMasterGrid(g1);
    g3->SetMasterGrid(g2);
    EXPECT_EQ(g1->GetManageGrid(), g2);
    EXPECT_EQ(g2->GetManageGrid(), g3);
    EXPECT_EQ(g3->GetManageGrid(), g1);
    // g3 already leads to g1 through g2, so this link would close a cycle of masters.
    EXPECT_THROW(g1->SetMasterGrid(g3), EInvalidGridOperation);
    EXPECT_THROW(g1->SetMasterGrid(g1), EInvalidGridOperation);
    g3->GetColumns()->GetColumn(1)->SetWidth(150);
    EXPECT_EQ(g1->GetColumns()->GetColumn(1)->GetWidth(), 150);
    EXPECT_EQ(g2->GetColumns()->GetColumn(1)->GetWidth(), 150);
    // g3 keeps g2 as its master, so it leaves with it: g1 ends up alone and the other two form a
    // ring of their own.
    g2->SetMasterGrid(nullptr);
    EXPECT_EQ(g1->GetManageGrid(), nullptr);
    EXPECT_EQ(g2->GetManageGrid(), g3);
    EXPECT_EQ(g3->GetManageGrid(), g2);
}

// A new follower takes the master's settings, all of them at once; the master keeps its own.
TEST(MasterGrids, LinkingAFollowerKeepsTheMastersSettings) {
    TGridFixture f;
    TVeskDBGrid* master = f.Grid;
    master->SetIndicatorWidth(24);
    master->SetFixedCols(1);
    master->SetBiDiMode(bdRightToLeft);
    auto* follower = new TVeskDBGrid(f.Form);
    follower->SetParent(f.Form);
    follower->SetDataSource(f.Source);
    follower->SetMasterGrid(master);
    for (TVeskDBGrid* g : {master, follower}) {
        EXPECT_EQ(g->GetIndicatorWidth(), 24) << g->GetName();
        EXPECT_EQ(g->GetFixedCols(), 1) << g->GetName();
        EXPECT_EQ(g->GetBiDiMode(), bdRightToLeft) << g->GetName();
    }
    // A change made later in either grid still travels to the other.
    follower->SetIndicatorWidth(30);
    EXPECT_EQ(master->GetIndicatorWidth(), 30);
    master->SetFixedCols(2);
    EXPECT_EQ(follower->GetFixedCols(), 2);
}

TEST(MasterGrids, DestroyingAGridOfAChainLeavesTheOthersLinked) {
    // Frees the head, the middle and the tail in turn, each time in a fresh chain.
    for (int victim = 0; victim < 3; ++victim) {
        TGridFixture f;
        TVeskDBGrid* g[3] = {f.Grid, new TVeskDBGrid(f.Form), new TVeskDBGrid(f.Form)};
        for (int i = 1; i < 3; ++i) {
            g[i]->SetParent(f.Form);
            g[i]->SetDataSource(f.Source);
        }
        g[1]->SetMasterGrid(g[0]);
        g[2]->SetMasterGrid(g[1]);
        delete g[victim];
        if (victim == 0) f.Grid = nullptr;
        g[victim] = nullptr;
        // rest keeps the chain's order, so rest[0] is the grid nearer the head.
        TVeskDBGrid* rest[2];
        int n = 0;
        for (TVeskDBGrid* x : g)
            if (x) rest[n++] = x;
        if (victim == 1) {  // the master is left alone, and so is the follower of the freed grid
            EXPECT_EQ(rest[0]->GetManageGrid(), nullptr);
            EXPECT_EQ(rest[1]->GetManageGrid(), nullptr);
            EXPECT_EQ(rest[1]->GetMasterGrid(), nullptr);
        } else {
            EXPECT_EQ(rest[0]->GetManageGrid(), rest[1]) << victim;
            EXPECT_EQ(rest[1]->GetManageGrid(), rest[0]) << victim;
            EXPECT_EQ(rest[1]->GetMasterGrid(), rest[0]) << victim;
            EXPECT_EQ(rest[0]->GetMasterGrid(), nullptr) << victim;
        }
        rest[0]->GetColumns()->GetColumn(1)->SetWidth(90);
        if (victim != 1) {
            EXPECT_EQ(rest[1]->GetColumns()->GetColumn(1)->GetWidth(), 90);
        }
        if (victim == 0) f.Grid = g[1];
    }
}
