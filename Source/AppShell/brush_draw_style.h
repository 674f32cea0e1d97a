#pragma once
// Setting the brush draw style (1 freehand, any other value straight lines) and showing it.
#include <cstdint>

// Stores the style and shows it on element 42 "Brush Draw Style"; any style but freehand erases the
// stroke position marker.
void set_brush_draw_style(int16_t style);
