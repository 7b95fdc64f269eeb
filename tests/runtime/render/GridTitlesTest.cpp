// Title and header cells: merged headers, header rows, sort markers, the pressed look, the
// title hit tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runtime/render/RenderSupport.h"
#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {
namespace {

TVeskColumn* Col(TGridFixture& f, const char* Name) { return f.Grid->FindColumn(Name); }

TRect TitleRect(TGridFixture& f, TVeskColumn* c) {
    TVeskColumn* master = nullptr;
    return f.Grid->CalcTitleRect(c, 0, master);
}

TEST(GridTitles, HeaderRowsAndHitTests) {
    TGridFixture f(3);
    TVeskDBGrid* g = f.Grid;
    Col(f, "NAME")->GetTitle()->SetHeader("People|Who");
    Col(f, "CITY")->GetTitle()->SetHeader("People|Where");
    f.Pump();
    const int h = g->GetHeaderRowHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(g->GetMaxHeaderRows(), 2);
    const TRect name = TitleRect(f, Col(f, "NAME")), city = TitleRect(f, Col(f, "CITY"));
    // The first header row merges over both columns; the second does not.
    TRect visible;
    EXPECT_EQ(g->HeaderRect(Col(f, "NAME"), 0, name, visible), TRect(name.Left, name.Top, city.Right, name.Top + h));
    EXPECT_EQ(visible, TRect(name.Left, name.Top, city.Right, name.Top + h));
    EXPECT_EQ(g->HeaderRect(Col(f, "CITY"), 0, city, visible), TRect(name.Left, city.Top, city.Right, city.Top + h));
    EXPECT_EQ(g->HeaderRect(Col(f, "CITY"), 1, city, visible), TRect(city.Left, city.Top + h, city.Right, city.Top + 2 * h));
    // Header rows under a point; none below them or without the option.
    EXPECT_EQ(g->HeaderRow(name.Top + 1, Col(f, "NAME")), 0);
    EXPECT_EQ(g->HeaderRow(name.Top + h + 1, Col(f, "NAME")), 1);
    EXPECT_EQ(g->HeaderRow(name.Top + 2 * h + 1, Col(f, "NAME")), -1);
    EXPECT_EQ(g->HeaderRow(name.Top + 1, Col(f, "ID")), -1);
    EXPECT_EQ(g->HeaderRow(name.Top + 1, nullptr), -1);
    EXPECT_EQ(g->GetTitleHeight(), g->GetRowHeights(0) + g->GetRowLineWidth());
    // The shared caption is centred over both columns.
    TBitmap bmp;
    Snapshot(g, bmp);
    TRect band(name.Left + 2, name.Top + 2, city.Right - 2, name.Top + h - 3);
    const TRect ink = InkBounds(bmp, g->GetHeaderColor(), band);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, (name.Left + city.Right) / 2.0, 2.0);
    g->SetOptions(g->GetOptions() - dgTitleHeaders);
    f.Pump();
    EXPECT_EQ(g->HeaderRow(name.Top + 1, Col(f, "NAME")), -1);
    EXPECT_EQ(g->GetMaxHeaderRows(), 0);
}

TEST(GridTitles, MergedHeaderKeepsItsPlaceWhileScrolling) {
    TGridFixture f(3);
    TVeskDBGrid* g = f.Grid;
    for (const char* n : {"ID", "NAME", "CITY", "AMOUNT"}) Col(f, n)->GetTitle()->SetHeader("All");
    f.Pump();
    const TRect id = TitleRect(f, Col(f, "ID")), name = TitleRect(f, Col(f, "NAME"));
    g->SetLeftCol(g->GetLeftCol() + 1);  // ID scrolls out of view
    f.Pump();
    const TRect nameNow = TitleRect(f, Col(f, "NAME"));
    TRect visible;
    const TRect full = g->HeaderRect(Col(f, "NAME"), 0, nameNow, visible);
    // The whole merged cell still starts where ID would be; only its visible part moved.
    EXPECT_EQ(full.Left, nameNow.Left - (name.Left - id.Left));
    EXPECT_EQ(visible.Left, nameNow.Left);
    EXPECT_GT(full.Right, visible.Left);
}

// Title cell content of column c as ink on the title colour.
TRect TitleInk(TGridFixture& f, TVeskColumn* c, TBitmap& bmp) {
    Snapshot(f.Grid, bmp);
    TRect r = TitleRect(f, c);
    r.Inflate(-2, -2);
    return InkBounds(bmp, c->GetTitle()->GetColor(), r);
}

