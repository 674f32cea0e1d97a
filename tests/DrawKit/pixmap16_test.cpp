// Sixteen-bit (1-5-5-5) pixel maps: fills, the 16-bit colour blend and blends toward a colour, the flag
// bit as a one-bit mask, painting through a mask, the wrapping bilinear sampler, tints, the flag rule of
// the blurs and the map forms of the 16-bit row compositors.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "DrawKit/pixmap.h"
#include "DrawKit/pixmap_tint.h"
#include "DrawKit/row_compositors.h"

namespace {

// Small 16-bit maps are built in memory, run through one map operation, and compared pixel by
// pixel with values written out by hand, a formula, or the matching row function. The helpers pack
// a pixel from its channels, reach a pixel in a map for reading and writing, and unpack a channel
// again. Bit 15 is treated as a presence flag beside three 5-bit levels, and much of the checking
// concerns when an operation keeps, sets or clears it. Each test makes its own maps and fixed-seed
// generators, so the tests share no state and can run in any order.
constexpr uint16_t kFlag = 0x8000;

// Levels are not masked, so r, g and b must lie in 0 to 31; a larger one would spill into the next
// channel or the flag. For example (1, 2, 3, true) packs to 0x8000 | 0x0400 | 0x0040 | 3 = 0x8443.
uint16_t rgb16(int r, int g, int b, bool flag) {
    return static_cast<uint16_t>((flag ? kFlag : 0) | r << 10 | g << 5 | b);
}

// Returns a reference into the map's row, so it serves for both setting up and checking. It
// indexes in two-byte steps without a range check, so it suits only 16-bit maps and an x inside
// the row.
uint16_t& px(CPixmap& m, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(m.Row(y))[x];
}

// Shift is 10 for red, 5 for green and 0 for blue; the mask of 31 keeps the flag out of the red
// level.
int channel(uint16_t p, int shift) {
    return (p >> shift) & 31;
}

TEST(Pixmap16, FillSetsTheSixteenBitValue) {
    CPixmap m(LongRect{0, 0, 3, 2}, kPixelDepth16);
    // The value is wider than a pixel on purpose: only its low half, 0xABCD, may reach the map.
    m.Fill(0x1234ABCDu);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(px(m, x, y), 0xABCD);
}

// Two views of one block a pixel apart: the copy gives the source as it was, in either direction.
TEST(Pixmap16, OverlappingCopiesKeepTheSource) {
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "to the right" : "to the left");
        CPixmap block(LongRect{0, 0, 6, 3}, kPixelDepth16);
        // Row and column are both encoded in the value, so a pixel that was overwritten before
        // being read shows up as the wrong column number.
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 6; ++x)
                px(block, x, y) = static_cast<uint16_t>(0x8000 | (y << 4) | x);
        CPixmap left, right;
        block.SubPixmap(LongRect{0, 0, 6, 3}, LongRect{0, 0, 5, 3}, left);
        block.SubPixmap(LongRect{0, 0, 6, 3}, LongRect{1, 0, 6, 3}, right);
        EXPECT_TRUE(left.Overlaps(right));
        (forward ? left : right).CopyTo(forward ? right : left);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                // The right view starts one column later in the block, so copying leftward brings
                // column x + 1 to x, while copying rightward brings the left view's column x
                // unchanged.
                const int32_t from = forward ? x : x + 1;
                EXPECT_EQ(px(forward ? right : left, x, y), 0x8000 | (y << 4) | from) << x << "," << y;
            }
    }
}

TEST(Pixmap16, BlendColors16AgainstItsFormula) {
    std::mt19937 rng(16);
    for (int i = 0; i < 2000; ++i) {
        const auto a = static_cast<uint16_t>(rng()), b = static_cast<uint16_t>(rng());
        // One draw in three is replaced by an end of the range, alternating 0 and 0xFFFF. At
        // 0xFFFF the halved fraction is 32767, and the rounding term still carries a difference of
        // 31 all the way: (31 * 32767 + 0x4000) >> 15 = 31.
        const uint16_t f =
            i % 3 == 0 ? static_cast<uint16_t>(i % 2 ? 0xFFFF : 0) : static_cast<uint16_t>(rng());
        const uint16_t got = blend_colors16(a, b, f);
        EXPECT_EQ(got & kFlag, 0);
        for (int shift : {0, 5, 10}) {
            const int ca = channel(a, shift), cb = channel(b, shift);
            ASSERT_EQ(channel(got, shift), ca + (((cb - ca) * (f >> 1) + 0x4000) >> 15))
                << std::hex << a << " " << b << " " << f;
        }
    }
}

