// Brush stroke input from recorded tablet packets and event records: the click's first point, damping,
// cubic intermediates (positions, time, pressure overshoot, bearing the short way round), the Shift axis,
// a playback click, pressure through the pressure table with tilt and bearing, suspend and resume, the
// mouse-up's drain, and strokes from mouse packets and from injected pen events painted into a layer and
// undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/activation.h"
#include "AppShell/brush_engine_options.h"
#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/pen_variants.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "PlugIns/basic_suite.h"
#include "PlugIns/host_suites.h"
#include "Scripts/undo_apply.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Strokes/auto_playback.h"
#include "Strokes/brush_tracking.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_from_event.h"
#include "Strokes/straight_line.h"
#include "Strokes/stroke_input.h"
#include "Strokes/stroke_playback_commands.h"
#include "Strokes/stroke_thinner.h"
#include "Strokes/tablet_input.h"
#include "driver_test_support.h"
#include "support/fake_layer_plugin.h"
#include "support/layer_frame.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"

namespace {

using namespace stroketest;

constexpr int32_t kOne = 0x10000;
constexpr uint16_t kShift = 0x0200, kOption = 0x0800;

// Every point the thinner hands on, in order, before the driver gets it.
struct handed_point {
    bool begins;
    BrushSavePnt p;
};
std::vector<handed_point>& handed() {
    static std::vector<handed_point> points;
    return points;
}
void record_start(BrushSavePnt* p) {
    handed().push_back({true, *p});
    stroke_start_point(p);
}
void record_add(BrushSavePnt* p) {
    handed().push_back({false, *p});
    stroke_add_point(p);
}

int32_t fx(double v) {
    return int32_t(std::lround(v * 65536.0));
}

class StrokeInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tablet_object()) create_tablet();
        tablet_ = tablet_object();
        ASSERT_NE(tablet_, nullptr);
        // An earlier test may have left the eraser end in proximity or the tip down: the stylus comes
        // back hovering, and the change that makes is not left for this test to find.
        tablet_->TakePointerEvent(display::make_pen_event(display::pen_reading{0, 0, false, 0, 1024}, 0));
        drain_tablet();
        tablet_->TakePenChange(nullptr);
        tablet_->present = 1;
        tablet_->pressure_levels = 1024;
        tablet_->SetAcceptsStrokes(true);
        kept_.keep(pressure_scale, pressure_power);
        pressure_scale = kOne;
        pressure_power = kOne;
        build_pressure_table(1);
        kept_.keep(current_variant);
        set_round_brush(3.0f);
        set_primary_and_secondary_colors(0x00000000, 0x00FFFFFF);
        current_variant.boost = 0.0f; // the thinner then keeps every point
        current_variant.damping = 0.0f;
        current_variant.ncubicintermediates = 0;
        current_variant.continuous_time_deposition = 0;
        stroke_driver.playback_running = 0;
        brush_draw_style = 1;
        align_to_path_toggle = 0;
        stroke_input = stroke_input_state{};
        set_port(nullptr);
        const stroke_point_sink sink{record_start, record_add};
        saved_sink_ = set_stroke_thinner_sink(&sink);
        handed().clear();
        doc_ = std::make_unique<document>(make_document(200, 240));
        layer_ = add_layer(doc_->c, 200, 240, 0, 0);
        doc_->c->current_layer = layer_;
        // Window and picture pixels are the same.
        const FixedAffine identity{kOne, 0, 0, kOne, 0, 0, 0, 0};
        doc_->c->view.window_to_picture = identity;
        doc_->c->view.picture_to_window = identity;
    }
    void TearDown() override {
        if (stroke_input.stroke_active) end_brush_stroke(nullptr);
        set_stroke_thinner_sink(&saved_sink_);
        doc_.reset();
        kept_.put_back();
        stroke_driver.playback_running = 0;
        drain_tablet();
        tablet_->present = 0;
    }

    void drain_tablet() {
        TQXScaledTabletPacket p;
        while (tablet_->ReadScaledPacket(p)) {
        }
    }

    // A pen packet at a screen position with a raw level of 1024, time in ticks.
    void post(double x, double y, int32_t time, uint16_t level = 1023, bool down = true, double tilt = -1,
              double bearing = 0) {
        TQXScaledTabletPacket p;
        p.pen_down = down;
        p.has_pressure = true;
        p.pressure = level;
        p.x = x;
        p.y = y;
        p.time = uint32_t(time);
        if (tilt >= 0) {
            p.has_orientation = true;
            p.tilt = tilt;
            p.bearing = bearing;
        }
        tablet_->PostPacket(p);
    }

    static event_record click(int16_t h, int16_t v, uint16_t modifiers = 0) {
        event_record e{};
        e.kind = 1;
        e.where = Point{v, h};
        e.modifiers = modifiers;
        return e;
    }
    static event_record idle(uint16_t modifiers = 0) {
        event_record e{};
        e.modifiers = modifiers;
        return e;
    }

    TQXTablet* tablet_ = nullptr;
    saved_globals kept_;
    stroke_point_sink saved_sink_{};
    std::unique_ptr<document> doc_;
    picture* layer_ = nullptr;
};

