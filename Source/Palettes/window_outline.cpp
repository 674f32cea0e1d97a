/*
 * Draws a window's drag outline, for example a content rectangle with top 100 and left 50 as a
 * frame from top 87 and left 49.
 */
#include "Palettes/window_outline.h"

#include "Platform/DAR32_14/dar_drawing.h"

void xor_window_outline(GrafPtr port, GrafPtr window_port, const Rect* r) {
    if (!port || !r) return;
    set_port(port);
    pen_normal();
    pen_mode(pen_mode_xor);
    pen_pattern_grey(true);
    const Rect frame{int16_t(r->top - 13), int16_t(r->left - 1), int16_t(r->bottom + 1),
                     int16_t(r->right + 1)};
    frame_rect(&frame);
    pen_normal();
    if (window_port) set_port(window_port);
}
