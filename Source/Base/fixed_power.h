#pragma once
// A 16.16 value raised to a 16.16 power.
#include <cstdint>

// 0 for x at or below 20 (under 21 / 65536); otherwise (x / 65536) to the power p / 65536 in double
// precision, 0x7FFFFFFF above 32767.9999847, 0x80000000 below -32768, else value x 65536 + 0.5 truncated.
int32_t fixed_pow(int32_t x, int32_t p);
