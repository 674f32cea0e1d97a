// Expressions: every source, the invert flag of every parameter, and how the values reach the dabs.
#include <cmath>

#include "Platform/Daubery/expressions.h"
#include "Platform/Daubery/stroke_random.h"
#include "stroke_test_fixture.h"

namespace {

// Checks how a brush parameter's chosen source, such as pressure, direction or a random number,
// becomes a value from 0 to 1, and how that value scales the dabs. A table ties each parameter to
// its source field in the variant and to its invert bit, so one loop can run the sources against
// the listed parameters. The first tests call expression_value directly with hand-made inputs. The
// StrokeWorld tests lay whole strokes and read the resulting dabs, where the value has already
// been combined with the parameter's own setting and minimum.
struct ParamRow {
    ExpressionParam param;
    uint8_t BrushVariant::*animator;
    uint32_t invert;
};

// The invert bits as the variant record names them, one row per expression-driven parameter.
const ParamRow kParams[] = {
    {expr_param_size, &BrushVariant::radius_animator, 0x8},
    {expr_param_angle, &BrushVariant::angle_animator, 0x800},
    {expr_param_feature_size, &BrushVariant::feature_size_animator, 0x4000},
    {expr_param_flow, &BrushVariant::flow_animator, 0x8000},
    {expr_param_jitter, &BrushVariant::jitter_animator, 0x80},
    {expr_param_opacity, &BrushVariant::opacity_animator, 0x100},
    {expr_param_grain, &BrushVariant::grain_animator, 0x200},
    {expr_param_graduation, &BrushVariant::graduation_animator, 0x400},
    {expr_param_bleed, &BrushVariant::bleed_animator, 0x2000},
    {expr_param_resat, &BrushVariant::resat_animator, 0x1000},
    {expr_param_depth, &BrushVariant::depth_animator, 0x10000},
    {expr_param_rank1, &BrushVariant::rank1_animator, 0x20000},
    {expr_param_rank2, &BrushVariant::rank2_animator, 0x40000},
    {expr_param_rank3, &BrushVariant::rank3_animator, 0x80000},
    {expr_param_volume, &BrushVariant::volume_animator, 0x100000},
};

// Fixed inputs with known answers: a speed of 12 is half of full speed, and a direction of 60
// degrees gives 0.5, its cosine, for a parameter whose own direction is 0. Tests that change a
// field work on their own copy.
ExpressionInputs sample_inputs() {
    ExpressionInputs in;
    in.pressure = 0.25f;
    in.velocity = stroke_velocity_value(12.0f); // half of full speed
    in.direction = 3.14159265f / 3.0f;          // 60 degrees
    in.tilt = 0.4f;
    in.bearing = 0.6f;
    in.wheel = 0.7f;
    in.rotation = 0.8f;
    in.clone = 0.3f;
    in.dab_index = 5;
    return in;
}

} // namespace

TEST(StrokeExpressions, EachSourceGivesItsValueAndTheInvertFlagTurnsIt) {
    struct Case {
        uint8_t source;
        float expected;
    } cases[] = {
        {expr_velocity, 0.5f}, {expr_angle, 0.5f}, {expr_pressure, 0.25f},
        {expr_wheel, 0.7f},    {expr_tilt, 0.4f},  {expr_bearing, 0.6f},
        {expr_rotation, 0.8f}, {expr_clone, 0.3f}, {expr_sequential, 5.0f / float(kSequentialPeriod - 1)},
    };
    ExpressionInputs in = sample_inputs();
    for (const ParamRow& row : kParams) {
        for (const Case& c : cases) {
            // A new variant for each case keeps the invert flags set further down from leaking
            // into the next source.
            BrushVariant v;
            // The member pointer is read from the row first and then applied to v, so this sets
            // whichever source field the row names.
            v.*row.animator = c.source;
            StrokeRandom rng;
            uint32_t before = rng.state;
            EXPECT_NEAR(expression_value(v, row.param, in, rng), c.expected, 1e-5f)
                << "param " << row.param << " source " << int(c.source);
            v.behavior_flags = row.invert;
            EXPECT_NEAR(expression_value(v, row.param, in, rng), 1.0f - c.expected, 1e-5f)
                << "param " << row.param << " source " << int(c.source) << " inverted";
            EXPECT_EQ(rng.state, before) << "only the random source draws numbers";
            // Another parameter's invert flag leaves this one alone.
            v.behavior_flags = 0xFFFFFFFFu & ~row.invert;
            EXPECT_NEAR(expression_value(v, row.param, in, rng), c.expected, 1e-5f) << "param " << row.param;
        }
    }
}

TEST(StrokeExpressions, NoneAndUnknownSourcesKeepTheFullValue) {
    ExpressionInputs in = sample_inputs();
    for (uint8_t source : {uint8_t(0), uint8_t(expr_none), uint8_t(12), uint8_t(255)}) {
        BrushVariant v;
        v.opacity_animator = source;
        StrokeRandom rng;
        EXPECT_EQ(expression_value(v, expr_param_opacity, in, rng), 1.0f) << int(source);
        // Inverting the full value would give 0 and make the brush lay nothing, so the flag must
        // have no effect when there is no source.
        v.behavior_flags = behavior_opacity_invert;
        EXPECT_EQ(expression_value(v, expr_param_opacity, in, rng), 1.0f)
            << "nothing to invert " << int(source);
    }
}

