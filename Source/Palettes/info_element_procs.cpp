#include "Palettes/info_element_procs.h"

void draw_info_preview(palette_obj*, RgnHandle) {}

void draw_info_docinfo(palette_obj*, RgnHandle) {}

void draw_info_xy(palette_obj*, RgnHandle) {}

void draw_info_wh(palette_obj*, RgnHandle) {}

void draw_info_tl(palette_obj*, RgnHandle) {}

void draw_info_br(palette_obj*, RgnHandle) {}

bool click_palette_scroll(palette_obj*, event_record*) {
    return false;
}

void palette_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}

void tool_palette_double_click(int16_t) {}
