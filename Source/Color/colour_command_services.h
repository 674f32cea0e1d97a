#pragma once
// Colour commands that the command tables call. Swapping the two main colours is real; the Find Swatch
// dialog and the paper-colour token are not built yet, so they change nothing.
#include <cstdint>

// Exchanges the main and additional colours.
void swap_main_colors(int16_t a, int16_t b);
// Records the paper-colour script token with the colour.
void find_color_dialog();
