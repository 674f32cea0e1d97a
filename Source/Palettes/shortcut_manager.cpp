/*
 * Keeps the shortcut tables, command bars and item records in one manager, with free functions
 * that forward to it. Bindings go into and are looked up in the current table, which is a plain
 * pointer into the owned tables, so a table has to be created or selected first; without one,
 * additions do nothing and lookups find nothing. A key press goes from value to GUID to handler,
 * and a menu goes the other way, from GUID to value to key text. Stored key sets pass through
 * blocks of fixed-size records, read and written with the preferences file made current by a scope
 * object.
 */
#include "Palettes/shortcut_manager.h"

#include <algorithm>
#include <cstring>

#include "AppShell/menu_guids.h"
#include "Base/byte_fields.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Palettes/shortcut_key_sets.h"
#include "Palettes/shortcut_keys.h"
#include "Platform/DAR32_14/dar_command_keys.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kKeyTextList = 400;
constexpr ResType kFactorySetType = four_cc("SCKD");
constexpr ResType kUserSetType = four_cc("SCKT");
constexpr ResType kSetSelectionType = four_cc("SCKS");
constexpr int16_t kUserSetNames = 298;
constexpr int16_t kFirstUserSetName = 42;
constexpr uint32_t kCommandOptionBits = kShortcutCommandBit | kShortcutOptionBit;

struct key_glyph {
    uint16_t key;
    int16_t string_index;
};

// Bits 0-15 of a shortcut value (key code high, character low) and the string of list 400 naming it.
constexpr key_glyph kKeyGlyphs[] = {
    {0x7A10, 160}, {0x7810, 161}, {0x6310, 162}, {0x7610, 163}, {0x6010, 164}, {0x6110, 165}, {0x6210, 166},
    {0x6410, 167}, {0x6510, 168}, {0x6D10, 169}, {0x6710, 170}, {0x6F10, 171}, {0x6910, 172}, {0x3009, 173},
    {0x3308, 174}, {0x757F, 175}, {0x7205, 176}, {0x7301, 179}, {0x7704, 180}, {0x740B, 181}, {0x790C, 182},
    {0x7E1E, 183}, {0x7D1F, 184}, {0x7B1C, 185}, {0x7C1D, 186}, {0x471B, 187}, {0x3120, 188},
};

// Upper case of the ASCII letters only, whatever the locale says.
unsigned char ascii_upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

} // namespace

void ShortcutManager::AddShortcut(uint32_t value, const char* guid) {
    if (!current_table_ || !guid) return;
    // emplace leaves an existing entry alone, so the first GUID given for a value stays;
    // SetShortcut is the call that replaces.
    current_table_->emplace(value, guid);
}

command_handler ShortcutManager::LookupKey(uint32_t value) const {
    if (!current_table_) return nullptr;
    auto it = current_table_->find(value);
    if (it == current_table_->end()) return nullptr;
    return command_handler_of_guid(it->second);
}

uint32_t ShortcutManager::FindShortcutForCommand(const std::string& guid) const {
    if (!current_table_) return 0;
    // The map runs in ascending value, so the first match is the smallest. A command bound to both
    // 0x1000053 and 0x3000053 yields 0x1000053, the one without shift.
    for (const auto& [value, command] : *current_table_)
        if (command == guid) return value;
    return 0;
}

CommandItemData* ShortcutManager::FindItemData(const std::string& guid) const {
    for (const auto& item : item_data_)
        if (item->guid == guid) return item.get();
    return nullptr;
}

void ShortcutManager::CreateTable(const char* id) {
    if (!id) return;
    auto table = std::make_unique<ShortcutTable>();
    // The pointer is taken before the move empties the local owner. Storing under an ID already in
    // use frees the earlier table, and the current pointer has by then left it.
    current_table_ = table.get();
    tables_[id] = std::move(table);
}

void ShortcutManager::SelectTable(const char* id) {
    // Cleared first, so that a null or unknown ID leaves no table current; in those cases the
    // declared keys are not touched.
    current_table_ = nullptr;
    if (!id) return;
    auto it = tables_.find(id);
    if (it == tables_.end()) return;
    current_table_ = it->second.get();
    // The layer hands Ctrl+Alt presses of these keys to the program instead of typing a character.
    reset_command_option_keys();
    for (const auto& [value, command] : *current_table_) {
        // Both bits must be set; shift and control make no difference. 0x9000061 has command and
        // option with 'a' and declares 'A', while 0x1000061 declares nothing.
        if ((value & kCommandOptionBits) != kCommandOptionBits) continue;
        declare_command_option_key(ascii_upper(static_cast<unsigned char>(value & 0xFF)), 1);
    }
}

