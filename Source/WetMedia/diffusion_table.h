#pragma once
// The table of 16-bit values that the watercolour diffusion pass works from, and its companion count.
#include <cstdint>

extern int16_t* diffusion_table; // null until a watercolour layer first diffuses
extern int16_t diffusion_table_count;
