// Colour variation: each mode against the generator's own numbers, the amounts that draw nothing, the
// hue's wrap, the clamps, and table and ramp picks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "DrawKit/color_blend.h"
#include "DrawKit/color_variation.h"
#include "DrawKit/gradient_ramp.h"
#include "DrawKit/kit_random.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// A generator at a known seed, and a copy that tells which numbers it will give.
struct Seeded {
    CRandom random;
    explicit Seeded(int32_t seed) { random.SetSeed(seed); }
    float peek(int ahead) const {
        CRandom copy = random;
        float r = 0;
        for (int i = 0; i <= ahead; ++i)
            r = float(copy.Next()) * copy.scale;
        return r;
    }
};

// A seed whose first draw lies below (or above) one half.
int32_t seed_with_first_draw(bool low) {
    for (int32_t seed = 1;; ++seed) {
        Seeded s(seed);
        if ((s.peek(0) < 0.5f) == low) return seed;
    }
}

TEST(ColorJitter, NoAmountChangesNothingAndDrawsNothing) {
    for (int32_t mode : {int32_t(kJitterHsl), int32_t(kJitterRgb), 0, 5, -1}) {
        Seeded s(12345);
        ColorJitter jitter(mode, 0.0f, -0.5f, 0.0f, &s.random);
        uint32_t out = 0;
        jitter.Apply(0xab123456, out);
        EXPECT_EQ(out, 0xab123456u) << "mode " << mode;
        EXPECT_EQ(s.random.seed, 12345) << "mode " << mode;
    }
}

TEST(ColorJitter, RgbMovesEachChannelByItsOwnDraw) {
    Seeded s(777);
    // Green has no amount: it stays and draws nothing, so blue takes the second number.
    ColorJitter jitter(kJitterRgb, 0.2f, 0.0f, 0.5f, &s.random);
    const float r0 = s.peek(0), r1 = s.peek(1);
    const uint32_t in = 0x7f406080;
    uint32_t out = 0;
    jitter.Apply(in, out);
    auto expect = [](int byte, float r, float amount) {
        float v = float(byte) / 255 + (2 * r - 1) * amount;
        v = v < 0 ? 0 : v > 1 ? 1 : v;
        return int(std::nearbyint(v * 255));
    };
    EXPECT_EQ(out >> 24, 0x7fu) << "the top byte is kept";
    EXPECT_NEAR(int((out >> 16) & 0xff), expect(0x40, r0, 0.2f), 1);
    EXPECT_EQ((out >> 8) & 0xff, 0x60u);
    EXPECT_NEAR(int(out & 0xff), expect(0x80, r1, 0.5f), 1);
    Seeded after(777);
    after.random.Next();
    after.random.Next();
    EXPECT_EQ(s.random.seed, after.random.seed) << "two numbers drawn";

    // Whatever the draws, channels stay within reach of their amounts and inside 0 .. 255.
    ColorJitter wide(kJitterRgb, 3.0f, 0.1f, 3.0f, &s.random);
    int saw_zero = 0, saw_full = 0;
    for (int i = 0; i < 200; ++i) {
        wide.Apply(0x00808080, out);
        const int red = int((out >> 16) & 0xff), green = int((out >> 8) & 0xff);
        saw_zero += red == 0;
        saw_full += red == 255;
        EXPECT_LE(std::abs(green - 0x80), 26);
    }
    EXPECT_GT(saw_zero, 0);
    EXPECT_GT(saw_full, 0);
}

TEST(ColorJitter, HueWrapsAroundTheCircle) {
    // Blue has hue 0: a draw below one half takes it below 0, and it comes back from the top.
    Seeded low(seed_with_first_draw(true));
    const float r = low.peek(0);
    ColorJitter jitter(kJitterHsl, 0.25f, 0.0f, 0.0f, &low.random);
    uint32_t out = 0;
    jitter.Apply(0x550000ff, out);
    EXPECT_EQ(out >> 24, 0x55u);
    const uint32_t hsl = kit_rgb_to_hsl(out);
    const float hue = 1 + (2 * r - 1) * 0.25f;
    EXPECT_NEAR(int(hsl >> 24), int(std::nearbyint(hue * 256)) & 0xff, 2);
    EXPECT_GT(hsl >> 24, 128u) << "near the top of the circle";
    EXPECT_NEAR(int((hsl >> 16) & 0xff), 255, 2) << "saturation kept";
    EXPECT_NEAR(int((hsl >> 8) & 0xff), 128, 2) << "lightness kept";

    // Lightness pushed past white stops at white.
    Seeded high(seed_with_first_draw(false));
    ColorJitter lighter(kJitterHsl, 0.0f, 0.0f, 1.0f, &high.random);
    lighter.Apply(0x00ffffff, out);
    EXPECT_EQ(out, 0x00ffffffu);
}

TEST(ColorJitter, PicksFromTheTableAndTheRamp) {
    Seeded s(4242);
    ColorJitter jitter(kJitterTable, 0, 0, 0, &s.random);
    uint32_t out = 0;
    jitter.Apply(0x12345678, out);
    EXPECT_EQ(out, 0x12345678u) << "no table";
    EXPECT_EQ(s.random.seed, 4242);

    const uint32_t one = 0xff010203;
    jitter.SetColors(1, &one);
    for (int i = 0; i < 20; ++i) {
        jitter.Apply(0x00ffffff, out);
        EXPECT_EQ(out, one);
    }
    const uint32_t colors[5] = {10, 20, 30, 40, 50};
    jitter.SetColors(5, colors);
    EXPECT_EQ(jitter.color_count, 5);
    for (int i = 0; i < 50; ++i) {
        const float r = s.peek(0);
        jitter.Apply(0, out);
        EXPECT_EQ(out, colors[int(std::floor(r * 5))]) << r;
    }
    {
        set_memory_fail_countdown(1);
        jitter.SetColors(5, colors);
        set_memory_fail_countdown(0);
    }
    EXPECT_EQ(jitter.colors, nullptr);
    EXPECT_EQ(jitter.color_count, 0);
    jitter.Apply(0x00abcdef, out);
    EXPECT_EQ(out, 0x00abcdefu);

    GradientRamp ramp;
    ColorJitter from_ramp(kJitterRamp, 0, 0, 0, &s.random);
    from_ramp.Apply(0xff00ff00, out);
    EXPECT_EQ(out, 0xff00ff00u) << "no ramp";
    from_ramp.ramp = &ramp;
    for (int i = 0; i < 20; ++i) {
        const float r = s.peek(0);
        from_ramp.Apply(0xff00ff00, out);
        EXPECT_EQ(out, ramp.ColorAt(r));
    }
}

} // namespace
