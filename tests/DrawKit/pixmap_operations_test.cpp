// Whole-map operations of the kit's pixel maps: reading pixels at integer, float and 16.16 positions,
// tiled and mirrored rows, top bytes and masks, mask union, painting through a mask, tints and the map
// forms of the row compositors.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Base/fixed_point.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/pixmap_tint.h"
#include "DrawKit/row_compositors.h"

namespace {

// An owning map of the given depth whose pixels are v(x, y).
template <class F> void fill_with(CPixmap& m, F v) {
    // Pixels are visited row by row, left to right, and v is called once for each. A callback that
    // draws from a random generator therefore hands out its values in that order.
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x) {
            // The address goes through Row(y) rather than a running pointer, so the fill does not
            // assume how rows follow one another in memory. x counts pixels and must be scaled to
            // bytes.
            uint8_t* p = m.Row(y) + x * m.bytes_per_pixel;
            const uint32_t value = v(x, y);
            // One of the three branches applies for each depth, and narrower depths keep just the
            // low bits: a value of 300 would be stored as 44 in an 8-bit map.
            if (m.bytes_per_pixel == 1) *p = static_cast<uint8_t>(value);
            if (m.bytes_per_pixel == 2) *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(value);
            if (m.bytes_per_pixel == 4) *reinterpret_cast<uint32_t*>(p) = value;
        }
}

