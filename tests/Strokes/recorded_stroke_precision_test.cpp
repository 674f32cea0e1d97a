// A stroke painted live from pen samples between the steps its recording keeps (1/256 pixel, 8-bit
// pressure, 0..255-tick time steps) paints the pixels that the recorded script plays back, byte for byte,
// and hands the engine the very points the played script does, while staying within those steps of the
// pen's own samples.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

constexpr int32_t kOne = 0x10000;

// A 16.16 value from a real one, truncated, so that the low bits below 1/256 carry something.
int32_t fixed(double v) {
    return int32_t(std::floor(v * 65536.0));
}

// A pen value that sweeps 0..1.0 in steps that fall between the 8-bit ones.
int32_t sweep(int i, int32_t start, int32_t step) {
    return (start + i * step) % (kOne + 1);
}

struct stroke_row {
    const char* name;
    int points;
    bool on_layer;                            // a layer at (30, 20), else the document
    std::function<void(BrushVariant&)> brush; // what of the pen drives the brush
    std::function<BrushSavePnt(int)> pen;     // the i-th sample, document coordinates
};

BrushSavePnt diagonal(int i) {
    BrushSavePnt p{};
    p.x = fixed(41.123 + i * 0.737);
    p.y = fixed(32.311 + i * 0.413);
    p.time = 200 + 3 * i;
    p.pressure = sweep(i, 0x3011, 0x2F3);
    p.wheel = kOne;
    return p;
}

const stroke_row kRows[] = {
    {"sub-pixel diagonal, size from pressure", 45, true,
     [](BrushVariant& v) { v.radius_animator = expr_pressure, v.min_radius_fraction = 0.2f; }, diagonal},
    {"ends in a single-point token", 41, true, [](BrushVariant& v) { v.opacity_animator = expr_pressure; },
     diagonal},
    {"one point", 1, true, [](BrushVariant& v) { v.radius_animator = expr_pressure; },
     [](int) {
         BrushSavePnt p = diagonal(0);
         p.pressure = 0x9A7F;
         return p;
     }},
    {"pressure near full (0xFF00 and above reads as 1.0)", 30, false,
     [](BrushVariant& v) { v.radius_animator = expr_pressure, v.min_radius_fraction = 0.0f; },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         p.pressure = 0xFE00 + (i * 0x37) % 0x220;
         return p;
     }},
    {"tilt drives size, bearing the opacity, tilt and bearing between steps", 50, true,
     [](BrushVariant& v) {
         v.radius_animator = expr_tilt, v.min_radius_fraction = 0.1f;
         v.opacity_animator = expr_bearing;
     },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         p.tilt = sweep(i, 0x1234, 0x1F9);
         p.bearing = i % 11 == 5 ? 0xFFFF : sweep(i, 0x8001, 0x777);
         return p;
     }},
    {"wheel and rotation between steps", 44, false,
     [](BrushVariant& v) {
         v.radius_animator = expr_wheel, v.min_radius_fraction = 0.1f;
         v.opacity_animator = expr_rotation;
     },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         p.wheel = i == 7 || i == 20 || i == 21 ? 0x18000 : sweep(i, 0x4321, 0x3A5);
         p.rotation = sweep(i, 0x0101, 0x1C1D);
         return p;
     }},
    {"a jump of over 128 pixels inside a run", 40, false,
     [](BrushVariant& v) { v.radius_animator = expr_pressure, v.min_radius_fraction = 0.3f; },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         if (i >= 9) p.x += fixed(150.3);
         if (i >= 27) p.y += fixed(131.77);
         return p;
     }},
    {"velocity from time: long pauses and a step back", 45, true,
     [](BrushVariant& v) { v.radius_animator = expr_velocity, v.min_radius_fraction = 0.2f; },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         p.time = 500 + 2 * i + (i > 12 ? 400 : 0) + (i > 30 ? 70000 : 0) - (i == 20 ? 9 : 0);
         return p;
     }},
    {"mouse samples (time -1) on odd fractions", 45, true,
     [](BrushVariant& v) { v.radius_animator = expr_pressure; },
     [](int i) {
         BrushSavePnt p = diagonal(i);
         p.time = -1;
         return p;
     }},
};

