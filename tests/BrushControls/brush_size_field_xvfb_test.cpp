// The brush size on the brush page of the property bar in a started program under an X server of its own
// (Xvfb), with the server's real pointer and keys: a size typed into the slider's box is the diameter the
// box shows again and the width of a stroke painted next; a size dragged with the slider keeps its value
// when Return takes the keyboard from the box, and the drag records one token, when it is let go. The
// screen is written to brushes/size_field_xvfb.png in the build folder. Skipped, with the reason, without
// Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "BrushControls/brush_size_opacity.h"
#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/layer_script_support.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kPropertyBarId = 3;
constexpr uint32_t kPaper = 0xFFFFFF;

// The diameter the size slider stands for.
double shown_diameter() {
    return 2.0 * std::exp(shown_size / 65536.0);
}

// The property bar's size slider (the brush controls palette has one of its own).
slider_object* property_bar_size_slider() {
    palette_record* bar = palette_by_id(kPropertyBarId);
    if (!bar) return nullptr;
    for (palette_state* state : bar->states)
        for (palette_obj* w : state->objects)
            if (w->kind == palette_kind_slider && pstring_text(w->element_name) == "Brush Size")
                return static_cast<slider_object*>(w);
    return nullptr;
}

// The widest run of paint down the canvas at column x: the stroke's width there.
int painted_height(canvas* c, int16_t x) {
    int first = -1, last = -1;
    for (int16_t y = 0; y < c->height; ++y)
        if ((get_picture_pixel_wrapped(c, x, y) & 0xFFFFFF) != kPaper) {
            if (first < 0) first = y;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

// The size tokens (long value, slot 105) of a recording; each token starts with its opcode, slot and
// length, big-endian.
int size_tokens(const std::vector<uint8_t>& bytes) {
    int n = 0;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t length = uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                                uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
        if (length < 8) break;
        if (bytes[at + 1] == 5 && bytes[at + 3] == 105) ++n;
        at += length;
    }
    return n;
}

// Moves the server's pointer on a thread of its own while the program's loop runs, as a hand does while
// the program paints or tracks a slider; false when the hand could not reach the server.
bool with_hand(event_loop_state& state, const std::function<void(x_input::connection&)>& moves) {
    std::atomic<bool> busy{true};
    bool reached = true;
    std::thread hand([&] {
        x_input::connection x;
        if (x.ok()) {
            moves(x);
            x_input::pause_ms(300);
        } else {
            reached = false;
        }
        busy = false;
    });
    sdl_run::run_while(state, busy);
    hand.join();
    return reached;
}

// A press, a pause, slow moves and a release, as a person drags.
void slow_drag(x_input::connection& x, int h0, int v0, int h1, int v1) {
    x.move(h0, v0);
    x_input::pause_ms(50);
    x.press();
    x_input::pause_ms(300);
    for (int i = 1; i <= 16; ++i) {
        x.move(h0 + (h1 - h0) * i / 16, v0 + (v1 - v0) * i / 16);
        x_input::pause_ms(20);
    }
    x.release();
}

TEST(BrushSizeField, DISABLED_ATypedSizeIsTheDiameterShownAndPaintedAndADraggedOneStaysUnderXvfb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    x_input::connection x;
    ASSERT_TRUE(x.ok());

    ASSERT_TRUE(create_new_document(400, 240, 72.0, 1, 1, 1, kPaper, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_brush);
    program_scenario::run_passes(state, 10);

    slider_object* size = property_bar_size_slider();
    ASSERT_NE(size, nullptr) << "the brush page shows the size";
    ASSERT_NE(size->slider, nullptr);
    ASSERT_NE(size->palette, nullptr);
    const Point bar = port_global_origin(size->palette->window);
    const Rect box = size->alt_rect;
    const int box_h = bar.h + (box.left + box.right) / 2, box_v = bar.v + (box.top + box.bottom) / 2;

    // Typed: 40 is a stroke 40 wide, as the box shows it.
    x.click(box_h, box_v);
    ASSERT_TRUE(run_until(state, [&] { return get_palette_focus() == size; }))
        << "the box takes the keyboard";
    ASSERT_TRUE(x.key("a", x_input::control));
    ASSERT_TRUE(x.type("40"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(run_until(state, [&] { return std::fabs(shown_diameter() - 40.0) < 0.05; }))
        << "the size became the diameter " << shown_diameter();
    EXPECT_NEAR(current_variant.radius, 20.0f, 0.01f) << "the brush paints with that radius";

    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    const int v = o.v + (pic.top + pic.bottom) / 2;
    ASSERT_TRUE(with_hand(state, [&](x_input::connection& hand) {
        slow_drag(hand, o.h + pic.left + 60, v, o.h + pic.right - 60, v);
    }));
    const int16_t middle = int16_t(c->width / 2);
    ASSERT_TRUE(run_until(state, [&] { return painted_height(c, middle) > 0; })) << "the stroke was painted";
    program_scenario::run_passes(state, 20);
    const int width = painted_height(c, middle);
    EXPECT_GE(width, 30) << "the stroke is as wide as the size typed";
    EXPECT_LE(width, 44) << "the stroke is as wide as the size typed";

    // Dragged: the size the slider left stays when Return takes the keyboard from its box, and the drag
    // records the one size it was let go at.
    pictest::layer_scripts scripts;
    int16_t id = -1;
    script_session* recorder = scripts.start_recorder(&id);
    ASSERT_NE(recorder, nullptr);
    const Rect thumb = size->slider->thumb;
    const int h0 = bar.h + (thumb.left + thumb.right) / 2, v0 = bar.v + (thumb.top + thumb.bottom) / 2;
    const int32_t typed = shown_size;
    ASSERT_TRUE(with_hand(state, [&](x_input::connection& hand) { slow_drag(hand, h0, v0, h0 - 25, v0); }));
    ASSERT_TRUE(run_until(state, [&] { return shown_size < typed - 4096; }))
        << "the drag made the size smaller";
    program_scenario::run_passes(state, 20);
    EXPECT_EQ(dispose_session(recorder), noErr);
    const int32_t dragged = shown_size;
    EXPECT_EQ(size_tokens(scripts.bytes_of(id)), 1) << "one size token for the drag";
    ASSERT_TRUE(x.key("Return"));
    program_scenario::run_passes(state, 30);
    EXPECT_EQ(shown_size, dragged) << "the size stays as the drag left it";
    EXPECT_NEAR(current_variant.radius, std::exp(dragged / 65536.0), 0.01);

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/brushes");
    EXPECT_TRUE(shot.write("brushes/size_field_xvfb.png"));
}

TEST(BrushSizeField, ATypedSizeIsTheDiameterShownAndPaintedAndADraggedOneStaysUnderXvfb) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("BrushSizeField",
                          "ATypedSizeIsTheDiameterShownAndPaintedAndADraggedOneStaysUnderXvfb");
}

} // namespace
