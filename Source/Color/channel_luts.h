#pragma once
// The four channel look-up tables of the live colour adjustments (red, green and blue bytes, and the top
// byte or mask values) with the flag that tells all four are identity. Colour commands fill them and clear
// the flag while they preview; the document view maps what it shows through them while the flag is clear.
#include <cstdint>

struct channel_lut_tables {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    uint8_t top[256];
    bool identity;
};
extern channel_lut_tables channel_luts;

// True while the tables hold a preview (the identity flag is clear).
bool channel_luts_previewing();
// The three colour bytes of each pixel through their tables, the top byte kept.
void apply_channel_luts_row(const uint32_t* source, uint32_t* destination, int32_t count);
// The top byte of each pixel through the fourth table, the colour kept.
void apply_alpha_lut_row(const uint32_t* source, uint32_t* destination, int32_t count);
