/*
 * Fills one rectangle of a port with a plain colour; a null port or area draws nothing, and the
 * foreground colour ends black.
 */
#include "Controls/element_roles.h"

#include "Platform/DAR32_14/dar_drawing.h"

void paint_program_rect(GrafPtr target, const Rect* area, uint32_t colour) {
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(colour);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void paint_blank_program_rect(GrafPtr target, const Rect* area) {
    paint_program_rect(target, area, 0xFFFFFF);
}
