#include "Effects/fill_selector_procs.h"

void draw_fill_selector(palette_obj*, RgnHandle) {}

bool click_fill_selector(palette_obj*, event_record*) {
    return false;
}

void setup_text_font_menu(ControlHandle) {}
