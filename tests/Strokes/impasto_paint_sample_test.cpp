// Impasto painted by the brush engine as a person paints it: on a layered document a raised ridge, a
// carved groove, a plow drawn across the ridge and a coloured raised stroke on a layer, composited with the
// default light and with two coloured lights and written side by side to impasto_samples.png in the build
// folder. Ridges are lit on the light's side and shaded on the other; undo takes the depth back.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/undo_apply.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/surface_lighting.h"
#include "driver_test_support.h"
#include "support/saved_globals.h"

namespace {

using namespace stroketest;

constexpr int16_t kHeight = 120, kWidth = 240;

void stroke(double x0, double y0, double x1, double y1) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, int(std::lround(length * 2)));
    for (int i = 0; i <= steps; ++i) {
        BrushSavePnt p = point_at(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, -1);
        if (i == 0)
            stroke_start_point(&p);
        else
            stroke_add_point(&p);
    }
    stroke_finish();
}

// The current brush becomes a soft round depth brush.
void depth_brush(float radius, int16_t mask, float depth, float plow = 0.0f) {
    set_round_brush(radius, 0.1f);
    current_variant.profile = profile_soft_round;
    current_variant.z_drawing_mask = mask;
    current_variant.z_drawing_type = z_pen;
    current_variant.depth = depth;
    current_variant.plow = plow;
    rebuild_brush();
}

uint32_t depth_at(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->extra_plane)->pb_get(short(y), short(x), 1, &v);
    return v & 0xFFFF;
}

int brightness(uint32_t p) {
    return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
}

