// The GUID command tables and their lookups: whole, case-sensitive GUID texts, the first entry of an id,
// runs with and without the enable check, the probe menu's answer, the default state procedure and the
// shortcut an item shows.
#include <cstring>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Palettes/picked_menu_item.h"
#include "command_test_support.h"

namespace {

using namespace commandtest;

class GuidCommands : public CommandTest {};

std::string key_shown(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_shown_key(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The program's own tables as written.
TEST(GuidCommandTables, ProgramTablesHoldTheirRowsOnce) {
    const auto entries = guid_command_table().Entries();
    // The program's own entries end with these three; the commands of ours follow them, in the order
    // they came.
    constexpr size_t kFirstEntries = 483;
    ASSERT_EQ(entries.size(), kFirstEntries + 2);
    EXPECT_EQ(entries[kFirstEntries - 3].guid, kGuidClonerHardEdge);
    EXPECT_EQ(entries[kFirstEntries - 3].command_id, 729);
    EXPECT_EQ(entries[kFirstEntries - 2].guid, kGuidClonerSoftEdge);
    EXPECT_EQ(entries[kFirstEntries - 2].command_id, 730);
    EXPECT_EQ(entries[kFirstEntries - 1].guid, kGuidFileQuit);
    EXPECT_EQ(entries[kFirstEntries - 1].command_id, 263);
    EXPECT_EQ(entries[kFirstEntries].guid, kGuidTonalControlPrintableColors);
    EXPECT_EQ(entries[kFirstEntries].command_id, 259);
    EXPECT_EQ(entries[kFirstEntries + 1].guid, kGuidWindowNetwork);
    EXPECT_EQ(entries[kFirstEntries + 1].command_id, kNoNamedCommand);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].guid.size(), 36u) << entries[i].guid;
        EXPECT_NE(entries[i].state, nullptr) << entries[i].guid;
        for (size_t j = i + 1; j < entries.size(); ++j)
            EXPECT_NE(entries[i].guid, entries[j].guid);
    }
    const auto texts = command_text_table().Entries();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].guid.size(), 36u) << texts[i].guid;
        EXPECT_GE(texts[i].string_list_id, 128);
        EXPECT_LE(texts[i].string_list_id, 169);
        EXPECT_NE(texts[i].string_list_id, 168);
        EXPECT_GE(texts[i].string_index, 1);
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_NE(texts[i].guid, texts[j].guid);
    }
}

TEST(GuidCommandTables, TextLookupIsWholeAndCaseSensitive) {
    struct row {
        const char* guid;
        int32_t list; // 0: no entry
        int32_t index;
    };
    const row rows[] = {
        {kGuidFileQuit, 128, 43},
        {kGuidCloneSourceMenu, 128, 7},
        {kGuidSeparator, 128, 17}, // the separator
        {kGuidWindowTearOffMenu, 166, 35},
        {kGuidGradientsPaletteMenu, 150, 5},
        {kGuidSelectionsOpenLibrary, 158, 6},
        {kGuidImagesOpenLibrary, 158, 6},               // shares that text
        {"16D56A56-57A6-499B-A1F4-215FA4A84035", 0, 0}, // upper-cased where the table is not
        {"c5895746-b677-4428-8659-8b7a22e2ab58", 0, 0},
        {" C5895746-B677-4428-8659-8B7A22E2AB58", 0, 0},
        {"C5895746-B677-4428-8659-8B7A22E2AB58 ", 0, 0},
        {"C5895746-B677-4428-8659-8B7A22E2AB5", 0, 0},
        {"", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        const command_text_entry* entry = find_command_entry_by_guid(r.guid);
        if (r.list == 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->string_list_id, r.list);
        EXPECT_EQ(entry->string_index, r.index);
    }
}

TEST_F(GuidCommands, CommandLookupsMatchWholeTextsOnly) {
    struct row {
        std::string guid;
        bool found;
    };
    const std::string lower(kGuidNozzlesSetNozzleScale);
    std::string upper = lower;
    upper[16] = 'C'; // "409c" as "409C"
    const row rows[] = {
        {lower, true},        {upper, false},        {" " + lower, false},
        {lower + " ", false}, {lower + '\0', false}, {"", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        EXPECT_EQ(command_handler_of_guid(r.guid) != nullptr, r.found);
        calls().clear();
        run_command_by_guid(r.guid, nullptr);
        EXPECT_EQ(calls().size(), r.found ? 1u : 0u);
    }
}

TEST_F(GuidCommands, IdsFindTheirFirstEntry) {
    EXPECT_EQ(find_guid_of_command(63), kGuidFileClose);
    EXPECT_EQ(find_guid_of_command(619), kGuidPreferencesWindows);
    EXPECT_EQ(find_guid_of_command(37), kGuidBuildBrush);
    EXPECT_EQ(find_guid_of_command(kNoNamedCommand), kGuidCloneSourceMenu);
    EXPECT_EQ(find_guid_of_command(5), "");
    EXPECT_EQ(find_guid_of_command(-1), "");

    menu_item_record record;
    record.active = 1;
    run_command_by_id(63, &record);
    run_command_by_id(619, &record);
    run_command_by_id(5, &record);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].handler, "first");
    EXPECT_EQ(calls()[1].handler, "first");
}

