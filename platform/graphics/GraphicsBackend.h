// What graphics asks of the display server: fonts and text, and image files. platform/qt
// implements it; nothing here names Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace vesk::backend {

struct TFontDesc {
    String Name;
    Integer Height = -11;   // as TFont: < 0 character height, > 0 cell height, pixels
    TFontStyles Style;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;
    Integer Orientation = 0;
    friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};

// The handle of a description; the same description always answers the same handle.
HFONT FontHandle(const TFontDesc& desc);
const TFontDesc& FontDescription(HFONT font);
TTextMetric FontMetrics(HFONT font);
// Advance width of text laid out on one line (right to left when rtl).
Integer TextWidth(HFONT font, const String& text, bool rtl = false);
// The family that the name resolves to ("MS Sans Serif" → the installed sans font).
String ResolvedFamily(const String& name, TFontPitch pitch);

// Draws text on image with its top-left at device (x, y), clipped to clip (device pixels;
// an empty region draws nothing). underlineIndex >= 0 underlines that byte's character.
// Texts drawn with the same batch (a paint context) share one painter on the image until
// EndTextBatch; any other text, or another image, ends the batch first.
void DrawText(TRasterImage& image, HFONT font, Integer x, Integer y, const String& text, TColorRef color,
              const TRegion& clip, bool rtl, Integer underlineIndex = -1, const void* batch = nullptr);
// Ends the batch (nullptr: whichever is open), before its image is freed or resized.
void EndTextBatch(const void* batch);
// How many painters text drawing has begun so far.
int64_t TextPaintersBegun();

// Image files: answers false when the data is not a readable BMP or PNG.
bool DecodeImage(const void* data, size_t size, TRasterImage& out);
std::vector<uint8_t> EncodeImage(const TRasterImage& image, TImageFileFormat format);

}  // namespace vesk::backend
