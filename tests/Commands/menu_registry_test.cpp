// The menu registry: item texts split at their '|', command names per item, registration into the first
// free entry and again into the same one, inserted and removed names, the plug-in menu's links, refused
// memory, and the road of a chosen item.
#include <cstring>

#include "AppShell/menu_choice.h"
#include "Base/command_guids.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Commands/command_links.h"
#include "Palettes/picked_menu_item.h"
#include "PlugIns/suite_plugins.h"
#include "command_test_support.h"
#include "support/japanese_locale.h"
#include "support/pstring.h"

namespace {

using namespace commandtest;

class MenuRegistry : public CommandTest {
  protected:
    static std::string name_of(int16_t menu_id, int16_t item) {
        item_name_record* record = registered_item_name(find_registered_menu(menu_id), item);
        return record ? pname(record->command_name) : std::string("(none)");
    }
};

TEST(SplitItemText, VisibleTextAndCommandName) {
    struct row {
        std::string text;
        bool split;
        std::string visible; // the text afterwards
        std::string name;    // the name buffer afterwards
    };
    const std::string n63(63, 'n');
    const row rows[] = {
        {"Grid|Toggle Grid", true, "Grid", "Toggle Grid"},
        {"Toggle Grid", false, "Toggle Grid", "keep"},
        {"Toggle Grid|", false, "Toggle Grid|", "keep"}, // the last byte is never looked at
        {"|Toggle Grid", true, "", "Toggle Grid"},
        {"a|b|c", true, "a", "b|c"},
        {"|", false, "|", "keep"},
        {"", false, "", "keep"},
        {"v|" + n63, true, "v", n63},
        {"v|" + n63 + "m", true, "v", ""}, // a name the records cannot hold names nothing
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        P text(r.text);
        P name("keep");
        unsigned char name_buffer[256];
        std::memcpy(name_buffer, name.s, sizeof name_buffer);
        EXPECT_EQ(split_item_text(text.s, name_buffer), r.split);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text.s + 1), text.s[0]), r.visible);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name_buffer + 1), name_buffer[0]), r.name);
    }
}

TEST(SplitItemText, BarAsSecondByteOfATwoByteCharacterDoesNotSplit) {
    const std::string text = "\x81|x|Name";
    {
        testlocale::japanese_locale japanese(true);
        P p(text);
        unsigned char name[64] = {};
        ASSERT_TRUE(split_item_text(p.s, name));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p.s + 1), p.s[0]), "\x81|x");
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Name");
    }
    {
        testlocale::japanese_locale western(false);
        P p(text);
        unsigned char name[64] = {};
        ASSERT_TRUE(split_item_text(p.s, name));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p.s + 1), p.s[0]), "\x81");
    }
}

TEST_F(MenuRegistry, BuildGivesEachItemItsNameAndKey) {
    const std::string long_name(64, 'L');
    MenuHandle menu = make_menu(310, {"Grid|Toggle Grid", "Toggle Grid", "Tail|", "Build|Build Brush",
                                      "Help|" + long_name, "Capture|Capture Brush"});
    add_shortcut(kShortcutCommandBit | kShortcutShiftBit | 'b', kGuidBuildBrush);
    build_menu_item_table(menu);
    registered_menu* entry = find_registered_menu(310);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, &registered_menus()[0]);
    EXPECT_EQ(entry->item_count, 6);
    EXPECT_EQ(entry->menu, menu);

    const char* visible[] = {"Grid", "Toggle Grid", "Tail|", "Build", "Help", "Capture"};
    const char* names[] = {"Toggle Grid", "Toggle Grid", "Tail|", "Build Brush", "", "Capture Brush"};
    for (int16_t i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item_text(menu, i), visible[i - 1]);
        EXPECT_EQ(name_of(310, i), names[i - 1]);
    }
    // The command's shortcut character, upper-cased; commands without one keep none.
    EXPECT_EQ(get_menu_item_command_char(menu, 4), 'B');
    Str255 key{};
    get_menu_item_shown_key(menu, 4, key);
    EXPECT_EQ(pname(key), "Ctrl+Shift+B");
    EXPECT_EQ(get_menu_item_command_char(menu, 1), 0);
    EXPECT_EQ(get_menu_item_command_char(menu, 6), 0);
}

