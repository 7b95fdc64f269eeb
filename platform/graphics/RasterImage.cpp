#include "platform/graphics/RasterImage.h"

#include <algorithm>
#include <cstring>

namespace vesk {

void TRasterImage::SetSize(Integer w, Integer h, TPixel fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == FWidth && h == FHeight) return;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const Integer cw = std::min(w, FWidth), ch = std::min(h, FHeight);
    if (count > FPixels.capacity() || cw == 0 || ch == 0) {
        std::vector<TPixel> pixels(count, fill);
        // an empty side means nothing to keep (and no pixels to copy from or to)
        for (Integer y = 0; cw > 0 && y < ch; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), Scanline(y),
                        static_cast<size_t>(cw) * sizeof(TPixel));
        FPixels = std::move(pixels);
    } else {
        // In place, within the memory the image has: a window's buffer changes size while it is
        // being laid out, and a second buffer beside the first would only be garbage a moment later.
        // Narrower rows move towards the start, from the first row on; wider ones towards the
        // end, from the last row on, so that no row is overwritten before it has moved.
        if (count > FPixels.size()) FPixels.resize(count, fill);
        TPixel* bits = FPixels.data();
        const size_t oldStride = static_cast<size_t>(FWidth), stride = static_cast<size_t>(w);
        auto moveRow = [&](Integer y) {
            TPixel* to = bits + static_cast<size_t>(y) * stride;
            std::memmove(to, bits + static_cast<size_t>(y) * oldStride, static_cast<size_t>(cw) * sizeof(TPixel));
            std::fill(to + cw, to + w, fill);
        };
        if (w <= FWidth)
            for (Integer y = 0; y < ch; ++y) moveRow(y);
        else
            for (Integer y = ch - 1; y >= 0; --y) moveRow(y);
        std::fill(bits + static_cast<size_t>(ch) * stride, bits + count, fill);
        FPixels.resize(count);
    }
    FWidth = w;
    FHeight = h;
}

void TRasterImage::Fill(TPixel p) { std::fill(FPixels.begin(), FPixels.end(), p); }

void TRasterImage::Scroll(const TRect& area, Integer dx, Integer dy) {
    TRect src;
    if (!IntersectRect(src, area, BoundsRect())) return;
    TRect dst = src;
    dst.Offset(dx, dy);
    TRect clipped;  // where pixels land: inside the area
    // Pixels moved out of the area are lost, and the part uncovered behind them keeps its old
    // contents for the caller to repaint.
    if (!IntersectRect(clipped, dst, src)) return;
    const Integer w = clipped.Width();
    auto copyRow = [&](Integer y) {
        std::memmove(Scanline(y) + clipped.Left, Scanline(y - dy) + (clipped.Left - dx), static_cast<size_t>(w) * sizeof(TPixel));
    };
    // Moving down copies from the bottom row up, so no row is overwritten before it is read: with
    // 10 rows and dy 3, row 9 takes row 6 first. For dy 0 a row overlaps itself, which memmove
    // allows.
    if (dy > 0)
        for (Integer y = clipped.Bottom - 1; y >= clipped.Top; --y) copyRow(y);
    else
        for (Integer y = clipped.Top; y < clipped.Bottom; ++y) copyRow(y);
}

bool TRasterImage::HasAlpha() const {
    return std::any_of(FPixels.begin(), FPixels.end(), [](TPixel p) { return (p >> 24) != 0xFF; });
}

}  // namespace vesk
