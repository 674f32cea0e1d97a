#include "BrushControls/dab_method.h"

#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"

namespace {
constexpr int32_t kFirstObjectDab = 4;
} // namespace

void notify_dab_change() {
    if (current_variant.dab_type < kFirstObjectDab || !brush_controls_dab) return;
    // The engine's dab objects take new settings when the dab is next built.
    mark_brush_for_rebuild();
}

void select_dab_method() {
    if (current_variant.dab_type < kFirstObjectDab || !brush_controls_dab) return;
    mark_brush_for_rebuild();
}