TEST_F(MenuRegistry, FullRegistryLeavesTheMenuUnregisteredButItsTextsCut) {
    for (int16_t id = 0; id < kRegisteredMenuCount; ++id)
        register_menu(make_menu(static_cast<int16_t>(1000 + id), {"a"}), 1);
    MenuHandle extra = make_menu(1200, {"Grid|Toggle Grid"});
    build_menu_item_table(extra);
    EXPECT_EQ(find_registered_menu(1200), nullptr);
    EXPECT_EQ(item_text(extra, 1), "Grid");
    for (int i = 0; i < kRegisteredMenuCount; ++i)
        EXPECT_EQ(registered_menus()[i].menu_id, 1000 + i);
    // Its items take the GUID road.
    const uint32_t reference = command_item_reference(known_command(kGuidNozzlesSetNozzleScale));
    ASSERT_EQ(set_menu_item_property(extra, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), noErr);
    do_menu_choice((1200 << 16) | 1, 0, nullptr);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].handler, "lower");

    // A freed entry is taken by the next registration.
    unregister_menu(1042);
    register_menu(extra, 1);
    EXPECT_EQ(find_registered_menu(1200), &registered_menus()[42]);
}

TEST_F(MenuRegistry, UnregisterFreesTheEntryAndItsMenu) {
    MenuHandle a = make_menu(320, {"Toggle Grid"});
    MenuHandle b = make_menu(321, {"Toggle Grid"});
    build_menu_item_table(a);
    build_menu_item_table(b);
    unregister_menu(320);
    registered_menu& first = registered_menus()[0];
    EXPECT_EQ(first.menu_id, -1);
    EXPECT_EQ(first.item_count, 0);
    EXPECT_EQ(first.menu, nullptr);
    EXPECT_EQ(first.item_names, nullptr);
    EXPECT_EQ(find_registered_menu(321), &registered_menus()[1]);
    unregister_menu(999); // not registered: nothing
    EXPECT_EQ(find_registered_menu(321), &registered_menus()[1]);
}

TEST_F(MenuRegistry, InsertAndRemoveMoveTheNamesAfterThem) {
    MenuHandle menu = make_menu(330, {"One", "Two"});
    build_menu_item_table(menu);
    insert_menu_item(330, 1, "Set Clone Source");
    insert_menu_item(330, 4, "Four");
    insert_menu_item(330, 0, "Nowhere");
    insert_menu_item(330, 9, "Nowhere");
    insert_menu_item(331, 1, "Not registered");
    ASSERT_EQ(find_registered_menu(330)->item_count, 4);
    EXPECT_EQ(name_of(330, 1), "Set Clone Source");
    EXPECT_EQ(name_of(330, 2), "One");
    EXPECT_EQ(name_of(330, 3), "Two");
    EXPECT_EQ(name_of(330, 4), "Four");

    // A name too long for the records goes in empty and the names after it keep their items.
    insert_menu_item(330, 2, std::string(64, 'x').c_str());
    EXPECT_EQ(name_of(330, 2), "");
    EXPECT_EQ(name_of(330, 3), "One");

    for (int16_t outside : {0, -1, 6, 200})
        remove_registered_item(330, outside);
    ASSERT_EQ(find_registered_menu(330)->item_count, 5);
    remove_registered_item(330, 2);
    remove_registered_item(330, 5); // beyond the count now: ignored
    remove_registered_item(330, 4);
    ASSERT_EQ(find_registered_menu(330)->item_count, 3);
    EXPECT_EQ(name_of(330, 1), "Set Clone Source");
    EXPECT_EQ(name_of(330, 2), "One");
    EXPECT_EQ(name_of(330, 3), "Two");
    EXPECT_EQ(name_of(330, 4), "(none)");
}

