#include "PixelPasses/dab_preview_procs.h"

#include "Platform/DAR32_14/dar_drawing.h"

void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

bool click_toggle_brush_dab_preview(palette_obj*, event_record*) {
    return false;
}
