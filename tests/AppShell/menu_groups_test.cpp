// Menus built from command groups: titles from the command text table ("Bad Resource" without one),
// separator lines, items carrying their command's record, submenus opened from commands that name a
// group, ids that stay clear of menus already made, groups that name each other in a circle, and whole
// menus greyed by their group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/menu_guids.h"
#include "Base/command_guids.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Test GUIDs no data file uses.
const char kTopGroup[] = "0A000000-0000-4000-8000-000000000001";
const char kMenuA[] = "0A000000-0000-4000-8000-0000000000A1";
const char kMenuB[] = "0A000000-0000-4000-8000-0000000000B1";
const char kGroupA[] = "0A000000-0000-4000-8000-0000000000A2";
const char kGroupB[] = "0A000000-0000-4000-8000-0000000000B2";
const char kLoopMenu[] = "0A000000-0000-4000-8000-0000000000C1";
const char kLoopGroup[] = "0A000000-0000-4000-8000-0000000000C2";
const char kUnknown[] = "0A000000-0000-4000-8000-0000000000FF";
// Program GUIDs with texts: Quit (128/43), the separator (128/17), Tear Off Menu (166/35).

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string title_of(MenuHandle menu) {
    Str255 text{};
    get_menu_title(menu, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

uint32_t property_of(MenuHandle menu, int16_t item) {
    uint32_t value = 0, size = 0;
    if (get_menu_item_property(menu, item, four_cc("RUVI"), four_cc("GUID"), sizeof value, &size, &value) !=
        0)
        return 0;
    return size == sizeof value ? value : 0;
}

void add_group(const char* guid, std::vector<std::string> items) {
    auto* bar = new CommandBar;
    bar->guid = guid;
    bar->items = std::move(items);
    add_command_bar(bar);
}

void add_command(const char* guid, const char* flyout = "") {
    if (!find_command_by_guid(guid)) add_command_item_data(new CommandItemData{guid, flyout});
}

class MenuGroups : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Top group: menu A (a command, a line, an unknown GUID, a submenu B), then a menu without a group.
        add_group(kTopGroup, {kMenuA, kUnknown});
        add_command(kMenuA, kGroupA);
        add_group(kGroupA, {kGuidFileQuit, kGuidSeparator, kUnknown, kMenuB});
        add_command(kGuidFileQuit);
        add_command(kMenuB, kGroupB);
        add_group(kGroupB, {kGuidWindowTearOffMenu});
        add_command(kGuidWindowTearOffMenu);
        // A group whose submenu names the group itself.
        add_command(kLoopMenu, kLoopGroup);
        add_group(kLoopGroup, {kLoopMenu, kGuidFileQuit});
    }
    void SetUp() override {
        ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(ref_, 0);
    }
    void TearDown() override {
        for (const char* guid : {kMenuA, kMenuB, kUnknown, kLoopMenu}) {
            free_menu(find_menu_by_guid(guid).menu);
            set_menu_for_guid(guid, nullptr);
        }
        for (MenuHandle m : made_)
            free_menu(m);
        if (ref_ >= 0) close_resource_file(ref_);
    }
    int16_t ref_ = -1;
    std::vector<MenuHandle> made_;
};

