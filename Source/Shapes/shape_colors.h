#pragma once
// The stroke and fill colours of the selected shapes and of new shapes (0x00RRGGBB), as the shape colour
// selectors show and set them.
#include <cstdint>

uint32_t selected_shapes_stroke_color();
uint32_t selected_shapes_fill_color();
void set_selected_shapes_stroke_color(uint32_t color);
void set_selected_shapes_fill_color(uint32_t color);
uint32_t default_shape_stroke_color();
uint32_t default_shape_fill_color();
void set_default_shape_stroke_color(uint32_t color);
void set_default_shape_fill_color(uint32_t color);
