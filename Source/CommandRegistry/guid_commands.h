#pragma once
// The commands the program names by GUID text: the GUID command table (each command's named twin, its
// handler and its state procedure) and the command text table (where the display text of a command,
// menu or submenu lies in the string lists 128 to 169), with every lookup in them. GUID texts are
// compared whole, byte for byte: letter case matters and nothing is trimmed. Every lookup walks its
// table from the first entry and stops at the first match.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CommandRegistry/menu_item_record.h"
#include "Platform/DAR32_14/dar_menu_list.h"

// The command id of a GUID command without a named twin.
constexpr int32_t kNoNamedCommand = 7777;
// The hidden menu whose item 1 a state procedure marks when the program asks whether a command may run.
constexpr int16_t kProbeMenuId = 4565;

// One row of the GUID command table as it is written; a row without a state procedure gets
// apply_menu_item_state.
struct guid_command_row {
    const char* guid;
    int32_t command_id;
    command_handler handler;
    state_procedure state = nullptr;
};

struct guid_command_entry {
    std::string guid;
    int32_t command_id;
    command_handler handler; // null for a command that only carries a state procedure
    state_procedure state;
};

struct command_text_row {
    const char* guid;
    int32_t string_list_id;
    int32_t string_index;
};

struct command_text_entry {
    std::string guid;
    int32_t string_list_id; // read as 16-bit values
    int32_t string_index;
};

// A GUID command table built from its rows; entries own their GUID texts.
class GuidCommandTable {
  public:
    explicit GuidCommandTable(std::span<const guid_command_row> rows);
    const guid_command_entry* Find(const std::string& guid) const;
    const guid_command_entry* FindById(int32_t command_id) const;
    std::span<const guid_command_entry> Entries() const { return entries_; }

  private:
    std::vector<guid_command_entry> entries_;
};

class CommandTextTable {
  public:
    explicit CommandTextTable(std::span<const command_text_row> rows);
    const command_text_entry* Find(const std::string& guid) const;
    std::span<const command_text_entry> Entries() const { return entries_; }

  private:
    std::vector<command_text_entry> entries_;
};

// The program's two tables, built before the program's entry runs.
const GuidCommandTable& guid_command_table();
const CommandTextTable& command_text_table();

// Tests put a table of their own in place of the program's for the length of a scope.
class ScopedGuidCommandTable {
  public:
    explicit ScopedGuidCommandTable(const GuidCommandTable* table);
    ~ScopedGuidCommandTable();
    ScopedGuidCommandTable(const ScopedGuidCommandTable&) = delete;
    ScopedGuidCommandTable& operator=(const ScopedGuidCommandTable&) = delete;

  private:
    const GuidCommandTable* previous_;
};

// The text entry of a GUID, or null.
const command_text_entry* find_command_entry_by_guid(std::string guid);
// The handler of the first command with that GUID; null when there is none or it has none.
command_handler command_handler_of_guid(std::string guid);
// The GUID of the first command carrying that id; empty when none does.
std::string find_guid_of_command(int32_t command_id);
// Runs the first command with that GUID when its state procedure leaves it enabled; nothing for an
// unknown GUID or an entry without a handler. While the menu capture flag is set nothing runs: the menu
// item the record names is kept as the picked item.
void run_command_by_guid(std::string guid, menu_item_record* argument);
// Runs the handler of the first command carrying that id, without an enable check.
void run_command_by_id(int32_t command_id, menu_item_record* argument);
// Runs the state procedure of the command whose GUID the record's value refers to.
void update_command_by_guid(menu_item_record* record);
// 1 when the command may run, 0 when not; a GUID in no entry counts as enabled.
int16_t is_command_enabled_by_guid(std::string guid);
// Asks the entry's state procedure on the probe menu's item 1 whether the command may run.
int16_t check_command_enabled(const guid_command_entry* entry);
// The probe menu, null until the first enable check.
MenuHandle probe_menu();

// The default state procedure: shows the command's shortcut on the item and enables it unless a modal
// dialog holds the menus.
void apply_menu_item_state(menu_item_record* record);
// Shows the shortcut of the command on the item (modifier flags and key text), or no key at all.
void show_menu_item_shortcut(MenuHandle menu, int16_t item, const std::string& guid);
void show_shortcut_key_text(MenuHandle menu, int16_t item, uint32_t code);

// The GUID text a state procedure's record refers to (the shortcut manager's item it names); empty when
// the reference names none.
std::string guid_of_record(const menu_item_record* record);
