#include "PixelPasses/dab_preview_procs.h"

#include "Brushes/dab_preview.h"
#include "Controls/element_roles.h"

void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t phase) {
    draw_dab_preview_element(target, area, phase);
}

bool click_toggle_brush_dab_preview(palette_obj*, event_record*) {
    toggle_dab_preview_mode();
    return true;
}
