// The brush tools (camel hair, flat, knife, bristle spray, the three airbrushes, projection, rendered,
// digital oil) painting pixel canvases through the engine's stroke calls.
#include <cmath>
#include <limits>
#include <vector>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/daubery.h"
#include "dab_test_support.h"
#include "support/engine_stroke.h"

namespace {

using namespace dabtest;

constexpr int16_t kW = 200, kH = 120;
constexpr uint32_t kWhite = 0x00FFFFFF;

struct Pen {
    float tilt = 0, bearing = 0;
};

// A tool variant: cover method, size radius, stroke along the way with dabs close together.
void set_tool(int32_t type, float radius = 10.0f) {
    set_variant(type, pen_opacity, radius, profile_soft_round);
    BrushVariant& v = world().variant;
    v.stroke_type = stroke_single;
    v.advance = 0.1f;
    v.feature_size = 3.0f;
    v.flow = 400.0f;
    v.oil_load = 0.35f;
    v.oil_viscosity = 0.2f;
    v.oil_blend = 0.25f;
    v.oil_bristling = 1.0f;
    v.oil_clumpiness = 0.25f;
    v.oil_trailoff = 0.5f;
    v.oil_wetness = 0.5f;
    v.oil_profile = profile_soft_round;
    world().main_colour = 0x00203090;
}

// A straight stroke of count samples from (x0, y0) to (x1, y1), the pen held as given.
void stroke(float x0, float y0, float x1, float y1, Pen pen = {}, int count = 40) {
    StrokeParams params{};
    paint_engine_stroke(count, params, [&](int i) {
        const float t = count > 1 ? float(i) / float(count - 1) : 0.0f;
        BrushSavePnt p = pen_sample(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.0f);
        p.tilt = int32_t(pen.tilt * 65536.0f);
        p.bearing = int32_t(pen.bearing * 65536.0f);
        return p;
    });
}

// Darkness 0..765 of a pixel against white.
int darkness(uint32_t p) {
    return 765 - int((p >> 16) & 0xFF) - int((p >> 8) & 0xFF) - int(p & 0xFF);
}

struct Sheet {
    canvas* c;
    picture_holder hold;
    explicit Sheet(uint32_t fill_value = kWhite) : c(make_canvas(kH, kW, fill_value)), hold(c) { target(c); }
    uint32_t at(int x, int y) const { return pixel(c, x, y) & 0xFFFFFF; }
    // Total darkness, and the darkness-weighted mean position, of the rectangle.
    double ink(int x0, int y0, int x1, int y1, double* mx = nullptr, double* my = nullptr) const {
        double sum = 0, sx = 0, sy = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int d = darkness(at(x, y));
                sum += d;
                sx += double(d) * x;
                sy += double(d) * y;
            }
        if (mx) *mx = sum > 0 ? sx / sum : 0;
        if (my) *my = sum > 0 ? sy / sum : 0;
        return sum;
    }
};

TEST(ToolDabs, EachToolBuildsItsShapeAndFamiliesShareThem) {
    struct Row {
        int32_t type, form;
        uint32_t profile;
    } rows[] = {
        {dab_camel_hair, dab_static_bristle, profile_rounded},
        {dab_flat, dab_circular, profile_flat},
        {dab_palette_knife, dab_circular, profile_flat},
        {dab_bristle_spray, dab_static_bristle, profile_rounded},
        {dab_airbrush, dab_circular, profile_cubic},
        {dab_pixel_airbrush, dab_single_pixel, profile_soft_round},
        {dab_line_airbrush, dab_circular, profile_flat},
        {dab_projection, dab_circular, profile_flat},
        {dab_rendered, dab_circular, profile_soft_round},
        {dab_digital_oil_tool, dab_static_bristle, profile_chisel},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        BrushVariant v{};
        v.dab_type = r.type;
        v.radius = 10.0f;
        v.feature_size = 3.0f;
        v.profile = profile_soft_round;
        v.oil_profile = profile_chisel;
        BrushDab dab;
        ASSERT_EQ(build_dab_from_variant(dab, v), 0);
        EXPECT_EQ(dab_form(dab), r.form);
        EXPECT_EQ(dab.profile, r.profile);
        EXPECT_EQ(!dab.bristles.empty(), r.form == dab_static_bristle);
    }
    // Liquid ink and watercolour tools are the plain tools of the same name, and build their dabs.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(dab_tool_of(dab_liquid_ink_camel_hair + k), dab_camel_hair + k);
        EXPECT_EQ(dab_tool_of(dab_water_color_camel_hair + k), dab_camel_hair + k);
        BrushVariant v{};
        v.radius = 10.0f;
        v.feature_size = 3.0f;
        v.profile = profile_soft_round;
        BrushDab plain, ink, water;
        v.dab_type = dab_camel_hair + k;
        ASSERT_EQ(build_dab_from_variant(plain, v), 0);
        v.dab_type = dab_liquid_ink_camel_hair + k;
        ASSERT_EQ(build_dab_from_variant(ink, v), 0);
        v.dab_type = dab_water_color_camel_hair + k;
        ASSERT_EQ(build_dab_from_variant(water, v), 0);
        for (const BrushDab* wet : {&ink, &water}) {
            SCOPED_TRACE(wet->dab_type);
            EXPECT_EQ(dab_form(*wet), dab_form(plain));
            EXPECT_EQ(wet->profile, plain.profile);
            EXPECT_EQ(wet->bristles, plain.bristles);
        }
    }
    // An oil tip outside the tips takes the soft round one.
    BrushVariant v{};
    v.dab_type = dab_digital_oil_tool;
    v.radius = 8.0f;
    v.oil_profile = 40;
    BrushDab dab;
    ASSERT_EQ(build_dab_from_variant(dab, v), 0);
    EXPECT_EQ(dab.profile, uint32_t(profile_soft_round));
}

