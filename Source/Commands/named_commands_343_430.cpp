// Cases of the named command switch for ids 343 to 430: the brush controls' dab, spacing, colour
// variability, expression and direction, impasto, well and mouse settings, the paint bucket and crop
// options, gradients, nozzles, colour sets, the mixer, the floater opacity, the mask mode and the items of
// the Set Clone Source submenu.
#include "AppShell/named_command_services.h"
#include "AppShell/window_record.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_menus.h"
#include "Color/color_set_commands.h"
#include "ColorManagement/gradient_choices.h"
#include "Commands/named_command_shapes.h"
#include "Controls/tool_property_bar.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/material_choices.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_state.h"
#include "WetMedia/mixer_tool_commands.h"

namespace {

using call_t = const named_command_call&;

// Item 1 of the Set Clone Source submenu is the current pattern; item n + 2 is open document n.
constexpr int16_t kPatternItem = 1;
constexpr int16_t kFirstDocumentItem = 2;

bool choose_clone_source(int16_t item) {
    if (item == kPatternItem) {
        picture* pattern = current_pattern_picture();
        if (!pattern) return false;
        use_pattern_as_clone_source(pattern);
        return true;
    }
    // Items outside the open documents name nothing.
    const auto& documents = open_document_list();
    const int n = item - kFirstDocumentItem;
    if (n < 0 || n >= static_cast<int>(documents.size())) return false;
    canvas* document = documents[static_cast<size_t>(n)];
    if (!document || !is_document_window(static_cast<WindowPtr>(document->window))) return false;
    set_clone_source_document(document);
    return true;
}

void set_clone_source(call_t c) {
    if (c.menu_id == 0 && c.item == 0) return;
    if (!choose_clone_source(c.item)) return;
    WindowPtr w = current_document_window;
    if (!tracing_paper_on || !w) return;
    saved_port keep;
    set_port(w);
    Rect port;
    get_window_port_rect(w, &port);
    invalidate_window_rect(w, &port);
}

const named_case_row kCases[] = {
    {343, [](call_t c) { index_case(c, set_brush_submethod, apply_method_choice); }},
    {344, [](call_t c) { index_case(c, set_brush_tip); }},
    {345, [](call_t) {}},
    {346, [](call_t c) { value_case(c, set_brush_volume, commit_brush_volume); }},
    {347, [](call_t c) { value_case(c, set_brush_wetness, commit_brush_wetness); }},
    {348, [](call_t c) { value_case(c, set_bucket_feather); }},
    {349, [](call_t c) { value_case(c, set_bucket_tolerance); }},
    {350, [](call_t c) { value_case(c, set_clone_location_randomness, commit_clone_location_randomness); }},
    {351, set_clone_source},
    {352, [](call_t c) { value_case(c, set_clone_time_randomness, commit_clone_time_randomness); }},
    {353,
     [](call_t c) {
         int16_t index;
         if (control_index(c.control, &index)) set_clone_type(index, 0, 1);
     }},
    {358, [](call_t c) { index_case(c, set_color_set_sort_type); }},
    {359, [](call_t c) { value_case(c, set_color_variability_hue, commit_color_variability_hue); }},
    {360,
     [](call_t c) { value_case(c, set_color_variability_saturation, commit_color_variability_saturation); }},
    {361, [](call_t c) { index_case(c, set_color_variability_type); }},
    {362, [](call_t c) { value_case(c, set_color_variability_value, commit_color_variability_value); }},
    {363, [](call_t c) { value_case(c, set_crop_ratio_width); }},
    {364, [](call_t c) { value_case(c, set_crop_ratio_height); }},
    {367, [](call_t c) { value_case(c, set_dab_min_spacing, commit_dab_min_spacing); }},
    {368, [](call_t c) { value_case(c, set_dab_placement_randomness, commit_dab_placement_randomness); }},
    {369, [](call_t c) { value_case(c, set_dab_spacing_size, commit_dab_spacing_size); }},
    {370, [](call_t c) { index_case(c, set_dab_type, build_tool_property_bar); }},
    {371, [](call_t c) { value_case(c, set_damping, commit_damping); }},
    {372, [](call_t c) { value_case(c, set_direction_angle, commit_direction_angle); }},
    {373, [](call_t c) { value_case(c, set_direction_bleed, commit_direction_bleed); }},
    {374, [](call_t c) { value_case(c, set_direction_color, commit_direction_color); }},
    {375, [](call_t c) { value_case(c, set_direction_depth, commit_direction_depth); }},
    {376, [](call_t c) { value_case(c, set_direction_feature, commit_direction_feature); }},
    {377, [](call_t c) { value_case(c, set_direction_flow, commit_direction_flow); }},
    {378, [](call_t c) { value_case(c, set_direction_grain, commit_direction_grain); }},
    {379, [](call_t c) { value_case(c, set_direction_jitter, commit_direction_jitter); }},
    {380, [](call_t c) { value_case(c, set_direction_opacity, commit_direction_opacity); }},
    {381, [](call_t c) { value_case(c, set_direction_rank, commit_direction_rank); }},
    {382, [](call_t c) { value_case(c, set_direction_resaturation, commit_direction_resaturation); }},
    {383, [](call_t c) { value_case(c, set_direction_size, commit_direction_size); }},
    {384, [](call_t c) { value_case(c, set_direction_volume, commit_direction_volume); }},
    {386, [](call_t c) { index_case(c, set_expression_angle); }},
    {387, [](call_t c) { index_case(c, set_expression_bleed); }},
    {388, [](call_t c) { index_case(c, set_expression_color); }},
    {389, [](call_t c) { index_case(c, set_expression_depth); }},
    {390, [](call_t c) { index_case(c, set_expression_feature_size); }},
    {391, [](call_t c) { index_case(c, set_expression_flow); }},
    {392, [](call_t c) { index_case(c, set_expression_grain); }},
    {393, [](call_t c) { index_case(c, set_expression_jitter); }},
    {394, [](call_t c) { index_case(c, set_expression_opacity); }},
    {395, [](call_t c) { index_case(c, set_expression_resaturation); }},
    {396, [](call_t c) { index_case(c, set_expression_size); }},
    {397, [](call_t c) { index_case(c, set_expression_volume); }},
    {398, [](call_t c) { value_case(c, set_feature_size, commit_feature_size); }},
    {399, [](call_t c) { index_case(c, set_bucket_fill_source); }},
    {404, [](call_t c) { value_case(c, set_opacity_field, apply_opacity_to_selected_layers); }},
    {405, [](call_t c) { value_case(c, set_flow, commit_flow); }},
    {406, [](call_t c) { index_case(c, select_gradient_by_index); }},
    {407, [](call_t c) { index_case(c, set_gradient_order); }},
    {408, [](call_t c) { index_case(c, set_gradient_type); }},
    {410, [](call_t c) { value_case(c, set_green_component, apply_rgb_components); }},
    {412, [](call_t c) { value_case(c, set_impasto_depth, commit_impasto_depth); }},
    {413, [](call_t c) { index_case(c, set_impasto_depth_method); }},
    {414, [](call_t c) { index_case(c, set_impasto_draw_to); }},
    {415, [](call_t c) { value_case(c, set_impasto_smoothing, commit_impasto_smoothing); }},
    {416, [](call_t c) { value_case(c, set_impasto_plow, commit_impasto_plow); }},
    {418, [](call_t c) { index_case(c, set_selection_drawing_mode); }},
    {419, [](call_t c) { value_case(c, set_min_flow, commit_min_flow); }},
    {420, [](call_t c) { value_case(c, set_min_spread, commit_min_spread); }},
    {421, [](call_t c) { value_case(c, set_mixer_brush_size, commit_mixer_brush_size); }},
    {422,
     [](call_t c) {
         int16_t index;
         if (control_index(c.control, &index)) set_mixer_tool(static_cast<uint16_t>(index));
     }},
    {423, [](call_t c) { value_case(c, set_mouse_bearing, commit_mouse_bearing); }},
    {424, [](call_t c) { value_case(c, set_mouse_pressure, commit_mouse_pressure); }},
    {425, [](call_t c) { value_case(c, set_mouse_tilt, commit_mouse_tilt); }},
    {426, [](call_t c) { value_case(c, set_mouse_wheel, commit_mouse_wheel); }},
    {428, [](call_t) { commit_n_cubic_intermediates(); }},
    {429, [](call_t c) { index_case(c, select_nozzle_by_index); }},
    {430, [](call_t c) { index_case(c, set_nozzle_rank_1); }},
};

} // namespace

std::span<const named_case_row> named_cases_343_430() {
    return kCases;
}
