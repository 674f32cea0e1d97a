#pragma once
// The current colour set as the brush engine reads it, and the colour of the colour commands.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Handle of the current colour set's colours (0x00RRGGBB each), null while no colour set is loaded.
extern Handle color_set_colors;
extern int16_t color_set_count;
// A 32-bit colour that the colour commands hand to the brush engine.
extern uint32_t color_command_color;
