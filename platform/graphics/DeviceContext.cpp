// Device contexts: state, mapping and clipping, and the raster primitives.
//
// Every primitive maps its logical coordinates to device pixels (TDeviceContext::Map), cuts
// the device rectangle it touches to the visible pixels (ForEachVisible: the image, the
// system clip, the clip region) and writes pixels directly; only text goes to the backend.
//   FillSolid / FillBrush → FillDevice        Line → LineDevice → Plot (pen pattern, width)
//   Rectangle → FillDevice or LineDevice      Ellipse, Polygon → row spans → FillDevice
//   Blit (BitBlt, StretchBlt, DrawImage)      Text (ExtTextOut) → backend::DrawText
#include "platform/graphics/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/GraphicsBackend.h"

namespace vesk {

// --- Mapping and visibility ------------------------------------------------------------------
TPoint TDeviceContext::Map(TPoint p) const {
    // MM_TEXT maps one logical unit to one pixel, so just the origins are applied and the extents
    // are ignored.
    if (S.MapMode == MM_TEXT)
        return {p.X - S.WindowOrg.X + S.ViewportOrg.X, p.Y - S.WindowOrg.Y + S.ViewportOrg.Y};
    // The product is taken in 64 bits because coordinate times extent can pass 32 bits; the
    // division then drops the fraction. With a window extent of 100, a viewport extent of 200 and
    // both origins 0, logical 30 becomes pixel 60. A zero extent counts as 1 so that the division
    // is defined.
    const int64_t x = int64_t(p.X - S.WindowOrg.X) * S.ViewportExt.cx / (S.WindowExt.cx ? S.WindowExt.cx : 1);
    const int64_t y = int64_t(p.Y - S.WindowOrg.Y) * S.ViewportExt.cy / (S.WindowExt.cy ? S.WindowExt.cy : 1);
    return {static_cast<Integer>(x) + S.ViewportOrg.X, static_cast<Integer>(y) + S.ViewportOrg.Y};
}

// The inverse of Map, with the two extents trading places. A round trip is not exact when scaling
// down: with a window extent of 2 and a viewport extent of 1, logical 3 maps to pixel 1, which
// comes back as 2.
TPoint TDeviceContext::Unmap(TPoint p) const {
    if (S.MapMode == MM_TEXT)
        return {p.X - S.ViewportOrg.X + S.WindowOrg.X, p.Y - S.ViewportOrg.Y + S.WindowOrg.Y};
    const int64_t x = int64_t(p.X - S.ViewportOrg.X) * S.WindowExt.cx / (S.ViewportExt.cx ? S.ViewportExt.cx : 1);
    const int64_t y = int64_t(p.Y - S.ViewportOrg.Y) * S.WindowExt.cy / (S.ViewportExt.cy ? S.ViewportExt.cy : 1);
    return {static_cast<Integer>(x) + S.WindowOrg.X, static_cast<Integer>(y) + S.WindowOrg.Y};
}

// Maps two opposite corners and sorts them, because extents of opposite sign turn the axis round.
// With a viewport extent of -1, a window extent of 1 and a viewport origin of 100, the span 0 to
// 10 becomes 90 to 100. Callers can therefore rely on Left <= Right and Top <= Bottom.
TRect TDeviceContext::MapRect(const TRect& r) const {
    const TPoint a = Map(r.Left, r.Top), b = Map(r.Right, r.Bottom);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// True when the horizontal extents differ in sign, so that logical x grows towards the left of the
// device. Vertical flipping is not considered.
bool TDeviceContext::Mirrored() const {
    return S.MapMode != MM_TEXT && (int64_t(S.ViewportExt.cx) * S.WindowExt.cx < 0);
}

// The device pixels that may be drawn inside deviceRect, as a region. The system clip and the
// selected clip both have to allow a pixel; each counts only while its flag is set, so an empty
// clip with its flag set hides everything.
TRegion TDeviceContext::Visible(const TRect& deviceRect) const {
    TRect r;
    if (!IntersectRect(r, deviceRect, Image ? Image->BoundsRect() : TRect())) return {};
    TRegion v(r);
    if (HasSystemClip) v.Intersect(SystemClip);
    if (S.HasClip) v.Intersect(S.Clip);
    return v;
}

TRegion TDeviceContext::Visible() const { return Visible(Image ? Image->BoundsRect() : TRect()); }

HFONT TDeviceContext::CurrentFont() const {
    if (S.Font) return S.Font;
    // Made once, on the first call that finds no font selected, and shared by every context from
    // then on.
    static const HFONT defaultFont = TFont().GetHandle();
    return defaultFont;
}

namespace {

// Calls f with device rectangles that lie inside the image and the clips, so f can write to
// scanlines without its own bounds checks. No pixel is handed out twice, which the inverting and
// xor modes depend on: a second pass would undo the first.
template <typename F>
void ForEachVisible(const TDeviceContext& dc, const TRect& deviceRect, F&& f) {
    if (!dc.Image) return;
    TRect r;
    if (!IntersectRect(r, deviceRect, dc.Image->BoundsRect())) return;
    if (!dc.HasSystemClip && !dc.S.HasClip) {
        f(r);
        return;
    }
    // The rectangles of a region are disjoint, so the pieces cut from them are too; no region
    // has to be built for a single fill.
    TRect a, b;
    // The case without clips has returned above, so unequal flags mean that exactly one clip is
    // set and one pass over its rectangles is enough.
    if (dc.HasSystemClip != dc.S.HasClip) {
        const TRegion& clip = dc.HasSystemClip ? dc.SystemClip : dc.S.Clip;
        for (const TRect& c : clip.GetRects())
            if (IntersectRect(a, r, c)) f(a);
        return;
    }
    for (const TRect& c : dc.SystemClip.GetRects()) {
        if (!IntersectRect(a, r, c)) continue;
        for (const TRect& d : dc.S.Clip.GetRects())
            if (IntersectRect(b, a, d)) f(b);
    }
}

// Combines the destination pixel d with the pen pixel p bit by bit, on the 24 colour bits alone.
// With D = 0xFF0000 and P = 0x00FF00, pmMerge gives 0xFFFF00; applying pmXor twice with the same
// pen gives D back.
inline TPixel ApplyMode(TPixel d, TPixel p, TPenMode m) {
    const uint32_t D = d & 0xFFFFFF, P = p & 0xFFFFFF;
    uint32_t r;
    switch (m) {
        case pmBlack: r = 0; break;
        case pmWhite: r = 0xFFFFFF; break;
        case pmNop: r = D; break;
        case pmNot: r = ~D; break;
        case pmCopy: r = P; break;
        case pmNotCopy: r = ~P; break;
        case pmMergePenNot: r = P | ~D; break;
        case pmMaskPenNot: r = P & ~D; break;
        case pmMergeNotPen: r = ~P | D; break;
        case pmMaskNotPen: r = ~P & D; break;
        case pmMerge: r = P | D; break;
        case pmNotMerge: r = ~(P | D); break;
        case pmMask: r = P & D; break;
        case pmNotMask: r = ~(P & D); break;
        case pmXor: r = P ^ D; break;
        case pmNotXor: r = ~(P ^ D); break;
        default: r = P; break;
    }
    // The complements above also set the top byte, so it is masked off and replaced by full
    // opacity.
    return 0xFF000000u | (r & 0xFFFFFF);
}

// Tells whether a device pixel lies on a hatch line; the lines repeat every 8 pixels. The pattern
// is tied to device coordinates rather than to the filled rectangle, so neighbouring fills and
// partial repaints line up. For bsFDiagonal the pixels (8, 0) and (9, 1) are both on, since x - y
// is 8 in both.
bool HatchAt(TBrushStyle s, Integer x, Integer y) {
    switch (s) {
        case bsHorizontal: return (y & 7) == 0;
        case bsVertical: return (x & 7) == 0;
        case bsFDiagonal: return ((x - y) & 7) == 0;
        case bsBDiagonal: return ((x + y) & 7) == 0;
        case bsCross: return (x & 7) == 0 || (y & 7) == 0;
        case bsDiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
        default: return true;
    }
}

// Fills with the current brush. Between hatch lines the background colour is painted in OPAQUE
// mode, and the old pixels stay otherwise. The pen mode plays no part: brushes always overwrite.
void FillBrushDevice(TDeviceContext& dc, const TRect& deviceRect) {
    const TDCState& s = dc.S;
    if (s.BrushStyle == bsClear) return;
    if (s.BrushStyle == bsSolid) {
        raster::FillDevice(dc, deviceRect, s.BrushColor, pmCopy);
        return;
    }
    const TPixel fg = ToPixel(s.BrushColor), bg = ToPixel(s.BkColor);
    const bool opaque = s.BkMode == OPAQUE;
    ForEachVisible(dc, deviceRect, [&](const TRect& r) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            TPixel* row = dc.Image->Scanline(y);
            for (Integer x = r.Left; x < r.Right; ++x) {
                if (HatchAt(s.BrushStyle, x, y)) row[x] = fg;
                else if (opaque) row[x] = bg;
            }
        }
    });
}

// The on/off runs of a styled cosmetic pen.
const std::vector<Integer>& PenPattern(TPenStyle s) {
    // Lengths in pixels, starting with a drawn run and alternating with gaps. Each list has an
    // even number of entries, so a repeat begins with a drawn run again; an odd count would join
    // two of them. An empty list means a line without gaps.
    static const std::vector<Integer> solid{}, dash{6, 2}, dot{1, 1}, dashDot{6, 2, 1, 2}, dashDotDot{6, 2, 1, 2, 1, 2};
    switch (s) {
        case psDash: return dash;
        case psDot: return dot;
        case psDashDot: return dashDot;
        case psDashDotDot: return dashDotDot;
        default: return solid;
    }
}

// Finds the run that contains pos by taking the run lengths off one after another. For dashDot the
// total is 11, so pos 19 becomes 8; less 6 and less 2 leaves 0, which falls in the third run, a
// drawn one. isGap is the opposite of the result.
bool PatternOn(const std::vector<Integer>& pattern, Integer pos, bool& isGap) {
    isGap = false;
    // This also keeps the modulo below from dividing by a total of zero.
    if (pattern.empty()) return true;
    Integer total = 0;
    for (Integer n : pattern) total += n;
    Integer p = pos % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i]) {
            isGap = (i % 2) == 1;
            return !isGap;
        }
        p -= pattern[i];
    }
    return true;
}

