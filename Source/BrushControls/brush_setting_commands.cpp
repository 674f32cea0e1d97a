/*
 * Applies brush control values to the current variant and keeps the 16.16 value each slider shows.
 * Setters and commits take a value from the shown store to the variant, the script recording, the
 * on-screen element and, where needed, the engine; the load functions go the other way, from a
 * newly chosen variant to the shown store. Most sliders share one setter and one commit driven by
 * the flags of their row, while opacity and grain also deal with a swapped preview variant. A
 * change has to be in the variant before it is handed to the engine.
 */
#include "BrushControls/brush_setting_commands.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "BrushControls/brush_controls_state.h"
#include "BrushControls/dab_method.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/brush_slider_rows.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Base/brush_control_values.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "Controls/element_ids.h"
#include "Controls/element_groups.h"
#include "Controls/tool_property_bar.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Effects/stroke_services.h"
#include "Pictures/canvas_invalidation.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"

namespace {

constexpr int16_t kLabelList = 400;
constexpr int32_t kNoDryout = 0xA0000; // 10.0

// The shown values; a slider is bound to its own.
constexpr auto initial_shown_values() {
    std::array<int32_t, brush_slider_count> v{};
    for (size_t s = 0; s < v.size(); ++s)
        v[s] = kBrushSliderRows[s].initial;
    return v;
}
// Indexed by BrushSlider like the row table. Each entry is 16.16, including those of sliders whose
// variant field is a whole number.
std::array<int32_t, brush_slider_count> displayed = initial_shown_values();

int16_t rounded(int32_t value) {
    // The sum is formed in 64 bits because adding a half to a large value would overflow 32.
    // Halves go upwards: 0x28000 (2.5) becomes 3 and -1.5 becomes -1.
    return static_cast<int16_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}

// A field beyond what 16.16 holds (a damaged variant) saturates instead of overflowing.
int32_t shown_of(double field) {
    const double x = field * 65536.0 + 0.5;
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it,
    // so it is caught first. An ordinary field of 0.25 gives 16384.5 and is cut to 16384.
    if (std::isnan(x)) return INT32_MIN;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

void show(BrushSlider s, bool redraw) {
    const brush_slider_row& d = kBrushSliderRows[s];
    // The short form wins if a row has both flags. The two forms differ for fractions: 0x28000
    // (2.5) is sent as 3 in the short form, but as 2 in the whole-number form, where the division
    // drops the fraction.
    if (d.flags & slider_rounded_short)
        set_element_short_value(d.element, rounded(displayed[s]), redraw);
    else if (d.flags & slider_whole_number)
        set_element_value(d.element, displayed[s] / 65536, redraw);
    else
        set_element_value(d.element, displayed[s], redraw);
}

void store_float(BrushSlider s) {
    const brush_slider_row& d = kBrushSliderRows[s];
    // Rows without a float field are skipped; their setters write the variant themselves. The
    // divisor turns the shown unit into the stored one: with a divisor of 90, a shown 45.0 is
    // stored as 0.5.
    if (d.field) current_variant.*d.field = static_cast<float>(displayed[s] / 65536.0) / d.divisor;
}

void redraw_preview() {
    redraw_element(kElementBrushDabPreview, false);
    // The cached dab cursor no longer matches the brush once the preview has changed.
    dab_cursor_valid = 0;
}

void commit(BrushSlider s) {
    const brush_slider_row& d = kBrushSliderRows[s];
    // Works from the shown value and takes no parameter, because a slider can write that value
    // directly through the pointer from brush_control_shown_value_for. Storing it again brings the
    // variant up to date before the brush is built or handed on below.
    store_float(s);
    if (d.flags & slider_notifies_dab) notify_dab_change();
    record_long_value(d.slot, displayed[s]);
    if (d.flags & slider_commit_sends) show(s, false);
    if (d.flags & slider_commit_builds) build_brush_if_needed();
    if (d.flags & slider_commit_preview) redraw_preview();
    if (d.flags & slider_commit_store_levels) {
        hand_variant_to_engine();
        set_standard_store_level_procs();
    }
}

// While the slider is still dragged the value is shown at once and nothing is recorded: the commit of a
// setter that commits waits for the slider to be let go.
void set(BrushSlider s, int32_t value, bool dragging = false) {
    const brush_slider_row& d = kBrushSliderRows[s];
    displayed[s] = value;
    if (d.flags & slider_notifies_dab) notify_dab_change();
    store_float(s);
    if (d.flags & slider_updates_transform) {
        // The engine gets the variant with the new value before the transform is updated.
        hand_variant_to_engine();
        update_transform();
    }
    // The element is asked to redraw only during a drag; other calls pass false.
    show(s, dragging);
    if (d.flags & slider_setter_preview) redraw_preview();
    if (!dragging && (d.flags & slider_setter_commits)) commit(s);
    if (d.flags & slider_setter_store_levels) {
        hand_variant_to_engine();
        set_standard_store_level_procs();
    }
}

// The clamp of a size to what 16.16 holds.
float clamp_size(double size) {
    // Infinity from a large exponent ends at 32767, and so does NaN, since fmin returns its other
    // argument. For example, e^11 is about 59874 and is stored as 32767.
    return static_cast<float>(std::fmin(size, 32767.0));
}

// The variant the target flag addresses: the swap's target when there is one, else none.
BrushVariant* swap_target() {
    return preview_variant_swap ? variant_swap_target(preview_variant_swap) : nullptr;
}

// During a swap the home variant is the one the swap names; otherwise it is current_variant
// itself. Opacity and grain write through this pointer so that their home value reaches the right
// variant in both cases.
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
    // The variant keeps index + 1, so an index of -1 is stored as 0. The recorded number is the
    // stored byte read as signed: index 2 records 3, while a stored 200 records -56.
    current_variant.*e.field = static_cast<uint8_t>(index + 1);
    enable_element(enabled, e.direction_element, redraw);
    record_short_value(e.slot, static_cast<int16_t>(static_cast<int8_t>(index + 1)));
}

void expression(const expression_setting& e, int16_t index) {
    // Index 2, stored as 3, is the choice that uses a direction, so the direction slider is
    // enabled for it alone.
    set_expression(e, index, index == 2, true);
}

// Toggles of one bit of the variant's behaviour flags.
void behaviour_toggle(uint32_t bit, uint16_t slot, int16_t element, uint8_t on) {
    // Any nonzero byte sets the bit, but the script slot receives the byte itself, so an on value
    // of 2 is recorded as 2.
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

// The position in this array is the rank number n that set_nozzle_rank takes, counted from 0.
uint8_t BrushVariant::*const kRankAnimators[3] = {
    &BrushVariant::rank1_animator, &BrushVariant::rank2_animator, &BrushVariant::rank3_animator};
// Holds index + 1, like the variant's z_drawing_type.
int16_t impasto_depth_method = 1;

constexpr int16_t kNozzleStrokeType = 3;

// The direction control applies when the stroke type is the nozzle one and at least one rank has
// stored choice 3. Both parts can change, so the rank setters and set_stroke_type each call this
// after writing their field.
void enable_direction_rank() {
    bool any3 = false;
    for (uint8_t BrushVariant::*r : kRankAnimators)
        any3 = any3 || current_variant.*r == 3;
    enable_element(current_variant.stroke_type == kNozzleStrokeType && any3, kElementDirectionRank, true);
}

void set_nozzle_rank(int n, int16_t index, uint16_t slot, int16_t element) {
    uint8_t& animator = current_variant.*kRankAnimators[n];
    // Written before enable_direction_rank, which reads the animators back. The slot records the
    // stored value and the element shows the index: index 2 records 3 and shows 2.
    animator = static_cast<uint8_t>(index + 1);
    enable_direction_rank();
    record_short_value(slot, animator);
    set_element_short_value(element, static_cast<int16_t>(animator - 1), false);
}

} // namespace

int32_t target_shown_opacity = 0;
int32_t target_shown_grain = 0;

void set_brush_slider(BrushSlider slider, int32_t value) {
    if (slider < 0 || slider >= brush_slider_count) return;
    // A row's own setter replaces the shared one entirely. Such a setter may call set() but must
    // not come back through this function, or it would call itself without end.
    if (kBrushSliderRows[slider].own_setter)
        kBrushSliderRows[slider].own_setter(value);
    else
        set(slider, value);
}

void track_brush_slider(BrushSlider slider, int32_t value) {
    if (slider < 0 || slider >= brush_slider_count) return;
    // An own setter receives no sign that the slider is still moving, so what it does is the same
    // here as in set_brush_slider. Only the shared path holds its commit back during a drag.
    if (kBrushSliderRows[slider].own_setter)
        kBrushSliderRows[slider].own_setter(value);
    else
        set(slider, value, true);
}

void commit_brush_slider(BrushSlider slider) {
    if (slider < 0 || slider >= brush_slider_count) return;
    if (kBrushSliderRows[slider].own_commit)
        kBrushSliderRows[slider].own_commit();
    else
        commit(slider);
}

// The shown store keeps the fraction while the variant and the element get the whole count:
// 0x38000 (3.5) is kept as it is and gives 4 bristles. The commit records the 16.16 value, so the
// fraction survives in a script.
void set_bristle_number(int32_t v) {
    displayed[slider_bristle_number] = v;
    current_variant.njitter = rounded(v);
    set_element_short_value(kBrushSliderRows[slider_bristle_number].element, current_variant.njitter, false);
}
void commit_bristle_number() {
    record_long_value(kBrushSliderRows[slider_bristle_number].slot, displayed[slider_bristle_number]);
    set_element_short_value(kBrushSliderRows[slider_bristle_number].element, current_variant.njitter, false);
}
// The shared setter keeps and shows the 16.16 value; the variant's own field then takes the
// rounded number. The time randomness below works the same way.
void set_clone_location_randomness(int32_t v) {
    set(slider_clone_location_randomness, v);
    current_variant.clone_jitter_amount = rounded(v);
}
void set_clone_time_randomness(int32_t v) {
    set(slider_clone_time_randomness, v);
    current_variant.clone_jitter_time_threshold = rounded(v);
}
void set_mouse_bearing(int32_t v) {
    set(slider_mouse_bearing, v);
    // Cleared here whatever the flags of the row say, and again at the commit, so the cursor
    // follows the bearing in both phases.
    dab_cursor_valid = 0;
}
void commit_mouse_bearing() {
    commit(slider_mouse_bearing);
    dab_cursor_valid = 0;
}
void set_mouse_pressure(int32_t v) {
    set(slider_mouse_pressure, v);
    // The brush engine reads this global and not the slider store, so the two have to change
    // together. The wheel below has the same pairing.
    mouse_pressure = v;
}
void set_mouse_wheel(int32_t v) {
    set(slider_mouse_wheel, v);
    mouse_wheel = v;
}
void set_wet_brush_diffusion(int32_t v) {
    // The setter shows the 16.16 value; the commit the whole number.
    displayed[slider_wet_brush_diffusion] = v;
    current_variant.post_diffuse = rounded(v);
    set_element_value(kBrushSliderRows[slider_wet_brush_diffusion].element, v, false);
}
void commit_wet_brush_diffusion() {
    record_long_value(kBrushSliderRows[slider_wet_brush_diffusion].slot, displayed[slider_wet_brush_diffusion]);
    set_element_short_value(kBrushSliderRows[slider_wet_brush_diffusion].element, current_variant.post_diffuse, false);
}
// The wet fringe is also what watercolour layers composite with, so a change redraws the document.
void set_wet_brush_fringe(int32_t v) {
    // The comparison has to come before set(), which overwrites the old shown value. An unchanged
    // fringe costs no redraw of the document.
    if (v != displayed[slider_wet_brush_fringe]) invalidate_canvas_rect(nullptr, nullptr);
    set(slider_wet_brush_fringe, v);
    g_wet_fringe_amount = v;
}
void commit_wet_brush_fringe() {
    commit(slider_wet_brush_fringe);
    g_wet_fringe_amount = displayed[slider_wet_brush_fringe];
    // Redraws without comparing: the shown value may already have moved during the drag, so no old
    // value is left here to compare with.
    invalidate_canvas_rect(nullptr, nullptr);
}

void set_brush_dryout(int32_t v) {
    displayed[slider_brush_dryout] = v;
    // 10.0 is the slider's end that means no dry-out at all.
    current_variant.tapering_resat = v == kNoDryout ? 0 : 1;
    // The slider is logarithmic: 0x20000 (2.0) stores e^2, about 7.39. At the 10.0 end the
    // distance keeps its last value and only the switch above turns tapering off. load_well_values
    // reverses both steps.
    if (v != kNoDryout) current_variant.resat_taper_dist = clamp_size(std::exp(v / 65536.0));
    show(slider_brush_dryout, false);
}

namespace {
constexpr uint16_t kCubicIntermediatesSlot = 111;
// This control has no row in the slider table, so its shown value and slot number are kept here,
// and brush_control_shown_value and the lookup by command name test for it separately.
int32_t shown_cubic_intermediates = 0;
} // namespace

void set_n_cubic_intermediates(int32_t v) {
    shown_cubic_intermediates = v;
    current_variant.ncubicintermediates = rounded(v);
    set_element_short_value(kElementNCubicIntermediates, current_variant.ncubicintermediates, false);
}

void commit_n_cubic_intermediates() {
    // The slider wrote the shown value itself while it moved; the count follows it here.
    current_variant.ncubicintermediates = rounded(shown_cubic_intermediates);
    record_long_value(kCubicIntermediatesSlot, shown_cubic_intermediates);
    set_element_short_value(kElementNCubicIntermediates, current_variant.ncubicintermediates, false);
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
        // With no swap target the value is dropped and nothing is stored.
        if (BrushVariant* target = swap_target()) {
            target_shown_opacity = value;
            target->opacity = static_cast<float>(value / 65536.0);
        }
    } else {
        displayed_opacity = value;
        home_variant()->opacity = static_cast<float>(value / 65536.0);
    }
    // The element gets the home value even after a write to the target, so a target change does
    // not move this slider. Nothing is recorded here; apply_brush_opacity does that.
    set_element_value(kElementBrushOpacity, displayed_opacity, false);
}

