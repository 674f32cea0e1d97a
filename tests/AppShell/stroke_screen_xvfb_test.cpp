// Under an X server of its own (Xvfb), a brush stroke made with the mouse through the server's test
// extension shows on the server's screen while the button is still down, with the sdl presenter: the dab
// of the press while the pointer rests, most of the stroke while the pointer moves, and every painted pixel
// once the pointer rests again. The screen is compared with the canvas's own pixels, read on the
// program's thread between loop passes. The screens are written to stroke_pressed_xvfb.png,
// stroke_moving_xvfb.png and stroke_resting_xvfb.png in the build folder. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/welcome_screen.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using x_screen::screen;

constexpr int16_t kWidth = 300, kHeight = 200;
constexpr uint32_t kPaper = 0xFFFFFF;

// Where each pixel of the canvas lies on the screen, for the pixels its window shows.
struct canvas_on_screen {
    struct spot {
        int16_t x, y; // in the picture
        int sx, sy;   // on the screen
    };
    canvas* c = nullptr;
    std::vector<spot> spots;

    explicit canvas_on_screen(canvas* doc) : c(doc) {
        Rect view{};
        get_view_content_rect(c, &view);
        const Point origin = port_global_origin(static_cast<GrafPtr>(c->window));
        for (int16_t y = 0; y < c->height; ++y)
            for (int16_t x = 0; x < c->width; ++x) {
                const Point w = map_picture_to_window(c, FixedPoint{(x << 16) + 0x8000, (y << 16) + 0x8000});
                if (w.h >= view.left && w.h < view.right && w.v >= view.top && w.v < view.bottom)
                    spots.push_back({x, y, origin.h + w.h, origin.v + w.v});
            }
    }
    POINT screen_of(int16_t x, int16_t y) const {
        const Point origin = port_global_origin(static_cast<GrafPtr>(c->window));
        const Point w = map_picture_to_window(c, FixedPoint{(x << 16) + 0x8000, (y << 16) + 0x8000});
        return POINT{origin.h + w.h, origin.v + w.v};
    }

    // The canvas's painted pixels, and how many of them the screen shows.
    struct count {
        long painted = 0, shown = 0;
    };
    count compare(const screen& s) const {
        count n;
        IPictureDatabase* plane = slot_database(c->image_plane);
        for (const spot& p : spots) {
            const uint32_t want = plane->GetPixel(p.y, p.x) & 0xFFFFFF;
            if (want == kPaper) continue;
            ++n.painted;
            const uint32_t got = s.at(p.sx, p.sy) & 0xFFFFFF;
            bool close = true;
            for (int shift = 0; shift < 24; shift += 8)
                close = close && std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF)) <= 2;
            n.shown += close;
        }
        return n;
    }
};

// What the input thread asks the program's thread to look at, in order.
enum class look : int { none, pressed, moving, resting };

TEST(StrokeScreenXvfb, DISABLED_AStrokeShowsWhileTheButtonIsDown) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(60);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    if (welcome_dialog_shown()) close_welcome_dialog();
    ASSERT_TRUE(create_new_document(kWidth, kHeight, 72.0, 1, 1, 1, kPaper, 0));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    const canvas_on_screen view(current_canvas);
    ASSERT_GT(view.spots.size(), size_t(kWidth) * kHeight / 2) << "the picture shows in its window";
    const POINT from = view.screen_of(40, 60), to = view.screen_of(260, 150);
    const auto along = [&](int i, int n) {
        return POINT{from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n};
    };

    std::atomic<int> asked{int(look::none)}, answered{int(look::none)};
    std::atomic<bool> busy{true};
    bool input_ok = true;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        const auto ask_and_wait = [&](look what) {
            asked = int(what);
            for (int i = 0; i < 500 && answered.load() != int(what); ++i)
                x_input::pause_ms(20);
        };
        if (input_ok) {
            x.move(from.x, from.y);
            x_input::pause_ms(50);
            x.press();
            ask_and_wait(look::pressed);
            constexpr int kSteps = 26;
            for (int i = 1; i <= kSteps - 2; ++i) {
                const POINT p = along(i, kSteps);
                x.move(p.x, p.y);
                x_input::pause_ms(20);
                if (i == kSteps / 2) asked = int(look::moving);
            }
            // The last two moves at once: what they paint is reported within 2 ticks of a redraw.
            for (int i = kSteps - 1; i <= kSteps; ++i) {
                const POINT p = along(i, kSteps);
                x.move(p.x, p.y);
            }
            ask_and_wait(look::resting);
            x.release();
        }
        busy = false;
    });

    canvas_on_screen::count pressed, moving, resting;
    screen pressed_screen, moving_screen, resting_screen;
    // While the pointer rests, every painted pixel is to come on the screen: read until it has.
    const auto until_all_shown = [&](screen* s) {
        canvas_on_screen::count n;
        for (int i = 0; i < 150; ++i) {
            if (s->grab()) n = view.compare(*s);
            if (n.painted > 0 && n.shown == n.painted) break;
            if (!run_event_loop_pass(&state)) break;
            if (state.sleep > 2) state.sleep = 2;
        }
        return n;
    };
    for (int after = 0; busy.load() || after < 50; after += busy.load() ? 0 : 1) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
        const int a = asked.load();
        if (a == answered.load()) continue;
        if (a == int(look::pressed)) {
            pressed = until_all_shown(&pressed_screen);
        } else if (a == int(look::moving)) {
            if (moving_screen.grab()) moving = view.compare(moving_screen);
        } else if (a == int(look::resting)) {
            resting = until_all_shown(&resting_screen);
        }
        answered = a;
    }
    input.join();
    pressed_screen.write("stroke_pressed_xvfb.png");
    moving_screen.write("stroke_moving_xvfb.png");
    resting_screen.write("stroke_resting_xvfb.png");
    ASSERT_TRUE(input_ok) << "no connection to the X server";
    EXPECT_GT(pressed.painted, 0) << "the press paints a dab";
    EXPECT_EQ(pressed.shown, pressed.painted) << "the dab shows while the button is held still";
    EXPECT_GT(moving.painted, 100) << "the stroke is painted while the pointer moves";
    EXPECT_GE(moving.shown, moving.painted / 2) << "most of it shows while the pointer moves";
    EXPECT_GT(resting.painted, moving.painted);
    EXPECT_EQ(resting.shown, resting.painted) << "all of it shows once the pointer rests, the button down";
}

TEST(StrokeScreenXvfb, AStrokeShowsWhileTheButtonIsDown) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("StrokeScreenXvfb", "AStrokeShowsWhileTheButtonIsDown");
}

} // namespace
