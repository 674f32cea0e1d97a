// A free-transformed layer's bottom-right handle dragged with the server's real pointer under the sdl
// presenter, on an X server of the test's own (Xvfb): the drag doubles the layer's width and height about
// its top-left corner, the release renders it again at its new size, and the screen shows the handles
// round it. The screen is written as edit-ops/free_transform_xvfb.png in the build folder for a person to
// look at. Skipped, with the reason, without Xvfb or an SDL window.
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
#include "DocumentWindows/transform_handles.h"
#include "EditOps/layer_transform.h"
#include "EditOps/transform_commands.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace free_transform_xvfb_test {

constexpr int16_t kLeft = 40, kTop = 30, kSide = 60;
constexpr uint32_t kBlue = 0x002040E0u;

TEST(FreeTransformXvfbScenario, DISABLED_ACornerHandleDragDoublesTheLayer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    picture* layer = create_layer_in_rect(c, kLeft, kTop, kSide, kSide, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    std::vector<uint32_t> row(kSide, kBlue);
    for (int16_t y = 0; y < kSide; ++y)
        slot_database(layer->image_plane)
            ->pb_put(int16_t(kTop + y - layer->origin_v), int16_t(kLeft - layer->origin_h), kSide,
                     row.data());
    ASSERT_TRUE(begin_free_transform());
    select_tool(tool_kind_layer_adjuster);
    picture* transformed = c->current_layer;
    ASSERT_TRUE(is_transformed_layer(transformed));
    event_loop_state state{};
    program_scenario::run_passes(state, 30);

    Point handles[kTransformHandles];
    ASSERT_TRUE(transform_handle_points(c, transformed, layer_transform_of(transformed), handles));
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    // Handle 6 sits on the last pixel of the source's bottom-right corner; a drag by one less than the side
    // takes the pointer's distance from the anchor (the top-left corner) from 59 to 118 pixels.
    const int x0 = content.left + handles[6].h, y0 = content.top + handles[6].v;
    std::atomic<bool> busy{true};
    bool connected = false;
    std::thread input([&] {
        x_input::connection x;
        connected = x.ok();
        if (connected) {
            x_input::pause_ms(100);
            x.drag(x0, y0, x0 + kSide - 1, y0 + kSide - 1, 12);
            x_input::pause_ms(100);
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    ASSERT_TRUE(connected) << "no connection to the X server for its test extension";
    program_scenario::run_passes(state, 20);

    const layer_transform t = layer_transform_of(transformed);
    EXPECT_NEAR(t.forwards_xx / 65536.0, 2.0, 0.05);
    EXPECT_NEAR(t.forwards_yy / 65536.0, 2.0, 0.05);
    EXPECT_EQ(t.dest_x, kLeft * 65536) << "the anchor keeps its place";
    EXPECT_EQ(t.dest_y, kTop * 65536);
    EXPECT_NEAR(transformed->bounds.right - transformed->bounds.left, 2 * kSide, 3)
        << "rendered at the release";

    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/edit-ops");
    EXPECT_TRUE(shot.write("edit-ops/free_transform_xvfb.png"));
    const int left = content.left + c->picture_window_rect.left,
              top = content.top + c->picture_window_rect.top;
    auto screen_at = [&](int h, int v) {
        return shot.px[size_t(top + v) * shot.width + size_t(left + h)] & 0xFFFFFF;
    };
    EXPECT_EQ(screen_at(kLeft + kSide + 40, kTop + kSide + 40), kBlue) << "the doubled layer shows";
    EXPECT_EQ(screen_at(kLeft + 2 * kSide + 20, kTop + 10), 0xFFFFFFu) << "the paper beyond it stays";
}

TEST(FreeTransformXvfb, ACornerHandleDragDoublesTheLayer) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("FreeTransformXvfbScenario", "ACornerHandleDragDoublesTheLayer");
}

} // namespace free_transform_xvfb_test