TEST_F(StrokeInputTest, AClickWithoutATabletSampleStartsAtTheClick) {
    event_record down = click(30, 40);
    ASSERT_TRUE(start_brush_stroke(&down));
    EXPECT_TRUE(stroke_input.stroke_active);
    ASSERT_EQ(handed().size(), 1u);
    const handed_point& first = handed()[0];
    EXPECT_TRUE(first.begins);
    EXPECT_EQ(first.p.x, 30 * kOne);
    EXPECT_EQ(first.p.y, 40 * kOne);
    EXPECT_EQ(first.p.time, -1) << "a mouse point";
    EXPECT_EQ(first.p.pressure, 0);
    EXPECT_EQ(first.p.tilt, 0);
    EXPECT_EQ(first.p.bearing, 0);
    event_record up = click(30, 40);
    end_brush_stroke(&up);
    EXPECT_FALSE(stroke_input.stroke_active);
    ASSERT_EQ(handed().size(), 2u) << "the final point is the same sample";
    EXPECT_EQ(handed()[1].p.x, 30 * kOne);
    EXPECT_EQ(pixel(layer_, 30, 40), 0x00000000u) << "the one dab was painted";
}

// A plug-in brush paints through the host's brush suite: the whole stroke from the press to the release
// (the button is not held here, so one dab), only in the current document and never inside a stroke
// already tracked.
TEST_F(StrokeInputTest, APlugInPaintsAWholeStrokeFromAPressThroughTheBrushSuite) {
    const brush_suite* brushes = host_basic_suite()->brushes;
    ASSERT_NE(brushes, nullptr);
    const uint32_t before = pixel(layer_, 30, 40);
    ASSERT_NE(before, 0x00000000u);
    event_record down = click(30, 40);
    const event_record as_passed = down;

    struct refused_case {
        const char* what;
        const void* press;
        void* document;
    } refused[] = {
        {"no press", nullptr, doc_->c},
        {"no document", &down, nullptr},
        {"a picture that is not the current document", &down, layer_},
    };
    for (const refused_case& c : refused) {
        SCOPED_TRACE(c.what);
        brushes->paint_stroke_from_event(c.press, c.document, nullptr, nullptr, nullptr);
        EXPECT_TRUE(handed().empty());
        EXPECT_FALSE(stroke_input.stroke_active);
    }

    brushes->paint_stroke_from_event(&down, doc_->c, nullptr, nullptr, nullptr);
    EXPECT_FALSE(stroke_input.stroke_active) << "ended at the release";
    ASSERT_EQ(handed().size(), 2u) << "the press and the release";
    EXPECT_TRUE(handed()[0].begins);
    EXPECT_EQ(handed()[0].p.x, 30 * kOne);
    EXPECT_EQ(handed()[0].p.y, 40 * kOne);
    EXPECT_EQ(pixel(layer_, 30, 40), 0x00000000u) << "the dab was painted";
    EXPECT_EQ(std::memcmp(&down, &as_passed, sizeof down), 0) << "the plug-in's record is not written";

    // Asked again while a stroke of the window is being tracked, nothing more is painted.
    event_record other = click(100, 100);
    ASSERT_TRUE(start_brush_stroke(&other));
    const size_t handed_before = handed().size();
    event_record inner = click(150, 150);
    paint_stroke_from_event(&inner, doc_->c, nullptr, nullptr, nullptr);
    EXPECT_EQ(handed().size(), handed_before);
    EXPECT_TRUE(stroke_input.stroke_active) << "the tracked stroke goes on";
    end_brush_stroke(nullptr);
}

TEST_F(StrokeInputTest, AClickWithALiquidInkBrushInksALiquidInkLayerOfItsOwn) {
    current_variant.dab_type = dab_liquid_ink_flat;
    current_variant.radius = 6.0f; // the flat's blade is thin: wide enough to cover the clicked pixel
    current_variant.liquid_ink_type = ink_plus_color;
    current_variant.volume = 1.0f;
    set_primary_and_secondary_colors(0x00336699, 0x00FFFFFF);
    const uint32_t below = pixel(layer_, 30, 40);
    event_record down = click(30, 40);
    ASSERT_TRUE(start_brush_stroke(&down));
    event_record up = click(30, 40);
    end_brush_stroke(&up);
    picture* ink = doc_->c->current_layer;
    ASSERT_NE(ink, nullptr);
    ASSERT_NE(ink, layer_);
    ASSERT_EQ(ink->kind, picture_kind_liquid_ink) << "the press made the brush its layer";
    const uint32_t shown =
        slot_database(ink->image_plane)->GetPixel(short(40 - ink->origin_v), short(30 - ink->origin_h));
    EXPECT_EQ(shown, 0x00336699u) << "the dab's ink, rendered in the current colour";
    EXPECT_EQ(pixel(layer_, 30, 40), below) << "the pixel layer below is untouched";
}

