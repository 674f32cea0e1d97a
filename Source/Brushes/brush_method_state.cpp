/*
 * Keeps the method category and its pop-up in step, and derives from the current variant's stroke
 * type and pen type which of two layer methods its strokes need.
 */
#include "Brushes/brush_method_state.h"

#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_kinds.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

namespace {
int16_t g_brush_method = 0;
} // namespace

uint8_t needs_method_0 = 0;
uint8_t needs_method_1 = 0;
uint8_t use_stroke_data = 0;

int16_t get_brush_method() {
    return g_brush_method;
}

void set_brush_method(int16_t method) {
    g_brush_method = method;
    // The element is a pop-up, which takes its choice as a 16-bit value.
    set_element_short_value(kElementBrushMethod, method, true);
}

void apply_variant_method() {
    set_method_from_pen_type(current_variant.pen_type);
    (void)refresh_method_elements();
}

bool brush_wants_layer_method() {
    const BrushVariant& v = current_variant;
    return v.stroke_type != stroke_image_hose && variant_is_computed(v) &&
           pen_type_is_subtractive(v.pen_type);
}

void classify_brush_layer_method() {
    const BrushVariant& v = current_variant;
    needs_method_0 = 0;
    needs_method_1 = 0;
    // An image hose is decided by its stroke type before the pen type is looked at, so a hose with
    // a subtractive pen type still sets needs_method_0 and not needs_method_1.
    if (v.stroke_type == stroke_image_hose) {
        needs_method_0 = 1;
        return;
    }
    if (!variant_is_computed(v)) return;
    if (pen_type_is_subtractive(v.pen_type))
        needs_method_1 = 1;
    else if (pen_type_is_cover(v.pen_type))
        needs_method_0 = 1;
}
