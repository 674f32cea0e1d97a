#include "BrushControls/brush_setting_commands.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Base/pstring_utils.h"
#include "BrushControls/brush_controls_state.h"
#include "BrushControls/dab_method.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "BrushControls/brush_control_values.h"
#include "Brushes/variant_swap.h"
#include "Controls/element_groups.h"
#include "Controls/tool_property_bar.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Effects/stroke_services.h"
#include "Pictures/canvas_invalidation.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"

namespace {

constexpr int16_t kDabPreviewElement = 23;
constexpr int16_t kLabelList = 400;
constexpr int32_t kNoDryout = 0xA0000; // 10.0

enum slider_flags : uint16_t {
    commit_sends = 1,       // the commit shows the value again
    commit_builds = 2,      // the commit rebuilds the dab when needed
    setter_preview = 4,     // the setter redraws the dab preview and the brush ghost's outline
    setter_commits = 8,     // the setter runs the commit itself
    rounded_short = 16,     // the element shows (value + 0x8000) >> 16 as a 16-bit value
    whole_number = 32,      // the element shows the integer part of value / 65536
    updates_transform = 64, // the setter has the engine re-derive the dab transform
    commit_preview = 128,   // the commit redraws the dab preview and the brush ghost's outline
    notifies_dab = 256,     // setter and commit tell the current dab object its settings changed
};

struct slider_setting {
    int16_t element;
    uint16_t slot;
    float BrushVariant::*field; // takes value / 65536; null: no float copy
    uint16_t flags;
    float divisor;
};

enum slider : int {
    s_bristle_clumpiness,
    s_bristle_hair_scale,
    s_bristle_number,
    s_bristle_scale_size,
    s_bristle_thickness,
    s_angle,
    s_angle_range,
    s_angle_squeeze,
    s_angle_step,
    s_bleed,
    s_boost,
    s_bristle_fraction,
    s_bristle_random_size,
    s_bristle_random_volume,
    s_capillary_factor,
    s_diffuse_direction_amount,
    s_diffusion_amount,
    s_dryout,
    s_dry_rate,
    s_evaporation_threshold,
    s_grain_soak_in,
    s_min_feature_size,
    s_min_volume,
    s_pickup,
    s_random_size,
    s_random_volume,
    s_resaturation,
    s_smoothness,
    s_volume,
    s_wetness,
    s_clone_location_randomness,
    s_clone_time_randomness,
    s_cv_hue,
    s_cv_saturation,
    s_cv_value,
    s_dab_min_spacing,
    s_dab_placement_randomness,
    s_dab_spacing_size,
    s_damping,
    s_dir_angle,
    s_dir_bleed,
    s_dir_color,
    s_dir_depth,
    s_dir_feature,
    s_dir_flow,
    s_dir_grain,
    s_dir_jitter,
    s_dir_opacity,
    s_dir_rank,
    s_dir_resaturation,
    s_dir_size,
    s_dir_volume,
    s_feature_size,
    s_flow,
    s_impasto_depth,
    s_impasto_plow,
    s_impasto_smoothing,
    s_min_flow,
    s_min_spread,
    s_mouse_bearing,
    s_mouse_pressure,
    s_mouse_tilt,
    s_mouse_wheel,
    s_oil_blend,
    s_oil_bristling,
    s_oil_clumpiness,
    s_oil_load,
    s_oil_trail_off,
    s_oil_viscosity,
    s_oil_wetness,
    s_rake_brush_scale,
    s_rake_contact_angle,
    s_rake_turn_amount,
    s_spread,
    s_wet_brush_diffusion,
    s_wet_brush_fringe,
    slider_count
};

using BV = BrushVariant;
constexpr uint16_t kSends = commit_sends;
constexpr uint16_t kBuild = commit_builds | setter_preview | commit_preview;
// Bristle shape: the setter commits, which rebuilds and redraws.
constexpr uint16_t kBristle = commit_builds | setter_preview | commit_preview | setter_commits;
// Angles: the setter re-derives the transform and redraws; the commit rebuilds without showing again.
constexpr uint16_t kAngle = commit_builds | setter_preview | updates_transform;

// In the order of the enum above.
const slider_setting kSliders[slider_count] = {
    {5, 60, &BV::rand_rad, kBristle, 1},
    {6, 61, &BV::speckle_scale, kBristle, 1},
    {7, 11, nullptr, kSends | rounded_short, 1},
    {8, 62, &BV::scale_size, commit_builds | setter_commits, 1},
    {9, 59, &BV::factor, kBristle, 1},
    {10, 28, &BV::base_angle, kAngle, 1},
    {11, 29, &BV::delta_angle, kAngle, 1},
    {12, 31, &BV::thinness, kBuild, 1},
    {13, 30, &BV::min_angle, kAngle, 1},
    {14, 13, &BV::bleed, kSends, 1},
    {15, 175, &BV::boost, kSends, 1},
    {16, 139, &BV::bristle_fraction, kSends, 1},
    {17, 141, &BV::bristle_random_size, kSends | notifies_dab, 1},
    {18, 140, &BV::bristle_random_volume, kSends | notifies_dab, 1},
    {20, 147, &BV::capillary_factor, kSends, 1},
    {27, 149, &BV::diffuse_direction_amount, kSends, 1},
    {28, 146, &BV::diffusion_amount, kSends, 1},
    {44, 44, nullptr, kSends, 1},
    {45, 144, &BV::dry_rate, kSends, 1},
    {46, 145, &BV::evaporation_threshold, kSends, 1},
    {51, 148, &BV::grain_soak_in, kSends, 1},
    {56, 134, &BV::min_feature_size, kSends, 1},
    {59, 132, &BV::min_volume, 0, 1},
    {76, 143, &BV::pickup, kSends, 1},
    {77, 138, &BV::random_size, kSends, 1},
    {78, 137, &BV::random_volume, kSends, 1},
    {79, 12, &BV::resat, kSends, 1},
    {83, 130, &BV::smoothness, 0, 1},
    {89, 131, &BV::volume, 0, 1},
    {90, 142, &BV::wetness, kSends, 1},
    {99, 14, nullptr, kSends | rounded_short, 1},
    {102, 15, nullptr, kSends | rounded_short, 1},
    {150, 35, &BV::h_jitter, kSends | notifies_dab, 1},
    {151, 36, &BV::s_jitter, kSends | notifies_dab, 1},
    {152, 34, &BV::v_jitter, kSends | notifies_dab, 1},
    {154, 10, &BV::min_advance, kSends, 1},
    {153, 8, &BV::jitter, kSends, 1},
    {155, 9, &BV::advance, kSends, 1},
    {24, 104, &BV::damping, kSends, 1},
    {29, 152, &BV::direction_angle, kSends, 1},
    {30, 153, &BV::direction_bleed, kSends, 1},
    {31, 154, &BV::direction_color, kSends, 1},
    {32, 155, &BV::direction_depth, kSends, 1},
    {33, 156, &BV::direction_feature, kSends, 1},
    {34, 157, &BV::direction_flow, kSends, 1},
    {35, 158, &BV::direction_grain, kSends, 1},
    {36, 159, &BV::direction_jitter, kSends, 1},
    {37, 160, &BV::direction_opacity, kSends, 1},
    {38, 161, &BV::direction_rank, kSends, 1},
    {39, 162, &BV::direction_resaturation, kSends, 1},
    {40, 163, &BV::direction_size, kSends, 1},
    {41, 164, &BV::direction_volume, kSends, 1},
    {47, 103, &BV::feature_size, kSends | notifies_dab, 1},
    {48, 97, &BV::flow, kSends, 1},
    {215, 112, &BV::depth, kSends, 1},
    {221, 123, &BV::plow, kSends, 1},
    {220, 113, &BV::smoothing, kSends, 1},
    {57, 98, &BV::min_flow, kSends, 1},
    {58, 96, nullptr, kSends, 1},
    {61, 101, &BV::mouse_bearing, kSends, 6.28318f},
    {62, 99, &BV::mouse_pressure, kSends, 1},
    {63, 100, &BV::mouse_tilt, kSends, 1.57079f},
    {64, 102, &BV::mouse_wheel, kSends, 1},
    {68, 170, &BV::oil_blend, kSends, 1},
    {69, 171, &BV::oil_bristling, kSends, 1},
    {70, 172, &BV::oil_clumpiness, kSends, 1},
    {66, 168, &BV::oil_load, kSends, 1},
    {71, 173, &BV::oil_trailoff, kSends, 1},
    {67, 169, &BV::oil_viscosity, kSends, 1},
    {72, 174, &BV::oil_wetness, kSends, 1},
    {296, 42, &BV::bristle_scale, kSends, 1},
    {297, 41, &BV::contact_angle, kSends, 1},
    {300, 43, &BV::turn, kSends, 1},
    {85, 95, &BV::spread, kSends, 1},
    {359, 49, nullptr, kSends | rounded_short, 1},
    {360, 16, &BV::wet_fringe, kSends, 1},
};

// The shown values; a slider is bound to its own. Those not listed start at 0.
constexpr auto initial_shown_values() {
    std::array<int32_t, slider_count> v{};
    v[s_bristle_number] = 10 * 0x10000;
    v[s_smoothness] = v[s_volume] = 0x10000;
    v[s_mouse_pressure] = v[s_mouse_wheel] = 0x10000;
    v[s_feature_size] = 0x10000;
    v[s_damping] = 0x8000;
    v[s_wet_brush_fringe] = 0x10000;
    v[s_oil_load] = 0x599A;
    v[s_oil_viscosity] = 0x3333;
    v[s_oil_blend] = 0x4000;
    v[s_oil_bristling] = 0x10000;
    v[s_oil_clumpiness] = 0x4000;
    v[s_oil_trail_off] = 0x8000;
    v[s_oil_wetness] = 0x8000;
    return v;
}
std::array<int32_t, slider_count> displayed = initial_shown_values();

int16_t rounded(int32_t value) {
    return static_cast<int16_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}

// A field beyond what 16.16 holds (a damaged variant) saturates instead of overflowing.
int32_t shown_of(double field) {
    const double x = field * 65536.0 + 0.5;
    if (std::isnan(x)) return INT32_MIN;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

void show(slider s, bool redraw) {
    const slider_setting& d = kSliders[s];
    if (d.flags & rounded_short)
        set_element_short_value(d.element, rounded(displayed[s]), redraw);
    else if (d.flags & whole_number)
        set_element_value(d.element, displayed[s] / 65536, redraw);
    else
        set_element_value(d.element, displayed[s], redraw);
}

void store_float(slider s) {
    const slider_setting& d = kSliders[s];
    if (d.field) current_variant.*d.field = static_cast<float>(displayed[s] / 65536.0) / d.divisor;
}

void redraw_preview() {
    redraw_element(kDabPreviewElement, false);
    dab_cursor_valid = 0;
}

void commit(slider s) {
    const slider_setting& d = kSliders[s];
    store_float(s);
    if (d.flags & notifies_dab) notify_dab_change();
    record_long_value(d.slot, displayed[s]);
    if (d.flags & commit_sends) show(s, false);
    if (d.flags & commit_builds) build_brush_if_needed();
    if (d.flags & commit_preview) redraw_preview();
}

void set(slider s, int32_t value) {
    const slider_setting& d = kSliders[s];
    displayed[s] = value;
    if (d.flags & notifies_dab) notify_dab_change();
    store_float(s);
    if (d.flags & updates_transform) update_transform();
    show(s, false);
    if (d.flags & setter_preview) redraw_preview();
    if (d.flags & setter_commits) commit(s);
}

// The clamp of a size to what 16.16 holds.
float clamp_size(double size) {
    return static_cast<float>(std::fmin(size, 32767.0));
}

// The variant the target flag addresses: the swap's target when there is one, else none.
BrushVariant* swap_target() {
    return preview_variant_swap ? variant_swap_target(preview_variant_swap) : nullptr;
}

BrushVariant* home_variant() {
    return preview_variant_swap ? variant_swap_home(preview_variant_swap) : &current_variant;
}

int32_t displayed_opacity;
int32_t displayed_grain;

// Expression choices: the variant field that keeps index + 1, the direction slider, the script slot.
struct expression_setting {
    uint8_t BrushVariant::*field;
    int16_t direction_element;
    uint16_t slot;
};

void set_expression(const expression_setting& e, int16_t index, bool enabled, bool redraw) {
    current_variant.*e.field = static_cast<uint8_t>(index + 1);
    enable_element(enabled, e.direction_element, redraw);
    record_short_value(e.slot, static_cast<int16_t>(static_cast<int8_t>(index + 1)));
}

void expression(const expression_setting& e, int16_t index) {
    set_expression(e, index, index == 2, true);
}

// Toggles of one bit of the variant's behaviour flags.
void behaviour_toggle(uint32_t bit, uint16_t slot, int16_t element, uint8_t on) {
    if (on)
        current_variant.behavior_flags |= bit;
    else
        current_variant.behavior_flags &= ~bit;
    record_short_value(slot, on);
    set_element_state(element, on != 0, false);
}

// The option takes the control's state byte as it comes.
void byte_toggle(uint8_t* option, uint16_t slot, int16_t element, uint8_t on) {
    *option = on;
    record_short_value(slot, on);
    set_element_state(element, *option != 0, false);
}

uint8_t BrushVariant::*const kRankAnimators[3] = {
    &BrushVariant::rank1_animator, &BrushVariant::rank2_animator, &BrushVariant::rank3_animator};
int16_t brush_tip = 1;
int16_t impasto_depth_method = 1;

constexpr int16_t kDirectionRankElement = 38;
constexpr int16_t kNozzleStrokeType = 3;
constexpr int16_t kLastDabType = 23;

void enable_direction_rank() {
    bool any3 = false;
    for (uint8_t BrushVariant::*r : kRankAnimators)
        any3 = any3 || current_variant.*r == 3;
    enable_element(current_variant.stroke_type == kNozzleStrokeType && any3, kDirectionRankElement, true);
}

void set_nozzle_rank(int n, int16_t index, uint16_t slot, int16_t element) {
    uint8_t& animator = current_variant.*kRankAnimators[n];
    animator = static_cast<uint8_t>(index + 1);
    enable_direction_rank();
    record_short_value(slot, animator);
    set_element_short_value(element, static_cast<int16_t>(animator - 1), false);
}

} // namespace

int32_t target_shown_opacity = 0;
int32_t target_shown_grain = 0;

void set_bristle_clumpiness(int32_t v) {
    set(s_bristle_clumpiness, v);
}
void commit_bristle_clumpiness() {
    commit(s_bristle_clumpiness);
}
void set_bristle_hair_scale(int32_t v) {
    set(s_bristle_hair_scale, v);
}
void commit_bristle_hair_scale() {
    commit(s_bristle_hair_scale);
}
void set_bristle_number(int32_t v) {
    displayed[s_bristle_number] = v;
    current_variant.njitter = rounded(v);
    set_element_short_value(kSliders[s_bristle_number].element, current_variant.njitter, false);
}
void commit_bristle_number() {
    record_long_value(kSliders[s_bristle_number].slot, displayed[s_bristle_number]);
    set_element_short_value(kSliders[s_bristle_number].element, current_variant.njitter, false);
}
void set_bristle_scale_size(int32_t v) {
    set(s_bristle_scale_size, v);
}
void commit_bristle_scale_size() {
    commit(s_bristle_scale_size);
}
void set_bristle_thickness(int32_t v) {
    set(s_bristle_thickness, v);
}
void commit_bristle_thickness() {
    commit(s_bristle_thickness);
}
void set_brush_angle(int32_t v) {
    set(s_angle, v);
}
void commit_brush_angle() {
    commit(s_angle);
}
void set_brush_angle_range(int32_t v) {
    set(s_angle_range, v);
}
void commit_brush_angle_range() {
    commit(s_angle_range);
}
void set_brush_angle_squeeze(int32_t v) {
    set(s_angle_squeeze, v);
}
void commit_brush_angle_squeeze() {
    commit(s_angle_squeeze);
}
void set_brush_angle_step(int32_t v) {
    set(s_angle_step, v);
}
void commit_brush_angle_step() {
    commit(s_angle_step);
}
void set_brush_bleed(int32_t v) {
    set(s_bleed, v);
}
void commit_brush_bleed() {
    commit(s_bleed);
}
void set_brush_boost(int32_t v) {
    set(s_boost, v);
}
void commit_brush_boost() {
    commit(s_boost);
}
void set_brush_bristle_fraction(int32_t v) {
    set(s_bristle_fraction, v);
}
void commit_brush_bristle_fraction() {
    commit(s_bristle_fraction);
}
void set_brush_bristle_random_size(int32_t v) {
    set(s_bristle_random_size, v);
}
void commit_brush_bristle_random_size() {
    commit(s_bristle_random_size);
}
void set_brush_bristle_random_volume(int32_t v) {
    set(s_bristle_random_volume, v);
}
void commit_brush_bristle_random_volume() {
    commit(s_bristle_random_volume);
}
void set_brush_capillary_factor(int32_t v) {
    set(s_capillary_factor, v);
}
void commit_brush_capillary_factor() {
    commit(s_capillary_factor);
}
void set_brush_diffuse_direction_amount(int32_t v) {
    set(s_diffuse_direction_amount, v);
}
void commit_brush_diffuse_direction_amount() {
    commit(s_diffuse_direction_amount);
}
void set_brush_diffusion_amount(int32_t v) {
    set(s_diffusion_amount, v);
}
void commit_brush_diffusion_amount() {
    commit(s_diffusion_amount);
}
void set_brush_dry_rate(int32_t v) {
    set(s_dry_rate, v);
}
void commit_brush_dry_rate() {
    commit(s_dry_rate);
}
void set_brush_evaporation_threshold(int32_t v) {
    set(s_evaporation_threshold, v);
}
void commit_brush_evaporation_threshold() {
    commit(s_evaporation_threshold);
}
void set_brush_grain_soak_in(int32_t v) {
    set(s_grain_soak_in, v);
}
void commit_brush_grain_soak_in() {
    commit(s_grain_soak_in);
}
void set_brush_min_feature_size(int32_t v) {
    set(s_min_feature_size, v);
}
void commit_brush_min_feature_size() {
    commit(s_min_feature_size);
}
void set_brush_min_volume(int32_t v) {
    set(s_min_volume, v);
}
void commit_brush_min_volume() {
    commit(s_min_volume);
}
void set_brush_pickup(int32_t v) {
    set(s_pickup, v);
}
void commit_brush_pickup() {
    commit(s_pickup);
}
void set_brush_random_size(int32_t v) {
    set(s_random_size, v);
}
void commit_brush_random_size() {
    commit(s_random_size);
}
void set_brush_random_volume(int32_t v) {
    set(s_random_volume, v);
}
void commit_brush_random_volume() {
    commit(s_random_volume);
}
void set_brush_resaturation(int32_t v) {
    set(s_resaturation, v);
}
void commit_brush_resaturation() {
    commit(s_resaturation);
}
void set_brush_smoothness(int32_t v) {
    set(s_smoothness, v);
}
void commit_brush_smoothness() {
    commit(s_smoothness);
}
void set_brush_volume(int32_t v) {
    set(s_volume, v);
}
void commit_brush_volume() {
    commit(s_volume);
}
void set_brush_wetness(int32_t v) {
    set(s_wetness, v);
}
void commit_brush_wetness() {
    commit(s_wetness);
}
void set_clone_location_randomness(int32_t v) {
    set(s_clone_location_randomness, v);
    current_variant.clone_jitter_amount = rounded(v);
}
void commit_clone_location_randomness() {
    commit(s_clone_location_randomness);
}
void set_clone_time_randomness(int32_t v) {
    set(s_clone_time_randomness, v);
    current_variant.clone_jitter_time_threshold = rounded(v);
}
void commit_clone_time_randomness() {
    commit(s_clone_time_randomness);
}
void set_color_variability_hue(int32_t v) {
    set(s_cv_hue, v);
    set_standard_store_level_procs();
}
void commit_color_variability_hue() {
    commit(s_cv_hue);
    set_standard_store_level_procs();
}
void set_color_variability_saturation(int32_t v) {
    set(s_cv_saturation, v);
    set_standard_store_level_procs();
}
void commit_color_variability_saturation() {
    commit(s_cv_saturation);
    set_standard_store_level_procs();
}
void set_color_variability_value(int32_t v) {
    set(s_cv_value, v);
    set_standard_store_level_procs();
}
void commit_color_variability_value() {
    commit(s_cv_value);
    set_standard_store_level_procs();
}
void set_dab_min_spacing(int32_t v) {
    set(s_dab_min_spacing, v);
}
void commit_dab_min_spacing() {
    commit(s_dab_min_spacing);
}
void set_dab_placement_randomness(int32_t v) {
    set(s_dab_placement_randomness, v);
    set_standard_store_level_procs();
}
void commit_dab_placement_randomness() {
    commit(s_dab_placement_randomness);
}
void set_dab_spacing_size(int32_t v) {
    set(s_dab_spacing_size, v);
}
void commit_dab_spacing_size() {
    commit(s_dab_spacing_size);
}
void set_damping(int32_t v) {
    set(s_damping, v);
}
void commit_damping() {
    commit(s_damping);
}
void set_direction_angle(int32_t v) {
    set(s_dir_angle, v);
}
void commit_direction_angle() {
    commit(s_dir_angle);
}
void set_direction_bleed(int32_t v) {
    set(s_dir_bleed, v);
}
void commit_direction_bleed() {
    commit(s_dir_bleed);
}
void set_direction_color(int32_t v) {
    set(s_dir_color, v);
}
void commit_direction_color() {
    commit(s_dir_color);
}
void set_direction_depth(int32_t v) {
    set(s_dir_depth, v);
}
void commit_direction_depth() {
    commit(s_dir_depth);
}
void set_direction_feature(int32_t v) {
    set(s_dir_feature, v);
}
void commit_direction_feature() {
    commit(s_dir_feature);
}
void set_direction_flow(int32_t v) {
    set(s_dir_flow, v);
}
void commit_direction_flow() {
    commit(s_dir_flow);
}
void set_direction_grain(int32_t v) {
    set(s_dir_grain, v);
}
void commit_direction_grain() {
    commit(s_dir_grain);
}
void set_direction_jitter(int32_t v) {
    set(s_dir_jitter, v);
}
void commit_direction_jitter() {
    commit(s_dir_jitter);
}
void set_direction_opacity(int32_t v) {
    set(s_dir_opacity, v);
}
void commit_direction_opacity() {
    commit(s_dir_opacity);
}
void set_direction_rank(int32_t v) {
    set(s_dir_rank, v);
}
void commit_direction_rank() {
    commit(s_dir_rank);
}
void set_direction_resaturation(int32_t v) {
    set(s_dir_resaturation, v);
}
void commit_direction_resaturation() {
    commit(s_dir_resaturation);
}
void set_direction_size(int32_t v) {
    set(s_dir_size, v);
}
void commit_direction_size() {
    commit(s_dir_size);
}
void set_direction_volume(int32_t v) {
    set(s_dir_volume, v);
}
void commit_direction_volume() {
    commit(s_dir_volume);
}
void set_feature_size(int32_t v) {
    set(s_feature_size, v);
}
void commit_feature_size() {
    commit(s_feature_size);
}
void set_flow(int32_t v) {
    set(s_flow, v);
}
void commit_flow() {
    commit(s_flow);
}
void set_impasto_depth(int32_t v) {
    set(s_impasto_depth, v);
}
void commit_impasto_depth() {
    commit(s_impasto_depth);
}
void set_impasto_plow(int32_t v) {
    set(s_impasto_plow, v);
}
void commit_impasto_plow() {
    commit(s_impasto_plow);
}
void set_impasto_smoothing(int32_t v) {
    set(s_impasto_smoothing, v);
}
void commit_impasto_smoothing() {
    commit(s_impasto_smoothing);
}
void set_min_flow(int32_t v) {
    set(s_min_flow, v);
}
void commit_min_flow() {
    commit(s_min_flow);
}
void set_min_spread(int32_t v) {
    set(s_min_spread, v);
}
void commit_min_spread() {
    commit(s_min_spread);
}
void set_mouse_bearing(int32_t v) {
    set(s_mouse_bearing, v);
    dab_cursor_valid = 0;
}
void commit_mouse_bearing() {
    commit(s_mouse_bearing);
    dab_cursor_valid = 0;
}
void set_mouse_pressure(int32_t v) {
    set(s_mouse_pressure, v);
    mouse_pressure = v;
}
void commit_mouse_pressure() {
    commit(s_mouse_pressure);
}
void set_mouse_tilt(int32_t v) {
    set(s_mouse_tilt, v);
}
void commit_mouse_tilt() {
    commit(s_mouse_tilt);
}
void set_mouse_wheel(int32_t v) {
    set(s_mouse_wheel, v);
    mouse_wheel = v;
}
void commit_mouse_wheel() {
    commit(s_mouse_wheel);
}
void set_oil_blend(int32_t v) {
    set(s_oil_blend, v);
}
void commit_oil_blend() {
    commit(s_oil_blend);
}
void set_oil_bristling(int32_t v) {
    set(s_oil_bristling, v);
}
void commit_oil_bristling() {
    commit(s_oil_bristling);
}
void set_oil_clumpiness(int32_t v) {
    set(s_oil_clumpiness, v);
}
void commit_oil_clumpiness() {
    commit(s_oil_clumpiness);
}
void set_oil_load(int32_t v) {
    set(s_oil_load, v);
}
void commit_oil_load() {
    commit(s_oil_load);
}
void set_oil_trail_off(int32_t v) {
    set(s_oil_trail_off, v);
}
void commit_oil_trail_off() {
    commit(s_oil_trail_off);
}
void set_oil_viscosity(int32_t v) {
    set(s_oil_viscosity, v);
}
void commit_oil_viscosity() {
    commit(s_oil_viscosity);
}
void set_oil_wetness(int32_t v) {
    set(s_oil_wetness, v);
}
void commit_oil_wetness() {
    commit(s_oil_wetness);
}
void set_rake_brush_scale(int32_t v) {
    set(s_rake_brush_scale, v);
}
void commit_rake_brush_scale() {
    commit(s_rake_brush_scale);
}
void set_rake_contact_angle(int32_t v) {
    set(s_rake_contact_angle, v);
}
void commit_rake_contact_angle() {
    commit(s_rake_contact_angle);
}
void set_rake_turn_amount(int32_t v) {
    set(s_rake_turn_amount, v);
}
void commit_rake_turn_amount() {
    commit(s_rake_turn_amount);
}
void set_spread(int32_t v) {
    set(s_spread, v);
}
void commit_spread() {
    commit(s_spread);
}
void set_wet_brush_diffusion(int32_t v) {
    // The setter shows the 16.16 value; the commit the whole number.
    displayed[s_wet_brush_diffusion] = v;
    current_variant.post_diffuse = rounded(v);
    set_element_value(kSliders[s_wet_brush_diffusion].element, v, false);
}
void commit_wet_brush_diffusion() {
    record_long_value(kSliders[s_wet_brush_diffusion].slot, displayed[s_wet_brush_diffusion]);
    set_element_short_value(kSliders[s_wet_brush_diffusion].element, current_variant.post_diffuse, false);
}
// The wet fringe is also what watercolour layers composite with, so a change redraws the document.
void set_wet_brush_fringe(int32_t v) {
    if (v != displayed[s_wet_brush_fringe]) invalidate_canvas_rect(nullptr, nullptr);
    set(s_wet_brush_fringe, v);
    g_wet_fringe_amount = v;
}
void commit_wet_brush_fringe() {
    commit(s_wet_brush_fringe);
    g_wet_fringe_amount = displayed[s_wet_brush_fringe];
    invalidate_canvas_rect(nullptr, nullptr);
}

void set_brush_dryout(int32_t v) {
    displayed[s_dryout] = v;
    // 10.0 is the slider's end that means no dry-out at all.
    current_variant.tapering_resat = v == kNoDryout ? 0 : 1;
    if (v != kNoDryout) current_variant.resat_taper_dist = clamp_size(std::exp(v / 65536.0));
    show(s_dryout, false);
}
void commit_brush_dryout() {
    commit(s_dryout);
}

namespace {
constexpr int16_t kCubicIntermediatesElement = 242;
constexpr uint16_t kCubicIntermediatesSlot = 111;
int32_t shown_cubic_intermediates = 0;
} // namespace

void set_n_cubic_intermediates(int32_t v) {
    shown_cubic_intermediates = v;
    current_variant.ncubicintermediates = rounded(v);
    set_element_short_value(kCubicIntermediatesElement, current_variant.ncubicintermediates, false);
}

void commit_n_cubic_intermediates() {
    // The slider wrote the shown value itself while it moved; the count follows it here.
    current_variant.ncubicintermediates = rounded(shown_cubic_intermediates);
    record_long_value(kCubicIntermediatesSlot, shown_cubic_intermediates);
    set_element_short_value(kCubicIntermediatesElement, current_variant.ncubicintermediates, false);
}

int32_t displayed_brush_size_log() {
    return shown_size;
}
int32_t displayed_brush_opacity() {
    return displayed_opacity;
}
int32_t displayed_brush_grain() {
    return displayed_grain;
}

void set_brush_opacity(int32_t value, uint8_t to_target) {
    if (to_target) {
        if (BrushVariant* target = swap_target()) {
            target_shown_opacity = value;
            target->opacity = static_cast<float>(value / 65536.0);
        }
    } else {
        displayed_opacity = value;
        home_variant()->opacity = static_cast<float>(value / 65536.0);
    }
    set_element_value(75, displayed_opacity, false);
}

void apply_brush_opacity() {
    home_variant()->opacity = static_cast<float>(displayed_opacity / 65536.0);
    record_long_value(2, displayed_opacity);
    set_brush_state_opacity(displayed_opacity);
}

void set_brush_grain(int32_t value, uint8_t to_target) {
    if (to_target) {
        if (BrushVariant* target = swap_target()) {
            target_shown_grain = value;
            target->grain = static_cast<float>(value / 65536.0);
        }
    } else {
        displayed_grain = value;
        home_variant()->grain = static_cast<float>(value / 65536.0);
    }
    set_element_value(49, displayed_grain, false);
}

void apply_brush_grain() {
    home_variant()->grain = static_cast<float>(displayed_grain / 65536.0);
    record_long_value(1, displayed_grain);
    set_brush_state_grain(displayed_grain);
}

void set_expression_angle(int16_t i) {
    expression({&BV::angle_animator, 29, 24}, i);
}
void set_expression_bleed(int16_t i) {
    expression({&BV::bleed_animator, 30, 48}, i);
}
void set_expression_color(int16_t i) {
    current_variant.graduation_animator = static_cast<uint8_t>(i + 1);
    enable_element(i == 2, 31, true);
    set_standard_store_level_procs();
    record_short_value(23, static_cast<int16_t>(static_cast<int8_t>(i + 1)));
}
void set_expression_depth(int16_t i) {
    expression({&BV::depth_animator, 32, 114}, i);
}
void set_expression_feature_size(int16_t i) {
    expression({&BV::feature_size_animator, 33, 82}, i);
}
void set_expression_flow(int16_t i) {
    expression({&BV::flow_animator, 34, 83}, i);
}
void set_expression_grain(int16_t i) {
    expression({&BV::grain_animator, 35, 21}, i);
}
void set_expression_opacity(int16_t i) {
    expression({&BV::opacity_animator, 37, 22}, i);
}
void set_expression_resaturation(int16_t i) {
    expression({&BV::resat_animator, 39, 47}, i);
}
void set_expression_size(int16_t i) {
    expression({&BV::radius_animator, 40, 19}, i);
}
void set_expression_volume(int16_t i) {
    expression({&BV::volume_animator, 41, 135}, i);
}
void set_expression_jitter(int16_t i) {
    // The media dabs 11 and 12 have no jitter direction.
    const bool media_dab = current_variant.dab_type == 11 || current_variant.dab_type == 12;
    set_expression({&BV::jitter_animator, 36, 20}, i, i == 2 && !media_dab, false);
}

void set_brush_liquid_ink_type(int16_t index) {
    current_variant.liquid_ink_type = static_cast<int16_t>(index + 1);
    set_element_short_value(52, liquid_ink_type_index(), false);
    record_short_value(133, liquid_ink_type_index());
    update_brush_caution();
}

int16_t liquid_ink_type_index() {
    return static_cast<int16_t>(current_variant.liquid_ink_type - 1);
}

void set_brush_source(int16_t index) {
    current_variant.brush_source = index;
    set_element_short_value(84, index, false);
    record_short_value(107, index);
}

void set_brush_tip(int16_t index) {
    brush_tip = static_cast<int16_t>(index + 1);
    redraw_element(kDabPreviewElement, false);
    dab_cursor_valid = 0;
    set_element_short_value(87, static_cast<int16_t>(brush_tip - 1), false);
    build_brush_if_needed();
}

void set_artists_oils_brush_tip(int16_t index) {
    brush_tip = static_cast<int16_t>(index + 7);
    redraw_element(kDabPreviewElement, false);
    dab_cursor_valid = 0;
    set_element_short_value(412, index, false);
    set_element_short_value(87, 6, false);
    build_brush_if_needed();
}

void name_color_variability_sliders(int16_t type) {
    if (type != 0 && type != 1) return;
    constexpr int16_t kFirstHsvTitle = 126, kFirstRgbTitle = 129;
    // Where each slider's tooltip starts (list and entry), for the hue, saturation and value ranges and for
    // the red, green and blue ones; the tooltip ends with the word for the variability.
    struct text_entry {
        int16_t list, index;
    };
    constexpr text_entry kHsvTips[3] = {{13, 5}, {2, 79}, {2, 80}};
    constexpr text_entry kRgbTips[3] = {{24, 313}, {24, 314}, {24, 315}};
    constexpr text_entry kVariability = {24, 21};
    unsigned char ending[256] = {};
    get_indexed_pstring(ending, kVariability.list, kVariability.index);
    for (int16_t k = 0; k < 3; ++k) {
        unsigned char title[256] = {};
        get_indexed_pstring(title, kLabelList, int16_t((type == 0 ? kFirstHsvTitle : kFirstRgbTitle) + k));
        set_element_slider_title(int16_t(150 + k), title);
        const text_entry start = type == 0 ? kHsvTips[k] : kRgbTips[k];
        unsigned char tip[256] = {};
        get_indexed_pstring(tip, start.list, start.index);
        append_pstring(tip, reinterpret_cast<const unsigned char*>("\x01 "));
        append_pstring(tip, ending);
        set_element_slider_tooltip(int16_t(150 + k), tip);
    }
}

void set_color_variability_type(int16_t index) {
    current_variant.color_variability_type = index;
    set_element_short_value(112, index, false);
    const bool hsv_sliders = (index == 0 || index == 1) && current_variant.stroke_type != kNozzleStrokeType;
    for (int16_t e = 150; e <= 152; ++e)
        enable_element(hsv_sliders, e, false);
    // The other types keep the titles and tooltips the sliders had.
    if (hsv_sliders) name_color_variability_sliders(index);
    record_short_value(108, index);
    set_standard_store_level_procs();
    notify_dab_change();
}

void set_dab_type(int16_t dab_type) {
    // A choice outside the dab types (a numeric field can send any) would reach the dab builder.
    if (dab_type < 0 || dab_type > kLastDabType) return;
    const int32_t previous = current_variant.dab_type;
    current_variant.dab_type = dab_type;
    dab_cursor_valid = 0;
    set_element_short_value(156, dab_type, false);
    if (build_brush_if_needed() > 0) {
        // The engine could not build that dab: the previous type comes back.
        current_variant.dab_type = previous;
        set_element_short_value(156, static_cast<int16_t>(previous), false);
        return;
    }
    record_short_value(57, dab_type);
}

void set_impasto_depth_method(int16_t index) {
    impasto_depth_method = static_cast<int16_t>(index + 1);
    current_variant.z_drawing_type = impasto_depth_method;
    // The engine derives its depth drawing from the variant.
    set_pen_type();
    record_short_value(120, impasto_depth_method);
}

int16_t impasto_depth_method_index() {
    return static_cast<int16_t>(current_variant.z_drawing_type - 1);
}

int16_t impasto_draw_to_index() {
    const int16_t mask = current_variant.z_drawing_mask;
    if ((mask & z_mask_draw_color) && (mask & z_mask_draw_depth)) return 2;
    return (mask & z_mask_draw_depth) ? 1 : 0;
}

void set_impasto_draw_to(int16_t index) {
    int16_t bits;
    switch (index) {
    case 0:
        bits = z_mask_draw_color;
        break;
    case 1:
        bits = z_mask_draw_depth;
        break;
    case 2:
        bits = z_mask_draw_color | z_mask_draw_depth;
        break;
    default:
        return;
    }
    int16_t& mask = current_variant.z_drawing_mask;
    mask = static_cast<int16_t>((mask & ~(z_mask_draw_color | z_mask_draw_depth)) | bits);
    set_pen_type();
    const bool depth = (bits & z_mask_draw_depth) != 0;
    for (int16_t e : {163, 164, 215})
        enable_element(depth, e, true);
    for (int16_t e : {216, 218, 219, 220, 221})
        enable_element(depth && current_variant.dab_type != 23, e, true);
    // Playing takes the recorded word whole: the invert and negative depth bits go with the choice.
    record_short_value(119, mask);
}

void set_nozzle_rank_1(int16_t index) {
    set_nozzle_rank(0, index, 52, 252);
}
void set_nozzle_rank_2(int16_t index) {
    set_nozzle_rank(1, index, 53, 254);
}
void set_nozzle_rank_3(int16_t index) {
    set_nozzle_rank(2, index, 54, 256);
}

void set_stroke_type(int16_t index) {
    current_variant.stroke_type = index;
    record_short_value(58, index);
    set_element_short_value(321, index, true);
    enable_direction_rank();
}

void set_continuous_time_deposition(int32_t, uint8_t on) {
    byte_toggle(&current_variant.continuous_time_deposition, 109, 114, on);
}
void set_delayed_diffuse(int32_t, uint8_t on) {
    byte_toggle(&current_variant.delayed_diffuse, 167, 26, on);
}
void set_diffuse_accurate(int32_t, uint8_t on) {
    byte_toggle(&current_variant.diffuse_accurate, 150, 25, on);
}
void set_expression_angle_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_angle_invert, 90, 158, on);
}
void set_expression_bleed_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_bleed_invert, 92, 160, on);
}
void set_expression_color_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_color_invert, 89, 162, on);
}
void set_expression_depth_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_depth_invert, 115, 164, on);
}
void set_expression_feature_size_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_feature_size_invert, 93, 166, on);
}
void set_expression_flow_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_flow_invert, 94, 168, on);
}
void set_expression_grain_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_grain_invert, 88, 170, on);
}
void set_expression_jitter_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_jitter_invert, 86, 172, on);
}
void set_expression_opacity_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_opacity_invert, 87, 174, on);
}
void set_expression_resaturation_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_resaturation_invert, 91, 176, on);
}
void set_expression_size_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_size_invert, 85, 178, on);
}
void set_expression_volume_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_volume_invert, 136, 180, on);
}
void set_impasto_invert(int32_t, uint8_t on) {
    int16_t& mask = current_variant.z_drawing_mask;
    mask = static_cast<int16_t>(on ? (mask | z_mask_invert) : (mask & ~z_mask_invert));
    record_short_value(121, on ? 1 : 0);
    set_element_state(218, on != 0, false);
}
void set_impasto_negative_depth(int32_t, uint8_t on) {
    int16_t& mask = current_variant.z_drawing_mask;
    mask = static_cast<int16_t>(on ? (mask | z_mask_subtract) : (mask & ~z_mask_subtract));
    record_short_value(122, on ? 1 : 0);
    set_element_state(219, on != 0, false);
}
void set_nozzle_rank1_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_rank1_invert, 116, 253, on);
}
void set_nozzle_rank2_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_rank2_invert, 117, 255, on);
}
void set_nozzle_rank3_invert(int32_t, uint8_t on) {
    behaviour_toggle(behavior_rank3_invert, 118, 257, on);
}
void set_oil_dirty_mode(int32_t, uint8_t on) {
    byte_toggle(&current_variant.oil_dirty_mode, 177, 74, on);
}
void set_brush_grain_random(int32_t, uint8_t on) {
    behaviour_toggle(behavior_random_grain_lookup, 45, 50, on);
}
void set_clone_source_random(int32_t, uint8_t on) {
    behaviour_toggle(behavior_random_clone_lookup, 46, 101, on);
}
void set_rake_soften_bristle_edge(int32_t, uint8_t on) {
    behaviour_toggle(behavior_full_edge, 39, 299, on);
}
void set_rake_spread_bristles(int32_t, uint8_t on) {
    byte_toggle(&current_variant.pressure_radius, 38, 298, on);
}
void set_two_dimensional_well(int32_t, uint8_t on) {
    behaviour_toggle(behavior_two_dimensional_well, 84, 340, on);
    enable_element(on != 0, 409, false);
}
void set_multi_color_loading(int32_t, uint8_t on) {
    behaviour_toggle(behavior_multi_color_brush, 166, 409, on);
}
void set_subtractive_color(int32_t, uint8_t on) {
    byte_toggle(&current_variant.oil_subtractive, 176, 73, on);
}

