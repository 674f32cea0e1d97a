// Colour variability, the gradient sources and the colour hook the engine installs.
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/color_variability.h"
#include "Platform/Daubery/stroke_random.h"
#include "stroke_test_fixture.h"

// Checks how a paint colour becomes a dab's colour: the packed hue, saturation and lightness
// conversion, the random variation modes, the gradient sources, and the hook that asks for
// variation. The plain tests call the colour functions directly with a variant and a random
// generator of their own. The StrokeWorld tests set shared fixture state instead, such as the
// variant, the colour set and the ramp, then read the result from vary_colour, from the hook or
// from the dabs a stroke lays. That state has to be in place before the call or stroke that reads
// it.
TEST(StrokeColour, HueSaturationLightnessPacking) {
    // Hue takes the top byte, saturation the next, and lightness bits 8 to 15. Red lands on hue
    // 85, a third of the way round the circle, and its lightness is half of 255 rounded up.
    EXPECT_EQ(engine_rgb_to_hsl(0xFF0000), (85u << 24) | (255u << 16) | (128u << 8));
    EXPECT_EQ(engine_rgb_to_hsl(0x808080), 0x80u << 8) << "grey: no hue, no saturation";
    for (uint32_t c : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu, 0x00000000u, 0xAB336699u})
        EXPECT_EQ(engine_hsl_to_rgb(engine_rgb_to_hsl(c)) >> 24, c >> 24) << "the top byte rides along";
    // A hue byte holds 256 steps: primaries come back within a few levels, greys exactly.
    for (uint32_t c : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00336699u}) {
        uint32_t back = engine_hsl_to_rgb(engine_rgb_to_hsl(c));
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((c >> shift) & 0xFF), 4) << std::hex << c;
    }
    for (uint32_t c : {0x00FFFFFFu, 0x00000000u, 0x00404040u})
        EXPECT_EQ(engine_hsl_to_rgb(engine_rgb_to_hsl(c)), c);
}

TEST(StrokeColour, ZeroAmountsChangeNothingAndDrawNothing) {
    for (int16_t kind : {int16_t(variability_hsv), int16_t(variability_rgb)}) {
        BrushVariant v;
        v.color_variability_type = kind;
        StrokeRandom rng;
        uint32_t before = rng.state;
        EXPECT_EQ(vary_colour(v, 0x123456, rng), 0x123456u);
        // An unchanged state shows that no number was drawn, so a variant with zero amounts cannot
        // shift the random sequence for whatever reads the generator next.
        EXPECT_EQ(rng.state, before);
        EXPECT_FALSE(color_variability_on(v));
    }
}

TEST(StrokeColour, VariationsStayInRange) {
    BrushVariant v;
    v.color_variability_type = variability_rgb;
    v.h_jitter = 0.2f; // red only
    StrokeRandom rng;
    rng.seed(3);
    int changed = 0;
    for (int i = 0; i < 500; ++i) {
        uint32_t c = vary_colour(v, 0xF01010, rng);
        EXPECT_EQ(c & 0xFFFF, 0x1010u);
        int r = int(c >> 16);
        // An amount of 0.2 is 51 levels of 255, so red may fall from 240 to 189; the bound of 188
        // leaves one level for rounding.
        EXPECT_GE(r, 0xF0 - 52);
        changed += r != 0xF0;
    }
    EXPECT_GT(changed, 400);

    v.color_variability_type = variability_hsv;
    v.h_jitter = 0.5f;
    v.s_jitter = 0.0f;
    v.v_jitter = 0.0f;
    uint32_t hsl = engine_rgb_to_hsl(0xFF0000);
    int wrapped = 0;
    for (int i = 0; i < 500; ++i) {
        uint32_t out = vary_hsl(v, hsl, rng);
        EXPECT_EQ(out & 0x00FFFFFF, hsl & 0x00FFFFFF) << "saturation and lightness untouched";
        // Half the circle upward from hue 85 ends at 85 + 128 = 213 (0xD5), so a larger hue can
        // only come from wrapping: 85 - 100 = -15 returns as 241.
        wrapped += (out >> 24) > 0xD5; // hue pushed below 0 comes back from the top of the circle
    }
    EXPECT_GT(wrapped, 0);
}