// Copies both shown values back into their variants, the target's only if a swap supplies one, and
// asks for a redraw, which set_brush_opacity does not.
void brush_opacity_changed() {
    home_variant()->opacity = static_cast<float>(displayed_opacity / 65536.0);
    if (BrushVariant* target = swap_target()) target->opacity = static_cast<float>(target_shown_opacity / 65536.0);
    set_element_value(kElementBrushOpacity, displayed_opacity, true);
}

// The recording step: the home value goes to the variant, to script slot 2 and to the engine's
// brush state. The target variant is left alone.
void apply_brush_opacity() {
    home_variant()->opacity = static_cast<float>(displayed_opacity / 65536.0);
    record_long_value(2, displayed_opacity);
    set_brush_state_opacity(displayed_opacity);
}

// Follows set_brush_opacity step for step, with its own pair of shown values.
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
    set_element_value(kElementBrushGrain, displayed_grain, false);
}

void brush_grain_changed() {
    home_variant()->grain = static_cast<float>(displayed_grain / 65536.0);
    if (BrushVariant* target = swap_target()) target->grain = static_cast<float>(target_shown_grain / 65536.0);
    set_element_value(kElementBrushGrain, displayed_grain, true);
}

// Records in slot 1, where opacity uses slot 2; otherwise the same sequence as
// apply_brush_opacity.
void apply_brush_grain() {
    home_variant()->grain = static_cast<float>(displayed_grain / 65536.0);
    record_long_value(1, displayed_grain);
    set_brush_state_grain(displayed_grain);
}