void toggle_align_to_path() {
    align_to_path_toggle = align_to_path_toggle ? 0 : 1;
    set_element_state(411, align_to_path_toggle && is_brush_tool_current(), false);
}

void load_liquid_ink_values() {
    for (slider s : {s_smoothness, s_volume, s_min_volume, s_random_volume, s_random_size, s_bristle_fraction,
                     s_bristle_random_volume, s_bristle_random_size})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
}

void load_mouse_values() {
    // A variant that does not keep its own mouse values leaves the user's.
    if (!(current_variant.dab_flags & dab_flag_save_restore_mouse_params)) return;
    displayed[s_mouse_pressure] = shown_of(current_variant.mouse_pressure);
    displayed[s_mouse_wheel] = shown_of(current_variant.mouse_wheel);
    displayed[s_mouse_tilt] = shown_of(double(current_variant.mouse_tilt) * kSliders[s_mouse_tilt].divisor);
    displayed[s_mouse_bearing] =
        shown_of(double(current_variant.mouse_bearing) * kSliders[s_mouse_bearing].divisor);
    mouse_pressure = displayed[s_mouse_pressure];
    mouse_wheel = displayed[s_mouse_wheel];
}

void load_oil_values() {
    for (slider s : {s_oil_load, s_oil_viscosity, s_oil_blend, s_oil_bristling, s_oil_clumpiness,
                     s_oil_trail_off, s_oil_wetness})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
}

