// Shapes > Set Shape Attributes driven with real X input on the program's bar under the sdl presenter, on
// an X server of the test's own (Xvfb): on a selected rectangle shape, clicks on the round join and on
// the stroke check box, then Return; the shape keeps both. The screen with the dialog is written as
// shapes/attributes_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace shape_attributes_xvfb_test {

constexpr int16_t kShapeAttributesDialog = 305, kStrokeCheck = 4, kRoundJoin = 10;

TEST(ShapeAttributesXvfbScenario, DISABLED_RoundJoinAndStrokeClickedInTheDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{30, 40, 120, 200}, 0));
    shape_layer* shape = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(shape->kind, picture_kind_shape);
    const uint32_t stroked = shape->flags & shape_flag_stroked;
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);

    // Where the items lie on the screen, taken as the dialog shows (the input thread then clicks them).
    std::atomic<bool> shown{false};
    std::atomic<int> join_x{0}, join_y{0}, stroke_x{0}, stroke_y{0};
    dialog_answers::when_shown(kShapeAttributesDialog, [&](WindowPtr dialog) {
        const POINT j = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kRoundJoin));
        const POINT s = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kStrokeCheck));
        join_x = j.x;
        join_y = j.y;
        stroke_x = s.x;
        stroke_y = s.y;
        shown = true;
    });
    std::atomic<bool> busy{true};
    std::string why;
    bool chosen = false;
    x_screen::screen screen;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose(x, bar, "Shapes", "Set Shape Attributes", pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.click(join_x.load(), join_y.load());
                x_input::pause_ms(100);
                x.click(stroke_x.load(), stroke_y.load());
                x_input::pause_ms(200);
                screen.grab_settled(pause);
                x.key("Return");
            } else if (chosen) {
                why = "the Shape Attributes dialog never showed";
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(shown.load()) << why;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/shapes").c_str(), 0755);
    EXPECT_TRUE(screen.write("shapes/attributes_xvfb.png"));
    for (int i = 0; i < 200 && (shape->cap_join >> 4) != 1; ++i)
        run_event_loop_pass(&state);
    EXPECT_EQ(shape->cap_join >> 4, 1) << "the round join was kept";
    EXPECT_EQ(shape->flags & shape_flag_stroked, stroked ^ shape_flag_stroked) << "the stroke was toggled";
}

TEST(ShapeAttributesXvfb, RoundJoinAndStrokeClickedInTheDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShapeAttributesXvfbScenario", "RoundJoinAndStrokeClickedInTheDialog");
}

} // namespace shape_attributes_xvfb_test
