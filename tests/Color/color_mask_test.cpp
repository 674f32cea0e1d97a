// The weights of colour mask and colour select: the falloff's curve, the membership tables round a
// reference colour against a reference worked out here in doubles, the hard edge of a softness of 0, the
// hue's band round the circle, invert, and a layer's transparent pixels kept outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Color/color_mask.h"
#include "Color/hsl_colors.h"

namespace {

class ColorMask : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(alloc_membership_tables()); }
    void TearDown() override { free_membership_tables(); }
};

// The weight the tables should give a distance d for width e and soft f, in doubles.
double reference_weight(int d, int e, int f) {
    const int a = std::abs(d);
    if (a > e + f) return 0;
    if (a < e - f || (f == 0 && a <= e)) return 1;
    const double t = double(a - (e - f)) / double(2 * f);
    return 2 * t * t * t - 3 * t * t + 1;
}

TEST_F(ColorMask, FalloffRunsFromOneToZero) {
    EXPECT_EQ(smooth_falloff(0), 0x10000);
    EXPECT_EQ(smooth_falloff(0x10000), 0);
    EXPECT_EQ(smooth_falloff(0x8000), 0x8000);
    for (int32_t t = 0; t <= 0x10000; t += 0x400) {
        const double x = t / 65536.0;
        EXPECT_NEAR(smooth_falloff(t) / 65536.0, 2 * x * x * x - 3 * x * x + 1, 4.0 / 65536) << t;
    }
}

// Each table, for a table of widths and softnesses, matches the reference at every index; the hue's
// distances go round the circle.
TEST_F(ColorMask, TablesFollowTheReferenceAtEveryStep) {
    struct widths {
        int e, f;
    };
    const widths cases[] = {{818, 818}, {400, 100}, {1000, 0}, {0, 0}, {100, 300}, {4095, 4095}, {2000, 50}};
    const uint32_t colours[] = {0x00FF0000u, 0x00204080u, 0x000000FFu, 0x00808080u};
    for (uint32_t colour : colours) {
        hsl12_color ref{};
        rgb_to_hsl12(colour, &ref);
        for (const widths& w : cases) {
            SCOPED_TRACE("colour " + std::to_string(colour) + " e " + std::to_string(w.e) + " f " +
                         std::to_string(w.f));
            build_membership_tables(colour, w.e, w.f, w.e, w.f, w.e, w.f);
            for (int i = 0; i < 4096; ++i) {
                int hd = (i - ref.hue) & 0xFFF;
                if (hd > 2048) hd -= 4096;
                ASSERT_NEAR(color_membership.hue[i] / 65536.0, reference_weight(hd, w.e, w.f), 1e-3) << i;
                ASSERT_NEAR(color_membership.saturation[i] / 65536.0,
                            reference_weight(i - ref.saturation, w.e, w.f), 1e-3)
                    << i;
                ASSERT_NEAR(color_membership.lightness[i] / 65536.0,
                            reference_weight(i - ref.lightness, w.e, w.f), 1e-3)
                    << i;
            }
        }
    }
}

// A softness of 0 is a hard edge: 1.0 up to and including the width, 0 beyond it, nothing between.
TEST_F(ColorMask, SoftnessZeroIsAHardEdge) {
    build_membership_tables(0x00808080u, 300, 0, 300, 0, 300, 0);
    hsl12_color ref{};
    rgb_to_hsl12(0x00808080u, &ref);
    for (int i = 0; i < 4096; ++i) {
        const int d = std::abs(i - ref.lightness);
        ASSERT_EQ(color_membership.lightness[i], d <= 300 ? 0x10000 : 0) << i;
    }
}

