#pragma once
// The current gradient laid over a fill: its 8192-colour ramp, the geometry of its type (linear along the
// angle, an angular sweep, radial, spiral) over the fill rectangle, and the colours of a row of the fill,
// read from the ramp by position, never evaluated per pixel. Canvas coordinates throughout.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// What the fill gives the gradient: the rectangle it fills (its centre is the gradient's centre) and the
// two current colours, which a gradient of the current colours runs between (secondary at 0, primary at 1).
struct gradient_fill_area {
    Rect rect{};
    uint32_t primary = 0, secondary = 0;
};

// Builds the ramp and prepares the current type over the rectangle's four corners.
void prepare_gradient_fill(const gradient_fill_area& area);
// count colours (0x00RRGGBB) of the prepared fill from canvas point (x, y) rightward.
void gradient_row(uint32_t* out, int32_t x, int32_t y, int32_t count);
// The angle of the vector (dx, dy) as an unsigned 16-bit turn (0x10000 one turn), clockwise on the screen.
uint16_t vector_angle(int32_t dy, int32_t dx);
