// Dabs along the stroke path: spacing, batch independence, damping, curves, continuous deposition,
// the undo and screen-update calls, and the stroke types that paint nothing.
#include <cmath>
#include <cstring>

#include "stroke_test_fixture.h"

namespace {

bool same_dab(const DabInstance& a, const DabInstance& b) {
    // Compares bytes, not values, so even a last-bit difference in a float field counts as a
    // different dab.
    return std::memcmp(&a, &b, sizeof(DabInstance)) == 0;
}

} // namespace

TEST(StrokeSpacing, DistanceFromAdvanceMinimumAndGuard) {
    struct Case {
        float advance, min_advance, radius, expected;
    } cases[] = {
        {0.5f, 0.0f, 5.0f, 5.0f},             // half the diameter
        {0.1f, 0.0f, 16.0f, 3.2f},            // a tenth of the diameter
        {0.1f, 2.0f, 5.0f, 2.0f},             // the minimum spacing wins
        {0.0f, 0.0f, 5.0f, kMinDabSpacing},   // nothing set: never zero
        {-1.0f, -1.0f, 5.0f, kMinDabSpacing}, // damaged values
        {NAN, NAN, 5.0f, kMinDabSpacing},     // not a number
        {0.5f, 0.0f, 0.0f, kMinDabSpacing},   // no size
    };
    for (const Case& c : cases) {
        BrushVariant v;
        v.advance = c.advance;
        v.min_advance = c.min_advance;
        // The result is the largest of advance times the diameter, the minimum advance and
        // kMinDabSpacing. For radius 5 and advance 0.1 the first is 1 pixel, so a minimum of 2
        // decides.
        EXPECT_FLOAT_EQ(stroke_dab_spacing(v, c.radius), c.expected) << c.advance << " " << c.min_advance;
    }
}

TEST_F(StrokeWorld, DabsFallAtTheSpacingAlongALine) {
    line(10, 20, 110, 20, 1);
    ASSERT_EQ(dabs.size(), 21u); // one at the start, then every 5 pixels over 100
    for (size_t i = 0; i < dabs.size(); ++i) {
        EXPECT_FLOAT_EQ(dabs[i].x, 10.0f + 5.0f * float(i));
        EXPECT_FLOAT_EQ(dabs[i].y, 20.0f);
        EXPECT_FLOAT_EQ(dabs[i].radius, 5.0f);
        EXPECT_EQ(dabs[i].colour, main_colour);
    }
    EXPECT_EQ(started, 0); // cleared at the end
}

TEST_F(StrokeWorld, TheLeftOverDistanceCarriesAcrossSamples) {
    // Samples 3 pixels apart with 5-pixel spacing: dabs at 0, 5, 10, ... whatever the sampling.
    std::vector<BrushSavePnt> pts;
    // Eleven samples cover x 20 to 50. The dab at 25 falls between the samples at 23 and 26, and
    // the 1 pixel past it must count toward the dab at 30. Thirty pixels give 6 gaps, so 7 dabs.
    for (int i = 0; i <= 10; ++i)
        pts.push_back(point(20 + 3 * i, 50));
    stroke(pts);
    ASSERT_EQ(dabs.size(), 7u);
    EXPECT_FLOAT_EQ(dabs.back().x, 50.0f);
}

TEST_F(StrokeWorld, SameDabsHoweverThePathIsCutIntoSamples) {
    struct Case {
        int16_t curves;
        float jitter;
        uint8_t size_source;
    } cases[] = {
        {0, 0.0f, expr_none}, {3, 0.0f, expr_none}, {0, 0.5f, expr_random}, {3, 1.0f, expr_pressure}};
    for (const Case& c : cases) {
        variant.ncubicintermediates = c.curves;
        variant.jitter = c.jitter;
        variant.radius_animator = c.size_source;
        variant.min_radius_fraction = 0.5f;
        variant.advance = 0.25f;
        std::vector<std::vector<DabInstance>> runs;
        // One piece makes a single 200-pixel step, while 123 pieces make steps of about 1.6
        // pixels, shorter than the 2.5-pixel spacing at full size. Both sides of the spacing are
        // thus covered.
        for (int pieces : {1, 7, 40, 123}) {
            dabs.clear();
            // Set before each run so that the random size and jitter cases draw the same numbers;
            // otherwise the runs could not be compared byte by byte.
            set_stroke_seed(1234); // the seed is otherwise taken from the first sample, the same here
            line(5, 40, 205, 40, pieces);
            runs.push_back(dabs);
        }
        for (size_t r = 1; r < runs.size(); ++r) {
            ASSERT_EQ(runs[r].size(), runs[0].size()) << "curves " << c.curves << " run " << r;
            for (size_t i = 0; i < runs[0].size(); ++i)
                EXPECT_TRUE(same_dab(runs[r][i], runs[0][i]))
                    << "curves " << c.curves << " run " << r << " dab " << i;
        }
    }
}

