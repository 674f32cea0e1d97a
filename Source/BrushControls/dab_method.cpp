#include "BrushControls/dab_method.h"

#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Color/engine_color_state.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_method_objects.h"

namespace {
constexpr int32_t kFirstObjectDab = 4;
constexpr int32_t kLastObjectDab = 23;
} // namespace

void notify_dab_change() {
    if (current_variant.dab_type < kFirstObjectDab || !brush_controls_dab) return;
    // The method in use takes the changed settings for its next dab; before the engine chose one, the
    // next build chooses it.
    DabMethodObject* method = brush_controls_dab->method;
    if (!method) {
        mark_brush_for_rebuild();
        return;
    }
    // The engine reads its own copy of the variant: the control's change goes over whole first.
    hand_variant_to_engine();
    method->settings_changed();
}

void select_dab_method() {
    const int32_t type = current_variant.dab_type;
    if (type < kFirstObjectDab || !brush_controls_dab) return;
    if (type <= kLastObjectDab) {
        const int index = dab_method_index(type);
        if (!brush_controls_dab_methods || index < 0) return;
        brush_controls_dab->method = brush_controls_dab_methods[index];
    }
    brush_controls_dab->colour = engine_color_state.current_color & 0xFFFFFF;
    if (DabMethodObject* method = brush_controls_dab->method) {
        hand_variant_to_engine();
        method->settings_changed();
    }
}
