#include "BrushControls/brush_control_commands.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "Base/fixed_exp_log.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/brush_slider_rows.h"
#include "BrushControls/wind_direction_writer.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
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
// A brush controls slider, as its row gives it: played through its setter, then recorded again.
template <BrushSlider Slider> void play_brush_slider(int32_t v) {
    set_brush_slider(Slider, v);
    record_long_value(kBrushSliderRows[Slider].slot, v);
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

// The draw-to word is taken whole; the menu shows colour and depth (2), depth (1) or colour (0).
void play_impasto_draw_to(int32_t v) {
    const int16_t word = static_cast<int16_t>(v);
    current_variant.z_drawing_mask = word;
    const bool both =
        (word & (z_mask_draw_color | z_mask_draw_depth)) == (z_mask_draw_color | z_mask_draw_depth);
    set_element_short_value(kElementImpastoDrawTo, both ? 2 : (word & z_mask_draw_depth ? 1 : 0), true);
    record_short_value(119, word);
}
void play_impasto_depth_method(int32_t v) {
    current_variant.z_drawing_type = static_cast<int16_t>(v);
    set_element_short_value(kElementImpastoDepthMethod, static_cast<int16_t>(v - 1), true);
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
    set_element_short_value(kElementDabType, static_cast<int16_t>(current_variant.dab_type), true);
}
void play_brush_source(int32_t v) {
    set_brush_source(static_cast<int16_t>(v));
    set_element_short_value(kElementBrushSource, static_cast<int16_t>(v), true);
}
void play_stroke_type(int32_t v) {
    set_stroke_type(static_cast<int16_t>(v));
}
// Played, the tip takes the value as it is (the palette's menu index is one less).
void play_brush_tip(int32_t v) {
    redraw_element(kElementBrushDabPreview, false);
    set_brush_profile(static_cast<int16_t>(v));
    build_brush_if_needed();
    record_short_value(32, static_cast<int16_t>(v));
}
// Played, the artists' oils tip takes the value as it is.
void play_oil_brush_tip(int32_t v) {
    redraw_element(kElementBrushDabPreview, false);
    current_variant.oil_profile = static_cast<uint32_t>(static_cast<int16_t>(v));
    set_element_short_value(kElementArtistsOilsBrushTip, oil_brush_tip_index(), false);
    build_brush_if_needed();
    record_short_value(178, static_cast<int16_t>(v));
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
// The script command of a brush controls slider, from its row.
template <BrushSlider Slider> constexpr control_entry setting_slider() {
    const brush_slider_row& r = kBrushSliderRows[Slider];
    return {{r.script_name, r.slot, true, r.unit, r.element},
            Describe::long_range,
            r.label,
            r.minimum,
            r.maximum,
            r.display,
            play_brush_slider<Slider>,
            r.playback_scale};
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
    set_element_short_value(kElementBrushLiquidInkType, liquid_ink_type_index(), true);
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
void show_stroke_type_dependents() {
    const int16_t type = current_variant.stroke_type;
    if (MenuHandle m = get_menu_by_id(kDabTypeMenu))
        for (int16_t item = kFirstStrokeDependentDab; item <= kLastStrokeDependentDab; ++item)
            type == 0 ? enable_menu_item(m, item) : disable_menu_item(m, item);
    enable_element(type == 1 || type == 2, kElementBristleNumber, false);
}
void play_multiple_bristles(int32_t v) {
    current_variant.stroke_type = v != 0 ? 1 : 0;
    enable_rake_elements(false, false);
    show_stroke_type_dependents();
    record_short_value(17, int16_t(v));
}
void play_new_brush_model(int32_t v) {
    current_variant.stroke_type = v != 0 ? 2 : 0;
    set_element_short_value(kElementStrokeType, current_variant.stroke_type, false);
    show_stroke_type_dependents();
    enable_rake_elements(current_variant.stroke_type == 2, false);
}

// One value for every direction slider, each recorded under its own slot.
void play_all_directions(int32_t v) {
    static constexpr BrushSlider kDirections[] = {
        slider_direction_angle,   slider_direction_bleed,   slider_direction_color,        slider_direction_depth,
        slider_direction_feature, slider_direction_flow,    slider_direction_grain,        slider_direction_jitter,
        slider_direction_opacity, slider_direction_rank,    slider_direction_resaturation, slider_direction_size,
        slider_direction_volume,
    };
    for (BrushSlider d : kDirections) {
        set_brush_slider(d, v);
        record_long_value(kBrushSliderRows[d].slot, v);
    }
}

constexpr int16_t kOilLabel = 494;
constexpr int16_t kLiquidInkTypes = 9;
constexpr int16_t kExpressionMenu = 100, kVolumeExpressionMenu = 533, kRankMenu = 102;

// Labels of string list 24 that name the impasto menus' own choices, each followed by its items.
constexpr int16_t kDrawToLabel = 251;
constexpr int16_t kDepthMethodLabel = 255;

// The controls whose script commands are written here, in vocabulary order; the sliders' commands take the
// places their rows give (brush_slider_rows.h) and these fill the others.
constexpr control_entry kOwnControls[] = {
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
    // Liquid ink: every ink type the command takes, 0 to 8, not only the first four.
    choice("liquid_ink_type", 133, 52, 487, kLiquidInkTypes, play_liquid_ink_type),
    // Artists' oils.
    check_box("subtractive_color", 176, 73, kOilLabel,
              play_byte_option<&BrushVariant::oil_subtractive, 176, 73>),
    check_box("dirty_mode", 177, 74, kOilLabel, play_byte_option<&BrushVariant::oil_dirty_mode, 177, 74>),
    // Water.
    check_box("diffuse_accurate", 150, 25, 503, play_byte_option<&BrushVariant::diffuse_accurate, 150, 25>),
    check_box("delayed_diffuse", 167, 26, 506, play_byte_option<&BrushVariant::delayed_diffuse, 167, 26>),
    // The well.
    check_box("two_dimensional_well", 84, 340, 12, play_toggle<set_two_dimensional_well, 84>),
    check_box("multi_color_brush_loading", 166, 409, 12, play_toggle<set_multi_color_loading, 166>),
    // Bristles and the rake.
    check_box("spread_bristles", 38, 298, 14, play_byte_option<&BrushVariant::pressure_radius, 38, 298>),
    check_box("edge_soften", 39, 299, 13, play_flag_bit<behavior_full_edge, 39, 299>),
    check_box("multiple_bristles", 17, 0, 17, play_multiple_bristles),
    check_box("new_brush_model", 37, 321, 16, play_new_brush_model),
    // Spacing and sampling.
    check_box("continuous_time_deposition", 109, 114, 13,
              play_byte_option<&BrushVariant::continuous_time_deposition, 109, 114>),
    // Its own name, so that a printed line compiles back to this slot and not to the bristle number's.
    slider("n_cubic_intermediates_slider", 111, kUnitReal, 242, 26, 2 * kOne, 30 * kOne, 1,
           play_slider<set_n_cubic_intermediates, 111>),
    // Jitter, cloning and colour variability.
    check_box("random_grain", 45, 50, 12, play_flag_bit_value<behavior_random_grain_lookup, 45, 50>),
    check_box("random_cloning", 46, 101, 66, play_flag_bit_value<behavior_random_clone_lookup, 46, 101>),
    check_box("use_clone_color", 18, 341, 15, play_use_clone_color),
    choice("color_variability_type", 108, 112, 45, 4, play_color_variability_type),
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
    // Nozzle ranks and their inverts.
    menu("rank_1", 52, 252, kRankMenu, play_animator<&BrushVariant::rank1_animator, 52, 252>),
    menu("rank_2", 53, 254, kRankMenu, play_animator<&BrushVariant::rank2_animator, 53, 254>),
    menu("rank_3", 54, 256, kRankMenu, play_animator<&BrushVariant::rank3_animator, 54, 256>),
    check_box("expression_rank_1_invert", 116, 253, 12, play_flag_bit<behavior_rank1_invert, 116, 253>),
    check_box("expression_rank_2_invert", 117, 255, 12, play_flag_bit<behavior_rank2_invert, 117, 255>),
    check_box("expression_rank_3_invert", 118, 257, 12, play_flag_bit<behavior_rank3_invert, 118, 257>),
    // Every direction slider at once.
    slider("direction_slider", 110, kUnitPercent, 0, 27, 0, kOne, 0, play_all_directions),
    {{"oil_brush_tip", 178, false, kUnitPlain, 412}, Describe::short_range, 50, 0, 5, 0, play_oil_brush_tip},
};
constexpr size_t kControlCount = brush_slider_count + std::size(kOwnControls);

template <size_t... S>
constexpr std::array<control_entry, sizeof...(S)> make_slider_controls(std::index_sequence<S...>) {
    return {setting_slider<BrushSlider(S)>()...};
}
constexpr auto kSliderControls = make_slider_controls(std::make_index_sequence<brush_slider_count>());

// Whether the sliders' places are distinct places of the vocabulary.
constexpr bool slider_places_fit() {
    std::array<bool, kControlCount> taken{};
    for (const brush_slider_row& r : kBrushSliderRows) {
        if (r.vocabulary < 0 || size_t(r.vocabulary) >= kControlCount || taken[size_t(r.vocabulary)]) return false;
        taken[size_t(r.vocabulary)] = true;
    }
    return true;
}
static_assert(slider_places_fit(), "each slider's vocabulary place is its own, below the number of controls");

// The vocabulary in registration order: each slider at its place, the own controls in the places between.
constexpr std::array<control_entry, kControlCount> make_controls() {
    std::array<control_entry, kControlCount> out{};
    std::array<bool, kControlCount> taken{};
    for (size_t s = 0; s < kSliderControls.size(); ++s) {
        out[size_t(kBrushSliderRows[s].vocabulary)] = kSliderControls[s];
        taken[size_t(kBrushSliderRows[s].vocabulary)] = true;
    }
    size_t own = 0;
    for (size_t i = 0; i < kControlCount; ++i)
        if (!taken[i]) out[i] = kOwnControls[own++];
    return out;
}
constexpr auto kControls = make_controls();

const control_entry& control_of(const script_call& call) {
    return *static_cast<const control_entry*>(call.command.data);
}

bool compile_control_line(const script_call& call) {
    const brush_control_command& k = control_of(call).command;
    char* at = *call.cursor(); // each line compiles on its own
    if (k.is_long) return compile_long_value(call.session, &at, k.slot, k.unit);
    if (k.unit == kUnitChecked) return compile_checkbox_value(call.session, &at, k.slot);
    return compile_short_value(call.session, &at, k.slot);
}

bool read_control_value(const script_call& call, int32_t* value) {
    if (control_of(call).command.is_long)
        return session_get_bytes(call.session, value, 4, script_data_fixed) == session_read_ok;
    int16_t v16 = 0;
    if (session_get_bytes(call.session, &v16, 2, script_data_short) != session_read_ok) return false;
    *value = v16;
    return true;
}

bool print_control_token(const script_call& call) {
    const brush_control_command& k = control_of(call).command;
    int32_t value = 0;
    if (!call.session || !read_control_value(call, &value)) return false;
    if (k.is_long)
        print_fixed_value_line(k.name, value, k.unit);
    else if (k.unit == kUnitChecked)
        print_checkbox_line(k.name, int16_t(value));
    else
        print_short_line(k.name, int16_t(value));
    return true;
}

bool execute_control_token(const script_call& call) {
    const control_entry& c = control_of(call);
    int32_t value = 0;
    if (!call.session || !read_control_value(call, &value)) return false;
    const playback_node* node = call.node();
    if (node && node->map_to_selection) {
        if (c.playback_scale == 1) value = fixed_mul(value, node->scale_h);
        if (c.playback_scale == 2) value = fixed_log(fixed_mul(fixed_exp(value), node->scale_h));
    }
    c.execute(value);
    return true;
}

bool describe_control_token(const script_call& call) {
    const control_entry& c = control_of(call);
    if (!call.session) return false;
    const int32_t position = session_get_position(call.session);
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
    int32_t value = 0;
    return read_control_value(call, &value);
}

constexpr script_command control_command(const control_entry& c) {
    return script_command{.number = int16_t(c.command.slot),
                          .kind = c.command.is_long ? script_key_long_slot : script_key_short_slot,
                          .names = {c.command.name},
                          .compile = compile_control_line,
                          .print = print_control_token,
                          .execute = execute_control_token,
                          .describe = describe_control_token,
                          .data = &c};
}

template <size_t... I>
constexpr std::array<script_command, sizeof...(I)> make_control_commands(std::index_sequence<I...>) {
    return {control_command(kControls[I])...};
}
constexpr auto kControlCommands = make_control_commands(std::make_index_sequence<kControlCount>());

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

// The value slots' handlers, then the wind direction's, which has a token of its own.
std::span<const script_command_handler> brush_control_command_handlers() {
    static const std::vector<script_command_handler> handlers = [] {
        const std::span<const script_command_handler> controls =
            script_command_handlers<kControlCommands>::list();
        std::vector<script_command_handler> all(controls.begin(), controls.end());
        all.push_back(wind_direction_command);
        return all;
    }();
    return handlers;
}