// Draws one point of a line. The caller must have checked that the context has an image, as
// LineDevice does, because the thin path uses it directly.
void Plot(TDeviceContext& dc, Integer x, Integer y, Integer& patternPos) {
    const TDCState& s = dc.S;
    const Integer w = std::max(1, s.PenWidth);
    // A wide pen stamps a square around the point and ignores the dash pattern, leaving patternPos
    // as it was. Width 3 at x = 10 covers 9 to 11; width 2 covers 9 and 10.
    if (w > 1) {
        const TRect sq = Bounds(x - w / 2, y - w / 2, w, w);
        raster::FillDevice(dc, sq, s.PenColor, s.PenMode);
        return;
    }
    bool gap;
    // The position advances before the clip checks, so hidden pixels count too and a partly
    // repainted line keeps its dashes in the same places.
    const bool on = PatternOn(PenPattern(s.PenStyle), patternPos++, gap);
    if (!on && s.BkMode != OPAQUE) return;
    const TColorRef c = on ? s.PenColor : s.BkColor;
    if (!dc.Image->Inside(x, y)) return;
    if ((dc.HasSystemClip && !dc.SystemClip.Contains(x, y)) || (dc.S.HasClip && !dc.S.Clip.Contains(x, y))) return;
    // Gap pixels in OPAQUE mode are plain background and are copied, whatever the pen mode is.
    dc.Image->Set(x, y, ApplyMode(dc.Image->At(x, y), ToPixel(c), on ? s.PenMode : pmCopy));
}

