#pragma once
// The Fill command: the operation area of the current document (the selection, or the whole layer or
// canvas, or the current mask channel as luminance) filled with the fill source at an opacity, through
// dialog 222 with a live preview from the menu, at once from a script. Declared as an effect: its
// parameters, dialog, token and engine are the rows of fill_effect.
#include <cstdint>

#include "Base/effect_declaration.h"

struct picture;

// The Fill command's parameters; the source is also the Fill With setting of the bucket, which the
// dialog shows and a run sets.
struct fill_params {
    int16_t source = 0;   // fill_source_color .. fill_source_weave
    double opacity = 1.0; // 0..1
};
// Kept from one run to the next for the run of the program (the opacity; the source follows the bucket's).
extern fill_params fill_kept;

extern const effect_declaration fill_effect;

// Paints every pixel of the picture's plane (plane_slot numbering) with a checkerboard of colours a and b
// in squares of n pixels; the first row and column of squares are n - 1 wide. n below 1 paints nothing.
void checkerboard_fill(picture* pic, int16_t plane, uint32_t a, uint32_t b, int16_t n);