TEST_F(MenuGroups, ItemsTakeTheirTextsCommandsAndSubmenus) {
    const int16_t bar_before = count_bar_menus();
    build_group_menus(kTopGroup, kTopLevelMenus, true);
    const guid_menu_entry a = find_menu_by_guid(kMenuA);
    ASSERT_NE(a.menu, nullptr);
    EXPECT_EQ(get_menu_id(a.menu), a.menu_id);
    EXPECT_GE(a.menu_id, 100);
    EXPECT_EQ(count_bar_menus(), bar_before + 2) << "both items of the group join the bar";
    EXPECT_EQ(get_bar_menu(int16_t(bar_before)), a.menu);
    // A menu GUID the tables do not know is titled "Bad Resource", and empty.
    const guid_menu_entry unknown = find_menu_by_guid(kUnknown);
    ASSERT_NE(unknown.menu, nullptr);
    EXPECT_EQ(title_of(unknown.menu), "Bad Resource");
    EXPECT_EQ(count_menu_items(unknown.menu), 0);

    ASSERT_EQ(count_menu_items(a.menu), 4);
    const struct {
        int16_t item;
        const char* text; // null: a separator line
        const char* command;
        bool submenu;
    } rows[] = {
        {1, "Quit", kGuidFileQuit, false},
        {2, nullptr, nullptr, false},
        {3, "Bad Resource", nullptr, false},
        {4, nullptr, kMenuB, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        if (r.text) {
            EXPECT_EQ(item_text(a.menu, r.item), r.text);
        }
        EXPECT_EQ(is_menu_item_separator(a.menu, r.item), !r.text && !r.submenu);
        EXPECT_EQ(property_of(a.menu, r.item),
                  r.command ? command_item_reference(find_command_by_guid(r.command)) : 0u);
        EXPECT_EQ(get_menu_item_command_char(a.menu, r.item) == kSubmenuCommandChar, r.submenu);
    }
    // The submenu: built from its group, kept by its GUID, outside the bar, its id as the item's mark.
    const guid_menu_entry b = find_menu_by_guid(kMenuB);
    ASSERT_NE(b.menu, nullptr);
    EXPECT_FALSE(is_menu_in_bar(b.menu));
    EXPECT_EQ(get_menu_by_id(b.menu_id), b.menu);
    EXPECT_EQ(get_menu_item_mark(a.menu, 4), b.menu_id);
    EXPECT_EQ(get_menu_item_submenu(a.menu, 4), b.menu);
    ASSERT_EQ(count_menu_items(b.menu), 1);
    EXPECT_EQ(item_text(b.menu, 1), "Tear Off Menu");
    EXPECT_NE(a.menu_id, b.menu_id);

    // The whole menus greyed and enabled again by their group.
    set_group_menus_enabled(kTopGroup, false);
    EXPECT_FALSE(is_menu_item_enabled(a.menu, 0));
    EXPECT_FALSE(is_menu_item_enabled(unknown.menu, 0));
    set_group_menus_enabled(kTopGroup, true);
    EXPECT_TRUE(is_menu_item_enabled(a.menu, 0));
}

TEST_F(MenuGroups, BuildOnlyKeepsTheMenusOutOfTheMenuList) {
    const int16_t bar_before = count_bar_menus();
    build_group_menus(kTopGroup, kTopLevelMenus, false);
    const guid_menu_entry a = find_menu_by_guid(kMenuA);
    ASSERT_NE(a.menu, nullptr);
    EXPECT_EQ(count_bar_menus(), bar_before);
    EXPECT_EQ(get_menu_by_id(a.menu_id), nullptr);
    EXPECT_EQ(count_menu_items(a.menu), 4) << "built all the same";
}

TEST_F(MenuGroups, AGroupTheDataDoesNotHoldBuildsNothing) {
    const int16_t bar_before = count_bar_menus();
    build_group_menus("0A000000-0000-4000-8000-00000000DEAD", kTopLevelMenus, true);
    build_group_menus(nullptr, kTopLevelMenus, true);
    EXPECT_EQ(count_bar_menus(), bar_before);
}

TEST_F(MenuGroups, IdsOfMenusAlreadyMadeAreLeftToThem) {
    // The next few ids are taken by menus of other code; the built menus get others.
    std::vector<int16_t> taken;
    for (int16_t id = 100; id < 400; ++id)
        if (!get_menu_by_id(id) && taken.size() < 40) {
            const unsigned char title[] = "\x05Other";
            MenuHandle m = create_menu(id, title);
            insert_menu(m, -1);
            made_.push_back(m);
            taken.push_back(id);
        }
    build_group_menus(kTopGroup, kSubmenus, true);
    const guid_menu_entry a = find_menu_by_guid(kMenuA), b = find_menu_by_guid(kMenuB);
    ASSERT_NE(a.menu, nullptr);
    ASSERT_NE(b.menu, nullptr);
    for (int16_t id : taken) {
        EXPECT_NE(a.menu_id, id);
        EXPECT_NE(b.menu_id, id);
    }
    EXPECT_EQ(get_menu_by_id(a.menu_id), a.menu);
    EXPECT_EQ(get_menu_by_id(b.menu_id), b.menu);
}

TEST_F(MenuGroups, GroupsNamingThemselvesEndInsteadOfBuildingForever) {
    const guid_menu_entry loop = build_item_menu(kLoopMenu, kSubmenus, true);
    ASSERT_NE(loop.menu, nullptr);
    // Each level holds the group's two items; the chain of submenus stops after a few levels with an
    // empty one.
    MenuHandle menu = loop.menu;
    int depth = 0;
    while (menu && count_menu_items(menu) > 0 && depth < 50) {
        EXPECT_EQ(item_text(menu, 2), "Quit");
        menu = get_menu_item_submenu(menu, 1);
        if (menu) made_.push_back(menu);
        ++depth;
    }
    EXPECT_GT(depth, 1);
    EXPECT_LT(depth, 50);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(count_menu_items(menu), 0);
}

} // namespace
