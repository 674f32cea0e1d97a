// The liquid ink renderer: the ink's covered share of a pixel from its corner volumes (a table of the
// marching-squares cases), the image plane rendered from the colour and volume planes (clear where no
// corner rises above the threshold, the ink colour where all do, the layer's right and bottom edges read
// without running past the planes), lighting that leaves a flat surface's colour as the lighting gives it,
// and a stroke's changed area rendered as the stroke reports it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Strokes/stroke_target.h"
#include "Strokes/stroke_update.h"
#include "Strokes/surface_lighting.h"
#include "WetMedia/liquid_ink_layer.h"
#include "pictures_test_support.h"

using namespace pictest;

namespace {

TEST(LiquidInkArea, EachCaseOfCornersAboveTheThreshold) {
    struct Case {
        const char* what;
        float tl, tr, bl, br, threshold, area;
    } cases[] = {
        {"none above", -1, -1, -1, -1, 0, 0},
        {"all exactly at the threshold", 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0},
        {"all above", 1, 2, 3, 4, 0, 1},
        {"top-left: a corner triangle", 1, -1, -1, -1, 0, 0.125f},
        {"bottom-right, crossings a quarter along", 3, -1, -1, -1, 2, 0.03125f},
        {"top edge: a band", 1, 1, -1, -1, 0, 0.5f},
        {"left edge, uneven crossings", 1, -1, 3, -1, 0, (0.5f + 0.75f) / 2},
        {"opposite corners: two triangles", -1, 1, 1, -1, 0, 0.25f},
        {"the other opposite pair", 1, -1, -1, 1, 0, 0.25f},
        {"three corners: all but a triangle", 1, 1, 1, -1, 0, 0.875f},
        {"three corners, top-left missing", -1, 1, 1, 1, 0, 0.875f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(inked_area(c.tl, c.tr, c.bl, c.br, c.threshold), c.area) << c.what;
}

struct LiquidInkRender : ::testing::Test {
    void SetUp() override {
        ensure_library();
        set_alerts_silenced(true);
        c = make_canvas(40, 40);
        current_canvas = c;
        const Rect over{0, 0, 8, 10};
        L = new_liquid_ink_layer(c, &over);
        ASSERT_NE(L, nullptr);
        append(c, L);
        ink = as_liquid_ink_layer(L);
        ink->threshold = 0;
        ink->amount = 0;
        paint(slot_database(L->wet_plane), L->width, L->height, [](int, int) { return 0x00336699u; });
    }
    void TearDown() override {
        current_canvas = nullptr;
        if (c) dispose_layer(c);
        set_alerts_silenced(false);
    }
    // Positions inside the layer's bounds (0, 0 its top-left), through its content offsets.
    void set_volume(int x, int y, float v) {
        uint32_t bits = std::bit_cast<uint32_t>(v);
        slot_database(L->extra_plane)->pb_put(short(L->content_v + y), short(L->content_h + x), 1, &bits);
    }
    uint32_t pixel(int x, int y) { return plane_pixel(L->content_h + x, L->content_v + y); }
    // Positions in the planes themselves.
    uint32_t plane_pixel(int x, int y) {
        uint32_t v = 0;
        slot_database(L->image_plane)->pb_get(short(y), short(x), 1, &v);
        return v;
    }
    canvas* c = nullptr;
    picture* L = nullptr;
    liquid_ink_layer* ink = nullptr;
};

TEST_F(LiquidInkRender, ANewLayerRendersClear) {
    paint(slot_database(L->image_plane), L->width, L->height, [](int, int) { return 0x00112233u; });
    ASSERT_TRUE(render_liquid_ink_rect(L, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(pixel(x, y) >> 24, 0xFFu) << x << ", " << y;
}

TEST_F(LiquidInkRender, InkedCornersGiveCoverageAndTheInkColour) {
    // Pixel (2, 3) has all four corners above the threshold; pixel (6, 3) only its top-left one.
    for (int y : {3, 4})
        for (int x : {2, 3})
            set_volume(x, y, 1.0f);
    set_volume(6, 3, 1.0f);
    ASSERT_TRUE(render_liquid_ink_rect(L, nullptr));
    EXPECT_EQ(pixel(2, 3), 0x00336699u) << "fully inked";
    const uint32_t corner = pixel(6, 3);
    EXPECT_EQ(corner & 0xFFFFFFu, 0x336699u);
    // Reshaped about the threshold, 1.0 stays 1.0 and -0.5 becomes -sqrt(0.5): the crossings lie at
    // 1 / (1 + sqrt(0.5)) along both edges.
    const float f = 1.0f / (1.0f + std::sqrt(0.5f));
    EXPECT_EQ(corner >> 24, uint32_t(std::lround((1 - f * f / 2) * 255)));
    EXPECT_EQ(pixel(5, 3) >> 24, corner >> 24)
        << "the sample is the top-right corner of the pixel to the left";
    EXPECT_EQ(pixel(7, 3) >> 24, 0xFFu) << "the pixel to the right has no inked corner";
}

TEST_F(LiquidInkRender, TheRightAndBottomEdgesRepeatTheLastSamples) {
    // Every sample of the layer above the threshold: the last column and row read no sample past the planes
    // and are fully inked from the repeated ones.
    for (int y = 0; y < L->height; ++y)
        for (int x = 0; x < L->width; ++x) {
            uint32_t bits = std::bit_cast<uint32_t>(1.0f);
            slot_database(L->extra_plane)->pb_put(short(y), short(x), 1, &bits);
        }
    const Rect right_edge{int16_t(L->height - 2), int16_t(L->width - 3), L->height, L->width};
    ASSERT_TRUE(render_liquid_ink_rect(L, &right_edge));
    EXPECT_EQ(plane_pixel(L->width - 1, L->height - 1), 0x00336699u);
    EXPECT_EQ(plane_pixel(0, 0) >> 24, 0xFFu) << "outside the rectangle nothing was rendered";
    const Rect outside{int16_t(L->height + 5), 0, int16_t(L->height + 9), 4};
    EXPECT_TRUE(render_liquid_ink_rect(L, &outside)) << "a rectangle off the planes draws nothing";
}

TEST_F(LiquidInkRender, AFlatSurfaceIsLitWithAnUprightNormal) {
    for (int y : {3, 4})
        for (int x : {2, 3})
            set_volume(x, y, 1.0f);
    ink->amount = 2;
    ASSERT_TRUE(render_liquid_ink_rect(L, nullptr));
    ASSERT_NE(c->lighting, nullptr) << "the first render makes the document's lighting";
    // Pixel (2, 3): its top-left, top-right and bottom-left corners are all at 1.0.
    EXPECT_EQ(pixel(2, 3) & 0xFFFFFFu, shade_liquid_ink_pixel(L, 1, 1, 1, 0x336699u));
    // The ink's own surface: the highlight by its shine (0.3), the colour by its picture amount (0.7).
    surface_params surface{};
    surface.specular_fixed = 1229;
    surface.diffuse_fixed = 2867;
    const int16_t rgb[3] = {0x33 * 16, 0x66 * 16, 0x99 * 16};
    EXPECT_EQ(shade_liquid_ink_pixel(L, 1, 1, 1, 0x336699u),
              lighting_shade_pixel(c->lighting, 0, 0, &surface, rgb));
}

// A stroke on a liquid ink layer: the area the engine reports changed is rendered from the planes when the
// stroke's update shows it.
TEST_F(LiquidInkRender, AStrokesChangedAreaIsRendered) {
    set_volume(4, 4, 1.0f);
    set_volume(5, 4, 1.0f);
    set_volume(4, 5, 1.0f);
    set_volume(5, 5, 1.0f);
    const stroke_driver_state saved = stroke_driver;
    stroke_driver.document = c;
    stroke_driver.target = L;
    reset_stroke_update();
    Rect changed{int16_t(L->content_v + 3), int16_t(L->content_h + 3), int16_t(L->content_v + 7),
                 int16_t(L->content_h + 7)};
    add_stroke_changed_rect(&changed, nullptr, 0);
    finish_stroke_update();
    stroke_driver = saved;
    EXPECT_EQ(pixel(4, 4), 0x00336699u);
}

} // namespace
