#pragma once
// The one current colour set: its entry block, count, layout, flags and the order last applied. The entry
// block is one movable block: count entries of kColorSetEntrySize bytes from the block's start, then the
// pool of their zero-terminated names. The brush engine is handed the addresses of the block and the count
// (Brushes/engine_handoff.cpp), so the entry layout is fixed: seven 32-bit words, each in the machine's
// order.
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct color_set {
    Handle entries = nullptr; // null while no colour set is loaded
    int16_t count = 0;
    // The layout, in the order a colour set file writes it. Rows and columns lie in 1..1024, the square
    // size in 1..256 once a file was read or a layout step ran; the text height is the height of the name
    // strip under each swatch (0 none), the spacing the gap between swatches (0 none).
    int16_t rows = 1;
    int16_t columns = 1;
    int16_t square_width = 16;
    int16_t square_height = 16;
    int16_t text_height = 0;
    int16_t spacing = 0;
    uint8_t modified = 0;  // changed since it was read; written to its file as MODIFIED
    uint8_t locked = 0;    // refuses the interactive changes
    int16_t sort_type = 0; // 0..3: the order last applied (0 the file's)
};
extern color_set g_color_set;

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
constexpr int32_t kColorSetMostEntries = 0x7FFF; // the count is a 16-bit field the brush engine reads too
constexpr size_t kColorSetLongestName = 63;      // longer names are cut there
constexpr int16_t kColorSetMostRowsOrColumns = 1024;
constexpr int16_t kColorSetLargestSquare = 256;

// The current colour set's block and count (type 0 the one the colour set palette shows).
color_set_block current_color_set(int16_t type);
// Makes the block and its entry count (at most 32767) the current colour set; null for none. The block
// becomes the colour set's: a later read or new set frees it.
void set_current_color_set(Handle block, int32_t count);
