#pragma once
// What the command tests share: handlers and state procedures that note their calls, a GUID command table
// of test rows put in place of the program's, and a fixture that leaves the menus, the registry, the
// command groups and the shell's menu flags as it found them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_registry.h"
#include "Commands/command_links.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "support/saved_globals.h"

namespace commandtest {

struct handler_call {
    std::string handler;
    menu_item_record record;
    uint16_t modifiers; // of the event the record's value points to
};

inline std::vector<handler_call>& calls() {
    static std::vector<handler_call> list;
    return list;
}

inline void note(const char* name, menu_item_record* r) {
    handler_call call{name, r ? *r : menu_item_record{}, 0};
    if (r && r->value) call.modifiers = reinterpret_cast<const event_record*>(r->value)->modifiers;
    calls().push_back(call);
}

inline void handler_first(menu_item_record* r) {
    note("first", r);
}
inline void handler_second(menu_item_record* r) {
    note("second", r);
}
inline void handler_lower(menu_item_record* r) {
    note("lower", r);
}
inline void handler_named_twin(menu_item_record* r) {
    note("named twin", r);
}
inline void handler_case_id(menu_item_record* r) {
    note("case id", r);
}
inline void handler_held(menu_item_record* r) {
    note("held", r);
}
inline void handler_silent(menu_item_record* r) {
    note("silent", r);
}
inline void handler_63(menu_item_record* r) {
    note("63", r);
}
inline void handler_64(menu_item_record* r) {
    note("64", r);
}

inline void disable_state(menu_item_record* r) {
    disable_menu_item(get_menu_by_id(r->menu_id), r->item);
}
inline void leave_state(menu_item_record*) {}

// kGuidBuildBrush: id 37, below the switch
inline const char kCaseTwin[] = "0A0A0A0A-0000-4000-8000-000000000167";   // id 167 has an empty case
inline const char kHeld[] = "0B0B0B0B-0000-4000-8000-000000000001";
inline const char kSilent[] = "0C0C0C0C-0000-4000-8000-000000000001";
// Names one character short of and at the length the name buffers cannot hold.
inline const char kName63[] = "ABCDEFGH-0000-4000-8000-000000000063-this-name-is-63-characters";
inline const char kName64[] = "ABCDEFGH-0000-4000-8000-000000000064-this-name-is-64-characters!";

inline const guid_command_row kTestRows[] = {
    {kGuidFileClose, 63, handler_first},
    {kGuidFileCloseWindow, 63, handler_second},
    {kGuidPreferencesWindows, 619, handler_first},
    {kGuidWindowsPrefs, 619, handler_second},
    {kGuidCloneSourceMenu, kNoNamedCommand, nullptr, disable_state},
    {kGuidNozzlesSetNozzleScale, kNoNamedCommand, handler_lower},
    {kGuidBuildBrush, 37, handler_named_twin},
    {kCaseTwin, 167, handler_case_id},
    {kHeld, kNoNamedCommand, handler_held, disable_state},
    {kSilent, kNoNamedCommand, handler_silent, leave_state},
    {kName63, kNoNamedCommand, handler_63},
    {kName64, kNoNamedCommand, handler_64},
};

inline const GuidCommandTable& test_table() {
    static const GuidCommandTable table(kTestRows);
    return table;
}

// The manager's item record of a GUID, made on first use.
inline CommandItemData* known_command(const std::string& guid) {
    if (CommandItemData* item = find_command_by_guid(guid)) return item;
    add_command_item_data(new CommandItemData{guid, ""});
    return find_command_by_guid(guid);
}

class CommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls().clear();
        g_app.menus_modal = 0;
        g_app.menu_capture_mode = 0;
        g_app.menu_bar_dirty = 0;
        g_app.palette_menu_149_id = -1;
        get_shortcut_manager().CreateTable("command tests");
        init_menu_registry();
        clear_command_groups();
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        init_menu_registry();
        clear_command_groups();
        for (MenuHandle menu : menus_)
            free_menu(menu);
        get_shortcut_manager().DeleteTables();
    }
    // A menu with those item texts, in the menu list outside the bar; freed by the fixture.
    MenuHandle make_menu(int16_t id, std::initializer_list<std::string> items) {
        unsigned char title[] = {1, 'T'};
        MenuHandle menu = create_menu(id, title);
        for (const std::string& text : items) {
            unsigned char p[256];
            p[0] = static_cast<unsigned char>(text.size());
            std::copy(text.begin(), text.end(), p + 1);
            // Appended as a placeholder and then titled, so that the text is taken literally.
            unsigned char placeholder[] = {1, 'x'};
            append_menu(menu, placeholder);
            set_menu_item_text(menu, count_menu_items(menu), p);
        }
        insert_menu(menu, kHierarchicalMenu);
        menus_.push_back(menu);
        return menu;
    }
    static std::string item_text(MenuHandle menu, int16_t item) {
        Str255 text{};
        get_menu_item_text(menu, item, text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    static std::string pname(const unsigned char* p) {
        return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    }

    ScopedGuidCommandTable table_{&test_table()};
    saved_globals kept_{g_app};
    std::vector<MenuHandle> menus_;
};

} // namespace commandtest
