/*
 * Checks the state the grid keeps around its cells: defaults, the mapping of its options to the
 * platform grid, layout locks, references to other components, the shared work bitmap and
 * streaming. BeginLayout and EndLayout nest, and the layout runs when the outermost bracket ends;
 * DeferLayout closes a bracket too but leaves the work to a posted message. Several tests make a
 * layout fail on purpose and expect the lock counters back at zero, since a lock left behind would
 * hold up later layouts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/runtime/support/GridFixture.h"

using namespace vesk;
using namespace vesk::test;

TEST(GridFrame, DefaultsAfterConstruction) {
    TGridFixture f(0, false);
    TVeskDBGrid* g = f.Grid;
    // Compares the whole set as a bit mask, so a changed default fails here, and so does an option
    // inserted in the middle of the list.
    EXPECT_EQ(g->GetOptions().Mask(), 0x991BCCFDu);
    EXPECT_EQ(g->GetHintOptions().Mask(), 23u);
    EXPECT_EQ(g->GetIndicatorWidth(), 11);
    EXPECT_EQ(g->GetFillerIndex(), -7);
    EXPECT_EQ(g->GetLinesCountMax(), -1);
    EXPECT_EQ(g->GetScrollBars(), ssBoth);
    // The qualified call reads the value of the platform grid underneath, which is not the one
    // this grid reports as its own.
    EXPECT_EQ(g->TCustomGrid::GetScrollBars(), ssHorizontal);
    EXPECT_EQ(g->GetFillerColor(), clBtnFace);
    EXPECT_FALSE(g->IsFillerColorStored());
    EXPECT_EQ(g->GetDefaultIndicators()->GetCount(), 8);
    EXPECT_EQ(g->GetDefaultMarkers()->GetCount(), 20);
    EXPECT_EQ(g->GetCheckBoxImages()->GetCount(), 3);
    EXPECT_EQ(g->GetCheckBoxImages()->GetWidth(), 13);
}

TEST(GridFrame, KoreanLocaleAddsAlwaysShowEditor) {
    const TSysLocale saved = SysLocale;
    SysLocale = LocaleFromName("ko_KR.UTF-8");
    TVeskDBGrid grid(nullptr);
    // The locale is global and matters while the constructor runs, so it is put back at once and
    // later tests see the usual one.
    SysLocale = saved;
    EXPECT_TRUE(grid.GetOptions().Contains(dgAlwaysShowEditor));
}

TEST(GridFrame, OptionsMapToThePlatformGrid) {
    struct Case {
        TVeskDBGridOptions Set;
        TGridOptions Want;
        // False where dgRowSelect shuts editing out: the editing options must then be gone from
        // the grid's own set as well, not just from the platform grid's.
        bool EditingKept;
    } cases[] = {
        {{dgColLines}, {goFixedVertLine, goVertLine}, true},
        {{dgRowLines}, {goFixedHorzLine, goHorzLine}, true},
        {{dgColumnResize, dgRowResize}, {goColSizing, goColMoving, goRowSizing}, true},
        {{dgTabs, dgThumbTracking}, {goTabs, goThumbTracking}, true},
        {{dgEditing, dgAlwaysShowEditor}, {goEditing, goAlwaysShowEditor}, true},
        {{dgRowSelect, dgEditing, dgAlwaysShowEditor}, {goRowSelect}, false},
    };
    for (const Case& c : cases) {
        TVeskDBGrid grid(nullptr);
        grid.SetOptions(c.Set);
        // An exact comparison, so extra platform options fail too. One option may stand for
        // several: dgColumnResize allows both sizing and moving of columns.
        EXPECT_EQ(grid.TCustomGrid::GetOptions().Mask(), c.Want.Mask()) << c.Set.Mask();
        if (!c.EditingKept) {
            EXPECT_FALSE(grid.GetOptions().Contains(dgEditing));
            EXPECT_FALSE(grid.GetOptions().Contains(dgAlwaysShowEditor));
        }
    }
}

TEST(GridFrame, AlwaysShowEditorIsDroppedForCheckBoxOrNoEditColumns) {
    TVeskDBGrid grid(nullptr);
    grid.GetColumns()->Add()->SetCheckBox(true);
    // The one column is a check box, which has no text editor to keep open, so the option must not
    // stay in the set.
    grid.SetOptions(grid.GetOptions() + dgAlwaysShowEditor);
    EXPECT_FALSE(grid.GetOptions().Contains(dgAlwaysShowEditor));
}

TEST(GridFrame, LayoutLocksNestAndDeferOneMessage) {
    TGridFixture f;
    TVeskDBGrid* g = f.Grid;
    g->BeginLayout();
    g->BeginLayout();
    EXPECT_EQ(g->GetLayoutLock(), 2);
    // A lock cannot be acquired while a bracket is open; the call reports this with false and
    // leaves the count at 2.
    EXPECT_FALSE(g->AcquireLayoutLock());
    g->EndLayout();
    g->EndLayout();
    EXPECT_EQ(g->GetLayoutLock(), 0);
    EXPECT_EQ(g->GetUpdateLock(), 0);
    g->EndUpdate();  // never below zero
    EXPECT_EQ(g->GetUpdateLock(), 0);

    g->BeginLayout();
    // Takes the place of EndLayout: no end call follows here, yet the lock is 0 below. The second
    // call must not leave another message, so that the waiting work is done once.
    g->DeferLayout();
    g->BeginLayout();
    g->DeferLayout();
    TMsg m;
    int waiting = 0;
    while (PeekMessage(m, g->GetHandle(), CM_GRIDDEFERLAYOUT, CM_GRIDDEFERLAYOUT, PM_REMOVE)) ++waiting;
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(g->GetLayoutLock(), 0);
}

TEST(GridFrame, LayoutRemovesAWaitingDeferredMessage) {
    TGridFixture f;
    f.Grid->BeginLayout();
    f.Grid->DeferLayout();
    // The layout runs now, so the message posted by DeferLayout would only repeat it and has to be
    // taken out of the queue.
    f.Grid->LayoutChanged();
    TMsg m;
    EXPECT_FALSE(PeekMessage(m, f.Grid->GetHandle(), CM_GRIDDEFERLAYOUT, CM_GRIDDEFERLAYOUT, PM_NOREMOVE));
}

TEST(GridFrame, ExceptionInsideLayoutReleasesTheLocks) {
    TGridFixture f;
    f.Grid->GetColumns()->Add()->SetFieldName("NAME");
    // the layout compares the editor text through ColGetText and lets the error through
    f.Grid->OnColGetText = [](TVeskColumn*, String&, TTextKind) { throw EAbort("boom"); };
    f.Grid->BeginLayout();
    // The layout runs inside EndLayout, so that is where the handler's error comes out. The three
    // counters below must be given back on that path as well.
    EXPECT_ANY_THROW(f.Grid->EndLayout());
    EXPECT_EQ(f.Grid->GetLayoutLock(), 0);
    EXPECT_EQ(f.Grid->GetUpdateLock(), 0);
    EXPECT_EQ(f.Grid->GetColumns()->GetUpdateCount(), 0);
}

TEST(GridFrame, ExceptionInsideAFontLayoutReachesTheCaller) {
    TGridFixture f;
    f.Grid->GetColumns()->Add()->SetFieldName("NAME");
    f.Grid->OnColGetText = [](TVeskColumn*, String&, TTextKind) { throw EAbort("boom"); };
    // The larger size makes sure the font really changes, and with it that a layout runs. The
    // error has to pass through the font's change notification to the caller of SetSize.
    EXPECT_THROW(f.Grid->GetFont()->SetSize(f.Grid->GetFont()->GetSize() + 4), EAbort);
    EXPECT_EQ(f.Grid->GetLayoutLock(), 0);
    EXPECT_EQ(f.Grid->GetUpdateLock(), 0);
    EXPECT_EQ(f.Grid->GetColumns()->GetUpdateCount(), 0);
}

// A layout that fails at the end of a bracket still gives back the row-count lock taken with it.
TEST(GridFrame, FailingLayoutAtTheEndOfABracketReleasesTheRowCountLock) {
    const std::function<void(TGridFixture&)> actions[] = {
        [](TGridFixture& f) { f.Grid->SetColWidths(1, 120); },
        [](TGridFixture& f) { f.Grid->SetOptions(f.Grid->GetOptions() + dgForceSequence); },
    };
    for (const auto& action : actions) {
        TGridFixture f;
        f.Grid->GetColumns()->Add()->SetFieldName("NAME");
        f.DataSet->MoveBy(2);
        f.Grid->OnColGetText = [](TVeskColumn*, String&, TTextKind) { throw EAbort("boom"); };
        // Neither action opens a bracket itself; the setters do so internally and must clean up
        // when the layout at their end throws.
        EXPECT_THROW(action(f), EAbort);
        // A separate counter from the layout and update locks, so it is checked on its own.
        EXPECT_EQ(f.Grid->GetRowCountLock(), 0);
        EXPECT_EQ(f.Grid->GetLayoutLock(), 0);
        EXPECT_EQ(f.Grid->GetUpdateLock(), 0);
    }
}

TEST(GridFrame, FreedImageListsAndMenusLeaveNoReferences) {
    TGridFixture f;
    auto* images = new TImageList(f.Form);
    auto* menu = new TPopupMenu(f.Form);
    f.Grid->SetTitleImages(images);
    TVeskColumn* c = f.Grid->GetColumns()->Add();
    c->SetImages(images);
    c->SetPopupMenu(menu);
    c->GetTitle()->SetPopupMenu(menu);
    f.Grid->SetFillerPopupMenu(menu);
    // The list is used in two places and the menu in three. Each holder has to drop its pointer,
    // or the grid would later use a freed object.
    delete images;
    delete menu;
    EXPECT_EQ(f.Grid->GetTitleImages(), nullptr);
    EXPECT_EQ(c->GetImages(), nullptr);
    EXPECT_EQ(c->GetPopupMenu(), nullptr);
    EXPECT_EQ(c->GetTitle()->GetPopupMenu(), nullptr);
    EXPECT_EQ(f.Grid->GetFillerPopupMenu(), nullptr);
}

TEST(GridFrame, UnidirectionalDataSourceIsRefused) {
    TGridFixture f;
    struct TOneWay : TMemDataSet {
        explicit TOneWay(TComponent* AOwner) : TMemDataSet(AOwner) { SetUniDirectional(true); }
    };
    auto* oneWay = new TOneWay(f.Form);
    auto* source = new TDataSource(f.Form);
    source->SetDataSet(oneWay);
    TDataSource* before = f.Grid->GetDataSource();
    EXPECT_THROW(f.Grid->SetDataSource(source), EDatabaseError);
    // The check must come before the switch, so that the refused source leaves the old connection
    // in place.
    EXPECT_EQ(f.Grid->GetDataSource(), before);
}

TEST(GridFrame, WorkBitmapIsSharedAndFreedAfterTheLastGrid) {
    // Other grids may be alive in the same process, so the test counts from here and not from
    // zero.
    const int before = TVeskCustomDBGrid::GridWorkBitmapUsers();
    auto* a = new TVeskDBGrid(nullptr);
    auto* b = new TVeskDBGrid(nullptr);
    auto* c = new TVeskDBGrid(nullptr);
    TBitmap* shared = TVeskCustomDBGrid::GridWorkBitmap();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(TVeskCustomDBGrid::GridWorkBitmapUsers(), before + 3);
    // The first grid goes before the last one does, which shows that the bitmap belongs to none of
    // them but to the count of users.
    delete b;
    delete a;
    EXPECT_EQ(TVeskCustomDBGrid::GridWorkBitmap(), shared);
    delete c;
    EXPECT_EQ(TVeskCustomDBGrid::GridWorkBitmapUsers(), before);
    // With other grids still alive the bitmap has to stay, so null can be expected only when there
    // were none before.
    if (before == 0) {
        EXPECT_EQ(TVeskCustomDBGrid::GridWorkBitmap(), nullptr);
    }
}

TEST(GridFrame, StreamHoldsColumnsOnlyWhenCustomised) {
    TGridFixture f;
    f.Grid->SetName("Grid1");
    // Converts the binary stream to form text, in which property names can be searched for.
    auto streamText = [&](TComponent* c) {
        TMemoryStream bin;
        bin.WriteComponent(c);
        bin.SetPosition(0);
        TStringStream text;
        ObjectBinaryToText(&bin, &text);
        return text.GetDataString();
    };
    const String defaults = streamText(f.Grid);
    // Columns that merely follow the data set are not written, since they can be made again from
    // its fields.
    EXPECT_EQ(defaults.find("Columns"), String::npos);
    EXPECT_EQ(defaults.find("OrderFields"), String::npos);

    f.Grid->GetColumns()->SetState(csCustomized);
    f.Grid->GetColumns()->GetColumn(1)->GetTitle()->SetCaption("Who");
    f.Grid->GetColumns()->GetColumn(2)->GetTitle()->ToggleMarker(true);
    const String custom = streamText(f.Grid);
    EXPECT_NE(custom.find("Columns"), String::npos);
    EXPECT_NE(custom.find("OrderFields"), String::npos);

    TMemoryStream bin;
    bin.WriteComponent(f.Grid);
    bin.SetPosition(0);
    // The copy has no data source, so its columns, the caption and the order can come from the
    // stream alone.
    TVeskDBGrid copy(nullptr);
    bin.ReadComponent(&copy);
    ASSERT_EQ(copy.GetColumns()->GetCount(), f.Grid->GetColumns()->GetCount());
    EXPECT_EQ(copy.GetColumns()->GetState(), csCustomized);
    EXPECT_EQ(copy.GetColumns()->GetColumn(1)->GetTitle()->GetCaption(), "Who");
    EXPECT_EQ(copy.GetColumns()->GetColumn(2)->GetTitle()->GetMarker(), tmAscend);
    // The marker was toggled on column 2, which is CITY, and ascending is written without a
    // direction.
    EXPECT_EQ(copy.GetOrderFields(), "CITY");
}

namespace {
// A grid class that publishes neither Columns nor OrderFields reads them through its own readers.
class TPlainGrid : public TVeskCustomDBGrid {
    VESK_CLASS(TPlainGrid, TVeskCustomDBGrid)
public:
    explicit TPlainGrid(TComponent* AOwner) : TVeskCustomDBGrid(AOwner) {}
};
VESK_IMPLEMENT_CLASS(TPlainGrid);
}  // namespace

// Writes and reads a grid of a class that adds no published properties of its own, so columns that
// arrive in the copy cannot have come through one.
TEST(GridFrame, UnpublishedColumnsAreReadThroughTheGridsOwnReaders) {
    TPlainGrid grid(nullptr);
    grid.GetColumns()->Add()->SetFieldName("NAME");
    grid.GetColumns()->Add()->SetFieldName("CITY");
    grid.GetColumns()->GetColumn(1)->GetTitle()->ToggleMarker(true);
    TMemoryStream bin;
    bin.WriteComponent(&grid);
    bin.SetPosition(0);
    TPlainGrid copy(nullptr);
    bin.ReadComponent(&copy);
    ASSERT_EQ(copy.GetColumns()->GetCount(), 2);
    EXPECT_EQ(copy.GetColumns()->GetColumn(1)->GetFieldName(), "CITY");
    // Columns that were read count as customised, so the copy would write them again.
    EXPECT_EQ(copy.GetColumns()->GetState(), csCustomized);
}
