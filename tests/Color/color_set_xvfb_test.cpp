// Color > Add Current Color To Color Set chosen with real X input on the program's bar under the sdl
// presenter, on an X server of the test's own (Xvfb): the current colour joins the colour set once, as a
// swatch without a name, and the set is marked changed; chosen again it is refused with a beep (the screen
// written as color/sets_add_xvfb.png). Window > Color Palettes > Color Sets shows the Color Sets card: a
// click on a swatch of its grid picks the colour, a stroke over the picture paints in it, and a click in
// the colour set window picks another (the screen written as color/sets_xvfb.png in the build folder).
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_window.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "support/effect_dialog_run.h"
#include "Color/color_set_edit.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace color_set_xvfb_test {

TEST(ColorSetXvfbScenario, DISABLED_AddCurrentColourFromTheBar) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/color");

    set_primary_and_secondary_colors(0x2468AC, secondary_color()); // no colour of the shipped set
    const int16_t before = g_color_set.count;
    ASSERT_GT(before, 0);
    const uint32_t beeps_before = beep_count();
    int added_count = 0;
    uint32_t beeps_after_added = 0;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        std::atomic<bool> busy{true};
        std::string why;
        bool chosen = false;
        x_screen::screen shown;
        const int16_t expected = int16_t(before + 1);
        std::thread input([&] {
            x_input::connection x;
            auto pause = [] { x_input::pause_ms(20); };
            if (x.ok()) {
                chosen =
                    menu_on_screen::choose(x, bar, "Color", "Add Current Color To Color Set", pause, &why);
                for (int i = 0; i < 300 && chosen && g_color_set.count != expected; ++i)
                    pause();
                // The second time nothing changes: a little while for the beep.
                for (int i = 0; i < 25 && chosen && turn == 1; ++i)
                    pause();
                if (turn == 0) shown.grab();
            } else {
                why = "no connection to the X server for its test extension";
            }
            busy = false;
        });
        sdl_run::run_while(state, busy);
        input.join();
        ASSERT_TRUE(chosen) << why;
        if (turn == 0) {
            EXPECT_TRUE(shown.write("color/sets_add_xvfb.png"));
            added_count = g_color_set.count;
            beeps_after_added = beep_count();
        }
    }
    EXPECT_EQ(added_count, before + 1);
    EXPECT_EQ(g_color_set.count, before + 1); // once only
    EXPECT_EQ(g_color_set.modified, 1);
    EXPECT_EQ(beeps_after_added, beeps_before);
    EXPECT_GT(beep_count(), beeps_after_added);
    color_set_entry e;
    ASSERT_TRUE(color_set_entry_at(before, &e));
    EXPECT_EQ(e.color, 0x2468ACu);
    EXPECT_EQ(color_set_entry_name(before), "");
}

TEST(ColorSetXvfb, AddCurrentColourFromTheBar) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ColorSetXvfbScenario", "AddCurrentColourFromTheBar");
}

// A cell of a window on the screen, read on the program's thread.
RECT cell_on_screen(GrafPtr window, const Rect& r) {
    const Point o = port_global_origin(window);
    return RECT{o.h + r.left, o.v + r.top, o.h + r.right, o.v + r.bottom};
}

uint32_t entry_colour(int32_t i) {
    color_set_entry e;
    return color_set_entry_at(i, &e) ? e.color & 0xFFFFFF : 0xFFFFFFFFu;
}

TEST(ColorSetXvfbScenario, DISABLED_PickFromTheCardGridAndPaint) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    ASSERT_GE(g_color_set.count, 12);
    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_dialog_run::effect_run& run) {
            return run.choose(p.bar, "Window > Color Palettes > Color Sets");
        },
        &why))
        << why;
    palette_obj* grid = nullptr;
    ASSERT_TRUE(p.run_until([&] {
        grid = find_element_quickdraw_rect(kElementColorSetList);
        return grid && grid->palette && grid->palette->window && grid->palette->window->visible &&
               grid->display_state == 0;
    })) << "the Color Sets card shows";
    p.run_until([] { return false; }, 30);
    // A saturated swatch of the shipped set, the window beside the picture.
    const int32_t picked = 10, second = 11;
    const uint32_t colour = entry_colour(picked);
    const RECT swatch = cell_on_screen(grid->palette->window, swatch_cell_rect(grid->bounds, picked));
    const RECT picture = effect_dialog_run::started_on_x::on_screen(p.picture);
    show_color_set_window();
    WindowPtr window = color_set_window();
    ASSERT_NE(window, nullptr);
    move_window(window, int16_t(picture.left), int16_t(picture.bottom + 40), true);
    p.run_until([] { return false; }, 30);
    const RECT cell = cell_on_screen(window, color_set_window_cell_rect(second));

    bool picked_it = false, painted = false, picked_second = false;
    ASSERT_TRUE(p.drive(
        [&](effect_dialog_run::effect_run& run) {
            run.hand().click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
            for (int i = 0; i < 300 && !(picked_it = primary_color() == colour); ++i)
                effect_dialog_run::pause();
            const x_screen::screen before = run.settle();
            const int y = (picture.top + picture.bottom) / 2;
            run.hand().drag(picture.left + 30, y, picture.right - 30, y, 16);
            const RECT strip{picture.left, y - 4, picture.right, y + 5};
            painted = run.wait_for(
                [&](const x_screen::screen& s) { return x_screen::share_same(s, before, strip) < 0.9; });
            run.hand().click((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            for (int i = 0; i < 300 && !(picked_second = primary_color() == entry_colour(second)); ++i)
                effect_dialog_run::pause();
            return run.write("color/sets_xvfb.png");
        },
        &why))
        << why;
    EXPECT_TRUE(picked_it) << "a click on the grid's swatch picks its colour";
    EXPECT_TRUE(painted) << "the stroke shows";
    EXPECT_TRUE(picked_second) << "a click in the colour set window picks its cell's colour";
    EXPECT_EQ(color_set_current_swatch, picked);
    int in_colour = 0;
    for (int x = 0; x < 240; ++x)
        for (int y = 70; y < 90; ++y) {
            const uint32_t c = p.colour(x, y);
            auto near = [](uint32_t a, uint32_t b, int s) {
                return std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) <= 8;
            };
            if (near(c, colour, 16) && near(c, colour, 8) && near(c, colour, 0)) ++in_colour;
        }
    EXPECT_GT(in_colour, 20) << "the stroke is painted in the picked colour";
}

TEST(ColorSetXvfb, PickFromTheCardGridAndPaint) {
    effect_dialog_run::program_on_x("ColorSetXvfbScenario", "PickFromTheCardGridAndPaint");
}

} // namespace color_set_xvfb_test