TEST_F(StrokeWorld, ColourSetAndGradientVariabilityPickTheirColours) {
    // Three 28-byte entries with their colours in the second word, in the block the colour set keeps.
    Handle block = NewHandleClear(3 * 28);
    ASSERT_NE(block, nullptr);
    const uint32_t colours[3] = {0x111111, 0x222222, 0x333333};
    for (int i = 0; i < 3; ++i)
        std::memcpy(*block + i * 28 + 4, &colours[i], 4);
    colour_set = block;
    variant.color_variability_type = variability_color_set;
    StrokeRandom rng;
    // A count ahead of the block (a set being rebuilt) reads only the entries the block holds.
    for (int16_t count : {3, 40}) {
        colour_set_count = count;
        // The block's 84 bytes hold 84 / 28 = 3 entries, so a stored count of 40 is cut to 3.
        // Index 3 is the first one past the end and answers 0.
        EXPECT_EQ(color_set_count(), 3) << count;
        EXPECT_EQ(color_set_colour(3), 0u);
        int seen[3] = {};
        for (int i = 0; i < 300; ++i) {
            uint32_t c = vary_colour(variant, 0xABCDEF, rng);
            // The low byte of entry k is 0x11 * (k + 1), so 0x22 gives entry 1. The unvaried input
            // would give 0xEF / 0x11 - 1 = 13 and stop at the assertion before it could index
            // seen.
            int k = int((c & 0xFF) / 0x11) - 1;
            ASSERT_TRUE(k >= 0 && k < 3) << std::hex << c;
            ++seen[k];
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(seen[k], 50);
    }

    colour_set_count = 0;
    EXPECT_FALSE(color_variability_on(variant)) << "an empty set varies nothing";
    EXPECT_EQ(vary_colour(variant, 0xABCDEF, rng), 0xABCDEFu);
    // The set lets go of the block before it is freed, so later calls in this test cannot read
    // released memory.
    colour_set = nullptr;
    free_handle(block);

    variant.color_variability_type = variability_gradient;
    for (int i = 0; i < 8192; ++i)
        ramp[i] = i < 2048 ? 0x0000AA : 0x00BB00;
    bool low = false, high = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t c = vary_colour(variant, 0xABCDEF, rng);
        low |= c == 0x0000AA, high |= c == 0x00BB00;
    }
    EXPECT_TRUE(low && high);
}

TEST_F(StrokeWorld, GradientSourcesTakeTheDabColourFromTheRamp) {
    // With each entry holding its own index, a dab's colour tells which ramp position was read.
    for (int i = 0; i < 8192; ++i)
        ramp[i] = uint32_t(i);
    int builds = 0;
    // The hook is a plain function pointer, so its lambda cannot capture builds; it reaches the
    // counter through this static pointer.
    static int* build_count;
    build_count = &builds;
    functions.build_gradient_ramp = [] { ++*build_count; };
    variant.graduation_animator = expr_pressure;
    // The plain gradient reads entry pressure * 4096. The repeating one climbs twice as fast to
    // 4096 at half pressure and then runs back, so 0.25 and 0.75 both read 2048.
    struct Case {
        int16_t source;
        double pressure;
        uint32_t expected;
    } cases[] = {
        {source_gradient, 0.0, 0},           {source_gradient, 0.5, 2048},
        {source_gradient, 1.0, 4096},        {source_gradient_repeat, 0.25, 2048},
        {source_gradient_repeat, 0.5, 4096}, {source_gradient_repeat, 0.75, 2048},
    };
    for (const Case& c : cases) {
        variant.brush_source = c.source;
        dabs.clear();
        stroke({point(50, 50, c.pressure)});
        ASSERT_EQ(dabs.size(), 1u);
        EXPECT_EQ(dabs[0].colour, c.expected) << c.source << " " << c.pressure;
    }
    EXPECT_EQ(builds, 6) << "the ramp is built at each stroke's start";
}

TEST_F(StrokeWorld, TheColourHookAnswersTheProgramsQuestions) {
    BrushSavePnt p = point(10, 10);
    well_init(&p, main_colour, 0, false);
    ASSERT_EQ(colour_hook, &jitter_hsvcolor);
    ASSERT_EQ(stroke_hook, &jitter_hsvcolor);

    variant.color_variability_type = variability_hsv;
    EXPECT_TRUE(colour_hook(1, 0, nullptr)) << "hue, saturation and lightness form";
    EXPECT_FALSE(colour_hook(2, 0, nullptr)) << "no amounts: variability off";
    uint32_t c = engine_rgb_to_hsl(0x336699);
    EXPECT_FALSE(colour_hook(3, 0, &c));

    variant.v_jitter = 0.3f;
    EXPECT_TRUE(colour_hook(2, 0, nullptr));
    uint32_t original = c;
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        // The hook changes the colour in place, so each round starts from a fresh copy; otherwise
        // the steps would add up.
        uint32_t x = original;
        EXPECT_TRUE(colour_hook(3, 0, &x));
        EXPECT_EQ(x >> 16, original >> 16) << "only the lightness varies";
        moved |= x != original;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(colour_hook(3, 0, nullptr));
    EXPECT_FALSE(colour_hook(9, 0, &c));

    variant.color_variability_type = variability_rgb;
    EXPECT_FALSE(colour_hook(1, 0, nullptr)) << "red, green and blue form";
}

TEST_F(StrokeWorld, EachDabVariesItsColour) {
    variant.color_variability_type = variability_rgb;
    variant.v_jitter = 0.5f; // blue
    main_colour = 0x000080;
    set_stroke_seed(5);
    line(10, 50, 200, 50, 5);
    ASSERT_GT(dabs.size(), 20u);
    int different = 0;
    for (const DabInstance& d : dabs) {
        EXPECT_EQ(d.colour & 0xFFFF00, 0u);
        different += d.colour != 0x000080;
    }
    EXPECT_GT(different, int(dabs.size()) / 2);
}
