#include "Libraries/material_element_procs.h"

#include "Platform/DAR32_14/dar_drawing.h"

void draw_current_material_swatch(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_current_material(palette_obj*, RgnHandle) {}

bool click_current_material(palette_obj*, event_record*) {
    return false;
}

void draw_current_image(palette_obj*, RgnHandle) {}

bool click_image_list_scroll(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_grain_origin(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_pattern_origin(palette_obj*, event_record*) {
    return false;
}
