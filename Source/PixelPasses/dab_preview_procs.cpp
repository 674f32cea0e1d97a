#include "PixelPasses/dab_preview_procs.h"

#include "Controls/element_roles.h"

void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

bool click_toggle_brush_dab_preview(palette_obj*, event_record*) {
    return false;
}
