// Effects > Orientation > Scale driven with real X input on the program's bar under the sdl presenter, on
// an X server of the test's own (Xvfb): the canvas is lifted into a layer, the dialog shows its preview box
// on the document, 50 typed into the horizontal field (the fields move together) halves the box; Return
// scales the layer to half its size. The screen with the dialog and the box is written as
// edit-ops/scale_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without
// Xvfb or an SDL window.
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
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace scale_xvfb_test {

constexpr int16_t kScaleDialog = 96;
constexpr int kScaleRow = 1; // the Orientation submenu's second item

TEST(ScaleXvfbScenario, DISABLED_HalfTypedIntoTheDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0x3366CC, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);

    std::atomic<bool> shown{false};
    dialog_answers::when_shown(kScaleDialog, [&](WindowPtr) { shown = true; });
    std::atomic<bool> busy{true};
    std::string why;
    bool chosen = false;
    x_screen::screen screen;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose_submenu_item(x, bar, "Effects", "Orientation", kScaleRow, pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.type("50");
                x_input::pause_ms(300);
                screen.grab_settled(pause);
                x.key("Return");
            } else if (chosen) {
                why = "the Scale dialog never showed";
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
    EXPECT_TRUE(screen.write("edit-ops/scale_xvfb.png"));
    for (int i = 0; i < 200 && (c->current_layer == nullptr || c->current_layer->bounds.right == 240); ++i)
        run_event_loop_pass(&state);
    ASSERT_NE(c->current_layer, nullptr) << "the canvas was lifted into a layer";
    const Rect& b = c->current_layer->bounds;
    EXPECT_EQ(b.right - b.left, 120);
    EXPECT_EQ(b.bottom - b.top, 80);
}

TEST(ScaleXvfb, HalfTypedIntoTheDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ScaleXvfbScenario", "HalfTypedIntoTheDialog");
}

} // namespace scale_xvfb_test
