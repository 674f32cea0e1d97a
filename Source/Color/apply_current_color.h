#pragma once
// Letting the edited colour's present value take effect, and redrawing the colour elements after a change.
#include <cstdint>

// type 1: the engine takes the edited colour as its current colour, 2 as its background colour, 0 as the
// one that is edited. Records nothing.
void apply_current_color(int16_t type);
// primary false: the Background Color swatch; true: Current Color, Current Color 2, Fill Preview (the
// edited colour sent to Current Color) and, unless a fill is pending, the Fill Selector.
void redraw_color_elements(bool primary, bool redraw);
// The colour stored in the edited colour and its HSL, then apply_current_color(0): it takes effect and
// records nothing (a pick that records once at its end, a dialog's swatch).
void take_edited_color(uint32_t color);