void set_expression_angle(int16_t i) {
    // The two numbers are the direction slider's element and the script slot, in that order: index
    // 2 stores 3, enables element 29 and records 3 in slot 24. The expression setters below read
    // the same way.
    expression({&BrushVariant::angle_animator, 29, 24}, i);
}
void set_expression_bleed(int16_t i) {
    expression({&BrushVariant::bleed_animator, 30, 48}, i);
}
void set_expression_color(int16_t i) {
    // Does the work of expression() itself, because the store-level procedures must be set again
    // once the engine has the new animator.
    current_variant.graduation_animator = static_cast<uint8_t>(i + 1);
    enable_element(i == 2, 31, true);
    hand_variant_to_engine();
    set_standard_store_level_procs();
    record_short_value(23, static_cast<int16_t>(static_cast<int8_t>(i + 1)));
}
void set_expression_depth(int16_t i) {
    expression({&BrushVariant::depth_animator, 32, 114}, i);
}
void set_expression_feature_size(int16_t i) {
    expression({&BrushVariant::feature_size_animator, 33, 82}, i);
}
void set_expression_flow(int16_t i) {
    expression({&BrushVariant::flow_animator, 34, 83}, i);
}
void set_expression_grain(int16_t i) {
    expression({&BrushVariant::grain_animator, 35, 21}, i);
}
void set_expression_opacity(int16_t i) {
    expression({&BrushVariant::opacity_animator, 37, 22}, i);
}
void set_expression_resaturation(int16_t i) {
    expression({&BrushVariant::resat_animator, 39, 47}, i);
}
void set_expression_size(int16_t i) {
    expression({&BrushVariant::radius_animator, 40, 19}, i);
}
void set_expression_volume(int16_t i) {
    expression({&BrushVariant::volume_animator, 41, 135}, i);
}
void set_expression_jitter(int16_t i) {
    // The media dabs 11 and 12 have no jitter direction.
    const bool media_dab = current_variant.dab_type == 11 || current_variant.dab_type == 12;
    // Choosing index 2 with dab type 11 still stores and records 3; only the direction slider
    // stays disabled.
    set_expression({&BrushVariant::jitter_animator, 36, 20}, i, i == 2 && !media_dab, false);
}