TEST_F(StrokeInputTest, PressureTiltAndBearingReachTheStrokesPoints) {
    post(50.5, 60.25, 10, 512, true, 0.5, 0.25);
    event_record down = click(50, 60);
    ASSERT_TRUE(start_brush_stroke(&down));
    ASSERT_EQ(handed().size(), 1u);
    const BrushSavePnt& p = handed()[0].p;
    EXPECT_EQ(p.x, fx(50.5)) << "sub-pixel positions are kept";
    EXPECT_EQ(p.y, fx(60.25));
    EXPECT_EQ(p.time, 10);
    EXPECT_EQ(p.pressure, fixed_ratio(512, 1023)) << "through the pressure table";
    EXPECT_EQ(p.tilt, 0x8000);
    EXPECT_EQ(p.bearing, 0x4000);
    post(52.5, 60.25, 12, 1023, true, 1.0, 0.5);
    event_record pass = idle();
    continue_brush_stroke(&pass);
    ASSERT_EQ(handed().size(), 2u);
    EXPECT_EQ(handed()[1].p.pressure, kOne);
    EXPECT_EQ(handed()[1].p.tilt, kOne);
    EXPECT_EQ(handed()[1].p.bearing, 0x8000);
}

TEST_F(StrokeInputTest, DampingPullsEachSampleTowardsThePreviousOne) {
    const struct {
        float damping;
        double x;
    } cases[] = {{0.0f, 42.0}, {0.5f, 26.0}, {1.0f, 42.0 - 32.0 * 0.96875}, {3.0f, 42.0 - 32.0 * 0.96875}};
    for (const auto& c : cases) {
        handed().clear();
        current_variant.damping = c.damping;
        post(10, 10, 1);
        event_record down = click(10, 10);
        ASSERT_TRUE(start_brush_stroke(&down));
        post(42, 10, 2);
        event_record pass = idle();
        continue_brush_stroke(&pass);
        ASSERT_EQ(handed().size(), 2u) << c.damping;
        EXPECT_EQ(handed()[1].p.x, fx(c.x)) << c.damping;
        EXPECT_EQ(handed()[1].p.y, fx(10)) << c.damping;
        EXPECT_EQ(stroke_input.recent_points[1].x, fx(c.x)) << "the ring keeps the damped sample";
        post(42, 10, 3, 0, false);
        event_record up = click(42, 10);
        end_brush_stroke(&up);
    }
}

TEST_F(StrokeInputTest, ASampleThatDidNotMoveIsDroppedUnlessTimeDepositsPaint) {
    for (uint8_t continuous : {uint8_t(0), uint8_t(1)}) {
        handed().clear();
        current_variant.continuous_time_deposition = continuous;
        post(10, 10, 1);
        event_record down = click(10, 10);
        ASSERT_TRUE(start_brush_stroke(&down));
        post(10, 10, 2);
        event_record pass = idle();
        continue_brush_stroke(&pass);
        EXPECT_EQ(handed().size(), continuous ? 2u : 1u) << int(continuous);
        EXPECT_EQ(stroke_input.packet_count, continuous ? 2 : 1);
        end_brush_stroke(nullptr);
    }
}

// The curve through four samples at u, as the cubic intermediates are defined.
double catmull(double p0, double p1, double p2, double p3, double u) {
    const double k3 = -0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3, k2 = p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3,
                 k1 = -0.5 * p0 + 0.5 * p2, k0 = p1;
    return ((k3 * u + k2) * u + k1) * u + k0;
}

TEST_F(StrokeInputTest, CubicIntermediatesFillTheSegmentBeforeTheNewestSample) {
    current_variant.ncubicintermediates = 3;
    const double xs[4] = {20, 30, 50, 56}, ys[4] = {20, 28, 30, 44};
    const uint16_t levels[4] = {0, 1023, 1023, 0}; // the curve overshoots 1.0 between the middle two
    const int32_t times[4] = {100, 104, 108, 112};
    post(xs[0], ys[0], times[0], levels[0], true, 0.0, 0.8);
    event_record down = click(20, 20);
    ASSERT_TRUE(start_brush_stroke(&down));
    const double bearings[4] = {0.8, 0.9, 0.1, 0.2};
    event_record pass = idle();
    for (int i = 1; i < 4; ++i) {
        post(xs[i], ys[i], times[i], levels[i], true, 0.0, bearings[i]);
        continue_brush_stroke(&pass);
        if (i < 3) {
            EXPECT_EQ(handed().size(), 1u) << "nothing before the fourth sample";
        }
    }
    ASSERT_EQ(handed().size(), 5u) << "four points from the fourth sample";
    const double expected_bearing[4] = {0.9, 0.95, 0.0, 0.05}; // the short way through a full turn
    for (int i = 0; i < 4; ++i) {
        const double u = i / 4.0;
        const BrushSavePnt& p = handed()[size_t(1 + i)].p;
        EXPECT_NEAR(p.x, catmull(xs[0], xs[1], xs[2], xs[3], u) * 65536.0, 2.0) << "u = " << u;
        EXPECT_NEAR(p.y, catmull(ys[0], ys[1], ys[2], ys[3], u) * 65536.0, 2.0) << "u = " << u;
        EXPECT_EQ(p.time, 104 + i) << "time runs linearly from the second sample to the third";
        EXPECT_EQ(p.pressure, kOne) << "overshoot held to 1.0 at u = " << u;
        EXPECT_NEAR(p.bearing, expected_bearing[i] * 65536.0, 2.0) << "u = " << u;
        EXPECT_GE(p.bearing, 0);
        EXPECT_LE(p.bearing, 0xFFFF);
    }
    EXPECT_EQ(handed()[1].p.x, fx(30)) << "u = 0 is the second sample itself";
}

