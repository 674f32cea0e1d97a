// Shapes > Blend driven with real X input on the program's bar under the sdl presenter, on an X server of
// the test's own (Xvfb): two selected rectangle shapes of two colours, the Blend dialog answered with 5
// steps typed and the eased spacing clicked, then OK; a group of five in-between shapes lies between the
// two. The screen with the blend is written as shapes/blend_xvfb.png in the build folder for a person to
// look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_blend.h"
#include "Shapes/shape_layer.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace blend_xvfb_test {

constexpr int16_t kBlendDialog = 317, kEaseBothRadio = 11, kOkButton = 1;

int layer_count(canvas* c) {
    int n = 0;
    for (list_node* l = c->children.next; l != &c->children; l = l->next) ++n;
    return n;
}

TEST(BlendXvfbScenario, DISABLED_TwoShapesBlendedFromTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 320, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{20, 20, 60, 60}, 0));
    shape_layer* a = as_shape(as_layer(c->children.prev));
    a->fill_color = 0x00C02020;
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{140, 200, 220, 300}, 0));
    shape_layer* b = as_shape(as_layer(c->children.prev));
    b->fill_color = 0x002040C0;
    a->selected = b->selected = 1;
    ASSERT_EQ(blend_menu_state(), 0);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);

    std::atomic<bool> shown{false}, blended{false};
    std::atomic<int> ease_x{0}, ease_y{0}, ok_x{0}, ok_y{0};
    dialog_answers::when_shown(kBlendDialog, [&](WindowPtr dialog) {
        const POINT e = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kEaseBothRadio));
        const POINT o = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kOkButton));
        ease_x = e.x;
        ease_y = e.y;
        ok_x = o.x;
        ok_y = o.y;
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
            chosen = menu_on_screen::choose(x, bar, "Shapes", "Blend", pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                // The steps field holds the focus with its text selected: typing replaces it.
                x.type("5");
                x_input::pause_ms(100);
                x.click(ease_x.load(), ease_y.load());
                x_input::pause_ms(100);
                x.click(ok_x.load(), ok_y.load());
                for (int i = 0; i < 300 && !blended.load(); ++i)
                    pause();
                x_input::pause_ms(200);
                screen.grab_settled(pause);
            } else if (chosen) {
                why = "the Blend dialog never showed";
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (layer_count(c) == 3) blended = true;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(shown.load()) << why;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/shapes").c_str(), 0755);
    EXPECT_TRUE(screen.write("shapes/blend_xvfb.png"));
    ASSERT_EQ(layer_count(c), 3) << "a blend group between the two shapes";
    layer_header* group = as_layer(c->children.next->next);
    ASSERT_EQ(group->kind, picture_kind_group);
    list_node* steps = layer_children(group);
    int n = 0;
    for (list_node* s = steps->next; s != steps; s = s->next) ++n;
    EXPECT_EQ(n, 5) << "the steps typed in the dialog";
    EXPECT_EQ(blend_settings.ramp_kind, 4) << "the spacing clicked in the dialog";
}

TEST(BlendXvfb, TwoShapesBlendedFromTheMenu) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("BlendXvfbScenario", "TwoShapesBlendedFromTheMenu");
}

} // namespace blend_xvfb_test
