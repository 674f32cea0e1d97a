// The menu bar of a started program under the headless presenter: the menus built from the command groups
// stand on the frame's bar after menu 1 and before the frame's own titles, every title and item has its
// text, items show their keys and grey what cannot run, and choices made by injected clicks and keys run
// their commands (New opens the new picture dialog, Quit ends the loop). A picture of the bar with File
// open is written into the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

std::string bar_title(HMENU bar, int index) {
    char text[64] = {};
    GetMenuStringA(bar, UINT(index), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The item of the drop-down whose text (before its key text) is `text`; -1 when there is none.
int item_index(HMENU menu, const std::string& text) {
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char shown[128] = {};
        GetMenuStringA(menu, UINT(i), shown, sizeof shown, MF_BYPOSITION);
        const std::string s = shown;
        if (s.substr(0, s.find('\t')) == text) return i;
    }
    return -1;
}

std::string item_shown(HMENU menu, int index) {
    char shown[128] = {};
    GetMenuStringA(menu, UINT(index), shown, sizeof shown, MF_BYPOSITION);
    return shown;
}

// Every item of the menu and its submenus: none may be without a text of its own.
void expect_all_titled(HMENU menu, const std::string& path, int depth = 0) {
    ASSERT_LT(depth, 6) << path;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
        const std::string text = item_shown(menu, i);
        EXPECT_FALSE(text.empty()) << path << " item " << i;
        EXPECT_EQ(text.find("Bad Resource"), std::string::npos) << path << " item " << i;
        if (HMENU sub = GetSubMenu(menu, i)) expect_all_titled(sub, path + " > " + text, depth + 1);
    }
}

