#include "BrushControls/brush_size_opacity.h"

#include <cmath>

#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Controls/ui_elements.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"

namespace {
constexpr int16_t kBrushOpacityElement = 75;
constexpr int16_t kAlignToPathElement = 411;
constexpr int16_t kUseCloneColorElement = 341;
constexpr uint16_t kOpacitySlot = 2;
constexpr uint16_t kUseCloneColorSlot = 18;

BrushVariant* home_variant() {
    return brush_controls_swap ? variant_swap_home(brush_controls_swap) : &current_variant;
}

BrushVariant* swap_target() {
    return brush_controls_swap ? variant_swap_target(brush_controls_swap) : nullptr;
}
} // namespace

VariantSwap* brush_controls_swap = nullptr;
float displayed_brush_size = 0.0f;
float displayed_brush_opacity = 0.0f;

void set_brush_size(int32_t size, uint8_t to_target) {
    const float pixels = static_cast<float>(size / 65536.0);
    BrushVariant* variant = to_target ? swap_target() : nullptr;
    if (!variant) variant = &current_variant;
    variant->radius = pixels;
    if (pixels > 0.0f) variant->radius_log = std::log(pixels);
    displayed_brush_size = pixels;
}

void set_brush_opacity(int32_t opacity, uint8_t to_target) {
    const float value = static_cast<float>(opacity / 65536.0);
    if (to_target) {
        if (BrushVariant* target = swap_target()) target->opacity = value;
    } else {
        displayed_brush_opacity = value;
        home_variant()->opacity = value;
    }
    set_element_value(kBrushOpacityElement, static_cast<int32_t>(displayed_brush_opacity * 65536.0 + 0.5),
                      false);
}

void apply_brush_opacity() {
    home_variant()->opacity = displayed_brush_opacity;
    const auto fixed = static_cast<int32_t>(displayed_brush_opacity * 65536.0 + 0.5);
    record_long_value(kOpacitySlot, fixed);
    set_brush_state_opacity(fixed);
}

void toggle_align_to_path() {
    align_to_path_toggle = align_to_path_toggle ? 0 : 1;
    set_element_short_value(kAlignToPathElement, align_to_path_toggle && is_brush_tool_current() ? 1 : 0,
                            true);
}

void toggle_use_clone_color() {
    current_variant.clone_sample = current_variant.clone_sample ? 0 : 1;
    record_short_value(kUseCloneColorSlot, current_variant.clone_sample);
    set_element_short_value(kUseCloneColorElement, current_variant.clone_sample, true);
}
