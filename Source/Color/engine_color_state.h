#pragma once
// The colour values the program shares with the brush engine and the tile library: the engine's copies of
// the current and background colours, and the two dye tables of the absorbance-based mixing (paint that
// mixes like dye), loaded at start-up by load_dye_tables (dye_tables.h). Null tables before then.
#include <cstdint>

// An absorbance is 0..kMaxAbsorbance (1023 for channel value 0, 0 for 255); the mixing adds at most two,
// so the density table is read at 0..2 kMaxAbsorbance.
constexpr int32_t kMaxAbsorbance = 1023;
constexpr int32_t kDensitySums = 2 * kMaxAbsorbance + 1;

struct engine_color_values {
    uint32_t current_color;    // 0RGB, the current colour as the engine paints it
    uint32_t background_color; // 0RGB
    short* absorbance;         // 256 absorbances indexed by a channel value
    unsigned char* density;    // channel values indexed by a sum of absorbances
};

extern engine_color_values engine_color_state;
