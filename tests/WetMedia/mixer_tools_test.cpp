// The mixer's bristle tools: their profiles, the source-over of pad pixels, the quad's scan conversion
// and coverage ramps, and whole strokes of the oil paint and smear tools on the pad.
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Color/current_colors.h"
#include "mixer_test_support.h"

namespace {

using mixertest::MixerPadTest;

// The pick-up profile follows next = 0.6 * value + 0.02, so 0.7 gives 0.44 and then 0.284,
// settling towards 0.05. The smear deposit is 1 - 0.8^i at first: 0, 0.2, 0.36, 0.488. By index 21
// it is already 1, where the formula would give only about 0.99.
TEST(MixerToolProfiles, FollowTheirRecurrencesAndAreSymmetric) {
    CColorMixSmearTool smear;
    ASSERT_EQ(smear.Activate(), mixer_ok);
    struct row {
        const float* profile;
        int index;
        float value;
    };
    const row rows[] = {
        {smear.pickup_profile, 0, 0.7f},         {smear.pickup_profile, 1, 0.44f},
        {smear.pickup_profile, 2, 0.284f},       {smear.pickup_profile, 31, 0.05f},
        {smear.pickup_profile, 49, 0.05f},       {smear.deposit_profile, 0, std::exp(-3.5f * 3.5f / 2.0f)},
        {smear.deposit_profile, 12, 1.0f},       {smear.deposit_profile, 49, 1.0f},
        {smear.smear_deposit_profile, 0, 0.0f},  {smear.smear_deposit_profile, 1, 0.2f},
        {smear.smear_deposit_profile, 2, 0.36f}, {smear.smear_deposit_profile, 3, 0.488f},
        {smear.smear_deposit_profile, 21, 1.0f}, {smear.smear_pickup_profile, 1, 0.44f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_NEAR(r.profile[r.index], r.value, 1e-5f);
        // Entry 99 mirrors entry 0. The comparison is exact, so both halves must hold the same
        // float and not merely close ones.
        EXPECT_EQ(r.profile[r.index], r.profile[99 - r.index]);
    }
    // At index 30 the recurrence is only about 1e-7 above 0.05, far below the tolerance used
    // above, so a strict comparison is needed to tell it from the flat part.
    EXPECT_GT(smear.pickup_profile[30], 0.05f) << "the recurrence runs to index 30";
}

TEST(MixerBlendOver, CasesOfSourceAndDestinationAlpha) {
    struct row {
        uint32_t src, dst, out;
    };
    const row rows[] = {
        {0x00FF0000, 0x80112233, 0x80112233}, // no source: the destination
        {0xFF445566, 0x80112233, 0xFF445566}, // opaque source
        {0x80445566, 0x00112233, 0x80445566}, // empty destination: the source
        {0x80FF0000, 0xFF0000FF, 0xFF80007F}, // opaque destination: per channel by the source's alpha
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.src);
        EXPECT_EQ(blend_over_argb(r.src, r.dst), r.out);
    }
    // Two halves give three quarters, the colour between them weighted two to one.
    const uint32_t both = blend_over_argb(0x80FF0000, 0x800000FF);
    // 0x80 + 0x80 * 0x7F / 0xFF is about 191.7, which rounds to 0xC0.
    EXPECT_EQ(both >> 24, 0xC0u);
    EXPECT_GT(both >> 16 & 0xFF, both & 0xFF);
}

// A tool that records what the quad hands each pixel instead of painting.
struct recording_tool : CColorMixToolBase {
    // Keyed by column, then row. A pixel handed over twice keeps its last coverage.
    std::map<std::pair<int32_t, int32_t>, float> coverage;
    int16_t FirstPoint(mixer_pad&, const mixer_point&, LongRect&) override { return 0; }
    int16_t NextPoint(mixer_pad&, const mixer_point&, LongRect&) override { return 0; }
    int16_t LastPoint(mixer_pad&, const mixer_point&, LongRect&) override { return 0; }
    void DepositPixel(mixer_pad&, uint32_t*, float u, float v, float w, int32_t x, int32_t y,
                      float c) override {
        // A division by zero in the interpolation would arrive here as an infinity or a NaN.
        EXPECT_TRUE(std::isfinite(u) && std::isfinite(v) && std::isfinite(w));
        coverage[{x, y}] = c;
    }
    void PickUp(mixer_pad&, mixer_vec, mixer_vec) override {}
};

TEST_F(MixerPadTest, QuadSidesRampTheirCoverageAndHorizontalEdgesAreSkipped) {
    // Both heads horizontal (rows 0 and 10); side A leans 4 columns a row and crosses row 5 at 10.25.
    recording_tool t;
    // The arguments are the two ends of the first head, then the two of the second; side A joins
    // the first of each pair and side B the second. Coverage in row 5 is the distance from the
    // side divided by its lean of 4, clamped to 0..1: column 11 gives (11 - 10.25) / 4 = 0.1875,
    // and column 10, just outside, gives 0.
    t.FillQuad(g_mixer_pad, {-9.75f, 0.0f}, {60.0f, 0.0f}, {30.25f, 10.0f}, {100.0f, 10.0f});
    const float expected[] = {0.0f, 0.1875f, 0.4375f, 0.6875f, 0.9375f, 1.0f, 1.0f};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(10 + i);
        const auto at = t.coverage.find({10 + i, 5});
        ASSERT_NE(at, t.coverage.end());
        EXPECT_FLOAT_EQ(at->second, expected[i]);
    }
    EXPECT_FALSE(t.coverage.count({9, 5})) << "the span starts at column 10";
    // Side B crosses row 5 at 80: the span ends before round(80.5), its ramp falls towards it.
    EXPECT_FALSE(t.coverage.count({80, 5}));
    // Measured from side B: (80 - 79) / 4 = 0.25.
    const auto last = t.coverage.find({79, 5});
    ASSERT_NE(last, t.coverage.end());
    EXPECT_FLOAT_EQ(last->second, 0.25f);
    for (const auto& [at, c] : t.coverage)
        EXPECT_TRUE(c >= 0.0f && c <= 1.0f);
}

