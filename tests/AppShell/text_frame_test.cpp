// Turning, scaling and slanting a text by the handles of its layer's bounds in a started program, with
// the text tool: a drag of the right middle handle to twice the width, with Control and Shift a corner
// handle turned by 30 degrees (45 in steps of 45), with Control the top middle handle slanted 10 pixels;
// each a change of the text's own parameters in one undo step, which the property bar's point size and
// angle follow while the handle is dragged; the handles go when another tool is taken. Once with input injected into the
// headless presenter, once under an X server of its own (Xvfb) with real pointer input, whose screen is
// written to text/frame_xvfb.png in the build folder (skipped, with the reason, without Xvfb or an SDL
// window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "support/current_text.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/recording_widget.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

constexpr uint16_t kControl = 0x100, kShift = 0x200;
constexpr double kPi = 3.14159265358979323846;

struct frame_road {
    std::function<void(int, int)> click;
    std::function<void(const std::string&)> type;
    // A drag with the modifier keys (event record bits) held from before the press to after the release.
    std::function<void(int, int, int, int, uint16_t)> drag;
};

void turn_scale_and_slant(event_loop_state& state, const frame_road& road, const std::function<void()>& shown) {
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    road.click(o.h + pic.left + 60, o.v + pic.top + 100);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; }));
    road.type("Hello");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hello"; })) << current_layer_text(c);
    text_block* b = as_text(static_cast<layer_header*>(c->current_layer))->block;
    const float size0 = b->point_size, ratio0 = b->ratio;
    ASSERT_FLOAT_EQ(ratio0, 0.5f);
    // Picture points at the view's zoom of 1 on the screen.
    auto screen_h = [&](double x) { return o.h + pic.left + static_cast<int>(std::floor(x)); };
    auto screen_v = [&](double y) { return o.v + pic.top + static_cast<int>(std::floor(y)); };

    // The right middle handle to twice the width: the horizontal half of the size doubles. The point size
    // slider shows the sizes on the way there, not only the last one once the button is up.
    {
        const Rect r = c->current_layer->bounds;
        const double mid = (r.top + r.bottom) * 0.5;
        const element_listener size_shown(kElementTextPointSize);
        road.drag(screen_h(r.right), screen_v(mid), screen_h(r.right + (r.right - r.left)), screen_v(mid), 0);
        ASSERT_TRUE(run_until(state, [&] { return std::fabs(b->point_size - 1.5f * size0) < 0.01f; }))
            << b->point_size;
        EXPECT_NEAR(b->ratio, 2.0 / 3.0, 1e-4);
        // The size is sent at each step, and once more by the layer controls after the release.
        const std::vector<int32_t>& sizes = size_shown.heard().values32;
        ASSERT_GE(sizes.size(), 2u);
        EXPECT_NEAR(sizes.back() / 65536.0, b->point_size, 1e-3);
        const widget_record& heard = size_shown.heard();
        const auto first = std::find(heard.calls.begin(), heard.calls.end(), "SetValue32");
        ASSERT_NE(first, heard.calls.end());
        EXPECT_TRUE(heard.redraw_flags[size_t(first - heard.calls.begin())]) << "drawn at once during the drag";
        if (shown) {
            ASSERT_NO_FATAL_FAILURE(shown());
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(b->point_size, size0);
        EXPECT_FLOAT_EQ(b->ratio, ratio0);
    }
    // The top left corner with Control turns about the bounds' centre; with Shift too, in steps of 45
    // degrees: 30 becomes 45.
    {
        const Rect r = c->current_layer->bounds;
        const double cx = (r.left + r.right) * 0.5, cy = (r.top + r.bottom) * 0.5;
        const double a0 = std::atan2(-(r.top - cy), r.left - cx), a1 = a0 + 30.0 * kPi / 180.0;
        const double reach = std::hypot(r.left - cx, r.top - cy);
        const element_listener angle_shown(kElementTextAngleIndicator);
        road.drag(screen_h(r.left), screen_v(r.top), screen_h(cx + reach * std::cos(a1)),
                  screen_v(cy - reach * std::sin(a1)), kControl | kShift);
        ASSERT_TRUE(run_until(state, [&] { return b->angle != 0.0f; }));
        EXPECT_NEAR(b->angle, kPi / 4.0, 1e-5);
        // The indicator follows the turn, and shows it once more after the release.
        const std::vector<std::string>& angles = angle_shown.heard().texts;
        ASSERT_GE(angles.size(), 2u);
        EXPECT_EQ(angles.back().rfind("45", 0), 0u) << angles.back();
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(b->angle, 0.0f);
    }
    // The top middle handle with Control, 10 pixels to the right: the slant of 10 over the height,
    // leaning the top to the right (a negative slant in picture space, whose y grows downwards).
    {
        const Rect r = c->current_layer->bounds;
        const double mid = (r.left + r.right) * 0.5;
        const int h0 = screen_h(mid);
        road.drag(h0, screen_v(r.top), h0 + 10, screen_v(r.top), kControl);
        ASSERT_TRUE(run_until(state, [&] { return b->slant != 0.0f; }));
        EXPECT_NEAR(b->slant, 10.0 / (r.top - r.bottom), 1e-4);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(b->slant, 0.0f);
    }
}

