// TRegion: a set of pixels kept as a union of rectangles, for clipping and invalid areas.
//
// The rectangles are kept in a canonical banded form: sorted by Top then Left, every band a
// run of rectangles sharing Top and Bottom with disjoint, non-touching spans, and vertically
// adjacent bands with the same spans merged. Two regions covering the same pixels therefore
// hold the same rectangle list, so == compares coverage and GetRects() has a stable count.
#pragma once

#include <vector>

#include "platform/rtl/Types.h"

namespace vesk {

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r);

    bool IsEmpty() const { return FRects.empty(); }
    // Smallest rectangle holding every pixel; empty for an empty region.
    TRect GetBounds() const;
    bool Contains(TPoint p) const;
    bool Contains(Integer x, Integer y) const { return Contains(TPoint(x, y)); }
    // True when the rectangle and the region share at least one pixel.
    bool Intersects(const TRect& r) const;
    // True when every pixel of the rectangle is in the region (an empty rectangle: true).
    bool ContainsRect(const TRect& r) const;
    const std::vector<TRect>& GetRects() const { return FRects; }

    void Clear() { FRects.clear(); }
    void Assign(const TRect& r);
    void Union(const TRect& r);
    void Union(const TRegion& other);
    void Subtract(const TRect& r);
    void Subtract(const TRegion& other);
    void Intersect(const TRect& r);
    void Intersect(const TRegion& other);
    void Xor(const TRegion& other);
    void Offset(Integer dx, Integer dy);

    friend bool operator==(const TRegion&, const TRegion&) = default;

private:
    enum TOp { opUnion, opSubtract, opIntersect, opXor };
    static std::vector<TRect> Combine(const std::vector<TRect>& a, const std::vector<TRect>& b, TOp op);

    std::vector<TRect> FRects;
};

}  // namespace vesk
