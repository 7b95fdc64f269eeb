// The grid's named bracket guards: a failing body still closes the bracket, a failing close
// reaches the caller, and when both fail the body's error is the one that arrives.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "runtime/grid/GridGuards.h"
#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

TEST(GridGuards, AFailingBodyLeavesEveryBracketClosed) {
    TGridFixture f;
    TVeskDBGrid* g = f.Grid;
    const std::function<void()> bodies[] = {
        [&] { TGridUpdateGuard guard(g); throw std::runtime_error("body"); },
        [&] { TLayoutGuard guard(g); throw std::runtime_error("body"); },
        [&] { TOrderGuard guard(g); throw std::runtime_error("body"); },
        [&] { TPositionGuard guard(g); f.DataSet->Last(); throw std::runtime_error("body"); },
        [&] { TControlsGuard guard(f.DataSet); throw std::runtime_error("body"); },
        [&] { TStretchingGuard guard(g); throw std::runtime_error("body"); },
    };
    for (const auto& body : bodies) {
        EXPECT_THROW(body(), std::runtime_error);
        EXPECT_EQ(g->GetUpdateLock(), 0);
        EXPECT_EQ(g->GetLayoutLock(), 0);
        EXPECT_FALSE(g->PositionDisabled());
        EXPECT_FALSE(f.DataSet->ControlsDisabled());
        EXPECT_FALSE(g->GetStretching());
        EXPECT_EQ(f.DataSet->GetRecNo(), 1);  // the position guard brought the record back
    }
}

TEST(GridGuards, TheClosingErrorArrivesUnlessTheBodyFailedFirst) {
    TGridFixture f;
    f.Grid->OnOrderChanged = [](TObject*) { throw EDatabaseError("requery failed"); };
    auto changeOrder = [&](int Col, bool BodyFails) {
        TOrderGuard guard(f.Grid);
        f.Grid->GetColumns()->GetColumn(Col)->GetTitle()->SetMarker(tmAscend);
        if (BodyFails) throw std::runtime_error("body");
    };
    EXPECT_THROW(changeOrder(1, false), EDatabaseError);
    EXPECT_THROW(changeOrder(2, true), std::runtime_error);
    EXPECT_EQ(f.Grid->GetUpdateLock(), 0);
}
