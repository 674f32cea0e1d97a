/*
 * Forwards black-on-white colour defaults and half or full strength blits to the drawing calls,
 * keeping no state itself.
 */
#include "Color/port_drawing.h"

#include "Platform/DAR32_14/dar_drawing.h"

void set_default_pen_colors() {
    set_fore_color24(0x000000);
    set_back_color24(0xFFFFFF);
}

void alpha_blit(WindowPtr port, pixel_handle pixels, const Rect* area, const Rect* clip, bool half) {
    // AlphaBlit's opacity 0 is full strength, 0x8000 half.
    AlphaBlit(port, pixels, area, clip, half ? 0x8000u : 0u);
}
