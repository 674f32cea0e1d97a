#include "BrushControls/brush_size_opacity.h"

#include "AppShell/fixed_exp_log.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"

namespace {
constexpr int16_t kBrushSizeElement = 80;
constexpr int16_t kDabPreviewElement = 23;
constexpr int16_t kUseCloneColorElement = 341;
constexpr uint16_t kUseCloneColorSlot = 18;
constexpr uint16_t kBrushRadiusSlot = 105;

// Made by whoever first gives the controls a target; until then the current variant is the home one.
VariantSwap* controls_swap() {
    return preview_variant_swap;
}

BrushVariant* home_variant() {
    VariantSwap* swap = controls_swap();
    return swap ? variant_swap_home(swap) : &current_variant;
}

BrushVariant* target_variant() {
    VariantSwap* swap = controls_swap();
    return swap ? variant_swap_target(swap) : nullptr;
}

int32_t shown_of_field(float field) {
    return static_cast<int32_t>(static_cast<double>(field) * 65536.0 + 0.5);
}
} // namespace

int32_t shown_size = 0;
int32_t target_shown_size = 0;
float displayed_brush_size = 0.0f;

void set_brush_size(int32_t size, uint8_t to_target) {
    if (to_target) {
        if (BrushVariant* target = target_variant()) {
            target->radius = static_cast<float>(size / 65536.0);
            target_shown_size = fixed_log(size);
        }
    } else {
        // The shown size follows the home variant's own new radius, so that a swapped-in tool variant
        // never takes the home size (and the home radius is never set back from the tool's).
        BrushVariant* home = home_variant();
        home->radius = static_cast<float>(size / 65536.0);
        shown_size = fixed_log(shown_of_field(home->radius));
    }
    set_element_value(kBrushSizeElement, shown_size, false);
    brush_size_changed();
}

void set_size_shown(int32_t value, uint8_t to_target) {
    if (!to_target)
        shown_size = value;
    else if (target_variant())
        target_shown_size = value;
    set_element_value(kBrushSizeElement, shown_size, false);
    brush_size_changed();
}

void brush_size_changed() {
    BrushVariant* home = home_variant();
    home->radius = static_cast<float>(fixed_exp(shown_size) / 65536.0);
    if (BrushVariant* target = target_variant())
        target->radius = static_cast<float>(fixed_exp(target_shown_size) / 65536.0);
    displayed_brush_size = home->radius;
    redraw_element(kDabPreviewElement, true);
    set_element_value(kBrushSizeElement, shown_size, true);
}

void commit_brush_size() {
    record_long_value(kBrushRadiusSlot, shown_of_field(home_variant()->radius));
    build_brush_if_needed();
}

void toggle_use_clone_color() {
    current_variant.clone_sample = current_variant.clone_sample ? 0 : 1;
    record_short_value(kUseCloneColorSlot, current_variant.clone_sample);
    set_element_short_value(kUseCloneColorElement, current_variant.clone_sample, true);
}