TEST_F(StrokeInputTest, ShiftLocksTheStrokeToTheNearestAxis) {
    const struct {
        double degrees;
        double axis;
    } cases[] = {{40, 45},    {35, 45},   {25, 0},     {-20, 0},   {100, 90},
                 {-100, -90}, {170, 180}, {-170, 180}, {130, 135}, {-50, -45}};
    for (const auto& c : cases) {
        handed().clear();
        post(100, 100, 1);
        event_record down = click(100, 100, kShift);
        ASSERT_TRUE(start_brush_stroke(&down));
        EXPECT_TRUE(stroke_input.axis_active);
        event_record pass = idle(kShift);
        post(105, 103, 2); // within 10 window pixels of the start: dropped
        continue_brush_stroke(&pass);
        EXPECT_EQ(handed().size(), 1u) << c.degrees;
        const double a = c.degrees * M_PI / 180.0;
        post(100 + 30 * std::cos(a), 100 - 30 * std::sin(a), 3);
        post(100 + 50 * std::cos(a) + 4, 100 - 50 * std::sin(a) - 3, 4); // off the line: projected onto it
        continue_brush_stroke(&pass);
        ASSERT_EQ(handed().size(), 3u) << c.degrees;
        EXPECT_NEAR(stroke_input.axis_angle, c.axis * M_PI / 180.0, 1e-9) << c.degrees;
        const double ax = std::cos(c.axis * M_PI / 180.0), ay = std::sin(c.axis * M_PI / 180.0);
        for (size_t i = 1; i < 3; ++i) {
            const double dx = handed()[i].p.x / 65536.0 - 100, dy = 100 - handed()[i].p.y / 65536.0;
            EXPECT_NEAR(dx * ay - dy * ax, 0.0, 2e-5) << c.degrees << ": point " << i << " lies on the axis";
        }
        const size_t before_end = handed().size();
        event_record up = click(0, 0, kShift);
        end_brush_stroke(&up);
        EXPECT_EQ(handed().size(), before_end) << "the last constrained sample ends the stroke";
    }
}

TEST_F(StrokeInputTest, APlaybackClickReplaysTheKeptStrokeAndRecordsItOnce) {
    script_file lib;
    stroke_driver.playback_running = 1;
    bool started = true;
    const Bytes bytes = lib.record([&] {
        event_record down = click(60, 70);
        started = start_brush_stroke(&down);
    });
    EXPECT_FALSE(started);
    EXPECT_FALSE(stroke_input.stroke_active) << "no tracking";
    EXPECT_TRUE(handed().empty());
    int positioned = 0;
    for (const token_info& t : split_tokens(bytes)) {
        if (t.opcode != opcode_stroke_playback_at) continue;
        ++positioned;
        EXPECT_EQ(t.length, 18);
        ASSERT_GE(bytes.size(), t.offset + 18);
        const uint8_t* b = &bytes[t.offset + 8];
        EXPECT_EQ((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3], 60 * kOne);
        EXPECT_EQ((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7], 70 * kOne);
        EXPECT_EQ((b[8] << 8) | b[9], 1) << "centred without shift and option";
    }
    EXPECT_EQ(positioned, 1);
}

TEST_F(StrokeInputTest, ASuspendedStrokeResumesWhereItStood) {
    event_record none{};
    resume_brush_stroke();
    EXPECT_FALSE(stroke_input.stroke_active) << "nothing to resume";
    post(10, 10, 1);
    event_record down = click(10, 10);
    ASSERT_TRUE(start_brush_stroke(&down));
    post(30.6, 40.4, 2);
    event_record pass = idle();
    continue_brush_stroke(&pass);
    suspend_brush_stroke();
    EXPECT_FALSE(stroke_input.stroke_active);
    EXPECT_TRUE(stroke_input.resume_pending);
    EXPECT_EQ(stroke_input.resume_point.h, 31);
    EXPECT_EQ(stroke_input.resume_point.v, 40);
    handed().clear();
    resume_brush_stroke();
    EXPECT_TRUE(stroke_input.stroke_active);
    EXPECT_FALSE(stroke_input.resume_pending);
    ASSERT_EQ(handed().size(), 1u);
    EXPECT_TRUE(handed()[0].begins);
    EXPECT_EQ(handed()[0].p.x, 31 * kOne);
    EXPECT_EQ(handed()[0].p.y, 40 * kOne);
    end_brush_stroke(&none);
}

TEST_F(StrokeInputTest, TheMouseUpUsesEverySampleStillQueued) {
    post(10, 10, 1);
    event_record down = click(10, 10);
    ASSERT_TRUE(start_brush_stroke(&down));
    for (int i = 1; i <= 5; ++i)
        post(10 + 10 * i, 10, 1 + i);
    post(60, 10, 7, 0, false);
    event_record up = click(60, 10);
    end_brush_stroke(&up);
    ASSERT_EQ(handed().size(), 7u) << "five queued samples and the final point";
    EXPECT_EQ(handed()[5].p.x, fx(60));
    EXPECT_FALSE(is_pen_down());
}

