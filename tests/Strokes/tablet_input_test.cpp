// Tablet input: the pressure table shaped by the tracking values, pen samples from queued packets with the
// mouse values standing in for what the pen does not report, and the pen-up rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AppShell/activation.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_variant.h"
#include "Controls/window_record.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Strokes/brush_tracking.h"
#include "Strokes/tablet_input.h"
#include "support/layer_frame.h"
#include "support/saved_globals.h"

namespace {

class TabletInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tablet_object()) create_tablet();
        tablet_ = tablet_object();
        ASSERT_NE(tablet_, nullptr);
        tablet_->present = 1;
        tablet_->pressure_levels = 1024;
        tablet_->SetAcceptsStrokes(true);
        kept_.keep(pressure_scale, pressure_power, current_variant);
        pressure_scale = 0x10000;
        pressure_power = 0x20000;
        build_pressure_table(1);
    }
    void TearDown() override {
        kept_.put_back();
        set_memory_fail_countdown(0);
        TQXScaledTabletPacket drain;
        while (tablet_->ReadScaledPacket(drain)) {
        }
    }

    void begin() {
        event_record down{};
        down.when = 100;
        begin_tablet_stroke(&down);
    }

    static TQXScaledTabletPacket pen(uint16_t level, bool down = true) {
        TQXScaledTabletPacket p;
        p.pen_down = down;
        p.has_pressure = true;
        p.pressure = level;
        p.x = 10.0;
        p.y = 20.0;
        p.time = 500;
        return p;
    }

    int32_t entry(int32_t level) {
        int32_t x, y, pressure, time, tilt, bearing, wheel;
        begin();
        tablet_->PostPacket(pen(static_cast<uint16_t>(level)));
        EXPECT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
        return pressure;
    }

    TQXTablet* tablet_ = nullptr;
    saved_globals kept_;
};

TEST_F(TabletInputTest, PressureCurveFromTheTrackingValues) {
    // Square law over 1024 levels.
    EXPECT_EQ(tablet_reader.table_levels, 1023);
    EXPECT_EQ(entry(0), 0);
    EXPECT_EQ(entry(1023), 0x10000);
    EXPECT_NEAR(entry(512) / 65536.0, std::pow(512.0 / 1023.0, 2.0), 2.0 / 65536.0);

    // Half the range reaches full pressure with a scale of 0.5.
    pressure_scale = 0x8000;
    pressure_power = 0x10000;
    build_pressure_table(1);
    EXPECT_EQ(entry(512), 0x10000);
    EXPECT_EQ(entry(1000), 0x10000);
    EXPECT_LT(entry(500), 0x10000);
}

TEST_F(TabletInputTest, TabletsWithOneOrTwoLevelsGetTwoFullEntries) {
    for (int32_t levels : {1, 2}) {
        tablet_->pressure_levels = levels;
        build_pressure_table(0);
        EXPECT_EQ(tablet_reader.table_levels, levels - 1);
        EXPECT_EQ(tablet_reader.pressure_table[0], 0x10000) << levels;
        EXPECT_EQ(tablet_reader.pressure_table[1], 0x10000) << levels;
        EXPECT_EQ(entry(0), 0x10000);
        EXPECT_EQ(entry(1), 0x10000);
    }
}

TEST_F(TabletInputTest, RawLevelsOutsideTheTableAreClamped) {
    EXPECT_EQ(entry(5000), 0x10000);
    EXPECT_EQ(entry(65535), 0x10000);
    tablet_->pressure_levels = 2;
    build_pressure_table(0);
    EXPECT_EQ(entry(900), 0x10000);
}

TEST_F(TabletInputTest, FailedTableAllocationKeepsTheOldTable) {
    const int32_t* old_table = tablet_reader.pressure_table;
    const int32_t old_512 = old_table[512];
    begin();
    tablet_->pressure_levels = 2048;
    set_memory_fail_countdown(1);
    build_pressure_table(0);
    set_memory_fail_countdown(0);
    EXPECT_EQ(tablet_reader.pressure_table, old_table);
    EXPECT_EQ(tablet_reader.table_levels, 1023);

    // Packets of the new range still read through the old table, clamped into it.
    tablet_->PostPacket(pen(512));
    tablet_->PostPacket(pen(2047));
    int32_t x, y, pressure, time, tilt, bearing, wheel;
    ASSERT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_EQ(pressure, old_512);
    ASSERT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_EQ(pressure, 0x10000);

    build_pressure_table(0); // memory is back: the next build catches up
    EXPECT_EQ(tablet_reader.table_levels, 2047);
}

TEST_F(TabletInputTest, NoDeviceLeavesTheTableAlone) {
    tablet_->present = 0;
    tablet_->pressure_levels = 64;
    build_pressure_table(1);
    rebuild_pressure_table();
    EXPECT_EQ(tablet_reader.table_levels, 1023);
}