TEST_F(StrokeWorld, PressureDrivesTheSizeBetweenItsMinimumAndFull) {
    variant.radius = 10.0f;
    // A fraction of the full radius: 0.2 * 10 gives the smallest radius of 2 expected below.
    variant.min_radius_fraction = 0.2f;
    variant.radius_animator = expr_pressure;
    for (bool inverted : {false, true}) {
        variant.behavior_flags = inverted ? uint32_t(behavior_size_invert) : 0u;
        dabs.clear();
        line(10, 50, 210, 50, 20, 0.0, 1.0);
        // Also guards the front, back and neighbour accesses that follow.
        ASSERT_GT(dabs.size(), 10u);
        EXPECT_NEAR(dabs.front().radius, inverted ? 10.0f : 2.0f, 1e-4f);
        // The last dab may fall short of the stroke's end. The radius changes by 8 over 200
        // pixels, or 0.04 a pixel, so 0.2 allows for about 5 pixels.
        EXPECT_NEAR(dabs.back().radius, inverted ? 2.0f : 10.0f, 0.2f);
        for (size_t i = 1; i < dabs.size(); ++i) {
            if (inverted)
                EXPECT_LE(dabs[i].radius, dabs[i - 1].radius + 1e-5f);
            else
                EXPECT_GE(dabs[i].radius, dabs[i - 1].radius - 1e-5f);
        }
        // Small dabs lie closer together: the spacing follows the size.
        float first_gap = dabs[1].x - dabs[0].x, last_gap = dabs.back().x - dabs[dabs.size() - 2].x;
        // With advance 0.5 the spacing equals the radius, so gaps run from about 2 pixels at the
        // small end to nearly 10 at the large one.
        if (inverted)
            EXPECT_GT(first_gap, last_gap);
        else
            EXPECT_LT(first_gap, last_gap);
    }
}

TEST_F(StrokeWorld, JitterScattersDabsAroundThePathByTheirSize) {
    variant.radius = 10.0f;
    variant.jitter = 1.0f;
    variant.advance = 0.05f; // one dab a pixel
    // The arguments are height, then width. The default target is 300 wide, too narrow for a
    // stroke 2000 pixels long.
    target.fill(200, 2100, 0xFFFFFF);
    set_stroke_seed(99);
    line(0, 100, 2000, 100, 50);
    ASSERT_GT(dabs.size(), 1900u);
    double sum = 0, sum2 = 0, worst = 0;
    for (const DabInstance& d : dabs) {
        double dy = d.y - 100.0;
        sum += dy;
        sum2 += dy * dy;
        worst = std::max(worst, std::fabs(dy));
    }
    double n = double(dabs.size());
    double mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
    // Uniform over a disc of twice the radius: mean 0, standard deviation of one axis 20 / 2.
    EXPECT_LT(std::fabs(mean), 0.6);
    // For a uniform disc of radius R, one axis has standard deviation R / 2. Scatter spread evenly
    // over the radius instead of the area would crowd the middle and give a smaller value.
    EXPECT_NEAR(sd, 10.0, 0.6);
    EXPECT_LE(worst, 20.0);
    // The scatter must come near the rim of 20, not merely stay inside it.
    EXPECT_GT(worst, 17.0);

    std::vector<DabInstance> first = dabs;
    dabs.clear();
    // The seed is not set again here: a fixed one has to start its sequence afresh with each
    // stroke, not run on from the last.
    line(0, 100, 2000, 100, 50);
    ASSERT_EQ(dabs.size(), first.size());
    EXPECT_TRUE(same_dab(dabs[500], first[500])) << "a fixed seed repeats the stroke";
    dabs.clear();
    set_stroke_seed(100);
    line(0, 100, 2000, 100, 50);
    EXPECT_FALSE(same_dab(dabs[500], first[500])) << "another seed scatters differently";
}

