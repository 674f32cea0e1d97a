#pragma once
// The current colour set as one movable block: count entries of kColorSetEntrySize bytes from the block's
// start, then the pool of their zero-terminated names. The brush engine reads the same block and count
// (color_set_state.h), so the entry layout is fixed: seven 32-bit words, each in the machine's order.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct color_set_block {
    Handle block;  // null while no colour set is loaded
    int32_t count; // entries
};
constexpr int32_t kColorSetEntrySize = 28;
// Byte offsets of an entry's words.
constexpr int32_t kColorSetEntryPosition = 0;    // low 16 bits: the entry's index in the file it came from
constexpr int32_t kColorSetEntryColor = 4;       // 0x00RRGGBB
constexpr int32_t kColorSetEntryAlternate = 8;   // 0x00RRGGBB, -1 for colours added later
constexpr int32_t kColorSetEntryNameOffset = 12; // from the block's start
constexpr int32_t kColorSetEntryHue = 16;        // the colour variability, 16.16 each
constexpr int32_t kColorSetEntrySaturation = 20;
constexpr int32_t kColorSetEntryValue = 24;

// The current colour set (type 0 the one the colour set palette shows).
color_set_block current_color_set(int16_t type);
// Makes the block and its entry count (at most 32767) the current colour set; null for none. The block
// stays the caller's until a colour set file is read in its place, which frees it.
void set_current_color_set(Handle block, int32_t count);
