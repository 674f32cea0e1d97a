/*
 * Defines the one program-wide copy of this colour value, which starts at 0.
 */
#include "Color/color_set_state.h"

uint32_t color_command_color = 0;
