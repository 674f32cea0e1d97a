#include "BrushControls/brush_control_commands.h"

#include <array>
#include <cstdio>
#include <utility>

#include "AppShell/fixed_exp_log.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/wind_direction_writer.h"
#include "Brushes/brush_variant.h"
#include "Controls/element_groups.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/param_descriptions.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {

constexpr int32_t kOne = 0x10000;

enum class Describe : int16_t { long_range, choice, short_range, short_value, menu };

struct control_entry {
    brush_control_command command;
    Describe describe;
    int16_t label;            // of string list 24; the 'MENU' id of a menu
    int32_t min, max;         // long range, or the number of choices in max
    int16_t display;          // display code of a long range
    void (*execute)(int32_t); // plays the value; records and shows it
    // Played into a selection, a size follows the playback's horizontal scale: the value itself (1) or
    // the radius its logarithm stands for (2).
    int8_t playback_scale = 0;
};

int32_t shown_of_field(float field) {
    return static_cast<int32_t>(static_cast<double>(field) * 65536.0 + 0.5);
}

// Plain sliders: the setter, then the value recorded again.
template <void (*Setter)(int32_t), uint16_t Slot> void play_slider(int32_t v) {
    Setter(v);
    record_long_value(Slot, v);
}

void play_opacity(int32_t v) {
    set_brush_opacity(v, 0);
    record_long_value(2, displayed_brush_opacity());
}
void play_grain(int32_t v) {
    set_brush_grain(v, 0);
    record_long_value(1, displayed_brush_grain());
}
void play_max_size(int32_t v) {
    set_brush_size(v, 0);
    record_long_value(105, shown_of_field(current_variant.radius));
}
void play_size_step(int32_t v) {
    set_size_step(v);
    record_long_value(27, shown_size_step);
}
// The size range's centre; recorded again as the radius's logarithm less the half-range it now has.
void play_size_center(int32_t v) {
    set_size_center(v);
    record_long_value(25, shown_size - fixed_log(shown_of_field(current_variant.min_radius_fraction)));
}
void play_size_half_range(int32_t v) {
    set_size_half_range(v);
    record_long_value(26, v);
}
void play_min_spread(int32_t v) {
    set_min_spread(v);
    record_long_value(96, v);
}

// The draw-to word is taken whole; the menu shows colour and depth (2), depth (1) or colour (0).
void play_impasto_draw_to(int32_t v) {
    const int16_t word = static_cast<int16_t>(v);
    current_variant.z_drawing_mask = word;
    const bool both =
        (word & (z_mask_draw_color | z_mask_draw_depth)) == (z_mask_draw_color | z_mask_draw_depth);
    set_element_short_value(217, both ? 2 : (word & z_mask_draw_depth ? 1 : 0), true);
    record_short_value(119, word);
}
void play_impasto_depth_method(int32_t v) {
    current_variant.z_drawing_type = static_cast<int16_t>(v);
    set_element_short_value(216, static_cast<int16_t>(v - 1), true);
    record_short_value(120, static_cast<int16_t>(v));
}
void play_impasto_invert(int32_t v) {
    set_impasto_invert(0, v != 0);
}
void play_impasto_negative_depth(int32_t v) {
    set_impasto_negative_depth(0, v != 0);
}

// The general panel's menus; their setters record the value themselves.
constexpr int16_t kDabTypes = 24;
constexpr int16_t kBrushSources = 6;
void play_dab_type(int32_t v) {
    set_dab_type(static_cast<int16_t>(v));
    set_element_short_value(156, static_cast<int16_t>(current_variant.dab_type), true);
}
void play_brush_source(int32_t v) {
    set_brush_source(static_cast<int16_t>(v));
    set_element_short_value(84, static_cast<int16_t>(v), true);
}
void play_stroke_type(int32_t v) {
    set_stroke_type(static_cast<int16_t>(v));
}
// Played, the tip takes the value as it is (the palette's menu index is one less).
void play_brush_tip(int32_t v) {
    set_brush_tip(static_cast<int16_t>(v - 1));
    record_short_value(32, static_cast<int16_t>(v));
}

