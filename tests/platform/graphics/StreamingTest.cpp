/*
 * Checks that graphics objects keep their state when properties are set by name as text and when a
 * component goes through a stream. The image list is written in binary, turned into text to see
 * which properties were stored, and then read into a second list. Drawing from that copy proves
 * that pixels and mask both survived.
 */
#include <gtest/gtest.h>

#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "tests/support/PixelProbe.h"

using namespace vesk;
using namespace vesk::test;

TEST(GraphicsStreaming, FontPropertiesByPathAndDefaults) {
    TFont font;
    SetPropValue(&font, "Style", "[fsBold,fsItalic]");
    SetPropValue(&font, "Name", "Tahoma");
    SetPropValue(&font, "Pitch", "fpFixed");
    EXPECT_EQ(font.GetStyle(), TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(font.GetPitch(), fpFixed);
    EXPECT_EQ(GetPropValue(&font, "Size"), "8");
    // Size can be read by name but is not stored, as it follows from the height.
    EXPECT_FALSE(IsStoredProp(&font, GetPropInfo(&font, "Size")));

    TPen pen;
    EXPECT_TRUE(IsDefaultPropValue(&pen, GetPropInfo(&pen, "Width")));
    pen.SetStyle(psDot);
    EXPECT_EQ(GetPropValue(&pen, "Style"), "psDot");
}

TEST(GraphicsStreaming, ImageListImagesSurviveAComponentStream) {
    TImageList source(nullptr, 4, 4);
    source.SetName("Images");
    TBitmap strip;
    Paint(strip, 8, 4, clOlive);
    strip.GetCanvas()->SetPixel(1, 1, clRed);
    // Column 5 lies in the second 4 x 4 image, at (1, 2) within it.
    strip.GetCanvas()->SetPixel(5, 2, clBlue);
    source.AddMasked(&strip, clOlive);
    source.SetDrawingStyle(dsSelected);

    TMemoryStream stream;
    stream.WriteComponent(&source);
    // Writing leaves the position at the end, so the stream is rewound here and again before
    // reading.
    stream.SetPosition(0);
    const String text = ObjectBinaryToText(String(reinterpret_cast<const char*>(stream.Memory()),
                                                  static_cast<size_t>(stream.GetSize())));
    EXPECT_NE(text.find("DrawingStyle = dsSelected"), String::npos) << text;
    EXPECT_NE(text.find("Bitmap = {"), String::npos) << text;
    // A property at its default is left out, so the reading side must start from the same default.
    EXPECT_EQ(text.find("Masked"), String::npos) << text;  // default, not written

    TImageList copy(nullptr, 4, 4);
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetDrawingStyle(), dsSelected);
    TBitmap target;
    Paint(target, 4, 4, clWhite);
    copy.Draw(target.GetCanvas(), 0, 0, 1, dsNormal, itImage);
    EXPECT_EQ(PixelAt(target, 1, 2), clBlue);
    // One of the 16 pixels is blue, and the other 15 stay white because the olive ones are still
    // masked.
    EXPECT_EQ(CountPixels(target, clWhite), 15);
}
