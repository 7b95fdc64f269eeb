/*
 * Checks that bitmaps keep their pixels through streams and files, that a picture holds its own
 * copy of a graphic, and that a raster image keeps what still fits after a resize. Most bitmap and
 * picture cases start from one small pattern and compare whole images, so a single lost or shifted
 * pixel fails them. The raster image case works below the bitmap, on raw pixel values, and tracks
 * by itself which part of the first pattern must have survived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/classes/Streams.h"
#include "platform/graphics/GdiUtils.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempDir.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// The marks at two opposite corners and the centre reveal a flipped or shifted image, and the
// unequal channels of RGB(1, 2, 3) a swap of red and blue. The odd width matters for BMP, whose
// rows are padded to four bytes.
void Pattern(TBitmap& bmp) {
    Paint(bmp, 7, 5, clOlive);
    bmp.GetCanvas()->SetPixel(0, 0, clRed);
    bmp.GetCanvas()->SetPixel(6, 4, static_cast<TColor>(RGB(1, 2, 3)));
    bmp.GetCanvas()->SetPixel(3, 2, clBlue);
}

}  // namespace

TEST(Bitmap, PngAndBmpRoundTripThroughAStream) {
    TBitmap original;
    Pattern(original);
    for (TImageFileFormat format : {iffPNG, iffBMP}) {
        SCOPED_TRACE(format == iffPNG ? "PNG" : "BMP");
        TMemoryStream stream;
        original.SaveToStream(&stream, format);
        ASSERT_GT(stream.GetSize(), 0);
        // Saving leaves the position behind the written bytes, so the load needs it back at the
        // start.
        stream.SetPosition(0);
        TBitmap copy;
        copy.LoadFromStream(&stream);
        EXPECT_EQ(copy.GetWidth(), 7);
        EXPECT_EQ(copy.GetHeight(), 5);
        EXPECT_EQ(copy.GetImage(), original.GetImage());
    }
}

TEST(Bitmap, FilesByExtensionAndBadData) {
    TBitmap bmp;
    Pattern(bmp);
    const TTempDir dir;
    const String bmpPath = dir.File("test.bmp");
    const String pngPath = dir.File("test.png");
    bmp.SaveToFile(bmpPath);
    bmp.SaveToFile(pngPath);
    {
        TFileStream f(bmpPath, fmOpenRead);
        char sig[2] = {};
        f.Read(sig, 2);
        EXPECT_EQ(String(sig, 2), "BM");
    }
    TPicture picture;
    picture.LoadFromFile(pngPath);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.GetGraphic()), nullptr);
    EXPECT_EQ(picture.GetWidth(), 7);
    EXPECT_EQ(picture.GetBitmap()->GetImage(), bmp.GetImage());

    // Neither file exists. The unknown extension is refused as a graphic, while the known one gets
    // as far as opening the file.
    EXPECT_THROW(picture.LoadFromFile(dir.File("picture.xyz")), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(dir.File("missing.png")), EFOpenError);
    // The right signature at the start means that the rest of the header has to be checked as
    // well.
    const char junk[] = "BM this is not a bitmap";
    EXPECT_THROW(bmp.LoadFromMemory(junk, sizeof junk), EInvalidGraphic);
    EXPECT_EQ(bmp.GetWidth(), 7);  // a failed load keeps the old pixels
}

TEST(Bitmap, SizeCanvasAndTransparentColour) {
    TBitmap bmp;
    EXPECT_TRUE(bmp.GetEmpty());
    EXPECT_EQ(bmp.GetTransparentColor(), clDefault);
    bmp.SetSize(4, 3);
    EXPECT_EQ(PixelAt(bmp, 3, 2), clWhite);  // new bitmaps are white
    // In a 4 x 3 bitmap this is the bottom-left pixel, the one tmAuto reads the transparent colour
    // from.
    bmp.GetCanvas()->SetPixel(0, 2, clTeal);
    EXPECT_EQ(bmp.GetTransparentMode(), tmAuto);
    EXPECT_EQ(bmp.GetTransparentColor(), clTeal);
    bmp.SetTransparentColor(clRed);
    EXPECT_EQ(bmp.GetTransparentMode(), tmFixed);
    EXPECT_EQ(bmp.GetTransparentColor(), clRed);
    // Going back to tmAuto drops the fixed red, and the corner pixel counts again.
    bmp.SetTransparentMode(tmAuto);
    EXPECT_EQ(bmp.GetTransparentColor(), clTeal);

    // Growing keeps the old pixels; the canvas keeps drawing on the resized bitmap.
    bmp.SetWidth(10);
    EXPECT_EQ(PixelAt(bmp, 0, 2), clTeal);
    bmp.GetCanvas()->GetBrush()->SetColor(clNavy);
    // Right and bottom are exclusive, so this fills columns 8 and 9, which exist only since the
    // bitmap grew.
    bmp.GetCanvas()->FillRect({8, 0, 10, 3});
    EXPECT_EQ(PixelAt(bmp, 9, 2), clNavy);
}

TEST(Picture, CopiesWhatItIsGivenAndReportsChanges) {
    TBitmap bmp;
    Pattern(bmp);
    bmp.SetTransparent(true);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.Assign(&bmp);
    EXPECT_EQ(changes, 1);
    ASSERT_NE(picture.GetGraphic(), &bmp);
    EXPECT_TRUE(picture.GetGraphic()->GetTransparent());
    bmp.GetCanvas()->SetPixel(0, 0, clLime);  // the picture has its own copy
    EXPECT_EQ(PixelAt(*picture.GetBitmap(), 0, 0), clRed);
    picture.GetBitmap()->GetCanvas()->SetPixel(1, 1, clLime);  // changes of the graphic reach the picture
    // Only a lower bound, as one drawing call may report more than one change.
    EXPECT_GE(changes, 2);

    TPicture other;
    other.Assign(&picture);
    EXPECT_EQ(other.GetBitmap()->GetImage(), picture.GetBitmap()->GetImage());
    other.Assign(nullptr);
    EXPECT_EQ(other.GetGraphic(), nullptr);
    EXPECT_EQ(other.GetWidth(), 0);

    TBitmap target;
    target.Assign(&picture);  // a picture assigns its graphic
    EXPECT_EQ(target.GetImage(), picture.GetBitmap()->GetImage());
}

// A resize keeps the pixels that stay inside and gives the others the fill, whether the image
// grows or shrinks in either direction, inside the memory it has or beyond it.
TEST(RasterImage, ResizingKeepsThePixelsThatStayInside) {
    // Each pixel encodes its own position: (3, 2) gives 0xFF000203. The largest, at (39, 29), is
    // 0xFF001D27, so no pattern pixel can be mistaken for the fill 0xFF123456.
    auto pixel = [](Integer x, Integer y) { return 0xFF000000u | static_cast<TPixel>(y * 256 + x); };
    struct Size {
        Integer W, H;
    } steps[] = {{30, 20}, {17, 20}, {17, 9}, {25, 9}, {25, 24}, {40, 12}, {8, 30}, {60, 50}, {0, 5}, {6, 4}};
    TRasterImage img(40, 30);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) img.Set(x, y, pixel(x, y));
    Integer keptW = 40, keptH = 30;  // the part of the first pattern still held
    for (const Size& s : steps) {
        img.SetSize(s.W, s.H, 0xFF123456u);
        // The kept part can only shrink. After 17 x 9 the step to 25 x 9 must show the fill in
        // columns 17 to 24, not old pixels left in memory; after 0 x 5 nothing is kept, and 6 x 4
        // is all fill.
        keptW = std::min(keptW, s.W);
        keptH = std::min(keptH, s.H);
        ASSERT_EQ(img.Width(), s.W);
        ASSERT_EQ(img.Height(), s.H);
        for (Integer y = 0; y < s.H; ++y)
            for (Integer x = 0; x < s.W; ++x) {
                const bool kept = x < keptW && y < keptH;
                ASSERT_EQ(img.At(x, y), kept ? pixel(x, y) : 0xFF123456u) << s.W << "x" << s.H << " at " << x << "," << y;
            }
    }
}
