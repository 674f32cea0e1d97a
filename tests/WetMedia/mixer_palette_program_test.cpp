// The started program's Mixer palette: Window > Color Palettes > Mixer shows it; a click on a swatch makes
// its colour the current colour; a drag on the pad with the oil paint tool lays that colour, a drag with
// the smear tool pulls it, a pick-up drag fills the strip the brush engine reads; the swatches and the pad
// are written at quit and come back in the next run. The palette is written to wet-media/mixer_window.png.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Color/current_colors.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_binders.h"
#include "WetMedia/mixer_file.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/mixer_pickup.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::click_in;
using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

palette_obj* widget_of(palette_record* p, const char* element) {
    const size_t n = std::strlen(element);
    for (palette_obj* o : p->objects)
        if (o && o->element_name[0] == n && std::memcmp(o->element_name + 1, element, n) == 0) return o;
    return nullptr;
}

// A drag as a whole: the pad follows the pressed mouse inside its click, so the moves and the release are
// queued before the loop hands it the press.
void drag_queued(event_loop_state& loop, int h0, int v0, int h1, int v1, int steps = 24) {
    display::inject_mouse_move(h0, v0, 0, 0);
    display::inject_mouse_down(h0, v0, display::button_left, 0);
    for (int i = 1; i <= steps; ++i)
        display::inject_mouse_move(h0 + (h1 - h0) * i / steps, v0 + (v1 - v0) * i / steps,
                                   display::button_left, 0);
    display::inject_mouse_up(h1, v1, display::button_left, 0);
    program_scenario::run_passes(loop, 10);
}

// Any paint on the pad.
int painted_pixels() {
    int n = 0;
    for (int32_t y = 0; y < kMixerPadSize; y += 2)
        for (int32_t x = 0; x < kMixerPadSize; x += 2)
            n += (g_mixer_pad.at(y, x) >> 24) != 0;
    return n;
}

TEST(MixerPaletteProgram, DISABLED_ThePaletteMixesAndPicksColours) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* palette = palette_by_id(kMixerPaletteId);
    ASSERT_TRUE(palette && palette->window);
    EXPECT_FALSE(palette->window->visible) << "hidden until the user asks for it";
    const UINT item = frame_menu_items::command_at({"Window", "Color Palettes", "Mixer"});
    ASSERT_NE(item, 0u) << "Window > Color Palettes > Mixer";
    event_loop_state loop{};
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    ASSERT_TRUE(run_until(loop, [&] { return palette->window->visible; }));
    program_scenario::run_passes(loop, 10);
    palette_obj* pad = widget_of(palette, "Mixer Palette Update");
    palette_obj* swatch = widget_of(palette, "Compute Mixer Swatch 5");
    ASSERT_TRUE(pad && swatch);
    EXPECT_EQ(use_pickup_enabled(), 1) << "Use Pick-up Color is on from the start";
    EXPECT_EQ(mixer_files_loaded, 1) << "the pad's first draw read the default files";

    click_in(palette->window, swatch->bounds);
    ASSERT_TRUE(run_until(loop, [] { return edited_color() == 0x039940u; })) << "swatch 5's green";

    const Point o = port_global_origin(palette->window);
    const Rect& b = pad->bounds;
    const int left = o.h + b.left, top = o.v + b.top;
    drag_queued(loop, left + 20, top + 100, left + 180, top + 100);
    const int after_oil = painted_pixels();
    EXPECT_GT(after_oil, 100) << "the oil brush painted";
    // The pad is 800 pixels across shown at scale 1 from column 300, row 300 (the pan in the middle).
    EXPECT_EQ(g_mixer_pad.at(400, 400) & 0xFFFFFF, 0x039940u);

    set_mixer_tool(mixer_tool_smear);
    drag_queued(loop, left + 100, top + 90, left + 100, top + 180);
    EXPECT_NE(g_mixer_pad.at(420, 400), 0u) << "the smear pulled the paint down";

    set_mixer_tool(mixer_tool_pickup);
    set_pickup_valid(0);
    drag_queued(loop, left + 100, top + 100, left + 100, top + 100, 1);
    EXPECT_EQ(pickup_colors_valid(), 1);
    uint32_t a[kMixerPickupColors], c[kMixerPickupColors];
    uint8_t flag = 0;
    ASSERT_EQ(get_pickup_colors(a, c, &flag), 1) << "the engine's callback reads the strip";
    EXPECT_EQ(a[50] & 0xFFFFFF, 0x039940u);

    set_mixer_tool(mixer_tool_oil);
    draw_palette_rect(palette, nullptr, 0);
    std::filesystem::create_directories("wet-media");
    EXPECT_FALSE(window_png::write_window(palette->window, "wet-media", "mixer_window.png").empty());
    const uint32_t kept = g_mixer_pad.at(400, 400);
    EXPECT_EQ(mixer_modified, 1);
    EXPECT_EQ(save_mixer_state(), 1);
    EXPECT_EQ(mixer_modified, 0);

    // As the next run starts: the pad and swatches read again from the default files.
    clear_mixer_pad(0);
    store_mixer_swatch(0, 0x000000);
    mixer_files_loaded = 0;
    EXPECT_TRUE(mixer_element_draw(pad));
    EXPECT_EQ(g_mixer_pad.at(400, 400), kept);
    EXPECT_EQ(get_mixer_swatch(0), 0xE01D2Du);
}

TEST(MixerPaletteProgram, ThePaletteMixesAndPicksColours) {
    program_scenario::run("MixerPaletteProgram", "ThePaletteMixesAndPicksColours");
}

