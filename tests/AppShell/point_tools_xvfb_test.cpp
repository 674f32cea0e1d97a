// Under an X server of its own (Xvfb), the program with the sdl presenter takes the point tools from the
// shape page of the property bar and real presses with them on a rectangle: Add Point puts an anchor on the
// edge pressed, Remove Point takes the corner pressed away, the scissors open the path at the corner
// pressed. The screen is written to shapes/point_tools_xvfb.png in the build folder. Skipped, with the
// reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// The property bar's button of that name on the page showing, or null.
palette_obj* bar_button(const char* name) {
    palette_record* bar = palette_by_id(3);
    if (bar == nullptr || bar->current_state == nullptr) return nullptr;
    for (palette_obj* o : bar->current_state->objects)
        if (std::string(reinterpret_cast<const char*>(o->name + 1), o->name[0]) == name) return o;
    return nullptr;
}

TEST(PointToolsXvfb, DISABLED_ThePointToolsAddRemoveAndCutWhereTheyArePressed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{40, 60, 140, 200}, 0));
    auto* rectangle = as_shape(as_layer(c->children.next));
    ASSERT_EQ(rectangle->kind, picture_kind_shape);
    select_tool(tool_kind_shape_selection);
    program_scenario::run_passes(state, 10);

    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    // Each button of the shape page, pressed with the real pointer, puts its tool in hand.
    auto choose = [&](const char* name, int16_t kind) {
        palette_obj* button = bar_button(name);
        ASSERT_NE(button, nullptr) << name;
        const Point bar = port_global_origin(button->palette->window);
        x.click(bar.h + (button->bounds.left + button->bounds.right) / 2,
                bar.v + (button->bounds.top + button->bounds.bottom) / 2);
        ASSERT_TRUE(run_until(state, [&] { return current_tool_kind == kind; }, 400)) << name;
        program_scenario::run_passes(state, 5);
    };
    ASSERT_NO_FATAL_FAILURE(choose("Add Point", tool_kind_add_point));
    x.click(left + 130, top + 40); // the middle of the top edge
    ASSERT_TRUE(run_until(state, [&] { return rectangle->point_count == 5; }, 400)) << "an anchor was added";
    bool added = false;
    for (int i = 0; i < rectangle->point_count; ++i)
        added = added || shape_points(rectangle)[i].anchor == (FixedPoint{130 << 16, 40 << 16});
    EXPECT_TRUE(added) << "where the edge was pressed";

    ASSERT_NO_FATAL_FAILURE(choose("Remove Point", tool_kind_remove_point));
    x.click(left + 60, top + 140); // the bottom-left corner
    ASSERT_TRUE(run_until(state, [&] { return rectangle->point_count == 4; }, 400)) << "the corner was removed";
    for (int i = 0; i < rectangle->point_count; ++i)
        EXPECT_FALSE(shape_points(rectangle)[i].anchor == (FixedPoint{60 << 16, 140 << 16}));

    ASSERT_NO_FATAL_FAILURE(choose("Scissors", tool_kind_scissors));
    x.click(left + 200, top + 140); // the bottom-right corner
    ASSERT_TRUE(run_until(state, [&] { return shape_is_open(rectangle); }, 400)) << "the path was cut";
    EXPECT_EQ(rectangle->point_count, 5) << "opened at the corner, which it now starts and ends with";
    EXPECT_EQ(shape_points(rectangle)[0].anchor, (FixedPoint{200 << 16, 140 << 16}));

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/point_tools_xvfb.png"));
}

TEST(PointToolsXvfb, ThePointToolsAddRemoveAndCutWhereTheyArePressed) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PointToolsXvfb", "ThePointToolsAddRemoveAndCutWhereTheyArePressed");
}

} // namespace
