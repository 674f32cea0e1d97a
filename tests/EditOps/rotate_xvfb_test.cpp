// Canvas > Rotate Canvas > Arbitrary... driven with real X input on the program's bar under the sdl
// presenter, on an X server of the test's own (Xvfb): 30 typed into the angle field, Return; the canvas
// takes the turned size with its content turned, and the screen shows it. The screen is written as
// edit-ops/rotate_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without
// Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/canvas_rotation.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace rotate_xvfb_test {

constexpr int16_t kRotateDialog = 42;
constexpr int kArbitraryIndex = 3; // the fourth item of Rotate Canvas

TEST(RotateXvfbScenario, DISABLED_ThirtyDegreesTypedIntoTheDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    // A red band across the middle, so that the turn shows.
    std::vector<uint32_t> row(240, 0xFFFF0000u);
    for (int16_t y = 60; y < 100; ++y)
        slot_database(c->image_plane)->pb_put(y, 0, 240, row.data());
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);

    std::atomic<bool> shown{false};
    dialog_answers::when_shown(kRotateDialog, [&](WindowPtr) { shown = true; });
    std::atomic<bool> busy{true};
    std::string why;
    bool chosen = false;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose_submenu_item(x, bar, "Canvas", "Rotate Canvas", kArbitraryIndex, pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.type("30");
                x_input::pause_ms(200);
                x.key("Return");
            } else if (chosen) {
                why = "the Rotate dialog never showed";
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(shown.load()) << why;
    int32_t h = 0, w = 0;
    rotated_size(160, 240, 30, &h, &w);
    program_scenario::run_until(state, [&] { return c->width == w; }, 400);
    EXPECT_EQ(c->width, w);
    EXPECT_EQ(c->height, h);
    uint32_t centre = 0;
    slot_database(c->image_plane)->pb_get(int16_t(h / 2), int16_t(w / 2), 1, &centre);
    EXPECT_EQ(centre & 0xFFFFFF, 0xFF0000u) << "the band still crosses the middle";
    program_scenario::run_passes(state, 20);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/edit-ops");
    EXPECT_TRUE(shot.write("edit-ops/rotate_xvfb.png"));
}

TEST(RotateXvfb, ThirtyDegreesTypedIntoTheDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("RotateXvfbScenario", "ThirtyDegreesTypedIntoTheDialog");
}

} // namespace rotate_xvfb_test