TEST(ToolDabs, AToolDabIsBuiltAgainWhenItsSettingsChange) {
    // The program builds only the computed dabs; a tool's dab follows the variant by itself.
    struct Row {
        int32_t type;
        bool follows;
    } rows[] = {{dab_camel_hair, true},
                {dab_digital_oil_tool, true},
                {dab_water_color_camel_hair, true},
                {dab_static_bristle, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        BrushVariant v{};
        v.dab_type = r.type;
        v.radius = 10.0f;
        v.feature_size = 3.0f;
        BrushDab dab;
        ASSERT_EQ(build_dab_from_variant(dab, v), 0);
        EXPECT_TRUE(dab_is_current(dab, v));
        v.feature_size = 6.0f;
        EXPECT_EQ(dab_is_current(dab, v), !r.follows);
        v.dab_type = dab_circular;
        EXPECT_FALSE(dab_is_current(dab, v));
    }
    // A stroke after the change paints with the new bristles.
    set_tool(dab_camel_hair, 10.0f);
    ASSERT_EQ(rebuild(), 0);
    {
        Sheet s;
        stroke(30, 60, 170, 60, {}, 5);
    }
    const std::vector<float> before = current_brush_dab()->bristles;
    world().variant.feature_size = 7.0f;
    Sheet s;
    stroke(30, 60, 170, 60, {}, 5);
    EXPECT_NE(current_brush_dab()->bristles, before);
}

TEST(ToolDabs, EveryColourToolPaintsAlongItsStrokeAndOnlyThere) {
    for (int32_t type : {4, 5, 7, 8, 9, 10, 11, 12, 23}) {
        SCOPED_TRACE(type);
        set_tool(type);
        ASSERT_EQ(rebuild(), 0);
        Sheet s;
        stroke(30, 60, 170, 60);
        EXPECT_GT(s.ink(20, 30, 180, 90), 2000.0);
        // Nothing far from the stroke.
        EXPECT_EQ(s.ink(0, 0, kW, 20), 0.0);
        EXPECT_EQ(s.ink(0, 100, kW, kH), 0.0);
    }
}

TEST(ToolDabs, RenderedAndProjectionPaintTheirBrushSource) {
    // The pattern: red and green columns four pixels wide.
    canvas* pattern = make_canvas(kH, kW, 0);
    picture_holder hold_pattern(pattern);
    fill(pattern, [](int x, int) { return (x / 4) % 2 ? 0x0000C000u : 0x00C00000u; });
    for (int32_t type : {dab_rendered, dab_projection}) {
        SCOPED_TRACE(type);
        set_tool(type);
        world().variant.brush_source = source_pattern;
        ASSERT_EQ(rebuild(), 0);
        Sheet s;
        world().clone_source = pattern;
        stroke(30, 60, 170, 60);
        world().clone_source = nullptr;
        // Both colours of the pattern, none of the main colour's blue.
        int red = 0, green = 0, blue = 0;
        for (int x = 40; x < 160; ++x) {
            const uint32_t p = s.at(x, 60);
            red += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 100;
            green += ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 100;
            blue += (p & 0xFF) > ((p >> 16) & 0xFF) + 40 && (p & 0xFF) > ((p >> 8) & 0xFF) + 40;
        }
        EXPECT_GT(red, 30);
        EXPECT_GT(green, 30);
        EXPECT_EQ(blue, 0);
    }
}

TEST(ToolDabs, AirbrushesSprayMorePaintWithMoreFlow) {
    for (int32_t type : {dab_airbrush, dab_pixel_airbrush, dab_line_airbrush}) {
        SCOPED_TRACE(type);
        double ink[2];
        const float flows[2] = {20.0f, 600.0f};
        for (int k = 0; k < 2; ++k) {
            set_tool(type);
            world().variant.flow = flows[k];
            world().variant.opacity = 0.3f;
            set_brush_state_opacity(Fixed(0.3f * 65536.0f));
            ASSERT_EQ(rebuild(), 0);
            Sheet s;
            stroke(40, 60, 160, 60);
            ink[k] = s.ink(0, 0, kW, kH);
        }
        EXPECT_GT(ink[1], ink[0] * 1.5);
        EXPECT_GT(ink[0], 0.0);
    }
    // Flow that follows the pressure: a light touch sprays less, down to the least flow.
    for (int32_t type : {dab_airbrush, dab_pixel_airbrush, dab_line_airbrush}) {
        SCOPED_TRACE(type);
        struct Case {
            float pressure, min_flow;
        } cases[] = {{1.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.8f}};
        double ink[3];
        for (int k = 0; k < 3; ++k) {
            set_tool(type);
            world().variant.flow = 200.0f;
            world().variant.min_flow = cases[k].min_flow;
            world().variant.flow_animator = expr_pressure;
            world().variant.opacity = 0.3f;
            set_brush_state_opacity(Fixed(0.3f * 65536.0f));
            ASSERT_EQ(rebuild(), 0);
            Sheet s;
            StrokeParams params{};
            paint_engine_stroke(40, params, [&](int i) {
                return pen_sample(40.0f + 3.0f * float(i), 60.0f, cases[k].pressure);
            });
            ink[k] = s.ink(0, 0, kW, kH);
        }
        EXPECT_GT(ink[0], ink[1] * 2.0);
        EXPECT_GT(ink[2], ink[1] * 2.0);
    }
}

TEST(ToolDabs, ATiltedAirbrushLeansTowardItsBearing) {
    // A short vertical stroke at x 100: the spray's middle moves toward the bearing as the pen tilts.
    struct Case {
        Pen pen;
        int sign; // of the mean's shift in x
    } cases[] = {{{0.0f, 0.0f}, 0}, {{0.9f, 0.0f}, 1}, {{0.9f, 0.5f}, -1}};
    for (int32_t type : {dab_airbrush, dab_pixel_airbrush, dab_line_airbrush}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << type << " tilt " << c.pen.tilt << " bearing " << c.pen.bearing);
            set_tool(type, 12.0f);
            ASSERT_EQ(rebuild(), 0);
            Sheet s;
            stroke(100, 50, 100, 70, c.pen, 10);
            double mx = 0;
            ASSERT_GT(s.ink(0, 0, kW, kH, &mx), 0.0);
            if (c.sign == 0)
                EXPECT_NEAR(mx, 100.0, 2.0);
            else
                EXPECT_GT((mx - 100.0) * c.sign, 6.0);
        }
    }
}