TEST(Pixmap16, BlendTowardLimitsTheFractionAndClearsEveryFlag) {
    const struct {
        int32_t fraction, same_as;
    } cases[] = {{0, 0}, {-7, 0}, {0x10000, 0xFFFF}, {90000, 0xFFFF}, {0x4000, 0x4000}};
    // The blend takes a 16-bit fraction, so limiting must come before narrowing: 0x10000 cut to 16
    // bits would be 0, no blend at all, and -7 would become 0xFFF9, nearly a full one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        CPixmap m(LongRect{0, 0, 2, 2}, kPixelDepth16);
        m.Fill(rgb16(3, 20, 31, true));
        m.BlendToward(rgb16(30, 0, 9, true), c.fraction);
        EXPECT_EQ(px(m, 1, 1), blend_colors16(rgb16(3, 20, 31, true), rgb16(30, 0, 9, true),
                                              static_cast<uint16_t>(c.same_as)));
        EXPECT_EQ(px(m, 0, 0) & kFlag, 0);
    }
}

TEST(Pixmap16, FlagsAsAOneBitMask) {
    CPixmap m(LongRect{0, 0, 4, 1}, kPixelDepth16);
    px(m, 0, 0) = rgb16(1, 2, 3, false);
    px(m, 1, 0) = rgb16(4, 5, 6, true);
    px(m, 2, 0) = 0x8000;
    px(m, 3, 0) = 0x7FFF;
    CPixmap mask(LongRect{0, 0, 4, 1}, kPixelDepth8);
    m.FlagToMask(mask);
    // The colour has no say in the mask: 0x8000 is black but present and gives 255, while 0x7FFF
    // is white but absent and gives 0.
    const uint8_t want[] = {0, 255, 255, 0};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(mask.Row(0)[x], want[x]) << x;
    // Only bit 0 of the value counts: 2 clears, 3 sets; colour bits stay.
    m.SetFlag(2);
    EXPECT_EQ(px(m, 1, 0), rgb16(4, 5, 6, false));
    EXPECT_EQ(px(m, 2, 0), 0);
    m.SetFlag(3);
    EXPECT_EQ(px(m, 0, 0), rgb16(1, 2, 3, true));
    EXPECT_EQ(px(m, 3, 0), 0xFFFF);
}

TEST(Pixmap16, PaintThroughMaskCases) {
    const uint16_t source = rgb16(31, 10, 4, false);
    const struct {
        const char* what;
        uint16_t dst;
        uint8_t mask;
        int32_t amount;
        // In the partial case mask 128 widens to 257 * 128 = 32896 out of 65536. Red moves 0 to
        // 16, green 20 to 15 and blue 31 to 17; the shift rounds down, so -4.52 becomes -5. An
        // absent pixel has no colour worth mixing, so it takes the source colour whole even at
        // mask 127.
        uint16_t want;
    } cases[] = {
        {"full paint onto a present pixel", rgb16(0, 0, 0, true), 255, 0x10000, rgb16(31, 10, 4, true)},
        {"full paint onto an absent pixel", rgb16(7, 7, 7, false), 255, 0x10000, rgb16(31, 10, 4, true)},
        {"127 onto an absent pixel: colour, no flag", rgb16(7, 7, 7, false), 127, 0x10000,
         rgb16(31, 10, 4, false)},
        {"128 onto an absent pixel: colour and flag", rgb16(7, 7, 7, false), 128, 0x10000,
         rgb16(31, 10, 4, true)},
        {"mask 0 leaves the pixel", rgb16(7, 7, 7, false), 0, 0x10000, rgb16(7, 7, 7, false)},
        {"amount 0 leaves the pixel", rgb16(7, 7, 7, true), 255, 0, rgb16(7, 7, 7, true)},
        {"partial paint mixes into a present pixel", rgb16(0, 20, 31, true), 128, 0x10000,
         rgb16((257 * 128 * 31 + 0x8000) >> 16, 20 + ((257 * 128 * -10 + 0x8000) >> 16),
               31 + ((257 * 128 * -27 + 0x8000) >> 16), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPixmap dst(LongRect{0, 0, 1, 1}, kPixelDepth16), src(LongRect{0, 0, 1, 1}, kPixelDepth16),
            mask(LongRect{0, 0, 1, 1}, kPixelDepth8);
        dst.Fill(c.dst);
        src.Fill(source);
        mask.Fill(c.mask);
        dst.PaintThroughMask(src, mask, c.amount);
        EXPECT_EQ(px(dst, 0, 0), c.want);
        // The colour form gives the same with the source pixel as the colour.
        CPixmap dst2(LongRect{0, 0, 1, 1}, kPixelDepth16);
        dst2.Fill(c.dst);
        dst2.PaintColorThroughMask(mask, c.amount, source);
        EXPECT_EQ(px(dst2, 0, 0), c.want);
    }
}

TEST(Pixmap16, BilinearWrapsAndTakesTheFlagByWeight) {
    CPixmap m(LongRect{0, 0, 3, 2}, kPixelDepth16);
    m.Fill(0);
    px(m, 2, 0) = rgb16(0, 0, 0, false);
    px(m, 0, 0) = rgb16(31, 31, 31, true);
    // At (width - 0.5, 0) the last column mixes with column 0, weight 0.5 * 32767 = 16383.
    const uint16_t half = static_cast<uint16_t>(m.SampleBilinear(2.5f, 0.0f));
    // The weight is cut to 16383, just under half, so the level comes to 15 and not 16: 524257 >>
    // 15.
    EXPECT_EQ(channel(half, 10), (16383 * 31 + 0x4000) >> 15);
    EXPECT_EQ(half & kFlag, 0) << "below half weight the first sample's flag";
    const uint16_t more = static_cast<uint16_t>(m.SampleBilinear(2.75f, 0.0f));
    EXPECT_EQ(more & kFlag, kFlag) << "above half weight the second's";
    const uint16_t even = static_cast<uint16_t>(m.SampleBilinear(2.50002f, 0.0f)); // weight exactly 0x4000
    EXPECT_EQ(even & kFlag, kFlag) << "at exactly half either flag";
    // Below the last row is row 0.
    px(m, 1, 1) = rgb16(0, 0, 0, false);
    px(m, 1, 0) = rgb16(0, 31, 0, false);
    EXPECT_EQ(channel(static_cast<uint16_t>(m.SampleBilinear(1.0f, 1.5f)), 5), (16383 * 31 + 0x4000) >> 15);
    // Coordinates are cut down, not rounded: 0.9 stays in column 0, whereas rounding would fetch
    // the green pixel of column 1.
    EXPECT_EQ(m.SampleNearest(0.9f, 0.1f), rgb16(31, 31, 31, true));
}

TEST(Pixmap16, TintAlongAxisKeepsTheFlag) {
    CPixmap m(LongRect{0, 0, 2, 4}, kPixelDepth16);
    m.Fill(rgb16(0, 31, 5, true));
    m.TintAlongAxis(rgb16(31, 31, 5, false), 0, 1.0f, 1.0f, 0);
    // Green and blue already equal the tint, so only red moves. The values match 31 times 1, 3/4,
    // 1/2 and 1/4 with the fraction dropped.
    const int want[] = {31, 23, 15, 7};
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(px(m, 1, y), rgb16(want[y], 31, 5, true)) << y;
    }
}

TEST(Pixmap16, BlurPassClearsFlagsWithinItsSpacingOfTheBorder) {
    for (int16_t s : {1, 2, 3}) {
        SCOPED_TRACE(s);
        CPixmap m(LongRect{0, 0, 10, 8}, kPixelDepth16), temp(LongRect{0, 0, 10, 8}, kPixelDepth16);
        m.Fill(rgb16(20, 20, 20, true));
        m.BlurPass(temp, s);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                // A flag survives only if all its taps are set: (1 + 2 + 1) >> 2 is 1, but with
                // one tap off the map (2 + 1) >> 2 is 0. At spacing 3 that leaves columns 3 to 6
                // of rows 3 and 4.
                const bool border = x < s || x >= 10 - s || y < s || y >= 8 - s;
                EXPECT_EQ((px(m, x, y) & kFlag) != 0, !border) << x << "," << y;
            }
    }
}