// Bresenham from a to b in device pixels, b excluded.
void LineDevice(TDeviceContext& dc, TPoint a, TPoint b, Integer& patternPos) {
    if (dc.S.PenStyle == psClear || dc.S.PenWidth < 0 || !dc.Image) return;
    Integer x = a.X, y = a.Y;
    const Integer dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const Integer sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    // From (0, 0) to (4, 2), dx is 4, dy is -2 and err starts at 2. The points plotted are (0, 0),
    // (1, 1), (2, 1) and (3, 2). Leaving the end out lets joined segments that share patternPos
    // draw their common corner once; a line whose ends are equal draws nothing.
    Integer err = dx + dy;
    while (x != b.X || y != b.Y) {
        Plot(dc, x, y, patternPos);
        const Integer e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// pmNop counts as no pen as well, since it would leave every pixel as it is. Shapes then take
// their path without an outline.
bool PenVisible(const TDeviceContext& dc) { return dc.S.PenStyle != psClear && dc.S.PenMode != pmNop; }

// Spans [first, last] of the pixels whose centres lie inside the ellipse of device rect r.
struct TRowSpan {
    // The defaults describe an empty span: Has is false for every x, and R < L marks the row as
    // having nothing to draw.
    Integer L = 0, R = -1;
    bool Has(Integer x) const { return x >= L && x <= R; }
};

// Returns one span per row of r, the first for r.Top. For a 4 by 4 rectangle at the origin, row 0
// is 0.75 of the radius from the centre, half is about 1.32 and the span is columns 1 to 2; the
// rows then run 1..2, 0..3, 0..3, 1..2.
std::vector<TRowSpan> EllipseSpans(const TRect& r) {
    std::vector<TRowSpan> rows(static_cast<size_t>(std::max(0, r.Height())));
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    if (rx <= 0 || ry <= 0) return rows;
    for (Integer y = r.Top; y < r.Bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (std::abs(dy) >= 1) continue;
        const double half = rx * std::sqrt(1 - dy * dy);
        TRowSpan s{static_cast<Integer>(std::ceil(cx - half - 0.5)), static_cast<Integer>(std::floor(cx + half - 0.5))};
        s.L = std::max(s.L, r.Left);
        s.R = std::min(s.R, r.Right - 1);
        // Near the tips of a narrow ellipse no pixel centre may lie inside. For 2 by 40 the top
        // row gives L = 1 and R = 0, and the row falls back to column 1.
        if (s.R < s.L) {  // keep thin ellipses connected
            s.L = s.R = static_cast<Integer>(std::floor(cx));
        }
        rows[static_cast<size_t>(y - r.Top)] = s;
    }
    return rows;
}

}  // namespace

// --- Raster primitives -----------------------------------------------------------------------
namespace raster {

// The base of the solid fills, in device pixels. Rectangle, Ellipse and wide pens also pass it a
// pen mode, which is then applied to each pixel against what is already there.
void FillDevice(TDeviceContext& dc, const TRect& deviceRect, TColorRef color, TPenMode mode) {
    const TPixel p = ToPixel(color);
    ForEachVisible(dc, deviceRect, [&](const TRect& r) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            TPixel* row = dc.Image->Scanline(y);
            // A copy does not need the old pixels, so the row is filled in one go.
            if (mode == pmCopy) std::fill(row + r.Left, row + r.Right, p);
            else
                for (Integer x = r.Left; x < r.Right; ++x) row[x] = ApplyMode(row[x], p, mode);
        }
    });
}

void FillSolid(TDeviceContext& dc, const TRect& r, TColorRef color) { FillDevice(dc, dc.MapRect(r), color, pmCopy); }

void FillBrush(TDeviceContext& dc, const TRect& r) { FillBrushDevice(dc, dc.MapRect(r)); }

// patternPos belongs to the caller and is moved on, so several calls in a row can continue one
// dash pattern.
void Line(TDeviceContext& dc, TPoint a, TPoint b, Integer& patternPos) { LineDevice(dc, dc.Map(a), dc.Map(b), patternPos); }