TEST_F(GuidCommands, AnEntryWithoutHandlerRunsNothing) {
    known_command(kGuidCloneSourceMenu);
    EXPECT_EQ(command_handler_of_guid(kGuidCloneSourceMenu), nullptr);
    run_command_by_guid(kGuidCloneSourceMenu, nullptr);
    g_app.menu_capture_mode = 1;
    run_command_by_guid(kGuidCloneSourceMenu, nullptr);
    EXPECT_TRUE(calls().empty());
}

TEST_F(GuidCommands, EnableCheckGoesThroughTheProbeMenu) {
    known_command(kGuidFileClose);
    known_command(kHeld);
    // Known to the manager, default procedure: enabled unless a modal dialog holds the menus.
    EXPECT_EQ(is_command_enabled_by_guid(kGuidFileClose), 1);
    ASSERT_NE(probe_menu(), nullptr);
    EXPECT_EQ(get_menu_id(probe_menu()), kProbeMenuId);
    EXPECT_EQ(get_menu_by_id(kProbeMenuId), probe_menu());
    EXPECT_FALSE(is_menu_in_bar(probe_menu()));
    g_app.menus_modal = 1;
    EXPECT_EQ(is_command_enabled_by_guid(kGuidFileClose), 0);
    run_command_by_guid(kGuidFileClose, nullptr);
    EXPECT_TRUE(calls().empty());
    // While a custom palette waits for a menu choice the chosen item is only kept: the command neither
    // runs nor gets past its enable check.
    g_app.menu_capture_mode = 1;
    menu_item_record picked;
    picked.menu_id = 40;
    picked.item = 3;
    run_command_by_guid(kGuidFileClose, &picked);
    EXPECT_TRUE(calls().empty());
    int16_t picked_menu = 0, picked_item = 0;
    get_picked_menu_item(&picked_menu, &picked_item);
    EXPECT_EQ(picked_menu, 40);
    EXPECT_EQ(picked_item, 3);
    g_app.menu_capture_mode = 0;
    g_app.menus_modal = 0;

    // A procedure that disables its item holds the command back.
    EXPECT_EQ(is_command_enabled_by_guid(kHeld), 0);
    run_command_by_guid(kHeld, nullptr);
    EXPECT_TRUE(calls().empty());
}