TEST(Pixmap16, CompositorMapFormsRunTheRowOperationRowByRow) {
    std::mt19937 rng(1612);
    const int32_t w = 7, h = 3;
    CPixmap src(LongRect{0, 0, w, h}, kPixelDepth16), mask(LongRect{0, 0, w, h}, kPixelDepth8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            px(src, x, y) = static_cast<uint16_t>(rng());
            mask.Row(y)[x] = static_cast<uint8_t>(rng());
        }
    std::vector<uint16_t> start(w * h);
    for (auto& p : start)
        p = static_cast<uint16_t>(rng());
    const uint16_t color = rgb16(9, 18, 27, true);
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        std::vector<uint16_t> got = start, want = start;
        CPixmap dst;
        // The map works directly on the vector's memory, so the vector must not be resized while
        // the map is in use. Rows lie w pixels apart with no padding, matching the y * w steps
        // used for the expected copy.
        dst.DescribePixels(got.data(), w, h, 16);
        // The destination is not reset between methods: multiply runs on what normal left, in both
        // copies alike, so an error in the first carries into the final comparison.
        for (int16_t method : {kCompositeNormal, kCompositeMultiply}) {
            if (form == 0) src.CompositeThroughMask(mask, dst, method, 0xA000);
            if (form == 1) src.CompositeOnto(dst, method, 0xA000);
            if (form == 2) src.CompositeColorThroughCoverage(dst, method, 0xA000, color);
            for (int32_t y = 0; y < h; ++y) {
                const auto* s = reinterpret_cast<const uint16_t*>(src.Row(y));
                uint16_t* d = want.data() + y * w;
                if (form == 0) composite_pixels16_coverage_row(method, 0xA000, d, s, mask.Row(y), w);
                if (form == 1) composite_pixels16_flag_row(method, 0xA000, d, s, w);
                if (form == 2) composite_color16_mask_flag_row(method, 0xA000, d, s, w, color);
            }
        }
        EXPECT_EQ(got, want);
    }
}

} // namespace
