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
    // The preview shows the mapped colours only as far as the canvas's selection lets them in (its byte
    // mixing each mapped pixel back toward the pixel as it is), as an effect limited to the selection
    // writes them.
    bool through_selection;
};
extern channel_lut_tables channel_luts;

// True while the tables hold a preview (the identity flag is clear).
bool channel_luts_previewing();
// The three colour bytes of each pixel through their tables, the top byte kept.
void apply_channel_luts_row(const uint32_t* source, uint32_t* destination, int32_t count);
// A row as the preview shows it: the colour bytes through their tables, and while the preview is limited
// to the selection mixed back by the selection's byte: the top byte of selection's pixels (the canvas's
// pixels there), or of the row's own pixels when selection is null (the canvas's own row).
void preview_channel_luts_row(uint32_t* pixels, const uint32_t* selection, int32_t count);
// The top byte of each pixel through the fourth table, the colour kept.
void apply_alpha_lut_row(const uint32_t* source, uint32_t* destination, int32_t count);
