#pragma once
// Start-up of the wet media: the diffusion's random table and the colour mixer (the lighting's light list is
// set up by init_light_list, Base/light_list.h).
#include <cstdint>

void init_color_mixer();