TEST(ImpastoPaintSample, EngineStrokesAreLitOnTheLightsSide) {
    const saved_globals kept{current_variant};
    document doc(make_document(kHeight, kWidth, 0x00A08060u));
    canvas* c = doc.c;
    set_primary_and_secondary_colors(0x003050C0u, 0x00FFFFFF);

    // Raise: a ridge along row 30, depth only (the colour stays).
    depth_brush(9, z_mask_draw_depth, 0.12f);
    c->current_layer = nullptr;
    stroke(25, 30, 215, 30);
    ASSERT_NE(c->lighting, nullptr) << "a depth stroke gives the document its lighting";
    ASSERT_TRUE(database_is_valid(c->extra_plane));
    EXPECT_EQ(c->impasto_shown, 1);
    EXPECT_GT(depth_at(c, 120, 30), 0x8000u + 0x500u) << "raised under the stroke";
    EXPECT_GT(depth_at(c, 120, 30), depth_at(c, 120, 35)) << "highest along the middle";
    EXPECT_EQ(depth_at(c, 120, 50), 0x8000u) << "flat away from it";
    EXPECT_EQ(slot_database(c->image_plane)->GetPixel(30, 120) & 0xFFFFFF, 0xA08060u) << "colour stays";

    // Carve: a groove along row 65.
    depth_brush(9, z_mask_draw_depth | z_mask_subtract, 0.12f);
    stroke(25, 65, 215, 65);
    EXPECT_LT(depth_at(c, 120, 65), 0x8000u - 0x500u) << "carved under the stroke";

    // Plow: across the ridge at column 180, pushing its paint aside.
    const uint32_t ridge_before = depth_at(c, 180, 30);
    depth_brush(6, z_mask_draw_depth, 0.0f, 1.0f);
    stroke(180, 12, 180, 48);
    EXPECT_LT(depth_at(c, 180, 30), ridge_before) << "the plow lowers the ridge where it passes";

    // A coloured, raised stroke on a layer of its own.
    picture* layer = add_layer(c, kHeight, kWidth, 0, 0);
    layer->depth_composite_method = 1; // its depth adds to the depth below
    c->current_layer = layer;
    depth_brush(8, z_mask_draw_depth | z_mask_draw_color, 0.1f);
    stroke(60, 100, 180, 100);
    EXPECT_EQ(pixel(layer, 120, 100) & 0xFFFFFF, 0x3050C0u) << "the colour is painted too";
    ASSERT_TRUE(database_is_valid(layer->extra_plane));
    EXPECT_GT(depth_at(layer, 120, 100), 0x8000u);

    // Undo takes the layer stroke's depth back.
    const uint32_t layer_depth = depth_at(layer, 120, 100);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(depth_at(layer, 120, 100), 0x8000u);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(depth_at(layer, 120, 100), layer_depth);

    ASSERT_TRUE(lighting_ready(c->lighting));
    std::vector<uint32_t> sheet(size_t(kHeight) * kWidth * 2);
    auto render = [&](int panel) {
        reset_composite_cache();
        for (int16_t y = 0; y < kHeight; ++y)
            composite_canvas_row(c, y, 0, kWidth, &sheet[size_t(y) * kWidth * 2 + size_t(panel) * kWidth],
                                 false);
    };
    auto at = [&](int panel, int x, int y) {
        return sheet[size_t(y) * kWidth * 2 + size_t(panel) * kWidth + x];
    };
    render(0);
    // The default light comes from the upper left: the ridge's upper slope is lit, its lower shaded; the
    // groove the other way round.
    EXPECT_GT(brightness(at(0, 120, 25)), brightness(at(0, 120, 35)));
    EXPECT_LT(brightness(at(0, 120, 60)), brightness(at(0, 120, 70)));
    EXPECT_GT(brightness(at(0, 120, 96)), brightness(at(0, 120, 104)));

    // Two coloured lights: red from the top, blue from the bottom.
    SurfaceLighting* l = c->lighting;
    l->light_count = 0;
    lighting_add_light(l, 1.0f, 0, 1, 0.6f, 1.0f, 0.2f, 0.1f, 3);
    lighting_add_light(l, 1.0f, 0, -1, 0.6f, 0.1f, 0.3f, 1.0f, 3);
    ASSERT_TRUE(lighting_build_table(l));
    render(1);
    const uint32_t upper = at(1, 120, 25), lower = at(1, 120, 35);
    EXPECT_GT((upper >> 16) & 0xFF, (lower >> 16) & 0xFF) << "red on the slope facing up";
    EXPECT_GT(lower & 0xFF, upper & 0xFF) << "blue on the slope facing down";

    const std::string path = std::string(GESSARY_BUILD_DIR) + "/impasto_samples.png";
    EXPECT_TRUE(display::write_png_file(path, sheet.data(), kWidth * 2, kHeight, kWidth * 2));
}

} // namespace