void set_brush_liquid_ink_type(int16_t index) {
    current_variant.liquid_ink_type = static_cast<int16_t>(index + 1);
    set_element_short_value(kElementBrushLiquidInkType, liquid_ink_type_index(), false);
    // Records the index itself, unlike the expression setters, which record index + 1. The index
    // is read back from the variant, so element and script show what was really stored.
    record_short_value(133, liquid_ink_type_index());
    update_brush_caution();
}

int16_t liquid_ink_type_index() {
    // A stored 0 comes back as -1, which stands for no choice.
    return static_cast<int16_t>(current_variant.liquid_ink_type - 1);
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
    // A Pascal string needs at most 256 bytes, one for the length and 255 for the text, so these
    // buffers hold any of them.
    unsigned char ending[256] = {};
    get_indexed_pstring(ending, kVariability.list, kVariability.index);
    for (int16_t k = 0; k < 3; ++k) {
        unsigned char title[256] = {};
        // Type 1 with k = 2 takes title 131 for element 152 and starts its tooltip with list 24,
        // entry 315.
        get_indexed_pstring(title, kLabelList, int16_t((type == 0 ? kFirstHsvTitle : kFirstRgbTitle) + k));
        set_element_slider_title(int16_t(150 + k), title);
        const text_entry start = type == 0 ? kHsvTips[k] : kRgbTips[k];
        unsigned char tip[256] = {};
        get_indexed_pstring(tip, start.list, start.index);
        // This is a Pascal string of length 1 holding a space, which separates the two parts of
        // the tooltip.
        append_pstring(tip, reinterpret_cast<const unsigned char*>("\x01 "));
        append_pstring(tip, ending);
        set_element_slider_tooltip(int16_t(150 + k), tip);
    }
}

