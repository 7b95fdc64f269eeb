// The embedded bitmap resources: found by name, well-formed BMP files of the sizes the image
// lists are cut from, and glyphs that look like what their index stands for.
#include "runtime/resources/GridResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vesk {
namespace {

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
    // The open range keeps grey apart from pure black and white: 128 in all three channels passes,
    // while 0 and 255 fail. A pixel is therefore never counted both as grey and as one of those
    // two.
    bool IsGrey() const { return R == G && G == B && R > 64 && R < 224; }
};

const TRgb Olive{128, 128, 0};
const TRgb Black{0, 0, 0};
const TRgb White{255, 255, 255};

// Reads a little-endian number by starting at the highest byte and shifting left. The bytes 80 02
// (hex) give 2, then 2 * 256 + 128 = 640. At most four bytes fit the result, and the caller must
// know that they exist.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Just enough of a BMP reader to check our own files: uncompressed, 4 or 24 bits, bottom-up.
struct TDecodedBitmap {
    int Width = 0, Height = 0, Bits = 0;
    std::vector<TRgb> Pixels;  // top row first
    // There is no bounds check, and Decode can return a bitmap with a size but no pixels, so tests
    // assert Pixels.size() before reading through this.
    TRgb At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

// EXPECT macros record a failure and carry on, and ASSERT cannot be used in a function that
// returns a value. The conditions that guard the reads are therefore repeated as plain ifs, which
// return a bitmap with empty Pixels.
TDecodedBitmap Decode(const TResourceData& res) {
    TDecodedBitmap bmp;
    const unsigned char* d = res.Data;
    EXPECT_GE(res.Size, 54u);
    if (res.Size < 54) return bmp;
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(Le(d + 2, 4), res.Size);        // bfSize
    const uint32_t offset = Le(d + 10, 4);    // bfOffBits
    EXPECT_EQ(Le(d + 14, 4), 40u);            // BITMAPINFOHEADER
    bmp.Width = static_cast<int32_t>(Le(d + 18, 4));
    bmp.Height = static_cast<int32_t>(Le(d + 22, 4));  // positive: bottom-up
    EXPECT_EQ(Le(d + 26, 2), 1u);             // planes
    bmp.Bits = static_cast<int>(Le(d + 28, 2));
    EXPECT_EQ(Le(d + 30, 4), 0u);             // BI_RGB
    EXPECT_GT(bmp.Width, 0);
    EXPECT_GT(bmp.Height, 0);

    // BMP rows are padded to a multiple of four bytes. A row of 39 pixels at 24 bits has 936 bits,
    // so (936 + 31) / 32 * 4 = 120 bytes, of which 117 hold pixels.
    const size_t stride = (static_cast<size_t>(bmp.Width) * bmp.Bits + 31) / 32 * 4;
    EXPECT_EQ(offset + stride * bmp.Height, res.Size);
    if (bmp.Width <= 0 || bmp.Height <= 0 || offset + stride * bmp.Height > res.Size) return bmp;

    std::vector<TRgb> palette;
    if (bmp.Bits == 4) {
        const uint32_t used = Le(d + 46, 4);
        // A stored count of zero means the full 16 colours of a 4-bit bitmap. The pixels must then
        // start right behind the palette, at 54 + 4 * 16 = 118.
        const uint32_t colours = used ? used : 16;
        EXPECT_EQ(offset, 54 + 4 * colours);
        for (uint32_t i = 0; i < colours; ++i) {
            const unsigned char* q = d + 54 + 4 * i;
            // Palette entries are stored blue, green, red and a spare byte, hence the reversed
            // indexes.
            palette.push_back({q[2], q[1], q[0]});
        }
    } else {
        EXPECT_EQ(bmp.Bits, 24);
        if (bmp.Bits != 24) return bmp;
    }

    for (int y = 0; y < bmp.Height; ++y) {
        // The last stored row is the top one: with a height of 16, y = 0 reads stored row 15. This
        // puts the top row first in Pixels.
        const unsigned char* row = d + offset + stride * (bmp.Height - 1 - y);
        for (int x = 0; x < bmp.Width; ++x) {
            if (bmp.Bits == 4) {
                // Two pixels share a byte and the left one is in the high half: x = 4 takes the
                // high four bits of row[2], x = 5 the low four.
                const unsigned index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
                EXPECT_LT(index, palette.size());
                // An index outside the palette still adds a black pixel, so the later pixels keep
                // their positions.
                bmp.Pixels.push_back(index < palette.size() ? palette[index] : TRgb{});
            } else {
                const unsigned char* p = row + 3 * x;
                bmp.Pixels.push_back({p[2], p[1], p[0]});
            }
        }
    }
    return bmp;
}

// A missing resource fails here under its name and yields an empty bitmap, so callers can go on to
// their own size checks.
TDecodedBitmap Load(const char* name) {
    const TResourceData res = FindGridResource(name);
    EXPECT_NE(res.Data, nullptr) << name;
    if (!res.Data) return {};
    return Decode(res);
}

// The pixels of image `index` of a strip cut into squares of its height.
std::vector<TRgb> Cell(const TDecodedBitmap& bmp, int index) {
    std::vector<TRgb> cell;
    // Images are square, so the height is also the cell's width. In a strip 16 high, image 2
    // covers columns 32 to 47.
    const int side = bmp.Height;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) cell.push_back(bmp.At(index * side + x, y));
    return cell;
}

