// Automatic playback: the varied copies' ranges (and none with randomness 0, pressure held to 1.0); a
// counted run painting exactly its count, held to at least one, recorded again and undone pixel for
// pixel; the abort key ending even a counted run; an auto-painting run whose varied strokes reach past
// the area undone completely; and the command compiled, printed and refused when damaged.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Strokes/auto_playback.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_target.h"

using namespace stroketest;

namespace {

BrushSavePnt kept_point(double x, double y, int32_t pressure = 0x8000) {
    BrushSavePnt p{};
    p.x = static_cast<int32_t>(x * 65536);
    p.y = static_cast<int32_t>(y * 65536);
    p.pressure = pressure;
    return p;
}

TEST(AutoPaintVariation, VariedValuesStayInTheirRanges) {
    autopaint_playback_settings s; // start values, randomness 0.8
    s.pressure_random = 0;
    s.direction_random = 0;
    s.direction = 0;
    const BrushSavePnt saved[1] = {kept_point(100, 0)};
    BrushSavePnt out[1];
    double least = 10, most = 0;
    random_state = 12345;
    for (int i = 0; i < 400; ++i) {
        randomize_kept_stroke(&s, saved, out, 1);
        const double scale = std::hypot(out[0].x / 65536.0, out[0].y / 65536.0) / 100.0;
        least = std::min(least, scale);
        most = std::max(most, scale);
    }
    EXPECT_GE(least, 0.15 - 1e-3);
    EXPECT_LE(most, 1.35 + 1e-3);
    EXPECT_LT(least, 0.4); // the range is used, not one value
    EXPECT_GT(most, 1.1);

    s.length_random = 0;
    s.direction_random = 1;
    s.length = 0x10000;
    s.direction = 0x32440; // pi
    double least_angle = 10, most_angle = -10;
    for (int i = 0; i < 400; ++i) {
        randomize_kept_stroke(&s, saved, out, 1);
        // The point (100, 0) turned by A lands at (100 cos A, -100 sin A).
        double a = std::atan2(-out[0].y / 65536.0, out[0].x / 65536.0);
        if (a < 0) a += 2 * M_PI;
        least_angle = std::min(least_angle, a);
        most_angle = std::max(most_angle, a);
    }
    EXPECT_GE(least_angle, 0.2 * M_PI - 1e-2);
    EXPECT_LE(most_angle, 1.8 * M_PI + 1e-2);
}

TEST(AutoPaintVariation, WithoutRandomnessEveryCopyTakesTheValuesAndPressureStopsAtOne) {
    autopaint_playback_settings s;
    s.randomness = 0;
    s.pressure = 0x18000; // 1.5
    s.length = 0x20000;   // 2.0
    s.direction = 0;
    const BrushSavePnt saved[2] = {kept_point(10, 5, 0x8000), kept_point(-4, 2, 0xC000)};
    BrushSavePnt out[2];
    for (int i = 0; i < 3; ++i) {
        randomize_kept_stroke(&s, saved, out, 2);
        EXPECT_EQ(out[0].x, 20 << 16);
        EXPECT_EQ(out[0].y, 10 << 16);
        EXPECT_EQ(out[0].pressure, 0xC000);
        EXPECT_EQ(out[1].pressure, 0x10000); // 1.5 x 0.75 held to 1.0
    }
}

class AutoPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(register_script_commands());
        set_round_brush(2.0f, 0.05f);
        set_primary_and_secondary_colors(0x000000FF, 0x00FFFFFF);
        reset_kept_points();
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {20, 6}, {30, 12}}) {
            BrushSavePnt p = kept_point(x, y, 0x10000);
            keep_stroke_point(&p);
        }
        normalise_kept_stroke();
        stroke_driver.playback_running = 0;
        dar_input::clear_queue();
    }
    void TearDown() override {
        dar_input::clear_queue();
        reset_kept_points();
        set_alerts_silenced(false);
    }
    script_file lib;
};

TEST_F(AutoPlayback, ACountedRunPaintsItsCountIsRecordedAndUndoneWhole) {
    document doc(make_document(120, 120));
    doc.c->op_rect = Rect{40, 40, 80, 80};
    const std::vector<uint32_t> before = read_plane(doc.c);
    struct row {
        int32_t count, painted;
    } rows[] = {{5, 5}, {0, 1}, {-3, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.count);
        dab_spy spy;
        const Bytes recorded = lib.record([&] { run_auto_playback(true, r.count); });
        const uint8_t p = static_cast<uint8_t>(r.painted);
        EXPECT_EQ(recorded, (Bytes{0, 72, 0, 0, 0, 0, 0, 12, 0, 0, 0, p}));
        EXPECT_NE(read_plane(doc.c), before);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(read_plane(doc.c), before);
    }
}

TEST_F(AutoPlayback, TheAbortKeyEndsEvenACountedRun) {
    document doc(make_document(120, 120));
    doc.c->op_rect = Rect{40, 40, 80, 80};
    post_event(key_down_event, 0x1B);
    const Bytes recorded = lib.record([&] { run_auto_playback(true, 1000); });
    ASSERT_EQ(recorded.size(), 12u);
    const int32_t painted = recorded[8] << 24 | recorded[9] << 16 | recorded[10] << 8 | recorded[11];
    EXPECT_LE(painted, 1); // the replay under way may be cut off too
}

TEST_F(AutoPlayback, VariedStrokesPastTheAreaStayInsideTheChangedAreaAndAreUndone) {
    document doc(make_document(160, 160));
    const Rect area{70, 70, 72, 72}; // a tiny area: the strokes reach far past it
    const std::vector<uint32_t> before = read_plane(doc.c);
    autopaint_playback_settings s;
    s.length = 0x20000; // twice the kept stroke's size, and up to 1.8 times that when varied
    random_state = 777;
    // The run paints a working copy of the kept points, as the palette's play button has it.
    std::vector<BrushSavePnt> working(kKeptStrokeCapacity);
    s.stroke_points = kept_stroke.points;
    kept_stroke.points = working.data();
    s.playing = 1;
    autopaint_playback_settings* global = get_playback_settings();
    const autopaint_playback_settings kept = *global;
    *global = s;
    // A click waits in the queue: the run paints one stroke and stops.
    post_event(mouse_down_event, 0);
    Rect changed{};
    EXPECT_EQ(auto_playback_strokes(doc.c, doc.c, area, &changed, false, 0), 1);
    kept_stroke.points = static_cast<BrushSavePnt*>(s.stroke_points);
    *global = kept;
    const std::vector<uint32_t> after = read_plane(doc.c);
    int outside = 0, painted = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            if (after[size_t(y) * 160 + size_t(x)] == before[size_t(y) * 160 + size_t(x)]) continue;
            ++painted;
            if (x < changed.left || x >= changed.right || y < changed.top || y >= changed.bottom) ++outside;
        }
    EXPECT_GT(painted, 0);
    EXPECT_EQ(outside, 0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(read_plane(doc.c), before);
}

TEST_F(AutoPlayback, TheCommandCompilesPrintsAndRefusesDamage) {
    bool ok = false;
    const Bytes bytes = lib.compile("auto_playback 5\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(bytes, (Bytes{0, 72, 0, 0, 0, 0, 0, 12, 0, 0, 0, 5}));
    EXPECT_EQ(lib.print(lib.store(bytes)), "auto_playback 5\n");
    for (int32_t length : {8, 10, 14}) {
        script_token t{opcode_auto_playback, 0, length};
        EXPECT_FALSE(auto_playback_command(script_mode_execute, nullptr, &t, nullptr, 0)) << length;
    }
}

} // namespace
