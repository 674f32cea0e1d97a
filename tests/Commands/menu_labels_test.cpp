// The texts of the menu bar's items in a started program say what the items do: each Tools item chooses
// the tool it names, and no menu shows two items of one text, before and after the grid's two items are
// chosen. The scenarios run in fresh processes of their own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "AppShell/resource_menus.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kToolNamesMenu = 9; // item n names tool kind n

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

int16_t item_named(MenuHandle menu, const std::string& text) {
    for (int16_t i = 1; i <= count_menu_items(menu); ++i)
        if (item_text(menu, i) == text) return i;
    return 0;
}

// Every item of a menu on the bar whose text another item of its menu has, each menu opened as the user
// opens it (its items take their texts then).
std::string repeated_texts() {
    draw_menu_bar();
    std::string found;
    for (int16_t m = 0; m < count_bar_menus(); ++m) {
        MenuHandle menu = get_bar_menu(m);
        layer_menu_opening(native_menu_of(menu));
        Str255 title{};
        get_menu_title(menu, title);
        std::map<std::string, int> seen;
        for (int16_t i = 1; i <= count_menu_items(menu); ++i)
            if (!is_menu_item_separator(menu, i) && ++seen[item_text(menu, i)] == 2)
                found += std::string(reinterpret_cast<char*>(title + 1), title[0]) + " > " +
                         item_text(menu, i) + "; ";
    }
    return found;
}

TEST(MenuLabelsScenario, DISABLED_EachToolsItemChoosesTheToolItNames) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(64, 48, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    const guid_menu_entry tools = find_menu_by_guid(kGuidToolsMenu);
    ASSERT_NE(tools.menu, nullptr);
    MenuHandle names = resource_menu(kToolNamesMenu);
    ASSERT_NE(names, nullptr);
    int chosen = 0;
    for (int16_t i = 1; i <= count_menu_items(tools.menu); ++i) {
        if (is_menu_item_separator(tools.menu, i)) continue;
        const std::string text = item_text(tools.menu, i);
        // Start from a tool that no item names, so that each item must change it.
        current_tool_kind = 6;
        do_menu_choice((int32_t(tools.menu_id) << 16) | i, 0, nullptr);
        const std::string tool = item_text(names, current_tool_kind);
        EXPECT_EQ(text.rfind(tool, 0), 0u)
            << "Tools > " << text << " chose the " << tool << " (kind " << current_tool_kind << ")";
        ++chosen;
    }
    EXPECT_GE(chosen, 10);
}

TEST(MenuLabelsScenario, DISABLED_NoMenuShowsTwoItemsOfOneText) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(64, 48, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    const guid_menu_entry view = find_menu_by_guid(kGuidViewMenu);
    ASSERT_NE(view.menu, nullptr);
    EXPECT_EQ(repeated_texts(), "");
    // The vanishing point guides show in the grid's place and their item says it; the grid's says
    // it would show the grid.
    const int16_t guides = item_named(view.menu, "Show Vanishing Point Guides");
    ASSERT_NE(guides, 0) << "View has no item for the vanishing point guides";
    do_menu_choice((int32_t(view.menu_id) << 16) | guides, 0, nullptr);
    layer_menu_opening(native_menu_of(view.menu));
    EXPECT_EQ(item_text(view.menu, guides), "Hide Vanishing Point Guides");
    EXPECT_NE(item_named(view.menu, "Show Grid"), 0);
    EXPECT_EQ(repeated_texts(), "");
    // The grid takes their place.
    do_menu_choice((int32_t(view.menu_id) << 16) | item_named(view.menu, "Show Grid"), 0, nullptr);
    layer_menu_opening(native_menu_of(view.menu));
    EXPECT_EQ(item_text(view.menu, guides), "Show Vanishing Point Guides");
    EXPECT_NE(item_named(view.menu, "Hide Grid"), 0);
    EXPECT_EQ(repeated_texts(), "");
}

class MenuLabels : public ::testing::TestWithParam<const char*> {};
TEST_P(MenuLabels, InFreshProcess) {
    program_scenario::run("MenuLabelsScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, MenuLabels,
                         ::testing::Values("EachToolsItemChoosesTheToolItNames",
                                           "NoMenuShowsTwoItemsOfOneText"));

} // namespace
