// Cases of the named command switch for ids 59 to 342: the brush controls' pop-ups (the sliders' cases
// are written from the brush settings data, BrushControls/brush_slider_cases.cpp), the
// colour set layout buttons, plug-in and plug-in layer commands, the networked session's commands, the
// script Play and Pause buttons and a few selection and layer commands.
#include "AppShell/brush_draw_style.h"
#include "AppShell/named_command_services.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_plugins.h"
#include "Color/color_set_commands.h"
#include "ColorManagement/gradient_library.h"
#include "Commands/effect_catalogue.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/tool_property_bar.h"
#include "DocumentWindows/view_setting_commands.h"
#include "EditOps/canvas_bounds.h"
#include "Effects/selection_effects.h"
#include "Libraries/material_choices.h"
#include "Network/network_commands.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_invocation.h"
#include "Scripts/script_buttons.h"
#include "SelectionOps/quick_curves.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_tool_settings.h"
#include "Shapes/shape_tool_settings.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"

namespace {

using call_t = const named_command_call&;

constexpr int16_t kAcquirePlugin = 0;
constexpr int16_t kExportPlugin = 1;
constexpr int16_t kFilterPlugin = 2;

void edit_rectangular_selection(call_t) {
    canvas* c = current_canvas;
    uint8_t rectangular = 0;
    if (!c || !canvas_has_selection(c, &rectangular) || !rectangular) return;
    const Rect old = c->op_rect;
    uint8_t mode = 1; // width and height
    if (!edit_rect_selection_dialog(&c->op_rect, &mode)) return;
    update_selection_fields(0);
    record_rect_selection(&c->op_rect, 0);
    invalidate_canvas_rect(c, &old);
    invalidate_canvas_rect(c, &c->op_rect);
}

void reset_grid_position(call_t) {
    grid_recentre_pending = 1;
    invalidate_canvas_window();
}

void script_button(call_t c, void (*button)(palette_obj*, int16_t)) {
    int16_t state;
    if (control_state(c.control, &state)) button(c.control, state);
}

const named_case_row kCases[] = {
    {59, [](call_t) { clear_path(); }},
    {64, [](call_t) { (void)close_selected_quick_curves(); }},
    {82, [](call_t) { copy_to_floater_mask(); }},
    {92, [](call_t) { decrement_color_set_columns(); }},
    {93, [](call_t) { decrement_color_set_rows(); }},
    {94, [](call_t) { decrement_color_square_height(); }},
    {95, [](call_t) { decrement_color_square_width(); }},
    {97, [](call_t) { delete_color_from_color_set(); }},
    {109, [](call_t) { double_color_set_columns(); }},
    {110, [](call_t) { double_color_set_rows(); }},
    {111, [](call_t) { double_color_square_height(); }},
    {112, [](call_t) { double_color_square_width(); }},
    {116, [](call_t) { drop_floaters(); }},
    {124, edit_rectangular_selection},
    {128, [](call_t) { run_layer_canvas_size(); }},
    {154, [](call_t) { halve_color_set_columns(); }},
    {155, [](call_t) { halve_color_set_rows(); }},
    {156, [](call_t) { halve_color_square_height(); }},
    {157, [](call_t) { halve_color_square_width(); }},
    {162, [](call_t) { increment_color_set_columns(); }},
    {163, [](call_t) { increment_color_set_rows(); }},
    {164, [](call_t) { increment_color_square_height(); }},
    {165, [](call_t) { increment_color_square_width(); }},
    {167, [](call_t) {}},
    {171,
     [](call_t c) {
         if (has_menu_item(c)) invoke_plugin(kAcquirePlugin, c.item, 0, nullptr);
     }},
    {172,
     [](call_t c) {
         if (current_canvas && has_menu_item(c)) invoke_ai_filter_plugin(c.item, c.menu_id);
     }},
    {173, [](call_t) {}},
    {175,
     [](call_t c) {
         if (has_menu_item(c)) invoke_plugin(kExportPlugin, c.item, 0, nullptr);
     }},
    {176,
     [](call_t c) {
         if (current_canvas && has_menu_item(c)) invoke_plugin(kFilterPlugin, c.item, c.menu_id, nullptr);
     }},
    {194, [](call_t) { make_selection(); }},
    {200,
     [](call_t) {
         mixer_modified = 1;
         mixer_zoom_in();
     }},
    {201,
     [](call_t) {
         mixer_modified = 1;
         mixer_zoom_out();
     }},
    {208, [](call_t) { plugin_floater_back_one(); }},
    {209, [](call_t) { plugin_floater_forward_one(); }},
    {210, [](call_t) { plugin_floater_to_back(); }},
    {211, [](call_t) { plugin_floater_to_front(); }},
    {214, [](call_t) { network_connect(); }},
    {215, [](call_t) { network_disconnect(); }},
    {216, [](call_t) { network_setup(); }},
    {246, [](call_t c) { script_button(c, pause_script_button); }},
    {250, [](call_t c) { script_button(c, play_script_button); }},
    {252, [](call_t) { plugin_brush_options(); }},
    {259, [](call_t) { enforce_printables_command(false); }},
    {279, reset_grid_position},
    {300, [](call_t) { send_file_on_net(); }},
    {303,
     [](call_t c) { drag_value_case(c, set_blue_component, track_rgb_components, apply_rgb_components); }},
    {310, [](call_t) {}},
    {322, [](call_t c) { index_case(c, set_brush_draw_style); }},
    {326,
     [](call_t c) { drag_value_case_with_modifier(c, set_brush_grain, brush_grain_changed, apply_brush_grain); }},
    {328, [](call_t c) { index_case(c, set_brush_liquid_ink_type); }},
    {329, [](call_t c) { index_case(c, set_brush_look_by_index); }},
    {330,
     [](call_t c) {
         index_case(c, set_brush_method, [] {
             choose_method_category();
             build_tool_property_bar();
         });
     }},
    {333,
     [](call_t c) {
         drag_value_case_with_modifier(c, set_brush_opacity, brush_opacity_changed, apply_brush_opacity);
     }},
    {338, [](call_t c) { drag_value_case_with_modifier(c, set_size_shown, brush_size_changed, commit_brush_size); }},
    {339,
     [](call_t c) {
         drag_value_case(c, set_min_radius_fraction, min_radius_fraction_changed, apply_min_radius_fraction);
     }},
    {340, [](call_t c) { drag_value_case(c, set_size_step, size_step_changed, apply_size_step); }},
    {342, [](call_t c) { index_case(c, set_brush_source, build_tool_property_bar); }},
};

} // namespace

std::span<const named_case_row> named_cases_59_342() {
    return kCases;
}
