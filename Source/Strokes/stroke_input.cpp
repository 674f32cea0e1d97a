#include "Strokes/stroke_input.h"

#include "Brushes/brush_variant.h"
#include "Strokes/stroke_driver.h"

stroke_input_state stroke_input{};

void end_brush_stroke(event_record*) {
    if (!stroke_input.stroke_active) return;
    stroke_input.stroke_active = 0;
    stroke_finish();
    end_variant_swap();
}

VariantSwap* stroke_variant_swap() {
    static VariantSwap* swap = nullptr;
    if (!swap) {
        swap = new VariantSwap;
        variant_swap_init(swap);
    }
    return swap;
}