struct painted {
    std::vector<uint32_t> layer, document;
    std::vector<BrushSavePnt> points; // what reached the engine, as the kept stroke holds it
};

picture* make_target(canvas* c, bool on_layer) {
    if (!on_layer) return c;
    picture* layer = add_layer(c, 200, 320, 30, 20);
    c->current_layer = layer;
    return layer;
}

painted result_of(canvas* c, picture* target) {
    painted out{read_plane(target), read_plane(c), {}};
    out.points.assign(kept_stroke.points, kept_stroke.points + kept_stroke.count);
    return out;
}

bool same_point(const BrushSavePnt& a, const BrushSavePnt& b) {
    return a.x == b.x && a.y == b.y && a.time == b.time && a.pressure == b.pressure && a.tilt == b.tilt &&
           a.bearing == b.bearing && a.wheel == b.wheel && a.rotation == b.rotation;
}

class RecordedStrokePrecision : public ::testing::Test {
  protected:
    void SetUp() override { set_primary_and_secondary_colors(0x00203080, 0x00FFFFFF); }
    void TearDown() override {
        reset_kept_points();
        stroke_driver.record_next_stroke = 0;
    }
};

TEST_F(RecordedStrokePrecision, ALiveStrokePaintsWhatItsRecordingPlaysBack) {
    for (const stroke_row& row : kRows) {
        SCOPED_TRACE(row.name);
        set_round_brush(6.0f, 0.05f);
        row.brush(current_variant);
        rebuild_brush();
        std::vector<BrushSavePnt> samples;
        for (int i = 0; i < row.points; ++i)
            samples.push_back(row.pen(i));

        script_file lib;
        document live(make_document(240, 360));
        picture* live_target = make_target(live.c, row.on_layer);
        stroke_driver.record_next_stroke = 1;
        const int16_t id = lib.begin_recording();
        for (size_t i = 0; i < samples.size(); ++i) {
            BrushSavePnt p = samples[i];
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
        lib.end_recording();
        const painted by_pen = result_of(live.c, live_target);
        ASSERT_EQ(by_pen.points.size(), samples.size());
        ASSERT_NE(by_pen.layer, std::vector<uint32_t>(by_pen.layer.size(), by_pen.layer[0])) << "it painted";

        document replay(make_document(240, 360));
        picture* replay_target = make_target(replay.c, row.on_layer);
        stroke_driver.record_next_stroke = 1;
        ASSERT_TRUE(play_script_now(id, chain_kind_script));
        const painted played = result_of(replay.c, replay_target);

        EXPECT_EQ(played.layer, by_pen.layer);
        EXPECT_EQ(played.document, by_pen.document);
        ASSERT_EQ(played.points.size(), by_pen.points.size());
        for (size_t i = 0; i < played.points.size(); ++i)
            EXPECT_TRUE(same_point(played.points[i], by_pen.points[i])) << "point " << i;

        // Tablet smoothness stays: each point the engine took lies within a step of the pen's sample (the
        // kept stroke is centred, so positions are compared from the first point, which is kept whole).
        for (size_t i = 1; i < samples.size(); ++i) {
            const BrushSavePnt &got = by_pen.points[i], &pen = samples[i];
            const int32_t dx = (pen.x - samples[0].x) - (got.x - by_pen.points[0].x);
            const int32_t dy = (pen.y - samples[0].y) - (got.y - by_pen.points[0].y);
            EXPECT_TRUE(dx >= 0 && dx < 256 && dy >= 0 && dy < 256)
                << "point " << i << ": " << dx << ", " << dy;
            EXPECT_LE(std::abs(std::min(pen.pressure, kOne) - got.pressure), 0x100) << "point " << i;
            for (int32_t BrushSavePnt::*f :
                 {&BrushSavePnt::tilt, &BrushSavePnt::bearing, &BrushSavePnt::wheel, &BrushSavePnt::rotation})
                EXPECT_LE(std::abs(std::min(pen.*f, kOne) - got.*f), 1) << "point " << i;
        }
    }
}

} // namespace