void Rectangle(TDeviceContext& dc, const TRect& logical) {
    const TRect r = dc.MapRect(logical);
    if (r.IsEmpty()) return;
    // Without a visible pen the fill stops one pixel short at the right and bottom: a 10 by 10
    // rectangle fills 9 by 9 pixels.
    if (!PenVisible(dc)) {
        FillBrushDevice(dc, {r.Left, r.Top, r.Right - 1, r.Bottom - 1});
        return;
    }
    const Integer w = std::max(1, dc.S.PenWidth);
    // The brush stays inside the frame, so a pen mode such as pmXor combines with the pixels that
    // were there before and not with the fresh fill.
    FillBrushDevice(dc, {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w});
    const TDCState& s = dc.S;
    if (s.PenStyle == psSolid || s.PenStyle == psInsideFrame || w > 1) {
        // Top and bottom bars take the full width and the side bars fit between them, so corners
        // are not painted twice. For 10 by 10 with width 2 the left bar covers rows 2 to 7. The
        // min and max calls keep bars from overlapping when the pen is thicker than half the
        // rectangle: at height 3 the bottom bar is just row 2.
        FillDevice(dc, {r.Left, r.Top, r.Right, std::min(r.Bottom, r.Top + w)}, s.PenColor, s.PenMode);
        if (r.Height() > w) FillDevice(dc, {r.Left, std::max(r.Top + w, r.Bottom - w), r.Right, r.Bottom}, s.PenColor, s.PenMode);
        FillDevice(dc, {r.Left, r.Top + w, std::min(r.Right, r.Left + w), r.Bottom - w}, s.PenColor, s.PenMode);
        if (r.Width() > w) FillDevice(dc, {std::max(r.Left + w, r.Right - w), r.Top + w, r.Right, r.Bottom - w}, s.PenColor, s.PenMode);
        return;
    }
    // Thin styled pens walk the corners clockwise with one running position, so dashes carry on
    // round the corners. The corner points use Right - 1 and Bottom - 1 because the rectangle
    // excludes its right and bottom edges.
    Integer pos = 0;
    const TPoint p[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    for (int i = 0; i < 4; ++i) LineDevice(dc, p[i], p[(i + 1) % 4], pos);
}

// Splits each row into runs of outline and interior and paints a run at a time. In a 4 by 4
// ellipse row 1 becomes outline at column 0, brush at 1 and 2, and outline at 3. No pixel gets
// both pen and brush.
void Ellipse(TDeviceContext& dc, const TRect& logical) {
    const TRect r = dc.MapRect(logical);
    if (r.IsEmpty()) return;
    const std::vector<TRowSpan> rows = EllipseSpans(r);
    const bool pen = PenVisible(dc);
    const size_t n = rows.size();
    for (size_t i = 0; i < n; ++i) {
        const TRowSpan& s = rows[i];
        if (s.R < s.L) continue;
        const Integer y = r.Top + static_cast<Integer>(i);
        if (!pen) {
            FillBrushDevice(dc, {s.L, y, s.R + 1, y + 1});
            continue;
        }
        // The rows beyond the first and last are empty spans, which makes all pixels of the top
        // and bottom rows outline.
        const TRowSpan up = i > 0 ? rows[i - 1] : TRowSpan{};
        const TRowSpan down = i + 1 < n ? rows[i + 1] : TRowSpan{};
        // A pixel is on the outline when a 4-neighbour lies outside the ellipse.
        Integer runStart = s.L;
        // The first pixel of a span is always outline, so the first run starts as one.
        bool runOutline = true;
        auto flush = [&](Integer end) {
            if (end <= runStart) return;
            if (runOutline) FillDevice(dc, {runStart, y, end, y + 1}, dc.S.PenColor, dc.S.PenMode);
            else FillBrushDevice(dc, {runStart, y, end, y + 1});
        };
        for (Integer x = s.L; x <= s.R; ++x) {
            const bool outline = x == s.L || x == s.R || !up.Has(x) || !down.Has(x);
            if (outline != runOutline) {
                flush(x);
                runStart = x;
                runOutline = outline;
            }
        }
        // The loop flushes only when the kind changes, so the last run is still open here.
        flush(s.R + 1);
    }
}

// Fills by the even-odd rule, then draws the closed outline over it. The last point joins the
// first without being repeated in the list. Two points give a line there and back, with no fill.
void Polygon(TDeviceContext& dc, const std::vector<TPoint>& points) {
    if (points.size() < 2) return;
    std::vector<TPoint> d;
    d.reserve(points.size());
    for (const TPoint& p : points) d.push_back(dc.Map(p));
    if (dc.S.BrushStyle != bsClear && d.size() >= 3) {
        Integer top = d[0].Y, bottom = d[0].Y;
        for (const TPoint& p : d) {
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        std::vector<double> xs;
        for (Integer y = top; y < bottom; ++y) {
            // Rows are tested at their centre. Vertices have whole coordinates, so sy never meets
            // one.
            const double sy = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < d.size(); ++i) {
                const TPoint a = d[i], b = d[(i + 1) % d.size()];
                // Only edges with an end on each side of sy are kept. This drops horizontal edges,
                // so the division below never has a zero divisor, and a closed outline gives an
                // even number of crossings to pair up.
                if ((a.Y <= sy) == (b.Y <= sy)) continue;
                xs.push_back(a.X + (sy - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // A pixel belongs to the span when its centre is at or right of the left crossing
                // and left of the right one. Crossings at 2.5 and 5.5 fill columns 2 to 4, so
                // polygons that share an edge neither overlap nor leave a gap there.
                const Integer x0 = static_cast<Integer>(std::ceil(xs[k] - 0.5));
                const Integer x1 = static_cast<Integer>(std::ceil(xs[k + 1] - 0.5));
                if (x1 > x0) FillBrushDevice(dc, {x0, y, x1, y + 1});
            }
        }
    }
    Integer pos = 0;
    for (size_t i = 0; i < d.size(); ++i) LineDevice(dc, d[i], d[(i + 1) % d.size()], pos);
}

// Inverts every second pixel along the rectangle's border. Drawing the same rectangle again
// restores the image, which holds only if each pixel is flipped once per call: hence the side
// pieces leave out the corners, and one-pixel heights and widths skip the opposite side.
void InvertFocus(TDeviceContext& dc, const TRect& logical) {
    const TRect r = dc.MapRect(logical);
    if (r.IsEmpty()) return;
    auto invert = [&](const TRect& side) {
        ForEachVisible(dc, side, [&](const TRect& piece) {
            for (Integer y = piece.Top; y < piece.Bottom; ++y) {
                TPixel* row = dc.Image->Scanline(y);
                for (Integer x = piece.Left; x < piece.Right; ++x)
                    if (((x + y) & 1) == 0) row[x] ^= 0x00FFFFFF;
            }
        });
    };
    invert({r.Left, r.Top, r.Right, r.Top + 1});
    if (r.Height() > 1) invert({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    invert({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    if (r.Width() > 1) invert({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
}

// Copies the source area from s0 to s1 onto the destination area from d0 to d1, all in device
// pixels of their own images. The corners may come in either order; a reversed pair mirrors the
// picture. Scaling takes the nearest source pixel, without smoothing.
void Blit(TDeviceContext& dc, TPoint d0, TPoint d1, const TRasterImage& src, TPoint s0, TPoint s1, Cardinal rop,
          const TColorRef* transparent, bool alpha) {
    if (!dc.Image || d0.X == d1.X || d0.Y == d1.Y) return;
    const TRect dest{std::min(d0.X, d1.X), std::min(d0.Y, d1.Y), std::max(d0.X, d1.X), std::max(d0.Y, d1.Y)};
    // Destination sizes are doubled so that the centre of a pixel, x + 1/2, can be written as the
    // whole number 2x + 1. Stretching 2 columns to 4 gives dw = 8, and the source columns come out
    // as 2/8, 6/8, 10/8 and 14/8, that is 0, 0, 1, 1.
    const int64_t dw = 2 * int64_t(d1.X - d0.X), dh = 2 * int64_t(d1.Y - d0.Y);
    const int64_t sw = s1.X - s0.X, sh = s1.Y - s0.Y;
    // Plain division rounds towards zero, which is wrong for mirrored sources. With s0.X = 4, s1.X
    // = 0 and four destination columns, the first offset is -4/8; it must become -1 to read column
    // 3, not 0, which would read column 4 outside the area.
    auto floorDiv = [](int64_t a, int64_t b) {
        int64_t q = a / b;
        if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
        return q;
    };
    // A copy from the image onto itself must read the pixels as they were.
    const bool same = &src == dc.Image;
    const TRasterImage copy = same ? src : TRasterImage();
    const TRasterImage& from = same ? copy : src;
    const TPixel key = transparent ? (ToPixel(*transparent) & 0xFFFFFF) : 0;
    ForEachVisible(dc, dest, [&](const TRect& r) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            const int64_t syy = s0.Y + floorDiv((2 * int64_t(y - d0.Y) + 1) * sh, dh);
            // Destination pixels whose source lies outside the image are left as they are; the
            // same holds for columns below.
            if (syy < 0 || syy >= from.Height()) continue;
            const TPixel* srow = from.Scanline(static_cast<Integer>(syy));
            TPixel* drow = dc.Image->Scanline(y);
            for (Integer x = r.Left; x < r.Right; ++x) {
                const int64_t sxx = s0.X + floorDiv((2 * int64_t(x - d0.X) + 1) * sw, dw);
                if (sxx < 0 || sxx >= from.Width()) continue;
                const TPixel sp = srow[sxx];
                if (transparent && (sp & 0xFFFFFF) == key) continue;
                TPixel& dp = drow[x];
                if (alpha) {
                    // Alpha 0 leaves the destination alone, 1 to 254 blend and ignore rop, and 255
                    // goes on to the rop as an opaque pixel.
                    const uint32_t a = sp >> 24;
                    if (a == 0) continue;
                    if (a < 255) {
                        auto mix = [&](int shift) {
                            const uint32_t s = (sp >> shift) & 0xFF, d = (dp >> shift) & 0xFF;
                            // The source colour is weighted here, so its channels must not be
                            // premultiplied. Adding 127 rounds to the nearest value: s = 200, d =
                            // 100 and a = 128 give 38427 / 255 = 150.
                            return ((s * a + d * (255 - a) + 127) / 255) << shift;
                        };
                        dp = 0xFF000000u | mix(16) | mix(8) | mix(0);
                        continue;
                    }
                }
                switch (rop) {
                    case SRCPAINT: dp = 0xFF000000u | dp | sp; break;
                    case SRCAND: dp = 0xFF000000u | (dp & sp); break;
                    case SRCINVERT: dp = 0xFF000000u | ((dp ^ sp) & 0xFFFFFF); break;
                    case NOTSRCCOPY: dp = 0xFF000000u | (~sp & 0xFFFFFF); break;
                    case DSTINVERT: dp = 0xFF000000u | (~dp & 0xFFFFFF); break;
                    case BLACKNESS: dp = 0xFF000000u; break;
                    case WHITENESS: dp = 0xFFFFFFFFu; break;
                    default: dp = 0xFF000000u | sp; break;
                }
            }
        }
    });
}

// The corners are mapped one by one instead of with MapRect, which would sort them and lose the
// mirroring. srcRect is in pixels of src and is not mapped.
void DrawImage(TDeviceContext& dc, const TRect& dest, const TRasterImage& src, const TRect& srcRect,
               const TColorRef* transparent, bool alpha) {
    Blit(dc, dc.Map(dest.Left, dest.Top), dc.Map(dest.Right, dest.Bottom), src, srcRect.TopLeft(), srcRect.BottomRight(),
         SRCCOPY, transparent, alpha);
}

void Text(TDeviceContext& dc, Integer x, Integer y, Integer options, const TRect* rect, const String& text,
          Integer underlineIndex) {
    if (!dc.Image) return;
    const HFONT font = dc.CurrentFont();
    const bool rtl = (options & ETO_RTLREADING) != 0;
    // This comes before the test for empty text, so an empty string with ETO_OPAQUE still clears
    // the rectangle.
    if ((options & ETO_OPAQUE) && rect) FillDevice(dc, dc.MapRect(*rect), dc.S.BkColor, pmCopy);
    if (text.empty()) return;
    const Integer w = backend::TextWidth(font, text, rtl);
    const Integer h = backend::FontMetrics(font).tmHeight;
    // The text occupies its logical box; on a mirrored surface the glyphs themselves are not
    // mirrored, they start at the box's device left.
    const TRect box = dc.MapRect({x, y, x + w, y + h});
    const bool clipped = (options & ETO_CLIPPED) && rect;
    const TRect clipDevice = clipped ? dc.MapRect(*rect) : dc.Image->BoundsRect();
    // The text's own box is filled only without ETO_OPAQUE, and it is cut to the clip rectangle so
    // that the background does not spill past clipped text.
    if (!(options & ETO_OPAQUE) && dc.S.BkMode == OPAQUE) {
        TRect fill;
        if (IntersectRect(fill, box, clipDevice)) FillDevice(dc, fill, dc.S.BkColor, pmCopy);
    }
    // The backend draws into the image itself, past ForEachVisible, so it is given the visible
    // region to keep to.
    const TRegion visible = dc.Visible(clipDevice);
    if (visible.IsEmpty()) return;
    backend::DrawText(*dc.Image, font, box.Left, box.Top, text, dc.S.TextColor, visible, rtl, underlineIndex,
                      dc.TextBatch ? &dc : nullptr);
}

}  // namespace raster

// --- Device context functions ----------------------------------------------------------------
HDC CreateImageDC(TRasterImage* image) { return new TDeviceContext(image); }
HDC CreatePaintDC(TRasterImage* image) {
    HDC dc = CreateImageDC(image);
    dc->TextBatch = true;
    return dc;
}
// A batch is tied to its context, so it has to be ended while the context still exists. Null is
// accepted.
void DeleteDC(HDC dc) {
    if (dc && dc->TextBatch) backend::EndTextBatch(dc);
    delete dc;
}
TRasterImage* GetDCImage(HDC dc) { return dc ? dc->Image : nullptr; }

// Sets a device-pixel limit that stays in force beside the selected clip. It is kept outside S, so
// SaveDC, RestoreDC and SelectClipRgn do not change it. Null removes the limit, while an empty
// region hides everything. The region is copied.
void SetSystemClipRegion(HDC dc, const TRegion* rgn) {
    if (!dc) return;
    dc->HasSystemClip = rgn != nullptr;
    dc->SystemClip = rgn ? *rgn : TRegion();
}

void SetDCBitsPerPixel(HDC dc, Integer bits) {
    if (dc) dc->BitsPerPixel = bits;
}

// Returns the level to give to RestoreDC, counted from 1; 0 means failure.
Integer SaveDC(HDC dc) {
    if (!dc) return 0;
    dc->Saved.push_back(dc->S);
    return static_cast<Integer>(dc->Saved.size());
}

bool RestoreDC(HDC dc, Integer savedDC) {
    if (!dc) return false;
    const Integer n = static_cast<Integer>(dc->Saved.size());
    // Negative values count back from the newest level: with 3 saved, -1 is level 3 and -3 is
    // level 1.
    const Integer level = savedDC < 0 ? n + savedDC + 1 : savedDC;
    if (level < 1 || level > n) return false;
    dc->S = dc->Saved[static_cast<size_t>(level - 1)];
    // The restored level is dropped together with all later ones, so each level can be restored
    // once. Restoring level 2 of 3 leaves only level 1.
    dc->Saved.resize(static_cast<size_t>(level - 1));
    return true;
}

// Returns the previous mode, for putting it back later; 0 means that the context or the mode was
// refused and nothing changed.
Integer SetBkMode(HDC dc, Integer mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->S.BkMode, mode);
}
Integer GetBkMode(HDC dc) { return dc ? dc->S.BkMode : 0; }
TColorRef SetBkColor(HDC dc, TColorRef c) { return dc ? std::exchange(dc->S.BkColor, c & 0xFFFFFF) : 0; }
TColorRef GetBkColor(HDC dc) { return dc ? dc->S.BkColor : 0; }
TColorRef SetTextColor(HDC dc, TColorRef c) { return dc ? std::exchange(dc->S.TextColor, c & 0xFFFFFF) : 0; }
TColorRef GetTextColor(HDC dc) { return dc ? dc->S.TextColor : 0; }
// Returns the font selected before, which is 0 when none was; selecting 0 goes back to the default
// font.
HFONT SelectFont(HDC dc, HFONT f) { return dc ? std::exchange(dc->S.Font, f) : 0; }
HFONT GetCurrentFont(HDC dc) { return dc ? dc->CurrentFont() : 0; }

TColorRef GetNearestColor(HDC dc, TColorRef color) {
    color &= 0xFFFFFF;
    const Integer bits = dc ? dc->BitsPerPixel : 32;
    // Keeps the top bits of a channel and spreads them over the low ones, as a display does.
    auto reduce = [](Byte v, int keep) {
        const int q = v >> (8 - keep);
        int r = 0;
        // Repeats the kept bits down to the lowest one, so 0 stays 0 and 255 stays 255. For v =
        // 181 and keep = 3, q is 5 and the shifts 5, 2 and -1 add 160, 20 and 2, giving 182.
        for (int shift = 8 - keep; shift > -keep; shift -= keep) r |= shift >= 0 ? q << shift : q >> -shift;
        return Byte(r);
    };
    switch (bits) {
        case 1: {
            // The weights add up to 100, so white is 25500 and the limit below is half of it. A
            // grey of 128 gives 12800 and turns white; 127 gives 12700 and turns black.
            const int lum = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
            return lum >= 12750 ? 0xFFFFFF : 0;
        }
        case 8: return RGB(reduce(GetRValue(color), 3), reduce(GetGValue(color), 3), reduce(GetBValue(color), 2));
        case 15: return RGB(reduce(GetRValue(color), 5), reduce(GetGValue(color), 5), reduce(GetBValue(color), 5));
        case 16: return RGB(reduce(GetRValue(color), 5), reduce(GetGValue(color), 6), reduce(GetBValue(color), 5));
        default: return color;
    }
}

// Regions
HRGN CreateRectRgn(Integer l, Integer t, Integer r, Integer b) { return new TRegion(TRect(l, t, r, b)); }
HRGN CreateRectRgnIndirect(const TRect& r) { return new TRegion(r); }
// Regions from the create functions above belong to the caller and are released here. Functions
// that take a region for a context copy it, so it may be freed right after.
void DeleteObject(HRGN rgn) { delete rgn; }

static Integer RegionKind(const TRegion& r) {
    if (r.IsEmpty()) return NULLREGION;
    return r.GetRects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The result is built in a local region first. So dest may be the same region as a or b, and it
// keeps its content when the call fails. RGN_COPY does not look at b.
Integer CombineRgn(HRGN dest, HRGN a, HRGN b, Integer mode) {
    if (!dest || !a) return RGN_ERROR;
    TRegion r = *a;
    if (mode != RGN_COPY) {
        if (!b) return RGN_ERROR;
        switch (mode) {
            case RGN_AND: r.Intersect(*b); break;
            case RGN_OR: r.Union(*b); break;
            case RGN_XOR: r.Xor(*b); break;
            case RGN_DIFF: r.Subtract(*b); break;
            default: return RGN_ERROR;
        }
    }
    *dest = std::move(r);
    return RegionKind(*dest);
}

// Replaces the selected clip with a copy of rgn, taken as device pixels and not mapped; null
// removes the clip. The result describes what is left visible after the system clip and the image
// bounds.
Integer SelectClipRgn(HDC dc, HRGN rgn) {
    if (!dc) return RGN_ERROR;
    dc->S.HasClip = rgn != nullptr;
    dc->S.Clip = rgn ? *rgn : TRegion();
    return RegionKind(dc->Visible());
}

// Returns 1 with a copy of the selected clip, 0 when none is selected (rgn is then untouched) and
// -1 for a null argument. The system clip is not included.
Integer GetClipRgn(HDC dc, HRGN rgn) {
    if (!dc || !rgn) return -1;
    if (!dc->S.HasClip) return 0;
    *rgn = dc->S.Clip;
    return 1;
}

Integer IntersectClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b) {
    if (!dc) return RGN_ERROR;
    const TRect d = dc->MapRect({l, t, r, b});
    // Without a selected clip the stored region means nothing, so the rectangle becomes the clip;
    // intersecting with an empty region would hide everything.
    if (dc->S.HasClip) dc->S.Clip.Intersect(d);
    else dc->S.Clip.Assign(d);
    dc->S.HasClip = true;
    return RegionKind(dc->Visible());
}

Integer ExcludeClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b) {
    if (!dc) return RGN_ERROR;
    // Subtracting needs something to subtract from, so a context without a clip starts from its
    // whole image.
    if (!dc->S.HasClip) dc->S.Clip.Assign(dc->Image ? dc->Image->BoundsRect() : TRect());
    dc->S.Clip.Subtract(dc->MapRect({l, t, r, b}));
    dc->S.HasClip = true;
    return RegionKind(dc->Visible());
}

// Gives the bounds of the visible pixels in logical units. The corners are sorted again after
// Unmap, since a mirrored context swaps left and right.
Integer GetClipBox(HDC dc, TRect& r) {
    if (!dc) return RGN_ERROR;
    const TRegion v = dc->Visible();
    const TRect b = v.GetBounds();
    const TPoint a = dc->Unmap(b.TopLeft()), c = dc->Unmap(b.BottomRight());
    r = {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)};
    return RegionKind(v);
}

bool RectVisible(HDC dc, const TRect& r) { return dc && !dc->Visible(dc->MapRect(r)).IsEmpty(); }

// Mapping
Integer SetMapMode(HDC dc, Integer mode) {
    if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    const Integer old = std::exchange(dc->S.MapMode, mode);
    // MM_TEXT resets the extents, so a later switch to MM_ANISOTROPIC starts at a scale of 1 until
    // new extents are set. The origins are kept in both modes.
    if (mode == MM_TEXT) {
        dc->S.WindowExt = {1, 1};
        dc->S.ViewportExt = {1, 1};
    }
    return old;
}
Integer GetMapMode(HDC dc) { return dc ? dc->S.MapMode : 0; }

bool SetWindowOrgEx(HDC dc, Integer x, Integer y, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->S.WindowOrg;
    dc->S.WindowOrg = {x, y};
    return true;
}
bool GetWindowOrgEx(HDC dc, TPoint* p) {
    if (!dc || !p) return false;
    *p = dc->S.WindowOrg;
    return true;
}
bool SetWindowExtEx(HDC dc, Integer cx, Integer cy, TSize* old) {
    // Zero is refused because Map and Unmap divide by the extents.
    if (!dc || cx == 0 || cy == 0) return false;
    if (old) *old = dc->S.WindowExt;
    // In MM_TEXT the call succeeds without storing anything, so the map mode has to be set before
    // the extents. SetViewportExtEx works the same way.
    if (dc->S.MapMode == MM_TEXT) return true;
    dc->S.WindowExt = {cx, cy};
    return true;
}
bool SetViewportOrgEx(HDC dc, Integer x, Integer y, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->S.ViewportOrg;
    dc->S.ViewportOrg = {x, y};
    return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* p) {
    if (!dc || !p) return false;
    *p = dc->S.ViewportOrg;
    return true;
}
bool SetViewportExtEx(HDC dc, Integer cx, Integer cy, TSize* old) {
    if (!dc || cx == 0 || cy == 0) return false;
    if (old) *old = dc->S.ViewportExt;
    if (dc->S.MapMode == MM_TEXT) return true;
    dc->S.ViewportExt = {cx, cy};
    return true;
}
TPoint LPtoDP(HDC dc, TPoint p) { return dc ? dc->Map(p) : p; }
TPoint DPtoLP(HDC dc, TPoint p) { return dc ? dc->Unmap(p) : p; }

// Text and blits
bool GetTextMetrics(HDC dc, TTextMetric& tm) {
    if (!dc) return false;
    tm = backend::FontMetrics(dc->CurrentFont());
    return true;
}

bool GetTextExtentPoint32(HDC dc, const String& text, TSize& size) {
    if (!dc) return false;
    const HFONT f = dc->CurrentFont();
    // The size is the font's own measure and is not put through the mapping.
    size = {backend::TextWidth(f, text), backend::FontMetrics(f).tmHeight};
    return true;
}

bool ExtTextOut(HDC dc, Integer x, Integer y, Integer options, const TRect* rect, const String& text) {
    if (!dc) return false;
    raster::Text(*dc, x, y, options, rect, text);
    return true;
}

bool TextOut(HDC dc, Integer x, Integer y, const String& text) { return ExtTextOut(dc, x, y, 0, nullptr, text); }

void FillRect(HDC dc, const TRect& r, TColor color) {
    if (dc) raster::FillSolid(*dc, r, ColorToRGB(color));
}

// The frame is one device pixel thick at any scale, because the rectangle is mapped first and its
// sides are then filled as device rectangles.
void FrameRect(HDC dc, const TRect& logical, TColor color) {
    if (!dc) return;
    const TRect r = dc->MapRect(logical);
    if (r.IsEmpty()) return;
    const TColorRef c = ColorToRGB(color);
    raster::FillDevice(*dc, {r.Left, r.Top, r.Right, r.Top + 1}, c, pmCopy);
    raster::FillDevice(*dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c, pmCopy);
    raster::FillDevice(*dc, {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, c, pmCopy);
    raster::FillDevice(*dc, {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, c, pmCopy);
}

void InvertRect(HDC dc, const TRect& r) {
    // pmNot looks only at the destination, so the colour passed has no effect. A second call with
    // the same rectangle restores it.
    if (dc) raster::FillDevice(*dc, dc->MapRect(r), 0, pmNot);
}

bool StretchBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer sx, Integer sy, Integer sw,
                Integer sh, Cardinal rop) {
    if (!dest) return false;
    // These three operations do not read a source, so src may be null for them; all others need a
    // source with an image.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        raster::FillDevice(*dest, dest->MapRect({x, y, x + w, y + h}), rop == WHITENESS ? 0xFFFFFF : 0,
                           rop == DSTINVERT ? pmNot : pmCopy);
        return true;
    }
    if (!src || !src->Image) return false;
    // Each corner goes through the mapping of its own context, so scaling and mirroring of either
    // one carry over to the copy.
    raster::Blit(*dest, dest->Map(x, y), dest->Map(x + w, y + h), *src->Image, src->Map(sx, sy), src->Map(sx + sw, sy + sh),
                 rop, nullptr, false);
    return true;
}

bool BitBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer sx, Integer sy, Cardinal rop) {
    // The sizes are equal in logical units only; when the two contexts have different scales the
    // picture is still stretched.
    return StretchBlt(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

}  // namespace vesk