TEST_F(GuidCommands, UnknownCommandsCountAsEnabled) {
    // Not in the table at all.
    EXPECT_EQ(is_command_enabled_by_guid("00000000-0000-0000-0000-000000000000"), 1);
    // In the table but not known to the manager: runs though its procedure would disable it.
    const std::string unknown_to_manager = kGuidWindowsPrefs;
    ASSERT_EQ(find_command_by_guid(unknown_to_manager), nullptr);
    g_app.menus_modal = 1;
    EXPECT_EQ(is_command_enabled_by_guid(unknown_to_manager), 1);
    run_command_by_guid(unknown_to_manager, nullptr);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(GuidCommands, AProcedureThatLeavesTheItemCarriesTheLastAnswerOver) {
    known_command(kHeld);
    known_command(kSilent);
    known_command(kGuidFileClose);
    EXPECT_EQ(check_command_enabled(test_table().Find(kHeld)), 0);
    EXPECT_EQ(check_command_enabled(test_table().Find(kSilent)), 0);
    EXPECT_EQ(check_command_enabled(test_table().Find(kGuidFileClose)), 1);
    EXPECT_EQ(check_command_enabled(test_table().Find(kSilent)), 1);
}

TEST_F(GuidCommands, ProbeMenuIsMadeAgainWhenTheLayerFreedIt) {
    known_command(kGuidFileClose);
    EXPECT_EQ(is_command_enabled_by_guid(kGuidFileClose), 1);
    free_menu(probe_menu());
    EXPECT_EQ(probe_menu(), nullptr);
    g_app.menus_modal = 1;
    EXPECT_EQ(is_command_enabled_by_guid(kGuidFileClose), 0);
    EXPECT_NE(probe_menu(), nullptr);
}

TEST_F(GuidCommands, UpdateRunsTheStateProcedureOfTheRecordsCommand) {
    MenuHandle menu = make_menu(301, {"one", "two"});
    CommandItemData* held = known_command(kHeld);
    menu_item_record record;
    record.active = 1;
    record.menu_id = 301;
    record.item = 2;
    record.value = command_item_reference(held);
    update_command_by_guid(&record);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
    EXPECT_FALSE(is_menu_item_enabled(menu, 2));
    // A reference that names no record of the manager updates nothing.
    enable_menu_item(menu, 2);
    record.value = 0xFFFFFF;
    update_command_by_guid(&record);
    EXPECT_TRUE(is_menu_item_enabled(menu, 2));
}

TEST_F(GuidCommands, DefaultStateShowsShortcutAndFollowsTheModalFlag) {
    MenuHandle menu = make_menu(302, {"one"});
    CommandItemData* item = known_command(kGuidFileClose);
    add_shortcut(kShortcutCommandBit | 's', kGuidFileClose);
    menu_item_record record;
    record.active = 1;
    record.menu_id = 302;
    record.item = 1;
    record.value = command_item_reference(item);

    g_app.menus_modal = 1;
    apply_menu_item_state(&record);
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));
    EXPECT_EQ(key_shown(menu, 1), "Ctrl+S");
    g_app.menus_modal = 0;
    apply_menu_item_state(&record);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));

    // An inactive record changes nothing, not even the key shown.
    get_shortcut_manager().CreateTable("no keys");
    disable_menu_item(menu, 1);
    record.active = 0;
    apply_menu_item_state(&record);
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));
    EXPECT_EQ(key_shown(menu, 1), "Ctrl+S");
    // Active again without a shortcut: the item shows no key.
    record.active = 1;
    apply_menu_item_state(&record);
    EXPECT_EQ(get_menu_item_command_char(menu, 1), 0);
    EXPECT_EQ(key_shown(menu, 1), "");
}

TEST_F(GuidCommands, ShortcutModifierFlags) {
    MenuHandle menu = make_menu(303, {"one"});
    struct row {
        uint32_t code;
        uint8_t flags;
        const char* shown;
    };
    const row rows[] = {
        {kShortcutShiftBit | 'a', 9, "Shift+A"},
        {kShortcutCommandBit | kShortcutOptionBit | kShortcutControlBit | 'b', 6, "Ctrl+Super+Alt+B"},
        {kShortcutCommandBit | kShortcutShiftBit | 'c', 1, "Ctrl+Shift+C"},
        {kShortcutCommandBit | 'd', 0, "Ctrl+D"},
        {'e', 8, "E"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        get_shortcut_manager().CreateTable("flags");
        add_shortcut(r.code, kGuidNozzlesSetNozzleScale);
        show_menu_item_shortcut(menu, 1, kGuidNozzlesSetNozzleScale);
        EXPECT_EQ(get_menu_item_modifiers(menu, 1), r.flags);
        EXPECT_EQ(key_shown(menu, 1), r.shown);
    }
}

} // namespace

namespace {

using namespace commandtest;

class recording_button : public push_btn_object {
  public:
    explicit recording_button(const char* guid) {
        command_name[0] = static_cast<unsigned char>(std::strlen(guid));
        std::memcpy(command_name + 1, guid, command_name[0]);
    }
    void SetEnabled(bool on, bool) override { enabled = on ? 1 : 0; }
    int enabled = -1;
};

// Custom palette command buttons ask their command's enable check before every element broadcast.
TEST_F(GuidCommands, CustomPaletteButtonsFollowTheirCommands) {
    known_command(kHeld);
    known_command(kGuidFileClose);
    std::vector<score_card_object*>& cards = palette_card_list();
    const size_t old_size = cards.size();
    cards.resize(kBuiltInPaletteCards + 1, nullptr);
    score_card_object card;
    recording_button held(kHeld), first(kGuidFileClose), unknown("not a GUID");
    card.children = &held;
    held.next = &first;
    first.next = &unknown;
    unknown.next = &held;
    cards[kBuiltInPaletteCards] = &card;
    refresh_custom_palette_buttons();
    cards.resize(old_size);
    EXPECT_EQ(held.enabled, 0);
    EXPECT_EQ(first.enabled, 1);
    EXPECT_EQ(unknown.enabled, 1);
}

} // namespace
