// The menus of a started program: menu 1 from the main resource file stands first on the frame's bar,
// through the window layer, the menu registry starts empty of the resource menus that are not shipped,
// and a bar item carrying a command's GUID runs that command. The scenario runs in a fresh process of its
// own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppShell/app_globals.h"
#include "AppShell/app_startup.h"
#include "AppShell/menu_choice.h"
#include "AppShell/resource_menus.h"
#include "AppShell/win_main.h"
#include "Commands/menu_registry.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

TEST(StartupMenusScenario, DISABLED_MenuOneStandsFirstOnTheBar) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_NE(g_shell.intl_module, nullptr);

    ASSERT_NE(g_app.menu_1, nullptr);
    EXPECT_EQ(resource_menu(1), g_app.menu_1);
    ASSERT_GE(count_bar_menus(), 1);
    EXPECT_EQ(get_bar_menu(0), g_app.menu_1);
    EXPECT_EQ(g_app.palette_menu_149_id, -1);
    Str255 text{};
    get_menu_item_text(g_app.menu_1, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Welcome...");
    // Menu 1 is not registered; nothing else is shipped yet.
    for (int i = 0; i < kRegisteredMenuCount; ++i)
        EXPECT_EQ(registered_menus()[i].menu_id, -1);

    // The layer shows it on the frame's native bar, first.
    draw_menu_bar();
    HMENU native = native_menu_of(g_app.menu_1);
    ASSERT_NE(native, nullptr);
    HMENU bar = GetMenu(g_shell.frame_window);
    ASSERT_NE(bar, nullptr);
    char title[64] = {};
    GetMenuStringA(bar, 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "Gessary Sparlite");

    // An item carrying the Quit command's GUID, chosen on the bar, ends the program.
    const char quit[] = "C5895746-B677-4428-8659-8B7A22E2AB58";
    add_command_item_data(new CommandItemData{quit, ""});
    const uint32_t reference = command_item_reference(find_command_by_guid(quit));
    const unsigned char file_title[] = "\x04"
                                       "File";
    const unsigned char quit_text[] = "\x04"
                                      "Quit";
    MenuHandle file = create_menu(500, file_title);
    ASSERT_NE(file, nullptr);
    append_menu(file, quit_text);
    ASSERT_EQ(set_menu_item_property(file, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), noErr);
    insert_menu(file, 0);
    EXPECT_EQ(get_bar_menu(int16_t(count_bar_menus() - 1)), file) << "a menu inserted at 0 ends the bar";
    g_app.waiting = 0;
    do_menu_choice((500 << 16) | 1, 0, nullptr);
    EXPECT_EQ(g_app.quit, 1);
}

TEST(StartupMenus, MenuOneStandsFirstOnTheBar) {
    program_scenario::run("StartupMenusScenario", "MenuOneStandsFirstOnTheBar");
}

} // namespace
