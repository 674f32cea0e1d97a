#include "Pictures/floater_element_procs.h"

bool click_floater_list_scroll(palette_obj*, event_record*) {
    return false;
}

void floater_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                               int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}

void draw_floater_list(palette_obj*, RgnHandle) {}

bool click_floater_list(palette_obj*, event_record*) {
    return false;
}

void setup_floater_composite_depth_menu(ControlHandle) {}

void setup_floater_composite_method_menu(ControlHandle) {}
