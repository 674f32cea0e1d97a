#pragma once
// Keys the program declares to the layer as its own when pressed with Ctrl and Alt together, so that the
// layer hands them over as key presses instead of reading them as a character of the keyboard's third
// level; and the modifier marks the layer writes before a key's text.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

// Forgets every declared key.
void reset_command_option_keys();
// Declares (flag non-zero) or withdraws (flag 0) an upper-case character as a Ctrl+Alt key of the program.
void declare_command_option_key(uint8_t character, int32_t flag);
// The characters declared now, in the order they were declared.
std::vector<uint8_t> declared_command_option_keys();

// Puts the marks of the modifiers in front of the length-prefixed key text (at most 255 characters in
// all), in the order the menus show them: "Ctrl+", "Alt+", "Shift+".
void add_modifier_glyphs(StringPtr text, bool command, bool option, bool shift);
