// File > Open of a layered Photoshop document (written by ImageMagick) chosen with real X input on the
// program's bar under the sdl presenter, on an X server of the test's own (Xvfb): the path typed into the
// open dialog and Return open a document with the file's two layers; the Layers card, shown from the Window
// menu's command, lists them by name above the canvas row, and the screen read back from the server shows
// both layers' colours. The screen is written as color-management/psd_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb, an SDL window or ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/card_toggle.h"
#include "support/image_tools.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

constexpr int16_t kLayersList = 193;
constexpr uint32_t kRed = 0xD02818, kBlue = 0x3048C8;

bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

TEST(PsdOpenXvfbScenario, DISABLED_FileOpenShowsTheLayersOfAPhotoshopDocument) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    const std::string root = sdl_run::prepare(180);
    const std::string file = root + "/Layers.psd";
    // A composite, then two opaque layers: "Red" at the top left, "Blue" below and to the right of it.
    ASSERT_TRUE(image_tools::run(
        {"convert",   "(",      "-size",      "240x160", "xc:#f0e0d0", ")",          "(",
         "-size",     "100x80", "xc:#d02818", "-set",    "label",      "Red",        "-repage",
         "+10+10",    ")",      "(",          "-size",   "100x80",     "xc:#3048c8", "-set",
         "label",     "Blue",   "-repage",    "+120+70", ")",          "-type",      "TrueColorAlpha",
         "-compress", "RLE",    "-depth",     "8",       file}));
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";

    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    const sdl_run::opened_by_menu open = sdl_run::open_by_menu(
        state, bar, file, [] { return !open_document_list().empty() && current_canvas; },
        [](x_input::connection&, auto) {});
    ASSERT_TRUE(open.chosen) << open.why;
    ASSERT_TRUE(open.dialog) << "File > Open showed no open dialog";
    ASSERT_TRUE(open.opened) << "no document came from the file";
    canvas* c = current_canvas;
    ASSERT_EQ(c->width, 240);
    ASSERT_EQ(c->height, 160);
    ASSERT_EQ(list_count(&c->children), 2u);

    // The Layers card lists the two layers, the top one first, above the canvas row.
    palette_obj* list = find_element_quickdraw_rect(kLayersList);
    ASSERT_NE(list, nullptr);
    score_card_object* card = card_by_number(4);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card_toggle::show(card, list, kGuidWindowLayers));
    move_window(list->palette->window, 700, 60, true);
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    draw_palette_rect(list->palette, nullptr, 0);
    CFloThumbList rows;
    EXPECT_EQ(rows.ItemCount(), 3);
    const int16_t h = rows.CellHeight();
    std::vector<std::string> names;
    for (int16_t row = 0; row < 2; ++row) {
        unsigned char text[256] = {};
        const Point at{int16_t(list->bounds.top + row * h + h / 2), int16_t(list->bounds.left + 120)};
        if (rows.GetItemText(list->bounds, at, text)) names.push_back(pstring_text(text));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Blue", "Red"}));

    // The screen shows both layers' colours.
    win32_present();
    x_screen::screen shown;
    size_t red = 0, blue = 0;
    x_screen::wait_for(
        &shown,
        [&](const x_screen::screen& s) {
            red = blue = 0;
            for (uint32_t p : s.px) {
                red += near(p, kRed);
                blue += near(p, kBlue);
            }
            return red > 4000 && blue > 4000;
        },
        200,
        [&] {
            program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
            win32_present();
            x_input::pause_ms(20);
        });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/color-management");
    EXPECT_TRUE(shown.write("color-management/psd_xvfb.png"));
    EXPECT_GT(red, 4000u) << "the red layer on the server's screen";
    EXPECT_GT(blue, 4000u) << "the blue layer on the server's screen";
}

TEST(PsdOpenXvfb, FileOpenShowsTheLayersOfAPhotoshopDocument) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PsdOpenXvfbScenario", "FileOpenShowsTheLayersOfAPhotoshopDocument");
}

} // namespace