// With the start settings the reference colour is fully selected, colours a hue distance of 1636 steps
// or more away are outside, and invert swaps the two.
TEST_F(ColorMask, StartSettingsSelectTheColourAndNotItsOpposite) {
    color_mask_params p;
    p.colour = 0x00C04020u;
    rebuild_color_mask_tables(p);
    EXPECT_EQ(color_mask_byte(p.colour, false), 0);
    EXPECT_EQ(color_mask_byte(p.colour, true), 255);
    hsl12_color ref{};
    rgb_to_hsl12(p.colour, &ref);
    // Same saturation and lightness, the hue moved round the circle.
    for (int step : {1636, 1700, 2048, -1636, -2000}) {
        hsl12_color moved = ref;
        moved.hue = int16_t((ref.hue + step) & 0xFFF);
        const uint32_t other = hsl12_to_rgb(moved);
        hsl12_color back{};
        rgb_to_hsl12(other, &back);
        int d = (back.hue - ref.hue) & 0xFFF;
        if (d > 2048) d -= 4096;
        if (std::abs(d) < 1636) continue; // the round trip moved it inside the band
        EXPECT_EQ(color_mask_byte(other, false), 255) << step;
        EXPECT_EQ(color_mask_byte(other, true), 0) << step;
    }
}

// Every pixel of a row against the per-pixel reference from the three weights; a layer's byte is never
// below its pixel's top byte.
TEST_F(ColorMask, RowBytesMatchTheProductOfTheWeights) {
    color_mask_params p;
    p.colour = 0x003070A0u;
    p.hf = 0.3;
    p.he = 0.5;
    p.sf = 0.6;
    p.se = 0.4;
    p.vf = 0.5;
    p.ve = 0.2;
    rebuild_color_mask_tables(p);
    std::vector<uint32_t> row;
    for (uint32_t r = 0; r < 256; r += 17)
        for (uint32_t g = 0; g < 256; g += 15)
            for (uint32_t b = 0; b < 256; b += 51)
                row.push_back(((r + g) & 0xFFu) << 24 | r << 16 | g << 8 | b);
    std::vector<uint8_t> plain(row.size()), kept(row.size()), inverted(row.size());
    color_mask_row_bytes(row.data(), int32_t(row.size()), false, false, plain.data());
    color_mask_row_bytes(row.data(), int32_t(row.size()), false, true, kept.data());
    color_mask_row_bytes(row.data(), int32_t(row.size()), true, false, inverted.data());
    for (size_t i = 0; i < row.size(); ++i) {
        hsl12_color h{};
        rgb_to_hsl12(row[i] & 0xFFFFFFu, &h);
        const double w = color_membership.hue[h.hue] / 65536.0 *
                         (color_membership.saturation[h.saturation] / 65536.0) *
                         (color_membership.lightness[h.lightness] / 65536.0);
        const double expected = std::min(65535.0, (1 - w) * 65536) / 256;
        ASSERT_NEAR(plain[i], expected, 1.0) << i;
        ASSERT_NEAR(inverted[i], std::min(65535.0, w * 65536) / 256, 1.0) << i;
        ASSERT_EQ(kept[i], std::max<uint8_t>(plain[i], uint8_t(row[i] >> 24))) << i;
    }
}

// A fully transparent layer pixel stays outside whatever its colour, even the reference colour itself.
TEST_F(ColorMask, TransparentLayerPixelsStayOutside) {
    color_mask_params p;
    p.colour = 0x00FF8000u;
    rebuild_color_mask_tables(p);
    const uint32_t pixels[2] = {0xFF000000u | p.colour, p.colour};
    uint8_t bytes[2] = {};
    color_mask_row_bytes(pixels, 2, false, true, bytes);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
}

TEST_F(ColorMask, FreeingClearsEveryTable) {
    free_membership_tables();
    EXPECT_EQ(color_membership.hue, nullptr);
    EXPECT_EQ(color_membership.saturation, nullptr);
    EXPECT_EQ(color_membership.lightness, nullptr);
    free_membership_tables();
    // Building without tables does nothing; the weights need them.
    build_membership_tables(0, 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(alloc_membership_tables());
}

} // namespace
