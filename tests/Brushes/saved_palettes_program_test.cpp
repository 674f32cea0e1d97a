// The palettes a user had come back at the next start: two custom palettes, one shown with a torn-off
// command's button and one hidden, are kept at quit and made again, in their card palettes, shown and
// hidden as they were, listed in the Window menu, the button running its command. Each run is a fresh
// process sharing one private user folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AppShell/main_loop.h"
#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/string_lists.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/document_window_open.h"
#include "Controls/dialog_numbers.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

const unsigned char* pstr(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}

void quit() {
    PostMessageA(g_shell.frame_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 60));
}

TEST(SavedPalettesScenario, DISABLED_TwoCustomPalettesAreKeptAtQuit) {
    ASSERT_TRUE(start_shell());
    score_card_object* shown =
        create_custom_palette(Rect{120, 140, 320, 204}, -1, pstr("\x07Toolset"), 64, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->card_index, 9);
    Str255 show_grid{};
    cstring_into_pstring(kGuidViewShowGrid, show_grid);
    ASSERT_NE(add_menu_command_button(shown, pstr("\x04Grid"), pstr("\x04Grid"), show_grid), nullptr);
    score_card_object* hidden =
        create_custom_palette(Rect{150, 400, 350, 464}, -1, pstr("\x05Spare"), 64, true);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(add_menu_command_button(hidden, pstr("\x04Grid"), pstr("\x06Grid 2"), show_grid), nullptr);
    show_palette_window(hidden->palette, false, true, true);
    ASSERT_TRUE(shown->palette->window->visible);
    ASSERT_FALSE(hidden->palette->window->visible);
    quit();
}

TEST(SavedPalettesScenario, DISABLED_TheNextStartOpensThemAsTheyWere) {
    ASSERT_TRUE(start_shell());
    score_card_object* shown = card_by_number(9);
    score_card_object* hidden = card_by_number(10);
    ASSERT_TRUE(shown && shown->palette && shown->palette->window);
    ASSERT_TRUE(hidden && hidden->palette && hidden->palette->window);
    EXPECT_EQ(pstring_text(shown->name), "Toolset");
    EXPECT_EQ(pstring_text(hidden->name), "Spare");
    EXPECT_TRUE(shown->palette->window->visible);
    EXPECT_FALSE(hidden->palette->window->visible);
    EXPECT_NE(shown->palette, hidden->palette);
    // The standard cards are back in their palettes too.
    ASSERT_TRUE(card_by_number(7) && card_by_number(7)->palette);

    ASSERT_NE(shown->children, nullptr);
    auto* button = static_cast<push_btn_object*>(shown->children);
    EXPECT_EQ(pstring_text(button->command_name), kGuidViewShowGrid);
    EXPECT_EQ(pstring_text(button->help_text), "Grid");

    // Both are listed at the end of the Window menu, the shown one checked.
    MenuHandle window_menu = find_menu_by_guid(kGuidWindowMenu).menu;
    ASSERT_NE(window_menu, nullptr);
    ASSERT_GE(count_menu_items(window_menu), first_custom_palette_item + 1);
    unsigned char item[256] = {};
    get_menu_item_text(window_menu, first_custom_palette_item, item);
    EXPECT_EQ(pstring_text(item), "Toolset");
    get_menu_item_text(window_menu, int16_t(first_custom_palette_item + 1), item);
    EXPECT_EQ(pstring_text(item), "Spare");

    // The button runs its command as before the quit.
    ASSERT_TRUE(create_new_document(200, 120, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    const uint8_t grid_before = grid_shown;
    run_widget_command(button->command_name, button, 0);
    EXPECT_NE(grid_shown, grid_before);
    quit();
}

TEST(SavedPalettesScenario, DISABLED_AThirdStartStillHasThem) {
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(card_by_number(9) && card_by_number(9)->palette);
    ASSERT_TRUE(card_by_number(10) && card_by_number(10)->palette);
    EXPECT_EQ(card_by_number(11), nullptr);
}

// A custom palettes file without a saved layout that places its palettes (a first start, or a layout
// lost since): the palette is not dropped, so that the next quit does not lose it from the file.
TEST(SavedPalettesScenario, DISABLED_AFileWithoutALayoutIsWrittenInTheUserFolder) {
    ASSERT_TRUE(start_shell());
    const std::string path = custom_palettes_path();
    ASSERT_FALSE(path.empty());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<card>9,64,Kept</card>\r\n\r\n";
    ASSERT_TRUE(out.good());
    // The process ends without quitting: no layout is written.
}

TEST(SavedPalettesScenario, DISABLED_ItsPaletteGetsAWindowOfItsOwn) {
    ASSERT_TRUE(start_shell());
    score_card_object* kept = card_by_number(9);
    ASSERT_TRUE(kept && kept->palette && kept->palette->window);
    EXPECT_EQ(pstring_text(kept->name), "Kept");
    EXPECT_NE(kept->palette, card_by_number(7)->palette);
    quit();
    std::ifstream in(custom_palettes_path());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("<card>9,64,Kept</card>", 0), 0u) << "written again at quit";
}

TEST(SavedPalettesProgram, CustomPalettesWithoutALayoutAreKept) {
    program_scenario::private_environment();
    program_scenario::run("SavedPalettesScenario", "AFileWithoutALayoutIsWrittenInTheUserFolder");
    program_scenario::run("SavedPalettesScenario", "ItsPaletteGetsAWindowOfItsOwn");
}

TEST(SavedPalettesProgram, CustomPalettesAreKeptAtQuitAndOpenAtTheNextStart) {
    program_scenario::private_environment();
    program_scenario::run("SavedPalettesScenario", "TwoCustomPalettesAreKeptAtQuit");
    program_scenario::run("SavedPalettesScenario", "TheNextStartOpensThemAsTheyWere");
    program_scenario::run("SavedPalettesScenario", "AThirdStartStillHasThem");
}

} // namespace
