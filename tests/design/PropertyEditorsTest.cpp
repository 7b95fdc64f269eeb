// The grid's property editors as the property inspector uses them.
#include "design/GridPropertyEditors.h"
#include "design/StringPropertyEditors.h"
#include "design/VeskDBGridColumnsEditor.h"
#include "platform/design/DesignEditors.h"
#include "platform/graphics/ImgList.h"
#include "tests/design/DesignKit.h"

namespace vesk::test {
namespace {

// The editor the inspector shows for Prop of the selection.
template <typename T>
std::shared_ptr<T> EditorFor(const TDesignerSelections& Selection, IDesigner* Designer, const char* Prop) {
    std::shared_ptr<T> found;
    // Events are method properties, so they are added to the kinds searched.
    TPropKinds all = tkProperties;
    all += pkMethod;
    GetComponentProperties(Selection, all, Designer, [&](const IProperty& p) {
        // The result is null both when no property has this name and when its editor is of another
        // class, so a test's ASSERT_TRUE on it also checks the registration.
        if (p->GetName() == Prop) found = std::dynamic_pointer_cast<T>(p);
    });
    return found;
}

// Values stay in the order the editor reports them, so comparisons with this list check order as
// well as content.
std::vector<String> ValuesOf(TPropertyEditor* Editor) {
    std::vector<String> values;
    Editor->GetValues([&](const String& S) { values.push_back(S); });
    return values;
}

// Registrations is declared before F, so the editors are registered before the form is built and
// dropped only after it is gone.
class GridProperties : public ::testing::Test {
protected:
    TScopedRegistrations Registrations;
    TDesignedForm F;
};

TEST_F(GridProperties, ColumnsShowsItsTypeAndOpensTheColumnsEditor) {
    auto columns = EditorFor<TVeskDBGridColumnsProperty>({F.Grid}, F.Designer.get(), "Columns");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->GetValue(), "(TVeskDBGridColumns)");
    EXPECT_EQ(columns->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    columns->Edit();
    TVeskDBGridColumnsEditor* window = TVeskDBGridColumnsEditor::Find(F.Grid);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->GetVisible());
    window->Close();
    Application->ProcessMessages();
    EXPECT_FALSE(TVeskDBGridColumnsEditor::Find(F.Grid));
}

TEST_F(GridProperties, MasterGridNeverOffersAGridThatWouldCloseACycle) {
    // B is edited: A follows B, C follows A; D is free and E follows D.
    TVeskDBGrid* b = F.Grid;
    // The variable b is the form's first grid, whose component name is "Grid"; that name is what
    // the value lists show.
    TVeskDBGrid* a = F.AddGrid("A");
    TVeskDBGrid* c = F.AddGrid("C");
    F.AddGrid("D");
    TVeskDBGrid* e = F.AddGrid("E");
    a->SetMasterGrid(b);
    c->SetMasterGrid(a);
    e->SetMasterGrid(static_cast<TVeskDBGrid*>(F.Designer->GetComponent("D")));
    auto master = EditorFor<TVeskDBGridMasterGridProperty>({b}, F.Designer.get(), "MasterGrid");
    ASSERT_TRUE(master);
    // A reaches B directly and C reaches it through A, so both are left out along with B itself.
    EXPECT_EQ(ValuesOf(master.get()), (std::vector<String>{"D", "E"}));
    // For A, its own follower C is out, and so is A itself; B, D and E are fine.
    auto forA = EditorFor<TVeskDBGridMasterGridProperty>({a}, F.Designer.get(), "MasterGrid");
    // Having a master does not rule a grid out: E follows D, but that chain never comes to A.
    EXPECT_EQ(ValuesOf(forA.get()), (std::vector<String>{"Grid", "D", "E"}));
}

TEST_F(GridProperties, FieldNameListsSubFieldsAfterTheirParentAndLeavesAClosedDataSetClosed) {
    F.Grid->GetColumns()->Add();
    TVeskColumn* column = F.Grid->GetColumns()->GetColumn(0);
    const std::vector<String> expected{"ID", "NAME", "ADDRESS", "ADDRESS.STREET", "ADDRESS.CITY"};
    auto fieldName = EditorFor<TVeskDBGridFieldNameProperty>({column}, F.Designer.get(), "FieldName");
    ASSERT_TRUE(fieldName);
    EXPECT_EQ(fieldName->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList, paRevertable}));
    EXPECT_EQ(ValuesOf(fieldName.get()), expected);
    EXPECT_TRUE(F.DataSet->GetActive());

    // Closed: opened for the list without the grid hearing of it, then closed again.
    F.DataSet->Close();
    // Stands in for the grid as a listener on the same source and counts each change of the active
    // state it is told about.
    struct TCountingLink : TDataLink {
        int Changes = 0;
        void ActiveChanged() override { ++Changes; }
    } link;
    link.SetDataSource(F.Source);
    EXPECT_EQ(ValuesOf(fieldName.get()), expected);
    EXPECT_FALSE(F.DataSet->GetActive());
    EXPECT_EQ(link.Changes, 0);
    F.DataSet->Open();
    // If the editor had left the controls disabled, this Open would go unheard and the count would
    // still be 0.
    EXPECT_EQ(link.Changes, 1);  // the controls were enabled again
    link.SetDataSource(nullptr);

    // Without a data source there are no fields to list, and the editor gives an empty list
    // instead of failing.
    F.Grid->SetDataSource(nullptr);
    EXPECT_TRUE(ValuesOf(fieldName.get()).empty());
}

