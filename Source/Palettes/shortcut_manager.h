#pragma once
// The keyboard shortcuts and the item data of the commands, one manager for the whole run. A shortcut
// value is a key with its modifiers: character in bits 0-7, key code in bits 8-15 (0 for the printable
// characters '!' to '~'), command bit 24, shift bit 25, option bit 27, control bit 28. Commands and
// tables are named by GUID texts, compared byte for byte.
//
// The command-bar data file fills it at start-up (command_bar_data.h); the user's key set is kept in the
// preferences file as 'SCKD' 1 (the data file's table, rewritten at every start), 'SCKT' n (user sets,
// 68-byte records of a zero-terminated GUID and a little-endian value) and 'SCKS' 1 (the 'SCKT' id to load).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommandRegistry/menu_item_record.h"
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

// An ordered list of command GUIDs that menus are built from, with the items marked in the data file.
struct CommandBar {
    std::string guid;
    std::vector<std::string> items;
    std::set<std::string> not_customizable;
    std::set<std::string> indented;
    std::set<std::string> read_only;
};

using ShortcutTable = std::map<uint32_t, std::string>;

// One binding of a stored key set: the GUID, zero-terminated in 64 bytes, then the value.
constexpr int32_t kShortcutRecordSize = 68;
constexpr int32_t kShortcutGuidField = 64;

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
    // Empties the manager, tables, bars and item records alike, for a data file read again from the start;
    // only before anything holds a reference to a record.
    void Clear();
    void AddItemData(CommandItemData* item);
    void AddCommandBar(CommandBar* bar);
    // The first bar of that GUID, or null.
    const CommandBar* FindCommandBar(const std::string& guid) const;
    const ShortcutTable* CurrentTable() const { return current_table_; }

    // The current table as 68-byte records in ascending value; null for no table, an empty one, or a
    // refused allocation.
    Handle BuildTableBlock() const;
    // Stores the current table as 'SCKD' 1 "Factory" and, when there is none, as the first user set 'SCKT' 1.
    void SaveFactoryTable();
    // Loads the 'SCKT' set that 'SCKS' 1 names into the current table.
    void LoadSavedKeySet();
    // Replaces the current table's bindings by those of 'SCKT' id; nothing when it is missing.
    void LoadKeySet(int16_t id);

    // Key-set maintenance (shortcut_key_sets.cpp). The text file holds a line "GUID,value" per binding.
    // Writes beside the file and renames over it, so a failed write leaves the old file whole; false then.
    [[nodiscard]] bool ExportTable(const char* path) const;
    // Replaces the current table's bindings by the file's and stores them as a new 'SCKT' under the name;
    // the new id, or -1 for a null argument, no current table or a file that cannot be opened (the table
    // is then left alone), and -1 too when no preferences file is open to take the set (the bindings are
    // replaced all the same).
    int16_t ImportTable(const char* path, ConstStringPtr name);
    void RestoreFactorySet();
    // Stores the current table as 'SCKT' id, keeping the name it had.
    void SaveKeySet(int16_t id);
    // Binds the value to the GUID, replacing an existing binding of the value.
    void SetShortcut(uint32_t value, const std::string& guid);
    void RemoveShortcut(uint32_t value);
    // The bound GUID, empty when the value is not bound.
    std::string CommandForShortcut(uint32_t value) const;

    // The 32-bit reference of an item record the manager owns (0 for null or a foreign record), and the
    // record of a reference (null when it names none). Records live until the process ends.
    uint32_t ReferenceOf(const CommandItemData* item) const;
    CommandItemData* ItemOfReference(uint32_t reference) const;

  private:
    // Replaces the current table's bindings by the records of a stored key set.
    void LoadRecords(Handle block);

    std::map<std::string, std::unique_ptr<ShortcutTable>> tables_;
    ShortcutTable* current_table_ = nullptr;
    std::vector<std::unique_ptr<CommandBar>> command_bars_;
    std::vector<std::unique_ptr<CommandItemData>> item_data_;
};

ShortcutManager& get_shortcut_manager();
void add_shortcut(uint32_t value, const char* guid);
command_handler lookup_shortcut(uint32_t value);
uint32_t find_shortcut_for_command(std::string guid);
CommandItemData* find_command_by_guid(std::string guid);
// The manager takes the record; null is ignored.
void add_command_item_data(CommandItemData* item);
void add_command_bar(CommandBar* bar);
// Take the menus of the bar's items out of the menu bar, or put them in at its end; items without a menu
// and an unknown bar do nothing.
void remove_command_bar_menus(std::string bar_guid);
void insert_command_bar_menus(std::string bar_guid);
// The brush lab's mode: on, the menu bar's menus make way for the brush lab's and its key table is
// selected; off, the program's menus and key table come back.
void switch_brush_lab_command_bars(bool on);
uint32_t command_item_reference(const CommandItemData* item);
CommandItemData* command_item_of_reference(uint32_t reference);

// The key text shown beside a menu item for a shortcut value, into a 32-byte buffer: the character in
// upper case for a printable key, the key's name from string list 400 for the named keys, else empty.
void key_glyph_text(uint32_t value, StringPtr out);
// The key text with the marks of its command, option and shift bits in front, into a 256-byte buffer.
void shortcut_display_text(uint32_t value, StringPtr out);
