// Pen input: recorded XInput2 valuator values through the conversion to pen readings, pen readings
// injected into the headless presenter held to their ranges, and the sdl presenter under Xvfb, which has
// no pen device and leaves the mouse as the pointer, holds the button through a drag and gives each typed
// character once.
#include "Platform/Display/display.h"
#include "Platform/Display/pen_input.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "support/xvfb_server.h"
#ifdef GESSARY_HAVE_XTST
#include "support/x_input.h"
#endif

namespace {

using display::pen_device_axes;
using display::pen_raw_values;
using display::pen_reading;
using display::pen_valuator;

pen_valuator range(double min, double max, int32_t resolution = 0) {
    pen_valuator v;
    v.present = true;
    v.min = min;
    v.max = max;
    v.resolution = resolution;
    return v;
}

// A pen of 2048 levels whose tilt valuators report degrees from -64 to 63, as the stylus drivers do.
pen_device_axes stylus() {
    pen_device_axes a;
    a.pressure = range(0, 2047);
    a.tilt_x = range(-64, 63);
    a.tilt_y = range(-64, 63);
    return a;
}

TEST(PenValuators, PressureLevelsFromRecordedValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        pen_valuator pressure;
        double raw;
        int32_t level, levels;
    } cases[] = {
        {range(0, 2047), 1024, 1024, 2048},
        {range(0, 2047), 0, 0, 2048},
        {range(0, 2047), 2047, 2047, 2048},
        {range(0, 2047), -5, 0, 2048},        // below the range: held to it
        {range(0, 2047), 5000, 2047, 2048},   // above the range
        {range(0, 2047), nan, 0, 2048},       // not a number: the minimum
        {range(0, 2047), 1023.6, 1024, 2048}, // a fractional value rounds
        {range(100, 1123), 600, 500, 1024},   // counted from the minimum
        {range(0, 65535), 65535, 65535, 65536},
        {range(0, 131071), 131071, 65535, 65536}, // a wider range is scaled into 16 bits
        {range(0, 131071), 0, 0, 65536},
        {range(0, 131071), 65535.5, 32768, 65536},
        {range(5, 5), 5, 0, 0}, // an empty range reports no pressure
        {pen_valuator{}, 100, 0, 0},
    };
    for (const auto& c : cases) {
        pen_device_axes axes;
        axes.pressure = c.pressure;
        pen_raw_values raw;
        raw.pressure = c.raw;
        const pen_reading r = display::pen_from_valuators(axes, raw, 1, 2, true);
        EXPECT_EQ(r.pressure_level, c.level) << c.pressure.min << ".." << c.pressure.max << " raw " << c.raw;
        EXPECT_EQ(r.pressure_levels, c.levels)
            << c.pressure.min << ".." << c.pressure.max << " raw " << c.raw;
        EXPECT_FALSE(r.has_tilt);
    }
}

TEST(PenValuators, TiltAndBearingFromRecordedValues) {
    const double lean_both = std::atan(std::sqrt(2.0)) / (M_PI / 2); // 45 degrees on both axes
    const struct {
        double tilt_x, tilt_y;
        float tilt, bearing;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {45, 0, 0.5f, 0.0f},   // leaning right
        {0, -45, 0.5f, 0.25f}, // leaning away from the user: towards the top of the screen
        {-45, 0, 0.5f, 0.5f},  // leaning left
        {0, 45, 0.5f, 0.75f},  // leaning towards the user
        {45, 45, float(lean_both), 0.875f},
        {-45, -45, float(lean_both), 0.375f},
        {200, 0, 0.7f, 0.0f}, // beyond the range: held to 63 degrees
        {-200, 0, 64.0f / 90.0f, 0.5f},
        {0, 63, 0.7f, 0.75f},
    };
    for (const auto& c : cases) {
        pen_raw_values raw;
        raw.pressure = 100;
        raw.tilt_x = c.tilt_x;
        raw.tilt_y = c.tilt_y;
        const pen_reading r = display::pen_from_valuators(stylus(), raw, 1, 2, true);
        ASSERT_TRUE(r.has_tilt);
        EXPECT_NEAR(r.tilt, c.tilt, 1e-5) << c.tilt_x << ", " << c.tilt_y;
        EXPECT_NEAR(r.bearing, c.bearing, 1e-5) << c.tilt_x << ", " << c.tilt_y;
        EXPECT_GE(r.bearing, 0.0f);
        EXPECT_LT(r.bearing, 1.0f);
    }
}

