/*
 * Turns key texts into the key part of a shortcut value through a name table held for the whole
 * run. load_key_names must run before the first lookup, since an empty table makes each name
 * unknown.
 */
#include "Palettes/shortcut_keys.h"

#include <map>
#include <string>

namespace {

struct key_name_row {
    const char* name;
    uint8_t key_code;
    uint8_t character;
};

// The character is what the window layer delivers for the key; every function key delivers 0x10.
constexpr key_name_row kKeyNames[] = {
    {"VK_F1", 0x7A, 0x10},      {"VK_F2", 0x78, 0x10},        {"VK_F3", 0x63, 0x10},
    {"VK_F4", 0x76, 0x10},      {"VK_F5", 0x60, 0x10},        {"VK_F6", 0x61, 0x10},
    {"VK_F7", 0x62, 0x10},      {"VK_F8", 0x64, 0x10},        {"VK_F9", 0x65, 0x10},
    {"VK_F10", 0x6D, 0x10},     {"VK_F11", 0x67, 0x10},       {"VK_F12", 0x6F, 0x10},
    {"VK_TAB", 0x30, 0x09},     {"VK_BACKSPACE", 0x33, 0x08}, {"VK_INSERT", 0x72, 0x05},
    {"VK_DELETE", 0x75, 0x7F},  {"VK_HOME", 0x73, 0x01},      {"VK_END", 0x77, 0x04},
    {"VK_PAGEUP", 0x74, 0x0B},  {"VK_PAGEDOWN", 0x79, 0x0C},  {"VK_UP", 0x7E, 0x1E},
    {"VK_DOWN", 0x7D, 0x1F},    {"VK_LEFT", 0x7B, 0x1C},      {"VK_RIGHT", 0x7C, 0x1D},
    {"VK_NUMLOCK", 0x47, 0x1B}, {"VK_SPACE", 0x31, 0x20},
};

std::map<std::string, uint16_t> key_name_table;

} // namespace

void load_key_names() {
    // VK_F1 is stored as 0x107A, its character 0x10 above its key code 0x7A.
    for (const key_name_row& row : kKeyNames)
        key_name_table[row.name] = static_cast<uint16_t>(row.character << 8 | row.key_code);
}

const uint16_t* find_key_name(const char* name) {
    if (!name) return nullptr;
    auto it = key_name_table.find(name);
    // The pointer refers into the map, whose entries do not move when others are added.
    return it == key_name_table.end() ? nullptr : &it->second;
}

uint32_t key_text_value(const char* text, size_t n) {
    if (!text || n == 0) return 0;
    if (n > 1) {
        // The text need not end after n bytes, so a terminated copy is looked up. VK_F1 is found
        // as 0x107A and returned as 0x7A10.
        const uint16_t* stored = find_key_name(std::string(text, n).c_str());
        if (!stored) return 0;
        // The stored bytes swap places in the shortcut value.
        return uint32_t(*stored & 0xFF) << 8 | uint32_t(*stored >> 8);
    }
    // The case is kept and the key code is 0, so "a" gives 0x61 and "A" gives 0x41.
    return static_cast<unsigned char>(text[0]);
}