TEST_F(GridProperties, ImageIndexesComeFromTheRightListsWithIndicatorsBelowMinusOne) {
    auto* titleImages = new TImageList(F.Designer->GetRoot(), 16, 12);
    // A strip 32 wide is cut into images 16 wide, which gives the two title images counted below.
    TBitmap strip(32, 12);
    titleImages->Add(&strip, nullptr);
    ASSERT_EQ(titleImages->GetCount(), 2);
    F.Grid->SetTitleImages(titleImages);
    TVeskColumn* column = F.Grid->GetColumns()->Add();
    TVeskColumnTitle* title = column->GetTitle();
    const int indicators = F.Grid->GetIndicators()->GetCount();
    ASSERT_GT(indicators, 5);

    auto filler = EditorFor<TVeskDBGridImageIndexProperty>({F.Grid}, F.Designer.get(), "FillerIndex");
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paRevertable}));
    std::vector<String> expected{"0", "1"};
    // Indicator i is written as -i - 2: image 0 is -2 and image 5 is -7. Title images use 0 and
    // up, so -1 belongs to neither list.
    for (int i = 0; i < indicators; ++i) expected.push_back(IntToStr(-i - 2));
    EXPECT_EQ(ValuesOf(filler.get()), expected);

    auto image = EditorFor<TVeskDBGridImageIndexProperty>({title}, F.Designer.get(), "ImageIndex");
    // Unlike FillerIndex, a title's ImageIndex draws on the title images alone, so no negative
    // values are offered.
    EXPECT_EQ(ValuesOf(image.get()), (std::vector<String>{"0", "1"}));
    EXPECT_EQ(image->GetIndicators(), nullptr);
    auto marker = EditorFor<TVeskDBGridImageIndexProperty>({title}, F.Designer.get(), "MarkerIndex");
    EXPECT_EQ(marker->GetImageList(), F.Grid->GetMarkers());
    EXPECT_EQ(static_cast<int>(ValuesOf(marker.get()).size()), F.Grid->GetMarkers()->GetCount());

    // The editor made earlier sees the change, so it looks the list up on each call and does not
    // keep the one it started with.
    F.Grid->SetTitleImages(nullptr);
    EXPECT_TRUE(ValuesOf(image.get()).empty());
}

TEST_F(GridProperties, ImageIndexListRowsMakeRoomForTheLargerImage) {
    // No image is added: the room needed comes from the list's image size, not from its contents.
    auto* titleImages = new TImageList(F.Designer->GetRoot(), 24, 8);
    F.Grid->SetTitleImages(titleImages);
    auto filler = EditorFor<TVeskDBGridImageIndexProperty>({F.Grid}, F.Designer.get(), "FillerIndex");
    const TImageList* ind = F.Grid->GetIndicators();
    // The indicators have to be narrower than 24, or the title images would not decide the width
    // expected below.
    ASSERT_LT(ind->GetWidth(), 24);
    int width = 50, height = 5;
    filler->ListMeasureWidth("0", nullptr, width);
    filler->ListMeasureHeight("0", nullptr, height);
    // Width grows, as the image stands beside the text: 50 for the text, 24 for the image and 4
    // for margins.
    EXPECT_EQ(width, 50 + 24 + 4);
    EXPECT_EQ(height, std::max(8, ind->GetHeight()) + 4);
    // Height is a minimum and is not added up: a row already 40 high has room for the image and
    // stays at 40.
    height = 40;
    filler->ListMeasureHeight("0", nullptr, height);
    EXPECT_EQ(height, 40);

    // Without any list nothing changes.
    TVeskColumn* column = F.Grid->GetColumns()->Add();
    F.Grid->SetTitleImages(nullptr);
    auto image = EditorFor<TVeskDBGridImageIndexProperty>({column->GetTitle()}, F.Designer.get(), "ImageIndex");
    width = 50, height = 5;
    image->ListMeasureWidth("0", nullptr, width);
    image->ListMeasureHeight("0", nullptr, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 5);
}

// Pixels of two canvases agree inside R.
bool SamePixels(TCanvas* A, TCanvas* B, const TRect& R) {
    // Right and Bottom are exclusive, so a rectangle of the bitmap's full size stays within its
    // pixels.
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (A->GetPixel(x, y) != B->GetPixel(x, y)) return false;
    return true;
}

