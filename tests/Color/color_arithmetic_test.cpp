// The shared colour arithmetic: the packed and 12-bit hue-saturation-lightness conversions against their
// known values and against a double-precision reference on their own scales, and the two paths of the
// colour mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Base/app_globals.h"
#include "Color/color_blend.h"
#include "Color/hsl_colors.h"

namespace {

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

uint32_t packed(uint32_t h, uint32_t s, uint32_t l, uint32_t top = 0) {
    return h << 24 | s << 16 | l << 8 | top;
}

// The textbook conversion in doubles: hue as a fraction of a turn with red at 0, saturation and lightness
// 0..1.
struct hsl_double {
    double h, s, l;
};

hsl_double reference_hsl(int r, int g, int b) {
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    const double hi = std::max({R, G, B}), lo = std::min({R, G, B}), d = hi - lo;
    const double l = (hi + lo) / 2;
    if (d == 0) return {0, 0, l};
    const double s = l <= 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
    double h;
    if (hi == R)
        h = (G - B) / d;
    else if (hi == G)
        h = (B - R) / d + 2;
    else
        h = (R - G) / d + 4;
    h /= 6;
    return {h - std::floor(h), s, l};
}

double reference_channel(double p, double q, double t) {
    t -= std::floor(t);
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Channels 0..1 of the textbook inverse.
void reference_rgb(const hsl_double& c, double* out) {
    const double q = c.l <= 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s, p = 2 * c.l - q;
    out[0] = reference_channel(p, q, c.h + 1.0 / 3);
    out[1] = reference_channel(p, q, c.h);
    out[2] = reference_channel(p, q, c.h - 1.0 / 3);
}

// Distance round a circle of n steps.
double circle_distance(double a, double b, double n) {
    const double d = std::fmod(std::fabs(a - b), n);
    return std::min(d, n - d);
}

TEST(PackedHsl, KnownValues) {
    struct row {
        const char* what;
        uint32_t argb, hsl;
    } rows[] = {
        {"pure red", 0x00FF0000u, 0x55FF8000u},
        {"pure green", 0x0000FF00u, 0xAAFF8000u},
        {"pure blue", 0x000000FFu, 0x00FF8000u},
        {"pure yellow", 0x00FFFF00u, 0x80FF8000u},
        {"pure magenta", 0x00FF00FFu, 0x2AFF8000u},
        {"pure cyan", 0x0000FFFFu, 0xD5FF8000u},
        {"white", 0x00FFFFFFu, 0x0000FF00u},
        {"black", 0x00000000u, 0x00000000u},
        {"the top byte moves to bits 0-7", 0xC3FF0000u, 0x55FF80C3u},
        // Blue largest, green above red: ((r - g) 256) / (6 diff) is negative and wraps to the circle's top.
        {"a negative hue quotient wraps", 0x000010FFu, packed(254, 255, 128)},
    };
    for (const row& c : rows)
        EXPECT_EQ(hex(rgb_to_hsl(c.argb)), hex(c.hsl)) << c.what;
    for (uint32_t v = 0; v < 256; ++v)
        ASSERT_EQ(rgb_to_hsl(v * 0x010101u) & 0xFFFF0000u, 0u) << "grey " << v << ": no hue, no saturation";
}

TEST(PackedHsl, BackToRgb) {
    struct row {
        const char* what;
        uint32_t hsl, argb;
    } rows[] = {
        {"red does not come back exactly (M2 255, M1 1)", 0x55FF8000u, 0x00FF0101u},
        {"yellow", 0x80FF8000u, 0x00FDFF01u},
        {"bits 0-7 become the top byte", 0x55FF80C3u, 0xC3FF0101u},
        {"white", 0x0000FF00u, 0x00FFFFFFu},
        {"black", 0x00000000u, 0x00000000u},
    };
    for (const row& c : rows)
        EXPECT_EQ(hex(hsl_to_rgb(c.hsl)), hex(c.argb)) << c.what;
    for (uint32_t h = 0; h < 256; h += 5)
        for (uint32_t l = 0; l < 256; ++l)
            ASSERT_EQ(hex(hsl_to_rgb(packed(h, 0, l))), hex(grey_rgb(uint8_t(l))))
                << "saturation 0, hue " << h;
}

// Hue on 256 steps with blue at 0 and red at 256 / 3; saturation on 256 steps, held at 255, measured
// against the channel sum below the middle lightness and against 511 less the sum above it (the scale of
// the packed form, which makes near-white colours less saturated than the textbook's 510); lightness half
// the channel sum. Each within one step of the double conversion.
TEST(PackedHsl, DenseGridWithinOneStepOfTheReference) {
    double worst_h = 0, worst_s = 0, worst_l = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                const uint32_t p = rgb_to_hsl(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
                const hsl_double ref = reference_hsl(r, g, b);
                const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), sum = hi + lo;
                const double l = sum / 2;
                const double s =
                    hi == lo ? 0 : std::min(255.0, 256 * (hi - lo) / (sum <= 256 ? sum : 511 - sum));
                if (ref.s > 0)
                    worst_h = std::max(worst_h, circle_distance(p >> 24, ref.h * 256 + 256.0 / 3, 256));
                worst_s = std::max(worst_s, std::fabs(double((p >> 16) & 0xFF) - s));
                worst_l = std::max(worst_l, std::fabs(double((p >> 8) & 0xFF) - l));
            }
    EXPECT_LE(worst_h, 1.0);
    EXPECT_LE(worst_s, 1.0);
    EXPECT_LE(worst_l, 1.0);
}

TEST(PackedHsl, DenseGridBackWithinOneStepOfTheReference) {
    double worst = 0;
    uint32_t at = 0;
    for (uint32_t h = 0; h < 256; ++h)
        for (uint32_t s = 0; s < 256; s += 5)
            for (uint32_t l = 0; l < 256; l += 3) {
                const uint32_t rgb = hsl_to_rgb(packed(h, s, l));
                double ref[3];
                // The way back turns by 255 steps (red at 85 is a third of the circle exactly) and holds
                // lightness, saturation and the channels on 256 steps, each channel at most 255.
                reference_rgb({h / 255.0 + 2.0 / 3, s / 256.0, l / 256.0}, ref);
                for (int k = 0; k < 3; ++k) {
                    const double e =
                        std::fabs(double((rgb >> (16 - 8 * k)) & 0xFF) - std::min(255.0, ref[k] * 256));
                    if (e > worst) worst = e, at = packed(h, s, l);
                }
            }
    // Not one step: the way back truncates M2 and then each sector's step, and the sector from red to
    // yellow steps by 1/256 where the others step by 1/255; together under three steps.
    EXPECT_LT(worst, 3.0) << "worst at " << hex(at);
}

// The 12-bit circle is measured from the primary nearest to a hue, at 4096 steps a turn: red sits at 1365,
// green at 2731 and blue at 0 (4095 on the way back from cyan), each a third of a step or less off an
// even third of the circle. A textbook turn (red 0) to that scale, and back.
double hue12_from_turn(double t) {
    const int k = int(std::lround(t * 3)) % 3;
    static const double points[3] = {1365, 2731, 4096};
    const double h = points[k] + (t - k / 3.0) * 4096;
    return h >= 4096 ? h - 4096 : h;
}

double turn_from_hue12(int h) {
    if (h < 683) return 2.0 / 3 + h / 4096.0;
    if (h < 2048) return (h - 1365) / 4096.0;
    if (h < 3413) return 1.0 / 3 + (h - 2731) / 4096.0;
    return 2.0 / 3 + (h - 4095) / 4096.0;
}

TEST(Hsl12, KnownValues) {
    struct row {
        const char* what;
        uint32_t rgb;
        int16_t hue, saturation, lightness;
    } rows[] = {
        {"red", 0xFF0000u, 1365, 4095, 2048}, {"green", 0x00FF00u, 2731, 4095, 2048},
        {"blue", 0x0000FFu, 0, 4095, 2048},   {"grey 0x808080", 0x808080u, 0, 0, 2056},
        {"white", 0xFFFFFFu, 0, 0, 4095},     {"black", 0x000000u, 0, 0, 0},
    };
    for (const row& c : rows) {
        hsl12_color out{-1, -1, -1};
        rgb_to_hsl12(c.rgb | 0x5A000000u, &out);
        EXPECT_EQ(out.hue, c.hue) << c.what;
        EXPECT_EQ(out.saturation, c.saturation) << c.what;
        EXPECT_EQ(out.lightness, c.lightness) << c.what;
        EXPECT_EQ(hex(hsl12_to_rgb(out)), hex(c.rgb)) << c.what << " comes back exactly";
    }
}

TEST(Hsl12, DenseGridWithinOneStepOfTheReference) {
    double worst_h = 0, worst_s = 0, worst_l = 0, worst_back = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                hsl12_color c{};
                const uint32_t rgb = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
                rgb_to_hsl12(rgb, &c);
                const hsl_double ref = reference_hsl(r, g, b);
                if (ref.s > 0)
                    worst_h = std::max(worst_h, circle_distance(c.hue, hue12_from_turn(ref.h), 4096));
                worst_s = std::max(worst_s, std::fabs(c.saturation - std::min(4095.0, ref.s * 4096)));
                worst_l = std::max(worst_l, std::fabs(c.lightness - ref.l * 4095));
                const uint32_t back = hsl12_to_rgb(c);
                for (int k = 16; k >= 0; k -= 8)
                    worst_back =
                        std::max(worst_back, std::fabs(double((back >> k) & 0xFF) - ((rgb >> k) & 0xFF)));
            }
    // Where two channels tie for the largest the hue is taken from the first primary; the other places
    // its point a third of a step away.
    EXPECT_LE(worst_h, 4.0 / 3 + 1e-9);
    EXPECT_LE(worst_s, 1.0);
    EXPECT_LE(worst_l, 1.0);
    EXPECT_LE(worst_back, 1.0) << "back to 0RGB";
}