// Slider of the pattern: the setter, then the value recorded again.
constexpr control_entry slider(const char* name, uint16_t slot, int16_t unit, int16_t element, int16_t label,
                               int32_t min, int32_t max, int16_t display, void (*execute)(int32_t),
                               int8_t playback_scale = 0) {
    return {{name, slot, true, unit, element},
            Describe::long_range,
            label,
            min,
            max,
            display,
            execute,
            playback_scale};
}
constexpr control_entry check_box(const char* name, uint16_t slot, int16_t element, int16_t label,
                                  void (*execute)(int32_t)) {
    return {{name, slot, false, kUnitChecked, element}, Describe::short_value, label, 0, 0, 0, execute};
}
constexpr control_entry menu(const char* name, uint16_t slot, int16_t element, int16_t menu_id,
                             void (*execute)(int32_t)) {
    return {{name, slot, false, kUnitPlain, element}, Describe::menu, menu_id, 0, 0, 0, execute};
}
constexpr control_entry choice(const char* name, uint16_t slot, int16_t element, int16_t label, int32_t count,
                               void (*execute)(int32_t)) {
    return {{name, slot, false, kUnitPlain, element}, Describe::choice, label, 0, count, 0, execute};
}

// A played check box stores 1 or 0 whatever the value, shows it and records the value itself.
template <uint8_t BrushVariant::*Field, uint16_t Slot, int16_t Element> void play_byte_option(int32_t v) {
    current_variant.*Field = v != 0 ? 1 : 0;
    set_element_state(Element, v != 0, false);
    record_short_value(Slot, int16_t(v));
}
template <uint32_t Bit, uint16_t Slot, int16_t Element> void play_flag_bit(int32_t v) {
    if (v != 0)
        current_variant.behavior_flags |= Bit;
    else
        current_variant.behavior_flags &= ~Bit;
    set_element_state(Element, v != 0, false);
    record_short_value(Slot, int16_t(v));
}
// The random look-ups show the played value itself on their element.
template <uint32_t Bit, uint16_t Slot, int16_t Element> void play_flag_bit_value(int32_t v) {
    if (v != 0)
        current_variant.behavior_flags |= Bit;
    else
        current_variant.behavior_flags &= ~Bit;
    set_element_short_value(Element, int16_t(v), false);
    record_short_value(Slot, int16_t(v));
}
// The toggles of the well record once through their setter and once more with the played value.
template <void (*Setter)(int32_t, uint8_t), uint16_t Slot> void play_toggle(int32_t v) {
    Setter(0, v != 0);
    record_short_value(Slot, int16_t(v));
}
// Expression sources and nozzle ranks: the animator byte takes the value; its menu shows value - 1.
template <uint8_t BrushVariant::*Field, uint16_t Slot, int16_t Element> void play_animator(int32_t v) {
    current_variant.*Field = static_cast<uint8_t>(v);
    set_element_short_value(Element, int16_t(current_variant.*Field - 1), true);
    record_short_value(Slot, int16_t(v));
}

void play_liquid_ink_type(int32_t v) {
    set_brush_liquid_ink_type(int16_t(v));
    record_short_value(133, liquid_ink_type_index());
    set_element_short_value(52, liquid_ink_type_index(), true);
}

void play_color_variability_type(int32_t v) {
    set_color_variability_type(int16_t(v));
    record_short_value(108, int16_t(v));
    set_color_variability_type(int16_t(v));
}

void play_use_clone_color(int32_t v) {
    current_variant.clone_sample = v != 0 ? 1 : 0;
    show_use_clone_color();
    record_short_value(18, int16_t(v));
}

// Stroke type switches that have no control of their own: the dab types that need a single stroke are
// offered only with one, the bristle count only with several bristles, the rake's controls only with it.
constexpr int16_t kDabTypeMenu = 166;
constexpr int16_t kFirstStrokeDependentDab = 5, kLastStrokeDependentDab = 23;
constexpr int16_t kBristleNumberElement = 7;
void show_stroke_type_dependents() {
    const int16_t type = current_variant.stroke_type;
    if (MenuHandle m = get_menu_by_id(kDabTypeMenu))
        for (int16_t item = kFirstStrokeDependentDab; item <= kLastStrokeDependentDab; ++item)
            type == 0 ? enable_menu_item(m, item) : disable_menu_item(m, item);
    enable_element(type == 1 || type == 2, kBristleNumberElement, false);
}
void play_multiple_bristles(int32_t v) {
    current_variant.stroke_type = v != 0 ? 1 : 0;
    enable_rake_elements(false, false);
    show_stroke_type_dependents();
    record_short_value(17, int16_t(v));
}
void play_new_brush_model(int32_t v) {
    current_variant.stroke_type = v != 0 ? 2 : 0;
    set_element_short_value(321, current_variant.stroke_type, false);
    show_stroke_type_dependents();
    enable_rake_elements(current_variant.stroke_type == 2, false);
}

