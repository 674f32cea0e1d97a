/*
 * Turns the current variant's radius and minimum fraction into 16.16 numbers, sizes as natural
 * logarithms, and calls the loaders of the other control groups. Data runs one way, from the
 * variant into shared values such as shown_size and size_center. Last, if a preview swap has a
 * target variant, that variant's size and values are loaded too.
 */
#include "BrushControls/panel_sync.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/dab_method.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "Platform/Daubery/daubery.h"

namespace {

constexpr int32_t kMostNegative = INT32_MIN;

// trunc(x * 65536 + 0.5), saturating; no number (the logarithm of a negative) is the most negative.
int32_t truncated(double x) {
    const double v = x * 65536.0 + 0.5;
    // The cast below is undefined for NaN or a value outside 32 bits, so these cases are settled
    // first.
    if (std::isnan(v) || v <= -2147483648.0) return kMostNegative;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t log_shown(float radius) {
    return radius > 0 ? truncated(std::log(static_cast<double>(radius))) : kMostNegative;
}

} // namespace

void sync_brush_controls() {
    const BrushVariant& v = current_variant;
    shown_size = log_shown(v.radius);
    hand_variant_to_engine();
    update_transform();
    load_well_values();
    load_count_values();
    load_spread_flow_values();
    load_mouse_values();
    load_feature_values();
    // The size range in logarithmic form: the centre between the logarithms of both radii.
    if (v.radius > 0) {
        const double ln_r = std::log(static_cast<double>(v.radius));
        if (v.min_radius_fraction != 0) {
            const long double smallest = static_cast<long double>(v.radius) * v.min_radius_fraction;
            // Radius 20 with fraction 0.25 has the ends ln 20 and ln 5: the centre is ln 10
            // (150902) and the half range ln 2 (45426).
            size_center = truncated((ln_r + static_cast<double>(std::log(smallest))) / 2);
            size_half_range = truncated(-std::log(static_cast<double>(v.min_radius_fraction)) / 2);
        } else {
            // A zero fraction has no logarithm; half of ln r in both puts one end at 0, a radius
            // of 1, and the other at ln r.
            size_center = size_half_range = truncated(ln_r / 2);
        }
    }
    shown_min_radius_fraction = truncated(v.min_radius_fraction);
    shown_size_step = truncated(v.radius_log);
    load_plain_slider_values();
    load_liquid_ink_values();
    load_impasto_values();
    load_water_values();
    load_wet_fringe_value();
    load_oil_values();
    hand_variant_to_engine();
    set_pen_type();
    set_standard_store_level_procs();
    select_dab_method();
    VariantSwap* swap = get_preview_variant_swap();
    if (BrushVariant* target = swap ? variant_swap_target(swap) : nullptr) {
        target_shown_size = log_shown(target->radius);
        load_target_values(*target);
    }
}