TEST_F(MenuRegistry, RefusedMemoryLeavesEntriesWithoutNames) {
    MenuHandle menu = make_menu(340, {kGuidNozzlesSetNozzleScale, kGuidNozzlesSetNozzleScale});
    set_memory_fail_countdown(1); // the item names block
    register_menu(menu, 2);
    set_memory_fail_countdown(0);
    registered_menu* entry = find_registered_menu(340);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->item_names, nullptr);
    set_item_command_name(340, 1, P(kGuidNozzlesSetNozzleScale));
    run_registered_menu_item(entry, 1, 0, nullptr);
    EXPECT_TRUE(calls().empty());
    unregister_menu(340);

    set_memory_fail_countdown(3); // the record of item 1; item 2's is not asked for
    register_menu(menu, 2);
    set_memory_fail_countdown(0);
    entry = find_registered_menu(340);
    EXPECT_NE(registered_item_name(entry, 0), nullptr);
    EXPECT_EQ(registered_item_name(entry, 1), nullptr);
    EXPECT_EQ(registered_item_name(entry, 2), nullptr);
    set_item_command_name(340, 1, P(kGuidNozzlesSetNozzleScale));
    run_registered_menu_item(entry, 1, 0, nullptr);
    EXPECT_TRUE(calls().empty());
    // Inserting cannot grow a refused block: the menu keeps its count.
    set_memory_fail_countdown(2);
    insert_menu_item(340, 1, "Name");
    set_memory_fail_countdown(0);
    EXPECT_EQ(entry->item_count, 2);
    // Granted, the new item's record stands last; items without records keep none.
    insert_menu_item(340, 1, "Name");
    EXPECT_EQ(entry->item_count, 3);
    EXPECT_EQ(name_of(340, 1), "(none)");
    EXPECT_EQ(name_of(340, 3), "");
}

TEST_F(MenuRegistry, ChosenItemsRunTheirNames) {
    MenuHandle menu = make_menu(350, {std::string("Lower|") + kGuidNozzlesSetNozzleScale, "Plain"});
    build_menu_item_table(menu);
    registered_menu* entry = find_registered_menu(350);
    run_registered_menu_item(entry, 1, 0x200, nullptr);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].record.menu_id, 350);
    EXPECT_EQ(calls()[0].record.item, 1);
    EXPECT_EQ(calls()[0].modifiers, 0x200);
    for (int16_t item : {0, 3, -1})
        run_registered_menu_item(entry, item, 0, nullptr);
    run_registered_menu_item(nullptr, 1, 0, nullptr);
    EXPECT_EQ(calls().size(), 1u);

    // While a custom palette waits for a menu choice the item is recorded instead.
    g_app.menu_capture_mode = 1;
    run_registered_menu_item(entry, 1, 0, nullptr);
    EXPECT_EQ(calls().size(), 1u);
    int16_t menu_id = 0, item = 0;
    get_picked_menu_item(&menu_id, &item);
    EXPECT_EQ(menu_id, 350);
    EXPECT_EQ(item, 1);
}

TEST_F(MenuRegistry, MenuChoiceTakesTheRegistryBeforeTheGuidProperty) {
    MenuHandle registered = make_menu(360, {std::string("Lower|") + kGuidNozzlesSetNozzleScale});
    MenuHandle guid_menu = make_menu(361, {"First", "Other"});
    build_menu_item_table(registered);
    const uint32_t reference = command_item_reference(known_command(kGuidFileClose));
    ASSERT_EQ(set_menu_item_property(guid_menu, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), noErr);
    ASSERT_EQ(set_menu_item_property(registered, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), noErr);
    // A property of another size names nothing.
    const uint64_t wide = reference;
    ASSERT_EQ(set_menu_item_property(guid_menu, 2, four_cc("RUVI"), four_cc("GUID"), 8, &wide), noErr);

    g_app.menu_bar_dirty = 1;
    do_menu_choice((360 << 16) | 1, 0, nullptr);
    do_menu_choice((361 << 16) | 1, 0x800, nullptr);
    do_menu_choice((361 << 16) | 2, 0, nullptr);
    do_menu_choice((362 << 16) | 1, 0, nullptr);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].handler, "lower");
    EXPECT_EQ(calls()[1].handler, "first");
    EXPECT_EQ(calls()[1].record.menu_id, 361);
    EXPECT_EQ(calls()[1].record.item, 1);
    EXPECT_EQ(calls()[1].modifiers, 0x800);
    EXPECT_EQ(g_app.menu_bar_dirty, 0);
}

