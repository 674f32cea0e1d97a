// The paint bucket clicked with the server's real pointer inside a closed frame on a new picture, under the
// sdl presenter on an X server of the test's own (Xvfb): the inside turns the current colour, the frame and
// the paper round it stay, and the screen shows it. The screen is written as edit-ops/bucket_xvfb.png in the
// build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace paint_bucket_xvfb_test {

constexpr int kLeft = 100, kTop = 60, kRight = 220, kBottom = 180; // the frame's outer edges
constexpr uint32_t kRed = 0x00FF0000u;

size_t steps(canvas* c) {
    return c->undo_list.next == nullptr ? 0 : list_count(&c->undo_list);
}

TEST(PaintBucketXvfbScenario, DISABLED_AClickInsideAFrameFillsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> row(320);
    for (int16_t y = kTop; y < kBottom; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool on_frame = x >= kLeft && x < kRight && (y < kTop + 3 || y >= kBottom - 3 || x < kLeft + 3 || x >= kRight - 3);
            row[size_t(x)] = on_frame ? 0xFF000000u : 0xFFFFFFFFu;
        }
        slot_database(c->image_plane)->pb_put(y, 0, 320, row.data());
    }
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_paint_bucket);
    ASSERT_EQ(current_tool_kind, tool_kind_paint_bucket);
    set_bucket_tolerance(0);
    set_bucket_feather(0);
    set_bucket_antialias(0);
    set_primary_and_secondary_colors(kRed, 0);

    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    const size_t before = steps(c);
    x.click(left + 160, top + 120);
    ASSERT_TRUE(program_scenario::run_until(state, [&] { return steps(c) != before; }, 400)) << "the click filled";
    auto colour = [&](int h, int v) {
        uint32_t p = 0;
        slot_database(c->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
        return p & 0xFFFFFFu;
    };
    EXPECT_EQ(colour(160, 120), kRed);
    EXPECT_EQ(colour(kLeft + 3, kTop + 3), kRed);
    EXPECT_EQ(colour(kRight - 4, kBottom - 4), kRed);
    EXPECT_EQ(colour(kLeft + 1, 120), 0u) << "the frame stays";
    EXPECT_EQ(colour(kLeft - 1, 120), 0xFFFFFFu) << "the paper outside stays";

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/edit-ops");
    EXPECT_TRUE(shot.write("edit-ops/bucket_xvfb.png"));
    EXPECT_EQ(shot.px[size_t(top + 120) * shot.width + size_t(left + 160)] & 0xFFFFFF, kRed) << "the screen shows it";
    EXPECT_EQ(shot.px[size_t(top + 120) * shot.width + size_t(left + kLeft - 10)] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PaintBucketXvfb, AClickInsideAFrameFillsIt) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PaintBucketXvfbScenario", "AClickInsideAFrameFillsIt");
}

} // namespace paint_bucket_xvfb_test
