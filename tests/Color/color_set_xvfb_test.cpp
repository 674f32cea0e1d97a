// Color > Add Current Color To Color Set chosen with real X input on the program's bar under the sdl
// presenter, on an X server of the test's own (Xvfb): the current colour joins the colour set once, as a
// swatch without a name, and the set is marked changed; chosen again it is refused with a beep. The screen
// is written as color/sets_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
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
                chosen = menu_on_screen::choose(x, bar, "Color", "Add Current Color To Color Set", pause, &why);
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
            EXPECT_TRUE(shown.write("color/sets_xvfb.png"));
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

} // namespace color_set_xvfb_test
