#pragma once
// Key names of the command-bar data file ("VK_F1", "VK_SPACE", ...) and the low 16 bits of a shortcut value
// that a key text stands for. The table is filled once, when the shortcut manager is made.
#include <cstddef>
#include <cstdint>

// Fills the key-name table; names already there keep the same value.
void load_key_names();
// The stored 16-bit value of a key name (key code in the low byte, character in the high byte), or null
// when the name is not in the table. Names match exactly, case included.
const uint16_t* find_key_name(const char* name);
// Bits 0-15 of the shortcut value of a key text of n bytes: a longer text is a key name (key code in bits
// 8-15, character in bits 0-7; 0 for an unknown name), a single byte is a character taken as written.
uint32_t key_text_value(const char* text, size_t n);