TEST_F(GridProperties, ImageIndexDrawsTheIndicatorImageBesideItsTextWhenTheRowIsHighEnough) {
    auto filler = EditorFor<TVeskDBGridImageIndexProperty>({F.Grid}, F.Designer.get(), "FillerIndex");
    TImageList* ind = F.Grid->GetIndicators();
    const int w = ind->GetWidth(), h = ind->GetHeight();
    // Both bitmaps start out white, so pixels that neither drawing touches compare equal.
    auto paper = [](int Width, int Height) {
        auto b = std::make_unique<TBitmap>(Width, Height);
        b->GetCanvas()->GetBrush()->SetColor(clWhite);
        b->GetCanvas()->FillRect(TRect{0, 0, Width, Height});
        return b;
    };
    // The default -7 is indicator image 5, centred vertically in a row 10 pixels higher than needed.
    const TRect row{0, 0, 120, h + 14};
    auto drawn = paper(120, h + 14);
    filler->ListDrawValue("-7", drawn->GetCanvas(), row, false);
    auto expected = paper(120, h + 14);
    // The image needs h + 4 and the row has h + 14. Half of the 10 left over is 5, which is added
    // to the top margin of 2.
    ind->Draw(expected->GetCanvas(), 2, 2 + 5, 5);
    // The text begins after the image and its margin of 2 on either side, hence w + 4.
    DefaultPropertyListDrawValue("-7", expected->GetCanvas(), TRect{w + 4, 0, 120, h + 14}, false);
    EXPECT_TRUE(SamePixels(drawn->GetCanvas(), expected->GetCanvas(), row));
    // The inspector's value cell draws the same.
    auto value = paper(120, h + 14);
    // PropDrawValue is given no text and draws the property's current value, here the grid's
    // default of -7.
    filler->PropDrawValue(value->GetCanvas(), row, false);
    EXPECT_TRUE(SamePixels(value->GetCanvas(), expected->GetCanvas(), row));

    // A row lower than the image + 4, or an index without an image: the text alone.
    struct {
        // The first row is one pixel short of h + 4. In the others the height is enough, but -99
        // lies past the last indicator, 5 has no title images to refer to, and x is not a number.
        const char* Value;
        int Height;
    } textOnly[] = {{"-7", h + 3}, {"-99", h + 14}, {"5", h + 14}, {"x", h + 14}};
    for (const auto& c : textOnly) {
        SCOPED_TRACE(c.Value);
        const TRect r{0, 0, 120, c.Height};
        auto got = paper(120, c.Height);
        filler->ListDrawValue(c.Value, got->GetCanvas(), r, false);
        auto plain = paper(120, c.Height);
        DefaultPropertyListDrawValue(c.Value, plain->GetCanvas(), r, false);
        EXPECT_TRUE(SamePixels(got->GetCanvas(), plain->GetCanvas(), r));
    }
}

TEST_F(GridProperties, StringAndHeaderEditorsOpenTheStringEditorInTheirMode) {
    TVeskColumn* column = F.Grid->GetColumns()->Add();
    column->GetTitle()->SetHeader("Group|Sub");
    F.Grid->SetHint("old");
    std::vector<std::pair<bool, String>> shown;
    bool accept = true;
    // The runner takes the place of the dialog. It changes Value even when it then refuses, so the
    // last check shows that the editor drops the edited text on Cancel.
    TRunStringEditor previous = SetStringEditorRunner([&](bool HeaderMode, String& Value) {
        shown.emplace_back(HeaderMode, Value);
        Value += "!";
        return accept;
    });
    auto hint = EditorFor<TVeskStringProperty>({F.Grid}, F.Designer.get(), "Hint");
    auto header = EditorFor<TVeskHeaderProperty>({column->GetTitle()}, F.Designer.get(), "Header");
    ASSERT_TRUE(hint && header);
    // A plain string's attributes with the "…" button.
    EXPECT_EQ(hint->GetAttributes(), (TPropertyAttributes{paMultiSelect, paRevertable, paDialog}));
    EXPECT_EQ(header->GetAttributes(), (TPropertyAttributes{paMultiSelect, paRevertable, paDialog}));
    hint->Edit();
    header->Edit();
    // The mode is false for a plain string and true for a header, and each call starts from the
    // property's current value.
    EXPECT_EQ(shown, (std::vector<std::pair<bool, String>>{{false, "old"}, {true, "Group|Sub"}}));
    EXPECT_EQ(F.Grid->GetHint(), "old!");
    EXPECT_EQ(column->GetTitle()->GetHeader(), "Group|Sub!");
    accept = false;  // Cancel keeps the value
    hint->Edit();
    EXPECT_EQ(F.Grid->GetHint(), "old!");
    // The replacement refers to this test's local variables, so the previous runner goes back
    // before they end.
    SetStringEditorRunner(previous);
}

}  // namespace
}  // namespace vesk::test