namespace {
int32_t shown_diffuse_direction = 0;
} // namespace

void load_water_values() {
    for (slider s : {s_wetness, s_pickup, s_dry_rate, s_evaporation_threshold, s_diffusion_amount,
                     s_capillary_factor, s_grain_soak_in, s_diffuse_direction_amount})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
    shown_diffuse_direction = shown_of(current_variant.diffuse_direction);
}

void load_wet_fringe_value() {
    const int32_t fringe = shown_of(current_variant.wet_fringe);
    if (fringe != displayed[s_wet_brush_fringe]) invalidate_canvas_rect(nullptr, nullptr);
    // Only the wet-paint methods keep their own fringe and post diffusion.
    if (!pen_type_is_wet_paint(current_variant.pen_type)) return;
    displayed[s_wet_brush_fringe] = fringe;
    g_wet_fringe_amount = fringe;
    displayed[s_wet_brush_diffusion] =
        static_cast<int32_t>(static_cast<uint32_t>(current_variant.post_diffuse) << 16);
}

void load_well_values() {
    displayed[s_resaturation] = shown_of(current_variant.resat);
    displayed[s_bleed] = shown_of(current_variant.bleed);
    if (current_variant.tapering_resat > 1) current_variant.tapering_resat = 0;
    displayed[s_dryout] = current_variant.tapering_resat == 0
                              ? kNoDryout
                              : shown_of(std::log(static_cast<double>(current_variant.resat_taper_dist)));
}

