#pragma once
// The current colour set as one movable block, as the colour selectors list it: a table of entries, each
// a colour (u32, 0x00RRGGBB) and the offset (u32, from the block's start) of the entry's zero-terminated
// name, followed by the names; beside it the entry count.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct color_set_block {
    Handle block;  // null while no colour set is loaded
    int32_t count; // entries
};
constexpr int32_t kColorSetEntrySize = 8;

// The current colour set (type 0 the one the colour set palette shows).
color_set_block current_color_set(int16_t type);
// Makes the block (owned by the caller) and its entry count the current colour set; null for none.
void set_current_color_set(Handle block, int32_t count);