void set_color_variability_type(int16_t index) {
    current_variant.color_variability_type = index;
    set_element_short_value(kElementColorVariabilityType, index, false);
    // The nozzle stroke type has no use for these sliders, so they are disabled for it even with
    // type 0 or 1.
    const bool hsv_sliders = (index == 0 || index == 1) && current_variant.stroke_type != kNozzleStrokeType;
    for (int16_t e = 150; e <= 152; ++e)
        enable_element(hsv_sliders, e, false);
    // The other types keep the titles and tooltips the sliders had.
    if (hsv_sliders) name_color_variability_sliders(index);
    record_short_value(108, index);
    // The engine needs the new type before its store-level procedures are set and the dab is told
    // of the change.
    hand_variant_to_engine();
    set_standard_store_level_procs();
    notify_dab_change();
}

void set_impasto_depth_method(int16_t index) {
    impasto_depth_method = static_cast<int16_t>(index + 1);
    current_variant.z_drawing_type = impasto_depth_method;
    // The engine derives its depth drawing from the variant.
    hand_variant_to_engine();
    set_pen_type();
    // The slot takes the stored number, index + 1: choosing index 0 records 1.
    record_short_value(120, impasto_depth_method);
}

int16_t impasto_depth_method_index() {
    return static_cast<int16_t>(current_variant.z_drawing_type - 1);
}

