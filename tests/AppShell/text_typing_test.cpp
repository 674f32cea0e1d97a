// The text tool in a started program: a click on the picture makes a text layer on top, current and
// selected; keys typed then go into it, Backspace deletes the character before the caret, and each of
// these steps is undone and redone, the click's layer too; the arrows move the caret and, with Shift,
// select, and a character typed then replaces the selection. Once with input injected into the headless
// presenter, once under an X server of its own (Xvfb) with the server's real pointer and keys, whose
// screen is written to text/typing_xvfb.png in the build folder. The Xvfb case is skipped, with the
// reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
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
#include "Text/text_placement.h"
#include "support/current_text.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

int layer_count(const canvas* c) {
    return static_cast<int>(list_count(&c->children));
}

// A key that types no character of its own: its virtual key, its character and the X server's name.
struct named_key {
    int vk;
    uint8_t character;
    const char* keysym;
};
constexpr named_key kBackspace{VK_BACK, 8, "BackSpace"}, kEscape{VK_ESCAPE, 27, "Escape"},
    kLeft{VK_LEFT, 0x1C, "Left"}, kRight{VK_RIGHT, 0x1D, "Right"};

// How a scenario hands the program a click at a screen point, typed text and a key pressed.
struct input_road {
    std::function<void(int, int)> click;
    std::function<void(const std::string&)> type;
    std::function<void(const named_key&, bool shift)> press;
};

// A new 320 x 240 picture with the text tool: a click 60 pixels right of and 100 below the picture's
// corner, "Hello AV" typed, one Backspace; then every step undone and redone.
void click_type_and_undo(event_loop_state& state, const input_road& road, const std::function<void()>& shown) {
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_text);
    ASSERT_EQ(current_tool_kind, tool_kind_text);
    ASSERT_EQ(layer_count(c), 0);

    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    road.click(o.h + pic.left + 60, o.v + pic.top + 100);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; })) << "the click made an empty text layer";
    ASSERT_EQ(layer_count(c), 1);
    EXPECT_TRUE(c->current_layer->selected);
    EXPECT_EQ(c->current_layer->origin_h, 60);
    EXPECT_EQ(c->current_layer->origin_v, 100);

    // The first character and the click are undone, the layer taken out, and both redone.
    picture* layer = c->current_layer;
    road.type("H");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "H"; })) << current_layer_text(c);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(current_layer_text(c), "");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer_count(c), 0) << "the click's layer is taken out";
    ASSERT_TRUE(perform_redo());
    ASSERT_EQ(layer_count(c), 1);
    EXPECT_EQ(c->current_layer, layer);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(current_layer_text(c), "H");

    road.type("ello AV");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hello AV"; })) << current_layer_text(c);
    road.press(kBackspace, false);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hello A"; })) << current_layer_text(c);
    // Escape has no character to type: the text stays as it is.
    road.press(kEscape, false);
    program_scenario::run_passes(state, 20);
    EXPECT_EQ(current_layer_text(c), "Hello A");
    const Rect typed = c->current_layer->bounds;
    EXPECT_GT(typed.right - typed.left, 20) << "the typed letters give the layer its width";
    EXPECT_LE(typed.left, 61);
    if (shown) {
        ASSERT_NO_FATAL_FAILURE(shown());
    }
    // Undo takes back the Backspace, then the last character; redo gives both again.
    const char* steps[] = {"Hello AV", "Hello A"};
    for (const char* text : steps) {
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(current_layer_text(c), text);
    }
    for (const char* text : steps) {
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(current_layer_text(c), text);
    }

    // The arrows move the caret; with Shift they move the selection's far end, and what is typed then
    // takes the selection's place.
    const CTextPlacement* p = as_text(static_cast<layer_header*>(layer))->block->placement;
    for (int i = 0; i < 5; ++i)
        road.press(kLeft, false);
    ASSERT_TRUE(run_until(state, [&] { return p->sel_start == 2; })) << p->sel_start;
    for (int i = 0; i < 3; ++i)
        road.press(kRight, true);
    road.press(kLeft, true);
    ASSERT_TRUE(run_until(state, [&] { return p->sel_end == 4; })) << p->sel_end;
    EXPECT_EQ(p->sel_start, 2u);
    road.type("X");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "HeXo A"; })) << current_layer_text(c);
}

TEST(TextTyping, DISABLED_ClickTypeAndDeleteWithInjectedInput) {
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    const input_road road{
        [](int h, int v) { program_scenario::click_at(h, v); },
        [](const std::string& text) { dialog_input::type_text(text); },
        [](const named_key& k, bool shift) {
            const uint32_t held = shift ? display::modifier_shift : 0u;
            if (shift) display::inject_key_down(VK_SHIFT, 0, held);
            display::inject_key_down(k.vk, k.character, held);
            display::inject_key_up(k.vk, held);
            if (shift) display::inject_key_up(VK_SHIFT, 0);
        }};
    click_type_and_undo(state, road, nullptr);
}

TEST(TextTyping, ClickTypeAndDeleteWithInjectedInput) {
    program_scenario::run("TextTyping", "ClickTypeAndDeleteWithInjectedInput");
}

TEST(TextTyping, DISABLED_ClickTypeAndDeleteUnderXvfb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    const input_road road{[&](int h, int v) { x.click(h, v); },
                          [&](const std::string& text) { ASSERT_TRUE(x.type(text)); },
                          [&](const named_key& k, bool shift) {
                              ASSERT_TRUE(x.key(k.keysym, shift ? x_input::shift : x_input::none));
                          }};
    // The typed letters show on the server's screen inside the layer's bounds.
    auto shown = [&] {
        program_scenario::run_passes(state, 10);
        canvas* c = current_canvas;
        x_screen::screen shot;
        win32_present();
        ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
        EXPECT_TRUE(shot.write("text/typing_xvfb.png"));
        Rect content{};
        get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
        const Rect& pic = c->picture_window_rect;
        const Rect& b = c->current_layer->bounds;
        int inked = 0;
        for (int v = b.top; v < b.bottom; ++v)
            for (int h = b.left; h < b.right; ++h) {
                const int sx = content.left + pic.left + h, sy = content.top + pic.top + v;
                if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
                if ((shot.px[size_t(sy) * shot.width + sx] & 0xFFFFFF) != 0xFFFFFF) ++inked;
            }
        EXPECT_GT(inked, 50) << "the letters are drawn on the screen";
    };
    click_type_and_undo(state, road, shown);
}

TEST(TextTyping, ClickTypeAndDeleteUnderXvfb) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextTyping", "ClickTypeAndDeleteUnderXvfb");
}

} // namespace
