#include "Shapes/shape_color_procs.h"

bool click_set_shape_fill_color(palette_obj*, event_record*) {
    return false;
}

bool click_set_shape_stroke_color(palette_obj*, event_record*) {
    return false;
}