// Narrows the loop counters to the 16-bit coordinates passed to GetPixel. Coordinates above 32767
// would not survive the cast, so the maps here stay small.
uint32_t at(const CPixmap& m, int32_t x, int32_t y) {
    return m.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Pixel (x, y) of a 32-bit map encodes its position, so that a read shows where it came from.
uint32_t position_pixel(int32_t x, int32_t y) {
    // x takes the low byte and y the bits above it, so (2, 1) becomes 0xAB000102. Positions stay
    // distinct while x is below 256 and y below 65536; a wider map would make two pixels look
    // alike.
    return 0xAB000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
}

// Division rounded down, for positive m. C++ division truncates toward zero, so the floored
// remainder is taken off first to make the division exact: for -1 and 4 that is (-1 - 3) / 4 = -1,
// where plain -1 / 4 gives 0.
int32_t floor_div(int32_t a, int32_t m) {
    return (a - ((a % m) + m) % m) / m;
}
// Remainder in 0..m-1 for positive m, also when a is negative: -9 % 4 is -1, adding 4 gives 3. The
// second % is for remainders that were not negative: 5 % 4 is 1, plus 4 is 5, back to 1.
int32_t floor_mod(int32_t a, int32_t m) {
    return ((a % m) + m) % m;
}

TEST(PixmapRead, EightBitGetPixelIsZeroOutside) {
    CPixmap m(LongRect{0, 0, 6, 10}, kPixelDepth8);
    fill_with(m, [](int32_t, int32_t) { return 200u; });
    // The first two cases are opposite corners inside the 6 by 10 map; the other four step one
    // pixel beyond each side. The fill is 200 everywhere, so a 0 can come from the outside rule
    // alone.
    const struct {
        int16_t x, y;
        uint32_t want;
    } cases[] = {{0, 0, 200}, {5, 9, 200}, {6, 0, 0}, {0, 10, 0}, {-1, 3, 0}, {2, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m.GetPixel(c.x, c.y), c.want);
    }
}

TEST(PixmapRead, SampleNearestTakesTheFloor) {
    CPixmap m8(LongRect{0, 0, 4, 3}, kPixelDepth8);
    // The + 1 keeps pixel (0, 0) at 1, so that no pixel holds the 0 that stands for a position
    // outside.
    fill_with(m8, [](int32_t x, int32_t y) { return static_cast<uint32_t>(10 * y + x + 1); });
    // The case at x = -0.01 tells rounding down from truncation: a cast to int would turn it into
    // column 0 and return 11 instead of 0. At the far sides 3.999 still belongs to column 3, while
    // 4.0 is already outside.
    const struct {
        float x, y;
        uint32_t want;
    } cases[] = {{0.0f, 0.0f, 1},   {1.99f, 2.5f, 22}, {3.999f, 0.2f, 4},
                 {-0.01f, 1.0f, 0}, {4.0f, 1.0f, 0},   {1.0f, 3.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m8.SampleNearest(c.x, c.y), c.want);
    }
    CPixmap m32(LongRect{0, 0, 4, 3}, kPixelDepth32);
    fill_with(m32, position_pixel);
    EXPECT_EQ(m32.SampleNearest(2.7f, 1.2f), position_pixel(2, 1));
}

TEST(PixmapRead, EightBitBilinearRepeatsTheLastColumnAndRow) {
    CPixmap m(LongRect{0, 0, 3, 2}, kPixelDepth8);
    const uint8_t px[2][3] = {{0, 100, 200}, {50, 150, 250}};
    fill_with(m, [&](int32_t x, int32_t y) { return uint32_t{px[y][x]}; });
    // Mixes down the left and right columns first, then across. Each shift drops bits, so the
    // order is part of the expected result. At (0.25, 0.5) fx is 16384 and fy 32768: left = 25,
    // right = 125, and 25 + ((100 * 16384) >> 16) = 50.
    auto reference = [&](float x, float y) {
        // The casts round down just because the points given to this lambda are not negative;
        // positions outside the map are checked separately below.
        const int32_t l = static_cast<int32_t>(x), t = static_cast<int32_t>(y);
        // The neighbour is held at the last column or row. At x = 2.5 both l and r are 2, so left
        // equals right and fx has no effect.
        const int32_t r = l + 1 < 3 ? l + 1 : l, b = t + 1 < 2 ? t + 1 : t;
        const int32_t fx = static_cast<int32_t>((x - l) * 65536.0 + 0.5),
                      fy = static_cast<int32_t>((y - t) * 65536.0 + 0.5);
        const int32_t left = px[t][l] + ((fy * (px[b][l] - px[t][l])) >> 16);
        const int32_t right = px[t][r] + ((fy * (px[b][r] - px[t][r])) >> 16);
        return static_cast<uint32_t>(static_cast<uint8_t>(left + (((right - left) * fx) >> 16)));
    };
    const float points[][2] = {{0.25f, 0.5f}, {1.5f, 0.75f},  {2.5f, 0.5f},
                               {0.5f, 1.5f},  {2.75f, 1.25f}, {0, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        EXPECT_EQ(m.SampleBilinear(p[0], p[1]), reference(p[0], p[1]));
    }
    // Right of the last column repeats it: no mix with column 0.
    EXPECT_EQ(m.SampleBilinear(2.5f, 0.0f), 200u);
    // x equal to the width is already outside, although 2.5 is still inside.
    EXPECT_EQ(m.SampleBilinear(3.0f, 0.0f), 0u);
    // Truncating -0.5 would select row 0 and return 100, so this checks that a small negative
    // position is rejected.
    EXPECT_EQ(m.SampleBilinear(1.0f, -0.5f), 0u);
}

TEST(PixmapRead, ThirtyTwoBitBilinearWrapsToColumnAndRowZero) {
    CPixmap m(LongRect{0, 0, 2, 2}, kPixelDepth32);
    // Three different pixel values result: (0, 0) has just its top byte set, column 1 has just its
    // colour bytes set, and (0, 1) is 0. Top byte and colour thus move in opposite directions in
    // the mix below.
    fill_with(m,
              [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFF000000u : 0x00FFFFFFu * (x == 1); });
    uint32_t out = 0;
    // Halfway between the last column (0x00FFFFFF) and column 0 (0xFF000000) of row 0: wx = 16383.
    m.SampleBilinear(1.5f, 0.0f, &out);
    // Weights are in 1/32768 and 0x4000 rounds to nearest. With 16383 the top byte is 4194049 >>
    // 15 = 127, while a weight of 16384 would give 128, so the test notices the difference. The
    // colour mix shifts a negative number, which rounds down: 255 - 127 = 128.
    auto lerp = [](int32_t a, int32_t b, int32_t w) { return a + ((w * (b - a) + 0x4000) >> 15); };
    const uint32_t top = static_cast<uint32_t>(lerp(0, 255, 16383)),
                   colour = static_cast<uint32_t>(lerp(255, 0, 16383));
    EXPECT_EQ(out, top << 24 | colour << 16 | colour << 8 | colour);
    // Both fractions are 0 here, so the neighbours reached by wrapping must not leak into the
    // pixel.
    m.SampleBilinear(1.0f, 1.0f, &out);
    EXPECT_EQ(out, m.GetPixel(1, 1));
}

TEST(PixmapRead, FixedAndQuarterSamplers) {
    CPixmap m(LongRect{0, 0, 2, 2}, kPixelDepth32);
    const uint32_t tl = 0x10203040u, tr = 0x90A0B0C0u, bl = 0x00FF0080u, br = 0xFF00FF00u;
    fill_with(m, [&](int32_t x, int32_t y) { return y == 0 ? (x == 0 ? tl : tr) : (x == 0 ? bl : br); });
    auto byte = [](uint32_t p, int i) { return static_cast<int32_t>((p >> (8 * i)) & 0xFF); };
    // The upper eight bits of the 16-bit fraction are the fine weight, and the upper two are the
    // quarter weight: 0x8C >> 6 is 2 and 0x41 >> 6 is 1.
    const FixedPoint p{0x8C00, 0x4100}; // cx = 0x8C, cy = 0x41; qx = 2, qy = 1
    uint32_t fixed = 0, quarter = 0;
    m.SampleBilinearFixed(p, &fixed);
    m.SampleBilinearQuarter(p, &quarter);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Across first, then down, with no rounding term. For byte 0 the top is 64 + ((128 * 140)
        // >> 8) = 134 and the bottom 128 - 70 = 58; the result is 134 + ((-76 * 65) >> 8) = 134 -
        // 20 = 114.
        auto lerp = [](int32_t a, int32_t b, int32_t c) { return a + (((b - a) * c) >> 8); };
        const int32_t top = lerp(byte(tl, i), byte(tr, i), 0x8C),
                      bottom = lerp(byte(bl, i), byte(br, i), 0x8C);
        EXPECT_EQ(byte(fixed, i), lerp(top, bottom, 0x41));
        // Each byte is cut to six bits and weighted by 2 of 4 on both sides, since qx is 2. For
        // byte 0 this gives qt = (2 * 48 + 2 * 16) >> 2 = 32.
        const int32_t qt = ((2 * (byte(tr, i) >> 2) + 2 * (byte(tl, i) >> 2)) >> 2) & 63;
        const int32_t qb = ((2 * (byte(br, i) >> 2) + 2 * (byte(bl, i) >> 2)) >> 2) & 63;
        // The row weights 1 and 3 add up to 4, which restores the scale lost by the cut to six
        // bits, so no shift follows. Byte 0 comes to 16 + 3 * 32 = 112, against 114 from the finer
        // sampler.
        EXPECT_EQ(byte(quarter, i), 1 * qb + 3 * qt);
    }
    // Four equal pixels come back whole, without quartering; the last column and row repeat.
    CPixmap flat(LongRect{0, 0, 1, 1}, kPixelDepth32);
    // 0x7F is chosen because quartering would lose its low bits: 0x7F >> 2 is 31, and 4 * 31 is
    // 0x7C. The expected 0x7F therefore needs the path for equal pixels.
    flat.Fill(0x7F7F7F7Fu);
    flat.SampleBilinearQuarter(FixedPoint{0xC000, 0xC000}, &quarter);
    flat.SampleBilinearFixed(FixedPoint{0x8000, 0x8000}, &fixed);
    EXPECT_EQ(quarter, 0x7F7F7F7Fu);
    EXPECT_EQ(fixed, 0x7F7F7F7Fu);
}

TEST(PixmapTiledRow, WorkedValuesAndOffsets) {
    CPixmap m(LongRect{0, 0, 4, 3}, kPixelDepth32);
    fill_with(m, position_pixel);
    // In the case with a remainder, 15 pixels from column 3 split into 1 to the tile's end, 3
    // whole rows of 4, and 2 more. The far cases start several tiles away: y = -7 lands on row 2
    // and x = -9 on column 3.
    const struct {
        const char* what;
        int16_t y, x, count;
    } cases[] = {
        {"y -1, x -1: the last row from column 3", -1, -1, 6},
        {"inside one tile", 1, 1, 2},
        {"exactly to the tile's end", 0, 2, 2},
        {"several whole rows and a remainder", 2, 3, 15},
        {"far negative", -7, -9, 9},
        {"far positive", 31, 41, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One element more than requested holds a marker, so that a write beyond count is noticed.
        std::vector<uint32_t> out(c.count + 1, 0xDEADBEEFu);
        m.GetTiledRow(c.y, c.x, c.count, out.data());
        for (int32_t i = 0; i < c.count; ++i)
            EXPECT_EQ(out[i], position_pixel(floor_mod(c.x + i, 4), floor_mod(c.y, 3))) << i;
        EXPECT_EQ(out[c.count], 0xDEADBEEFu) << "wrote past count";
    }
    // The worked example: columns 3, 0, 1, 2, 3, 0 of the last row.
    uint32_t out[6];
    m.GetTiledRow(-1, -1, 6, out);
    // The columns are spelled out here, so this check does not rest on floor_mod as the loop above
    // does.
    const int32_t columns[] = {3, 0, 1, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], position_pixel(columns[i], 2));
}

TEST(PixmapTiledRow, EightAndSixteenBitRows) {
    CPixmap m8(LongRect{0, 0, 3, 2}, kPixelDepth8);
    fill_with(m8, [](int32_t x, int32_t y) { return static_cast<uint32_t>(10 * y + x); });
    uint8_t out8[8] = {};
    // Row 3 of a map 2 rows high is row 1, and column -2 of 3 is column 1, so the row starts at
    // 11. The eighth byte is not requested and must stay 0.
    m8.GetTiledRow(3, -2, 7, out8);
    const uint8_t want8[] = {11, 12, 10, 11, 12, 10, 11, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out8[i], want8[i]) << i;
    CPixmap m16(LongRect{0, 0, 3, 2}, kPixelDepth16);
    // The high bit makes a copy that loses the upper byte of a 16-bit pixel visible.
    fill_with(m16, [](int32_t x, int32_t y) { return static_cast<uint32_t>(0x8000 | (10 * y + x)); });
    uint16_t out16[5] = {};
    // Starting at column 2, one pixel finishes the plain tile, the mirrored tile gives columns 2,
    // 1, 0, and the next plain tile starts at 0. The edge columns therefore appear twice in a row.
    m16.GetMirroredTiledRow(0, 2, 5, out16);
    const uint16_t want16[] = {0x8002, 0x8002, 0x8001, 0x8000, 0x8000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out16[i], want16[i]) << i;
}

TEST(PixmapTiledRow, MirroredRowsAgainstTheirTiles) {
    CPixmap m(LongRect{0, 0, 4, 3}, kPixelDepth32);
    fill_with(m, position_pixel);
    // The worked example: columns 3, 3, 2 (the second tile mirrored).
    uint32_t three[3];
    m.GetMirroredTiledRow(0, 3, 3, three);
    EXPECT_EQ(three[0], position_pixel(3, 0));
    EXPECT_EQ(three[1], position_pixel(3, 0));
    EXPECT_EQ(three[2], position_pixel(2, 0));
    // The starts cover tiles on both sides of zero. Eleven pixels cross at least two tile borders
    // of a map 4 wide, so each row contains both plain and mirrored stretches.
    for (int16_t y = -7; y <= 7; ++y)
        for (int16_t x = -9; x <= 9; ++x) {
            SCOPED_TRACE(testing::Message() << "y " << y << " x " << x);
            const int16_t count = 11;
            std::vector<uint32_t> out(count + 1, 0xDEADBEEFu);
            m.GetMirroredTiledRow(y, x, count, out.data());
            const int32_t r = floor_mod(y, 3);
            // Tiles with an odd number are mirrored, and & 1 also finds odd negative numbers. For
            // y = -1 the tile is -1 and r is 2, so the row is 2 - 2 = 0: the rows on either side
            // of the border are the same.
            const int32_t row = (floor_div(y, 3) & 1) ? 2 - r : r;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t k = floor_mod(x + i, 4);
                // The same rule across: x = -1 lies in tile -1 with k = 3, which gives column 0.
                const int32_t column = (floor_div(x + i, 4) & 1) ? 3 - k : k;
                ASSERT_EQ(out[i], position_pixel(column, row)) << i;
            }
            ASSERT_EQ(out[count], 0xDEADBEEFu);
        }
}

// A map without pixels has nothing to repeat: the rows are left as they were (no division by zero).
TEST(PixmapTiledRow, MapWithoutPixelsWritesNothing) {
    const struct {
        const char* what;
        LongRect r;
        PixelDepth bits;
    } cases[] = {
        {"no columns, 32-bit", {0, 0, 0, 3}, kPixelDepth32},
        {"no rows, 32-bit", {0, 0, 4, 0}, kPixelDepth32},
        {"no columns, 8-bit", {0, 0, 0, 2}, kPixelDepth8},
        {"no rows, 16-bit", {0, 0, 2, 0}, kPixelDepth16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPixmap m(c.r, c.bits);
        // Four 32-bit elements give room for four pixels at each depth in the table, so the same
        // buffer serves all cases.
        uint32_t out[4] = {1, 2, 3, 4};
        m.GetTiledRow(-1, 5, 4, out);
        m.GetMirroredTiledRow(3, -2, 4, out);
        EXPECT_EQ(out[0], 1u);
        EXPECT_EQ(out[3], 4u);
    }
}

TEST(PixmapOperations, TopBytesMasksAndInversion) {
    CPixmap m(LongRect{0, 0, 3, 2}, kPixelDepth32);
    fill_with(m, [](int32_t x, int32_t y) { return position_pixel(x, y); });
    m.SetTopByte(0x12);
    EXPECT_EQ(at(m, 2, 1), 0x12000102u);
    m.InvertColors();
    // Inversion applies to the low 24 bits, turning 000102 into FFFEFD, and leaves the top byte
    // 0x12 alone.
    EXPECT_EQ(at(m, 2, 1), 0x12FFFEFDu);
    CPixmap mask(LongRect{0, 0, 3, 2}, kPixelDepth8);
    // The largest mask value is 40 * 2 + 100 = 180, so nothing is cut off when stored in a byte.
    fill_with(mask, [](int32_t x, int32_t y) { return static_cast<uint32_t>(40 * x + 100 * y); });
    mask.MaskToTopByte(m);
    // The top byte runs opposite to the mask: mask 255 is stored as 0 and mask 0 as 255. Here 255
    // - 180 = 75, and the colour bytes stay as the inversion left them.
    EXPECT_EQ(at(m, 2, 1), static_cast<uint32_t>(255 - 180) << 24 | 0xFFFEFDu);
    CPixmap back(LongRect{0, 0, 3, 2}, kPixelDepth8);
    // Going back subtracts from 255 again, so the round trip must return the mask exactly.
    m.TopByteToMask(back);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(at(back, x, y), at(mask, x, y));
}

TEST(PixmapOperations, BlendTowardLimitsTheFraction) {
    // Fractions are limited to 0..65535, so 65536 behaves like 65535. The 32768 row compares a
    // value with itself; its use is the top-byte check at a fraction inside the range.
    const struct {
        int32_t fraction, same_as;
    } cases[] = {{70000, 65535}, {65536, 65535}, {-5, 0}, {32768, 32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        CPixmap a(LongRect{0, 0, 2, 1}, kPixelDepth32), b(LongRect{0, 0, 2, 1}, kPixelDepth32);
        a.Fill(0x80102030u);
        b.Fill(0x80102030u);
        a.BlendToward(0x00F0E0D0u, c.fraction);
        b.BlendToward(0x00F0E0D0u, c.same_as);
        EXPECT_EQ(at(a, 1, 0), at(b, 1, 0));
        EXPECT_EQ(at(a, 1, 0) >> 24, 0u) << "the top byte becomes 0";
    }
}

TEST(PixmapOperations, UnionMaskCases) {
    // The general rule is s + (((255 - s) * d * 257) >> 16): for 128 and 128 that is 128 + 63 =
    // 191. Taken literally it would give 76 for 0 into 77 and 254 for 90 into 255, so those rows
    // pin down that an empty source and a full destination come out exact.
    const struct {
        uint8_t s, d, want;
    } cases[] = {{128, 128, 191}, {0, 77, 77},
                 {255, 77, 255},  {90, 0, 90},
                 {90, 255, 255},  {1, 254, static_cast<uint8_t>(1 + ((254 * 254 * 257) >> 16))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.s) << " into " << int(c.d));
        CPixmap src(LongRect{0, 0, 1, 1}, kPixelDepth8), dst(LongRect{0, 0, 1, 1}, kPixelDepth8);
        src.Fill(c.s);
        dst.Fill(c.d);
        dst.UnionMask(src);
        EXPECT_EQ(at(dst, 0, 0), c.want);
    }
}

// The paint rule written out plainly for one pixel.
uint32_t paint_reference(uint32_t d, uint32_t s, int32_t amount, uint8_t q) {
    // Scales the mask byte by amount, rounded to nearest, with 0x10000 as one: 128 stays 128. With
    // amount 1 even a mask of 255 gives 33023 >> 16 = 0, so nothing is painted.
    const int32_t v = static_cast<int32_t>((int64_t{amount} * q + 32768) >> 16);
    if (v == 0) return d;
    // The top byte counts the opposite of coverage: o = 0 is a full destination and 255 an empty
    // one.
    const int32_t o = d >> 24;
    // With full paint or an empty destination the old colour has no share, so the source colour is
    // taken unmixed.
    if (v == 255 || o == 255) return (s & 0xFFFFFF) | static_cast<uint32_t>(255 - v) << 24;
    // The resulting coverage, where * 257 >> 16 stands in for a division by 255. For v = 128 and o
    // = 128 it is 128 + 63 = 191. A full destination needs its own case, because the formula would
    // give 254 and the pixel would lose coverage.
    const int32_t a = o == 0 ? 255 : v + (((255 - v) * (255 - o) * 257) >> 16);
    // The share of the new colour, in 1/65536 of the resulting coverage: 128 * 65536 / 191 =
    // 43919. v is above 0 here, so a is too and the division is defined.
    const int32_t w = o == 0 ? v * 257 : (v * 65536) / a;
    uint32_t out = static_cast<uint32_t>(255 - a) << 24;
    // Stops before the top byte, which was set from a above. As w is at most 65536, each mixed
    // byte stays between t and p and cannot spill into its neighbour.
    for (int sh = 0; sh < 24; sh += 8) {
        const int32_t t = (d >> sh) & 255, p = (s >> sh) & 255;
        out |= static_cast<uint32_t>(t + ((w * (p - t) + 32768) >> 16)) << sh;
    }
    return out;
}

TEST(PixmapOperations, PaintColorThroughMaskWorkedValues) {
    // A mask of 128 at full amount gives v = 128. On the full destination w is 32896, and red
    // becomes (32896 * 255 + 32768) >> 16 = 128. On the empty one red is taken whole and the top
    // byte is 255 - 128 = 0x7F.
    const struct {
        const char* what;
        uint32_t dst, want;
    } cases[] = {
        {"full destination", 0x00000000u, 0x00800000u},
        {"empty destination", 0xFF000000u, 0x7FFF0000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPixmap dst(LongRect{0, 0, 1, 1}, kPixelDepth32), mask(LongRect{0, 0, 1, 1}, kPixelDepth8);
        dst.Fill(c.dst);
        mask.Fill(128);
        dst.PaintColorThroughMask(mask, 0x10000, 0x00FF0000u);
        EXPECT_EQ(at(dst, 0, 0), c.want);
    }
}

TEST(PixmapOperations, PaintThroughMaskAgainstItsFormula) {
    std::mt19937 rng(14112);
    const int32_t w = 17, h = 5;
    CPixmap dst(LongRect{0, 0, w, h}, kPixelDepth32), src(LongRect{0, 0, w, h}, kPixelDepth32),
        mask(LongRect{0, 0, w, h}, kPixelDepth8), expect(LongRect{0, 0, w, h}, kPixelDepth32);
    // Includes 0 and 255, which take separate branches in the reference, and values right beside
    // them, which random bytes would seldom hit.
    const uint8_t tops[] = {0, 255, 1, 128, 254};
    fill_with(dst, [&](int32_t, int32_t) { return (rng() & 0xFFFFFF) | uint32_t{tops[rng() % 5]} << 24; });
    fill_with(src, [&](int32_t, int32_t) { return static_cast<uint32_t>(rng()); });
    const uint8_t qs[] = {0, 1, 127, 128, 255};
    fill_with(mask, [&](int32_t, int32_t) { return rng() % 2 ? uint32_t{qs[rng() % 5]} : rng() & 255; });
    // dst is not refilled between rounds, so each amount paints over the result of the one before.
    for (int32_t amount : {0x10000, 0x8000, 0x3FFF, 1}) {
        SCOPED_TRACE(amount);
        // The expected map must be worked out before PaintThroughMask runs, since that call
        // overwrites the dst pixels it is computed from.
        fill_with(expect, [&](int32_t x, int32_t y) {
            return paint_reference(at(dst, x, y), at(src, x, y), amount,
                                   static_cast<uint8_t>(at(mask, x, y)));
        });
        dst.PaintThroughMask(src, mask, amount);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(at(dst, x, y), at(expect, x, y)) << x << "," << y;
    }
}

TEST(PixmapOperations, TintAlongAxisRamps) {
    // Strength falls by a quarter per row or column: 1, 0.75, 0.5, 0.25 of 255, cut down to 255,
    // 191, 127, 63. The weakest line is therefore not 0. An unknown direction adds nothing.
    const struct {
        const char* what;
        int16_t direction;
        uint32_t want[4];
    } cases[] = {
        {"top strongest", 0, {255, 191, 127, 63}},  {"bottom strongest", 2, {63, 127, 191, 255}},
        {"left strongest", 1, {255, 191, 127, 63}}, {"right strongest", 3, {63, 127, 191, 255}},
        {"unknown direction", 4, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPixmap m(LongRect{0, 0, 4, 4}, kPixelDepth32);
        m.Fill(0x55000000u);
        m.TintAlongAxis(0x00FF0000u, c.direction, 1.0f, 1.0f, 0);
        // Directions 0 and 2 change from row to row, so a column is read; 1 and 3 change across,
        // so a row is read. Direction 4 falls in with the first group.
        const bool rows = c.direction != 1 && c.direction != 3;
        for (int32_t i = 0; i < 4; ++i) {
            const uint32_t p = rows ? at(m, 2, i) : at(m, i, 2);
            EXPECT_EQ(p, 0x55000000u | c.want[i] << 16) << i;
        }
    }
}

TEST(PixmapOperations, TintShapesAndRampRectangle) {
    // Shape 0 is linear, 1 is 3t² - 2t³, 2 is t², and 3 is 1 - (1 - t)², which is 1 - 0.5625 at
    // 0.25. An unknown shape falls back to linear.
    EXPECT_FLOAT_EQ(ease_ramp(0, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ease_ramp(1, 0.25f), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_FLOAT_EQ(ease_ramp(2, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(ease_ramp(3, 0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(ease_ramp(9, 0.25f), 0.25f);
    // Rows 2 and 3 of a ramp 4 rows high starting at y = 10: the map covers y = 12 and 13.
    CPixmap m(LongRect{0, 0, 2, 2}, kPixelDepth32);
    m.Fill(0);
    // The strengths are 1 - 2/4 and 1 - 3/4, which give 127 and 63. A ramp measured over the map's
    // own two rows would give 255 and 127 instead.
    m.TintAlongAxisInRect(0x000000FFu, 0, 1.0f, 1.0f, 0, LongRect{5, 12, 7, 14}, LongRect{0, 10, 9, 14});
    EXPECT_EQ(at(m, 0, 0), 127u);
    EXPECT_EQ(at(m, 1, 1), 63u);
    // Weights ramp from far to near: far 0, near 1 at t = 0.5 gives 0.5 * 0.5.
    CPixmap w(LongRect{0, 0, 1, 2}, kPixelDepth32);
    w.Fill(0);
    w.TintAlongAxis(0x000000FFu, 0, 0.0f, 1.0f, 0);
    // The quarter strength is 1024 in units of 1/4096, and the shift cuts 63.75 down to 63.
    EXPECT_EQ(at(w, 0, 1), static_cast<uint32_t>((1024 * 255) >> 12));
}

TEST(PixmapCompositing, MapFormsRunTheRowOperationRowByRow) {
    std::mt19937 rng(7);
    const int32_t w = 9, h = 4;
    CPixmap mask(LongRect{0, 0, w, h}, kPixelDepth8), src(LongRect{0, 0, w, h}, kPixelDepth32);
    fill_with(mask, [&](int32_t, int32_t) { return rng() & 255; });
    fill_with(src, [&](int32_t, int32_t) { return static_cast<uint32_t>(rng()); });
    std::vector<uint32_t> start(w * h);
    for (auto& p : start)
        p = static_cast<uint32_t>(rng());
    // The lambdas below use w, amount and color without capturing them, which works because they
    // are constants known at compile time. A capture would stop the lambdas from converting to the
    // plain function pointers in the table.
    const int32_t amount = 0xC000;
    const uint32_t color = 0x00336699u;
    // Each entry pairs a map operation with the row function that should give the same pixels. All
    // share two signatures so that one loop can run them, and an entry ignores the maps it has no
    // use for. In the map forms the receiver varies: the mask, the source or the destination.
    const struct {
        const char* what;
        void (*map_form)(const CPixmap&, const CPixmap&, CPixmap&);
        void (*row_form)(const CPixmap&, const CPixmap&, uint32_t*, int32_t);
    } forms[] = {
        {"CompositeColorThroughMask",
         [](const CPixmap& m, const CPixmap&, CPixmap& d) {
             m.CompositeColorThroughMask(d, color, kCompositeMultiply, amount);
         },
         [](const CPixmap& m, const CPixmap&, uint32_t* d, int32_t y) {
             composite_color_coverage_row(kCompositeMultiply, amount, d, color, m.Row(y), w);
         }},
        {"CompositeThroughMask",
         [](const CPixmap& m, const CPixmap& s, CPixmap& d) {
             s.CompositeThroughMask(m, d, kCompositeScreen, amount);
         },
         [](const CPixmap& m, const CPixmap& s, uint32_t* d, int32_t y) {
             composite_pixels_coverage_row(kCompositeScreen, amount, d, reinterpret_cast<uint32_t*>(s.Row(y)),
                                           m.Row(y), w);
         }},
        {"CompositeOnto",
         [](const CPixmap&, const CPixmap& s, CPixmap& d) { s.CompositeOnto(d, kCompositeNormal, amount); },
         [](const CPixmap&, const CPixmap& s, uint32_t* d, int32_t y) {
             composite_pixels_alpha_row(kCompositeNormal, amount, d, reinterpret_cast<uint32_t*>(s.Row(y)),
                                        w);
         }},
        {"CompositeColorThroughCoverage",
         [](const CPixmap&, const CPixmap& s, CPixmap& d) {
             s.CompositeColorThroughCoverage(d, kCompositeDarken, amount, color);
         },
         [](const CPixmap&, const CPixmap& s, uint32_t* d, int32_t y) {
             composite_color_mask_alpha_row(kCompositeDarken, amount, d,
                                            reinterpret_cast<uint32_t*>(s.Row(y)), w, color);
         }},
        {"PaintColorBehindThroughMask",
         [](const CPixmap& m, const CPixmap&, CPixmap& d) {
             m.PaintColorBehindThroughMask(d, color, amount);
         },
         [](const CPixmap& m, const CPixmap&, uint32_t* d, int32_t y) {
             composite_behind_color_coverage_row(amount, d, color, m.Row(y), w);
         }},
        {"PaintColorBehind",
         [](const CPixmap&, const CPixmap&, CPixmap& d) { d.PaintColorBehind(color, amount); },
         [](const CPixmap&, const CPixmap&, uint32_t* d, int32_t) {
             composite_behind_color_row(amount, d, color, w);
         }},
        {"PaintBehindThroughMask",
         [](const CPixmap& m, const CPixmap& s, CPixmap& d) { s.PaintBehindThroughMask(m, d, amount); },
         [](const CPixmap& m, const CPixmap& s, uint32_t* d, int32_t y) {
             composite_behind_pixels_coverage_row(amount, d, reinterpret_cast<uint32_t*>(s.Row(y)), m.Row(y),
                                                  w);
         }},
        {"PaintBehind", [](const CPixmap&, const CPixmap& s, CPixmap& d) { s.PaintBehind(d, amount); },
         [](const CPixmap&, const CPixmap& s, uint32_t* d, int32_t y) {
             composite_behind_pixels_alpha_row(amount, d, reinterpret_cast<uint32_t*>(s.Row(y)), w);
         }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        // The destination is bottom-up, so its rows are found through the map, not by memory order.
        std::vector<uint32_t> pixels = start, expect = start;
        CPixmap dst;
        // dst works directly on the vector's memory, so the results can be read from pixels
        // afterwards. The vector is declared first and so outlives the map.
        dst.DescribePixels(pixels.data(), w, h, 32);
        dst.top_down = 0;
        // This must follow DescribePixels, which supplies row_bytes and row_span, and the next
        // line needs the step already negated.
        dst.row_step = -dst.row_bytes;
        dst.row_step_less_span = dst.row_step - dst.row_span;
        f.map_form(mask, src, dst);
        // Map row y lies at memory row h - 1 - y, so row 0 starts at element 27 of 36. Mask and
        // source rows are still taken at y, which shows up any form that pairs rows by memory
        // order.
        for (int32_t y = 0; y < h; ++y)
            f.row_form(mask, src, expect.data() + (h - 1 - y) * w, y);
        EXPECT_EQ(pixels, expect);
    }
}

} // namespace