TEST_F(StrokeWorld, DampingSmoothsAZigzag) {
    // Returns the height of the band the dabs cover after a stroke whose samples alternate between
    // y 60 and 80.
    auto spread = [&](float damping) {
        variant.damping = damping;
        dabs.clear();
        std::vector<BrushSavePnt> pts;
        for (int i = 0; i <= 40; ++i)
            pts.push_back(point(10 + 5 * i, i % 2 ? 80 : 60));
        stroke(pts);
        float lo = 1e9f, hi = -1e9f;
        // Only the second half is measured, so the damped path has time to settle after starting
        // exactly on the first sample.
        for (size_t i = dabs.size() / 2; i < dabs.size(); ++i)
            lo = std::min(lo, dabs[i].y), hi = std::max(hi, dabs[i].y);
        return hi - lo;
    };
    float raw = spread(0.0f), damped = spread(0.75f), full = spread(5.0f);
    EXPECT_GT(raw, 15.0f); // dabs fall between the corners, close to them
    // Undamped dabs lie on the straight pieces between samples, so they cannot spread beyond the
    // 20 pixels between 60 and 80.
    EXPECT_LE(raw, 20.0f);
    EXPECT_LT(damped, raw * 0.5f);
    EXPECT_LT(full, damped);
    // The kept dabs are those of the last call, with damping 5.
    EXPECT_GT(dabs.back().x, dabs.front().x) << "damping above 1 still lets the path move";
}

TEST_F(StrokeWorld, CurvesFollowTheSamplesSmoothly) {
    // Three samples turning a corner: the curve passes through each sample and bulges past the
    // straight corner, which the straight path never does.
    auto dabs_beyond = [&](int16_t curves) {
        variant.ncubicintermediates = curves;
        variant.advance = 0.05f;
        dabs.clear();
        stroke({point(50, 50), point(100, 50), point(100, 100)});
        int beyond = 0;
        // The margin of 0.05 keeps rounding on the vertical leg at x 100 from counting as a bulge.
        for (const DabInstance& d : dabs)
            if (d.x > 100.05f) ++beyond;
        return beyond;
    };
    EXPECT_EQ(dabs_beyond(0), 0);
    EXPECT_GT(dabs_beyond(4), 0);
    // Reads the dabs of the curved stroke, the last one made. Spacing is 0.05 * 10 = 0.5 pixels,
    // so the final dab can stop up to that far before the end sample.
    EXPECT_NEAR(dabs.back().y, 100.0f, 0.6f);
}

TEST_F(StrokeWorld, ContinuousDepositionKeepsPaintingWhileThePenRests) {
    variant.continuous_time_deposition = 1;
    stroke({point(50, 50, 1.0, 100), point(50, 50, 1.0, 110), point(50, 50, 1.0, 112)});
    // One dab for the first contact, then one for each unit of time passed: 110 - 100 = 10 and 112
    // - 110 = 2.
    EXPECT_EQ(dabs.size(), 1u + 10u + 2u);
    dabs.clear();
    variant.continuous_time_deposition = 0;
    stroke({point(50, 50, 1.0, 100), point(50, 50, 1.0, 110)});
    EXPECT_EQ(dabs.size(), 1u);
    dabs.clear();
    variant.continuous_time_deposition = 1;
    // The gap of a million units would mean a million dabs; the count stops at kMaxDepositionTicks
    // for this one step.
    stroke({point(50, 50, 1.0, 0), point(50, 50, 1.0, 1000000)});
    EXPECT_EQ(dabs.size(), 1u + size_t(kMaxDepositionTicks)) << "a long rest is bounded";
}

TEST_F(StrokeWorld, UndoOpensOnceAndChangedAreasAreReported) {
    line(10, 20, 110, 20, 10);
    // Eleven samples make up the stroke, yet the undo step opens only once.
    EXPECT_EQ(undo_calls, 1);
    ASSERT_FALSE(reports.empty());
    // Grows into the union of the reported rectangles, which must cover the path plus the dab
    // radius of 5 on each side. The checks are inequalities because keep_dab reports a slightly
    // wider square.
    Rect all = reports[0];
    for (const Rect& r : reports) {
        all.top = std::min(all.top, r.top), all.left = std::min(all.left, r.left);
        all.bottom = std::max(all.bottom, r.bottom), all.right = std::max(all.right, r.right);
    }
    EXPECT_LE(all.left, 10 - 5);
    EXPECT_GE(all.right, 110 + 5);
    EXPECT_LE(all.top, 20 - 5);
    EXPECT_GE(all.bottom, 20 + 5);
    for (uint8_t f : report_forces)
        EXPECT_EQ(f, 0) << "areas are reported as they are painted";
}