TEST(PenValuators, TiltWithAResolutionCountsPerRadianAndNeedsBothAxes) {
    pen_device_axes axes = stylus();
    axes.tilt_x = range(-90, 90, 57);
    pen_raw_values raw;
    raw.tilt_x = 57; // one radian
    pen_reading r = display::pen_from_valuators(axes, raw, 0, 0, false);
    EXPECT_NEAR(r.tilt, 1.0 / (M_PI / 2), 1e-5);

    axes.tilt_y = pen_valuator{};
    r = display::pen_from_valuators(axes, raw, 0, 0, false);
    EXPECT_FALSE(r.has_tilt);
    EXPECT_EQ(r.tilt, 0.0f);
}

TEST(PenValuators, PositionContactAndEraserPassThrough) {
    pen_device_axes axes = stylus();
    axes.eraser = true;
    const pen_reading r = display::pen_from_valuators(axes, pen_raw_values{}, 10.25, 20.75, true);
    EXPECT_DOUBLE_EQ(r.x, 10.25);
    EXPECT_DOUBLE_EQ(r.y, 20.75);
    EXPECT_TRUE(r.contact);
    EXPECT_TRUE(r.eraser);
}

class HeadlessPenTest : public ::testing::Test {
  protected:
    void SetUp() override { display::reset(display::make_headless(64, 32)); }
    void TearDown() override { display::reset(); }
};

TEST_F(HeadlessPenTest, AnInjectedReadingIsHeldToItsRanges) {
    pen_reading in;
    in.x = 12.75;
    in.y = -3.5;
    in.contact = true;
    in.pressure_levels = 1024;
    in.pressure_level = 5000;
    in.has_tilt = true;
    in.tilt = 1.5f;
    in.bearing = -0.25f;
    in.eraser = true;
    display::inject_pen(in);
    display::input_event e;
    ASSERT_TRUE(display::current().poll_event(e));
    EXPECT_EQ(e.kind, display::input_kind::pen);
    EXPECT_EQ(e.x, 12);
    EXPECT_EQ(e.y, -4) << "the whole pixel below the sub-pixel position";
    EXPECT_DOUBLE_EQ(e.pen.x, 12.75);
    EXPECT_EQ(e.pen.pressure_level, 1023);
    EXPECT_EQ(e.pressure, 1.0f);
    EXPECT_EQ(e.pen.tilt, 1.0f);
    EXPECT_EQ(e.pen.bearing, 0.0f);
    EXPECT_TRUE(e.pen.eraser);
    EXPECT_TRUE(e.pen_in_contact);
    EXPECT_EQ(display::current().buttons(), display::button_left) << "the tip holds the left button";
}

TEST_F(HeadlessPenTest, ThePressureFormGivesALevelOfTheDefaultCount) {
    display::inject_pen(3, 4, 0.5f, true);
    display::input_event e;
    ASSERT_TRUE(display::current().poll_event(e));
    EXPECT_EQ(e.pen.pressure_levels, 1024);
    EXPECT_EQ(e.pen.pressure_level, 512);
    EXPECT_EQ(e.pressure, 0.5f);
    EXPECT_FALSE(e.pen.has_tilt);
}

// An Xvfb of the test's own for the life of the test; skipped where there is none.
class XvfbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<xvfb_server>("640x480x24");
        if (!server_->running()) GTEST_SKIP() << server_->why_not();
    }
    void TearDown() override {
        display::reset();
        server_.reset();
    }
    std::unique_ptr<xvfb_server> server_;
};

TEST_F(XvfbTest, TheSdlPresenterWithoutAPenLeavesTheMouseAsThePointer) {
    // SDL runs in a child of its own, so that the libraries it loads and unloads stay out of this
    // process. The child answers 0 for an sdl presenter without pens, 1 when SDL opened no window.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A server that accepts the connection but never answers would hold the child for good: it is
        // ended instead, and the test skipped as for a server that cannot be reached.
        alarm(60);
        std::unique_ptr<display::presenter> p = display::make_sdl(320, 200);
        if (!p) _exit(1);
        int code = std::string(p->name()) == "sdl" && p->pen_devices() == 0 ? 0 : 2;
        display::input_event e;
        while (p->poll_event(e))
            if (e.kind == display::input_kind::pen) code = 3;
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) GTEST_SKIP() << "SDL got no answer from Xvfb";
    ASSERT_TRUE(WIFEXITED(status)) << "the presenter's process ended abnormally";
    if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "SDL could not open a window on Xvfb";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: a pen device was reported on Xvfb; 3: a pen event came";
}

