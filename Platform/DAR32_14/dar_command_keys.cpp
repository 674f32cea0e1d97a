/*
 * Keeps one program-wide list of characters, edited in place and handed out as a copy, and
 * separately prefixes modifier marks to key text.
 */
#include "Platform/DAR32_14/dar_command_keys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/DAR32_14/dar_pstring.h"

namespace {

std::vector<uint8_t>& declared() {
    static std::vector<uint8_t> keys;
    return keys;
}

} // namespace

void reset_command_option_keys() {
    declared().clear();
}

void declare_command_option_key(uint8_t character, int32_t flag) {
    std::vector<uint8_t>& keys = declared();
    auto it = std::find(keys.begin(), keys.end(), character);
    // Declaring twice keeps one entry at its first position, so one withdrawal removes it.
    if (flag && it == keys.end()) keys.push_back(character);
    if (!flag && it != keys.end()) keys.erase(it);
}

std::vector<uint8_t> declared_command_option_keys() {
    return declared();
}

void add_modifier_glyphs(StringPtr text, bool command, bool option, bool shift) {
    if (!text) return;
    std::string marks;
    if (command) marks += "Ctrl+";
    if (option) marks += "Alt+";
    if (shift) marks += "Shift+";
    // Copied out before text is overwritten; "S" with command and shift becomes "Ctrl+Shift+S",
    // length byte 12.
    std::string whole = marks + std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    set_pstring(text, whole);
}
