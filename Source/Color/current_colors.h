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
// The current colour from a control of the colour palette: live while the control is still dragged, not
// live when it is let go or clicked. The shapes (apply_color_to_shape_stroke) and the follower below take
// every value, so that a drag changes the selected shapes or text as it goes and makes one undo step and
// one token of them; a click that changes nothing and ends no drag changes nothing.
void set_primary_color_from_control(uint32_t color, bool live);
// What takes the current colour set from a control besides the shapes: the current text layer
// (text_color_changed, installed by the shell); null, nothing.
using primary_color_follower = void (*)(bool live);
void set_primary_color_follower(primary_color_follower follow);
// The current colour black and the background white.
void reset_brush_colours();
