// Return in a document window of the started program, driven by input injected into the headless
// presenter: with a brush in the straight-line style, the first click shows the marker at its anchor and
// Return then ends the stroke from the key, erasing the marker and forgetting the anchor; Return while the
// style is freehand, or once a painted side has taken the marker away, leaves the anchor alone.
#include <gtest/gtest.h>

#include "AppShell/brush_engine_options.h"
#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Strokes/straight_line.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;

bool settle(event_loop_state& state) {
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

void click(Point local) {
    const Point o = port_global_origin(current_document_window);
    const int x = o.h + local.h, y = o.v + local.v;
    display::inject_mouse_move(x, y, 0, 0);
    display::inject_mouse_down(x, y, display::button_left, 0);
    display::inject_mouse_up(x, y, display::button_left, 0);
}

void press_return() {
    display::inject_key_down(VK_RETURN, '\r', 0);
    display::inject_key_up(VK_RETURN, 0);
}

TEST(StrokeKeyProgram, DISABLED_ReturnEndsAStraightLineOnlyWhileItsMarkerShows) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(create_new_document(300, 200, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    ASSERT_NE(current_canvas, nullptr);
    settle(state);
    const Rect& r = current_canvas->picture_window_rect;
    const Point centre{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
    current_tool_kind = tool_kind_brush;
    brush_draw_style = 0;
    // Without a current layer a Return that the stroke does not take opens no layer attributes.
    set_current_layer(current_canvas, nullptr);

    // The first click sets the anchor and shows the marker; Return ends the stroke.
    click(centre);
    ASSERT_TRUE(run_until(state, [] { return straight_line.marker_shown != 0; }));
    press_return();
    ASSERT_TRUE(run_until(state, [] { return straight_line.anchor_set == 0; }));
    EXPECT_EQ(straight_line.marker_shown, 0);

    // With the marker shown but the style freehand, Return does not end it.
    click(centre);
    ASSERT_TRUE(run_until(state, [] { return straight_line.marker_shown != 0; }));
    brush_draw_style = 1;
    press_return();
    program_scenario::run_passes(state, 20); // the injected key has been handled
    EXPECT_EQ(straight_line.marker_shown, 1);
    EXPECT_EQ(straight_line.anchor_set, 1);

    // A second click paints a side and takes the marker away: Return no longer reaches the stroke.
    brush_draw_style = 0;
    click(Point{int16_t(centre.v + 30), int16_t(centre.h + 40)});
    ASSERT_TRUE(run_until(state, [] { return straight_line.marker_shown == 0; }));
    press_return();
    program_scenario::run_passes(state, 20); // the injected key has been handled
    EXPECT_EQ(straight_line.anchor_set, 1);
}

TEST(StrokeKeyProgram, ReturnEndsAStraightLineOnlyWhileItsMarkerShows) {
    program_scenario::run("StrokeKeyProgram", "ReturnEndsAStraightLineOnlyWhileItsMarkerShows");
}

} // namespace
