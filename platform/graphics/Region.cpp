// Region arithmetic by band sweep: the y edges of both operands cut the plane into bands, in
// each band the x spans of the two operands are combined, and equal neighbouring bands merge.
#include "platform/graphics/Region.h"

#include <algorithm>

namespace vesk {

namespace {

// Computes unions, differences and intersections of pixel areas held as ordered rectangle lists.
// The operations settle the easy empty cases themselves, except Xor, and pass the rest to Combine,
// which reads both lists through forward-only cursors and returns a new list that replaces FRects.
// Combine needs both inputs in banded order and delivers its result in that order, so results can
// be fed back in. The queries lean on the same order to stop early or to read an edge from the
// last rectangle.
struct TSpan {
    Integer L, R;
    friend bool operator==(const TSpan&, const TSpan&) = default;
};

// Walks the bands of a canonical rectangle list in increasing y.
class TBandCursor {
public:
    explicit TBandCursor(const std::vector<TRect>& rects) : FRects(rects) {}
    // The spans covering row y (y must not decrease between calls).
    void SpansAt(Integer y, std::vector<TSpan>& out) {
        out.clear();
        while (FPos < FRects.size() && FRects[FPos].Bottom <= y) ++FPos;
        // Row y may fall in a gap between bands or past the last one; out then stays empty.
        if (FPos >= FRects.size() || FRects[FPos].Top > y) return;
        const Integer top = FRects[FPos].Top;
        // FPos stays on the band's first rectangle, so a tall band can be asked again for a lower
        // row.
        for (size_t i = FPos; i < FRects.size() && FRects[i].Top == top; ++i) out.push_back({FRects[i].Left, FRects[i].Right});
    }

private:
    const std::vector<TRect>& FRects;
    size_t FPos = 0;
};

// The case numbers follow the order of TOp: union 0, subtract 1, intersect 2, xor by default.
// Reordering the enum would silently swap the operations.
bool Apply(int op, bool a, bool b) {
    switch (op) {
        case 0: return a || b;
        case 1: return a && !b;
        case 2: return a && b;
        default: return a != b;
    }
}

}  // namespace

TRegion::TRegion(const TRect& r) { Assign(r); }

void TRegion::Assign(const TRect& r) {
    FRects.clear();
    if (!r.IsEmpty()) FRects.push_back(r);
}

TRect TRegion::GetBounds() const {
    if (FRects.empty()) return {};
    TRect b = FRects.front();
    for (const TRect& r : FRects) {
        b.Left = std::min(b.Left, r.Left);
        b.Right = std::max(b.Right, r.Right);
    }
    // The last band reaches lowest, so only the left and right edges need the scan.
    b.Bottom = FRects.back().Bottom;
    return b;
}

bool TRegion::Contains(TPoint p) const {
    for (const TRect& r : FRects) {
        if (r.Top > p.Y) break;
        if (r.Contains(p)) return true;
    }
    return false;
}

bool TRegion::Intersects(const TRect& r) const {
    TRect d;
    for (const TRect& x : FRects)
        if (IntersectRect(d, x, r)) return true;
    return false;
}

// Cuts the region out of r and looks for leftovers, which also works when several rectangles
// together cover r.
bool TRegion::ContainsRect(const TRect& r) const {
    if (r.IsEmpty()) return true;
    TRegion rest(r);
    rest.Subtract(*this);
    return rest.IsEmpty();
}

// Example: the union of (0,0,10,10) and (5,5,15,15) has y edges 0, 5, 10, 15 and gives the spans
// 0..10, 0..15 and 5..15, one rectangle per band.
std::vector<TRect> TRegion::Combine(const std::vector<TRect>& a, const std::vector<TRect>& b, TOp op) {
    std::vector<Integer> ys;
    ys.reserve((a.size() + b.size()) * 2);
    for (const TRect& r : a) { ys.push_back(r.Top); ys.push_back(r.Bottom); }
    for (const TRect& r : b) { ys.push_back(r.Top); ys.push_back(r.Bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<TRect> out;
    TBandCursor ca(a), cb(b);
    std::vector<TSpan> sa, sb, band, prevBand;
    std::vector<Integer> xs;
    size_t prevStart = 0;
    Integer prevBottom = 0;
    bool havePrev = false;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const Integer y0 = ys[i], y1 = ys[i + 1];
        // No edge lies inside a band, so the spans at its first row hold for all its rows.
        ca.SpansAt(y0, sa);
        cb.SpansAt(y0, sb);
        band.clear();
        if (!sa.empty() || !sb.empty()) {
            xs.clear();
            for (const TSpan& s : sa) { xs.push_back(s.L); xs.push_back(s.R); }
            for (const TSpan& s : sb) { xs.push_back(s.L); xs.push_back(s.R); }
            std::sort(xs.begin(), xs.end());
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            size_t ia = 0, ib = 0;
            for (size_t k = 0; k + 1 < xs.size(); ++k) {
                const Integer x0 = xs[k], x1 = xs[k + 1];
                while (ia < sa.size() && sa[ia].R <= x0) ++ia;
                while (ib < sb.size() && sb[ib].R <= x0) ++ib;
                const bool inA = ia < sa.size() && sa[ia].L <= x0;
                const bool inB = ib < sb.size() && sb[ib].L <= x0;
                if (!Apply(op, inA, inB)) continue;
                // Joins touching pieces: 0..5 and 5..10 become 0..10, which keeps spans in a band
                // apart from each other.
                if (!band.empty() && band.back().R == x0) band.back().R = x1;
                else band.push_back({x0, x1});
            }
        }
        if (band.empty()) {
            havePrev = false;
            continue;
        }
        if (havePrev && prevBottom == y0 && band == prevBand) {
            // The rectangles from prevStart on are the previous band; they grow downwards instead
            // of being repeated.
            for (size_t k = prevStart; k < out.size(); ++k) out[k].Bottom = y1;
        } else {
            prevStart = out.size();
            for (const TSpan& s : band) out.push_back({s.L, y0, s.R, y1});
            prevBand = band;
        }
        prevBottom = y1;
        havePrev = true;
    }
    return out;
}

void TRegion::Union(const TRect& r) {
    if (r.IsEmpty()) return;
    if (FRects.empty()) {
        FRects.push_back(r);
        return;
    }
    FRects = Combine(FRects, {r}, opUnion);
}

void TRegion::Union(const TRegion& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
        FRects = other.FRects;
        return;
    }
    FRects = Combine(FRects, other.FRects, opUnion);
}

void TRegion::Subtract(const TRect& r) {
    if (r.IsEmpty() || FRects.empty()) return;
    FRects = Combine(FRects, {r}, opSubtract);
}

void TRegion::Subtract(const TRegion& other) {
    if (other.IsEmpty() || FRects.empty()) return;
    FRects = Combine(FRects, other.FRects, opSubtract);
}

void TRegion::Intersect(const TRect& r) {
    if (r.IsEmpty()) {
        FRects.clear();
        return;
    }
    if (FRects.empty()) return;
    FRects = Combine(FRects, {r}, opIntersect);
}

void TRegion::Intersect(const TRegion& other) {
    if (other.IsEmpty()) {
        FRects.clear();
        return;
    }
    if (FRects.empty()) return;
    FRects = Combine(FRects, other.FRects, opIntersect);
}

// Needs no shortcut: an empty operand yields the other list, and equal operands yield nothing.
void TRegion::Xor(const TRegion& other) { FRects = Combine(FRects, other.FRects, opXor); }

// A common shift keeps order and adjacency, so the list stays canonical without Combine.
void TRegion::Offset(Integer dx, Integer dy) {
    for (TRect& r : FRects) r.Offset(dx, dy);
}

}  // namespace vesk
