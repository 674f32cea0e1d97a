// Strokes through the real dab layer into tile-library pictures: the pixels do not depend on how the
// path was cut into samples, pressure widens the painted band, and a clone stroke copies the source
// through the normal clone offset.
#include <cmath>

#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/stroke_path.h"
#include "dab_test_support.h"

using namespace dabtest;

namespace {

// Paints whole strokes into small canvases and judges them by the pixels left behind. This helper
// cuts a straight line into equal pieces and sends the samples through the engine's calls in their
// required order: first point, next points, draw end. Brush settings, the target picture and the
// hooks live in the shared world(), so a test sets them before painting and takes back hooks and
// pointers that must not outlast it. At least one piece is needed, since the position along the
// line is a division by their number.
void paint_line(double x0, double y0, double x1, double y1, int pieces, double p0 = 1.0, double p1 = 1.0) {
    std::vector<BrushSavePnt> pts;
    for (int i = 0; i <= pieces; ++i) {
        double t = double(i) / pieces;
        BrushSavePnt p{};
        p.x = int32_t((x0 + (x1 - x0) * t) * 65536.0);
        p.y = int32_t((y0 + (y1 - y0) * t) * 65536.0);
        p.pressure = int32_t((p0 + (p1 - p0) * t) * 65536.0);
        p.time = -1;
        pts.push_back(p);
    }
    StrokeParams params{};
    Daubery_brush_first_point(&pts[0], &params, nullptr, 0);
    for (size_t i = 1; i < pts.size(); ++i)
        Daubery_brush_next_point(&pts[i], &params, nullptr, 0);
    Daubery_brush_draw_end();
}

// Counts the pixels of one column that are no longer white, so it only measures a stroke on a
// canvas that began white. The top byte is masked off because it is not part of the colour.
int painted_rows_at(picture* pic, int x, int height) {
    int n = 0;
    for (int y = 0; y < height; ++y)
        n += (pixel(pic, x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

class StrokePixels : public ::testing::Test {
  protected:
    // A null layer selects the real one, so dabs reach the pixels, and the fixed seed makes jitter
    // repeat from run to run.
    void SetUp() override {
        world();
        set_stroke_dab_layer(nullptr);
        set_stroke_seed(0);
    }
};

} // namespace

TEST_F(StrokePixels, SamePixelsHoweverThePathIsCutIntoSamples) {
    set_variant(dab_circular, pen_opacity, 6.0f, profile_soft_round);
    world().variant.opacity = 0.5f;
    world().variant.advance = 0.15f;
    // Jitter draws random numbers, so the results would differ if the number of samples affected
    // how many are drawn. The seed is set once for three strokes, so the sequence also has to
    // restart with each stroke.
    world().variant.jitter = 0.3f;
    world().main_colour = 0xC02010;
    std::vector<std::vector<uint32_t>> results;
    for (int pieces : {1, 9, 50}) {
        picture_holder doc(make_canvas(60, 240, 0x00FFFFFF));
        target(doc.p);
        paint_line(10.25, 30.5, 220.25, 30.5, pieces);
        std::vector<uint32_t> px;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 240; ++x)
                px.push_back(pixel(doc.p, x, y));
        results.push_back(px);
    }
    // Three blank canvases would compare equal too, so this first makes sure that row 30, column
    // 100 was painted.
    ASSERT_NE(results[0][size_t(30) * 240 + 100] & 0xFFFFFF, 0xFFFFFFu) << "the stroke painted";
    EXPECT_TRUE(results[1] == results[0]);
    EXPECT_TRUE(results[2] == results[0]);
}

TEST_F(StrokePixels, PressureWidensThePaintedBand) {
    set_variant(dab_circular, pen_opacity, 10.0f, profile_flat);
    world().variant.advance = 0.1f;
    world().variant.min_radius_fraction = 0.1f;
    world().variant.radius_animator = expr_pressure;
    world().main_colour = 0x000000;
    picture_holder doc(make_canvas(60, 240, 0x00FFFFFF));
    target(doc.p);
    // Pressure grows evenly with x, from about 0.09 at column 30 to 0.93 at column 215. With the
    // radius running from a tenth to full size, that is about 1.8 and 9.4 pixels, or bands near 4
    // and 19 rows.
    paint_line(10, 30, 230, 30, 22, 0.0, 1.0);
    int thin = painted_rows_at(doc.p, 30, 60), mid = painted_rows_at(doc.p, 120, 60),
        wide = painted_rows_at(doc.p, 215, 60);
    EXPECT_LT(thin, mid);
    EXPECT_LT(mid, wide);
    EXPECT_NEAR(wide, 19, 3); // about the full 20-pixel diameter
    EXPECT_LE(thin, 6);
}

TEST_F(StrokePixels, CloneStrokeCopiesTheSourceThroughTheOffset) {
    set_variant(dab_circular, pen_clone_flat_overwrite, 6.0f, profile_flat);
    world().variant.advance = 0.2f;
    world().variant.clone_type = clone_normal_1;
    picture_holder src(make_canvas(80, 200, 0));
    // Red changes by 3 for each column and green by 5 for each row, so a copy that is off by a
    // single pixel does not match.
    fill(src.p, [](int x, int y) { return uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | 0x40; });
    picture_holder doc(make_canvas(60, 160, 0x00FFFFFF));
    target(doc.p);
    world().clone_source = src.p;
    // One pair: source (40, 20) belongs at destination (10, 10), so the source lies 30 right and 10 down.
    double source_points[4][2] = {{40, 20}}, dest_points[4][2] = {{10, 10}};
    world().context.slot[ctx_clone_source_points] = &source_points;
    world().context.slot[ctx_clone_dest_points] = &dest_points;
    // The mapping is worked out from the point slots, so it has to be refigured after they are set
    // and again after they are cleared.
    refigure_clone_mapping();
    paint_line(20, 30, 120, 30, 5);
    for (int x = 24; x <= 116; x += 4)
        for (int y = 27; y <= 33; y += 3)
            EXPECT_EQ(pixel(doc.p, x, y) & 0xFFFFFF, pixel(src.p, x + 30, y + 10) & 0xFFFFFF)
                << x << "," << y;
    EXPECT_EQ(pixel(doc.p, 60, 50) & 0xFFFFFF, 0xFFFFFFu) << "away from the stroke nothing changed";
    // The slots hold the addresses of arrays local to this test, so they must be cleared before it
    // returns.
    world().context.slot[ctx_clone_source_points] = nullptr;
    world().context.slot[ctx_clone_dest_points] = nullptr;
    world().clone_source = nullptr;
    refigure_clone_mapping();
}

// A stroke that picks up what lies under it (bleed, no fresh paint) lays none of the brush's colour and
// carries the dark over the edge onto the white, further than one held dab would.
TEST_F(StrokePixels, AStrokeThatPicksUpColourSmearsItAlong) {
    set_variant(dab_circular, pen_drop, 8.0f, profile_soft_round);
    world().variant.opacity = 0.5f;
    world().variant.advance = 0.1f;
    world().variant.bleed = 1.0f;
    world().variant.resat = 0.0f;
    world().main_colour = 0xFF0000;
    // Stands in for the averaging pick-up with a single pixel read, ignoring the last argument.
    world().functions.get_picture_pixel_averaged = [](picture* p, int16_t x, int16_t y, int32_t) -> uint32_t {
        return world().functions.get_picture_pixel_wrapped(p, x, y);
    };
    picture_holder doc(make_canvas(60, 240, 0x00FFFFFF));
    fill(doc.p, [](int x, int) { return x < 100 ? 0u : 0x00FFFFFFu; });
    target(doc.p);
    paint_line(70, 30, 170, 30, 20);
    world().functions.get_picture_pixel_averaged = nullptr;
    for (int x = 60; x < 190; ++x) {
        const uint32_t p = pixel(doc.p, x, 30);
        // Black, white and their mixtures have equal red and green, while the brush's pure red
        // would lift red above green; 2 levels are left for rounding.
        ASSERT_LE(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF) + 2) << "red laid at " << x;
    }
    EXPECT_LT(int(pixel(doc.p, 104, 30) & 0xFF), 235) << "the dark was not carried past the edge";
    EXPECT_GT(int(pixel(doc.p, 96, 30) & 0xFF), 60) << "the white was not carried back into the dark";
}
