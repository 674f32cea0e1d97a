#pragma once
// Bounds of four 16.16 points (a mapped rectangle) as a whole-pixel Rect or as 32-bit values.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

// top = (smallest v + 15) >> 16, left = (smallest h + 15) >> 16, bottom = ((largest v + 15) >> 16) + 1,
// right = ((largest h + 15) >> 16) + 1, with arithmetic shifts.
void fixed_quad_bounds(const FixedPoint quad[4], Rect* out);
// Smallest v, smallest h, largest v, largest h, unconverted.
void fixed_quad_bounds_fixed(const FixedPoint quad[4], int32_t out[4]);
