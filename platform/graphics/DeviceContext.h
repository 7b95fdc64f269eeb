// The device context behind an HDC, and the raster primitives the canvas and the GDI-style
// routines share. Internal to platform/graphics.
#pragma once

#include <vector>

#include "platform/graphics/GdiUtils.h"

namespace vesk {

struct TDCState {
    Integer BkMode = OPAQUE;
    TColorRef BkColor = 0xFFFFFF;
    TColorRef TextColor = 0;
    HFONT Font = 0;
    bool HasClip = false;
    TRegion Clip;  // device pixels
    Integer MapMode = MM_TEXT;
    TPoint WindowOrg, ViewportOrg;
    TSize WindowExt{1, 1}, ViewportExt{1, 1};
    TColorRef PenColor = 0;
    TPenStyle PenStyle = psSolid;
    Integer PenWidth = 1;
    TPenMode PenMode = pmCopy;
    TColorRef BrushColor = 0xFFFFFF;
    TBrushStyle BrushStyle = bsSolid;
};

struct TDeviceContext {
    explicit TDeviceContext(TRasterImage* image) : Image(image) {}

    TRasterImage* Image;
    TDCState S;
    std::vector<TDCState> Saved;
    bool HasSystemClip = false;
    TRegion SystemClip;
    Integer BitsPerPixel = 32;
    bool TextBatch = false;  // texts share one painter until the context is deleted

    // Logical → device
    TPoint Map(TPoint p) const;
    TPoint Map(Integer x, Integer y) const { return Map(TPoint(x, y)); }
    TPoint Unmap(TPoint p) const;
    TRect MapRect(const TRect& r) const;  // normalised
    bool Mirrored() const;

    // The pixels drawing may touch, inside device rectangle r, as a region.
    TRegion Visible(const TRect& deviceRect) const;
    TRegion Visible() const;
    HFONT CurrentFont() const;
};

inline constexpr TPixel ToPixel(TColorRef c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline constexpr TColorRef FromPixel(TPixel p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

namespace raster {

// Fills logical rectangle r: a solid colour, or the DC's brush (hatches use the background mode).
void FillSolid(TDeviceContext& dc, const TRect& r, TColorRef color);
void FillBrush(TDeviceContext& dc, const TRect& r);
// Device-space fill of region pieces with a pen-mode operation.
void FillDevice(TDeviceContext& dc, const TRect& deviceRect, TColorRef color, TPenMode mode);
// A line from a to b (logical), b excluded, with the DC's pen.
void Line(TDeviceContext& dc, TPoint a, TPoint b, Integer& patternPos);
void Rectangle(TDeviceContext& dc, const TRect& r);
void Ellipse(TDeviceContext& dc, const TRect& r);
void Polygon(TDeviceContext& dc, const std::vector<TPoint>& points);
void InvertFocus(TDeviceContext& dc, const TRect& r);
// Copies src pixels (the rectangle from s0 to s1, signed: reversed corners mirror) into the
// device rectangle from d0 to d1, nearest neighbour. transparent: pixels of that colour are
// skipped; alpha: blend by the source alpha.
void Blit(TDeviceContext& dc, TPoint d0, TPoint d1, const TRasterImage& src, TPoint s0, TPoint s1, Cardinal rop,
          const TColorRef* transparent, bool alpha);
// An image drawn into a logical rectangle (mirrored with the DC).
void DrawImage(TDeviceContext& dc, const TRect& dest, const TRasterImage& src, const TRect& srcRect,
               const TColorRef* transparent, bool alpha);
// Text with its top-left at logical (x, y); see ExtTextOut.
void Text(TDeviceContext& dc, Integer x, Integer y, Integer options, const TRect* rect, const String& text,
          Integer underlineIndex = -1);

}  // namespace raster
}  // namespace vesk