TEST(GridTitles, SortMarkersByIndexAndPlacement) {
    TGridFixture f(2);
    TVeskColumn* name = Col(f, "NAME");
    name->SetWidth(140);
    f.Pump();
    TBitmap bmp;
    const TRect plain = TitleInk(f, name, bmp);
    name->GetTitle()->SetMarkerIndex(1);
    const TRect marked = TitleInk(f, name, bmp);
    // Left-aligned caption with auto-align: the marker follows the caption (3 pixels after
    // it, plus the image's own blank columns), far from the right edge.
    const TRect title = TitleRect(f, name);
    EXPECT_GT(marked.Right, plain.Right);
    EXPECT_LT(marked.Right, plain.Right + 3 + 16 + 1);
    EXPECT_LT(marked.Right, title.Right - 40);
    // Without auto-align the marker sits at the right end.
    f.Grid->SetOptions(f.Grid->GetOptions() - dgMarkerAutoAlign);
    const TRect right = TitleInk(f, name, bmp);
    EXPECT_GT(right.Right, title.Right - 16);
    // Different indexes, different pictures; an index beyond the list draws none.
    auto markerPixels = [&](int index) {
        name->GetTitle()->SetMarkerIndex(index);
        Snapshot(f.Grid, bmp);
        std::vector<TColor> px;
        const TRect t = TitleRect(f, name);
        for (int y = t.Top; y < t.Bottom; ++y)
            for (int x = t.Right - 20; x < t.Right; ++x) px.push_back(PixelAt(bmp, x, y));
        return px;
    };
    EXPECT_NE(markerPixels(0), markerPixels(3));
    EXPECT_NE(markerPixels(-1), markerPixels(0));
    // TitleMarkers replaces the built-in strip; an index beyond it draws nothing.
    const auto none = markerPixels(-1);
    markerPixels(0);
    const int index = name->GetTitle()->GetMarkerIndex();  // as the sort order made it
    ASSERT_GE(index, 0);
    TBitmap red;
    Paint(red, 16, 16, clRed);
    TImageList enough(nullptr, 16, 16), short_(nullptr, 16, 16);
    for (int i = 0; i <= index; ++i) enough.Add(&red, nullptr);
    for (int i = 0; i < index; ++i) short_.Add(&red, nullptr);
    f.Grid->SetTitleMarkers(&enough);
    Snapshot(f.Grid, bmp);
    EXPECT_GT(CountPixels(bmp, clRed, TitleRect(f, name)), 100);
    f.Grid->SetTitleMarkers(&short_);
    Snapshot(f.Grid, bmp);
    EXPECT_EQ(CountPixels(bmp, clRed, TitleRect(f, name)), 0);
    f.Grid->SetTitleMarkers(nullptr);
    EXPECT_EQ(markerPixels(-1), none);
}

TEST(GridTitles, PressedTitleContentMovesOnePixel) {
    TGridFixture f(2);
    TVeskColumn* name = Col(f, "NAME");
    name->GetTitle()->SetMarkerIndex(0);
    f.Pump();
    TBitmap bmp;
    const TRect up = TitleInk(f, name, bmp);
    f.Grid->SetPressedColumn(name);
    f.Grid->SetButtonPressed(true);
    Snapshot(f.Grid, bmp);
    TRect r = TitleRect(f, name);
    r.Inflate(-3, -3);  // inside the sunken edges
    const TRect down = InkBounds(bmp, name->GetTitle()->GetColor(), r);
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
    // The pressed edges: the top-left inner line turns dark.
    const TRect t = TitleRect(f, name);
    EXPECT_EQ(PixelAt(bmp, t.Left + 5, t.Top), static_cast<TColor>(ColorToRGB(cl3DDkShadow)));
    f.Grid->SetButtonPressed(false);
    f.Grid->SetHotButton(true);
    TBitmap hot;
    Snapshot(f.Grid, hot);
    f.Grid->SetHotButton(false);
    TBitmap cold;
    Snapshot(f.Grid, cold);
    int differ = 0;
    for (int x = t.Left; x < t.Right; ++x) differ += PixelAt(hot, x, t.Top) != PixelAt(cold, x, t.Top);
    EXPECT_GT(differ, 0);  // the focus frame of a hot button
}

TEST(GridTitles, ObjectColumnTitlesStackAndExpandButtonHitTest) {
    Application->Initialize(0, nullptr);
    TGridFixture f(0, false);
    f.Source->SetDataSet(AddressDataSet(f.Form));
    f.Pump();
    TVeskDBGrid* g = f.Grid;
    ASSERT_EQ(g->GetTitleOffset(), 2);
    TVeskColumn* parent = g->FindColumn("ADDR");
    TVeskColumn* city = g->FindColumn("ADDR.CITY");
    TVeskColumn* zip = g->FindColumn("ADDR.ZIP");
    TVeskColumn* master = nullptr;
    // The parent's title spans its children in row 0; each child has its own in row 1.
    const TRect top = g->CalcTitleRect(zip, 0, master);
    EXPECT_EQ(master, parent);
    const TRect cityCell = g->CellRect(g->DataToRawColumn(city->GetIndex()), 1);
    const TRect zipCell = g->CellRect(g->DataToRawColumn(zip->GetIndex()), 1);
    EXPECT_EQ(top.Left, cityCell.Left);
    EXPECT_EQ(top.Right, zipCell.Right);
    EXPECT_EQ(g->CalcTitleRect(zip, 1, master), zipCell);
    EXPECT_EQ(master, zip);
    // A depth-0 column owns both title rows.
    const TRect id = g->CalcTitleRect(g->FindColumn("ID"), 1, master);
    EXPECT_EQ(id.Top, 0);
    EXPECT_EQ(id.Bottom, zipCell.Bottom);
    EXPECT_EQ(g->GetTitleHeight(), (g->GetRowHeights(0) + g->GetRowLineWidth()) * 2);
    // The expand button is the strip at the right end of the parent's title.
    TVeskColumn* hit = nullptr;
    const int y = (top.Top + top.Bottom) / 2;
    EXPECT_TRUE(g->PtInExpandButton(top.Right - 3, y, hit));
    EXPECT_EQ(hit, parent);
    EXPECT_FALSE(g->PtInExpandButton(top.Left + 3, y, hit));
    EXPECT_FALSE(g->PtInExpandButton(top.Right - 3, (zipCell.Top + zipCell.Bottom) / 2, hit));
    // Collapsed, the parent is one title cell again with the button still at its right end.
    parent->SetExpanded(false);
    f.Pump();
    EXPECT_EQ(g->GetTitleOffset(), 1);
    const TRect collapsed = g->CalcTitleRect(parent, 0, master);
    EXPECT_TRUE(g->PtInExpandButton(collapsed.Right - 3, (collapsed.Top + collapsed.Bottom) / 2, hit));
}

}  // namespace
}  // namespace vesk::test