int16_t impasto_draw_to_index() {
    const int16_t mask = current_variant.z_drawing_mask;
    // Both bits give 2, depth alone gives 1, and colour alone or neither gives 0. This is the
    // reverse of set_impasto_draw_to for its three choices.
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
        // An unknown index leaves before the variant, the engine or the script is touched.
        return;
    }
    int16_t& mask = current_variant.z_drawing_mask;
    // Only the two drawing bits are replaced, so the invert and negative depth settings in the
    // same word survive a change of this choice.
    mask = static_cast<int16_t>((mask & ~(z_mask_draw_color | z_mask_draw_depth)) | bits);
    hand_variant_to_engine();
    set_pen_type();
    const bool depth = (bits & z_mask_draw_depth) != 0;
    for (int16_t e : {kElementExpressionDepth, kElementExpressionDepthInvert, kElementImpastoDepth})
        enable_element(depth, e, true);
    for (int16_t e : {kElementImpastoDepthMethod, kElementImpastoInvert, kElementImpastoNegativeDepth,
                      kElementImpastoSmoothing, kElementImpastoPlow})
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
    // Selected after the stroke type is stored, so that the choice can rest on the new type.
    select_brush_plugin();
    record_short_value(58, index);
    set_element_short_value(kElementStrokeType, index, true);
    enable_direction_rank();
}