TEST(StrokeExpressions, RandomDrawsAndSequentialCycles) {
    BrushVariant v;
    v.grain_animator = expr_random;
    StrokeRandom rng;
    // The fixed seed makes the run repeatable, so the checks below on the lowest and highest draw
    // cannot fail by chance from one run to the next.
    rng.seed(7);
    ExpressionInputs in;
    float lo = 1, hi = 0;
    for (int i = 0; i < 1000; ++i) {
        float e = expression_value(v, expr_param_grain, in, rng);
        ASSERT_GE(e, 0.0f);
        ASSERT_LT(e, 1.0f);
        lo = std::min(lo, e), hi = std::max(hi, e);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);

    v.grain_animator = expr_sequential;
    in.dab_index = 0;
    EXPECT_EQ(expression_value(v, expr_param_grain, in, rng), 0.0f);
    // The value is the dab index over the period less one, so the last dab of a cycle reaches
    // exactly 1 and the next starts again at 0.
    in.dab_index = kSequentialPeriod - 1;
    EXPECT_EQ(expression_value(v, expr_param_grain, in, rng), 1.0f);
    in.dab_index = kSequentialPeriod;
    EXPECT_EQ(expression_value(v, expr_param_grain, in, rng), 0.0f);
}

TEST(StrokeExpressions, DirectionValuesAndPenValuesOutOfRange) {
    BrushVariant v;
    v.bleed_animator = expr_angle;
    // The value is the size of the cosine of the angle between the stroke and this direction: a
    // stroke along 0 is at right angles to it and gives 0, while the opposite way, -pi/2, gives 1
    // just as pi/2 would.
    v.direction_bleed = 1.5707963f; // strongest across the page
    ExpressionInputs in;
    StrokeRandom rng;
    in.direction = 0.0f;
    EXPECT_NEAR(expression_value(v, expr_param_bleed, in, rng), 0.0f, 1e-6f);
    in.direction = -1.5707963f; // either way along the direction
    EXPECT_NEAR(expression_value(v, expr_param_bleed, in, rng), 1.0f, 1e-6f);

    v.bleed_animator = expr_pressure;
    // Pressures outside the range must be brought back into it. A NaN that passed through would
    // fail both checks below, since comparisons with NaN are false.
    for (float p : {-3.0f, 7.0f, NAN}) {
        in.pressure = p;
        float e = expression_value(v, expr_param_bleed, in, rng);
        EXPECT_GE(e, 0.0f);
        EXPECT_LE(e, 1.0f);
    }
}

TEST_F(StrokeWorld, ExpressionsShapeEveryDabParameter) {
    variant.radius = 8.0f;
    variant.opacity = 0.8f;
    variant.opacity_animator = expr_pressure;
    variant.grain = 0.5f;
    variant.grain_animator = expr_pressure;
    variant.behavior_flags = behavior_grain_invert;
    variant.feature_size = 10.0f;
    variant.min_feature_size = 0.3f;
    variant.feature_size_animator = expr_pressure;
    variant.depth = 2.0f;
    variant.depth_animator = expr_pressure;
    variant.graduation_animator = expr_pressure;
    main_colour = 0x000000;
    additional_colour = 0xFF8000;
    // A stroke of one point lays one dab, so the values below come from a pressure of exactly 0.5.
    stroke({point(50, 50, 0.5)});
    ASSERT_EQ(dabs.size(), 1u);
    const DabInstance& d = dabs[0];
    EXPECT_FLOAT_EQ(d.opacity, 0.4f);
    EXPECT_FLOAT_EQ(d.grain, 0.25f);
    // The minimum is a fraction of the full size and the pressure scales only the rest: 10 * (0.3
    // + 0.7 * 0.5) = 6.5.
    EXPECT_FLOAT_EQ(d.feature_size, 10.0f * (0.3f + 0.7f * 0.5f));
    EXPECT_FLOAT_EQ(d.depth, 1.0f);
    EXPECT_FLOAT_EQ(d.graduation, 0.5f);
    // Each channel is blended by the graduation of 0.5 and rounded: 0xFF gives 127.5, which
    // becomes 0x80, and 0x80 gives 0x40.
    EXPECT_EQ(d.colour, 0x804000u) << "half way from the main colour to the additional colour";
}

TEST_F(StrokeWorld, TheAngleFollowsTheStrokeOrStepsThroughItsRange) {
    variant.base_angle = 0.25f;
    variant.angle_animator = expr_angle;
    stroke({point(50, 50), point(50, 90)}); // straight down the page: direction pi/2
    ASSERT_GE(dabs.size(), 2u);
    EXPECT_NEAR(dabs.back().angle, 0.25f + 1.5707963f, 1e-5f);

    dabs.clear();
    variant.angle_animator = expr_pressure;
    // Here the angle runs over a range of 1.0 in steps of 0.25: 0.6 falls back to 0.5, and the
    // base angle of 0.25, still set from above, is added.
    variant.delta_angle = 1.0f;
    variant.min_angle = 0.25f;
    stroke({point(50, 50, 0.6)});
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_NEAR(dabs[0].angle, 0.25f + 0.5f, 1e-5f) << "0.6 of the range rounds to the 0.25 step below";
}

TEST_F(StrokeWorld, VelocityComesFromTheSampleTimes) {
    variant.opacity_animator = expr_velocity;
    variant.advance = 2.0f; // one dab per 20 pixels
    // Dabs fall at x = 20, 40 and 60. The one at 40 lies on the first piece, at the full speed of
    // 24 pixels a tick; the one at 60 lies on the second, at 24 / 4 = 6, a quarter of it.
    stroke({point(20, 50, 1, 0), point(44, 50, 1, 1), point(68, 50, 1, 5)});
    // The first dab has no speed, so no opacity, and lays nothing.
    ASSERT_EQ(dabs.size(), 2u);
    EXPECT_FLOAT_EQ(dabs[0].x, 40.0f);
    EXPECT_FLOAT_EQ(dabs[0].opacity, 1.0f) << "24 pixels in one tick";
    EXPECT_FLOAT_EQ(dabs[1].opacity, 0.25f) << "24 pixels in four ticks";
}