TEST(ToolDabs, FlatBladeAndProjectionTurnWithTheBearing) {
    // One dab at (100, 60): wider than tall at bearing 0, taller than wide at a quarter turn.
    struct Case {
        int32_t type;
        Pen pen;
        bool wide;
    } cases[] = {{dab_flat, {0.0f, 0.0f}, true},
                 {dab_flat, {0.0f, 0.25f}, false},
                 {dab_projection, {0.9f, 0.0f}, true},
                 {dab_projection, {0.9f, 0.25f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " bearing " << c.pen.bearing);
        set_tool(c.type, 15.0f);
        ASSERT_EQ(rebuild(), 0);
        Sheet s;
        stroke(100, 60, 100, 60, c.pen, 1);
        int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (darkness(s.at(x, y)) > 100) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0);
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (c.wide)
            EXPECT_GT(w, 1.6 * h);
        else
            EXPECT_GT(h, 1.6 * w);
    }
}

TEST(ToolDabs, BristledToolsLeaveStreaksAlongTheStroke) {
    for (int32_t type : {dab_camel_hair, dab_bristle_spray}) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(::testing::Message() << type << (vertical ? " vertical" : " horizontal"));
            set_tool(type, 14.0f);
            world().variant.feature_size = 5.0f;
            ASSERT_EQ(rebuild(), 0);
            Sheet s;
            if (vertical)
                stroke(100, 10, 100, 110);
            else
                stroke(20, 60, 180, 60);
            // Across the stroke the darkness goes up and down bristle by bristle; along it it holds.
            auto across = [&](int k) {
                return vertical ? darkness(s.at(100 - 8 + k, 60)) : darkness(s.at(100, 52 + k));
            };
            auto along = [&](int k) {
                return vertical ? darkness(s.at(100, 50 + k)) : darkness(s.at(90 + k, 60));
            };
            int swings = 0, across_change = 0, along_change = 0;
            for (int k = 1; k < 16; ++k) {
                swings += std::abs(across(k) - across(k - 1)) > 40;
                across_change += std::abs(across(k) - across(k - 1));
                along_change += std::abs(along(k) - along(k - 1));
            }
            EXPECT_GE(swings, 3);
            EXPECT_GT(across_change, 3 * along_change);
        }
    }
}