void load_spread_flow_values() {
    for (slider s : {s_spread, s_flow, s_min_flow})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
}

void load_impasto_values() {
    for (slider s : {s_impasto_depth, s_impasto_smoothing, s_impasto_plow})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
}

void load_count_values() {
    const BrushVariant& v = current_variant;
    auto unsigned_shown = [](int16_t field) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(field)) << 16);
    };
    displayed[s_clone_location_randomness] = unsigned_shown(v.clone_jitter_amount);
    displayed[s_clone_time_randomness] = unsigned_shown(v.clone_jitter_time_threshold);
    displayed[s_bristle_number] = unsigned_shown(v.njitter);
    shown_cubic_intermediates = static_cast<int32_t>(static_cast<uint32_t>(v.ncubicintermediates) << 16);
}

void load_feature_values() {
    displayed[s_feature_size] = shown_of(current_variant.feature_size);
    displayed[s_min_feature_size] = shown_of(current_variant.min_feature_size);
    // Only a variant that keeps its own damping changes the user's.
    if (current_variant.dab_flags & dab_flag_save_restore_damping)
        displayed[s_damping] = shown_of(current_variant.damping);
}

void load_plain_slider_values() {
    for (slider s : {s_angle,
                     s_angle_squeeze,
                     s_angle_range,
                     s_angle_step,
                     s_bristle_thickness,
                     s_bristle_clumpiness,
                     s_bristle_hair_scale,
                     s_bristle_scale_size,
                     s_dir_angle,
                     s_dir_bleed,
                     s_dir_color,
                     s_dir_depth,
                     s_dir_feature,
                     s_dir_flow,
                     s_dir_grain,
                     s_dir_jitter,
                     s_dir_opacity,
                     s_dir_rank,
                     s_dir_resaturation,
                     s_dir_size,
                     s_dir_volume})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
    displayed_grain = shown_of(current_variant.grain);
    for (slider s : {s_dab_spacing_size, s_dab_min_spacing, s_dab_placement_randomness, s_cv_hue,
                     s_cv_saturation, s_cv_value})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
    displayed_opacity = shown_of(current_variant.opacity);
    for (slider s : {s_rake_contact_angle, s_rake_brush_scale, s_rake_turn_amount, s_boost})
        displayed[s] = shown_of(current_variant.*kSliders[s].field);
}

