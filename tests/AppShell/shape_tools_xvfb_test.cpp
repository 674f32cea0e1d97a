// Under an X server of its own (Xvfb), the program with the sdl presenter takes the real pointer's press on
// a shape's anchor with the control point tool (kind 17): the anchor is picked alone and dragged with its
// handles to the release point, the window showing the shape's path with its anchors while the tool is in
// hand and its fill following the moved path. The screen is written to shapes/anchor_drag_xvfb.png in the build folder. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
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

TEST(ShapeToolsXvfb, DISABLED_AnAnchorDraggedWithTheControlPointToolMovesWithItsHandles) {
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
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{150, 40, 220, 140}, 0));
    auto* rectangle = as_shape(as_layer(c->children.next));
    ASSERT_EQ(rectangle->kind, picture_kind_shape);
    select_tool(tool_kind_shape_selection);
    ASSERT_EQ(current_tool_kind, tool_kind_shape_selection);
    program_scenario::run_passes(state, 10);

    // The anchor at (200, 140), the rectangle's bottom-right corner.
    int corner = -1;
    for (int i = 0; i < rectangle->point_count; ++i)
        if (shape_points(rectangle)[i].anchor == (FixedPoint{200 << 16, 140 << 16})) corner = i;
    ASSERT_GE(corner, 0);
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    x.drag(left + 200, top + 140, left + 250, top + 180, 12);
    const path_point& p = shape_points(rectangle)[corner];
    ASSERT_TRUE(run_until(state, [&] { return p.anchor != FixedPoint{200 << 16, 140 << 16}; }, 400))
        << "the drag moved the anchor";
    EXPECT_EQ(p.anchor, (FixedPoint{250 << 16, 180 << 16})) << "to the release point";
    EXPECT_EQ(p.control1, p.anchor) << "its handle with it";
    EXPECT_NE(p.flags & path_point_selected, 0u);
    for (int i = 0; i < rectangle->point_count; ++i) {
        if (i == corner) continue;
        EXPECT_EQ(shape_points(rectangle)[i].flags & path_point_selected, 0u) << "picked alone";
    }
    EXPECT_EQ(rectangle->selected, 1);
    EXPECT_GE(rectangle->bounds.right, 250) << "the bounds follow";

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/anchor_drag_xvfb.png"));
    // The selected anchor's square sits at the release point.
    EXPECT_NE(shot.px[size_t(top + 180) * shot.width + left + 250] & 0xFFFFFF, 0xFFFFFFu)
        << "the moved anchor shows on the screen";
    // The fill follows the path: painted where the corner went, outside the rectangle it was.
    EXPECT_EQ(shot.px[size_t(top + 130) * shot.width + left + 215] & 0xFFFFFF,
              shot.px[size_t(top + 90) * shot.width + left + 130] & 0xFFFFFF)
        << "the moved part of the shape is filled like the rest";
    EXPECT_NE(shot.px[size_t(top + 130) * shot.width + left + 215] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ShapeToolsXvfb, AnAnchorDraggedWithTheControlPointToolMovesWithItsHandles) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShapeToolsXvfb", "AnAnchorDraggedWithTheControlPointToolMovesWithItsHandles");
}

// The control point tool takes a real press inside a curved segment of an ellipse as a drag of the curve:
// its two anchors stay, the curve passes through the release point and the fill follows it. The screen is
// written to shapes/curve_drag_xvfb.png in the build folder.
TEST(ShapeToolsXvfb, DISABLED_ACurveDraggedWithTheControlPointToolFollowsThePointer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{40, 40, 160, 200}, 0));
    auto* ellipse = as_shape(as_layer(c->children.next));
    ASSERT_EQ(ellipse->kind, picture_kind_shape);
    select_tool(tool_kind_shape_selection);
    program_scenario::run_passes(state, 10);

    // The middle of segment 0 (the quarter from the bottom to the right side), in whole pixels.
    const path_point a = shape_points(ellipse)[0], b = shape_points(ellipse)[1];
    auto mid = [](Fixed p0, Fixed p1, Fixed p2, Fixed p3) {
        return int(std::lround((p0 + 3.0 * p1 + 3.0 * p2 + p3) / 8.0 / 65536.0));
    };
    const int mh = mid(a.anchor.h, a.control1.h, a.control2.h, b.anchor.h);
    const int mv = mid(a.anchor.v, a.control1.v, a.control2.v, b.anchor.v);
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const int left = content.left + c->picture_window_rect.left, top = content.top + c->picture_window_rect.top;
    x.drag(left + mh, top + mv, left + mh + 24, top + mv + 24, 12);
    ASSERT_TRUE(run_until(state, [&] { return !(shape_points(ellipse)[0].control1 == a.control1); }, 400))
        << "the drag reshaped the segment";
    program_scenario::run_passes(state, 10);
    const path_point& p = shape_points(ellipse)[0];
    EXPECT_EQ(p.anchor, a.anchor) << "the anchors stay";
    EXPECT_EQ(shape_points(ellipse)[1].anchor, b.anchor);
    const int nh = mid(p.anchor.h, p.control1.h, p.control2.h, b.anchor.h);
    const int nv = mid(p.anchor.v, p.control1.v, p.control2.v, b.anchor.v);
    EXPECT_GT(nh, mh + 12) << "the curve went out toward the pointer";
    EXPECT_GT(nv, mv + 12);

    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/shapes");
    EXPECT_TRUE(shot.write("shapes/curve_drag_xvfb.png"));
    // Between the old curve and the new one the shape is now filled like its middle.
    const uint32_t inside = shot.px[size_t(top + 100) * shot.width + left + 120] & 0xFFFFFF;
    EXPECT_NE(inside, 0xFFFFFFu);
    EXPECT_EQ(shot.px[size_t(top + mv + 8) * shot.width + left + mh + 8] & 0xFFFFFF, inside)
        << "the fill follows the dragged curve";
}

TEST(ShapeToolsXvfb, ACurveDraggedWithTheControlPointToolFollowsThePointer) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShapeToolsXvfb", "ACurveDraggedWithTheControlPointToolFollowsThePointer");
}

} // namespace