TEST(ToolDabs, TheKnifeMovesPaintAlongItsWayAndAddsNoColour) {
    set_tool(dab_palette_knife, 10.0f);
    world().main_colour = 0x000000FF; // blue: it must never show
    ASSERT_EQ(rebuild(), 0);
    {
        // On plain paper there is nothing to move.
        Sheet s;
        stroke(30, 60, 170, 60);
        EXPECT_EQ(s.ink(0, 0, kW, kH), 0.0);
    }
    Sheet s;
    fill(s.c, [](int x, int) { return x >= 40 && x < 50 ? 0x00FF0000u : kWhite; });
    stroke(30, 60, 120, 60);
    auto red = [&](int x, int y) {
        const uint32_t p = s.at(x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 150 && (p & 0xFF) < 150;
    };
    // Red paint now lies past the bar, where the knife took it, but not beside the knife's way.
    int moved = 0;
    for (int x = 60; x < 125; ++x)
        moved += red(x, 60);
    EXPECT_GT(moved, 5);
    EXPECT_FALSE(red(80, 20));
    EXPECT_TRUE(red(45, 20));
    // No pixel took the main colour: blue never exceeds red's partner channels.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = s.at(x, y);
            ASSERT_LE(int(p & 0xFF), int((p >> 8) & 0xFF) + 2) << x << "," << y;
        }
}

// The darkness of the middle row at x on a fresh white sheet after one oil stroke.
std::vector<int> oil_row(float load, float trailoff) {
    set_tool(dab_digital_oil_tool, 8.0f);
    BrushVariant& v = world().variant;
    v.oil_load = load;
    v.oil_trailoff = trailoff;
    v.oil_bristling = 0.0f;
    oil_clean_brush();
    EXPECT_EQ(rebuild(), 0);
    Sheet s;
    stroke(10, 60, 190, 60, {}, 60);
    std::vector<int> out;
    for (int x = 0; x < kW; ++x) {
        int d = 0;
        for (int y = 56; y < 65; ++y)
            d += darkness(s.at(x, y));
        out.push_back(d);
    }
    return out;
}

TEST(ToolDabs, DigitalOilTrailsOffAsItsLoadRunsOut) {
    const std::vector<int> light = oil_row(0.1f, 0.8f);
    EXPECT_GT(light[20], 2 * light[170]);
    EXPECT_LT(oil_paint_remaining(), 0.5f);
    // A fuller load, or less trail-off, lays more paint at the stroke's end.
    const std::vector<int> full = oil_row(0.9f, 0.8f);
    EXPECT_GT(full[170], light[170] + 50);
    const std::vector<int> lasting = oil_row(0.1f, 0.0f);
    EXPECT_GT(lasting[170], light[170] + 50);
}

