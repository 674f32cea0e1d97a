#pragma once
// Colour commands that the command tables call. The swatch size, the grid and the names of the colour
// set, and swapping the two main colours are real; the dialogs and colour set files are not built yet,
// so those end as Cancel and change nothing.
#include <cstdint>

void brightness_contrast_dialog(int16_t a, int16_t b, int16_t c);
void color_mask_dialog(int16_t a, int16_t b);
// Exchanges the main and additional colours.
void swap_main_colors(int16_t a, int16_t b);
// Records the paper-colour script token with the colour.
void find_color_dialog();
void open_color_set_command();
void append_color_set();
void save_color_set(uint8_t to_current);
void swatch_size_dialog();
// The swatch size in pixels: shown on elements 124 "Color Set Square Width" and 123 "Color Set Square
// Height", and the colour set redrawn.
extern int16_t swatch_width, swatch_height;
void set_swatch_size(int16_t width, int16_t height);
// Flip the colour set's grid and its names; command groups 165 and 166 follow.
void toggle_color_set_grid();
void toggle_color_set_names();
