// Whole grids rendered to PNG files: header rows, markers, an object column, a check-box
// column and right-to-left mode. VESK_RENDER_DIR names a folder that keeps the files for
// looking at (a temporary one otherwise); the assertions probe the pixels of each feature.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/runtime/render/RenderSupport.h"
#include "tests/runtime/support/GridFixture.h"
#include "tests/runtime/support/GridState.h"
#include "tests/support/TempDir.h"

namespace vesk::test {
namespace {

// The pixels of an area, for telling two looks apart.
std::vector<TColor> PixelsOf(const TBitmap& Bmp, const TRect& Area) {
    std::vector<TColor> px;
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x) px.push_back(PixelAt(Bmp, x, y));
    return px;
}

// Whether a grid line or an edge crosses row Y anywhere in [X - 2, X + 1].
bool LineNear(const TBitmap& Bmp, int X, int Y, TColor Background) {
    const TColor bg = static_cast<TColor>(ColorToRGB(Background));
    for (int x = X - 2; x <= X + 1; ++x)
        if (PixelAt(Bmp, x, Y) != bg) return true;
    return false;
}

TMemDataSet* MakeOrders(TComponent* Owner) {
    auto* ds = new TMemDataSet(Owner);
    TFieldDefs* defs = ds->GetFieldDefs();
    defs->Add("ID", ftInteger);
    defs->Add("NAME", ftString, 30);
    TFieldDef* addr = defs->Add("ADDR", ftADT);
    addr->GetChildDefs()->Add("CITY", ftString, 20);
    addr->GetChildDefs()->Add("ZIP", ftString, 6);
    defs->Add("PAID", ftBoolean);
    defs->Add("AMOUNT", ftFloat);
    defs->Add("MARK", ftInteger);
    ds->SetObjectView(true);
    ds->CreateDataSet();
    const char* names[] = {"Ann Archer", "Bob Brown with a rather long name", "Cid", "Dee Dawson", "Eve"};
    const char* cities[] = {"Oslo", "Rome", "Lima", "Kyiv", "Doha"};
    for (int i = 0; i < 12; ++i)
        ds->AppendRecord({i + 1, names[i % 5], VarArrayOf({cities[i % 5], IntToStr(1000 + i)}), i % 3 == 0,
                          10.5 * (i + 1), i % 9 - 1});
    ds->First();
    return ds;
}

struct TSnapshotGrid {
    TTempDir Temp;
    TForm* Form;
    TMemDataSet* DataSet;
    TVeskDBGrid* Grid;
    TSnapshotGrid() {
        Application->Initialize(0, nullptr);
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 640, 320);
        DataSet = MakeOrders(Form);
        auto* source = new TDataSource(Form);
        source->SetDataSet(DataSet);
        Grid = new TVeskDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 620, 300);
        Grid->SetDataSource(source);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TSnapshotGrid() { delete Form; }
    void Decorate() {
        TVeskDBGridColumns* cols = Grid->GetColumns();
        for (int i = 0; i < cols->GetCount(); ++i) {
            TVeskColumn* c = cols->GetColumn(i);
            const String name = c->GetFieldName();
            if (name == "ID" || name == "NAME") c->GetTitle()->SetHeader("Customer");
            if (name == "AMOUNT") c->GetTitle()->SetHeader("Money|Total");
            if (name == "PAID") {
                c->SetCheckBox(true);
                c->GetTitle()->SetHeader("Money|State");
            }
        }
        Grid->FindColumn("NAME")->SetWidth(150);
        Grid->FindColumn("MARK")->SetImages(Grid->GetDefaultIndicators());  // -1 and 8: no image, the text
        Grid->FindColumn("MARK")->SetTransparent(true);
        Grid->SetTitleImages(Grid->GetDefaultIndicators());
        Grid->FindColumn("ADDR.CITY")->GetTitle()->SetImageIndex(2);
        Grid->FindColumn("MARK")->GetTitle()->SetImageIndex(3);
        Grid->FindColumn("MARK")->SetWidth(40);
        Grid->FindColumn("NAME")->GetTitle()->SetMarkerIndex(0);
        Grid->FindColumn("AMOUNT")->GetTitle()->SetMarkerIndex(3);
        Grid->FindColumn("AMOUNT")->GetTitle()->SetAlignment(taRightJustify);
        Grid->FindColumn("ID")->GetTitle()->SetAlignment(taCenter);
        Grid->FindColumn("ID")->GetTitle()->SetMarkerIndex(2);
        DataSet->Next();
        Application->ProcessMessages();
    }
    TVeskColumn* Col(const char* Name) const { return Grid->FindColumn(Name); }
    TRect TitleRect(const char* Name) const {
        TVeskColumn* master = nullptr;
        return Grid->CalcTitleRect(Col(Name), 0, master);
    }
    TRect DataCell(const char* Name, int DataRow) const {
        return Grid->CellRect(Grid->DataToRawColumn(Col(Name)->GetIndex()), Grid->GetTitleOffset() + DataRow);
    }
    // Renders the grid into Bmp and saves it for looking at.
    void Save(const String& Name, TBitmap& Bmp) {
        Snapshot(Grid, Bmp);
        const char* d = std::getenv("VESK_RENDER_DIR");
        Bmp.SaveToFile(d ? String(d) + "/" + Name : Temp.File(Name));
    }
    void Save(const String& Name) {
        TBitmap bmp;
        Save(Name, bmp);
    }
};