// One value for every direction slider, each recorded under its own slot.
void play_all_directions(int32_t v) {
    struct direction {
        void (*setter)(int32_t);
        uint16_t slot;
    };
    static constexpr direction kDirections[] = {
        {set_direction_angle, 152},  {set_direction_bleed, 153},        {set_direction_color, 154},
        {set_direction_depth, 155},  {set_direction_feature, 156},      {set_direction_flow, 157},
        {set_direction_grain, 158},  {set_direction_jitter, 159},       {set_direction_opacity, 160},
        {set_direction_rank, 161},   {set_direction_resaturation, 162}, {set_direction_size, 163},
        {set_direction_volume, 164},
    };
    for (const direction& d : kDirections) {
        d.setter(v);
        record_long_value(d.slot, v);
    }
}

constexpr int32_t kTenth = kOne / 10;
constexpr int32_t kPi = 205888;
constexpr int32_t kThousand = 1000 * kOne;
constexpr int16_t kOilLabel = 494;
constexpr int16_t kLiquidInkTypes = 9;
constexpr int16_t kExpressionMenu = 100, kVolumeExpressionMenu = 533, kRankMenu = 102;

// Labels of string list 24 that name the impasto menus' own choices, each followed by its items.
constexpr int16_t kDrawToLabel = 251;
constexpr int16_t kDepthMethodLabel = 255;

