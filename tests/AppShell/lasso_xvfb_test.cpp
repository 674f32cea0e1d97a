// Under an X server of its own (Xvfb), the program with the sdl presenter takes a real click on the
// toolbox's lasso and a real drag around a circle in the document: the drag becomes a curved selection
// whose inside is selected and whose outside is not, no shape is left in the document, the marquee runs
// along the curve on the screen, and one undo takes the selection away. The screen is written to
// shapes/lasso_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Selections/clipboard_sync.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::start_shell;

// The toolbox's lasso button in the default layout of a 1280 x 800 screen.
constexpr int kLassoButtonX = 21, kLassoButtonY = 198;

TEST(LassoXvfb, DISABLED_ADragWithTheToolboxLassoMakesACurvedSelection) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    // A circle of radius 60 about picture point (160, 120).
    std::vector<std::pair<int, int>> path;
    for (int i = 0; i <= 72; ++i) {
        const double a = 2 * 3.14159265358979 * i / 72;
        path.emplace_back(left + 160 + int(std::lround(60 * std::cos(a))), top + 120 + int(std::lround(60 * std::sin(a))));
    }

    std::atomic<bool> busy{true}, lasso_in_hand{false};
    std::string why;
    x_screen::screen shot;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (!x.ok()) {
            why = "no connection to the X server for its test extension";
            busy = false;
            return;
        }
        x.click(kLassoButtonX, kLassoButtonY);
        for (int i = 0; i < 200 && !lasso_in_hand.load(); ++i)
            pause();
        if (!lasso_in_hand.load()) {
            why = "the toolbox's lasso button did not put the lasso in hand";
            busy = false;
            return;
        }
        x_input::pause_ms(200);
        x.move(path.front().first, path.front().second);
        x_input::pause_ms(50);
        x.press();
        for (const auto& p : path) {
            x.move(p.first, p.second);
            x_input::pause_ms(15);
        }
        x.release();
        x_input::pause_ms(400);
        shot.grab_settled(pause);
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
        if (current_tool_kind == tool_kind_lasso) lasso_in_hand = true;
    }
    input.join();
    ASSERT_TRUE(why.empty()) << why;
    program_scenario::run_passes(state, 10);

    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/lasso_xvfb.png"));
    ASSERT_TRUE(canvas_has_selection(c)) << "the drag made a selection";
    auto selected = [&](int x, int y) {
        uint32_t v = 0;
        slot_database(c->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return (v >> 24) == 0;
    };
    EXPECT_TRUE(selected(160, 120)) << "the circle's middle";
    EXPECT_TRUE(selected(160, 65)) << "inside its top";
    EXPECT_FALSE(selected(160, 50)) << "above it";
    EXPECT_FALSE(selected(300, 120)) << "beside it";
    EXPECT_TRUE(list_is_empty(&c->children)) << "no shape is left in the document";
    // The marquee runs along the curve: some of its pixels on the screen are not the paper's white.
    int marked = 0;
    for (const auto& p : path)
        for (int d = -1; d <= 1; ++d)
            if ((shot.px[size_t(p.second + d) * shot.width + size_t(p.first)] & 0xFFFFFF) != 0xFFFFFFu) ++marked;
    EXPECT_GT(marked, 20) << "the marquee shows on the screen";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_FALSE(canvas_has_selection(c)) << "one undo takes the selection away";
}

TEST(LassoXvfb, ADragWithTheToolboxLassoMakesACurvedSelection) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("LassoXvfb", "ADragWithTheToolboxLassoMakesACurvedSelection");
}

} // namespace
