#pragma once
// Start-up of the wet media: the diffusion's random table, liquid ink defaults and the colour mixer.
#include <cstdint>

// Makes the table of count pseudo-random floats that the watercolour diffusion reads, once.
void make_random_float_table(int32_t count);
void init_liquid_ink_defaults();
void init_color_mixer();