void load_target_values(const BrushVariant& target) {
    target_shown_grain = shown_of(target.grain);
    target_shown_opacity = shown_of(target.opacity);
}

int32_t brush_control_shown_value(int16_t element) {
    for (int s = 0; s < slider_count; ++s)
        if (kSliders[s].element == element) return displayed[s];
    if (element == kCubicIntermediatesElement) return shown_cubic_intermediates;
    return 0;
}

namespace {
// The palette command of each slider, in the order of the sliders.
const char* const kSliderCommandNames[slider_count] = {
    "Set Bristle Clumpiness",
    "Set Bristle Hair Scale",
    "Set Bristle Number",
    "Set Bristle Scale Size",
    "Set Bristle Thickness",
    "Set Brush Angle",
    "Set Brush Angle Range",
    "Set Brush Angle Squeeze",
    "Set Brush Angle Step",
    "Set Brush Bleed",
    "Set Boost",
    "Set Brush Bristle Fraction",
    "Set Brush Bristle Random Size",
    "Set Brush Bristle Random Volume",
    "Set Brush Capillary Factor",
    "Set Brush Diffuse Direction Amount",
    "Set Brush Diffusion Amount",
    "Set Brush Dryout",
    "Set Brush Dry Rate",
    "Set Brush Evaporation Threshold",
    "Set Brush Grain Soak In",
    "Set Brush Min Feature Size",
    "Set Brush Min Volume",
    "Set Brush Pickup",
    "Set Brush Random Size",
    "Set Brush Random Volume",
    "Set Brush Resaturation",
    "Set Brush Smoothness",
    "Set Brush Volume",
    "Set Brush Wetness",
    "Set Clone Location Randomness",
    "Set Clone Time Randomness",
    "Set Color Variability Hue",
    "Set Color Variability Saturation",
    "Set Color Variability Value",
    "Set Dab Min Spacing",
    "Set Dab Placement Randomness",
    "Set Dab Spacing Size",
    "Set Damping",
    "Set Direction Angle",
    "Set Direction Bleed",
    "Set Direction Color",
    "Set Direction Depth",
    "Set Direction Feature",
    "Set Direction Flow",
    "Set Direction Grain",
    "Set Direction Jitter",
    "Set Direction Opacity",
    "Set Direction Rank",
    "Set Direction Resaturation",
    "Set Direction Size",
    "Set Direction Volume",
    "Set Feature Size",
    "Set Flow",
    "Set Impasto Depth",
    "Set Impasto Plow",
    "Set Impasto Smoothing",
    "Set Min Flow",
    "Set Min Spread",
    "Set Mouse Bearing",
    "Set Mouse Pressure",
    "Set Mouse Tilt",
    "Set Mouse Wheel",
    "Set Oil Blend",
    "Set Oil Bristling",
    "Set Oil Clumpiness",
    "Set Oil Load",
    "Set Oil Trail-off",
    "Set Oil Viscosity",
    "Set Oil Wetness",
    "Set Rake Brush Scale",
    "Set Rake Contact Angle",
    "Set Rake Turn Amount",
    "Set Spread",
    "Set Wet Brush Diffusion",
    "Set Wet Brush Fringe",
};

bool same_name(ConstStringPtr command, const char* name) {
    const size_t length = std::strlen(name);
    return command[0] == length && std::memcmp(command + 1, name, length) == 0;
}
} // namespace