void ShortcutManager::DeleteTables() {
    tables_.clear();
    // The tables are freed above, so the pointer would otherwise refer to released memory.
    current_table_ = nullptr;
}

void ShortcutManager::Clear() {
    DeleteTables();
    command_bars_.clear();
    item_data_.clear();
}

void ShortcutManager::AddItemData(CommandItemData* item) {
    // The record must come from new and be added once, because the vector's owning pointer deletes
    // it.
    if (item) item_data_.emplace_back(item);
}

void ShortcutManager::AddCommandBar(CommandBar* bar) {
    if (bar) command_bars_.emplace_back(bar);
}

const CommandBar* ShortcutManager::FindCommandBar(const std::string& guid) const {
    for (const auto& bar : command_bars_)
        if (bar->guid == guid) return bar.get();
    return nullptr;
}

Handle ShortcutManager::BuildTableBlock() const {
    if (!current_table_ || current_table_->empty()) return nullptr;
    const size_t n = current_table_->size();
    // Keeps the byte count within 32 bits: at most 31580641 records of 68 bytes. Three bindings
    // make a block of 204 bytes.
    if (n > size_t(INT32_MAX / kShortcutRecordSize)) return nullptr;
    // The cleared memory supplies each GUID's terminator and padding, since the copy below writes
    // the characters alone.
    Handle block = NewHandleClear(static_cast<int32_t>(n) * kShortcutRecordSize);
    if (!block) return nullptr;
    auto* record = reinterpret_cast<uint8_t*>(*block);
    for (const auto& [value, command] : *current_table_) {
        // A GUID too long for its field is cut so that the record keeps its terminator.
        const size_t length = std::min(command.size(), size_t(kShortcutGuidField - 1));
        std::memcpy(record, command.data(), length);
        le_put32(record + kShortcutGuidField, value);
        record += kShortcutRecordSize;
    }
    return block;
}

void ShortcutManager::LoadRecords(Handle block) {
    const int32_t size = get_handle_size(block);
    // A block that cannot be read is turned away before the clearing, so the current bindings
    // survive it. A block of size zero is accepted and empties the table.
    if (!current_table_ || size < 0 || (size > 0 && !*block)) return;
    current_table_->clear();
    const auto* record = reinterpret_cast<const uint8_t*>(*block);
    // Bytes after the last whole record are ignored: 150 bytes hold two records and 14 bytes left
    // over. The step sits in the loop header so that a skipped record is still passed over.
    for (int32_t i = 0; i < size / kShortcutRecordSize; ++i, record += kShortcutRecordSize) {
        // A record whose GUID has no terminator in its field is damaged: it binds nothing.
        const void* end = std::memchr(record, 0, kShortcutGuidField);
        if (!end) continue;
        const std::string guid(reinterpret_cast<const char*>(record),
                               static_cast<const uint8_t*>(end) - record);
        AddShortcut(le_get32(record + kShortcutGuidField), guid.c_str());
    }
}

void ShortcutManager::SaveFactoryTable() {
    preferences_file_scope scope;
    if (!scope.open()) return;
    // Built before anything is deleted, so an empty table leaves the stored sets untouched.
    Handle block = BuildTableBlock();
    if (!block) return;
    if (Handle old = get_current_file_resource(kFactorySetType, 1)) delete_resource(old);
    Handle user_set = get_current_file_resource(kUserSetType, 1);
    // An existing user set is kept, so the user's changes outlast the rewriting of the factory
    // set. Otherwise it starts as a copy, in a handle of its own because each resource takes over
    // the block it is given. If that copy cannot be allocated, the factory set is still stored.
    if (user_set) {
        release_resource(user_set);
    } else if (Handle copy = NewHandle(get_handle_size(block))) {
        std::memcpy(*copy, *block, size_t(get_handle_size(block)));
        Str255 name{};
        get_indexed_pstring(name, kUserSetNames, kFirstUserSetName);
        add_key_set_resource(copy, kUserSetType, 1, name);
    }
    // The literal is split because F, a and c are hexadecimal digits and would be read as part of
    // the escape. The leading 7 is the length of the name.
    const unsigned char factory[] = "\x07"
                                    "Factory";
    add_key_set_resource(block, kFactorySetType, 1, factory);
    scope.write();
}

void ShortcutManager::LoadSavedKeySet() {
    preferences_file_scope scope;
    if (!scope.open()) return;
    Handle selection = get_current_file_resource(kSetSelectionType, 1);
    if (!selection) return;
    // A selection too short to hold its id selects nothing.
    const bool whole = *selection && get_handle_size(selection) >= 2;
    const auto id = whole ? static_cast<int16_t>(le_get16(reinterpret_cast<const uint8_t*>(*selection))) : 0;
    release_resource(selection);
    // The ID was copied out before the release, so the selection's data is no longer needed here.
    if (whole) LoadKeySet(id);
}