TEST_F(MixerPadTest, QuadOfOnlyHorizontalEdgesPaintsNothingAndDividesByNothing) {
    recording_tool t;
    // All four corners lie on row 5, so each edge has a height of zero and a slope taken from it
    // would divide by zero.
    t.FillQuad(g_mixer_pad, {10.0f, 5.0f}, {50.0f, 5.0f}, {10.0f, 5.0f}, {50.0f, 5.0f});
    for (const auto& [at, c] : t.coverage)
        EXPECT_TRUE(std::isfinite(c));
    recording_tool outside;
    // This quad has proper height but lies wholly at negative coordinates, so clipping must leave
    // no pixel to hand over.
    outside.FillQuad(g_mixer_pad, {-50.0f, -40.0f}, {-10.0f, -40.0f}, {-50.0f, -1.0f}, {-10.0f, -1.0f});
    EXPECT_TRUE(outside.coverage.empty());
}

// A stroke of the tool from a to b in steps, as the pad's loop drives it, without an element.
void stroke(CColorMixToolBase& tool, mixer_vec a, mixer_vec b, int steps, float pressure = 0.0f) {
    mixer_point p{a.x, a.y, pressure};
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_EQ(catch_up_mixer_tool(tool, p), mixer_ok);
    ASSERT_EQ(tool.BeginStroke(nullptr, g_mixer_pad, p), mixer_ok);
    for (int i = 1; i <= steps; ++i) {
        p.x = a.x + (b.x - a.x) * float(i) / float(steps);
        p.y = a.y + (b.y - a.y) * float(i) / float(steps);
        ASSERT_EQ(tool.ContinueStroke(nullptr, g_mixer_pad, p), mixer_ok);
    }
    ASSERT_EQ(tool.EndStroke(nullptr, g_mixer_pad, p), mixer_ok);
}

TEST_F(MixerPadTest, PressCatchesUpOnlyOverTheLastFivePixels) {
    struct row {
        const char* what;
        mixer_point press;
    };
    const row rows[] = {{"100 pixels away", {500.0f, 400.0f}},
                        {"3 pixels away", {403.0f, 400.0f}},
                        {"where the tool was", {400.2f, 400.0f}}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without new tools, the second press would be measured from the first row's press and not
        // from the tool's starting place.
        mixertest::fresh_tools();
        CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
        ASSERT_EQ(catch_up_mixer_tool(oil, r.press), mixer_ok);
        for (const mixer_vec& c : oil.control_points) {
            EXPECT_LE(std::hypot(c.x - r.press.x, c.y - r.press.y), 5.0f);
            // A move of only a fraction of a pixel has almost no length, and dividing by it to get
            // a direction must not give an infinity or a NaN.
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        }
        EXPECT_EQ(oil.control_points[0].x, r.press.x) << "the newest control point is the press";
        EXPECT_TRUE(std::isfinite(oil.direction.x) && std::isfinite(oil.direction.y));
    }
}

