#pragma once
// Making a colour the program's current colour.
#include <cstdint>

// The colour (0x00RRGGBB) becomes the current colour that the brush engine paints with, and the current
// colour's elements are redrawn. flag is kept for callers that ask for an immediate redraw.
void apply_current_color(uint32_t color, bool flag);