namespace {

// One dab of each kind of depth brush on a fresh document: where the depth goes at the dab's centre and
// near its rim, and whether the colour is painted.
TEST(ImpastoDepthDabs, EachKindShapesTheDepthItsWay) {
    const saved_globals kept{current_variant};
    enum class expect { raised, carved, bowl };
    struct dab_case {
        const char* what;
        int16_t mask, type;
        uint32_t paper;
        expect shape;
        bool colour;
    } cases[] = {
        {"raise", z_mask_draw_depth, z_pen, 0x00FFFFFF, expect::raised, false},
        {"raise and paint", z_mask_draw_depth | z_mask_draw_color, z_pen, 0x00FFFFFF, expect::raised, true},
        {"carve", z_mask_draw_depth | z_mask_subtract, z_pen, 0x00FFFFFF, expect::carved, false},
        {"inverted profile", z_mask_draw_depth | z_mask_invert, z_pen, 0x00FFFFFF, expect::bowl, false},
        {"luminance of white", z_mask_draw_depth, z_pen_original_lum, 0x00FFFFFF, expect::raised, false},
    };
    set_primary_and_secondary_colors(0x00102030u, 0x00FFFFFF);
    for (const dab_case& c : cases) {
        document doc(make_document(40, 40, c.paper));
        depth_brush(10, c.mask, 0.25f);
        current_variant.z_drawing_type = c.type;
        rebuild_brush();
        BrushSavePnt p = point_at(20, 20, -1);
        stroke_start_point(&p);
        stroke_finish();
        ASSERT_TRUE(database_is_valid(doc.c->extra_plane)) << c.what;
        const uint32_t centre = depth_at(doc.c, 20, 20), rim = depth_at(doc.c, 27, 20);
        EXPECT_EQ(depth_at(doc.c, 2, 2), 0x8000u) << c.what << ": flat outside the dab";
        switch (c.shape) {
        case expect::raised:
            EXPECT_GT(centre, 0x8000u + 0x800u) << c.what;
            EXPECT_GT(centre, rim) << c.what;
            break;
        case expect::carved:
            EXPECT_LT(centre, 0x8000u - 0x800u) << c.what;
            EXPECT_LT(centre, rim) << c.what;
            break;
        case expect::bowl:
            EXPECT_LT(centre, rim) << c.what;
            EXPECT_GE(centre, 0x8000u) << c.what;
            break;
        }
        const uint32_t colour = slot_database(doc.c->image_plane)->GetPixel(20, 20) & 0xFFFFFF;
        const uint32_t wanted = c.colour ? 0x102030u : (c.paper & 0xFFFFFF);
        for (int shift : {0, 8, 16}) // a soft dab is not quite full at its centre
            EXPECT_NEAR(int((colour >> shift) & 0xFF), int((wanted >> shift) & 0xFF), 6) << c.what;
    }
    // The luminance profile raises a dark picture less than a light one.
    uint32_t raised[2] = {};
    for (int i = 0; i < 2; ++i) {
        document doc(make_document(40, 40, i == 0 ? 0x00202020u : 0x00F0F0F0u));
        depth_brush(10, z_mask_draw_depth, 0.25f);
        current_variant.z_drawing_type = z_pen_original_lum;
        rebuild_brush();
        BrushSavePnt p = point_at(20, 20, -1);
        stroke_start_point(&p);
        stroke_finish();
        raised[i] = depth_at(doc.c, 20, 20);
    }
    EXPECT_LT(raised[0], raised[1]);
}

// A plow drawn down through a raised band moves its paint to the sides of its path: the middle sinks,
// the edges rise above what was there, and the paint of the rows it crossed is kept, not lost.
TEST(ImpastoPaintSample, PlowHeapsThePaintOnItsRim) {
    const saved_globals kept{current_variant};
    document doc(make_document(kHeight, kWidth, 0x00A08060u));
    canvas* c = doc.c;
    depth_brush(22, z_mask_draw_depth, 0.12f);
    c->current_layer = nullptr;
    stroke(20, 60, 220, 60);
    auto volume = [&] {
        double sum = 0;
        for (int y = 44; y <= 76; ++y)
            for (int x = 90; x <= 150; ++x)
                sum += double(depth_at(c, x, y)) - double(0x8000);
        return sum;
    };
    std::vector<uint32_t> before;
    for (int x = 90; x <= 150; ++x)
        before.push_back(depth_at(c, x, 60));
    const double volume_before = volume();
    ASSERT_GT(volume_before, 0);

    depth_brush(6, z_mask_draw_depth, 0.0f, 1.0f);
    stroke(120, 44, 120, 76);
    EXPECT_LT(depth_at(c, 120, 60), before[30]) << "the path sinks";
    uint32_t highest_side = 0, highest_before = 0;
    for (int x = 108; x <= 132; ++x) {
        if (std::abs(x - 120) < 3) continue;
        highest_side = std::max(highest_side, depth_at(c, x, 60));
        highest_before = std::max(highest_before, before[size_t(x - 90)]);
    }
    EXPECT_GT(highest_side, highest_before) << "the paint heaps up beside the path";
    EXPECT_NEAR(volume(), volume_before, volume_before * 0.05) << "the paint is moved, not lost";
}

} // namespace
