/*
 * Defines the colour set's shared display settings and their values at start.
 */
#include "Color/color_set_options.h"

uint8_t color_set_show_grid = 0;
uint8_t color_set_display_names = 0;
int16_t color_set_saved_text_height = 14;
int16_t color_set_saved_spacing = 1;
int16_t color_set_first_visible_row = 0;
WindowPtr color_set_palette_window = nullptr;