palette_obj* widget_named(palette_record* p, const char* name) {
    const size_t n = std::strlen(name);
    for (palette_obj* o : p->objects)
        if (o && o->name[0] == n && std::memcmp(o->name + 1, name, n) == 0) return o;
    return nullptr;
}

std::string text_of(ConstStringPtr p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The prompts the mixer's four file dialogs were opened with, each cancelled.
std::vector<std::string> g_prompts;

TEST(MixerPaletteProgram, DISABLED_ToolIconsCursorsAndPromptsShowTheTools) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* palette = palette_by_id(kMixerPaletteId);
    ASSERT_TRUE(palette && palette->window);
    Str255 title{};
    get_window_title(palette->window, title);
    EXPECT_EQ(text_of(title), "Mixer");
    event_loop_state loop{};
    const UINT item = frame_menu_items::command_at({"Window", "Color Palettes", "Mixer"});
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    ASSERT_TRUE(run_until(loop, [&] { return palette->window->visible; }));
    program_scenario::run_passes(loop, 10);
    palette_obj* shadow = widget_of(palette, "Mixer Shadow");
    palette_obj* pad = widget_of(palette, "Mixer Palette Update");
    ASSERT_TRUE(shadow && pad);

    // Each icon chooses its tool; over the pad the pointer then shows that tool's cursor, which the
    // program has.
    struct row {
        const char* icon;
        int16_t kind, cursor;
    };
    const row rows[] = {{"Smear", mixer_tool_smear, 215},
                        {"Dropper", mixer_tool_dropper, 204},
                        {"Pick-up Sampler", mixer_tool_pickup, 255},
                        {"Zoom", mixer_tool_zoom, 208},
                        {"Pan", mixer_tool_pan, 205},
                        {"Oil Paint", mixer_tool_oil, 206}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.icon);
        palette_obj* icon = widget_named(palette, r.icon);
        ASSERT_NE(icon, nullptr);
        click_in(palette->window, icon->bounds);
        ASSERT_TRUE(run_until(loop, [&] { return get_mixer_tool_kind() == r.kind; }));
        program_scenario::run_passes(loop, 20); // past the double-click time
        EXPECT_EQ(element_cursor_id(shadow), r.cursor);
        EXPECT_NE(get_cursor_record(r.cursor), &get_cursor_manager()->default_cursor)
            << "cursor " << r.cursor << " is a resource of the program";
    }
    for (int16_t id : {int16_t(209)})
        EXPECT_NE(get_cursor_record(id), &get_cursor_manager()->default_cursor) << id;

    // Held keys over the pad switch tools for as long as they are held: Alt the dropper, Ctrl the other
    // brush; let go, the tool before comes back.
    const Point o = port_global_origin(palette->window);
    auto hover = [&] {
        event_record e{};
        e.kind = null_event;
        e.where = Point{int16_t(o.v + pad->bounds.top + 50), int16_t(o.h + pad->bounds.left + 50)};
        dialog_input::make_local(palette->window, &e.where);
        palette_window_hover(palette_window_record(palette), &e);
    };
    struct held {
        int vk;
        int16_t while_held;
    };
    for (const held h : {held{VK_MENU, mixer_tool_dropper}, held{VK_CONTROL, mixer_tool_smear}}) {
        SCOPED_TRACE(h.vk);
        display::inject_key_down(h.vk);
        program_scenario::run_passes(loop, 2);
        hover();
        EXPECT_EQ(get_mixer_tool_kind(), h.while_held);
        display::inject_key_up(h.vk);
        program_scenario::run_passes(loop, 2);
        hover();
        EXPECT_EQ(get_mixer_tool_kind(), mixer_tool_oil);
    }

    // A double click on the zoom icon shows the pad at its actual size.
    mixer_zoom_in();
    ASSERT_EQ(get_mixer_scale(), 2.0f);
    palette_obj* zoom = widget_named(palette, "Zoom");
    click_in(palette->window, zoom->bounds);
    click_in(palette->window, zoom->bounds);
    ASSERT_TRUE(run_until(loop, [] { return get_mixer_scale() == 1.0f; })) << "double click: actual size";

    // The four file dialogs ask with their own prompts.
    set_mixer_file_dialogs({.ask_open =
                                [](FSSpec*, ConstStringPtr prompt, int16_t, const OSType*, int16_t) {
                                    g_prompts.push_back(text_of(prompt));
                                    return false;
                                },
                            .ask_save =
                                [](FSSpec*, ConstStringPtr prompt, ConstStringPtr, OSType, int16_t) {
                                    g_prompts.push_back(text_of(prompt));
                                    return false;
                                }});
    EXPECT_EQ(save_mixer_swatches_as(), 0);
    EXPECT_NE(load_mixer_swatches(nullptr, 0, 0), 0);
    EXPECT_EQ(save_mixer_pad_as(), 0);
    EXPECT_NE(read_mixer_file(nullptr, 0, 0), 0);
    const std::vector<std::string> prompts = {
        "Save Mixer Colors As:", "Open Mixer Colors:", "Save Scratch Pad As:", "Open Scratch Pad:"};
    EXPECT_EQ(g_prompts, prompts);
}

TEST(MixerPaletteProgram, ToolIconsCursorsAndPromptsShowTheTools) {
    program_scenario::run("MixerPaletteProgram", "ToolIconsCursorsAndPromptsShowTheTools");
}

} // namespace
