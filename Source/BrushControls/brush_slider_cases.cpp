// Written by tools/brush_settings.py from tools/brush_settings.txt: change the data file and run the
// script, never this file.
// Cases of the named command switch for the brush controls' sliders: the control's 16.16 value to the
// slider's setter, then its commit; while the slider is still dragged, to its drag form alone, so that
// a drag records once, when it is let go.
#include "BrushControls/brush_setting_commands.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/element_binders.h"

namespace {

// Shared body of the rows below, so the drag test and the order of setter and commit are kept in
// one place. The slider comes from the row's lambda, the value from the control in the call.
// Nothing is clamped here: the range in the slider's brush_slider_row is not consulted. For Set
// Brush Bleed (315), a control let go at one half gives 32768, which goes to set_brush_slider with
// slider_brush_bleed, and commit_brush_slider follows.
void brush_slider_case(const named_command_call& call, BrushSlider slider) {
    // Holds nothing meaningful until control_value32 has returned true, so no read of it may move
    // above that test. The number has 16 fraction bits: 65536 is 1.0 and 98304 is 1.5.
    int32_t value;
    // A control that yields no value ends the case before the drag test, so no setter, drag form
    // or commit runs. The return also keeps the unset local from reaching the setter as if it had
    // been chosen.
    if (!control_value32(call.control, &value)) return;
    // Tested before the setter because the two paths exclude each other. If a drag from 0 to 32768
    // arrives as three drag calls and one closing call, track_brush_slider runs three times, and
    // the setter and the commit once each, with the closing value.
    if (is_slider_drag_control(call.control)) {
        track_brush_slider(slider, value);
        // Without this return each drag step would fall through to the setter and the commit,
        // giving one commit per step.
        return;
    }
    // The value is passed in full even if the last drag step had the same one, so the final
    // setting does not depend on a tracking call having come first. A change made without a drag
    // takes this path directly.
    set_brush_slider(slider, value);
    // Receives the slider but no value, so it has to follow the setter, which is what takes the
    // new number. The slider's flags tell sliders that send on commit from those that build, and
    // four rows name a commit of their own.
    commit_brush_slider(slider);
}

// Pairs a named command's id with a lambda that fixes the slider. The id equals the command_id in
// the same slider's row of brush_slider_rows.h, so the 315 here and the 315 in the bleed slider's
// row have to change together. Ids ascend, with gaps such as 310 and 322. The lambdas capture
// nothing, since each names its slider in its body, and so can convert to plain function pointers.
// A wrong enumerator would still compile and would move another slider.
const named_case_row kBrushSliderCases[] = {
    {304, [](const named_command_call& c) { brush_slider_case(c, slider_brush_boost); }},
    {305, [](const named_command_call& c) { brush_slider_case(c, slider_bristle_clumpiness); }},
    {306, [](const named_command_call& c) { brush_slider_case(c, slider_bristle_hair_scale); }},
    {307, [](const named_command_call& c) { brush_slider_case(c, slider_bristle_number); }},
    {308, [](const named_command_call& c) { brush_slider_case(c, slider_bristle_scale_size); }},
    {309, [](const named_command_call& c) { brush_slider_case(c, slider_bristle_thickness); }},
    {311, [](const named_command_call& c) { brush_slider_case(c, slider_brush_angle); }},
    {312, [](const named_command_call& c) { brush_slider_case(c, slider_brush_angle_range); }},
    {313, [](const named_command_call& c) { brush_slider_case(c, slider_brush_angle_squeeze); }},
    {314, [](const named_command_call& c) { brush_slider_case(c, slider_brush_angle_step); }},
    {315, [](const named_command_call& c) { brush_slider_case(c, slider_brush_bleed); }},
    {316, [](const named_command_call& c) { brush_slider_case(c, slider_brush_bristle_fraction); }},
    {317, [](const named_command_call& c) { brush_slider_case(c, slider_brush_bristle_random_size); }},
    {318, [](const named_command_call& c) { brush_slider_case(c, slider_brush_bristle_random_volume); }},
    {319, [](const named_command_call& c) { brush_slider_case(c, slider_brush_capillary_factor); }},
    {320, [](const named_command_call& c) { brush_slider_case(c, slider_brush_diffuse_direction_amount); }},
    {321, [](const named_command_call& c) { brush_slider_case(c, slider_brush_diffusion_amount); }},
    {323, [](const named_command_call& c) { brush_slider_case(c, slider_brush_dryout); }},
    {324, [](const named_command_call& c) { brush_slider_case(c, slider_brush_dry_rate); }},
    {325, [](const named_command_call& c) { brush_slider_case(c, slider_brush_evaporation_threshold); }},
    {327, [](const named_command_call& c) { brush_slider_case(c, slider_brush_grain_soak_in); }},
    {331, [](const named_command_call& c) { brush_slider_case(c, slider_brush_min_feature_size); }},
    {332, [](const named_command_call& c) { brush_slider_case(c, slider_brush_min_volume); }},
    {334, [](const named_command_call& c) { brush_slider_case(c, slider_brush_pickup); }},
    {335, [](const named_command_call& c) { brush_slider_case(c, slider_brush_random_size); }},
    {336, [](const named_command_call& c) { brush_slider_case(c, slider_brush_random_volume); }},
    {337, [](const named_command_call& c) { brush_slider_case(c, slider_brush_resaturation); }},
    {341, [](const named_command_call& c) { brush_slider_case(c, slider_brush_smoothness); }},
    {346, [](const named_command_call& c) { brush_slider_case(c, slider_brush_volume); }},
    {347, [](const named_command_call& c) { brush_slider_case(c, slider_brush_wetness); }},
    {350, [](const named_command_call& c) { brush_slider_case(c, slider_clone_location_randomness); }},
    {352, [](const named_command_call& c) { brush_slider_case(c, slider_clone_time_randomness); }},
    {359, [](const named_command_call& c) { brush_slider_case(c, slider_color_variability_hue); }},
    {360, [](const named_command_call& c) { brush_slider_case(c, slider_color_variability_saturation); }},
    {362, [](const named_command_call& c) { brush_slider_case(c, slider_color_variability_value); }},
    {367, [](const named_command_call& c) { brush_slider_case(c, slider_dab_min_spacing); }},
    {368, [](const named_command_call& c) { brush_slider_case(c, slider_dab_placement_randomness); }},
    {369, [](const named_command_call& c) { brush_slider_case(c, slider_dab_spacing_size); }},
    {371, [](const named_command_call& c) { brush_slider_case(c, slider_damping); }},
    {372, [](const named_command_call& c) { brush_slider_case(c, slider_direction_angle); }},
    {373, [](const named_command_call& c) { brush_slider_case(c, slider_direction_bleed); }},
    {374, [](const named_command_call& c) { brush_slider_case(c, slider_direction_color); }},
    {375, [](const named_command_call& c) { brush_slider_case(c, slider_direction_depth); }},
    {376, [](const named_command_call& c) { brush_slider_case(c, slider_direction_feature); }},
    {377, [](const named_command_call& c) { brush_slider_case(c, slider_direction_flow); }},
    {378, [](const named_command_call& c) { brush_slider_case(c, slider_direction_grain); }},
    {379, [](const named_command_call& c) { brush_slider_case(c, slider_direction_jitter); }},
    {380, [](const named_command_call& c) { brush_slider_case(c, slider_direction_opacity); }},
    {381, [](const named_command_call& c) { brush_slider_case(c, slider_direction_rank); }},
    {382, [](const named_command_call& c) { brush_slider_case(c, slider_direction_resaturation); }},
    {383, [](const named_command_call& c) { brush_slider_case(c, slider_direction_size); }},
    {384, [](const named_command_call& c) { brush_slider_case(c, slider_direction_volume); }},
    {398, [](const named_command_call& c) { brush_slider_case(c, slider_feature_size); }},
    {405, [](const named_command_call& c) { brush_slider_case(c, slider_flow); }},
    {412, [](const named_command_call& c) { brush_slider_case(c, slider_impasto_depth); }},
    {415, [](const named_command_call& c) { brush_slider_case(c, slider_impasto_smoothing); }},
    {416, [](const named_command_call& c) { brush_slider_case(c, slider_impasto_plow); }},
    {419, [](const named_command_call& c) { brush_slider_case(c, slider_min_flow); }},
    {420, [](const named_command_call& c) { brush_slider_case(c, slider_min_spread); }},
    {423, [](const named_command_call& c) { brush_slider_case(c, slider_mouse_bearing); }},
    {424, [](const named_command_call& c) { brush_slider_case(c, slider_mouse_pressure); }},
    {425, [](const named_command_call& c) { brush_slider_case(c, slider_mouse_tilt); }},
    {426, [](const named_command_call& c) { brush_slider_case(c, slider_mouse_wheel); }},
    {435, [](const named_command_call& c) { brush_slider_case(c, slider_oil_load); }},
    {436, [](const named_command_call& c) { brush_slider_case(c, slider_oil_viscosity); }},
    {437, [](const named_command_call& c) { brush_slider_case(c, slider_oil_blend); }},
    {438, [](const named_command_call& c) { brush_slider_case(c, slider_oil_bristling); }},
    {439, [](const named_command_call& c) { brush_slider_case(c, slider_oil_clumpiness); }},
    {440, [](const named_command_call& c) { brush_slider_case(c, slider_oil_trail_off); }},
    {441, [](const named_command_call& c) { brush_slider_case(c, slider_oil_wetness); }},
    {456, [](const named_command_call& c) { brush_slider_case(c, slider_rake_brush_scale); }},
    {457, [](const named_command_call& c) { brush_slider_case(c, slider_rake_contact_angle); }},
    {458, [](const named_command_call& c) { brush_slider_case(c, slider_rake_turn_amount); }},
    {468, [](const named_command_call& c) { brush_slider_case(c, slider_spread); }},
    {493, [](const named_command_call& c) { brush_slider_case(c, slider_wet_brush_diffusion); }},
    {494, [](const named_command_call& c) { brush_slider_case(c, slider_wet_brush_fringe); }},
};

} // namespace

// Gives a view, not a copy. The span takes its length from the array, so a new row needs no count
// updated, and the array has static storage, so the view stays valid after the return.
std::span<const named_case_row> named_cases_brush_sliders() {
    return kBrushSliderCases;
}