TEST(Hsl12, DenseGridBackWithinOneStepOfTheReference) {
    double worst = 0;
    for (int h = 0; h < 4096; h += 7)
        for (int s = 0; s < 4096; s += 61)
            for (int l = 0; l < 4096; l += 53) {
                const uint32_t rgb = hsl12_to_rgb({int16_t(h), int16_t(s), int16_t(l)});
                double ref[3];
                // Lightness and saturation on 4096 steps, the channels 256 times the textbook's.
                reference_rgb({turn_from_hue12(h), s / 4096.0, l / 4096.0}, ref);
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::fabs(double((rgb >> (16 - 8 * k)) & 0xFF) -
                                                      std::min(255.0, ref[k] * 256)));
            }
    // One step, and the sixteenth of one that the 12-bit truncations add before the shift to 8 bits.
    EXPECT_LE(worst, 1.0625);
}

TEST(Hsl12, FieldsOutsideTheirRangeStayOnTheCircle) {
    EXPECT_EQ(hex(hsl12_to_rgb({int16_t(1365 + 4096), 4095, 2048})), hex(hsl12_to_rgb({1365, 4095, 2048})));
    EXPECT_EQ(hex(hsl12_to_rgb({0, -5, 5000})), hex(0xFFFFFFu));
}

// The lane path's arithmetic written out per channel: what the 64-bit form computes.
uint32_t lanes_model(uint32_t a, uint32_t b, uint32_t w) {
    const int32_t c = int32_t(w >> 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t x = int32_t((a >> shift) & 0xFF), y = int32_t((b >> shift) & 0xFF);
        const int32_t t = ((y - x) * 128 * c) >> 16;
        out |= uint32_t(std::clamp(x + ((t + 31) >> 6), 0, 255)) << shift;
    }
    return out;
}

