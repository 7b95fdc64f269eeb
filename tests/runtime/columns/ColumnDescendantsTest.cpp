// A column class with its own title class, in a grid whose collection makes such columns.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

namespace {
// Shows that a column class can bring its own title class and that the grid uses it for default,
// added and streamed columns. The grid template hands the column class to the collection, which
// creates the columns, and each column makes its title through the virtual CreateTitle. A second
// column class throws while it is being constructed, to check that the collection and the grid's
// locks recover.
class TBadgeTitle : public TVeskColumnTitle {
    VESK_CLASS(TBadgeTitle, TVeskColumnTitle)
public:
    using TVeskColumnTitle::TVeskColumnTitle;
};

class TBadgeColumn : public TVeskColumn {
    VESK_CLASS(TBadgeColumn, TVeskColumn)
public:
    explicit TBadgeColumn(TCollection* Collection) : TVeskColumn(Collection) {}
    // A virtual call from the base constructor would not reach this override, so the title must be
    // created after the column is constructed.
    TVeskColumnTitle* CreateTitle() override { return new TBadgeTitle(this); }
};

// Fails in its own constructor when told to, after the base column has joined the collection.
class TFailingColumn : public TVeskColumn {
    VESK_CLASS(TFailingColumn, TVeskColumn)
public:
    // Static because the collection creates the column itself, and a test has no instance to set
    // beforehand.
    static inline bool FailNext = false;
    explicit TFailingColumn(TCollection* Collection) : TVeskColumn(Collection) {
        // The flag is cleared before the throw, so just one construction fails and later columns
        // work again.
        if (std::exchange(FailNext, false)) throw std::runtime_error("no column today");
    }
};

template <typename Column>
class TColumnClassGrid : public TVeskDBGrid {
public:
    explicit TColumnClassGrid(TComponent* AOwner) : TVeskDBGrid(AOwner) {}
    std::unique_ptr<TVeskDBGridColumns> CreateColumns() override {
        return std::make_unique<TVeskDBGridColumns>(this, Column::StaticClass());
    }
};

class TBadgeGrid : public TColumnClassGrid<TBadgeColumn> {
    // Names TVeskDBGrid as the parent because the template in between has no class registration of
    // its own.
    VESK_CLASS(TBadgeGrid, TVeskDBGrid)
public:
    using TColumnClassGrid::TColumnClassGrid;
};
VESK_IMPLEMENT_CLASS(TBadgeTitle);
VESK_IMPLEMENT_CLASS(TBadgeColumn);
VESK_IMPLEMENT_CLASS(TFailingColumn);
VESK_IMPLEMENT_CLASS(TBadgeGrid);

bool HasBadgeTitle(TVeskColumn* Column) { return dynamic_cast<TBadgeTitle*>(Column->GetTitle()) != nullptr; }
}  // namespace

TEST(ColumnDescendants, DefaultAndAddedColumnsGetTheOverridingTitleClass) {
    TGridFixture f;
    auto* grid = new TBadgeGrid(f.Form);
    grid->SetParent(f.Form);
    grid->SetDataSource(f.Source);
    f.Pump();
    TVeskDBGridColumns* cols = grid->GetColumns();
    ASSERT_EQ(cols->GetCount(), 4);
    for (int i = 0; i < cols->GetCount(); ++i) {
        EXPECT_NE(dynamic_cast<TBadgeColumn*>(cols->GetColumn(i)), nullptr);
        EXPECT_TRUE(HasBadgeTitle(cols->GetColumn(i))) << i;
    }
    // The override only creates the title object; its caption still comes from the field.
    EXPECT_EQ(cols->GetColumn(1)->GetTitle()->GetCaption(), "NAME");  // the layout filled the title in

    cols->SetState(csCustomized);
    TVeskColumn* added = cols->Add();
    EXPECT_TRUE(HasBadgeTitle(added));
    EXPECT_EQ(grid->GetLayoutLock(), 0);
}

TEST(ColumnDescendants, StreamedColumnsComeBackWithTheirTitleClass) {
    TBadgeGrid grid(nullptr);
    grid.GetColumns()->Add()->SetFieldName("NAME");
    grid.GetColumns()->GetColumn(0)->GetTitle()->SetCaption("Who");
    TMemoryStream bin;
    bin.WriteComponent(&grid);
    // Writing leaves the position at the end, so reading must start again from 0.
    bin.SetPosition(0);
    TBadgeGrid copy(nullptr);
    bin.ReadComponent(&copy);
    ASSERT_EQ(copy.GetColumns()->GetCount(), 1);
    EXPECT_TRUE(HasBadgeTitle(copy.GetColumns()->GetColumn(0)));
    EXPECT_EQ(copy.GetColumns()->GetColumn(0)->GetTitle()->GetCaption(), "Who");
}

TEST(ColumnDescendants, AColumnWhoseConstructorFailsLeavesNoLayoutLockBehind) {
    TColumnClassGrid<TFailingColumn> grid(nullptr);
    // One good column goes in first, so a count of 1 after the failure shows that the half-built
    // column left the collection and the good one stayed.
    grid.GetColumns()->Add();
    TFailingColumn::FailNext = true;
    EXPECT_THROW(grid.GetColumns()->Add(), std::runtime_error);
    EXPECT_EQ(grid.GetColumns()->GetCount(), 1);
    EXPECT_EQ(grid.GetLayoutLock(), 0);
    EXPECT_EQ(grid.GetUpdateLock(), 0);
}