TEST_F(StrokeInputTest, TheMouseUpStopsWaitingWhenTheQueueRunsDryWithTheButtonUp) {
    post(10, 10, 1);
    event_record down = click(10, 10);
    ASSERT_TRUE(start_brush_stroke(&down));
    post(20, 10, 2); // no lift ever comes
    event_record up = click(20, 10);
    end_brush_stroke(&up);
    EXPECT_FALSE(stroke_input.stroke_active);
    EXPECT_EQ(handed().size(), 3u);
}

// Coverage of a layer pixel, 0 to 1.
double coverage(uint32_t p) {
    return (255.0 - double(p >> 24)) / 255.0;
}

TEST_F(StrokeInputTest, AStrokeFromMousePacketsPaintsAndOneUndoTakesItBack) {
    set_stroke_thinner_sink(nullptr);
    const std::vector<uint32_t> before = read_plane(layer_);
    for (int x = 40; x <= 200; x += 4)
        tablet_->PostMousePacket(x, 100, true, uint32_t(x));
    tablet_->PostMousePacket(200, 100, false, 201);
    event_record down = click(40, 100);
    ASSERT_TRUE(start_brush_stroke(&down));
    event_record pass = idle();
    continue_brush_stroke(&pass);
    event_record up = click(200, 100);
    end_brush_stroke(&up);
    for (int x : {40, 100, 160, 200})
        EXPECT_EQ(pixel(layer_, x, 100), 0x00000000u) << x;
    EXPECT_EQ(pixel(layer_, 120, 110) >> 24, 0xFFu) << "nothing beyond the brush's radius";
    perform_undo(false);
    EXPECT_EQ(read_plane(layer_), before);
}

TEST_F(StrokeInputTest, InjectedPenEventsWithRisingPressurePaintAWideningStroke) {
    set_stroke_thinner_sink(nullptr);
    display::reset(display::make_headless(320, 240));
    current_variant.radius = 8.0f;
    current_variant.radius_animator = expr_pressure;
    current_variant.min_radius_fraction = 0.0f;
    rebuild_brush();
    tablet_object()->present = 0;
    // Drawn over most of a second that ended a second ago, all of it still queued when the program looks:
    // the stroke is told by the times its events were stamped with, never by the clock when it is taken.
    const uint32_t drawn = display::clock_ms() - 2000;
    auto& presenter = static_cast<display::headless_presenter&>(display::current());
    auto pen_at = [&](int x, float pressure, bool contact, uint32_t ms) {
        display::pen_reading r{double(x), 100.0, contact, int32_t(std::lround(pressure * 1023.0f)), 1024};
        display::input_event e = display::make_pen_event(r, 0);
        e.time_ms = drawn + ms;
        presenter.inject(e);
    };
    pen_at(20, 0.1f, true, 0);
    for (int x = 24; x <= 200; x += 4)
        pen_at(x, 0.1f + 0.9f * float(x - 20) / 180.0f, true, uint32_t(x - 20) * 5);
    pen_at(200, 0.0f, false, 905);
    for (int i = 0; i < 200 && display::current().has_pending(); ++i)
        is_mouse_button_down(); // the window system takes the presenter's events
    EXPECT_EQ(tablet_object()->present, 1) << "a pen was seen";
    event_record down = click(20, 100);
    down.when = ticks_at(drawn); // the press, as the window system stamps it
    ASSERT_TRUE(start_brush_stroke(&down));
    event_record pass = idle();
    continue_brush_stroke(&pass);
    event_record up = click(200, 100);
    end_brush_stroke(&up);
    auto painted_height = [&](int x) {
        double h = 0;
        for (int y = 80; y < 120; ++y)
            h += coverage(pixel(layer_, x, y));
        return h;
    };
    const double early = painted_height(50), middle = painted_height(110), late = painted_height(180);
    EXPECT_GT(early, 0.5) << "painted from the start";
    EXPECT_LT(early, middle);
    EXPECT_LT(middle, late);
    EXPECT_NEAR(late, 16.0 * (0.1 + 0.9 * 160.0 / 180.0), 1.5);
    perform_undo(false);
    EXPECT_EQ(painted_height(110), 0.0) << "one undo restores every pixel";
    display::reset();
}

} // namespace