TEST(TextFrame, DISABLED_TurnScaleAndSlantWithInjectedInput) {
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    const frame_road road{
        [](int h, int v) { program_scenario::click_at(h, v); },
        [](const std::string& text) { dialog_input::type_text(text); },
        [&](int h0, int v0, int h1, int v1, uint16_t held) {
            const uint32_t keys = ((held & kShift) ? display::modifier_shift : 0u) |
                                  ((held & kControl) ? display::modifier_control : 0u);
            if (held & kShift) display::inject_key_down(VK_SHIFT, 0, keys);
            if (held & kControl) display::inject_key_down(VK_CONTROL, 0, keys);
            // The handle follows the mouse until the release, so the whole drag waits in the queue first.
            display::inject_mouse_move(h0, v0, 0, keys);
            display::inject_mouse_down(h0, v0, display::button_left, keys);
            display::inject_mouse_move(h1, v1, display::button_left, keys);
            display::inject_mouse_up(h1, v1, display::button_left, keys);
            program_scenario::run_passes(state, 10);
            if (held & kControl) display::inject_key_up(VK_CONTROL, 0);
            if (held & kShift) display::inject_key_up(VK_SHIFT, 0);
            program_scenario::run_passes(state, 5);
        }};
    turn_scale_and_slant(state, road, nullptr);

    // The handles show under the text tool only: another tool takes them off the screen.
    canvas* c = current_canvas;
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    const Rect r = c->current_layer->bounds;
    auto handle_ring = [&] {
        program_scenario::run_passes(state, 5);
        win32_present();
        int w = 0, h = 0;
        const uint32_t* screen = display::frame(&w, &h);
        const int x = o.h + pic.left + r.right + 2, y = o.v + pic.top + r.bottom;
        return screen != nullptr && x < w && y < h && (screen[size_t(y) * w + x] & 0xFFFFFF) == 0x8080FF;
    };
    EXPECT_TRUE(handle_ring()) << "the bottom right handle under the text tool";
    select_tool(tool_kind_brush);
    EXPECT_FALSE(handle_ring()) << "no handle left behind";
}

TEST(TextFrame, TurnScaleAndSlantWithInjectedInput) {
    program_scenario::run("TextFrame", "TurnScaleAndSlantWithInjectedInput");
}

TEST(TextFrame, DISABLED_TurnScaleAndSlantUnderXvfb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    const frame_road road{[&](int h, int v) { x.click(h, v); },
                          [&](const std::string& text) { ASSERT_TRUE(x.type(text)); },
                          [&](int h0, int v0, int h1, int v1, uint16_t held) {
                              const unsigned modifiers = ((held & kShift) ? x_input::shift : x_input::none) |
                                                         ((held & kControl) ? x_input::control : x_input::none);
                              x.drag(h0, v0, h1, v1, 8, modifiers);
                          }};
    auto shown = [&] {
        program_scenario::run_passes(state, 10);
        x_screen::screen shot;
        win32_present();
        ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
        EXPECT_TRUE(shot.write("text/frame_xvfb.png"));
    };
    turn_scale_and_slant(state, road, shown);
}

TEST(TextFrame, TurnScaleAndSlantUnderXvfb) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextFrame", "TurnScaleAndSlantUnderXvfb");
}

} // namespace