TEST_F(StrokeWorld, AStrokeWhollyOutsideTheTargetOpensNoUndo) {
    // The path ends at x -50 and y -100; with radius 5 no dab reaches the target, whose corner is
    // at 0, 0.
    line(-100, -100, -50, -100, 3);
    EXPECT_EQ(undo_calls, 0);
    EXPECT_TRUE(dabs.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(StrokeWorld, StrokeTypesAndDabTypesThatPaintNothing) {
    struct Case {
        int16_t stroke_type;
        int32_t dab_type;
    } cases[] = {{stroke_image_hose, dab_circular},
                 {stroke_plugin_first, dab_circular},
                 {5, dab_circular},
                 {stroke_single, 24},
                 {stroke_single, 99},
                 {stroke_single, -1},
                 {stroke_multi, dab_camel_hair}};
    for (const Case& c : cases) {
        variant.stroke_type = c.stroke_type;
        variant.dab_type = c.dab_type;
        // The calls are written out instead of using stroke() so that the started flag can be read
        // between them. It must be set and cleared even when nothing is painted, since it tracks
        // the stroke and not the dabs.
        BrushSavePnt p = point(50, 50);
        Daubery_brush_first_point(&p, nullptr, nullptr, 0);
        EXPECT_EQ(started, 1);
        p = point(90, 50);
        Daubery_brush_next_point(&p, nullptr, nullptr, 0);
        Daubery_brush_draw_end();
        EXPECT_EQ(started, 0);
        EXPECT_TRUE(dabs.empty()) << c.stroke_type << " " << c.dab_type;
        EXPECT_EQ(undo_calls, 0);
    }
}

TEST_F(StrokeWorld, AReplayIsPlacedByItsOriginOffsetAndColour) {
    variant.stroke_type = stroke_multi;
    StrokeParams params{};
    params.replaying = 1;
    // Placement fields are 16.16 fixed point, so a shift by 16 turns whole pixels into their
    // units.
    params.kept_origin_x = 100 << 16;
    params.kept_origin_y = 50 << 16;
    params.kept_offset_x = 3 << 16;
    params.kept_offset_y = -2 << 16;
    params.kept_colour = 0x123456;
    // If this jitter also scattered the dabs, the exact positions checked below would fail.
    variant.jitter = 8.0f; // pixels between sub-strokes, spent by the multi-stroke painting
    stroke({point(0, 0), point(10, 0)}, &params);
    ASSERT_EQ(dabs.size(), 3u);
    // Origin, offset and sample add up: 100 + 3 + 0 is 103 across and 50 - 2 + 0 is 48 down. Ten
    // pixels at spacing 5 make 3 dabs, the last at 113.
    EXPECT_FLOAT_EQ(dabs[0].x, 103.0f);
    EXPECT_FLOAT_EQ(dabs[0].y, 48.0f);
    EXPECT_FLOAT_EQ(dabs[2].x, 113.0f);
    for (const DabInstance& d : dabs)
        EXPECT_EQ(d.colour, 0x123456u);

    // A live stroke ignores the placement fields whatever they hold.
    dabs.clear();
    // The origin, offset and colour are left filled in, so the check at 0, 0 shows that the
    // replaying flag alone decides whether they apply.
    params.replaying = 0;
    stroke({point(0, 0), point(10, 0)}, &params);
    ASSERT_FALSE(dabs.empty());
    EXPECT_FLOAT_EQ(dabs[0].x, 0.0f);
    EXPECT_EQ(dabs[0].colour, main_colour);
}

TEST_F(StrokeWorld, SubStrokesWithoutAnEndEachReportTheirOwnArea) {
    // Multi-stroke sub-strokes start one after another without the engine's end call.
    BrushSavePnt a = point(20, 20), b = point(40, 20), c = point(20, 80), d = point(40, 80);
    Daubery_brush_first_point(&a, nullptr, nullptr, 0);
    Daubery_brush_next_point(&b, nullptr, nullptr, 0);
    // Dabs laid by the first sub-stroke, which is also the index where the second one's dabs
    // begin.
    size_t first = dabs.size();
    Daubery_brush_first_point(&c, nullptr, nullptr, 0);
    Daubery_brush_next_point(&d, nullptr, nullptr, 0);
    Daubery_brush_draw_end();
    EXPECT_EQ(dabs.size(), 2 * first);
    // A path joined to the first would lay dabs on the way from (40, 20) to (20, 80), before any
    // at y 80.
    EXPECT_FLOAT_EQ(dabs[first].y, 80.0f) << "the second sub-stroke starts afresh, not joined to the first";
    // Each live first point opens its own undo step, even though no end call came between them.
    EXPECT_EQ(undo_calls, 2);

    // Replayed sub-strokes of a multi stroke paint inside the step the multi-stroke painting opened.
    undo_calls = 0;
    variant.stroke_type = stroke_multi;
    StrokeParams replay{};
    replay.replaying = 1;
    for (int k = 0; k < 3; ++k) {
        BrushSavePnt p = point(20, 20 + 10 * k), q = point(60, 20 + 10 * k);
        // These strokes lie on the target and would each open a step if they were live. No end
        // call follows in the loop; TearDown makes it.
        Daubery_brush_first_point(&p, &replay, nullptr, 0);
        Daubery_brush_next_point(&q, &replay, nullptr, 0);
    }
    EXPECT_EQ(undo_calls, 0);
}
