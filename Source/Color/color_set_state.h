#pragma once
// The current colour set as the brush engine reads it, and the colour of the colour commands.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The current colour set's entry block (current_color_set.h gives its layout) and its entry count; null
// while no colour set is loaded.
extern Handle color_set_colors;
extern int16_t color_set_count;
// A 32-bit colour that the colour commands hand to the brush engine.
extern uint32_t color_command_color;
