// TRasterImage: a 32-bit pixel buffer, the surface every canvas draws on.
//
// Pixels are 0xAARRGGBB words, row after row without padding; canvases keep alpha at 255, while
// images loaded from files may carry transparency. The layout is the one Qt's ARGB32 image uses,
// so platform/qt wraps a TRasterImage without copying (see platform/qt/QtImage.h), which is how
// a window shows its back buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

namespace vesk {

using TPixel = uint32_t;  // 0xAARRGGBB

class TRasterImage {
public:
    TRasterImage() = default;
    TRasterImage(Integer w, Integer h, TPixel fill = 0xFFFFFFFF) { SetSize(w, h, fill); }

    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // Resizes keeping the pixels that stay inside; new pixels take fill.
    void SetSize(Integer w, Integer h, TPixel fill = 0xFFFFFFFF);
    void Fill(TPixel p);

    TPixel* Bits() { return FPixels.data(); }
    const TPixel* Bits() const { return FPixels.data(); }
    TPixel* Scanline(Integer y) { return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth); }
    const TPixel* Scanline(Integer y) const { return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth); }
    Integer BytesPerLine() const { return FWidth * 4; }

    bool Inside(Integer x, Integer y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
    TPixel At(Integer x, Integer y) const { return FPixels[Index(x, y)]; }
    void Set(Integer x, Integer y, TPixel p) { FPixels[Index(x, y)] = p; }

    // Moves the pixels of r (clipped to the image) by dx, dy; what lands outside r is dropped and
    // the uncovered part keeps its old pixels. Window scrolling uses it.
    void Scroll(const TRect& r, Integer dx, Integer dy);
    // True when some pixel's alpha is below 255.
    bool HasAlpha() const;

    friend bool operator==(const TRasterImage&, const TRasterImage&) = default;

private:
    size_t Index(Integer x, Integer y) const { return static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x); }

    Integer FWidth = 0;
    Integer FHeight = 0;
    std::vector<TPixel> FPixels;
};

}  // namespace vesk