class BlendPaths : public ::testing::Test {
  protected:
    void TearDown() override { g_app.mmx_flag = saved_; }
    uint8_t saved_ = g_app.mmx_flag;
};

TEST_F(BlendPaths, KnownValuesOnBothPaths) {
    for (uint8_t flag : {0, 1}) {
        g_app.mmx_flag = flag;
        EXPECT_EQ(hex(blend_rgb(0, 0xFFFFFF, 0x8000)), hex(0x7F7F7F)) << "path " << int(flag);
        EXPECT_EQ(hex(blend_rgb(0xAA123456u, 0xBB654321u, 0)), hex(0x123456)) << "top byte cleared";
        EXPECT_EQ(hex(blend_argb(0xAA123456u, 0x33654321u, 65535)), hex(0x33654321u));
        for (uint32_t a : {0x00000000u, 0xFF00FF00u, 0x12345678u, 0xFFFFFFFFu, 0x80018002u})
            for (uint32_t b : {0xFFFFFFFFu, 0x00FF00FFu, 0x87654321u, 0u, 0x7F807F80u}) {
                ASSERT_EQ(hex(blend_argb(a, b, 0)), hex(a)) << "path " << int(flag);
                ASSERT_EQ(hex(blend_argb(a, b, 65535)), hex(b)) << "path " << int(flag);
                ASSERT_EQ(hex(blend_rgb(a, b, 65535)), hex(b & 0xFFFFFF)) << "path " << int(flag);
            }
    }
}

