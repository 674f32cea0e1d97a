// Under an X server of its own (Xvfb), the program with the sdl presenter shows the shape page of the
// property bar for a selected rectangle. Real presses on the labels of its "Stroke" and "Fill" check boxes
// (beside their marks) stroke the shape and take its fill away; the screen is written to
// shapes/shape_page_xvfb.png. The point tools taken from the page press on the rectangle: Add Point puts an
// anchor on the edge pressed, Remove Point takes the corner pressed away, the scissors open the path at the
// corner pressed; the screen is written to shapes/point_tools_xvfb.png. Both pictures are in the build
// folder. Skipped, with the reason, without Xvfb or an SDL window.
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

// The program on its X server with a document holding a selected rectangle shape, the shape selection
// tool in hand: the rectangle, or null when there is no X server or SDL window (*skip says why).
shape_layer* rectangle_on_the_shape_page(event_loop_state& state, std::string* skip) {
    if (!std::getenv("DISPLAY")) {
        *skip = "no X server";
        return nullptr;
    }
    sdl_run::prepare(120);
    EXPECT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") {
        *skip = "SDL opened no window on the server";
        return nullptr;
    }
    EXPECT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    program_scenario::run_passes(state, 30);
    EXPECT_TRUE(make_shape(kShapeTypeRectangle, Rect{40, 60, 140, 200}, 0));
    auto* rectangle = as_shape(as_layer(c->children.next));
    EXPECT_EQ(rectangle->kind, picture_kind_shape);
    select_tool(tool_kind_shape_selection);
    program_scenario::run_passes(state, 10);
    return rectangle;
}

void write_screen(event_loop_state& state, const char* name) {
    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write(name));
}

TEST(PointToolsXvfb, DISABLED_TheShapePagesCheckBoxLabelsToggleTheShapesStrokeAndFill) {
    event_loop_state state{};
    std::string skip;
    shape_layer* rectangle = rectangle_on_the_shape_page(state, &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(rectangle->flags & shape_flag_filled, 0u) << "a new shape is filled";
    ASSERT_EQ(rectangle->flags & shape_flag_stroked, 0u) << "and not stroked";
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    // A press on the middle of the label, right of the 13-pixel mark and the room after it.
    auto press_label = [&](const char* name) {
        palette_obj* box = bar_button(name);
        ASSERT_NE(box, nullptr) << name;
        const Point bar = port_global_origin(box->palette->window);
        x.click(bar.h + (box->bounds.left + 17 + box->bounds.right) / 2,
                bar.v + (box->bounds.top + box->bounds.bottom) / 2);
    };
    ASSERT_NO_FATAL_FAILURE(press_label("Stroke"));
    EXPECT_TRUE(run_until(state, [&] { return (rectangle->flags & shape_flag_stroked) != 0; }, 400))
        << "a press on the Stroke label strokes the shape";
    ASSERT_NO_FATAL_FAILURE(press_label("Fill"));
    EXPECT_TRUE(run_until(state, [&] { return (rectangle->flags & shape_flag_filled) == 0; }, 400))
        << "a press on the Fill label takes its fill away";
    write_screen(state, "shapes/shape_page_xvfb.png");
}

TEST(PointToolsXvfb, DISABLED_ThePointToolsAddRemoveAndCutWhereTheyArePressed) {
    event_loop_state state{};
    std::string skip;
    shape_layer* rectangle = rectangle_on_the_shape_page(state, &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_NE(rectangle, nullptr);
    canvas* c = current_canvas;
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

    write_screen(state, "shapes/point_tools_xvfb.png");
}

TEST(PointToolsXvfb, TheShapePagesCheckBoxLabelsToggleTheShapesStrokeAndFill) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PointToolsXvfb", "TheShapePagesCheckBoxLabelsToggleTheShapesStrokeAndFill");
}

TEST(PointToolsXvfb, ThePointToolsAddRemoveAndCutWhereTheyArePressed) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PointToolsXvfb", "ThePointToolsAddRemoveAndCutWhereTheyArePressed");
}

} // namespace
