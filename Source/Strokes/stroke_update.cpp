#include "Strokes/stroke_update.h"

stroke_update_state stroke_update{};

void reset_stroke_update() {
    stroke_update.pending_empty = 1;
    stroke_update.drawn_area_empty = 1;
    stroke_update.stroke_bounds_empty = 1;
}
int16_t add_stroke_changed_rect(Rect*, void*, uint8_t) {
    return 0;
}
int16_t finish_stroke_update() {
    return 0;
}
