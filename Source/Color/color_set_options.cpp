#include "Color/color_set_options.h"

uint8_t color_set_locked = 0;
uint8_t color_set_show_grid = 0;
uint8_t color_set_display_names = 0;
WindowPtr color_set_palette_window = nullptr;