void ShortcutManager::LoadKeySet(int16_t id) {
    preferences_file_scope scope;
    if (!scope.open()) return;
    Handle set = get_current_file_resource(kUserSetType, id);
    if (!set) return;
    // The records are copied into the table, so the set can be released straight afterwards.
    LoadRecords(set);
    release_resource(set);
}

uint32_t ShortcutManager::ReferenceOf(const CommandItemData* item) const {
    if (!item) return 0;
    for (size_t i = 0; i < item_data_.size(); ++i)
        if (item_data_[i].get() == item) return static_cast<uint32_t>(i + 1);
    return 0;
}

CommandItemData* ShortcutManager::ItemOfReference(uint32_t reference) const {
    // Zero is refused before the subtraction, which would wrap around to a huge index.
    if (reference == 0 || reference > item_data_.size()) return nullptr;
    return item_data_[reference - 1].get();
}

ShortcutManager& get_shortcut_manager() {
    // The initialiser runs once, on the first call, and fills the key names before the manager
    // exists. The manager is never deleted, so its records stay valid while the process ends.
    static ShortcutManager* manager = [] {
        load_key_names();
        return new ShortcutManager;
    }();
    return *manager;
}

void add_shortcut(uint32_t value, const char* guid) {
    get_shortcut_manager().AddShortcut(value, guid);
}

command_handler lookup_shortcut(uint32_t value) {
    return get_shortcut_manager().LookupKey(value);
}

uint32_t find_shortcut_for_command(std::string guid) {
    return get_shortcut_manager().FindShortcutForCommand(guid);
}

CommandItemData* find_command_by_guid(std::string guid) {
    return get_shortcut_manager().FindItemData(guid);
}

void add_command_item_data(CommandItemData* item) {
    get_shortcut_manager().AddItemData(item);
}

void add_command_bar(CommandBar* bar) {
    get_shortcut_manager().AddCommandBar(bar);
}

// Menus of the bar's items, found by the item's GUID.
static void for_each_bar_menu(const std::string& bar_guid, void (*act)(const guid_menu_entry&)) {
    const CommandBar* bar = get_shortcut_manager().FindCommandBar(bar_guid);
    if (!bar) return;
    for (const std::string& item : bar->items) {
        const guid_menu_entry entry = find_menu_by_guid(item);
        // Items that have no menu of their own are passed over.
        if (entry.menu) act(entry);
    }
}

void remove_command_bar_menus(std::string bar_guid) {
    for_each_bar_menu(bar_guid, [](const guid_menu_entry& entry) { remove_menu(entry.menu); });
}

void insert_command_bar_menus(std::string bar_guid) {
    // Each menu goes in at the end, so the menus keep the order of the bar's items.
    for_each_bar_menu(bar_guid, [](const guid_menu_entry& entry) { insert_menu(entry.menu, 0); });
}

void switch_brush_lab_command_bars(bool on) {
    // The outgoing menus are removed first; in the reverse order a menu listed in both bars would
    // be inserted and then taken out again.
    remove_command_bar_menus(on ? kGuidMenuBar : kGuidBrushLabMenuBar);
    insert_command_bar_menus(on ? kGuidBrushLabMenuBar : kGuidMenuBar);
    get_shortcut_manager().SelectTable(on ? kGuidBrushLabKeys : kGuidProgramKeys);
}

uint32_t command_item_reference(const CommandItemData* item) {
    return get_shortcut_manager().ReferenceOf(item);
}

CommandItemData* command_item_of_reference(uint32_t reference) {
    return get_shortcut_manager().ItemOfReference(reference);
}

void key_glyph_text(uint32_t value, StringPtr out) {
    if (!out) return;
    out[0] = 0;
    // Key code 0 marks a printable character, so 0x1000061 gives the one-letter text "A" whatever
    // its modifiers.
    if (((value >> 8) & 0xFF) == 0) {
        out[0] = 1;
        out[1] = ascii_upper(static_cast<unsigned char>(value & 0xFF));
        return;
    }
    const uint16_t key = static_cast<uint16_t>(value & 0xFFFF);
    for (const key_glyph& glyph : kKeyGlyphs) {
        // Key code and character must both match: 0x1007A10 loses its modifier bits, becomes
        // 0x7A10 and takes string 160. A key not in the table leaves the text empty.
        if (glyph.key != key) continue;
        Str255 text{};
        get_indexed_pstring(text, kKeyTextList, glyph.string_index);
        // The menu's buffer holds 32 bytes.
        const unsigned char n = text[0] > 31 ? 31 : text[0];
        out[0] = n;
        for (unsigned i = 1; i <= n; ++i)
            out[i] = text[i];
        return;
    }
}
