#include "Strokes/stroke_driver.h"

stroke_driver_state stroke_driver{};
int16_t stroke_sampling_mode = 0;
picture* stroke_layer = nullptr;
uint32_t stroke_loaded_colour = 0;
uint8_t stroke_started = 0;
uint8_t brush_caution = 0;

bool prepare_stroke_target() {
    return false;
}
void stroke_start_point(BrushSavePnt*) {}
void stroke_add_point(BrushSavePnt*) {}
void stroke_finish() {}
void begin_stroke_undo(int16_t) {}
void stroke_first_point(BrushSavePnt*) {}
void stroke_next_point(BrushSavePnt*, uint8_t) {}
bool stroke_abort_requested() {
    return false;
}
bool current_layer_locked() {
    return true;
}
picture* edit_target_picture() {
    return nullptr;
}
bool brush_caution_changed() {
    return false;
}
void end_variant_swap() {}
int32_t stroke_origin_x() {
    return 0;
}
int32_t stroke_origin_y() {
    return 0;
}
