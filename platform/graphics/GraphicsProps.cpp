// Published properties and enumeration names of the graphics classes, and the streamed form of
// an image list's images.
#include <cstring>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/graphics/ImgList.h"

namespace vesk {

// These tables give names without values, so a name stands for an enumerator by its position
// alone. A new enumerator needs its name at the same place in the list.
const TEnumInfo kFontStyleInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
const TEnumInfo kFontPitchInfo("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
const TEnumInfo kBrushStyleInfo("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                                "bsBDiagonal", "bsCross", "bsDiagCross"});
const TEnumInfo kPenStyleInfo("TPenStyle",
                              {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
const TEnumInfo kPenModeInfo("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                                          "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
                                          "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
const TEnumInfo kCanvasOrientationInfo("TCanvasOrientation", {"coLeftToRight", "coRightToLeft"});
const TEnumInfo kPixelFormatInfo("TPixelFormat", {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit",
                                                  "pf24bit", "pf32bit", "pfCustom"});
const TEnumInfo kTransparentModeInfo("TTransparentMode", {"tmAuto", "tmFixed"});
// The order here has to follow the declarations of TDrawingStyle and TImageType in ImgList.h.
const TEnumInfo kDrawingStyleInfo("TDrawingStyle", {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"});
const TEnumInfo kImageTypeInfo("TImageType", {"itImage", "itMask"});

VESK_PUBLISH(TFont) {
    Prop.Integer("Charset", &TFont::GetCharset, &TFont::SetCharset);
    Prop.Integer("Color", &TFont::GetColor, &TFont::SetColor);
    Prop.Integer("Height", &TFont::GetHeight, &TFont::SetHeight);
    Prop.Str("Name", &TFont::GetName, &TFont::SetName);
    Prop.Integer("Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
    Prop.Enum("Pitch", kFontPitchInfo, &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
    // Size is worked out from Height and the pixels per inch, so it is not stored; Height carries
    // the value. Storing both would let the rounding to whole points overwrite the exact height:
    // at 96 pixels per inch -12 reads as 9 points, but so does a height of -12.4 rounded, and not
    // each pixel height has a point size of its own.
    Prop.Integer("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    Prop.Set("Style", kFontStyleInfo, &TFont::GetStyle, &TFont::SetStyle).Default(TFontStyles());
}

VESK_PUBLISH(TBrush) {
    // Setting Color turns a clear brush solid, so whoever applies both values must apply Color
    // first for bsClear to survive.
    Prop.Integer("Color", &TBrush::GetColor, &TBrush::SetColor).Default(clWhite);
    Prop.Enum("Style", kBrushStyleInfo, &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
}

VESK_PUBLISH(TPen) {
    Prop.Integer("Color", &TPen::GetColor, &TPen::SetColor).Default(clBlack);
    Prop.Enum("Mode", kPenModeInfo, &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
    Prop.Enum("Style", kPenStyleInfo, &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
    Prop.Integer("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

// The defaults repeat the initial values of the fields in ImgList.h (clNone, dsNormal, 16,
// itImage, true). Change one side and the other has to follow, or a value left out as default
// would come back as something else.
VESK_PUBLISH(TCustomImageList) {
    Prop.Integer("BkColor", &TCustomImageList::GetBkColor, &TCustomImageList::SetBkColor).Default(clNone);
    Prop.Integer("BlendColor", &TCustomImageList::GetBlendColor, &TCustomImageList::SetBlendColor).Default(clNone);
    Prop.Enum("DrawingStyle", kDrawingStyleInfo, &TCustomImageList::GetDrawingStyle, &TCustomImageList::SetDrawingStyle)
        .Default(dsNormal);
    Prop.Integer("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight).Default(16);
    Prop.Enum("ImageType", kImageTypeInfo, &TCustomImageList::GetImageType, &TCustomImageList::SetImageType)
        .Default(itImage);
    Prop.Boolean("Masked", &TCustomImageList::GetMasked, &TCustomImageList::SetMasked).Default(true);
    Prop.Integer("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth).Default(16);
    Prop.Event("OnChange");
}

// --- Image list data -------------------------------------------------------------------------
// "VIL1", the image count (int32, little endian), then a PNG of the images side by side.
namespace {
// Four characters with no terminating zero, so it is compared by length and not as a C string.
constexpr char kImagesMagic[4] = {'V', 'I', 'L', '1'};
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // The last argument is false for an empty list, which has no strip to encode. Width and Height
    // must be in place before ReadImages runs: it checks the strip against them, and changing
    // either one afterwards clears the images.
    Filer->DefineBinaryProperty(
        "Bitmap", [this](TStream* s) { ReadImages(s); }, [this](TStream* s) { WriteImages(s); }, GetCount() > 0);
}

void TCustomImageList::WriteImages(TStream* stream) const {
    // Image i takes the columns from i * FWidth on: three 16 x 16 images make a 48 x 16 strip,
    // with the last one starting at column 32. The row copies rely on all the images being exactly
    // FWidth x FHeight, which Cut, ReadImages and the clearing in the size setters ensure.
    TRasterImage strip(FWidth * GetCount(), FHeight, 0);
    for (Integer i = 0; i < GetCount(); ++i) {
        const TRasterImage& img = FImages[static_cast<size_t>(i)].Pixels;
        for (Integer y = 0; y < FHeight; ++y)
            std::memcpy(strip.Scanline(y) + i * FWidth, img.Scanline(y), static_cast<size_t>(FWidth) * sizeof(TPixel));
    }
    // A fully hidden pixel keeps its colour only if the image carries alpha at all.
    const std::vector<uint8_t> png = backend::EncodeImage(strip, iffPNG);
    // The count is split by shifts, so the bytes come out the same whatever the byte order of the
    // machine: 300 is written as 2C 01 00 00.
    const uint32_t count = static_cast<uint32_t>(GetCount());
    const uint8_t header[8] = {uint8_t(kImagesMagic[0]), uint8_t(kImagesMagic[1]), uint8_t(kImagesMagic[2]),
                               uint8_t(kImagesMagic[3]), uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                               uint8_t(count >> 24)};
    stream->Write(header, sizeof header);
    stream->Write(png.data(), static_cast<int64_t>(png.size()));
}

// Replaces the images with those in the stream, using the current Width and Height as the cell
// size. Data that does not fit them raises EReadError.
void TCustomImageList::ReadImages(TStream* stream) {
    std::vector<uint8_t> data;
    uint8_t buf[16384];
    // The data carries no length of its own, so the stream is read until it gives nothing more; it
    // must hold nothing after the PNG.
    for (int64_t n; (n = stream->Read(buf, sizeof buf)) > 0;) data.insert(data.end(), buf, buf + n);
    // The length is tested first, so the magic and the four count bytes are known to be there when
    // they are read.
    if (data.size() < 8 || std::memcmp(data.data(), kImagesMagic, 4) != 0) throw EReadError("Invalid image list data");
    const uint32_t count = uint32_t(data[4]) | (uint32_t(data[5]) << 8) | (uint32_t(data[6]) << 16) | (uint32_t(data[7]) << 24);
    TRasterImage strip;
    // The width is compared in 64 bits because a damaged count times FWidth could overflow 32.
    // With 16-pixel images a count of 3 needs a strip exactly 48 wide. As FWidth is at least 1, a
    // count that passes is no larger than the strip's width, which bounds the loop below.
    if (!backend::DecodeImage(data.data() + 8, data.size() - 8, strip) || strip.Height() != FHeight ||
        int64_t(strip.Width()) != int64_t(count) * FWidth)
        throw EReadError("Invalid image list data");
    // The old images go only after all the checks, so a failed read leaves the list as it was.
    FImages.clear();
    for (uint32_t i = 0; i < count; ++i) {
        TImage img;
        img.Pixels.SetSize(FWidth, FHeight, 0);
        for (Integer y = 0; y < FHeight; ++y)
            std::memcpy(img.Pixels.Scanline(y), strip.Scanline(y) + i * FWidth, static_cast<size_t>(FWidth) * sizeof(TPixel));
        FImages.push_back(std::move(img));
    }
    // One notification for the whole list, not one for each image.
    Change();
}

}  // namespace vesk
