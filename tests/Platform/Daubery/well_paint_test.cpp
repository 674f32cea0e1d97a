// The paint well: loading, dry-out over distance, bleed picking up the colour underneath,
// resaturation, and the pixel well with multi-colour loading and depth.
#include "Platform/Daubery/well_paint.h"
#include "stroke_test_fixture.h"

namespace {

int channel(uint32_t c, int shift) {
    return int((c >> shift) & 0xFF);
}

} // namespace

TEST_F(StrokeWorld, WellInitAnswersTheLoadedColourAndRaisesNoDabs) {
    BrushSavePnt p = point(10, 10);
    EXPECT_EQ(well_init(&p, 0xFF123456, 0, false), 0x123456u) << "only the colour bytes are loaded";
    EXPECT_TRUE(well_loaded());
    EXPECT_TRUE(dabs.empty());
    EXPECT_EQ(undo_calls, 0);
    // No clone source: the clone flag still loads the colour given.
    EXPECT_EQ(well_init(&p, 0x00ABCDEF, 1, true), 0xABCDEFu);
}

TEST_F(StrokeWorld, TheWellRunsDryOverTheStrokeDistance) {
    variant.tapering_resat = 1;
    variant.resat_taper_dist = 50.0f;
    variant.opacity = 1.0f;
    line(10, 50, 110, 50, 10);
    // Dabs every 5 pixels; the paint is gone after 50.
    ASSERT_EQ(dabs.size(), 10u);
    for (size_t i = 0; i < dabs.size(); ++i)
        EXPECT_NEAR(dabs[i].opacity, 1.0f - float(i) * 5.0f / 50.0f, 1e-5f) << i;

    // Without tapering the same distance changes nothing.
    dabs.clear();
    variant.tapering_resat = 0;
    line(10, 50, 110, 50, 10);
    ASSERT_EQ(dabs.size(), 21u);
    EXPECT_FLOAT_EQ(dabs.back().opacity, 1.0f);
}

TEST_F(StrokeWorld, BleedPicksUpTheColourUnderTheDab) {
    target_is_document();
    target.fill(200, 300, 0xFF0000); // red paper under a blue brush
    main_colour = 0x0000FF;
    struct Case {
        float bleed, resat;
        int red_first, red_last_min, blue_last_max;
    } cases[] = {
        {1.0f, 0.0f, 255, 255, 0}, // all pick-up, no fresh paint: the brush turns red at once
        {0.5f, 0.0f, 128, 250, 5}, // half each dab: the red takes over along the stroke
        {0.5f, 1.0f, 0, 0, 255},   // full resaturation wins every dab
    };
    for (const Case& c : cases) {
        variant.bleed = c.bleed;
        variant.resat = c.resat;
        dabs.clear();
        line(10, 50, 110, 50, 4);
        ASSERT_EQ(dabs.size(), 21u);
        EXPECT_NEAR(channel(dabs.front().colour, 16), c.red_first, 1) << c.bleed << " " << c.resat;
        EXPECT_GE(channel(dabs.back().colour, 16), c.red_last_min) << c.bleed << " " << c.resat;
        EXPECT_LE(channel(dabs.back().colour, 0), c.blue_last_max) << c.bleed << " " << c.resat;
    }
}

TEST_F(StrokeWorld, BleedOnAnEmptyLayerPicksUpNothing) {
    // A layer keeps 255 minus its coverage in the top byte: nothing painted there yet.
    target.fill(200, 300, 0xFF00FF00);
    main_colour = 0x0000FF;
    variant.bleed = 1.0f;
    variant.resat = 0.0f;
    line(10, 50, 60, 50, 2);
    ASSERT_FALSE(dabs.empty());
    for (const DabInstance& d : dabs)
        EXPECT_EQ(d.colour, 0x0000FFu);
}

TEST_F(StrokeWorld, ResaturationAndBleedFollowTheirExpressions) {
    target_is_document();
    target.fill(200, 300, 0x000000);
    main_colour = 0xFFFFFF;
    variant.bleed = 1.0f;
    variant.bleed_animator = expr_pressure;
    variant.resat = 0.0f;
    stroke({point(50, 50, 0.0)});
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_EQ(dabs[0].colour, 0xFFFFFFu) << "no pressure, no pick-up";
    dabs.clear();
    stroke({point(50, 50, 0.25)});
    EXPECT_EQ(dabs[0].colour, 0xBFBFBFu) << "a quarter of the black taken up";
}

