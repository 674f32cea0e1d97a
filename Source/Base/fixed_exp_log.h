#pragma once
// Natural exponential and logarithm of 16.16 values, for the sliders that show a logarithm.
#include <cstdint>

// e raised to the value; results past what 16.16 holds saturate (0x7FFFFFFF above, 0x80000000 below).
int32_t fixed_exp(int32_t value);
// The natural logarithm; 0x80000000 for 0 or less.
int32_t fixed_log(int32_t value);