namespace {

// A sheet for a person to look at, written to stroke_input_sheet.png in the build folder: from the top, a
// stroke whose pressure rises along it, one whose tilt rises (size follows tilt), a wobbly Shift stroke
// held to its 45-degree axis, and a zigzag of few samples smoothed by cubic intermediates, each painted
// from recorded packets through the stroke input onto a white document; below them a straight-line
// triangle (three clicks closed by Return), a wobbly stroke pulled onto a square shape's path with Shift
// and Option, and a counted automatic playback of a kept stroke.
TEST_F(StrokeInputTest, WritesASheetOfStrokesFromRecordedPackets) {
    document sheet(make_document(400, 320, 0x00FFFFFF));
    const FixedAffine identity{kOne, 0, 0, kOne, 0, 0, 0, 0};
    sheet.c->view.window_to_picture = identity;
    sheet.c->view.picture_to_window = identity;
    sheet.c->current_layer = nullptr;
    set_stroke_thinner_sink(nullptr);
    auto paint = [&](const std::vector<TQXScaledTabletPacket>& packets, uint16_t modifiers) {
        for (const TQXScaledTabletPacket& p : packets)
            tablet_->PostPacket(p);
        TQXScaledTabletPacket lift = packets.back();
        lift.pen_down = false;
        tablet_->PostPacket(lift);
        event_record down = click(int16_t(packets[0].x), int16_t(packets[0].y), modifiers);
        ASSERT_TRUE(start_brush_stroke(&down));
        event_record pass = idle(modifiers);
        continue_brush_stroke(&pass);
        event_record up = click(0, 0, modifiers);
        end_brush_stroke(&up);
    };
    auto packet = [](double x, double y, uint32_t t, uint16_t level, double tilt) {
        TQXScaledTabletPacket p;
        p.pen_down = true;
        p.has_pressure = true;
        p.pressure = level;
        p.has_orientation = true;
        p.tilt = tilt;
        p.bearing = 0.25;
        p.x = x;
        p.y = y;
        p.time = t;
        return p;
    };
    current_variant.radius = 10.0f;
    current_variant.min_radius_fraction = 0.1f;
    current_variant.radius_animator = expr_pressure;
    rebuild_brush();
    std::vector<TQXScaledTabletPacket> rising;
    for (int i = 0; i <= 60; ++i)
        rising.push_back(packet(20 + 4.5 * i, 30, uint32_t(i), uint16_t(i * 1023 / 60), 0.0));
    paint(rising, 0);

    current_variant.radius_animator = expr_tilt;
    rebuild_brush();
    std::vector<TQXScaledTabletPacket> tilting;
    for (int i = 0; i <= 60; ++i)
        tilting.push_back(packet(20 + 4.5 * i, 75, uint32_t(i), 1023, i / 60.0));
    paint(tilting, 0);

    current_variant.radius = 3.0f;
    current_variant.radius_animator = expr_none;
    rebuild_brush();
    std::vector<TQXScaledTabletPacket> wobbly;
    for (int i = 0; i <= 40; ++i)
        wobbly.push_back(packet(30 + 3 * i + 2 * std::sin(i * 0.9), 200 - 3 * i, uint32_t(i), 1023, 0.0));
    paint(wobbly, kShift);

    current_variant.ncubicintermediates = 3;
    std::vector<TQXScaledTabletPacket> zigzag;
    for (int i = 0; i <= 8; ++i)
        zigzag.push_back(packet(180 + 16 * i, i % 2 ? 130 : 200, uint32_t(i * 8), 1023, 0.0));
    paint(zigzag, 0);

    // A straight-line triangle: the first click sets the anchor, each further click and release paints a
    // side, Return closes it.
    current_variant.ncubicintermediates = 0;
    brush_draw_style = 0;
    for (auto [h, v] : {std::pair<int16_t, int16_t>{30, 260}, {130, 260}, {80, 340}}) {
        event_record down = click(h, v);
        if (start_brush_stroke(&down)) {
            event_record up = click(h, v);
            end_brush_stroke(&up);
        }
    }
    event_record enter = click(0, 0);
    end_stroke_from_key(&enter);
    brush_draw_style = 1;

    // A wobbly stroke pulled onto the top and right edges of a square shape's path.
    shape_layer* square = new_plain_shape();
    set_polygon_path(
        square,
        {{180 << 16, 260 << 16}, {280 << 16, 260 << 16}, {280 << 16, 360 << 16}, {180 << 16, 360 << 16}});
    compute_shape_bounds(square);
    list_insert_after(sheet.c->children.prev, as_node(static_cast<layer_header*>(square)));
    std::vector<TQXScaledTabletPacket> along;
    for (int i = 0; i <= 30; ++i)
        along.push_back(packet(190 + 3 * i, 262 + 4 * std::sin(i * 0.7), uint32_t(i), 1023, 0.0));
    for (int i = 1; i <= 20; ++i)
        along.push_back(packet(283 + 3 * std::sin(i * 0.8), 262 + 4 * i, uint32_t(30 + i), 1023, 0.0));
    paint(along, kShift | kOption);
    list_remove(as_node(static_cast<layer_header*>(square)));
    dispose_layer(as_picture(square));

    // A counted automatic playback of a short kept stroke over the lower left.
    reset_kept_points();
    for (int i = 0; i <= 10; ++i) {
        BrushSavePnt k{};
        k.x = (i * 2) << 16;
        k.y = int32_t(6 * std::sin(i * 0.6) * 65536);
        k.pressure = 0x10000;
        keep_stroke_point(&k);
    }
    normalise_kept_stroke();
    sheet.c->op_rect = Rect{365, 20, 390, 160};
    run_auto_playback(true, 12);
    reset_kept_points();

    const std::vector<uint32_t> pixels = read_plane(sheet.c);
    EXPECT_NE(pixels[size_t(30) * 320 + 290], 0x00FFFFFFu) << "the pressure stroke reached its end";
    EXPECT_NE(pixels[size_t(170) * 320 + 60], 0x00FFFFFFu) << "the Shift stroke lies on its axis";
    EXPECT_NE(pixels[size_t(260) * 320 + 80], 0x00FFFFFFu) << "the triangle's first side";
    EXPECT_NE(pixels[size_t(300) * 320 + 55], 0x00FFFFFFu) << "the closing side back to the first anchor";
    EXPECT_NE(pixels[size_t(260) * 320 + 230], 0x00FFFFFFu) << "the stroke lies on the square's top edge";
    int autoplayed = 0;
    for (int y = 360; y < 400; ++y)
        for (int x = 0; x < 180; ++x)
            if (pixels[size_t(y) * 320 + size_t(x)] != 0x00FFFFFFu) ++autoplayed;
    EXPECT_GT(autoplayed, 0) << "the automatic playback painted";
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string path = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/stroke_input_sheet.png";
    EXPECT_TRUE(display::write_png_file(path, pixels.data(), 320, 400, 320)) << path;
}

} // namespace

