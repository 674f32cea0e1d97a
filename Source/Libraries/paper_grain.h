#pragma once
// The current paper: its grain texture (one byte per texel, tiled over the picture) and the paper
// settings that the brush engine reads. Until a paper library is opened the default paper is current.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct paper_grain_state {
    int16_t width; // texels
    int16_t height;
    int16_t row_bytes; // bytes from one texture row to the next
    int16_t offset_v;  // grain offset into the texture
    int16_t offset_h;
    uint8_t setting_a; // two paper settings kept with the paper
    uint8_t setting_b;
    uint32_t setting_value;
    Handle texture; // height rows of row_bytes bytes; null until a paper is made current
};

// The engine's context names the fields' addresses, so the record never moves.
extern paper_grain_state current_paper_grain;

// Makes the default paper current when no paper is; false when its texture cannot be allocated.
bool ensure_default_paper_grain();
// Copies count grain bytes of one picture row from column col on, wrapping around the texture; zeros
// while no paper is current.
void get_grain_row(int16_t row, int16_t col, int16_t count, uint8_t* out);
// The current paper record.
paper_grain_state* current_paper();
