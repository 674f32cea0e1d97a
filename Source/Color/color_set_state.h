#pragma once
// The colour of the colour commands. (The current colour set is Color/current_color_set.h.)
#include <cstdint>

// A 32-bit colour that the colour commands hand to the brush engine.
extern uint32_t color_command_color;
