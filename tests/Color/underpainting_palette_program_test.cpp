// The Underpainting palette of a started program under the headless presenter: Window > Underpainting
// shows it with its style and edge pop-ups, its two sliders and its buttons; a result made by its smart
// blur command is kept by a click on Apply as one undo step, and one made again is put back by a click on
// Reset. Written to color/underpainting_palette.png in the build folder for a person to look at. Runs in
// a child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Color/underpainting.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Color/underpainting_settings.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Controls/dialog_numbers.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Pictures/picture.h"
#include "Platform/Win32/win32.h"
#include "support/document_state.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace {

using program_scenario::click_in;
using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

bool same_text(const unsigned char* p, const char* text) {
    const size_t n = std::strlen(text);
    return p[0] == n && std::memcmp(p + 1, text, n) == 0;
}

palette_obj* widget_of(palette_record* p, const char* element) {
    for (palette_obj* o : p->objects)
        if (o && same_text(o->element_name, element)) return o;
    return nullptr;
}

palette_obj* button_named(palette_record* p, const char* name) {
    for (palette_obj* o : p->objects)
        if (o && o->kind == palette_kind_push_btn && same_text(o->name, name)) return o;
    return nullptr;
}

std::vector<uint32_t> canvas_pixels(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
    return out;
}

TEST(UnderpaintingPaletteProgram, DISABLED_WindowUnderpaintingShowsThePaletteAndItsButtonsApplyAndReset) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* palette = palette_by_id(kUnderpaintingPaletteId);
    ASSERT_TRUE(palette && palette->window);
    EXPECT_FALSE(palette->window->visible) << "hidden until the user asks for it";

    ASSERT_TRUE(create_new_document(120, 90, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    document_state::set_pixels(c, [](int x, int y) {
        return uint32_t((x * 37 + y * 11) & 0xff) << 16 | uint32_t((y * 23) & 0xff) << 8 | uint32_t(x * 2);
    });
    const std::vector<uint32_t> original = canvas_pixels(c);

    const UINT item = frame_menu_items::command_of("Underpainting");
    ASSERT_NE(item, 0u) << "Window > Underpainting";
    event_loop_state loop{};
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    ASSERT_TRUE(run_until(loop, [&] { return palette->window->visible; }));
    for (const char* element :
         {"Smart Blur Slider", "Edge Slider", "Underpainting Style", "Edge Effect Type"})
        EXPECT_NE(widget_of(palette, element), nullptr) << element;
    palette_obj* apply = button_named(palette, "Apply");
    palette_obj* reset = button_named(palette, "Reset");
    ASSERT_TRUE(apply && reset);

    // The smart blur slider's command restyles the picture; Apply keeps it as one step.
    const size_t steps = undo_step_count(c);
    set_underpainting_smart_blur(0x8000);
    ASSERT_EQ(underpainting().active, 1) << "the palette's controls are enabled with a document open";
    const std::vector<uint32_t> result = canvas_pixels(c);
    EXPECT_NE(result, original);
    draw_palette_rect(palette, nullptr, 0);
    std::filesystem::create_directories("color");
    EXPECT_FALSE(window_png::write_window(palette->window, "color", "underpainting_palette.png").empty());
    click_in(palette->window, apply->bounds);
    ASSERT_TRUE(run_until(loop, [] { return underpainting().active == 0; }));
    EXPECT_EQ(canvas_pixels(c), result);
    EXPECT_EQ(undo_step_count(c), steps + 1);

    // A result made again goes by Reset, the picture as Apply left it.
    set_underpainting_smart_blur(0x4000);
    ASSERT_EQ(underpainting().active, 1);
    click_in(palette->window, reset->bounds);
    ASSERT_TRUE(run_until(loop, [] { return underpainting().active == 0; }));
    EXPECT_EQ(canvas_pixels(c), result);
    EXPECT_EQ(undo_step_count(c), steps + 1);

    // The item's text names what it does now: it hides the palette (it had named the Brushes card).
    const auto item_text = [] {
        Str63 text{};
        command_group_text(command_group_underpainting, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    EXPECT_EQ(item_text(), "Hide Underpainting");
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    EXPECT_TRUE(run_until(loop, [&] { return !palette->window->visible; }));
    EXPECT_EQ(item_text(), "Underpainting");
}

TEST(UnderpaintingPaletteProgram, WindowUnderpaintingShowsThePaletteAndItsButtonsApplyAndReset) {
    program_scenario::run("UnderpaintingPaletteProgram",
                          "WindowUnderpaintingShowsThePaletteAndItsButtonsApplyAndReset");
}

} // namespace
