// The started program's Mixer palette: Window > Color Palettes > Mixer shows it; a click on a swatch makes
// its colour the current colour; a drag on the pad with the oil paint tool lays that colour, a drag with
// the smear tool pulls it, a pick-up drag fills the strip the brush engine reads; the swatches and the pad
// are written at quit and come back in the next run. The palette is written to wet-media/mixer_window.png.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Color/current_colors.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/mixer_pickup.h"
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

} // namespace