TEST(GridSnapshot, HeadersMarkersObjectAndCheckBoxColumns) {
    TSnapshotGrid g;
    g.Decorate();
    TBitmap ltr;
    g.Save("grid-ltr.png", ltr);
    {
        // "Customer" is one header cell over ID and NAME: no line between them in the header
        // row, while the titles below it are separated.
        const TRect id = g.TitleRect("ID"), name = g.TitleRect("NAME");
        TRect visible;
        EXPECT_EQ(g.Grid->HeaderRect(g.Col("ID"), 0, id, visible).Right, name.Right);
        const int h = g.Grid->GetHeaderRowHeight();
        ASSERT_GT(h, 0);
        EXPECT_FALSE(LineNear(ltr, name.Left, id.Top + h / 2, g.Grid->GetHeaderColor()));
        EXPECT_TRUE(LineNear(ltr, name.Left, id.Bottom - 3, g.Col("NAME")->GetTitle()->GetColor()));
        // "Money" spans PAID and AMOUNT; their second header rows stay apart.
        const TRect paid = g.TitleRect("PAID"), amount = g.TitleRect("AMOUNT");
        EXPECT_EQ(g.Grid->HeaderRect(g.Col("PAID"), 0, paid, visible).Right, amount.Right);
        EXPECT_EQ(g.Grid->HeaderRect(g.Col("PAID"), 1, paid, visible).Right, paid.Right);
        EXPECT_TRUE(LineNear(ltr, amount.Left, paid.Top + h + h / 2, g.Grid->GetHeaderColor()));
        // The object column's title stands over its two child columns.
        TVeskColumn* master = nullptr;
        const TRect addr = g.Grid->CalcTitleRect(g.Col("ADDR.CITY"), 0, master);
        EXPECT_EQ(master, g.Col("ADDR"));
        EXPECT_EQ(addr.Right, g.TitleRect("ADDR.ZIP").Right);
        // Check boxes: a checked and an unchecked cell are different pictures, each centred.
        const TRect on = g.DataCell("PAID", 0), off = g.DataCell("PAID", 2);
        EXPECT_NE(PixelsOf(ltr, on), PixelsOf(ltr, off));
        const TRect inside(off.Left + 1, off.Top + 1, off.Right - 1, off.Bottom - 1);
        const TRect box = InkBounds(ltr, g.Grid->GetColor(), inside);
        EXPECT_GE(box.Width(), 11);  // the 13-pixel box image, less its light outer edge
        EXPECT_LE(box.Width(), 13);
        EXPECT_NEAR((box.Left + box.Right) / 2.0, (off.Left + off.Right) / 2.0, 1.0);
    }
    {
        // Sort markers: taking them away changes exactly the titles that had one.
        TBitmap bare;
        for (const char* n : {"ID", "NAME", "AMOUNT"}) g.Col(n)->GetTitle()->SetMarkerIndex(-1);
        Snapshot(g.Grid, bare);
        for (const char* n : {"ID", "NAME", "AMOUNT"})
            EXPECT_NE(PixelsOf(ltr, g.TitleRect(n)), PixelsOf(bare, g.TitleRect(n))) << n;
        EXPECT_EQ(PixelsOf(ltr, g.TitleRect("ADDR.ZIP")), PixelsOf(bare, g.TitleRect("ADDR.ZIP")));
        g.Col("NAME")->GetTitle()->SetMarkerIndex(0);
    }
    {
        TRestoreGuard<bool> middleEast(SysLocale.MiddleEast);
        SysLocale.MiddleEast = true;
        g.Grid->FindColumn("ADDR.ZIP")->SetSuppressRTL(true);
        g.Grid->SetBiDiMode(bdRightToLeft);
        Application->ProcessMessages();
        g.Save("grid-rtl.png");
        g.Grid->SetBiDiMode(bdLeftToRight);
    }
    g.Grid->SetFixedStyle(fsFine);
    g.Grid->SetOptions(g.Grid->GetOptions() + dgMultiSelect);
    g.Grid->GetBookmarks()->SetCurrentRowSelected(true);
    g.DataSet->Next();
    g.DataSet->Next();
    g.Grid->SetEnabled(false);
    Application->ProcessMessages();
    g.Save("grid-fine-disabled.png");
    TVeskColumn* addr = g.Grid->FindColumn("ADDR");
    ASSERT_NE(addr, nullptr);
    addr->SetExpanded(false);
    Application->ProcessMessages();
    g.Save("grid-collapsed.png");
    EXPECT_FALSE(g.Col("ADDR.CITY")->GetShowing());
}