POINT title_centre(int index) {
    RECT r{};
    EXPECT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, index, &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Opens the title's drop-down as a click does and lets the keys move in it; the choice, or 0 when the keys
// end without one (the drop-down was shown and the program heard it open).
int32_t open_title_with_keys(int index, const std::vector<int>& keys) {
    const POINT t = title_centre(index);
    for (int key : keys)
        display::inject_key_down(key);
    return menu_select(Point{int16_t(t.y), int16_t(t.x)});
}

// Chooses as a press on the bar does: the title's drop-down tracked with the keys, the choice handed to
// the program's menu handling; then the loop runs until done().
bool choose_with_keys(int index, const std::vector<int>& keys, const std::function<bool()>& done) {
    const int32_t choice = open_title_with_keys(index, keys);
    EXPECT_NE(choice, 0) << "nothing chosen";
    if (!choice) return false;
    do_menu_choice(choice, 0, nullptr);
    event_loop_state state{};
    return run_until(state, done, 200);
}

TEST(MenuBarScenario, DISABLED_TheBarBuiltFromTheCommandGroups) {
    private_environment();
    ASSERT_TRUE(start_shell());
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    ASSERT_NE(bar, nullptr);

    const std::vector<std::string> titles = {
        "Gessary Sparlite", "File",  "Edit",  "Canvas", "Layers", "Brushes", "Select",    "Shapes",
        "Effects",          "Movie", "Color", "View",   "Tools",  "Window",  "&Palettes", "&Help"};
    ASSERT_EQ(GetMenuItemCount(bar), int(titles.size()));
    for (int i = 0; i < int(titles.size()); ++i)
        EXPECT_EQ(bar_title(bar, i), titles[size_t(i)]) << i;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        expect_all_titled(GetSubMenu(bar, i), bar_title(bar, i));

    // Menus kept by GUID for the code that finds them later.
    for (const char* guid :
         {kGuidFileMenu, kGuidEditMenu, kGuidWindowMenu, kGuidStrokesMenu, kGuidArrangePalettesMenu,
          kGuidCustomPaletteMenu, kGuidMixerPaletteMenu, kGuidBrushLabFileMenu})
        EXPECT_NE(find_menu_by_guid(guid).menu, nullptr) << guid;
    EXPECT_FALSE(is_menu_in_bar(find_menu_by_guid(kGuidBrushLabFileMenu).menu))
        << "the brush lab's menus are built, not shown";

    // Each drop-down opens from its title; the program updates its items as it opens.
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        EXPECT_EQ(open_title_with_keys(i, {VK_ESCAPE}), 0) << bar_title(bar, i);

    HMENU file = GetSubMenu(bar, 1);
    const int new_item = item_index(file, "New..."), quit_item = item_index(file, "Quit");
    const int save_item = item_index(file, "Save"), open_item = item_index(file, "Open...");
    ASSERT_GE(new_item, 0);
    ASSERT_GE(quit_item, 0);
    ASSERT_GE(save_item, 0);
    ASSERT_GE(open_item, 0);
    EXPECT_EQ(item_shown(file, new_item), "New...\tCtrl+N");
    EXPECT_EQ(item_shown(file, quit_item), "Quit\tCtrl+Q");
    EXPECT_EQ(item_shown(file, open_item), "Open...\tCtrl+O");
    EXPECT_TRUE(GetMenuState(file, UINT(save_item), MF_BYPOSITION) & MF_GRAYED) << "nothing to save";
    EXPECT_FALSE(GetMenuState(file, UINT(new_item), MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(file, UINT(quit_item), MF_BYPOSITION) & MF_GRAYED);
    // A submenu of Edit, built from its own group.
    const int prefs = item_index(GetSubMenu(bar, 2), "Preferences");
    ASSERT_GE(prefs, 0);
    HMENU preferences = GetSubMenu(GetSubMenu(bar, 2), prefs);
    ASSERT_NE(preferences, nullptr);
    EXPECT_GE(item_index(preferences, "General..."), 0);

    // The Window menu names the palettes its items show or hide, as they stand now.
    HMENU window = GetSubMenu(bar, 13);
    const int toolbox = std::max(item_index(window, "Show Toolbox"), item_index(window, "Hide Toolbox"));
    const int property_bar =
        std::max(item_index(window, "Show Property Bar"), item_index(window, "Hide Property Bar"));
    const int selector =
        std::max(item_index(window, "Show Brush Selector"), item_index(window, "Hide Brush Selector"));
    EXPECT_GE(toolbox, 0);
    EXPECT_GE(property_bar, 0);
    EXPECT_GE(selector, 0);
    EXPECT_LT(toolbox, property_bar);
    EXPECT_LT(property_bar, selector);

    // File open, as a person would see it.
    EXPECT_EQ(open_title_with_keys(1, {VK_DOWN}), 0);
    const std::string png = std::string(GESSARY_BUILD_DIR) + "/menu_bar_full.png";
    EXPECT_TRUE(display::write_frame_png(png)) << png;

    // File > New: the new picture dialog, confirmed as it stands, makes a document.
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    std::vector<int> to_new(size_t(new_item + 1), VK_DOWN);
    to_new.push_back(VK_RETURN);
    ASSERT_TRUE(choose_with_keys(1, to_new, [] { return current_canvas != nullptr; }));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);

    // File's Clone Source item opens the submenu the document menus fill: the pattern and the document.
    const guid_menu_entry sources = find_menu_by_guid(kGuidCloneSourceMenu);
    ASSERT_NE(sources.menu, nullptr);
    EXPECT_EQ(count_menu_items(sources.menu), 2);
    MenuHandle file_menu = find_menu_by_guid(kGuidFileMenu).menu;
    int16_t source_item = 0;
    for (int16_t i = 1; i <= count_menu_items(file_menu); ++i)
        if (get_menu_item_command_char(file_menu, i) == kSubmenuCommandChar &&
            get_menu_item_mark(file_menu, i) == sources.menu_id)
            source_item = i;
    EXPECT_NE(source_item, 0) << "the File item opens the clone sources";

    // File > Quit (the last item) ends the loop; the unchanged document needs no question.
    current_canvas->changed = 0;
    ASSERT_TRUE(choose_with_keys(1, {VK_UP, VK_RETURN}, [] { return g_app.quit != 0; }));
}

TEST(MenuBarRun, TheBarBuiltFromTheCommandGroups) {
    program_scenario::run("MenuBarScenario", "TheBarBuiltFromTheCommandGroups");
}

} // namespace