const control_entry kControls[] = {
    // The describe steps of the dab type and the paint source offer every value the command takes.
    {{"dab_type", 57, false, kUnitPlain, 156}, Describe::choice, 45, 0, kDabTypes, 0, play_dab_type},
    {{"brush_source", 107, false, kUnitPlain, 84},
     Describe::choice,
     45,
     0,
     kBrushSources,
     0,
     play_brush_source},
    {{"stroke_type", 58, false, kUnitPlain, 321}, Describe::choice, 41, 0, 4, 0, play_stroke_type},
    {{"brush_tip", 32, false, kUnitPlain, 87}, Describe::short_range, 50, 0, 5, 0, play_brush_tip},
    {{"concentration_slider", 2, true, kUnitPercent, 75}, Describe::long_range, 40, 0, kOne, 0, play_opacity},
    {{"penetration_slider", 1, true, kUnitPercent, 49}, Describe::long_range, 39, 0, kOne, 0, play_grain},
    {{"size_slider", 25, true, kUnitReal, 80}, Describe::long_range, 51, 0, 433853, 6, play_size_center, 2},
    {{"plus_or_minus_size_slider", 26, true, kUnitReal, 80},
     Describe::long_range,
     52,
     0,
     kOne,
     7,
     play_size_half_range},
    {{"max_size_slider", 105, true, kUnitReal, 80}, Describe::long_range, 51, 0, 433853, 6, play_max_size, 1},
    {{"min_radius_fraction_slider", 106, true, kUnitReal, 81},
     Describe::long_range,
     52,
     0,
     kOne,
     0,
     play_slider<set_min_radius_fraction, 106>},
    {{"percent_of_size_slider", 27, true, kUnitReal, 82},
     Describe::long_range,
     53,
     66191,
     2 * kOne,
     8,
     play_size_step},
    {{"spread_slider", 95, true, kUnitDegrees, 85},
     Describe::long_range,
     27,
     0,
     kOne,
     5,
     play_slider<set_spread, 95>},
    {{"min_spread_slider", 96, true, kUnitPercent, 58},
     Describe::long_range,
     27,
     0,
     kOne,
     0,
     play_min_spread},
    {{"flow_slider", 97, true, kUnitReal, 48},
     Describe::long_range,
     27,
     kOne,
     1200 * kOne,
     1,
     play_slider<set_flow, 97>},
    {{"min_flow_slider", 98, true, kUnitPercent, 57},
     Describe::long_range,
     27,
     0,
     kOne,
     0,
     play_slider<set_min_flow, 98>},
    {{"impasto_depth_slider", 112, true, kUnitPercent, 215},
     Describe::long_range,
     23,
     0,
     3 * kOne,
     0,
     play_slider<set_impasto_depth, 112>},
    {{"impasto_smoothing_slider", 113, true, kUnitPercent, 220},
     Describe::long_range,
     23,
     0,
     kOne,
     0,
     play_slider<set_impasto_smoothing, 113>},
    {{"impasto_plow_slider", 123, true, kUnitPercent, 221},
     Describe::long_range,
     23,
     0,
     kOne,
     0,
     play_slider<set_impasto_plow, 123>},
    // The draw-to word holds bits 0 (colour) and 1 (depth): four values.
    {{"impasto_draw_to", 119, false, kUnitPlain, 217},
     Describe::choice,
     kDrawToLabel,
     0,
     4,
     0,
     play_impasto_draw_to},
    {{"impasto_depth_method", 120, false, kUnitPlain, 216},
     Describe::choice,
     kDepthMethodLabel,
     0,
     4,
     0,
     play_impasto_depth_method},
    {{"impasto_invert", 121, false, kUnitChecked, 218},
     Describe::short_value,
     12,
     0,
     0,
     0,
     play_impasto_invert},
    {{"impasto_negative_depth", 122, false, kUnitChecked, 219},
     Describe::short_value,
     12,
     0,
     0,
     0,
     play_impasto_negative_depth},
    // Liquid ink, bristle variation and the mouse.
    // Every ink type the command takes, 0 to 8, not only the first four.
    choice("liquid_ink_type", 133, 52, 487, kLiquidInkTypes, play_liquid_ink_type),
    slider("smoothness_slider", 130, kUnitPercent, 83, 484, 0, kOne, 0,
           play_slider<set_brush_smoothness, 130>),
    slider("volume_slider", 131, kUnitPercent, 89, 485, 0, kOne, 0, play_slider<set_brush_volume, 131>),
    slider("min_volume_slider", 132, kUnitPercent, 59, 486, 0, kOne, 0,
           play_slider<set_brush_min_volume, 132>),
    slider("random_volume_slider", 137, kUnitPercent, 78, 489, 0, kOne, 0,
           play_slider<set_brush_random_volume, 137>),
    slider("random_size_slider", 138, kUnitPercent, 77, 490, 0, kOne, 0,
           play_slider<set_brush_random_size, 138>),
    slider("bristle_fraction_slider", 139, kUnitPercent, 16, 491, 0, kOne, 0,
           play_slider<set_brush_bristle_fraction, 139>),
    slider("bristle_random_volume_slider", 140, kUnitPercent, 18, 492, 0, kOne, 0,
           play_slider<set_brush_bristle_random_volume, 140>),
    slider("bristle_random_size_slider", 141, kUnitPercent, 17, 493, 0, kOne, 0,
           play_slider<set_brush_bristle_random_size, 141>),
    slider("mouse_pressure_slider", 99, kUnitPercent, 62, 27, 0, kOne, 0,
           play_slider<set_mouse_pressure, 99>),
    slider("mouse_tilt_slider", 100, kUnitDegrees, 63, 27, 0, kOne, 5, play_slider<set_mouse_tilt, 100>),
    slider("mouse_bearing_slider", 101, kUnitDegrees, 61, 27, 0, kOne, 5,
           play_slider<set_mouse_bearing, 101>),
    slider("mouse_wheel_slider", 102, kUnitPercent, 64, 27, 0, kOne, 0, play_slider<set_mouse_wheel, 102>),
    // Artists' oils: fractions, kept as reals so that a text script keeps them whole.
    slider("oil_load_slider", 168, kUnitReal, 66, kOilLabel, 0, kThousand, 1, play_slider<set_oil_load, 168>),
    slider("oil_viscosity_slider", 169, kUnitReal, 67, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_viscosity, 169>),
    slider("oil_blend_slider", 170, kUnitReal, 68, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_blend, 170>),
    slider("oil_bristling_slider", 171, kUnitReal, 69, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_bristling, 171>),
    slider("oil_clumpiness_slider", 172, kUnitReal, 70, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_clumpiness, 172>),
    slider("oil_trailoff_slider", 173, kUnitReal, 71, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_trail_off, 173>),
    slider("oil_wetness_slider", 174, kUnitReal, 72, kOilLabel, 0, kThousand, 1,
           play_slider<set_oil_wetness, 174>),
    check_box("subtractive_color", 176, 73, kOilLabel,
              play_byte_option<&BrushVariant::oil_subtractive, 176, 73>),
    check_box("dirty_mode", 177, 74, kOilLabel, play_byte_option<&BrushVariant::oil_dirty_mode, 177, 74>),
    // Water.
    slider("wetness_slider", 142, kUnitInteger, 90, 494, 0, kThousand, 1,
           play_slider<set_brush_wetness, 142>),
    slider("pickup_slider", 143, kUnitPercent, 76, 495, 0, kOne, 0, play_slider<set_brush_pickup, 143>),
    slider("dry_rate_slider", 144, kUnitPercent, 45, 496, 0, kOne, 0, play_slider<set_brush_dry_rate, 144>),
    slider("evaporation_threshold_slider", 145, kUnitPercent, 46, 497, 0, kOne, 0,
           play_slider<set_brush_evaporation_threshold, 145>),
    slider("diffusion_amount_slider", 146, kUnitPercent, 28, 498, 0, kOne, 0,
           play_slider<set_brush_diffusion_amount, 146>),
    slider("capillary_factor_slider", 147, kUnitReal, 20, 499, 0, kTenth, 4,
           play_slider<set_brush_capillary_factor, 147>),
    slider("grain_soak_in_slider", 148, kUnitPercent, 51, 500, 0, kOne, 0,
           play_slider<set_brush_grain_soak_in, 148>),
    slider("diffuse_direc_amount_slider", 149, kUnitPercent, 27, 502, 0, kOne, 0,
           play_slider<set_brush_diffuse_direction_amount, 149>),
    slider("wet_fringe_slider", 16, kUnitReal, 360, 30, 0, kOne, 0, play_slider<set_wet_brush_fringe, 16>),
    slider("post_diffuse_slider", 49, kUnitReal, 359, 31, 0, 20 * kOne, 1,
           play_slider<set_wet_brush_diffusion, 49>),
    check_box("diffuse_accurate", 150, 25, 503, play_byte_option<&BrushVariant::diffuse_accurate, 150, 25>),
    check_box("delayed_diffuse", 167, 26, 506, play_byte_option<&BrushVariant::delayed_diffuse, 167, 26>),
    // The well.
    slider("resaturation_slider", 12, kUnitPercent, 79, 27, 0, kOne, 0,
           play_slider<set_brush_resaturation, 12>),
    slider("bleed_slider", 13, kUnitPercent, 14, 28, 0, kOne, 0, play_slider<set_brush_bleed, 13>),
    slider("resat_taper_slider", 44, kUnitReal, 44, 29, 0, 10 * kOne, 9, play_slider<set_brush_dryout, 44>),
    check_box("two_dimensional_well", 84, 340, 12, play_toggle<set_two_dimensional_well, 84>),
    check_box("multi_color_brush_loading", 166, 409, 12, play_toggle<set_multi_color_loading, 166>),
    // Angles.
    slider("base_angle_slider", 28, kUnitDegrees, 10, 55, 0, 2 * kPi, 5, play_slider<set_brush_angle, 28>),
    slider("delta_angle_slider", 29, kUnitDegrees, 11, 56, 0, kPi, 5, play_slider<set_brush_angle_range, 29>),
    slider("angle_delta_slider", 30, kUnitDegrees, 13, 57, 0, kPi, 5, play_slider<set_brush_angle_step, 30>),
    slider("thinness_slider", 31, kUnitPercent, 12, 54, kOne / 100, kOne, 0,
           play_slider<set_brush_angle_squeeze, 31>),
    // Bristles and the rake.
    slider("clumpiness_slider", 60, kUnitPercent, 5, 58, 0, kOne, 0, play_slider<set_bristle_clumpiness, 60>),
    slider("thickness_slider", 59, kUnitPercent, 9, 59, 0, kOne, 0, play_slider<set_bristle_thickness, 59>),
    slider("hair_scale_slider", 61, kUnitReal, 6, 60, kOne, 10 * kOne, 0,
           play_slider<set_bristle_hair_scale, 61>),
    slider("scale_size_slider", 62, kUnitPercent, 8, 61, 0, kOne, 0, play_slider<set_bristle_scale_size, 62>),
    slider("n_multi_slider", 11, kUnitReal, 7, 26, 2 * kOne, 30 * kOne, 1,
           play_slider<set_bristle_number, 11>),
    slider("contact_slider", 41, kUnitDegrees, 297, 23, 0, kPi, 5, play_slider<set_rake_contact_angle, 41>),
    slider("bristle_scale_slider", 42, kUnitPercent, 296, 24, 0, 25 * kOne, 0,
           play_slider<set_rake_brush_scale, 42>),
    slider("turn_angle_slider", 43, kUnitDegrees, 300, 25, 0, 2 * kOne, 0,
           play_slider<set_rake_turn_amount, 43>),
    check_box("spread_bristles", 38, 298, 14, play_byte_option<&BrushVariant::pressure_radius, 38, 298>),
    check_box("edge_soften", 39, 299, 13, play_flag_bit<behavior_full_edge, 39, 299>),
    check_box("multiple_bristles", 17, 0, 17, play_multiple_bristles),
    check_box("new_brush_model", 37, 321, 16, play_new_brush_model),
    // Spacing and sampling.
    slider("advance_slider", 9, kUnitReal, 155, 18, kOne / 100, 2 * kOne, 0,
           play_slider<set_dab_spacing_size, 9>),
    slider("min_advance_slider", 10, kUnitReal, 154, 19, kTenth, 20 * kOne, 2,
           play_slider<set_dab_min_spacing, 10>, 1),
    check_box("continuous_time_deposition", 109, 114, 13,
              play_byte_option<&BrushVariant::continuous_time_deposition, 109, 114>),
    // Its own name, so that a printed line compiles back to this slot and not to the bristle number's.
    slider("n_cubic_intermediates_slider", 111, kUnitReal, 242, 26, 2 * kOne, 30 * kOne, 1,
           play_slider<set_n_cubic_intermediates, 111>),
    // Jitter, cloning and colour variability.
    slider("jitter_slider", 8, kUnitReal, 153, 20, 0, 4 * kOne, 3,
           play_slider<set_dab_placement_randomness, 8>),
    slider("clone_jitter_amount_slider", 14, kUnitReal, 99, 21, 0, 50 * kOne, 1,
           play_slider<set_clone_location_randomness, 14>),
    slider("clone_jitter_time_slider", 15, kUnitReal, 102, 22, 0, 15 * kOne, 1,
           play_slider<set_clone_time_randomness, 15>),
    check_box("random_grain", 45, 50, 12, play_flag_bit_value<behavior_random_grain_lookup, 45, 50>),
    check_box("random_cloning", 46, 101, 66, play_flag_bit_value<behavior_random_clone_lookup, 46, 101>),
    check_box("use_clone_color", 18, 341, 15, play_use_clone_color),
    choice("color_variability_type", 108, 112, 45, 4, play_color_variability_type),
    slider("hue_variability_slider", 35, kUnitPercent, 150, 67, 0, kOne / 2, 0,
           play_slider<set_color_variability_hue, 35>),
    slider("saturation_variability_slider", 36, kUnitPercent, 151, 68, 0, kOne / 2, 0,
           play_slider<set_color_variability_saturation, 36>),
    slider("value_variability_slider", 34, kUnitPercent, 152, 69, 0, kOne / 2, 0,
           play_slider<set_color_variability_value, 34>),
    // Expression sources and their inverts.
    menu("expression_palette_radius", 19, 177, kExpressionMenu,
         play_animator<&BrushVariant::radius_animator, 19, 177>),
    menu("expression_palette_jitter", 20, 171, kExpressionMenu,
         play_animator<&BrushVariant::jitter_animator, 20, 171>),
    menu("expression_palette_penetration", 21, 169, kExpressionMenu,
         play_animator<&BrushVariant::grain_animator, 21, 169>),
    menu("expression_palette_concentration", 22, 173, kExpressionMenu,
         play_animator<&BrushVariant::opacity_animator, 22, 173>),
    menu("expression_palette_color", 23, 161, kExpressionMenu,
         play_animator<&BrushVariant::graduation_animator, 23, 161>),
    menu("expression_palette_angle", 24, 157, kExpressionMenu,
         play_animator<&BrushVariant::angle_animator, 24, 157>),
    menu("expression_palette_resaturation", 47, 175, kExpressionMenu,
         play_animator<&BrushVariant::resat_animator, 47, 175>),
    menu("expression_palette_bleed", 48, 159, kExpressionMenu,
         play_animator<&BrushVariant::bleed_animator, 48, 159>),
    menu("expression_palette_feature_size", 82, 165, kExpressionMenu,
         play_animator<&BrushVariant::feature_size_animator, 82, 165>),
    menu("expression_palette_flow", 83, 167, kExpressionMenu,
         play_animator<&BrushVariant::flow_animator, 83, 167>),
    menu("expression_palette_depth", 114, 163, kExpressionMenu,
         play_animator<&BrushVariant::depth_animator, 114, 163>),
    menu("expression_palette_volume", 135, 179, kVolumeExpressionMenu,
         play_animator<&BrushVariant::volume_animator, 135, 179>),
    check_box("expression_size_invert", 85, 178, 12, play_flag_bit<behavior_size_invert, 85, 178>),
    check_box("expression_jitter_invert", 86, 172, 12, play_flag_bit<behavior_jitter_invert, 86, 172>),
    check_box("expression_opacity_invert", 87, 174, 12, play_flag_bit<behavior_opacity_invert, 87, 174>),
    check_box("expression_grain_invert", 88, 170, 12, play_flag_bit<behavior_grain_invert, 88, 170>),
    check_box("expression_color_invert", 89, 162, 12, play_flag_bit<behavior_color_invert, 89, 162>),
    check_box("expression_angle_invert", 90, 158, 12, play_flag_bit<behavior_angle_invert, 90, 158>),
    check_box("expression_resaturation_invert", 91, 176, 12,
              play_flag_bit<behavior_resaturation_invert, 91, 176>),
    check_box("expression_bleed_invert", 92, 160, 12, play_flag_bit<behavior_bleed_invert, 92, 160>),
    check_box("expression_feature_size_invert", 93, 166, 12,
              play_flag_bit<behavior_feature_size_invert, 93, 166>),
    check_box("expression_flow_invert", 94, 168, 12, play_flag_bit<behavior_flow_invert, 94, 168>),
    check_box("expression_depth_invert", 115, 164, 12, play_flag_bit<behavior_depth_invert, 115, 164>),
    check_box("expression_volume_invert", 136, 180, 12, play_flag_bit<behavior_volume_invert, 136, 180>),
    // Nozzle ranks, feature sizes, damping, boost and the direction sliders.
    menu("rank_1", 52, 252, kRankMenu, play_animator<&BrushVariant::rank1_animator, 52, 252>),
    menu("rank_2", 53, 254, kRankMenu, play_animator<&BrushVariant::rank2_animator, 53, 254>),
    menu("rank_3", 54, 256, kRankMenu, play_animator<&BrushVariant::rank3_animator, 54, 256>),
    check_box("expression_rank_1_invert", 116, 253, 12, play_flag_bit<behavior_rank1_invert, 116, 253>),
    check_box("expression_rank_2_invert", 117, 255, 12, play_flag_bit<behavior_rank2_invert, 117, 255>),
    check_box("expression_rank_3_invert", 118, 257, 12, play_flag_bit<behavior_rank3_invert, 118, 257>),
    slider("feature_size_slider", 103, kUnitPercent, 47, 27, 0, kOne, 0, play_slider<set_feature_size, 103>),
    slider("min_feature_size_slider", 134, kUnitPercent, 56, 488, 0, kOne, 0,
           play_slider<set_brush_min_feature_size, 134>),
    slider("damping_slider", 104, kUnitPercent, 24, 27, 0, kOne, 0, play_slider<set_damping, 104>),
    slider("boost_slider", 175, kUnitInteger, 15, kOilLabel, 0, kThousand, 1,
           play_slider<set_brush_boost, 175>),
    slider("direction_angle_slider", 152, kUnitPercent, 29, 27, 0, kOne, 0,
           play_slider<set_direction_angle, 152>),
    slider("direction_bleed_slider", 153, kUnitPercent, 30, 27, 0, kOne, 0,
           play_slider<set_direction_bleed, 153>),
    slider("direction_color_slider", 154, kUnitPercent, 31, 27, 0, kOne, 0,
           play_slider<set_direction_color, 154>),
    slider("direction_depth_slider", 155, kUnitPercent, 32, 27, 0, kOne, 0,
           play_slider<set_direction_depth, 155>),
    slider("direction_feature_slider", 156, kUnitPercent, 33, 27, 0, kOne, 0,
           play_slider<set_direction_feature, 156>),
    slider("direction_flow_slider", 157, kUnitPercent, 34, 27, 0, kOne, 0,
           play_slider<set_direction_flow, 157>),
    slider("direction_grain_slider", 158, kUnitPercent, 35, 27, 0, kOne, 0,
           play_slider<set_direction_grain, 158>),
    slider("direction_jitter_slider", 159, kUnitPercent, 36, 27, 0, kOne, 0,
           play_slider<set_direction_jitter, 159>),
    slider("direction_opacity_slider", 160, kUnitPercent, 37, 27, 0, kOne, 0,
           play_slider<set_direction_opacity, 160>),
    slider("direction_rank_slider", 161, kUnitPercent, 38, 27, 0, kOne, 0,
           play_slider<set_direction_rank, 161>),
    slider("direction_resaturation_slider", 162, kUnitPercent, 39, 27, 0, kOne, 0,
           play_slider<set_direction_resaturation, 162>),
    slider("direction_size_slider", 163, kUnitPercent, 40, 27, 0, kOne, 0,
           play_slider<set_direction_size, 163>),
    slider("direction_volume_slider", 164, kUnitPercent, 41, 27, 0, kOne, 0,
           play_slider<set_direction_volume, 164>),
    slider("direction_slider", 110, kUnitPercent, 0, 27, 0, kOne, 0, play_all_directions),
};
constexpr size_t kControlCount = sizeof kControls / sizeof kControls[0];

