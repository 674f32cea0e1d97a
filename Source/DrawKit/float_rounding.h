#pragma once
// Rounding of floats to 16-bit integers as the kit's drawing code does it.
#include <cstdint>

// The nearest 16-bit integer, halves away from zero; values beyond the range are clamped.
int16_t float_to_short_nearest(float v);
