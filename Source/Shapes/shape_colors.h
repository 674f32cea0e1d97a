#pragma once
// The stroke and fill colours of the selected shapes and of new shapes (0x00RRGGBB), as the shape colour
// selectors show and set them.
#include <cstdint>

// The document's selected shapes take the colours set below through this procedure (installed by the
// shell); without it only the colours shown are kept.
using selected_shapes_color_proc = void (*)(bool stroke, uint32_t color);
void set_selected_shapes_color_proc(selected_shapes_color_proc give);

uint32_t selected_shapes_stroke_color();
uint32_t selected_shapes_fill_color();
void set_selected_shapes_stroke_color(uint32_t color);
void set_selected_shapes_fill_color(uint32_t color);
uint32_t default_shape_stroke_color();
uint32_t default_shape_fill_color();
void set_default_shape_stroke_color(uint32_t color);
void set_default_shape_fill_color(uint32_t color);
