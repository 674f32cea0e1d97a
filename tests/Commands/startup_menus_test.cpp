// The menus of a started program: menu 1 from the main resource file stands first on the frame's bar,
// through the window layer; the resource menus with named items are registered in their loading order
// with their item tables, their submenus hang from their parents' items, and choosing a named item runs
// its command; a bar item carrying a command's GUID runs that command. The scenarios run in fresh
// processes of their own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppShell/app_startup.h"
#include "AppShell/menu_choice.h"
#include "AppShell/resource_menus.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/menu_registry.h"
#include "Controls/command_names.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/thumbnails.h"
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
    // Menu 1 is not registered.
    EXPECT_EQ(find_registered_menu(1), nullptr);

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
    add_command_item_data(new CommandItemData{kGuidFileQuit, ""});
    const uint32_t reference = command_item_reference(find_command_by_guid(kGuidFileQuit));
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

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

std::string command_name(const registered_menu* entry, int16_t item) {
    const item_name_record* record = registered_item_name(entry, item);
    if (!record) return "<none>";
    return std::string(reinterpret_cast<const char*>(record->command_name + 1), record->command_name[0]);
}

TEST(StartupMenusScenario, DISABLED_ResourceMenusAreRegisteredWithTheirItems) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());

    // The fourteen menus with named items take the first entries, in the order start-up loads them.
    const int16_t registered[] = {24, 28, 29, 30, 33, 25, 31, 165, 34, 36, 542, 23, 541, 32};
    for (int i = 0; i < 14; ++i) {
        const registered_menu& entry = registered_menus()[i];
        ASSERT_EQ(entry.menu_id, registered[i]) << "entry " << i;
        EXPECT_EQ(entry.menu, resource_menu(registered[i]));
        ASSERT_NE(entry.item_names, nullptr);
        EXPECT_EQ(entry.item_count, count_menu_items(entry.menu));
        EXPECT_GE(entry.item_count, 4);
        // Every item that is not a separator or a submenu names a command the program knows, and shows
        // only the text before the '|'.
        for (int16_t item = 1; item <= entry.item_count; ++item) {
            const std::string text = item_text(entry.menu, item);
            EXPECT_EQ(text.find('|'), std::string::npos) << registered[i] << "/" << item;
            if (is_menu_item_separator(entry.menu, item) || get_menu_item_submenu(entry.menu, item)) continue;
            EXPECT_NE(find_command_id(command_name(&entry, item).c_str()), kNoCommand)
                << registered[i] << "/" << item << " " << command_name(&entry, item);
        }
    }

    // A table of items: shown text and command name.
    struct named_item {
        int16_t menu, item;
        const char* text;
        const char* name;
    };
    const named_item items[] = {
        {24, 1, "Open Brush Library...", "Open Brush Library"},
        {29, 4, "Capture Gradient...", "Capture Grad"},
        {165, 4, "Record Script", "Toggle Script Recording"},
        {34, 1, "New Layer", "New Floater"},
        {23, 3, "Save Color Set...", "Save Swatch Set..."},
        {32, 4, "Large", "Thumbnail Mode Floaters Large"},
    };
    for (const named_item& row : items) {
        const registered_menu* entry = find_registered_menu(row.menu);
        ASSERT_NE(entry, nullptr) << row.menu;
        EXPECT_EQ(item_text(entry->menu, row.item), row.text);
        EXPECT_EQ(command_name(entry, row.item), row.name);
    }

    // Submenus hang from their parents' items; all of them are in the menu list but off the bar, where
    // palette pop-ups find them by id.
    struct parent_item {
        int16_t parent, item, submenu;
    };
    const parent_item parents[] = {{31, 9, 23}, {34, 14, 32}};
    for (const parent_item& row : parents) {
        MenuHandle parent = resource_menu(row.parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(get_menu_item_submenu(parent, row.item), get_menu_by_id(row.submenu)) << row.parent;
        EXPECT_NE(get_menu_by_id(row.submenu), nullptr) << row.submenu;
    }
    for (int16_t id : {542, 23, 541, 32, 167, 166, 187, 188, 189, 9, 7}) {
        MenuHandle menu = get_menu_by_id(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_EQ(menu, resource_menu(id));
        EXPECT_FALSE(is_menu_in_bar(menu)) << id;
    }
    // The plain pop-ups are not registered; menu 26 is loaded only; the registered menus that are not
    // submenus stay out of the menu list.
    for (int16_t id : {167, 166, 187, 188, 189, 9, 7, 26})
        EXPECT_EQ(find_registered_menu(id), nullptr) << id;
    ASSERT_NE(resource_menu(26), nullptr);
    for (int16_t id : {26, 24, 28, 165, 34, 36})
        EXPECT_EQ(get_menu_by_id(id), nullptr) << id;
    EXPECT_EQ(count_menu_items(resource_menu(166)), 24);
    EXPECT_EQ(count_menu_items(resource_menu(188)), 7) << "six tips and the item shown where none applies";
    EXPECT_EQ(count_menu_items(resource_menu(189)), 7);
    EXPECT_EQ(count_menu_items(resource_menu(9)), 28);

    // Choosing a named item runs its command: the layers list takes the large thumbnails.
    get_thumb_list_settings().SetLayerSize(1);
    g_app.waiting = 0;
    do_menu_choice((32 << 16) | 4, 0, nullptr);
    EXPECT_EQ(get_thumb_list_settings().layer_size, 3);
    do_menu_choice((32 << 16) | 2, 0, nullptr);
    EXPECT_EQ(get_thumb_list_settings().layer_size, 1);
}

TEST(StartupMenus, ResourceMenusAreRegisteredWithTheirItems) {
    program_scenario::run("StartupMenusScenario", "ResourceMenusAreRegisteredWithTheirItems");
}

} // namespace