TEST(ToolDabs, DigitalOilMixesWithWhatItCrossesAndDirtyModeKeepsTheColour) {
    struct Case {
        bool subtractive;
    } cases[] = {{false}, {true}};
    uint32_t mixed[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        set_tool(dab_digital_oil_tool, 8.0f);
        BrushVariant& v = world().variant;
        v.oil_trailoff = 0.0f;
        v.oil_load = 1.0f;
        v.oil_blend = 1.0f;
        v.oil_viscosity = 0.0f;
        v.oil_bristling = 0.0f;
        v.oil_subtractive = cases[k].subtractive;
        world().main_colour = 0x000000FF;
        oil_clean_brush();
        ASSERT_EQ(rebuild(), 0);
        Sheet s;
        // A yellow band across the way.
        fill(s.c, [](int x, int) { return x >= 60 && x < 100 ? 0x00FFFF00u : kWhite; });
        stroke(20, 60, 180, 60, {}, 60);
        const uint32_t before = s.at(30, 60), after = s.at(110, 60);
        // Past the band the brush carries some yellow: mixed as light, more red and green than before
        // it; mixed by absorbance, blue and yellow darken each other.
        SCOPED_TRACE(::testing::Message() << std::hex << before << " " << after);
        if (cases[k].subtractive) {
            EXPECT_LT(int(after & 0xFF), int(before & 0xFF) - 20);
        } else {
            EXPECT_GT(int((after >> 16) & 0xFF), int((before >> 16) & 0xFF) + 10);
            EXPECT_GT(int((after >> 8) & 0xFF), int((before >> 8) & 0xFF) + 10);
        }
        mixed[k] = oil_carried_colour();
    }
    // Mixed by absorbance the brush's colour is darker than mixed as light.
    EXPECT_LT(darkness(mixed[0]), darkness(mixed[1]));

    // A dirty brush starts its next stroke with the colour it ended with; a clean one with the main colour.
    for (bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        set_tool(dab_digital_oil_tool, 8.0f);
        BrushVariant& v = world().variant;
        v.oil_dirty_mode = dirty;
        v.oil_blend = 1.0f;
        v.oil_bristling = 0.0f;
        world().main_colour = 0x000000FF;
        oil_clean_brush();
        ASSERT_EQ(rebuild(), 0);
        Sheet s(0x00FF0000);
        stroke(20, 30, 180, 30, {}, 40);
        const uint32_t carried = oil_carried_colour();
        ASSERT_NE(carried, 0x000000FFu);
        Sheet fresh;
        stroke(20, 60, 180, 60, {}, 40);
        const uint32_t start = fresh.at(22, 60);
        EXPECT_EQ(((start >> 16) & 0xFF) > 150, dirty) << std::hex << start;
    }
}

TEST(ToolDabs, AStrokeLaysTheSamePixelsHoweverItsSamplesCome) {
    // The same straight way in 9 and in 37 pen samples: the dabs, droplets, knife pushes and the oil's
    // load fall at the same places.
    for (int32_t type : {4, 5, 6, 7, 8, 9, 10, 11, 12, 23}) {
        SCOPED_TRACE(type);
        std::vector<uint32_t> sheets[2];
        int k = 0;
        for (int count : {9, 37}) {
            set_tool(type);
            oil_clean_brush();
            ASSERT_EQ(rebuild(), 0);
            Sheet s;
            fill(s.c, [](int x, int) { return (x / 10) % 3 == 0 ? 0x00E0C020u : kWhite; });
            stroke(20, 40, 180, 80, {0.4f, 0.1f}, count);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    sheets[k].push_back(s.at(x, y));
            ++k;
        }
        EXPECT_EQ(sheets[0], sheets[1]);
    }
}

TEST(ToolDabs, BadVariantValuesAreHeldAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -1.0f, 1e30f, inf, -inf};
    for (int32_t type : {4, 5, 6, 7, 8, 9, 10, 11, 12, 23}) {
        for (float bad : values) {
            SCOPED_TRACE(::testing::Message() << type << " " << bad);
            set_tool(type, 10.0f);
            BrushVariant& v = world().variant;
            for (float* f : {&v.flow, &v.min_flow, &v.spread, &v.feature_size, &v.scale_size,
                             &v.bristle_fraction, &v.random_size, &v.bristle_random_size, &v.oil_load,
                             &v.oil_viscosity, &v.oil_blend, &v.oil_bristling, &v.oil_clumpiness,
                             &v.oil_wetness, &v.oil_trailoff, &v.base_angle, &v.thinness})
                *f = bad;
            v.oil_profile = 0xFFFFFFFFu;
            v.profile = 0;
            rebuild();
            Sheet s;
            stroke(30, 60, 170, 60, {0.5f, 0.3f}, 20);
            // A variant with a radius out of reach builds nothing or paints within the sheet.
            v.radius = bad;
            rebuild();
            stroke(30, 60, 170, 60, {}, 5);
            s.ink(0, 0, kW, kH);
        }
    }
}

} // namespace
