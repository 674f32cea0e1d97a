#include "Libraries/material_element_procs.h"

#include "Controls/element_roles.h"

void draw_current_material_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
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