template <size_t I>
bool control_handler(int16_t mode, script_session* session, script_token*, void* context, int32_t) {
    const control_entry& c = kControls[I];
    const brush_control_command& k = c.command;
    switch (mode) {
    case script_mode_register:
        register_script_name(k.name, control_handler<I>);
        register_script_value(int16_t(k.slot), control_handler<I>, k.is_long);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        if (!cursor) return true;
        char* at = *cursor; // each line compiles on its own
        if (k.is_long) return compile_long_value(session, &at, k.slot, k.unit);
        if (k.unit == kUnitChecked) return compile_checkbox_value(session, &at, k.slot);
        return compile_short_value(session, &at, k.slot);
    }
    case script_mode_print:
    case script_mode_execute:
    case script_mode_describe:
        break;
    default:
        return true;
    }
    if (!session) return false;
    const int32_t position = session_get_position(session);
    if (mode == script_mode_describe) {
        switch (c.describe) {
        case Describe::long_range:
            describe_long_range_param(c.label, position, c.min, c.max, kOne / 100, c.display);
            break;
        case Describe::choice:
            describe_choice_param(c.label, position, int16_t(c.max));
            break;
        case Describe::short_range:
            describe_short_range_param(c.label, position, int16_t(c.min), int16_t(c.max));
            break;
        case Describe::short_value:
            describe_short_param(c.label, position);
            break;
        case Describe::menu:
            describe_menu_param(c.label, position, 0);
            break;
        }
    }
    int32_t value = 0;
    if (k.is_long) {
        if (session_get_bytes(session, &value, 4, script_data_fixed) != session_read_ok) return false;
    } else {
        int16_t v16 = 0;
        if (session_get_bytes(session, &v16, 2, script_data_short) != session_read_ok) return false;
        value = v16;
    }
    if (mode == script_mode_print) {
        if (k.is_long)
            print_fixed_value_line(k.name, value, k.unit);
        else if (k.unit == kUnitChecked)
            print_checkbox_line(k.name, int16_t(value));
        else
            print_short_line(k.name, int16_t(value));
    } else if (mode == script_mode_execute) {
        const auto* node = static_cast<const playback_node*>(context);
        if (node && node->map_to_selection) {
            if (c.playback_scale == 1) value = fixed_mul(value, node->scale_h);
            if (c.playback_scale == 2) value = fixed_log(fixed_mul(fixed_exp(value), node->scale_h));
        }
        c.execute(value);
    }
    return true;
}

// The value slots' handlers, then the wind direction's, which has a token of its own.
template <size_t... I> constexpr auto make_handlers(std::index_sequence<I...>) {
    return std::array<script_command_handler, sizeof...(I) + 1>{control_handler<I>...,
                                                                wind_direction_command};
}
constexpr auto kHandlers = make_handlers(std::make_index_sequence<kControlCount>());

constexpr auto make_commands() {
    std::array<brush_control_command, kControlCount> out{};
    for (size_t i = 0; i < kControlCount; ++i)
        out[i] = kControls[i].command;
    return out;
}
constexpr auto kCommands = make_commands();

} // namespace

std::span<const brush_control_command> brush_control_commands() {
    return kCommands;
}

std::span<const script_command_handler> brush_control_command_handlers() {
    return kHandlers;
}
