#pragma once
// The colours (0x00RRGGBB) of the grid's vertical and horizontal lines, as the grid colour selectors show
// and set them.
#include <cstdint>

uint32_t grid_vertical_color();
uint32_t grid_horizontal_color();
void set_grid_vertical_color(uint32_t color);
void set_grid_horizontal_color(uint32_t color);
