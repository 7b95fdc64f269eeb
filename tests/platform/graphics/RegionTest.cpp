/*
 * Checks region arithmetic against a simple model. Each table case runs the same steps on a region
 * and on a 20 x 20 board of flags, then compares them pixel by pixel. The number of rectangles is
 * checked as well, because regions are expected in one canonical form, and the equality test
 * depends on that. Right and bottom bounds are exclusive throughout.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Region.h"

using namespace vesk;

namespace {

// Pixel-by-pixel model of a region on a small board, to check the rectangle arithmetic.
struct TBoard {
    bool Px[20][20] = {};
    // Clips the rectangle to the board. An empty rectangle sets nothing, because the loops do not
    // run.
    void Set(const TRect& r, bool on) {
        for (int y = std::max(0, r.Top); y < std::min(20, r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(20, r.Right); ++x) Px[y][x] = on;
    }
};

struct TStep {
    char Op;  // '+' union, '-' subtract, '*' intersect
    TRect R;
};

struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    size_t Rects;  // canonical rectangle count
};

}  // namespace

TEST(Region, OperationsMatchPixelModel) {
    // Regions are cut into horizontal bands. The overlap case has bands at rows 0 to 5, 5 to 10
    // and 10 to 15, so three rectangles, and the hole leaves one above, one below and one on each
    // side. Steps must stay within 20 x 20, or the model would lose pixels that the region keeps.
    const TCase cases[] = {
        {"overlap", {{'+', {0, 0, 10, 10}}, {'+', {5, 5, 15, 15}}}, 3},
        {"side by side merge", {{'+', {0, 0, 5, 5}}, {'+', {5, 0, 10, 5}}}, 1},
        {"stacked merge", {{'+', {2, 0, 8, 4}}, {'+', {2, 4, 8, 9}}}, 1},
        {"hole", {{'+', {0, 0, 10, 10}}, {'-', {3, 3, 6, 6}}}, 4},
        {"intersect", {{'+', {0, 0, 10, 10}}, {'*', {5, 5, 15, 15}}}, 1},
        {"disjoint intersect", {{'+', {0, 0, 4, 4}}, {'*', {6, 6, 9, 9}}}, 0},
        {"subtract all", {{'+', {1, 1, 5, 5}}, {'-', {0, 0, 10, 10}}}, 0},
        {"refill hole", {{'+', {0, 0, 10, 10}}, {'-', {3, 3, 6, 6}}, {'+', {3, 3, 6, 6}}}, 1},
        {"two columns", {{'+', {0, 0, 3, 10}}, {'+', {6, 0, 9, 10}}}, 2},
        {"empty rect ignored", {{'+', {0, 0, 3, 3}}, {'+', {5, 5, 5, 9}}}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRegion rgn;
        TBoard board;
        for (const TStep& s : c.Steps) {
            if (s.Op == '+') {
                rgn.Union(s.R);
                board.Set(s.R, true);
            } else if (s.Op == '-') {
                rgn.Subtract(s.R);
                board.Set(s.R, false);
            } else {
                rgn.Intersect(s.R);
                // The board has no intersect of its own, so the rectangle goes on a second board
                // and the two are combined.
                TBoard keep;
                keep.Set(s.R, true);
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) board.Px[y][x] = board.Px[y][x] && keep.Px[y][x];
            }
        }
        // An exact count also catches neighbours that were left unmerged, which the pixel
        // comparison cannot see.
        EXPECT_EQ(rgn.GetRects().size(), c.Rects);
        EXPECT_EQ(rgn.IsEmpty(), c.Rects == 0);
        TRect bounds;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(rgn.Contains(x, y), board.Px[y][x]) << x << "," << y;
                // UnionRect ignores an empty rectangle, so the first pixel sets the bounds.
                // Otherwise a region starting at column 2 would get bounds from 0.
                if (board.Px[y][x]) UnionRect(bounds, bounds, {x, y, x + 1, y + 1});
            }
        EXPECT_EQ(rgn.GetBounds(), bounds);
        // Rectangles never overlap.
        int area = 0, pixels = 0;
        for (const TRect& r : rgn.GetRects()) area += r.Width() * r.Height();
        for (auto& row : board.Px)
            for (bool p : row) pixels += p;
        // Coverage was already proved equal, so the summed area can exceed the pixel count only if
        // rectangles overlap.
        EXPECT_EQ(area, pixels);
    }
}

TEST(Region, EqualCoverageCompareEqualWhateverTheOrder) {
    TRegion a, b;
    a.Union({0, 0, 10, 10});
    a.Union({5, 5, 15, 15});
    b.Union({5, 5, 15, 15});
    b.Union({0, 0, 10, 10});
    EXPECT_EQ(a, b);
    // Removes the single pixel (14, 14), the smallest change that must break equality.
    b.Subtract({14, 14, 15, 15});
    EXPECT_FALSE(a == b);
}

TEST(Region, OffsetXorAndRectQueries) {
    TRegion r({0, 0, 4, 4});
    r.Offset(10, 20);
    EXPECT_EQ(r.GetBounds(), TRect(10, 20, 14, 24));
    EXPECT_TRUE(r.ContainsRect({11, 21, 13, 23}));
    EXPECT_FALSE(r.ContainsRect({11, 21, 15, 23}));
    // The two share just pixel (13, 23). In the next check they meet at the corner (14, 24), which
    // belongs to neither area in common.
    EXPECT_TRUE(r.Intersects({13, 23, 30, 30}));
    EXPECT_FALSE(r.Intersects({14, 24, 30, 30}));

    TRegion x({0, 0, 4, 4});
    x.Xor(TRegion({2, 0, 6, 4}));
    // The shared columns 2 and 3 drop out, and the remaining parts are listed from left to right.
    EXPECT_EQ(x.GetRects(), (std::vector<TRect>{{0, 0, 2, 4}, {4, 0, 6, 4}}));
}
