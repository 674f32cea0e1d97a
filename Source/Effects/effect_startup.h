#pragma once
// Start-up of the effects: the lighting library and the fractal texture.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Opens the lighting library kept in the named support file; false (reported) when it cannot be opened.
bool open_lighting_library(ConstStringPtr name, int16_t volume, int32_t folder);
void init_fractal_texture();
