// The named palette layouts of the preferences file as items of Window > Arrange Palettes in a started
// program: a layout kept in the preferences file is listed after the menu's own items at the next start
// (one of an alias id is not), and choosing its item puts the palettes where the layout has them. Each
// start is a fresh process sharing one private user folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Controls/contents_manager.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

void store_layout(int16_t prefs, int16_t id, const std::vector<uint8_t>& bytes, const char* name) {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs);
    Handle h = NewHandle(int32_t(bytes.size()));
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, bytes.data(), bytes.size());
    Str255 pname{};
    pname[0] = uint8_t(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    AddResource(h, kNamedLayoutType, id, pname);
    ASSERT_EQ(get_resource_error(), noErr);
    write_resource(h);
    update_resource_file(prefs);
    release_resource(h);
    set_current_resource_file(saved);
}

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<char*>(text) + 1, text[0]);
}

TEST(LayoutsMenuScenario, DISABLED_ALayoutIsKeptInThePreferences) {
    ASSERT_TRUE(start_shell());
    const int16_t prefs = ContentsManager::Instance()->prefsFile.GetRefNum();
    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    set_palette_window_shown(toolbox, false);
    // The layout of the palettes as they are, with the toolbox shown at 210, 60.
    palette_layout layout = fill_palette_layout();
    for (layout_entry& e : layout.entries)
        if (e.id == 1) {
            e.bounds = Rect{210, 60, int16_t(210 + (e.bounds.bottom - e.bounds.top)),
                            int16_t(60 + (e.bounds.right - e.bounds.left))};
            e.visible = 1;
            e.edges = 0;
        }
    store_layout(prefs, 128, write_palette_layout(layout), "Painting");
    // Its alias: not listed, and choosing a name it shares would apply layout 10005.
    store_layout(prefs, 11005, std::vector<uint8_t>(40, 0), "Hidden");
}

TEST(LayoutsMenuScenario, DISABLED_TheNextStartListsItAndItsItemAppliesIt) {
    ASSERT_TRUE(start_shell());
    const guid_menu_entry arrange = find_menu_by_guid(kGuidArrangePalettesMenu);
    ASSERT_NE(arrange.menu, nullptr);
    // The menu's own two items, then the layout.
    ASSERT_EQ(count_menu_items(arrange.menu), 3);
    EXPECT_EQ(item_text(arrange.menu, 3), "Painting");
    EXPECT_EQ(layout_item_count(), 1);

    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    set_palette_window_shown(toolbox, false);
    move_window(toolbox->window, 400, 300, false);
    do_menu_choice(int32_t(uint32_t(uint16_t(arrange.menu_id)) << 16 | 3u), 0, nullptr);
    Rect at{};
    get_window_bounds(toolbox->window, window_bounds_content, &at);
    EXPECT_EQ(at.top, 210);
    EXPECT_EQ(at.left, 60);
    EXPECT_TRUE(toolbox->window->visible);
    EXPECT_EQ(current_palette_layout(), nullptr) << "the layout is let go once applied";
}

TEST(LayoutsMenuProgram, AKeptLayoutIsListedAndAppliesFromItsItem) {
    program_scenario::private_environment();
    program_scenario::run("LayoutsMenuScenario", "ALayoutIsKeptInThePreferences");
    program_scenario::run("LayoutsMenuScenario", "TheNextStartListsItAndItsItemAppliesIt");
}

} // namespace