#ifdef GESSARY_HAVE_XTST
// A drag with the mouse, made by the X server's test extension as a hand makes it: the moves between
// the press and the release say the left button is held, so the tablet's mouse packets follow the drag.
TEST_F(XvfbTest, TheSdlPresentersMovesDuringADragHoldTheButton) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        std::unique_ptr<display::presenter> p = display::make_sdl(320, 200);
        if (!p) _exit(1);
        x_input::connection x;
        if (!x.ok()) _exit(1);
        display::input_event e;
        auto drain = [&](int rounds, auto&& look) {
            for (int i = 0; i < rounds; ++i) {
                p->wait(20, -1, -1);
                while (p->poll_event(e))
                    look(e);
            }
        };
        std::vector<uint32_t> frame(320 * 200, 0xFF808080u);
        p->present(frame.data(), 320);
        drain(10, [](const display::input_event&) {});
        // Where the server put the presenter's window: the mapped top-level window of its size.
        int left = -1, top = -1;
        if (!x.top_level_window_at(320, 200, &left, &top)) _exit(1);
        x.drag(left + 100, top + 100, left + 140, top + 120, 5);
        x.move(left + 200, top + 150);
        int downs = 0, ups = 0, held_moves = 0, free_moves_after_up = 0;
        drain(25, [&](const display::input_event& ev) {
            if (ev.kind == display::input_kind::mouse_down) ++downs;
            if (ev.kind == display::input_kind::mouse_up) ++ups;
            if (ev.kind == display::input_kind::mouse_move && ups == 0 && downs == 1 &&
                (ev.buttons & display::button_left))
                ++held_moves;
            if (ev.kind == display::input_kind::mouse_move && ups == 1 &&
                !(ev.buttons & display::button_left))
                ++free_moves_after_up;
        });
        if (downs != 1 || ups != 1) _exit(3);
        _exit(held_moves >= 1 && free_moves_after_up >= 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) GTEST_SKIP() << "SDL got no answer from Xvfb";
    ASSERT_TRUE(WIFEXITED(status)) << "the presenter's process ended abnormally";
    if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "SDL could not open a window on Xvfb";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: moves during the drag without the button; 3: press or release lost";
}

// Keys typed while the program is busy reach the presenter all at once; each character comes once, on the
// key that types it: Shift's own press, queued before the T it shifts, took the T's text as well (a
// script's name asked for after a click on a palette came out as "TTwo").
TEST_F(XvfbTest, TheSdlPresenterGivesEachTypedCharacterOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        std::unique_ptr<display::presenter> p = display::make_sdl(320, 200);
        if (!p) _exit(1);
        x_input::connection x;
        if (!x.ok()) _exit(1);
        display::input_event e;
        std::string typed;
        auto drain = [&](int rounds) {
            for (int i = 0; i < rounds; ++i) {
                p->wait(20, -1, -1);
                while (p->poll_event(e))
                    if (e.kind == display::input_kind::key_down && e.character >= 0x20 && e.character < 0x7F)
                        typed += char(e.character);
            }
        };
        std::vector<uint32_t> frame(320 * 200, 0xFF808080u);
        p->present(frame.data(), 320);
        drain(10);
        int left = -1, top = -1;
        if (!x.top_level_window_at(320, 200, &left, &top)) _exit(1);
        x.click(left + 100, top + 100);
        drain(10);
        typed.clear();
        // Typed before the presenter looks again, as while a dialog opens.
        if (!x.type("Two")) _exit(1);
        // A round trip: the server has handled the typing, so its key events wait for the presenter.
        if (!x.top_level_window_at(320, 200, &left, &top)) _exit(1);
        drain(25);
        _exit(typed == "Two" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) GTEST_SKIP() << "SDL got no answer from Xvfb";
    ASSERT_TRUE(WIFEXITED(status)) << "the presenter's process ended abnormally";
    if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "SDL could not open a window on Xvfb";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the typed text came out otherwise than \"Two\"";
}
#endif

} // namespace