namespace {

TEST_F(StrokeInputTest, TurningThePenToTheEraserSuspendsAndResumesTheStroke) {
    tablet_->TakePointerEvent(display::make_pen_event(display::pen_reading{10, 10, false, 0, 1024}, 0));
    post(10, 10, 1);
    event_record down = click(10, 10);
    ASSERT_TRUE(start_brush_stroke(&down));
    post(20, 10, 2);
    event_record pass = idle();
    continue_brush_stroke(&pass);
    TQXTabletEventData data{};
    EXPECT_FALSE(TWIN_QXTablet::WinTabMessageHook(nullptr, 0, 0, 0, &data)) << "no change yet";
    display::pen_reading eraser{30, 10, true, 700, 1024};
    eraser.eraser = true;
    tablet_->TakePointerEvent(display::make_pen_event(eraser, 0));
    ASSERT_TRUE(TWIN_QXTablet::WinTabMessageHook(nullptr, 0, 0, 0, &data));
    EXPECT_EQ(data.kind, 1);
    EXPECT_EQ(data.pointer_type, 2);
    handed().clear();
    pen_proximity_changed(&data);
    EXPECT_TRUE(stroke_input.stroke_active) << "resumed";
    EXPECT_FALSE(stroke_input.resume_pending);
    ASSERT_GE(handed().size(), 2u);
    EXPECT_FALSE(handed()[0].begins) << "the old stroke's final point";
    const auto begin =
        std::find_if(handed().begin(), handed().end(), [](const handed_point& h) { return h.begins; });
    ASSERT_NE(begin, handed().end()) << "a new stroke began";
    EXPECT_EQ(begin->p.x, fx(30)) << "from the eraser's first packet";
    EXPECT_EQ(begin->p.pressure, fixed_ratio(700, 1023));
    EXPECT_FALSE(TWIN_QXTablet::WinTabMessageHook(nullptr, 0, 0, 0, &data)) << "reported once";
    end_brush_stroke(nullptr);
}

} // namespace

namespace {

TEST_F(StrokeInputTest, ClicksThatStartNoStroke) {
    const struct {
        const char* what;
        int16_t kind;
        int8_t transform_mode;
        bool without_document;
    } cases[] = {
        {"no document", picture_kind_pixel, 0, true},
        {"a text layer is only offered for committing", picture_kind_text, 0, false},
        {"a pixel layer with a pending transform", picture_kind_pixel, 1, false},
    };
    for (const auto& c : cases) {
        handed().clear();
        layer_->kind = c.kind;
        layer_->transform_mode = c.transform_mode;
        saved_globals document{current_canvas};
        if (c.without_document) current_canvas = nullptr;
        event_record down = click(30, 40);
        EXPECT_FALSE(start_brush_stroke(&down)) << c.what;
        document.put_back();
        EXPECT_FALSE(stroke_input.stroke_active) << c.what;
        EXPECT_TRUE(handed().empty()) << c.what;
        EXPECT_EQ(doc_->c->current_layer, layer_) << c.what;
    }
    layer_->kind = picture_kind_pixel;
    layer_->transform_mode = 0;
}

TEST_F(StrokeInputTest, AStrokeOnAShapeLayerGoesIntoANewPixelLayer) {
    layer_->kind = picture_kind_shape;
    // With a current layer the new layer covers the document's operation rectangle.
    doc_->c->op_rect = Rect{0, 0, 200, 240};
    event_record down = click(30, 40);
    const bool started = start_brush_stroke(&down);
    event_record up = click(30, 40);
    if (started) end_brush_stroke(&up);
    picture* fresh = doc_->c->current_layer;
    layer_->kind = picture_kind_pixel; // disposed as the pixel layer it is, whatever failed above
    ASSERT_TRUE(started);
    ASSERT_NE(fresh, layer_);
    EXPECT_EQ(fresh->kind, picture_kind_pixel);
    EXPECT_EQ(fresh->bounds.bottom, 200);
    EXPECT_EQ(fresh->bounds.right, 240);
    EXPECT_EQ(pixel(fresh, 30 - fresh->origin_h, 40 - fresh->origin_v), 0x00000000u)
        << "painted into the new layer";
    EXPECT_EQ(pixel(layer_, 30, 40) >> 24, 0xFFu) << "the shape layer keeps its pixels";
}

} // namespace

