// Under an X server of its own (Xvfb), the program with the sdl presenter takes a rectangle dragged with the
// real pointer over the picture with the rectangle selection tool: the dragged pixels become the selection
// and its ants show on the screen around them. The screen is written to selections/rectangle_drag_xvfb.png
// in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_marquee.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

TEST(SelectionToolsXvfb, DISABLED_ARectangleDraggedWithThePointerIsSelectedWithItsAnts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    auto* window = static_cast<WindowPtr>(c->window);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_rectangular_selection);
    ASSERT_EQ(current_tool_kind, tool_kind_rectangular_selection);

    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(window, window_bounds_content, &content);
    const Rect& pic = c->picture_window_rect;
    const int left = content.left + pic.left, top = content.top + pic.top;
    x.drag(left + 40, top + 30, left + 200, top + 150, 12);
    ASSERT_TRUE(run_until(state, [&] { return canvas_has_selection(c); }, 400)) << "the drag made a selection";
    auto selected = [&](int h, int v) {
        uint32_t p = 0;
        slot_database(c->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
        return (p >> 24) == 0;
    };
    EXPECT_TRUE(selected(120, 90));
    EXPECT_TRUE(selected(40, 30));
    EXPECT_TRUE(selected(200, 150)) << "the pixel under the pointer at the release";
    EXPECT_FALSE(selected(39, 90));
    EXPECT_FALSE(selected(120, 151));
    EXPECT_EQ(c->selection_is_rect, 1);

    ASSERT_TRUE(run_until(state, [&] { return marquee_valid != 0; }, 400)) << "the ants were drawn";
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/selections");
    EXPECT_TRUE(shot.write("selections/rectangle_drag_xvfb.png"));
    // The ants lie on the rectangle's top edge, the paper inside stays white.
    int dark_on_edge = 0;
    for (int h = left + 45; h < left + 195; ++h)
        if ((shot.px[size_t(top + 30) * shot.width + h] & 0xFFFFFF) != 0xFFFFFF) ++dark_on_edge;
    EXPECT_GT(dark_on_edge, 30) << "the marquee shows on the screen";
    EXPECT_EQ(shot.px[size_t(top + 90) * shot.width + left + 120] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(SelectionToolsXvfb, ARectangleDraggedWithThePointerIsSelectedWithItsAnts) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SelectionToolsXvfb", "ARectangleDraggedWithThePointerIsSelectedWithItsAnts");
}

} // namespace