TEST(GridSnapshot, FixedStylesWithPressedAndHotTitles) {
    for (TFixedStyle style : {fsDefault, fsSoft, fsNice, fsFlat, fsFine, fsMild}) {
        SCOPED_TRACE(int(style));
        TSnapshotGrid g;
        g.Decorate();
        g.Grid->SetFixedStyle(style);
        g.Grid->SetGridLineWidth(2);
        Application->ProcessMessages();
        TVeskColumn* name = g.Col("NAME");
        const TRect title = g.TitleRect("NAME");
        TBitmap normal, pressed, hot;
        Snapshot(g.Grid, normal);
        SetTitleButtonLook(g.Grid, name, true);
        g.Save("grid-style-" + IntToStr(int(style)) + "-pressed.png", pressed);
        SetTitleButtonLook(g.Grid, name, false);
        g.Save("grid-style-" + IntToStr(int(style)) + "-hot.png", hot);
        SetTitleButtonLook(g.Grid, nullptr, false);
        // Three different looks of the one title, and only of that title.
        EXPECT_NE(PixelsOf(pressed, title), PixelsOf(normal, title));
        EXPECT_NE(PixelsOf(hot, title), PixelsOf(normal, title));
        EXPECT_NE(PixelsOf(hot, title), PixelsOf(pressed, title));
        const TRect other = g.TitleRect("ID");
        EXPECT_EQ(PixelsOf(pressed, other), PixelsOf(normal, other));
        EXPECT_EQ(PixelsOf(hot, other), PixelsOf(normal, other));
    }
}

}  // namespace
}  // namespace vesk::test
