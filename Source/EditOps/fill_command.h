#pragma once
// The Fill command: the operation area of the current document (the selection, or the whole layer or
// canvas) filled with the fill source at an opacity, through dialog 222 with a live preview or at once.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// The Fill command's opacity, 0..1; kept for the whole run, restored by Cancel.
extern double fill_opacity;

// The Fill command's parameters: source -1 with interactive shows the dialog, -1 without fills at once
// with the fill source and fill_opacity, another source fills at once with what the caller has set.
struct fill_parameters {
    int16_t source;
    double amount;
    uint8_t interactive;
};
void fill_dialog(fill_parameters parameters);

// Fills the area with the fill source at fill_opacity: into the effect preview with preview set (no
// undo step), else as one step of the Fill command. False when a buffer was refused.
[[nodiscard]] bool fill_area(picture* target, Rect rect, bool preview);
// Writes an "opac_fill_3" token with the fill source and the opacity to every recording script.
void record_fill();
// Paints every pixel of the picture's plane (plane_slot numbering) with a checkerboard of colours a and b
// in squares of n pixels; the first row and column of squares are n - 1 wide. n below 1 paints nothing.
void checkerboard_fill(picture* pic, int16_t plane, uint32_t a, uint32_t b, int16_t n);
