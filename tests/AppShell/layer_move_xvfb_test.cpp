// Under an X server of its own (Xvfb), the program with the sdl presenter takes real X input on a shape
// moved whole: a rectangular selection made into a shape with Select > Convert Selection to Shape, then
// dragged by its inside with the layer adjuster, carries its points with its frame and makes no new layer;
// the Right arrow key nudges it on by a pixel, and undo puts the nudge back. The screen is written as
// shapes/layer_move_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Selections/selection_commands.h"
#include "Shapes/shape_layer.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace layer_move_xvfb_test {

using program_scenario::run_until;

int layer_count(canvas* c) {
    int n = 0;
    for (list_node* l = c->children.next; l != &c->children; l = l->next) ++n;
    return n;
}

// The first anchor of the shape, in whole pixels.
Point anchor_of(shape_layer* s) {
    const path_point& p = shape_points(s)[0];
    return Point{static_cast<int16_t>(p.anchor.v >> 16), static_cast<int16_t>(p.anchor.h >> 16)};
}

TEST(LayerMoveXvfbScenario, DISABLED_ConvertedShapeDraggedNudgedAndUndone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 320, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    const Rect square{40, 60, 120, 160};
    ASSERT_TRUE(make_rectangle_selection(&square, 0, true));
    program_scenario::run_passes(state, 10);

    x_input::connection x;
    ASSERT_TRUE(x.ok());
    std::string why;
    std::atomic<bool> busy{true};
    bool chosen = false;
    std::thread input([&] {
        chosen = menu_on_screen::choose(x, bar, "Select", "Convert Selection to Shape", [] { x_input::pause_ms(20); },
                                        &why);
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(run_until(state, [&] { return layer_count(c) == 1; }, 400)) << "the selection became a shape";
    auto* shape = as_shape(as_layer(c->children.next));
    ASSERT_EQ(shape->kind, picture_kind_shape);
    ASSERT_EQ(current_tool_kind, tool_kind_layer_adjuster) << "the conversion hands over the layer adjuster";
    const Point start = anchor_of(shape);
    const Rect frame = shape->bounds;

    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    // A press inside the shape, well away from its frame's handles.
    x.drag(left + 100, top + 80, left + 130, top + 100, 12);
    ASSERT_TRUE(run_until(state, [&] { return anchor_of(shape).h == start.h + 30; }, 400))
        << "the drag carried the shape's points";
    EXPECT_EQ(anchor_of(shape).v, start.v + 20);
    EXPECT_EQ(shape->bounds.left, frame.left + 30) << "the frame goes with the points";
    EXPECT_EQ(shape->bounds.top, frame.top + 20);
    EXPECT_EQ(layer_count(c), 1) << "the drag made no new layer";

    x.key("Right");
    ASSERT_TRUE(run_until(state, [&] { return anchor_of(shape).h == start.h + 31; }, 400))
        << "the arrow key nudged the shape's points";
    program_scenario::run_passes(state, 10);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(anchor_of(shape).h, start.h + 30) << "undo puts the nudge back";
    EXPECT_EQ(shape->bounds.left, frame.left + 30);

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/layer_move_xvfb.png"));
}

TEST(LayerMoveXvfb, ConvertedShapeDraggedNudgedAndUndone) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("LayerMoveXvfbScenario", "ConvertedShapeDraggedNudgedAndUndone");
}

} // namespace layer_move_xvfb_test
