// Under an X server of its own (Xvfb), the program with the sdl presenter takes real X input on shapes:
// with the layer adjuster, a press on the lower right handle of a selected shape's frame scales the shape
// about its upper left corner; Shapes > Duplicate Shape on the menu bar puts a copy after it, current and
// selected instead of it; with the control point tool a shown handle of an ellipse's anchor is dragged and
// the drag is recorded as a control_point_wing_change. The screen is written as shapes/shape_edit_xvfb.png
// in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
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
#include "Scripts/script_session.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/stored_scripts.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace shape_edit_xvfb_test {

using program_scenario::run_until;

int shape_count(canvas* c) {
    int n = 0;
    for (list_node* l = c->children.next; l != &c->children; l = l->next)
        n += reinterpret_cast<layer_header*>(l)->kind == picture_kind_shape ? 1 : 0;
    return n;
}

TEST(ShapeEditXvfbScenario, DISABLED_FrameScaleDuplicateAndHandleDrag) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{40, 40, 120, 140}, 0));
    auto* rectangle = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(rectangle->kind, picture_kind_shape);
    ASSERT_EQ(rectangle->selected, 1);
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;

    // The layer adjuster scales the shape by its frame's lower right handle.
    select_tool(tool_kind_layer_adjuster);
    program_scenario::run_passes(state, 10);
    x.drag(left + 140, top + 120, left + 180, top + 150, 12);
    ASSERT_TRUE(run_until(state, [&] { return rectangle->bounds.right >= 178; }, 400)) << "the frame handle scaled it";
    EXPECT_NEAR(rectangle->bounds.bottom, 150, 2);
    EXPECT_NEAR(rectangle->bounds.left, 40, 1) << "about the opposite corner";
    EXPECT_NEAR(rectangle->bounds.top, 40, 1);

    // Shapes > Duplicate Shape.
    std::string why;
    std::atomic<bool> busy{true};
    bool chosen = false;
    std::thread input([&] {
        chosen = menu_on_screen::choose(x, bar, "Shapes", "Duplicate Shape", [] { x_input::pause_ms(20); }, &why);
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(run_until(state, [&] { return shape_count(c) == 2; }, 400)) << "a copy was made";
    auto* copy = as_shape(static_cast<layer_header*>(c->current_layer));
    EXPECT_NE(copy, rectangle) << "the copy is current";
    EXPECT_EQ(copy->selected, 1);
    EXPECT_EQ(rectangle->selected, 0);
    EXPECT_EQ(reinterpret_cast<list_node*>(static_cast<layer_header*>(rectangle))->next,
              reinterpret_cast<list_node*>(static_cast<layer_header*>(copy)))
        << "right after the shape";

    // The control point tool: a press on an ellipse's anchor shows its handles, a drag of one records it.
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{60, 200, 180, 300}, 0));
    auto* ellipse = as_shape(static_cast<layer_header*>(c->current_layer));
    select_tool(tool_kind_shape_selection);
    program_scenario::run_passes(state, 10);
    const path_point a = shape_points(ellipse)[0];
    const int ah = a.anchor.h >> 16, av = a.anchor.v >> 16;
    x.click(left + ah, top + av);
    ASSERT_TRUE(run_until(state, [&] { return (shape_points(ellipse)[0].flags & path_point_handles_shown) != 0; }, 400))
        << "the click showed the anchor's handles";
    const int hh = a.control1.h >> 16, hv = a.control1.v >> 16;
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    recorder->flags |= session_active_recorder;
    const int16_t id = recorder->next_id;
    x.drag(left + hh, top + hv, left + hh + 20, top + hv + 16, 12);
    ASSERT_TRUE(run_until(state, [&] { return !(shape_points(ellipse)[0].control1 == a.control1); }, 400))
        << "the drag moved the handle";
    program_scenario::run_passes(state, 10);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(shape_points(ellipse)[0].control1, (FixedPoint{(hh + 20) << 16, (hv + 16) << 16}));
    EXPECT_EQ(shape_points(ellipse)[0].anchor, a.anchor) << "the anchor stays";
    // The handle was pressed where it showed, in whole window pixels: the offset runs from where it was.
    char line[128];
    std::snprintf(line, sizeof line, "control_point_wing_change delta_x %8.5f delta_y %8.5f corner 0 preserve 1",
                  (((hh + 20) << 16) - a.control1.h) / 65536.0, (((hv + 16) << 16) - a.control1.v) / 65536.0);
    EXPECT_NE(stored_scripts::printed(id).find(line), std::string::npos) << stored_scripts::printed(id);

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/shape_edit_xvfb.png"));
}

TEST(ShapeEditXvfb, FrameScaleDuplicateAndHandleDrag) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShapeEditXvfbScenario", "FrameScaleDuplicateAndHandleDrag");
}

} // namespace shape_edit_xvfb_test
