// Basic value types: integers under their platform names, points, sizes and rectangles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace vesk {

using Integer = int32_t;
using Cardinal = uint32_t;
using Byte = uint8_t;
using Word = uint16_t;
using LongInt = int32_t;
using Int64 = int64_t;
using Boolean = bool;
using String = std::string;   // UTF-8 text

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(Integer x, Integer y) : X(x), Y(y) {}
    // The defaulted comparison works member by member, so two points are equal when both
    // coordinates are.
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    constexpr TSize() = default;
    constexpr TSize(Integer w, Integer h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle with exclusive right and bottom edges, as window coordinates are.
struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;

    // A default rectangle is all zeros and therefore counts as empty.
    constexpr TRect() = default;
    constexpr TRect(Integer l, Integer t, Integer r, Integer b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(TPoint topLeft, TPoint bottomRight)
        : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}

    // The size is a plain difference and goes negative when the edges are swapped; IsEmpty treats
    // such a rectangle as empty.
    constexpr Integer Width() const { return Right - Left; }
    constexpr Integer Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Left and top belong to the rectangle, right and bottom do not: (0, 0, 10, 10) contains (9,
    // 9) but not (10, 5).
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    constexpr void Offset(Integer dx, Integer dy) { Left += dx; Right += dx; Top += dy; Bottom += dy; }
    // Both sides move, so the width changes by twice dx. Negative values shrink: (0, 0, 75, 25)
    // inflated by -1, -1 becomes (1, 1, 74, 24).
    constexpr void Inflate(Integer dx, Integer dy) { Left -= dx; Right += dx; Top -= dy; Bottom += dy; }
    // This compares edges, not areas, so two empty rectangles with different edges are unequal.
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(Integer l, Integer t, Integer r, Integer b) { return {l, t, r, b}; }
// Takes a size where Rect takes the far edges: Bounds(10, 20, 30, 40) is (10, 20, 40, 60).
constexpr TRect Bounds(Integer l, Integer t, Integer w, Integer h) { return {l, t, l + w, t + h}; }
constexpr TPoint Point(Integer x, Integer y) { return {x, y}; }

constexpr bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
constexpr bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
constexpr void OffsetRect(TRect& r, Integer dx, Integer dy) { r.Offset(dx, dy); }
constexpr void InflateRect(TRect& r, Integer dx, Integer dy) { r.Inflate(dx, dy); }

// Intersection; answers false (and an empty rectangle) when the two do not overlap.
constexpr bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    // The new rectangle is complete before it is assigned, so dst may be the same object as a or
    // b.
    dst = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Rectangles that merely touch do not overlap: (0, 0, 10, 10) and (10, 0, 20, 10) give Left =
    // Right = 10, which is empty.
    if (dst.IsEmpty()) {
        dst = {};
        return false;
    }
    return true;
}

// Smallest rectangle holding both; an empty rectangle does not count.
constexpr bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
    // With both empty, dst takes b's edges unchanged and the answer is false.
    if (a.IsEmpty()) dst = b;
    else if (b.IsEmpty()) dst = a;
    else dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    return !dst.IsEmpty();
}

}  // namespace vesk