TEST_F(StrokeWorld, PixelWellFlags) {
    struct Case {
        int32_t dab_type;
        int16_t stroke_type;
        uint32_t flags;
        int16_t z_mask;
        bool pixel, multi, depth;
    } cases[] = {
        {dab_circular, stroke_single, 0, 0, false, false, false},
        {dab_circular, stroke_single, behavior_two_dimensional_well, 0, true, false, false},
        {dab_captured, stroke_rake, behavior_two_dimensional_well | behavior_multi_color_brush, 0, true, true,
         false},
        {dab_static_bristle, stroke_single, behavior_two_dimensional_well, z_mask_draw_depth, true, false,
         true},
        {dab_camel_hair, stroke_single, behavior_two_dimensional_well | behavior_multi_color_brush, 2, false,
         false, false},
        {dab_circular, stroke_image_hose, behavior_two_dimensional_well, 0, false, false, false},
    };
    for (const Case& c : cases) {
        variant.dab_type = c.dab_type;
        variant.stroke_type = c.stroke_type;
        variant.behavior_flags = c.flags;
        variant.z_drawing_mask = c.z_mask;
        EXPECT_EQ(use_pixel_well(), c.pixel) << c.dab_type << " " << c.flags;
        EXPECT_EQ(use_multi_color_loading(), c.multi) << c.dab_type << " " << c.flags;
        EXPECT_EQ(use_pixel_well_depth(), c.depth) << c.dab_type << " " << c.flags;
    }
}

TEST_F(StrokeWorld, MultiColourLoadingGivesEachBristleItsOwnColour) {
    target_is_document();
    // Left half red, right half green, under a rake held across a stroke going down the page.
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            target.pixels[size_t(y) * target.width + x] = x < 50 ? 0xFF0000 : 0x00FF00;
    variant.stroke_type = stroke_rake;
    variant.radius = 10.0f;
    variant.feature_size = 5.0f;
    variant.turn = 0.0f;
    variant.base_angle = 1.5707963f;
    variant.behavior_flags = behavior_two_dimensional_well | behavior_multi_color_brush | behavior_full_edge;
    variant.resat = 0.0f;
    BrushSavePnt p = point(50, 20);
    well_init(&p, main_colour, 0, false);
    pixel_well_init(50, 20);
    Daubery_brush_first_point(&p, nullptr, nullptr, 0);
    Daubery_brush_draw_end();
    ASSERT_EQ(dabs.size(), 5u);
    // The row runs along x: its left bristles were loaded on the red, its right ones on the green.
    EXPECT_EQ(dabs[4].colour, 0xFF0000u);
    EXPECT_EQ(dabs[0].colour, 0x00FF00u);
}

TEST_F(StrokeWorld, DepthWellLeadsTheDabDepthByBleed) {
    static uint16_t depth_under;
    depth_under = 65535;
    functions.get_extra_value_averaged = [](picture*, int16_t, int16_t, int32_t) { return depth_under; };
    variant.behavior_flags = behavior_two_dimensional_well;
    variant.z_drawing_mask = z_mask_draw_depth;
    variant.depth = 2.0f;
    variant.depth_animator = expr_pressure;
    variant.bleed = 0.5f;
    BrushSavePnt p = point(50, 50, 0.0);
    well_init(&p, main_colour, 0, false);
    pixel_well_init(50, 50);
    pixel_well_depth_init(50, 50);
    Daubery_brush_first_point(&p, nullptr, nullptr, 0);
    Daubery_brush_draw_end();
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_FLOAT_EQ(dabs[0].depth, 1.0f) << "half way from no depth toward the full depth underneath";
    EXPECT_FALSE(well_loaded()) << "the stroke's end empties the well";
}

TEST_F(StrokeWorld, AReplayLoadsItsCloneColourWhereTheReplayPutsIt) {
    clone_source.fill(100, 400, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            clone_source.pixels[size_t(y) * 400 + x] = uint32_t(x);
    clone_ptr = clone_source.as_picture();
    target.fill(200, 300, 0xFF000000); // an empty layer: nothing to pick up
    variant.clone_sample = 1;
    variant.bleed = 0.5f;
    variant.resat = 0.0f; // the dabs paint what the well was loaded with
    refigure_clone_mapping();
    StrokeParams params{};
    params.replaying = 1;
    params.kept_origin_x = 100 << 16;
    params.kept_origin_y = 20 << 16;
    BrushSavePnt p0 = point(0, 0);
    // The replay loads the well at the kept point as it stands, before it is placed.
    EXPECT_EQ(well_init(&p0, 0x000000, 1, true), 0u);
    stroke({p0}, &params);
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_EQ(dabs[0].colour, 100u) << "the clone colour under the placed point";
}
