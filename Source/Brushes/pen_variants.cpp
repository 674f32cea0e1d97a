#include "Brushes/pen_variants.h"

#include "Platform/Tollix/tollix_tablet.h"
#include "Strokes/stroke_input.h"

namespace {
bool g_repeating_dab_fill = false;
constexpr int32_t kEnteredProximity = 1;
} // namespace

void choose_pen_variant(const void* event_data) {
    const auto* data = static_cast<const TQXTabletEventData*>(event_data);
    if (!data || data->kind != kEnteredProximity) return;
    if (!stroke_input.stroke_active) {
        apply_pen_variant(data->pointer_type);
        return;
    }
    suspend_brush_stroke();
    apply_pen_variant(data->pointer_type);
    resume_brush_stroke();
}

// No brush variant is kept per pen end yet.
void apply_pen_variant(int32_t) {}

void stop_repeating_dab_fill() {
    g_repeating_dab_fill = false;
}