TEST_F(MenuRegistry, PluginMenuItemsAreLinkedByTheirPluginsFlag) {
    list_init(&layer_plugin_list);
    suite_plugin* plain = new_suite_plugin("plain module", "Plain", "Plain");
    suite_plugin* flagged = new_suite_plugin("flagged module", "Flagged", "Flagged");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(flagged, nullptr);
    flagged->flags = 1;
    add_layer_plugin(plain);
    add_layer_plugin(flagged);
    MenuHandle menu = make_menu(370, {"Plain", "Flagged", "Extra"});
    disable_menu_item(menu, 2);
    register_plugin_menu(menu);
    dispose_suite_plugin(plain);
    dispose_suite_plugin(flagged);

    registered_menu* entry = find_registered_menu(370);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(is_menu_item_enabled(menu, 2));
    EXPECT_EQ(name_of(370, 2), "Flagged");

    // Items linked in each group, and with which enable kind.
    auto items_in = [](int16_t group, int16_t enable_kind) {
        std::vector<int16_t> items;
        for (int16_t s = 0; s < command_group_slot_count(group); ++s)
            if (command_link* l = command_group_link(group, s); l && l->enable_kind == enable_kind)
                items.push_back(l->item);
        return items;
    };
    EXPECT_EQ(items_in(2, 2), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(items_in(13, 1), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(items_in(33, 1), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(items_in(3, 2), (std::vector<int16_t>{2}));
    EXPECT_EQ(items_in(27, 2), (std::vector<int16_t>{2}));
    EXPECT_EQ(items_in(17, 1), (std::vector<int16_t>{2}));
}

// A link reaches its registry entry's menu only while the entry is registered, and again once a menu is
// registered into the entry anew (as the rebuilt clone source menu is).
TEST_F(MenuRegistry, LinksFollowTheirEntry) {
    MenuHandle old_menu = make_menu(380, {"a", "b"});
    register_plugin_menu(old_menu);
    registered_menu* entry = find_registered_menu(380);
    command_link* needs = command_group_link(command_group_document, 1); // item 2's link in group 2
    ASSERT_NE(needs, nullptr);
    ASSERT_EQ(needs->item, 2);

    apply_link_state(needs, false);
    EXPECT_FALSE(is_menu_item_enabled(old_menu, 2));

    unregister_menu(380);
    enable_menu_item(old_menu, 2);
    apply_link_state(needs, false);
    EXPECT_TRUE(is_menu_item_enabled(old_menu, 2));
    enable_all_menus(false);
    EXPECT_TRUE(is_menu_item_enabled(old_menu, 2));

    MenuHandle new_menu = make_menu(380, {"c", "d"});
    build_menu_item_table(new_menu);
    EXPECT_EQ(find_registered_menu(380), entry);
    apply_link_state(needs, false);
    EXPECT_FALSE(is_menu_item_enabled(new_menu, 2));
    EXPECT_TRUE(is_menu_item_enabled(old_menu, 2));
    // A needs-link never enables.
    apply_link_state(needs, true);
    EXPECT_FALSE(is_menu_item_enabled(new_menu, 2));
}

TEST_F(MenuRegistry, GroupListsGrowByDoublingAndReuseHoles) {
    MenuHandle menu = make_menu(390, {"a"});
    register_menu(menu, 1);
    registered_menu* entry = find_registered_menu(390);
    const int16_t expected_slots[] = {1, 2, 4, 4, 8};
    for (int16_t i = 1; i <= 5; ++i) {
        add_command_link(command_group_fade, new_command_link(entry, i, 0, 2, nullptr));
        EXPECT_EQ(command_group_slot_count(command_group_fade), expected_slots[i - 1]);
    }
    command_link* third = command_group_link(command_group_fade, 2);
    remove_command_link(command_group_fade, entry, 3, nullptr);
    EXPECT_EQ(command_group_link(command_group_fade, 2), nullptr);
    free_ptr(reinterpret_cast<Ptr>(third)); // links are never freed by their groups
    add_command_link(command_group_fade, new_command_link(entry, 6, 0, 2, nullptr));
    EXPECT_EQ(command_group_link(command_group_fade, 2)->item, 6);
    EXPECT_EQ(command_group_slot_count(command_group_fade), 8);
    // Groups outside 0 to 173 take nothing.
    command_link* stray = new_command_link(entry, 1, 0, 2, nullptr);
    add_command_link(174, stray);
    add_command_link(-1, stray);
    EXPECT_EQ(command_group_slot_count(174), 0);
    free_ptr(reinterpret_cast<Ptr>(stray));
}

} // namespace
