// Check boxes and images of columns: check states, toggling, image indexes, the setters'
// limits.
#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {
namespace {

// Checks how a column picks an image from its field, as a check box state or as a plain index, and
// how toggling writes the other value back. The tests put text into the current record or use its
// stored values, then read the column's image index. A check box column without a field works on
// the row selection instead. The last test covers bitmaps from an image list and the settings that
// a check box rules out.
TEST(ColumnCheckBoxes, StatesAndTogglingFollowTheCheckBoxValues) {
    TGridFixture f(3);
    TVeskColumn* city = f.Grid->FindColumn("CITY");
    city->SetCheckBox(true);
    // Values holds the checked text, a semicolon and the unchecked text. Case is ignored, so "yes"
    // gives image 1 and "NO" gives 0, while text matching neither gives 2 and toggles to the
    // checked value. Without a semicolon the unchecked text is empty, so "On" toggles to "".
    struct Case {
        const char* Values;
        const char* Text;
        int Image;
        const char* AfterToggle;
    } cases[] = {
        {"Yes;No", "yes", 1, "No"},   {"Yes;No", "NO", 0, "Yes"}, {"Yes;No", "maybe", 2, "Yes"},
        {"On", "On", 1, ""},          {"On", "", 0, "On"},        {"On", "Off", 2, "On"},
    };
    TField* field = f.DataSet->FieldByName("CITY");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Values << " / " << c.Text);
        city->SetCheckBoxValues(c.Values);
        f.DataSet->Edit();
        field->SetAsString(c.Text);
        EXPECT_EQ(city->GetCheckBoxImageIndex(), c.Image);
        EXPECT_EQ(city->GetImageIndex(), c.Image);
        city->ToggleCheckBoxValue();
        EXPECT_EQ(field->GetAsString(), c.AfterToggle);
        // Drops the edit, so each case starts from the stored record.
        f.DataSet->Cancel();
    }
    city->SetCheckBoxValues("");
    EXPECT_EQ(city->GetCheckBoxValues(), TVeskColumn::DefaultCheckBoxValues());
    // A read-only column is not toggled.
    city->SetCheckBoxValues("Oslo;Rome");
    // The row holds "Oslo", the checked text here, so a toggle that got through would show as
    // "Rome".
    city->SetReadOnly(true);
    city->ToggleCheckBoxValue();
    EXPECT_EQ(field->GetAsString(), "Oslo");
}

TEST(ColumnCheckBoxes, WithoutAFieldTheyShowAndToggleTheRowSelection) {
    TGridFixture f(3);
    // The new column gets no field name, so there is no value to show or toggle.
    TVeskColumn* box = f.Grid->GetColumns()->Add();
    box->SetCheckBox(true);
    f.Pump();
    f.DataSet->SetRecNo(2);
    EXPECT_EQ(box->GetCheckBoxImageIndex(), 0);
    box->ToggleCheckBoxValue();
    EXPECT_TRUE(f.Grid->GetBookmarks()->GetCurrentRowSelected());
    EXPECT_EQ(box->GetCheckBoxImageIndex(), 1);
    box->ToggleCheckBoxValue();
    EXPECT_FALSE(f.Grid->GetBookmarks()->GetCurrentRowSelected());
}

// Only a decimal integer names an image; hexadecimal prefixes and blanks make no number.
TEST(ColumnImages, IndexIsTheFieldsDecimalValue) {
    TGridFixture f(1);
    TVeskColumn* city = f.Grid->FindColumn("CITY");
    TField* field = f.DataSet->FieldByName("CITY");
    // -1 stands for no number, while other negative values such as -2 pass through unchanged.
    const struct {
        const char* Text;
        int Index;
    } cases[] = {{"10", 10}, {"-2", -2}, {"$10", -1}, {"0x10", -1}, {"1e1", -1}, {"", -1}};
    f.DataSet->Edit();
    for (const auto& c : cases) {
        field->SetAsString(c.Text);
        EXPECT_EQ(city->GetImageIndex(), c.Index) << c.Text;
    }
    f.DataSet->Cancel();
}

TEST(ColumnImages, IndexesBitmapsAndSetterLimits) {
    TGridFixture f(2);
    TVeskColumn* id = f.Grid->FindColumn("ID");
    TVeskColumn* name = f.Grid->FindColumn("NAME");
    EXPECT_EQ(id->GetImageIndex(), 1);    // the integer value of the field
    EXPECT_EQ(name->GetImageIndex(), -1);  // not an integer
    // Receives the bitmap that GetImage makes, and so owns it; it stays null when there is no
    // image to give.
    std::unique_ptr<TBitmap> bmp;
    EXPECT_EQ(id->GetImage(0, bmp), nullptr);  // no image list
    TImageList images(nullptr, 4, 4);
    // A strip 8 pixels wide cut into images of 4 gives indexes 0 and 1, so 2 is out of range
    // below.
    TBitmap strip(8, 4);
    images.Add(&strip, nullptr);
    id->SetImages(&images);
    EXPECT_EQ(id->GetImage(2, bmp), nullptr);
    EXPECT_EQ(bmp, nullptr);
    TBitmap* one = id->GetImage(1, bmp);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetWidth(), 4);
    id->SetTransparentColor(clWhite);
    EXPECT_EQ(id->GetImage(1, bmp)->GetTransparentColor(), clWhite);
    EXPECT_NE(id->GetCheckBoxImage(bmp), nullptr);
    EXPECT_EQ(bmp->GetTransparentColor(), clWhite);
    // Check boxes keep their size: stretching becomes centring, before and after.
    id->SetImageDraw(idStretch);
    id->SetCheckBox(true);
    EXPECT_EQ(id->GetImageDraw(), idCenter);
    id->SetImageDraw(idTileGrid);
    EXPECT_EQ(id->GetImageDraw(), idCenter);
    // Only the stretching and tiling modes tried above turn into centring; this one is kept.
    id->SetImageDraw(idOpposite);
    EXPECT_EQ(id->GetImageDraw(), idOpposite);
    // No editor always shown while a column has a check box.
    f.Grid->SetOptions(f.Grid->GetOptions() + dgAlwaysShowEditor);
    EXPECT_FALSE(f.Grid->GetOptions().Contains(dgAlwaysShowEditor));
    id->SetCheckBox(false);
    f.Grid->SetOptions(f.Grid->GetOptions() + dgAlwaysShowEditor);
    // The option must really be on here, or the last check would pass without the check box having
    // removed it.
    ASSERT_TRUE(f.Grid->GetOptions().Contains(dgAlwaysShowEditor));
    id->SetCheckBox(true);
    EXPECT_FALSE(f.Grid->GetOptions().Contains(dgAlwaysShowEditor));
}

}  // namespace
}  // namespace vesk::test