// The unnamed first parameter is ignored in all these toggles; the state byte alone counts. In the
// calls below, the script slot comes before the element number.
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
    // The bit shares its word with the drawing choice, so the byte helper cannot be used. The slot
    // records exactly 0 or 1, whatever nonzero byte came in.
    mask = static_cast<int16_t>(on ? (mask | z_mask_invert) : (mask & ~z_mask_invert));
    record_short_value(121, on ? 1 : 0);
    set_element_state(kElementImpastoInvert, on != 0, false);
}
void set_impasto_negative_depth(int32_t, uint8_t on) {
    int16_t& mask = current_variant.z_drawing_mask;
    mask = static_cast<int16_t>(on ? (mask | z_mask_subtract) : (mask & ~z_mask_subtract));
    record_short_value(122, on ? 1 : 0);
    set_element_state(kElementImpastoNegativeDepth, on != 0, false);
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
// This option is kept in the variant's pressure_radius byte, whereas the soften option above is a
// behaviour bit.
void set_rake_spread_bristles(int32_t, uint8_t on) {
    byte_toggle(&current_variant.pressure_radius, 38, 298, on);
}
void set_two_dimensional_well(int32_t, uint8_t on) {
    behaviour_toggle(behavior_two_dimensional_well, 84, 340, on);
    // Element 409 is the multi-colour loading toggle, available only while the well is on.
    // Switching the well off disables that element but leaves its behaviour bit as it was.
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
    // The toggle flips whatever tool is in use, but its element appears on only while a brush tool
    // is current.
    set_element_state(kElementToggleAlignToPath, align_to_path_toggle && is_brush_tool_current(), false);
}

// Like the other load functions, this fills the shown store without sending the values to the
// elements or recording them. Each listed slider needs a field in its row, and the row's divisor
// is not applied, so stored and shown units must be the same.
void load_liquid_ink_values() {
    for (BrushSlider s : kLoadedLiquidInkSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
}

void load_mouse_values() {
    // A variant that does not keep its own mouse values leaves the user's.
    if (!(current_variant.dab_flags & dab_flag_save_restore_mouse_params)) return;
    displayed[slider_mouse_pressure] = shown_of(current_variant.mouse_pressure);
    displayed[slider_mouse_wheel] = shown_of(current_variant.mouse_wheel);
    // Multiplying by the divisor undoes the division in store_float; bearing does the same, while
    // pressure and wheel are taken as stored.
    displayed[slider_mouse_tilt] = shown_of(double(current_variant.mouse_tilt) * kBrushSliderRows[slider_mouse_tilt].divisor);
    displayed[slider_mouse_bearing] =
        shown_of(double(current_variant.mouse_bearing) * kBrushSliderRows[slider_mouse_bearing].divisor);
    // The engine's copies must follow the shown values here, since the setters that normally keep
    // them equal are not called.
    mouse_pressure = displayed[slider_mouse_pressure];
    mouse_wheel = displayed[slider_mouse_wheel];
}

void load_oil_values() {
    for (BrushSlider s : kLoadedOilSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
}

namespace {
int32_t shown_diffuse_direction = 0;
} // namespace

void load_water_values() {
    for (BrushSlider s : kLoadedWaterSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
    shown_diffuse_direction = shown_of(current_variant.diffuse_direction);
}

void load_wet_fringe_value() {
    const int32_t fringe = shown_of(current_variant.wet_fringe);
    // Compared before the pen type is checked, so a differing fringe redraws the document even
    // when the variant's own value is then not taken over.
    if (fringe != displayed[slider_wet_brush_fringe]) invalidate_canvas_rect(nullptr, nullptr);
    // Only the wet-paint methods keep their own fringe and post diffusion.
    if (!pen_type_is_wet_paint(current_variant.pen_type)) return;
    displayed[slider_wet_brush_fringe] = fringe;
    g_wet_fringe_amount = fringe;
    // Shifted as unsigned so that a negative or large count does not overflow a signed shift; 3
    // becomes 0x30000.
    displayed[slider_wet_brush_diffusion] =
        static_cast<int32_t>(static_cast<uint32_t>(current_variant.post_diffuse) << 16);
}

void load_well_values() {
    displayed[slider_brush_resaturation] = shown_of(current_variant.resat);
    displayed[slider_brush_bleed] = shown_of(current_variant.bleed);
    // Only 0 and 1 are meaningful, so anything larger is turned into 0 in the variant itself
    // before the shown value is derived from it.
    if (current_variant.tapering_resat > 1) current_variant.tapering_resat = 0;
    displayed[slider_brush_dryout] = current_variant.tapering_resat == 0
                              ? kNoDryout
                              : shown_of(std::log(static_cast<double>(current_variant.resat_taper_dist)));
}

void load_spread_flow_values() {
    for (BrushSlider s : kLoadedSpreadFlowSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
}

void load_impasto_values() {
    for (BrushSlider s : kLoadedImpastoSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
}

void load_count_values() {
    const BrushVariant& v = current_variant;
    auto unsigned_shown = [](int16_t field) {
        // Going through uint16_t keeps the sign bits out of the shift: a count of 5 gives 0x50000,
        // and -1 gives 0xFFFF0000, which reads as -1.0.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(field)) << 16);
    };
    displayed[slider_clone_location_randomness] = unsigned_shown(v.clone_jitter_amount);
    displayed[slider_clone_time_randomness] = unsigned_shown(v.clone_jitter_time_threshold);
    displayed[slider_bristle_number] = unsigned_shown(v.njitter);
    shown_cubic_intermediates = static_cast<int32_t>(static_cast<uint32_t>(v.ncubicintermediates) << 16);
}

void load_feature_values() {
    displayed[slider_feature_size] = shown_of(current_variant.feature_size);
    displayed[slider_brush_min_feature_size] = shown_of(current_variant.min_feature_size);
    // Only a variant that keeps its own damping changes the user's.
    if (current_variant.dab_flags & dab_flag_save_restore_damping)
        displayed[slider_damping] = shown_of(current_variant.damping);
}

void load_plain_slider_values() {
    for (BrushSlider s : kLoadedPlainSliders)
        displayed[s] = shown_of(current_variant.*kBrushSliderRows[s].field);
    // Opacity and grain have shown values outside the slider store, so they are loaded by name
    // after the loop.
    displayed_grain = shown_of(current_variant.grain);
    displayed_opacity = shown_of(current_variant.opacity);
}

// The counterpart for the swap's target variant; the home values stay untouched.
void load_target_values(const BrushVariant& target) {
    target_shown_grain = shown_of(target.grain);
    target_shown_opacity = shown_of(target.opacity);
}

int32_t brush_control_shown_value(int16_t element) {
    // The first row with this element wins. An element without a shown value gives 0, which a
    // caller cannot tell from a slider standing at 0.
    for (int s = 0; s < brush_slider_count; ++s)
        if (kBrushSliderRows[s].element == element) return displayed[s];
    if (element == kElementNCubicIntermediates) return shown_cubic_intermediates;
    return 0;
}

namespace {
bool same_name(ConstStringPtr command, const char* name) {
    const size_t length = std::strlen(name);
    // The first byte of a Pascal string is its length. Comparing it first keeps "Set Brush Size",
    // 14 characters long, from matching "Set Brush Size Step".
    return command[0] == length && std::memcmp(command + 1, name, length) == 0;
}
} // namespace

// The size, opacity and grain sliders keep their own values: which variant a release changes depends on the
// modifier held, so the drag may not write either shown value.
int32_t* brush_control_shown_value_for(ConstStringPtr command) {
    if (!command) return nullptr;
    // The pointer leads into static storage and remains valid. A write through it bypasses the
    // setter, so the variant does not have the new value until a setter or commit stores it.
    for (int s = 0; s < brush_slider_count; ++s)
        if (same_name(command, kBrushSliderRows[s].command_name)) return &displayed[size_t(s)];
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
    // Built on each call because the addresses depend on the flag read just above.
    const other pairs[] = {
        {"Set Brush Size", target ? &target_shown_size : &shown_size},
        {"Set Brush Opacity", target ? &target_shown_opacity : &displayed_opacity},
        {"Set Brush Grain", target ? &target_shown_grain : &displayed_grain},
    };
    for (const other& o : pairs)
        if (same_name(command, o.name)) return o.shown;
    // A null result means that the command names no slider with a shown value.
    return nullptr;
}
