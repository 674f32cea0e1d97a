// The crop tool driven with the server's real pointer under the sdl presenter, on an X server of the test's
// own (Xvfb): with the ratio 2 held, a drag from picture pixel (10, 10) to (100, 40) makes the rectangle 60
// by 30 from (10, 10), shown as its outline while dragged; a press inside it crops the canvas to it as one undo step. The
// screen with the outline is written as edit-ops/crop_xvfb.png in the build folder for a person to look at.
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/crop_actions.h"
#include "EditOps/fill_tool_settings.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace crop_xvfb_test {

TEST(CropXvfbScenario, DISABLED_ADragAtRatioTwoThenAPressInsideCrops) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->zoom, 0x10000);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_crop);
    ASSERT_EQ(current_tool_kind, tool_kind_crop);
    set_crop_ratio_width(2 << 16);
    set_crop_ratio_height(1 << 16);
    set_crop_aspect_locked(1);

    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    std::atomic<bool> busy{true};
    x_screen::screen shot;
    std::thread input([&] {
        x_input::connection x;
        if (x.ok()) {
            x.move(left + 10, top + 10);
            x_input::pause_ms(50);
            x.press();
            for (int i = 1; i <= 12; ++i) {
                x_input::pause_ms(20);
                x.move(left + 10 + 90 * i / 12, top + 10 + 30 * i / 12);
            }
            // The drag's outline, while the button is still down.
            shot.grab_settled([] { x_input::pause_ms(20); });
            x.release();
            x_input::pause_ms(300);
            x.click(left + 40, top + 25);
            x_input::pause_ms(200);
        }
        busy = false;
    });
    Rect dragged{};
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
        if (const crop_record* r = crop_record_of(c); r != nullptr && r->crop_rect.right != 0) dragged = r->crop_rect;
    }
    input.join();
    program_scenario::run_until(state, [&] { return c->width != 320; }, 200);
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/edit-ops");
    EXPECT_TRUE(shot.write("edit-ops/crop_xvfb.png"));
    EXPECT_EQ(dragged.top, 10);
    EXPECT_EQ(dragged.left, 10);
    EXPECT_EQ(dragged.bottom, 41);
    EXPECT_EQ(dragged.right, 71);
    EXPECT_EQ(c->width, 61) << "the press inside cropped to the rectangle";
    EXPECT_EQ(c->height, 31);
    EXPECT_EQ(crop_record_of(c)->crop_rect.right, 0) << "the rectangle is gone after the crop";
}

TEST(CropXvfb, ADragAtRatioTwoThenAPressInsideCrops) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("CropXvfbScenario", "ADragAtRatioTwoThenAPressInsideCrops");
}

} // namespace crop_xvfb_test