TEST_F(MixerPadTest, OilStrokeLaysTheCurrentColourAlongItsPath) {
    set_current_color(0x0000FF, false);
    // Forty steps of 10 pixels along row 400. The brush is 24 wide and reaches about 12 rows to
    // either side, so row 300 is well clear of it.
    stroke(g_mixer_pad.oil_paint_tool, {200.0f, 400.0f}, {600.0f, 400.0f}, 40);
    const uint32_t middle = px(400, 400);
    EXPECT_GT(middle >> 24, 200u) << "loaded bristles cover the pad";
    EXPECT_EQ(middle & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(px(300, 400), 0u) << "beyond the brush the pad stays empty";
    EXPECT_EQ(px(400, 100), 0u);
    EXPECT_EQ(g_mixer_pad.oil_paint_tool.stroke_count, 1);
    EXPECT_EQ(g_mixer_pad.dirty_bottom, -1) << "each changed part is drawn and forgotten";
}

TEST_F(MixerPadTest, SmearOnAnEmptyPadChangesNothingAndDragsPaintThatIsThere) {
    stroke(g_mixer_pad.smear_tool, {200.0f, 400.0f}, {600.0f, 400.0f}, 40);
    EXPECT_EQ(painted(), 0);

    // The red patch is 40 rows high, more than the brush's 24, and ends at column 319. Colour at
    // column 360 must therefore have been carried there.
    for (int32_t y = 380; y < 420; ++y)
        for (int32_t x = 300; x < 320; ++x)
            px(y, x) = 0xFFFF0000;
    // The first stroke left the tool at column 600; new tools also drop whatever its bristles
    // held.
    mixertest::fresh_tools();
    stroke(g_mixer_pad.smear_tool, {290.0f, 400.0f}, {500.0f, 400.0f}, 40);
    EXPECT_NE(px(400, 360), 0u) << "red is dragged along the stroke";
    EXPECT_EQ(px(400, 360) >> 16 & 0xFF, 0xFFu);
}

TEST_F(MixerPadTest, FirstClickOfANewToolLaysAHorizontalDab) {
    // Before any motion the direction is (1, 0): the dab stands across the pad's rows.
    set_current_color(0x00FF00, false);
    CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
    const mixer_point at{400.0f, 400.0f};
    // Press and release share one point with no ContinueStroke between them, so no motion ever
    // sets a direction.
    ASSERT_EQ(oil.BeginStroke(nullptr, g_mixer_pad, at), mixer_ok);
    ASSERT_EQ(oil.EndStroke(nullptr, g_mixer_pad, at), mixer_ok);
    EXPECT_EQ(oil.direction.x, 1.0f);
    EXPECT_EQ(oil.direction.y, 0.0f);
    EXPECT_GT(painted(), 0) << "the provisional dab";
    // The dab is the brush size (24) across the motion and half of it along.
    EXPECT_NE(px(400 - 8, 400), 0u);
    EXPECT_NE(px(400 + 8, 400), 0u);
    // Half of 24 is 12 along the motion, 6 to either side, so columns 390 and 410 lie outside the
    // dab.
    EXPECT_EQ(px(400, 400 - 10), 0u);
    EXPECT_EQ(px(400, 400 + 10), 0u);
}

TEST_F(MixerPadTest, ReversingTheMotionFlipsTheBristleOrder) {
    set_current_color(0xFF0000, false);
    CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
    mixer_point p{300.0f, 400.0f};
    ASSERT_EQ(oil.BeginStroke(nullptr, g_mixer_pad, p), mixer_ok);
    for (int i = 1; i <= 20; ++i) {
        p.x = 300.0f + 5.0f * float(i);
        ASSERT_EQ(oil.ContinueStroke(nullptr, g_mixer_pad, p), mixer_ok);
    }
    // Read in the middle of the stroke, just before the turn, so the test needs to know only that
    // the order changes and not which value it starts from.
    const uint8_t before = oil.reversed;
    for (int i = 1; i <= 20; ++i) {
        p.x = 400.0f - 5.0f * float(i);
        ASSERT_EQ(oil.ContinueStroke(nullptr, g_mixer_pad, p), mixer_ok);
    }
    ASSERT_EQ(oil.EndStroke(nullptr, g_mixer_pad, p), mixer_ok);
    EXPECT_NE(oil.reversed, before);
}

TEST_F(MixerPadTest, ValidPickupStripLoadsTheOilBrushWithItsFlag) {
    uint32_t strip[kMixerPickupColors];
    for (int i = 0; i < kMixerPickupColors; ++i)
        strip[i] = i < 50 ? 0xFFFF0000 : 0xFF0000FF;
    // Stored directly, this works although use_pickup is off after the reset; that switch does not
    // keep FirstPoint from loading a valid strip.
    store_pickup_colors(strip, 1);
    CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
    LongRect r{};
    mixer_point at{400.0f, 400.0f};
    ASSERT_EQ(oil.FirstPoint(g_mixer_pad, at, r), mixer_ok);
    // Entries go to the bristles index for index, even with the flag set: bristle 0 gets the
    // strip's first colour.
    EXPECT_EQ(oil.bristle_colors[0], 0xFFFF0000u);
    EXPECT_EQ(oil.bristle_colors[99], 0xFF0000FFu);
    EXPECT_EQ(oil.bristle_amounts[42], kBristleFull);
    EXPECT_EQ(oil.reversed, 1) << "the strip's bristle order";
}

// A tool of its own that is activated but never begins a stroke. ContinueStroke must report this
// through its result and not draw, so BeginStroke has to come first.
TEST_F(MixerPadTest, ContinuingWithoutASavedAreaIsRefused) {
    CColorMixOilPaint oil;
    oil.Activate();
    EXPECT_EQ(oil.ContinueStroke(nullptr, g_mixer_pad, mixer_point{10.0f, 10.0f}), mixer_nothing_to_draw);
}

} // namespace
