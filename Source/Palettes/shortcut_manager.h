#pragma once
// The keyboard shortcuts and the item data of the commands, one manager for the whole run. A shortcut
// value is a key with its modifiers: character in bits 0-7, key code in bits 8-15 (0 for the printable
// characters '!' to '~'), command bit 24, shift bit 25, option bit 27, control bit 28. Commands and
// tables are named by GUID texts, compared byte for byte.
//
// So far the manager holds what the menu code asks of it: the shortcut tables and the commands' item
// records. The command-bar data file and the key sets of the preferences do not fill it yet.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Commands/menu_item_record.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kShortcutCommandBit = 0x1000000;
constexpr uint32_t kShortcutShiftBit = 0x2000000;
constexpr uint32_t kShortcutOptionBit = 0x8000000;
constexpr uint32_t kShortcutControlBit = 0x10000000;

// A command as the manager knows it; the GUID comes first, as the menu code reads it.
struct CommandItemData {
    std::string guid;
    std::string flyout_bar; // GUID of the command bar its flyout shows; empty for none
};

using ShortcutTable = std::map<uint32_t, std::string>;

class ShortcutManager {
  public:
    // Binds the value to the GUID in the current table unless the value is bound already; nothing
    // without a current table.
    void AddShortcut(uint32_t value, const char* guid);
    // The handler of the command bound to the value, or null.
    command_handler LookupKey(uint32_t value) const;
    // The smallest value bound to the command in the current table; 0 for none.
    uint32_t FindShortcutForCommand(const std::string& guid) const;
    // The first item record of that GUID, or null.
    CommandItemData* FindItemData(const std::string& guid) const;
    // A new empty table under the ID (replacing an earlier one of that ID), made current.
    void CreateTable(const char* id);
    // Makes the table of that ID current; an ID without a table leaves none current.
    void SelectTable(const char* id);
    void DeleteTables();
    void AddItemData(CommandItemData* item);

    // The 32-bit reference of an item record the manager owns (0 for null or a foreign record), and the
    // record of a reference (null when it names none). Records live until the process ends.
    uint32_t ReferenceOf(const CommandItemData* item) const;
    CommandItemData* ItemOfReference(uint32_t reference) const;

  private:
    std::map<std::string, std::unique_ptr<ShortcutTable>> tables_;
    ShortcutTable* current_table_ = nullptr;
    std::vector<std::unique_ptr<CommandItemData>> item_data_;
};

ShortcutManager& get_shortcut_manager();
void add_shortcut(uint32_t value, const char* guid);
command_handler lookup_shortcut(uint32_t value);
uint32_t find_shortcut_for_command(std::string guid);
CommandItemData* find_command_by_guid(std::string guid);
// The manager takes the record; null is ignored.
void add_command_item_data(CommandItemData* item);
uint32_t command_item_reference(const CommandItemData* item);
CommandItemData* command_item_of_reference(uint32_t reference);

// The key text shown beside a menu item for a shortcut value, into a 32-byte buffer: the character in
// upper case for a printable key, the key's name from string list 400 for the named keys, else empty.
void key_glyph_text(uint32_t value, StringPtr out);
