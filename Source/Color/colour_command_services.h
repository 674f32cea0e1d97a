#pragma once
// Colour commands that the command tables call. (Find Swatch... is find_swatch_dialog,
// Color/color_set_window.h.)
#include <cstdint>

// Exchanges the main and additional colours.
void swap_main_colors(int16_t a, int16_t b);
