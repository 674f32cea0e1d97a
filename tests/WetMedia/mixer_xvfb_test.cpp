// Under an X server of its own (Xvfb), the program with the sdl presenter shows the Mixer palette and takes
// real X input on it: a click on a swatch, a drag of the oil paint tool across the pad in that colour, then
// a drag of the smear tool through the paint; with Alt held over the pad the pointer takes the dropper,
// which takes the paint's colour, and the smear tool comes back once Alt is let go; the pick-up sampler,
// chosen by its icon, loads the brush with the paint across it. The screen is written to
// wet-media/mixer_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Color/current_colors.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_pickup.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::start_shell;

palette_obj* mixer_widget(palette_record* p, const char* element) {
    const size_t n = std::strlen(element);
    for (palette_obj* o : p->objects)
        if (o && o->element_name[0] == n && std::memcmp(o->element_name + 1, element, n) == 0) return o;
    return nullptr;
}

TEST(MixerXvfb, DISABLED_RealInputPaintsAndSmearsOnThePad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(240);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    toggle_mixer_palette();
    palette_record* palette = palette_by_id(kMixerPaletteId);
    ASSERT_TRUE(palette && palette->window && palette->window->visible);
    program_scenario::run_passes(state, 20);
    palette_obj* pad = mixer_widget(palette, "Mixer Palette Update");
    palette_obj* swatch = mixer_widget(palette, "Compute Mixer Swatch 7");
    ASSERT_TRUE(pad && swatch);
    const Point o = port_global_origin(static_cast<GrafPtr>(palette->window));
    const int left = o.h + pad->bounds.left, top = o.v + pad->bounds.top;
    const int swatch_h = o.h + (swatch->bounds.left + swatch->bounds.right) / 2;
    const int swatch_v = o.v + (swatch->bounds.top + swatch->bounds.bottom) / 2;

    std::atomic<bool> busy{true};
    std::string why;
    std::thread input([&] {
        x_input::connection x;
        if (!x.ok()) {
            why = "no connection to the X server for its test extension";
            busy = false;
            return;
        }
        x.move(swatch_h, swatch_v);
        x_input::pause_ms(50);
        x.press();
        x_input::pause_ms(50);
        x.release();
        x_input::pause_ms(200);
        // The oil paint tool, in swatch 7's blue, across the pad's middle.
        x.move(left + 20, top + 100);
        x_input::pause_ms(50);
        x.press();
        x_input::pause_ms(100);
        for (int i = 0; i <= 40; ++i) {
            x.move(left + 20 + 4 * i, top + 100 + (i % 8 < 4 ? i % 4 : 4 - i % 4) * 2);
            x_input::pause_ms(15);
        }
        x.release();
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_EQ(edited_color(), 0x354F97u) << "the swatch's colour";
    // The pad is shown at scale 1 from pad column and row 300 (the view's pan in the middle).
    EXPECT_EQ(g_mixer_pad.at(400, 400) & 0xFFFFFF, 0x354F97u) << "the drag painted the pad";

    set_mixer_tool(mixer_tool_smear);
    busy = true;
    std::thread smear([&] {
        x_input::connection x;
        x.move(left + 100, top + 80);
        x_input::pause_ms(50);
        x.press();
        x_input::pause_ms(100);
        for (int i = 0; i <= 30; ++i) {
            x.move(left + 100, top + 80 + 3 * i);
            x_input::pause_ms(15);
        }
        x.release();
        busy = false;
    });
    sdl_run::run_while(state, busy);
    smear.join();
    EXPECT_NE(g_mixer_pad.at(420, 400), 0u) << "the smear pulled the blue down";

    // Red current; Alt held over the pad: the press takes the blue back with the dropper and paints nothing.
    set_current_color(0xE01D2D, false);
    const uint32_t before_drop = g_mixer_pad.at(400, 400);
    palette_obj* sampler = nullptr;
    for (palette_obj* o : palette->objects)
        if (o && o->name[0] == 15 && std::memcmp(o->name + 1, "Pick-up Sampler", 15) == 0) sampler = o;
    ASSERT_NE(sampler, nullptr);
    busy = true;
    std::thread keys([&] {
        x_input::connection x;
        x.drag(left + 100, top + 100, left + 100, top + 100, 1, x_input::alt);
        x_input::pause_ms(100);
        x.move(left + 120, top + 120);
        x_input::pause_ms(100);
        x.move(left + 100, top + 110);
        x_input::pause_ms(100);
        busy = false;
    });
    sdl_run::run_while(state, busy);
    keys.join();
    EXPECT_EQ(edited_color() & 0xFFFFFF, before_drop & 0xFFFFFF) << "the dropper took the pad's colour";
    EXPECT_NE(edited_color() & 0xFFFFFF, 0xE01D2Du);
    EXPECT_EQ(g_mixer_pad.at(400, 400), before_drop) << "no red paint laid";
    EXPECT_EQ(get_mixer_tool_kind(), mixer_tool_smear) << "Alt let go: the smear tool again";

    // The pick-up sampler's icon, then a click on the paint: the strip holds the paint across the brush.
    set_pickup_valid(0);
    busy = true;
    std::thread pick([&] {
        x_input::connection x;
        x.click(o.h + (sampler->bounds.left + sampler->bounds.right) / 2,
                o.v + (sampler->bounds.top + sampler->bounds.bottom) / 2);
        x_input::pause_ms(200);
        x.click(left + 100, top + 100);
        x_input::pause_ms(200);
        busy = false;
    });
    sdl_run::run_while(state, busy);
    pick.join();
    EXPECT_EQ(get_mixer_tool_kind(), mixer_tool_pickup);
    EXPECT_EQ(pickup_colors_valid(), 1);
    EXPECT_EQ(g_mixer_pad.pickup_colors[50] & 0xFFFFFF, g_mixer_pad.at(400, 400) & 0xFFFFFF);
    program_scenario::run_passes(state, 20);
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/mixer_xvfb.png"));
    const size_t at = size_t(top + 100) * shot.width + size_t(left + 100);
    EXPECT_NE(shot.px[at] & 0xFFFFFF, 0xFFFFFBu) << "the pad on the screen shows the paint";
}

TEST(MixerXvfb, RealInputPaintsAndSmearsOnThePad) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MixerXvfb", "RealInputPaintsAndSmearsOnThePad");
}

} // namespace
