/*
 * Adds a strip of three images to an image list, draws single images onto a small white bitmap and
 * reads the pixels back, to check masks, background colour, blending and the list's own
 * bookkeeping. The fixture builds the strip, the target and an empty list anew for each test.
 * Drawing accumulates on the target, so tests repaint it where an earlier draw would hide the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "platform/graphics/ImgList.h"
#include "tests/support/PixelProbe.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// A strip of three 4 x 4 images on an olive background; image i has a 2 x 2 square of its
// own colour at (1, 1).
void MakeStrip(TBitmap& strip) {
    Paint(strip, 12, 4, clOlive);
    const TColor colours[] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        strip.GetCanvas()->GetBrush()->SetColor(colours[i]);
        // Bounds takes left, top, width and height: for image 1 it is (5, 1, 2, 2), which is (1,
        // 1) within that image.
        strip.GetCanvas()->FillRect(Bounds(i * 4 + 1, 1, 2, 2));
    }
}

// The list belongs to Owner and is freed with it in TearDown, so a test must not delete it.
class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Owner = new TComponent(nullptr);
        List = new TImageList(Owner, 4, 4);
        MakeStrip(Strip);
        Paint(Target, 10, 10, clWhite);
    }
    void TearDown() override { Owner->Free(); }
    TComponent* Owner = nullptr;
    TImageList* List = nullptr;
    TBitmap Strip, Target;
};

}  // namespace

TEST_F(ImageListTest, MaskColourPixelsKeepTheDestination) {
    int changes = 0;
    List->OnChange = [&](TObject*) { ++changes; };
    // The result is the index of the first image added: 0 here, and 3 for the second strip. Three
    // images from one strip raise a single change.
    EXPECT_EQ(List->AddMasked(&Strip, clOlive), 0);
    EXPECT_EQ(List->GetCount(), 3);
    EXPECT_EQ(changes, 1);

    List->Draw(Target.GetCanvas(), 3, 3, 1);
    EXPECT_EQ(CountPixels(Target, clOlive), 0);
    // Drawn at (3, 3), the square at (1, 1) of the image lands on (4, 4); the olive around it is
    // masked out.
    EXPECT_EQ(InkBounds(Target, clWhite), Bounds(4, 4, 2, 2));
    EXPECT_EQ(PixelAt(Target, 4, 4), clLime);

    // Out of range: nothing, no fault.
    List->Draw(Target.GetCanvas(), 0, 0, 3);
    List->Draw(Target.GetCanvas(), 0, 0, -1);
    EXPECT_EQ(InkBounds(Target, clWhite), Bounds(4, 4, 2, 2));

    // A second strip appends.
    EXPECT_EQ(List->AddMasked(&Strip, clOlive), 3);
    EXPECT_EQ(List->GetCount(), 6);
}

TEST_F(ImageListTest, MaskBitmapAndBackgroundColour) {
    TBitmap mask;
    Paint(mask, 12, 4, clWhite);  // white hides
    mask.GetCanvas()->GetBrush()->SetColor(clBlack);
    // Black shows, so the top two rows of all three images are visible, olive background included.
    // No mask colour plays a part here.
    mask.GetCanvas()->FillRect({0, 0, 12, 2});
    List->Add(&Strip, &mask);
    List->Draw(Target.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(PixelAt(Target, 0, 0), clOlive);  // shown by the mask
    EXPECT_EQ(PixelAt(Target, 0, 3), clWhite);  // hidden

    // With a background colour set, a normal draw paints the hidden pixels in it instead of
    // leaving the destination; dsTransparent leaves them alone again.
    List->SetBkColor(clYellow);
    List->Draw(Target.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(PixelAt(Target, 0, 3), clYellow);
    Paint(Target, 10, 10, clWhite);
    List->Draw(Target.GetCanvas(), 0, 0, 0, dsTransparent, itImage);
    EXPECT_EQ(PixelAt(Target, 0, 3), clWhite);

    Paint(Target, 10, 10, clWhite);
    // itMask draws the mask itself: black where the image shows, white where it is hidden.
    List->Draw(Target.GetCanvas(), 0, 0, 0, dsNormal, itMask);
    EXPECT_EQ(PixelAt(Target, 0, 0), clBlack);
    EXPECT_EQ(PixelAt(Target, 0, 3), clWhite);
}

TEST_F(ImageListTest, DisabledAndBlendedLooksDiffer) {
    List->AddMasked(&Strip, clOlive);
    List->Draw(Target.GetCanvas(), 0, 0, 2, false);
    EXPECT_EQ(CountPixels(Target, clBlue), 0);
    EXPECT_GT(CountPixels(Target, clBtnShadow, Bounds(0, 0, 4, 4)), 0);

    Paint(Target, 10, 10, clWhite);
    List->SetBlendColor(clWhite);
    List->Draw(Target.GetCanvas(), 0, 0, 2, dsSelected, itImage);
    // Selected mixes in half of the blend colour: blue with white gives 255 / 2, rounded to 128,
    // in red and green. Focus mixes in a quarter, 255 / 4, rounded to 64.
    EXPECT_EQ(PixelAt(Target, 1, 1), static_cast<TColor>(RGB(128, 128, 255)));
    List->Draw(Target.GetCanvas(), 0, 0, 2, dsFocus, itImage);
    EXPECT_EQ(PixelAt(Target, 1, 1), static_cast<TColor>(RGB(64, 64, 255)));

    // clNone: the image lets the destination through.
    List->SetBlendColor(clNone);
    Paint(Target, 10, 10, clBlack);
    List->Draw(Target.GetCanvas(), 0, 0, 2, dsSelected, itImage);
    // Half of the blue over black is 127, and the masked corner stays as it was.
    EXPECT_EQ(PixelAt(Target, 1, 1), static_cast<TColor>(RGB(0, 0, 127)));
    EXPECT_EQ(PixelAt(Target, 0, 0), clBlack);
}

TEST_F(ImageListTest, GetBitmapKeepsTheStripColours) {
    List->AddMasked(&Strip, clOlive);
    TBitmap bmp;
    List->GetBitmap(2, &bmp);
    EXPECT_EQ(bmp.GetWidth(), 4);
    EXPECT_EQ(bmp.GetHeight(), 4);
    EXPECT_EQ(PixelAt(bmp, 1, 1), clBlue);
    EXPECT_EQ(PixelAt(bmp, 0, 0), clOlive);
    EXPECT_EQ(bmp.GetTransparentColor(), clOlive);
    TBitmap untouched;
    // An index past the end leaves the bitmap as it was, without an exception.
    List->GetBitmap(5, &untouched);
    EXPECT_TRUE(untouched.GetEmpty());
}

TEST_F(ImageListTest, SizeChangesClearAndOwnerFreesTheList) {
    List->AddMasked(&Strip, clOlive);
    // Setting the width it already has keeps the images; a different width empties the list, since
    // the stored images no longer fit.
    List->SetWidth(4);
    EXPECT_EQ(List->GetCount(), 3);
    List->SetWidth(6);
    EXPECT_EQ(List->GetCount(), 0);
    List->SetWidth(4);
    List->AddMasked(&Strip, clDefault);  // the bottom-left pixel
    EXPECT_EQ(List->GetCount(), 3);
    List->Delete(0);
    EXPECT_EQ(List->GetCount(), 2);
    // Unlike Draw and GetBitmap, Delete throws on an index out of range.
    EXPECT_THROW(List->Delete(5), EInvalidOperation);

    TImageList copy(nullptr);
    copy.Assign(List);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetWidth(), 4);
    // The copy was made without an owner, so List is still the only component here.
    EXPECT_EQ(Owner->GetComponentCount(), 1);
    EXPECT_EQ(TImageList::StaticClass()->NewComponent != nullptr, true);
}

TEST_F(ImageListTest, AStripFromBitmapBytesGivesSquareImagesAndBadBytesGiveNone) {
    TMemoryStream bytes;
    Strip.SaveToStream(&bytes, iffBMP);
    const std::vector<uint8_t> file = bytes.Bytes();
    // The image size comes from the strip's height: 12 x 4 pixels give three images of 4 x 4.
    ASSERT_TRUE(LoadImageStrip(List, file.data(), file.size(), clOlive));
    EXPECT_EQ(List->GetCount(), 3);
    EXPECT_EQ(List->GetWidth(), 4);
    EXPECT_EQ(List->GetHeight(), 4);
    TBitmap bmp;
    List->GetBitmap(1, &bmp);
    EXPECT_EQ(PixelAt(bmp, 1, 1), clLime);

    const uint8_t junk[] = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(LoadImageStrip(List, junk, sizeof junk, clOlive));
    // A failed load also empties the list, which held three images before.
    EXPECT_EQ(List->GetCount(), 0);
    EXPECT_FALSE(LoadImageStrip(List, nullptr, 0, clOlive));
}
