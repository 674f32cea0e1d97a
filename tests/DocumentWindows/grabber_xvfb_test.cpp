// The grabber driven with the server's real pointer under the sdl presenter, on an X server of the test's
// own (Xvfb): a drag moves the view with the hand, and a quick click that does not move centres the
// picture again. The screen after the drag is written as effects/view_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace grabber_xvfb_test {

TEST(GrabberXvfbScenario, DISABLED_ADragMovesTheViewAndAClickCentresIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    // Larger than the window, so that there is room to scroll; a red square marks the middle.
    ASSERT_TRUE(create_new_document(1600, 1200, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    fill_picture_rect(c, Rect{560, 760, 640, 840}, 0x00D02020, false, false);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_grabber);
    ASSERT_EQ(current_tool_kind, tool_kind_grabber);
    const int32_t centre_h = c->view_centre[0], centre_v = c->view_centre[1];

    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left,
              top = content.top + c->picture_window_rect.top;
    std::atomic<int> phase{0};
    x_screen::screen shot;
    std::thread input([&] {
        x_input::connection x;
        if (x.ok()) {
            x.move(left + 300, top + 250);
            x_input::pause_ms(50);
            x.press();
            for (int i = 1; i <= 10; ++i) {
                x_input::pause_ms(20);
                x.move(left + 300 - 12 * i, top + 250 - 6 * i);
            }
            x_input::pause_ms(100);
            x.release();
            x_input::pause_ms(300);
            shot.grab_settled([] { x_input::pause_ms(20); });
            phase = 1;
            x_input::pause_ms(100);
            x.click(left + 200, top + 200);
            x_input::pause_ms(300);
        }
        phase = 2;
    });
    int32_t dragged_h = 0, dragged_v = 0;
    while (phase.load() < 2) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
        if (phase.load() == 0) {
            dragged_h = c->view_centre[0];
            dragged_v = c->view_centre[1];
        }
    }
    input.join();
    program_scenario::run_passes(state, 20);
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/effects");
    EXPECT_TRUE(shot.write("effects/view_xvfb.png"));
    // The window shows the large picture zoomed out: a window pixel is inverse-zoom picture pixels.
    const double step = get_inverse_zoom(c) / 65536.0;
    EXPECT_NEAR((dragged_h - centre_h) / 65536.0, 120 * step, 1.0) << "the picture went left with the hand";
    EXPECT_NEAR((dragged_v - centre_v) / 65536.0, 60 * step, 1.0) << "and up";
    EXPECT_EQ(c->view_centre[0], int32_t{c->width} << 15) << "the click centred the picture";
    EXPECT_EQ(c->view_centre[1], int32_t{c->height} << 15);
}

TEST(GrabberXvfb, ADragMovesTheViewAndAClickCentresIt) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("GrabberXvfbScenario", "ADragMovesTheViewAndAClickCentresIt");
}

} // namespace grabber_xvfb_test
