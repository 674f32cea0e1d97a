#pragma once
// The current (primary) and background (secondary) colours, 0x00RRGGBB.
#include <cstdint>

// The two colours themselves; the brush engine reads them in place.
extern uint32_t main_color;
extern uint32_t additional_color;

uint32_t primary_color();
uint32_t secondary_color();
// Sets both; a colour that changed goes to the shapes as well (apply_color_to_shape_stroke for the current
// colour, apply_color_to_shape_fill for the background colour, Shapes/shape_colors.h).
void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary);
// The current colour black and the background white.
void reset_brush_colours();