namespace {

// A plug-in layer takes the stroke only when its plug-in accepts the brush and locks the layer; the lock
// is let go when the stroke ends, and a refusal paints nothing.
TEST_F(StrokeInputTest, APlugInLayerIsLockedForTheStrokeOrRefusesIt) {
    const struct {
        int32_t answer;
        uint8_t lock;
        bool tracks;
    } cases[] = {{0, 1, true}, {0, 0, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        fakeplugin::registered host;
        plugin_layer* layer = fakeplugin::make_layer(host.plugin, 200, 240, 0, true);
        ASSERT_NE(layer, nullptr);
        list_insert_after(doc_->c->children.prev, as_node(static_cast<layer_header*>(layer)));
        doc_->c->current_layer = layer;
        fakeplugin::plugin().result = c.answer;
        fakeplugin::plugin().lock_on_brush_down = c.lock;
        handed().clear();
        event_record down = click(30, 40);
        EXPECT_EQ(start_brush_stroke(&down), c.tracks) << c.answer << " " << int(c.lock);
        const auto downs = fakeplugin::of(kSelectorFloaterBrushDown);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].start, &down) << "the plug-in sees the click";
        EXPECT_EQ(fakeplugin::of(kSelectorLock).size(), c.tracks ? 1u : 0u);
        EXPECT_EQ(stroke_input.plugin_locked, c.tracks ? 1 : 0);
        if (c.tracks) {
            event_record up = click(30, 40);
            end_brush_stroke(&up);
            EXPECT_EQ(fakeplugin::of(kSelectorUnlock).size(), 1u) << "let go at the stroke's end";
            EXPECT_EQ(stroke_input.plugin_locked, 0);
        } else {
            EXPECT_TRUE(handed().empty());
            EXPECT_TRUE(fakeplugin::of(kSelectorUnlock).empty()) << "nothing was locked";
        }
        doc_->c->current_layer = layer_;
        list_remove(as_node(static_cast<layer_header*>(layer)));
        dispose_plugin_layer(layer);
    }
}

} // namespace

namespace {

TEST_F(StrokeInputTest, SamplesAreTakenInTheDocumentWindowsCoordinates) {
    layer_frame frame;
    ASSERT_NO_FATAL_FAILURE(frame.start());
    Rect bounds{40, 50, 240, 350};
    const unsigned char title[] = "\x01W";
    WindowPtr window = new_window(&bounds, title, true, 4, window_in_front(), true, nullptr);
    ASSERT_NE(window, nullptr);
    doc_->c->window = window;
    const Point origin = port_global_origin(window);
    EXPECT_TRUE(origin.h != 0 || origin.v != 0) << "the window's content is away from the screen's origin";
    post(origin.h + 30.5, origin.v + 40.25, 1);
    post(origin.h + 50.5, origin.v + 40.25, 2);
    event_record down = click(30, 40);
    ASSERT_TRUE(start_brush_stroke(&down));
    EXPECT_EQ(get_port(), static_cast<GrafPtr>(window)) << "the window is the drawing port";
    event_record pass = idle();
    continue_brush_stroke(&pass);
    ASSERT_EQ(handed().size(), 2u);
    EXPECT_EQ(handed()[0].p.x, fx(30.5));
    EXPECT_EQ(handed()[0].p.y, fx(40.25));
    EXPECT_EQ(handed()[1].p.x, fx(50.5));
    end_brush_stroke(nullptr);
    doc_->c->window = nullptr;
    set_port(nullptr);
    frame.stop();
}

// A click with a wet paint method starts a stroke that lays wet paint on the layer; on a mask it is refused
// with its message and no point reaches the driver.
TEST_F(StrokeInputTest, AWetPaintMethodPaintsALayerAndIsRefusedOnAMask) {
    saved_globals keep{current_variant.pen_type};
    channel_entry mask{nullptr, nullptr, channel_layer_own_mask, nullptr};
    const struct {
        int16_t pen_type;
        bool on_mask;
        int message;
    } cases[] = {
        {pen_grain_wet_paint_subtractive, false, 0},   {pen_wet_paint_remove_density, false, 0},
        {pen_wet_paint_diffuse_subtractive, false, 0}, {pen_grain_wet_paint_subtractive, true, 643},
        {pen_wet_paint_remove_density, true, 643},     {pen_grain_colorize, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pen_type);
        SCOPED_TRACE(c.on_mask ? "mask" : "layer");
        handed().clear();
        current_variant.pen_type = c.pen_type;
        doc_->c->current_channel = c.on_mask ? &mask : nullptr;
        bool started = false;
        const int shown =
            numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/wet-method-messages.rsrc", [&] {
                event_record down = click(30, 40);
                started = start_brush_stroke(&down);
            });
        if (started) {
            event_record up = click(30, 40);
            end_brush_stroke(&up);
        }
        doc_->c->current_channel = nullptr;
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(started, c.message == 0);
        if (c.message != 0) {
            EXPECT_TRUE(handed().empty()) << "no point reached the stroke driver";
        } else if (!c.on_mask) {
            ASSERT_NE(layer_->wet_paint, nullptr) << "the layer holds wet paint";
        }
    }
}

} // namespace