// Every pair of channel values at a spread of weights: the lane path is its own arithmetic exactly, lies
// within one step of the plain path, and gives a and b at the ends.
TEST_F(BlendPaths, LanePathAgainstItsArithmeticAndThePlainPath) {
    int worst = 0;
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 256; ++y) {
            // Four different pairs in the four bytes, so that lanes cannot leak into one another.
            const uint32_t a = x << 24 | (255 - x) << 16 | y << 8 | x,
                           b = y << 24 | x << 16 | (255 - y) << 8 | y;
            for (uint32_t w = 0; w < 65536; w += (w < 16 || w > 65520) ? 1 : 4093) {
                const uint32_t lanes = blend_argb_lanes(a, b, w), plain = blend_argb_plain(a, b, w);
                ASSERT_EQ(hex(lanes), hex(lanes_model(a, b, w))) << hex(a) << " " << hex(b) << " w " << w;
                for (int k = 0; k < 32; k += 8)
                    worst = std::max(worst, std::abs(int((lanes >> k) & 0xFF) - int((plain >> k) & 0xFF)));
            }
            ASSERT_EQ(blend_argb_lanes(a, b, 0), a);
            ASSERT_EQ(blend_argb_lanes(a, b, 65535), b);
        }
    EXPECT_LE(worst, 1);
}

TEST_F(BlendPaths, TheFlagChoosesThePath) {
    // A pair and weight where the two paths part by a step.
    uint32_t a = 0, b = 0, w = 0;
    bool found = false;
    for (uint32_t y = 1; y < 256 && !found; ++y)
        for (uint32_t ww = 1; ww < 65535 && !found; ww += 97)
            if (blend_argb_lanes(0, y, ww) != blend_argb_plain(0, y, ww)) a = 0, b = y, w = ww, found = true;
    ASSERT_TRUE(found);
    g_app.mmx_flag = 0;
    EXPECT_EQ(blend_rgb(a, b, w), blend_argb_plain(a, b, w));
    EXPECT_EQ(blend_argb(a, b, w), blend_argb_plain(a, b, w));
    g_app.mmx_flag = 1;
    EXPECT_EQ(blend_rgb(a, b, w), blend_argb_lanes(a, b, w));
    EXPECT_EQ(blend_argb(a, b, w), blend_argb_lanes(a, b, w));
}

} // namespace
