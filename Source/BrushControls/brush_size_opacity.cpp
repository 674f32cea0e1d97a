#include "BrushControls/brush_size_opacity.h"

#include <cmath>

#include "Brushes/brush_variant.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"

namespace {
constexpr int16_t kBrushSizeElement = 80;
constexpr int16_t kUseCloneColorElement = 341;
constexpr uint16_t kUseCloneColorSlot = 18;
} // namespace

float displayed_brush_size = 0.0f;

void set_brush_size(int32_t size, uint8_t to_target) {
    const float pixels = static_cast<float>(size / 65536.0);
    BrushVariant* variant =
        to_target && preview_variant_swap ? variant_swap_target(preview_variant_swap) : nullptr;
    if (!variant) variant = &current_variant;
    variant->radius = pixels;
    // The Brush Size slider shows the size's logarithm.
    if (pixels > 0.0f) {
        variant->radius_log = std::log(pixels);
        set_element_value(kBrushSizeElement, static_cast<int32_t>(std::lround(variant->radius_log * 65536.0)),
                          false);
    }
    displayed_brush_size = pixels;
}

void toggle_use_clone_color() {
    current_variant.clone_sample = current_variant.clone_sample ? 0 : 1;
    record_short_value(kUseCloneColorSlot, current_variant.clone_sample);
    set_element_short_value(kUseCloneColorElement, current_variant.clone_sample, true);
}