TEST_F(TabletInputTest, SampleValuesFromThePacketOrTheMouseSettings) {
    current_variant.mouse_tilt = 0.25f;
    current_variant.mouse_bearing = 0.75f;
    const saved_globals kept{mouse_pressure, mouse_wheel};
    mouse_pressure = 0x8000;
    mouse_wheel = 0x4000;

    TQXScaledTabletPacket full = pen(1023);
    full.x = 3.00001;
    full.y = -2.5;
    full.time = 777;
    full.has_orientation = full.has_wheel = full.has_rotation = true;
    full.tilt = 0.5;
    full.bearing = 0.125;
    full.wheel = 0.3;
    full.rotation = 0.9;
    TQXScaledTabletPacket bare = pen(0);
    bare.has_pressure = false;

    begin();
    tablet_->PostPacket(full);
    tablet_->PostPacket(bare);
    int32_t x, y, pressure, time, tilt, bearing, wheel, rotation = -1;
    ASSERT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, &rotation));
    EXPECT_EQ(x, 196609); // 3.00001 x 65536 = 196608.66, to the nearest
    EXPECT_EQ(y, -163840);
    EXPECT_EQ(pressure, 0x10000);
    EXPECT_EQ(time, 777);
    EXPECT_EQ(tilt, 0x8000);
    EXPECT_EQ(bearing, 0x2000);
    EXPECT_EQ(wheel, static_cast<int32_t>(0.3 * 65536 + 0.5));
    EXPECT_EQ(rotation, static_cast<int32_t>(0.9 * 65536 + 0.5));

    ASSERT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, &rotation));
    EXPECT_EQ(pressure, 0x8000);
    EXPECT_EQ(tilt, 0x4000);
    EXPECT_EQ(bearing, 0xC000);
    EXPECT_EQ(wheel, 0x4000);
    EXPECT_EQ(rotation, 0);
}

TEST_F(TabletInputTest, InsanePacketValuesAreHeldToTheFixedRange) {
    TQXScaledTabletPacket wild = pen(100);
    wild.x = 1e12;
    wild.y = -1e12;
    wild.has_orientation = wild.has_wheel = true;
    wild.tilt = std::nan("");
    wild.bearing = 1e9;
    wild.wheel = -1e9;
    begin();
    tablet_->PostPacket(wild);
    int32_t x, y, pressure, time, tilt, bearing, wheel;
    ASSERT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_EQ(x, INT32_MAX);
    EXPECT_EQ(y, INT32_MIN);
    EXPECT_EQ(tilt, 0);
    EXPECT_EQ(bearing, INT32_MAX);
    EXPECT_EQ(wheel, INT32_MIN);
}

TEST_F(TabletInputTest, NothingIsReadAfterThePenLifts) {
    begin();
    EXPECT_TRUE(is_pen_down());
    tablet_->PostPacket(pen(300));
    tablet_->PostPacket(pen(300, false));
    tablet_->PostPacket(pen(300));
    int32_t x = 1, y = 2, pressure = 3, time = 4, tilt = 5, bearing = 6, wheel = 7;
    EXPECT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_FALSE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_FALSE(is_pen_down());

    x = 1;
    EXPECT_FALSE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
    EXPECT_EQ(x, 1) << "outputs stay untouched while the pen is up";

    begin(); // a new click reads again (the stroke start empties the queue)
    tablet_->PostPacket(pen(300));
    EXPECT_TRUE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
}

TEST_F(TabletInputTest, ARefusedStrokeReadsNothing) {
    tablet_->SetAcceptsStrokes(false);
    begin();
    EXPECT_FALSE(is_pen_down());
    tablet_->PostPacket(pen(300));
    int32_t x, y, pressure, time, tilt, bearing, wheel;
    EXPECT_FALSE(read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr));
}

TEST_F(TabletInputTest, BeginKeepsTheClickInLocalCoordinates) {
    event_record down{};
    down.where = Point{20, 10};
    begin_tablet_stroke(&down);
    EXPECT_EQ(down.where.v, 20);
    EXPECT_EQ(down.where.h, 10);
}

} // namespace

namespace {

// The update callback of modal dialogs against real layer windows.
class RedrawOnUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override { frame_.start(); }
    void TearDown() override {
        for (window_record* r : records_)
            free_ptr(reinterpret_cast<Ptr>(r));
        frame_.stop();
    }

    WindowPtr make_window() {
        Rect bounds{40, 50, 140, 250};
        const unsigned char title[] = "\x01W";
        return new_window(&bounds, title, true, 4, window_in_front(), true, nullptr);
    }

    static bool needs_update(WindowPtr w) {
        RgnHandle r = new_region();
        get_window_update_region(w, r);
        const bool pending = !is_empty_region(r);
        dispose_region(r);
        return pending;
    }

    static void count_draw(window_record*, event_record*) {
        ++draws;
        drawn_in = get_port();
    }

    layer_frame frame_;
    std::vector<window_record*> records_;
    static inline int draws = 0;
    static inline GrafPtr drawn_in = nullptr;
};

TEST_F(RedrawOnUpdateTest, DrawsTheWindowOfTheEventAndEndsItsUpdate) {
    WindowPtr window = make_window();
    ASSERT_NE(window, nullptr);
    auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    records_.push_back(record);
    init_window_record(record, wr_kind_plain);
    record->attach(record, window);
    record->update = count_draw;

    Rect all{};
    get_window_port_rect(window, &all);
    invalidate_window_rect(window, &all);
    ASSERT_TRUE(needs_update(window));

    draws = 0;
    GrafPtr before = get_port();
    event_record update{};
    update.kind = 6;
    update.message = reinterpret_cast<uintptr_t>(window);
    redraw_window_on_update(&update);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(drawn_in, static_cast<GrafPtr>(window));
    EXPECT_EQ(get_port(), before);
    EXPECT_FALSE(needs_update(window));
}

TEST_F(RedrawOnUpdateTest, AWindowWithoutARecordOnlyEndsItsUpdate) {
    WindowPtr window = make_window();
    ASSERT_NE(window, nullptr);
    Rect all{};
    get_window_port_rect(window, &all);
    invalidate_window_rect(window, &all);
    event_record update{};
    update.message = reinterpret_cast<uintptr_t>(window);
    redraw_window_on_update(&update);
    EXPECT_FALSE(needs_update(window));

    update.message = 0;
    redraw_window_on_update(&update); // no window: nothing happens
}

} // namespace
