// Reading back what was painted: where the ink is, and how many pixels have a colour.
#pragma once

#include "platform/graphics/Graphics.h"

namespace vesk::test {

// The colour of a pixel as a plain TColor.
inline TColor PixelAt(const TBitmap& bmp, Integer x, Integer y) {
    const TPixel p = bmp.GetImage().At(x, y);
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// Bounding box of the pixels of area that are not the background colour; empty when none.
inline TRect InkBounds(const TBitmap& bmp, TColor background, TRect area = TRect(0, 0, 1 << 20, 1 << 20)) {
    IntersectRect(area, area, bmp.GetImage().BoundsRect());
    const TColor bg = static_cast<TColor>(ColorToRGB(background));
    TRect ink;
    for (Integer y = area.Top; y < area.Bottom; ++y)
        for (Integer x = area.Left; x < area.Right; ++x)
            if (PixelAt(bmp, x, y) != bg) UnionRect(ink, ink, {x, y, x + 1, y + 1});
    return ink;
}

inline Integer CountPixels(const TBitmap& bmp, TColor color, TRect area = TRect(0, 0, 1 << 20, 1 << 20)) {
    IntersectRect(area, area, bmp.GetImage().BoundsRect());
    const TColor c = static_cast<TColor>(ColorToRGB(color));
    Integer n = 0;
    for (Integer y = area.Top; y < area.Bottom; ++y)
        for (Integer x = area.Left; x < area.Right; ++x) n += PixelAt(bmp, x, y) == c;
    return n;
}

// A bitmap of the given size filled with a colour.
inline void Paint(TBitmap& bmp, Integer w, Integer h, TColor color) {
    bmp.SetSize(w, h);
    bmp.GetCanvas()->GetBrush()->SetColor(color);
    bmp.GetCanvas()->FillRect({0, 0, w, h});
}

}  // namespace vesk::test