TEST(GridResources, FindsTheThreeStripsByNameInAnyCase) {
    for (const char* name : {"VESKDBINDICATORS", "VeskDBMarkers", "veskdbcheckboxes"}) {
        const TResourceData res = FindGridResource(name);
        EXPECT_NE(res.Data, nullptr) << name;
        EXPECT_GT(res.Size, 54u) << name;
    }
    // Near misses: a prefix, a trailing space and an extra letter must not match, so the lookup
    // has to compare the whole name.
    for (const char* name : {"", "VESKDB", "VESKDBMARKERS ", "VESKDBMARKERSX", "BBABORT"}) {
        const TResourceData res = FindGridResource(name);
        EXPECT_EQ(res.Data, nullptr) << '"' << name << '"';
        EXPECT_EQ(res.Size, 0u) << '"' << name << '"';
    }
}

TEST(GridResources, StripsHaveTheSizesTheImageListsAreCutFrom) {
    struct Case { const char* Name; int Width, Height; } cases[] = {
        {"VESKDBINDICATORS", 128, 16},
        {"VESKDBMARKERS", 320, 16},
        {"VESKDBCHECKBOXES", 39, 13},
    };
    for (const Case& c : cases) {
        const TDecodedBitmap bmp = Load(c.Name);
        EXPECT_EQ(bmp.Width, c.Width) << c.Name;
        EXPECT_EQ(bmp.Height, c.Height) << c.Name;
        // A remainder would leave a partial image at the end; these widths give 8, 20 and 3 whole
        // images.
        EXPECT_EQ(bmp.Width % bmp.Height, 0) << c.Name;
    }
    EXPECT_EQ(Load("VESKDBINDICATORS").Bits, 4);  // a 16-colour bitmap
}

TEST(GridResources, IndicatorsAreBlackGlyphsOnTheMaskColour) {
    const TDecodedBitmap bmp = Load("VESKDBINDICATORS");
    // Stops the test before Cell could index into a bitmap that failed to load or decode.
    ASSERT_EQ(bmp.Pixels.size(), 128u * 16u);
    std::vector<std::vector<TRgb>> cells;
    for (int i = 0; i < 8; ++i) {
        const std::vector<TRgb> cell = Cell(bmp, i);
        int black = 0;
        for (const TRgb& px : cell) {
            EXPECT_TRUE(px == Black || px == Olive) << "image " << i;
            black += px == Black;
        }
        EXPECT_GT(black, 0) << "image " << i;
        // The cell is stored row by row, so these are its four corners: 15 is the top right and 16
        // * 15 = 240 the bottom left.
        for (int corner : {0, 15, 16 * 15, 16 * 16 - 1})
            EXPECT_EQ(cell[static_cast<size_t>(corner)], Olive) << "image " << i;
        for (const auto& other : cells) EXPECT_NE(cell, other) << "image " << i;
        cells.push_back(cell);
    }
}

TEST(GridResources, EveryMarkerIsItsOwnGlyph) {
    const TDecodedBitmap bmp = Load("VESKDBMARKERS");
    ASSERT_EQ(bmp.Pixels.size(), 320u * 16u);
    std::vector<std::vector<TRgb>> cells;
    for (int i = 0; i < 20; ++i) cells.push_back(Cell(bmp, i));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cells[i].front(), Olive) << "image " << i;
        EXPECT_EQ(cells[i].back(), Olive) << "image " << i;
        int ink = 0;
        for (const TRgb& px : cells[i]) ink += !(px == Olive);
        EXPECT_GT(ink, 0) << "image " << i;
        // Ascending and descending of a pair differ, and so does every digit from the others.
        for (int j = 0; j < i; ++j) EXPECT_NE(cells[i], cells[j]) << "images " << j << " " << i;
    }
}

TEST(GridResources, CheckBoxesAreEmptyTickedAndGreyed) {
    const TDecodedBitmap bmp = Load("VESKDBCHECKBOXES");
    ASSERT_EQ(bmp.Pixels.size(), 39u * 13u);
    for (int i = 0; i < 3; ++i) {
        int white = 0, black = 0, grey = 0;
        // The well inside the two-pixel sunken frame.
        for (int y = 2; y <= 10; ++y)
            for (int x = 2; x <= 10; ++x) {
                // The x offset skips whole 13-pixel images, so the well of image 2 starts at
                // column 28.
                const TRgb px = bmp.At(13 * i + x, y);
                white += px == White;
                black += px == Black;
                grey += px.IsGrey();
            }
        EXPECT_GT(white, 0) << "image " << i;
        // The well is 9 by 9 pixels. Any other colour inside it would leave the sum below 81.
        EXPECT_EQ(white + black + grey, 81) << "image " << i;
        EXPECT_EQ(black > 0, i == 1) << "image " << i;
        EXPECT_EQ(grey > 0, i == 2) << "image " << i;
    }
}

} // namespace
} // namespace vesk
