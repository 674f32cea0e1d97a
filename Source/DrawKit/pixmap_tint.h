#pragma once
// Free helpers of the kit's whole-map operations.
#include <cstdint>

// The tints' ramp shapes for t in 0 ... 1: 0 linear, 1 smooth step 3t² - 2t³, 2 t², 3 2t - t²; any other
// shape is linear.
float ease_ramp(int16_t shape, float t);

// The 16-bit twin of blend_colors: each 5-bit channel of a moved toward b by fraction / 65536, rounded to
// nearest with halves upward; the flag bit of the result is 0.
uint16_t blend_colors16(uint16_t a, uint16_t b, uint16_t fraction);
