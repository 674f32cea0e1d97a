// Under an X server of its own (Xvfb), the program with the sdl presenter opens the brush lab from real
// clicks on Brushes > Brush Lab..., takes a click on the lab's checkered box button and a real drag across
// the lab's canvas, which paints the stroke over the checkered box. The screen is written to
// brush-lab/lab_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppShell/menu_guids.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "BrushLab/brush_lab_background.h"
#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_lab_switching_palette.h"
#include "BrushLab/brush_lab_window.h"
#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "DocumentWindows/document_window_open.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "support/effect_dialog_run.h"
#include "support/engine_test_setup.h"
#include "support/program_scenario.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace brush_lab_xvfb_test {

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

constexpr uint32_t kInk = 0x00102060;

// A window point of the lab on the screen.
POINT screen_of(const canvas* lab, int h, int v) {
    const Point o = port_global_origin(static_cast<GrafPtr>(lab->window));
    return POINT{o.h + h, o.v + v};
}

uint32_t lab_pixel(const canvas* lab, int x, int y) {
    uint32_t p = 0;
    slot_database(lab->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &p);
    return p & 0xFFFFFF;
}

TEST(BrushLabXvfbScenario, DISABLED_TheLabFromItsMenuPaintsOverItsBackground) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(200, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    make_round_brush(5.0f, 0.1f);
    set_primary_and_secondary_colors(kInk, 0x00FFFFFF);
    std::string why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Brushes > Brush Lab..."); }, &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return open_brush_lab_canvas() != nullptr; }, 400)) << "the lab opened";
    canvas* lab = open_brush_lab_canvas();
    ASSERT_EQ(current_canvas, lab);
    BLEventHandler* handler = brush_lab_handler_of(lab);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(current_tool_kind, tool_kind_brush) << "the lab puts the brush in hand";
    program_scenario::run_passes(p.state, 20);

    const Rect button = lab_background_button(lab_background_checkered);
    const POINT at = screen_of(lab, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(at.x, at.y);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return handler->Background().kind == lab_background_checkered; }, 400))
        << "the checkered box button took the click";
    EXPECT_EQ(lab_pixel(lab, 15, 0), kLabCheckerDark);

    const Rect& pic = lab->picture_window_rect;
    const POINT from = screen_of(lab, pic.left + 40, pic.top + 200),
                to = screen_of(lab, pic.left + 300, pic.top + 200);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().drag(from.x, from.y, to.x, to.y, 30);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return lab_pixel(lab, 300, 200) == kInk; }, 2000)) << "the drag painted";
    for (int x : {40, 170, 300})
        EXPECT_EQ(lab_pixel(lab, x, 200), kInk) << x;
    EXPECT_NE(lab_pixel(lab, 170, 230), kInk) << "the background beside the stroke";

    program_scenario::run_passes(p.state, 20);
    win32_present();
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/brush-lab");
    EXPECT_TRUE(shot.write("brush-lab/lab_xvfb.png"));
    const POINT stroke = screen_of(lab, pic.left + 170, pic.top + 200);
    EXPECT_EQ(shot.at(stroke.x, stroke.y) & 0xFFFFFF, kInk) << "the stroke on the screen";
}

bool on_bar(const char* menu_guid) {
    const MenuHandle menu = find_menu_by_guid(menu_guid).menu;
    for (int16_t i = 0; menu && i < count_bar_menus(); ++i)
        if (get_bar_menu(i) == menu) return true;
    return false;
}

// The lab in front has its own menu bar, chosen from with real clicks, and its switching palette, whose
// tabs switch pages and whose buttons run their commands; another document in front has the program's bar
// back. The screen with the lab is written to brush-lab/menus_xvfb.png.
TEST(BrushLabXvfbScenario, DISABLED_TheLabHasItsMenuBarAndSwitchingPalette) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(200, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* picture = p.picture;
    ASSERT_TRUE(on_bar(kGuidEffectsMenu)) << "the program's menu bar to start with";
    std::string why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Brushes > Brush Lab..."); }, &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return open_brush_lab_canvas() != nullptr; }, 400)) << "the lab opened";
    canvas* lab = open_brush_lab_canvas();
    BLEventHandler* handler = brush_lab_handler_of(lab);
    ASSERT_NE(handler, nullptr);
    program_scenario::run_passes(p.state, 20);
    EXPECT_TRUE(brush_lab_menus_shown());
    EXPECT_TRUE(on_bar(kGuidBrushLabCanvasMenu)) << "the lab's Canvas menu";
    EXPECT_FALSE(on_bar(kGuidEffectsMenu)) << "no Effects menu in the lab";

    // The lab's bar as it lies on the screen now; its Canvas menu chosen from as a person would.
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/brush-lab";
    std::filesystem::create_directories(folder);
    menu_on_screen::bar_layout lab_bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(folder, &lab_bar));
    ASSERT_TRUE(
        p.drive([&](effect_run& run) { return run.choose(lab_bar, "Canvas > Canvas Checkered Box"); }, &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return handler->Background().kind == lab_background_checkered; }, 400))
        << "the lab's menu chose the checkered box";

    // The switching palette: its Canvas tab, then that page's None button.
    BLSwitchingPalette* palette = handler->SwitchingPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->Made());
    ASSERT_EQ(palette->PageCount(), 2);
    EXPECT_EQ(palette->CurrentPage(), 0);
    const Rect tab = palette->TabRect(1);
    const POINT tab_at = screen_of(lab, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(tab_at.x, tab_at.y);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return palette->CurrentPage() == 1; }, 400)) << "the Canvas tab switched";
    program_scenario::run_passes(p.state, 20);
    EXPECT_EQ(palette->LastPasses(), (std::vector<int16_t>{1, 2, 3})) << "shadows, widgets, window";
    // The third button of the Canvas page ("Canvas None"): the first row holds two.
    const Rect page = palette->PageRect();
    const POINT none_at = screen_of(lab, page.left + 8 + 82, page.top + 8 + 34 + 10);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(none_at.x, none_at.y);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return handler->Background().kind == lab_background_none; }, 400))
        << "the page's button ran its command";

    program_scenario::run_passes(p.state, 20);
    win32_present();
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    EXPECT_TRUE(shot.write("brush-lab/menus_xvfb.png"));
    // The shadow under the first button shows darker than the page beside it.
    const POINT shaded = screen_of(lab, page.left + 8 + 82, page.top + 8 + 20),
                plain = screen_of(lab, page.left + 4, page.top + 8 + 20);
    EXPECT_LT(shot.at(shaded.x, shaded.y) & 0xFF, shot.at(plain.x, plain.y) & 0xFF) << "the shadow";

    // Another document in front: the program's menu bar again.
    activate_document(picture);
    program_scenario::run_passes(p.state, 20);
    EXPECT_FALSE(brush_lab_menus_shown());
    EXPECT_TRUE(on_bar(kGuidEffectsMenu));
    EXPECT_FALSE(on_bar(kGuidBrushLabCanvasMenu));
}

TEST(BrushLabXvfb, TheLabHasItsMenuBarAndSwitchingPalette) {
    effect_dialog_run::program_on_x("BrushLabXvfbScenario", "TheLabHasItsMenuBarAndSwitchingPalette");
}

TEST(BrushLabXvfb, TheLabFromItsMenuPaintsOverItsBackground) {
    effect_dialog_run::program_on_x("BrushLabXvfbScenario", "TheLabFromItsMenuPaintsOverItsBackground");
}

} // namespace brush_lab_xvfb_test
