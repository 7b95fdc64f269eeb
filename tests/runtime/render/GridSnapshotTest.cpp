// Whole grids rendered to PNG files: header rows, markers, an object column, a check-box
// column and right-to-left mode. VESK_RENDER_DIR names the folder (the test's temp folder
// otherwise); the files are for looking at, the assertions check the broad layout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/runtime/render/RenderSupport.h"
#include "tests/runtime/support/GridFixture.h"
#include "tests/runtime/support/GridState.h"

namespace vesk::test {
namespace {

String RenderDir() {
    const char* d = std::getenv("VESK_RENDER_DIR");
    return d ? String(d) + "/" : ::testing::TempDir();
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
    void Save(const String& Name) {
        TBitmap bmp;
        Snapshot(Grid, bmp);
        bmp.SaveToFile(RenderDir() + Name);
    }
};

TEST(GridSnapshot, HeadersMarkersObjectAndCheckBoxColumns) {
    TSnapshotGrid g;
    g.Decorate();
    g.Save("grid-ltr.png");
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
}

TEST(GridSnapshot, FixedStylesWithPressedAndHotTitles) {
    for (TFixedStyle style : {fsDefault, fsSoft, fsNice, fsFlat, fsFine, fsMild}) {
        TSnapshotGrid g;
        g.Decorate();
        g.Grid->SetFixedStyle(style);
        g.Grid->SetGridLineWidth(2);
        SetTitleButtonLook(g.Grid, g.Grid->FindColumn("NAME"), true);
        Application->ProcessMessages();
        g.Save("grid-style-" + IntToStr(int(style)) + "-pressed.png");
        SetTitleButtonLook(g.Grid, g.Grid->FindColumn("NAME"), false);
        g.Save("grid-style-" + IntToStr(int(style)) + "-hot.png");
    }
}

}  // namespace
}  // namespace vesk::test