// The size, opacity and grain sliders keep their own values: which variant a release changes depends on the
// modifier held, so the drag may not write either shown value.
int32_t* brush_control_shown_value_for(ConstStringPtr command) {
    if (!command) return nullptr;
    for (int s = 0; s < slider_count; ++s)
        if (same_name(command, kSliderCommandNames[s])) return &displayed[size_t(s)];
    struct other {
        const char* name;
        int32_t* shown;
    };
    const other others[] = {
        {"Set N Cubic Intermediates", &shown_cubic_intermediates},
        {"Set Brush Size Plus Minus", &shown_min_radius_fraction},
        {"Set Brush Size Step", &shown_size_step},
    };
    for (const other& o : others)
        if (same_name(command, o.name)) return o.shown;
    // Size, opacity and grain show the target variant's values while the property bar builds its copies,
    // the home variant's otherwise.
    const bool target = property_bar_build_flag != 0;
    const other pairs[] = {
        {"Set Brush Size", target ? &target_shown_size : &shown_size},
        {"Set Brush Opacity", target ? &target_shown_opacity : &displayed_opacity},
        {"Set Brush Grain", target ? &target_shown_grain : &displayed_grain},
    };
    for (const other& o : pairs)
        if (same_name(command, o.name)) return o.shown;
    return nullptr;
}
