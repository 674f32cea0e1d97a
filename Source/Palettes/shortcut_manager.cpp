#include "Palettes/shortcut_manager.h"

#include "Commands/guid_commands.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kKeyTextList = 400;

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
    current_table_ = table.get();
    tables_[id] = std::move(table);
}

void ShortcutManager::SelectTable(const char* id) {
    current_table_ = nullptr;
    if (!id) return;
    auto it = tables_.find(id);
    if (it != tables_.end()) current_table_ = it->second.get();
}

void ShortcutManager::DeleteTables() {
    tables_.clear();
    current_table_ = nullptr;
}

void ShortcutManager::AddItemData(CommandItemData* item) {
    if (item) item_data_.emplace_back(item);
}

uint32_t ShortcutManager::ReferenceOf(const CommandItemData* item) const {
    if (!item) return 0;
    for (size_t i = 0; i < item_data_.size(); ++i)
        if (item_data_[i].get() == item) return static_cast<uint32_t>(i + 1);
    return 0;
}

CommandItemData* ShortcutManager::ItemOfReference(uint32_t reference) const {
    if (reference == 0 || reference > item_data_.size()) return nullptr;
    return item_data_[reference - 1].get();
}

ShortcutManager& get_shortcut_manager() {
    static ShortcutManager* manager = new ShortcutManager;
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

uint32_t command_item_reference(const CommandItemData* item) {
    return get_shortcut_manager().ReferenceOf(item);
}

CommandItemData* command_item_of_reference(uint32_t reference) {
    return get_shortcut_manager().ItemOfReference(reference);
}

void key_glyph_text(uint32_t value, StringPtr out) {
    if (!out) return;
    out[0] = 0;
    if (((value >> 8) & 0xFF) == 0) {
        out[0] = 1;
        out[1] = ascii_upper(static_cast<unsigned char>(value & 0xFF));
        return;
    }
    const uint16_t key = static_cast<uint16_t>(value & 0xFFFF);
    for (const key_glyph& glyph : kKeyGlyphs) {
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
