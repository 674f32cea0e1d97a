// Canvas > Canvas Size driven with real X input on the program's bar under the sdl presenter, on an X
// server of the test's own (Xvfb): the title and the item clicked, 20 typed into the right side's field
// after a click on its label, Return; the canvas grows by 20 columns. The screen with the dialog filled in
// is written as edit-ops/canvas_size_xvfb.png in the build folder for a person to look at. Skipped, with the
// reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace canvas_size_xvfb_test {

constexpr int16_t kCanvasSizeDialog = 163, kRightLabelItem = 19;

TEST(CanvasSizeXvfbScenario, DISABLED_TwentyColumnsTypedIntoTheDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);

    // Where the label lies on the screen, taken as the dialog shows (the input thread then clicks it).
    std::atomic<bool> shown{false};
    std::atomic<int> label_x{0}, label_y{0};
    dialog_answers::when_shown(kCanvasSizeDialog, [&](WindowPtr dialog) {
        const POINT p =
            dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kRightLabelItem));
        label_x = p.x;
        label_y = p.y;
        shown = true;
    });
    std::atomic<bool> busy{true};
    std::string why;
    bool chosen = false;
    x_screen::screen screen;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose(x, bar, "Canvas", "Canvas Size...", pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.click(label_x.load(), label_y.load());
                x_input::pause_ms(100);
                x.type("20");
                x_input::pause_ms(200);
                screen.grab_settled(pause);
                x.key("Return");
            } else if (chosen) {
                why = "the Canvas Size dialog never showed";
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
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);
    EXPECT_TRUE(screen.write("edit-ops/canvas_size_xvfb.png"));
    for (int i = 0; i < 200 && c->width == 240; ++i)
        run_event_loop_pass(&state);
    EXPECT_EQ(c->width, 260) << "20 columns were added at the right";
    EXPECT_EQ(c->height, 160);
}

TEST(CanvasSizeXvfb, TwentyColumnsTypedIntoTheDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("CanvasSizeXvfbScenario", "TwentyColumnsTypedIntoTheDialog");
}

} // namespace canvas_size_xvfb_test
