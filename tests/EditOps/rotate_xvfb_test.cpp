// Canvas > Rotate Canvas > Arbitrary... driven with real X input on the program's bar under the sdl
// presenter, on an X server of the test's own (Xvfb): 30 typed into the angle field, Return; the canvas
// takes the turned size with its content turned, and the screen shows it. Then Effects > Orientation > Rotate
// on a layer: the tool's outline dragged quickly by a corner a quarter turn clockwise, released with the
// last move, sets the angle to -90 and turns the layer. The screens are written as edit-ops/rotate_xvfb.png
// and edit-ops/rotate_tool_xvfb.png (the outline being dragged) in the build folder for a person to look at.
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/rotation_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace rotate_xvfb_test {

constexpr int16_t kRotateDialog = 42;
constexpr int kArbitraryIndex = 3; // the fourth item of Rotate Canvas
constexpr int kRotateRow = 0;      // the Orientation submenu's first item
constexpr int16_t kToolLeft = 60, kToolTop = 40, kToolWidth = 80, kToolHeight = 40;

TEST(RotateXvfbScenario, DISABLED_ThirtyDegreesTypedIntoTheDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    // A red band across the middle, so that the turn shows.
    std::vector<uint32_t> row(240, 0xFFFF0000u);
    for (int16_t y = 60; y < 100; ++y)
        slot_database(c->image_plane)->pb_put(y, 0, 240, row.data());
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);

    std::atomic<bool> shown{false};
    dialog_answers::when_shown(kRotateDialog, [&](WindowPtr) { shown = true; });
    std::atomic<bool> busy{true};
    std::string why;
    bool chosen = false;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose_submenu_item(x, bar, "Canvas", "Rotate Canvas", kArbitraryIndex, pause, &why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.type("30");
                x_input::pause_ms(200);
                x.key("Return");
            } else if (chosen) {
                why = "the Rotate dialog never showed";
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
    int32_t h = 0, w = 0;
    rotated_size(160, 240, 30, &h, &w);
    program_scenario::run_until(state, [&] { return c->width == w; }, 400);
    EXPECT_EQ(c->width, w);
    EXPECT_EQ(c->height, h);
    uint32_t centre = 0;
    slot_database(c->image_plane)->pb_get(int16_t(h / 2), int16_t(w / 2), 1, &centre);
    EXPECT_EQ(centre & 0xFFFFFF, 0xFF0000u) << "the band still crosses the middle";
    program_scenario::run_passes(state, 20);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/edit-ops");
    EXPECT_TRUE(shot.write("edit-ops/rotate_xvfb.png"));

    // Effects > Orientation > Rotate on a layer: the tool's outline is dragged by its top right corner a
    // quarter turn clockwise about its centre, which sets the angle to -90; OK turns the layer so.
    picture* layer = create_layer_in_rect(c, kToolLeft, kToolTop, kToolWidth, kToolHeight, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    std::vector<uint32_t> blue(kToolWidth, 0x002040E0u);
    for (int16_t y = 0; y < kToolHeight; ++y)
        slot_database(layer->image_plane)
            ->pb_put(int16_t(kToolTop + y - layer->origin_v), int16_t(kToolLeft - layer->origin_h), kToolWidth,
                     blue.data());
    layer->selected = 1;
    set_current_layer(c, layer);
    program_scenario::run_passes(state, 20);
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    // The outline's corner (right - 1, top) and where a quarter turn clockwise about the corners' mean
    // point takes it.
    const double ch = kToolLeft + (kToolWidth - 1) / 2.0, cv = kToolTop + (kToolHeight - 1) / 2.0;
    const double dh = kToolLeft + kToolWidth - 1 - ch, dv = kToolTop - cv;
    const auto on_screen = [&](double h, double v) {
        const Point w = map_picture_to_window(c, FixedPoint{Fixed(h * 65536), Fixed(v * 65536)});
        return Point{int16_t(content.top + w.v), int16_t(content.left + w.h)};
    };
    const Point from = on_screen(ch + dh, cv + dv), to = on_screen(ch - dv, cv + dh);
    std::atomic<bool> tool_shown{false};
    dialog_answers::when_shown(kRotateDialog, [&](WindowPtr) { tool_shown = true; });
    busy = true;
    chosen = false;
    x_screen::screen dragged;
    std::thread tool_input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose_submenu_item(x, bar, "Effects", "Orientation", kRotateRow, pause, &why);
            for (int i = 0; i < 300 && chosen && !tool_shown.load(); ++i)
                pause();
            if (tool_shown.load()) {
                x_input::pause_ms(200);
                // As a hand drags quickly: the moves right after the press, the release with the last move.
                x.move(from.h, from.v);
                x_input::pause_ms(100);
                x.press();
                for (int i = 1; i <= 16; ++i) {
                    if (i > 1) pause();
                    x.move(from.h + (to.h - from.h) * i / 16, from.v + (to.v - from.v) * i / 16);
                }
                x.release();
                x_input::pause_ms(300);
                dragged.grab_settled(pause);
                x.key("Return");
            } else if (chosen) {
                why = "the Rotate tool's dialog never showed";
            }
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
    tool_input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(tool_shown.load()) << why;
    EXPECT_TRUE(dragged.write("edit-ops/rotate_tool_xvfb.png"));
    program_scenario::run_until(state, [&] { return c->current_layer != layer; }, 400);
    EXPECT_NEAR(rotate_angle, -90.0f, 1.5f) << "a drag clockwise lowers the angle";
    ASSERT_NE(c->current_layer, nullptr);
    const Rect& turned = c->current_layer->bounds;
    EXPECT_NEAR(turned.right - turned.left, kToolHeight, 2) << "the layer turned a quarter";
    EXPECT_NEAR(turned.bottom - turned.top, kToolWidth, 2);
}

TEST(RotateXvfb, ThirtyDegreesTypedIntoTheDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("RotateXvfbScenario", "ThirtyDegreesTypedIntoTheDialog");
}

} // namespace rotate_xvfb_test
