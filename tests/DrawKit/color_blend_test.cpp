// The kit's colour mix and its packed HSL form: worked values, the hue circle, greys, the top byte carried
// through, and the mix against its plain rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "DrawKit/color_blend.h"
#include "composite_reference.h"

using composite_ref::hex;

namespace {

uint32_t hsl(uint32_t hue, uint32_t saturation, uint32_t lightness, uint32_t low) {
    return hue << 24 | saturation << 16 | lightness << 8 | low;
}

TEST(BlendColors, WorkedValues) {
    const struct {
        uint32_t a, b;
        uint16_t fraction;
        uint32_t expected;
    } cases[] = {
        {0x12345678u, 0xFFFFFFFFu, 0, 0x00345678u},      // fraction 0: a, top byte cleared
        {0x00000000u, 0x00FFFFFFu, 0x8000, 0x00808080u}, // 255 * 0x4000 + 0x4000 = 128 << 15
        {0x00000000u, 0x00010101u, 0x8000, 0x00010101u}, // a half rounds upward
        {0x00010101u, 0x00000000u, 0x8000, 0x00010101u}, // ... also going down
        {0x00000000u, 0x00FFFFFFu, 1, 0x00000000u},      // the weight is fraction >> 1
        {0x00102030u, 0xFF405060u, 0xFFFF, 0x00405060u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(blend_colors(c.a, c.b, c.fraction)), hex(c.expected)) << hex(c.a) << " " << hex(c.b);
}

TEST(BlendColors, FollowsTheRoundedRuleAndReachesWithinOneOfB) {
    std::mt19937 gen(21);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t a = gen(), b = gen();
        const auto fraction = static_cast<uint16_t>(gen());
        uint32_t expected = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t ca = composite_ref::channel(a, c), cb = composite_ref::channel(b, c);
            expected |= static_cast<uint32_t>(
                            ca + composite_ref::floor_div((fraction / 2) * (cb - ca) + 16384, 32768))
                        << (8 * c);
        }
        ASSERT_EQ(hex(blend_colors(a, b, fraction)), hex(expected));
        const uint32_t nearly_b = blend_colors(a, b, 0xFFFF);
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(composite_ref::channel(nearly_b, c) - composite_ref::channel(b, c)), 1);
    }
}

TEST(KitHsl, RgbToHslWorkedValuesAndTheHueCircle) {
    const struct {
        const char* what;
        uint32_t pixel, expected;
    } cases[] = {
        {"red", 0x00FF0000u, hsl(85, 255, 128, 0)},
        {"blue", 0x000000FFu, hsl(0, 255, 128, 0)},
        {"magenta", 0x00FF00FFu, hsl(43, 255, 128, 0)},
        {"yellow", 0x00FFFF00u, hsl(128, 255, 128, 0)},
        {"green", 0x0000FF00u, hsl(171, 255, 128, 0)},
        {"cyan", 0x0000FFFFu, hsl(213, 255, 128, 0)},
        // Blue the largest and green above red: a hue just below 0 wraps to the top of the circle.
        {"blue-cyan", 0x00000AFFu, hsl(254, 255, 128, 0)},
        {"white", 0x00FFFFFFu, hsl(0, 0, 255, 0)},
        {"dark, lightness at most half", 0x80C04020u, hsl(0x5E, 0xB6, 0x70, 0x80)},
        {"light, lightness above half", 0x12345678u, hsl(0xEB, 0x65, 0x56, 0x12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(kit_rgb_to_hsl(c.pixel)), hex(c.expected)) << c.what;
}

TEST(KitHsl, GreysHaveNoHueNoSaturationAndTheirOwnLightness) {
    for (uint32_t g = 0; g < 256; ++g) {
        const uint32_t grey = 0x5A000000u | g * 0x010101u;
        EXPECT_EQ(hex(kit_rgb_to_hsl(grey)), hex(hsl(0, 0, g, 0x5A)));
        EXPECT_EQ(hex(kit_hsl_to_rgb(kit_rgb_to_hsl(grey))), hex(grey));
    }
}

TEST(KitHsl, NoSaturationGivesTheLightnessInEveryChannel) {
    for (uint32_t hue = 0; hue < 256; hue += 5)
        for (uint32_t l = 0; l < 256; ++l)
            ASSERT_EQ(hex(kit_hsl_to_rgb(hsl(hue, 0, l, 0xC3))), hex(0xC3000000u | l * 0x010101u)) << hue;
}

TEST(KitHsl, HslToRgbWorkedValues) {
    const struct {
        const char* what;
        uint32_t packed, expected;
    } cases[] = {
        // The hue byte 85 is a little short of a third of a turn, so pure red comes back with some blue.
        {"red", hsl(85, 255, 128, 0), 0x00FF0103u},
        {"magenta", hsl(43, 255, 128, 0), 0x00FF01FDu},
        {"yellow", hsl(128, 255, 128, 0x77), 0x77FFFF01u},
        {"blue", hsl(0, 255, 128, 0), 0x000101FFu},
        {"the largest round-trip error", kit_rgb_to_hsl(0x000003FFu), 0x000107FFu},
        {"dark", hsl(0x5E, 0xB6, 0x70, 0x80), 0x80C04120u},
        {"light", hsl(0xEB, 0x65, 0x56, 0x12), 0x12345578u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(kit_hsl_to_rgb(c.packed)), hex(c.expected)) << c.what;
}

TEST(KitHsl, RoundTripKeepsTheTopByteAndComesBackClose) {
    std::mt19937 gen(8);
    for (int i = 0; i < 30000; ++i) {
        const uint32_t p = gen();
        const uint32_t back = kit_hsl_to_rgb(kit_rgb_to_hsl(p));
        ASSERT_EQ(back >> 24, p >> 24) << hex(p);
        // A hue kept in 1/256 of a turn moves a channel by up to 6 * 255 / 512, and the rounded bytes of
        // saturation and lightness add to it: over all colours the most is 4 (0003FF comes back 0107FF).
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(composite_ref::channel(back, c) - composite_ref::channel(p, c)), 4)
                << hex(p) << " came back as " << hex(back);
    }
}

} // namespace
