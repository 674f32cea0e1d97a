#include "BrushControls/brush_size_opacity.h"

#include <algorithm>

#include "Base/fixed_exp_log.h"
#include "BrushControls/dab_method.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_swap.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"

namespace {
constexpr uint16_t kUseCloneColorSlot = 18;
constexpr int16_t kCloningMethod = 5;
constexpr uint16_t kBrushRadiusSlot = 105;
constexpr uint16_t kMinRadiusFractionSlot = 106;
constexpr uint16_t kSizeStepSlot = 27;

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

// Size ranges come from played scripts too, so every value is held to its range before the arithmetic
// (sums and doublings of logarithms then stay well inside 32 bits). A logarithm is held to those of the
// 16.16 values, ln(2^-16) to ln(32768); a half-range to those of a smallest size of 2^-16 to 1 of the
// radius; a fraction to 0 to 1.
constexpr int32_t kSmallestLog = -726817, kLargestLog = 681391;
constexpr int32_t kLargestHalfRange = 363408;
constexpr int32_t kWholeFraction = 0x10000;

int32_t held_log(int32_t value) {
    return std::clamp(value, kSmallestLog, kLargestLog);
}
int32_t held_half_range(int32_t value) {
    return std::clamp(value, 0, kLargestHalfRange);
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
    set_element_value(kElementBrushSize, shown_size, false);
    brush_size_changed();
}

void set_size_shown(int32_t value, uint8_t to_target) {
    if (!to_target)
        shown_size = value;
    else if (target_variant())
        target_shown_size = value;
    set_element_value(kElementBrushSize, shown_size, false);
    brush_size_changed();
}

void brush_size_changed() {
    BrushVariant* home = home_variant();
    home->radius = static_cast<float>(fixed_exp(shown_size) / 65536.0);
    if (BrushVariant* target = target_variant())
        target->radius = static_cast<float>(fixed_exp(target_shown_size) / 65536.0);
    displayed_brush_size = home->radius;
    notify_dab_change();
    redraw_element(kElementBrushDabPreview, true);
    set_element_value(kElementBrushSize, shown_size, true);
    // The ghost outline in the document windows is made again at the new size.
    dab_cursor_valid = 0;
}

void commit_brush_size() {
    record_long_value(kBrushRadiusSlot, shown_of_field(home_variant()->radius));
    build_brush_if_needed();
}

int32_t size_center = 0;
int32_t size_half_range = 0;
int32_t shown_min_radius_fraction = 0;
int32_t shown_size_step = 0;

void set_size_center(int32_t center) {
    size_center = held_log(center);
    current_variant.radius = static_cast<float>(fixed_exp(size_center + size_half_range) / 65536.0);
    current_variant.min_radius_fraction = static_cast<float>(fixed_exp(-2 * size_half_range) / 65536.0);
    shown_size = size_center + size_half_range;
    set_element_value(kElementBrushSize, shown_size, false);
    brush_size_changed();
}

void set_size_half_range(int32_t half_range) {
    size_half_range = held_half_range(half_range);
    current_variant.radius = static_cast<float>(fixed_exp(size_center + size_half_range) / 65536.0);
    shown_min_radius_fraction = fixed_exp(-2 * size_half_range);
    current_variant.min_radius_fraction = static_cast<float>(shown_min_radius_fraction / 65536.0);
    shown_size = size_center + size_half_range;
    set_element_value(kElementBrushSize, shown_size, false);
    set_element_value(kElementBrushSizePlusMinus, shown_min_radius_fraction, false);
    redraw_element(kElementBrushDabPreview, true);
}

void set_min_radius_fraction(int32_t fraction) {
    fraction = std::clamp(fraction, 0, kWholeFraction);
    size_half_range = held_half_range(fraction == 0 ? shown_size / 2 : -fixed_log(fraction) / 2);
    shown_min_radius_fraction = fraction;
    current_variant.min_radius_fraction = static_cast<float>(fraction / 65536.0);
    set_element_value(kElementBrushSizePlusMinus, fraction, false);
    redraw_element(kElementBrushDabPreview, false);
}

void min_radius_fraction_changed() {
    current_variant.min_radius_fraction = static_cast<float>(shown_min_radius_fraction / 65536.0);
    redraw_element(kElementBrushDabPreview, true);
    set_element_value(kElementBrushSizePlusMinus, shown_min_radius_fraction, true);
}

void apply_min_radius_fraction() {
    current_variant.min_radius_fraction = static_cast<float>(shown_min_radius_fraction / 65536.0);
    record_long_value(kMinRadiusFractionSlot, shown_min_radius_fraction);
    build_brush_if_needed();
}

void set_size_step(int32_t step) {
    current_variant.radius_log = static_cast<float>(step / 65536.0);
    shown_size_step = step;
    set_element_value(kElementBrushSizeStep, step, false);
    redraw_element(kElementBrushDabPreview, false);
}

void size_step_changed() {
    current_variant.radius_log = static_cast<float>(shown_size_step / 65536.0);
    brush_size_changed();
    set_element_value(kElementBrushSizeStep, shown_size_step, true);
}

void apply_size_step() {
    current_variant.radius_log = static_cast<float>(shown_size_step / 65536.0);
    record_long_value(kSizeStepSlot, shown_size_step);
    build_brush_if_needed();
}

void show_use_clone_color() {
    const uint8_t on = current_variant.clone_sample;
    set_element_short_value(kElementUseCloneColor, on, false);
    // Painting with the clone's colours, the colour swatches mean nothing to the brush.
    const bool cloning = on == 1 && is_brush_tool_current();
    enable_element(!cloning, kElementCurrentColor, false);
    enable_element(!cloning, kElementBackgroundColor, false);
    set_element_state(kElementToggleUseCloneColor, cloning, false);
}

void toggle_use_clone_color() {
    current_variant.clone_sample = current_variant.clone_sample ? 0 : 1;
    record_short_value(kUseCloneColorSlot, current_variant.clone_sample);
    show_use_clone_color();
    enable_clone_elements(get_brush_method() == kCloningMethod || current_variant.clone_sample == 1, false);
}
