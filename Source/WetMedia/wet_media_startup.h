#pragma once
// Start-up of the wet media: the diffusion's random table, liquid ink defaults and the colour mixer.
#include <cstdint>

void init_liquid_ink_defaults();
void init_color_mixer();
