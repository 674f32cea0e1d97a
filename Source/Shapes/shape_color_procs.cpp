#include "Shapes/shape_color_procs.h"

bool click_set_shape_fill_color(palette_obj*, event_record*) {
    return false;
}

bool click_set_shape_stroke_color(palette_obj*, event_record*) {
    return false;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_click_fn> kShapesProgramRectClicks[] = {
    {465, click_set_shape_fill_color}, {466, click_set_shape_stroke_color}};
const element_procs kShapesProcs{.program_rect_clicks = kShapesProgramRectClicks};

} // namespace

void register_shape_color_procs() {
    register_element_procs(kShapesProcs);
}
