// Cases of the named command switch for ids 431 to 550: nozzle ranks, digital oils, rakes, spread, stroke
// type, wet brushes and the expression inversions; papers, patterns and weaves; the text tool; the shape
// line width and attributes dialogs; the magic wand and paint bucket; the zoom pop-up; the colour set's
// display and lock; the script Stop and Step buttons; networked painting; palette layouts; the tool.
#include "AppShell/named_command_services.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Color/color_set_commands.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/element_binders.h"
#include "Controls/tool_property_bar.h"
#include "DocumentWindows/view_setting_commands.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/material_choices.h"
#include "Network/network_commands.h"
#include "Palettes/palette_control_commands.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/script_buttons.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_tool_settings.h"
#include "SelectionOps/shape_attributes_dialog.h"
#include "Shapes/shape_tool_settings.h"
#include "Effects/text_tool_accessors.h"
#include "Text/font_menu.h"
#include "Text/text_tool_commands.h"

namespace {

using call_t = const named_command_call&;

// The chosen item of the palette layouts menu becomes the layout index (item - 1) and carries the mark.
void set_palette_layout(call_t c) {
    // A run without a menu carries zero for both. Going on would turn item 0 into layout -1.
    if (c.menu_id == 0 && c.item == 0) return;
    // A null menu costs just the check marks; the layout is still changed.
    MenuHandle menu = palette_layouts_menu;
    // The old mark has to come off before the index changes, because the marked item is worked out
    // from the index still in force. With layout 2 in force, item 3 loses its mark.
    if (menu) check_menu_item(menu, static_cast<int16_t>(get_palette_layout_index() + 1), 0);
    // Menu items count from 1 and layouts from 0, so item 4 chooses layout 3.
    set_palette_layout_index(static_cast<int16_t>(c.item - 1));
    // The index is read back instead of reusing the item, so the mark goes to the layout that the
    // setter really left in force.
    if (menu) check_menu_item(menu, static_cast<int16_t>(get_palette_layout_index() + 1), 1);
}

// Shared by the Step case (506) and the Stop case (513). It turns the control's state into the
// argument form the button functions take; a missing control, or one without a state, runs
// nothing.
void script_state_button(call_t c, void (*button)(palette_obj*, uint8_t)) {
    int16_t state;
    // The state is narrowed to eight bits: 0 and 1 pass unchanged, while 256 would arrive as 0.
    if (control_state(c.control, &state)) button(c.control, static_cast<uint8_t>(state));
}

// A wand slider leaves its value in the wand's setting; the slider's action then applies it.
void keep_wand_feather(int32_t value) {
    *bind_wand_feather() = value;
}
// The setter half of row 487: it stores the value without applying it, so
// wand_tolerance_slider_moved is passed beside it as the action.
void keep_wand_tolerance(int32_t value) {
    *bind_wand_tolerance() = value;
}

// Each id should have one row across all blocks: the dispatcher fills its array block by block,
// and a later row for the same id replaces the earlier one. The brush slider block comes last
// there, so its rows win over these. The empty case of 523 is deliberate in effect: the id counts
// as handled and does not reach run_command_by_id. Cases that take an unnamed call, such as 511,
// ignore the control and the menu item.
const named_case_row kCases[] = {
    {431, [](call_t c) { index_case(c, set_nozzle_rank_2); }},
    {432, [](call_t c) { index_case(c, set_nozzle_rank_3); }},
    {443, set_palette_layout},
    {444, [](call_t c) { index_case(c, select_paper_by_index); }},
    {448, [](call_t c) { value_case(c, set_paper_scale, commit_paper_scale); }},
    {449, [](call_t c) { index_case(c, select_pattern_by_index); }},
    {451, [](call_t c) { value_case(c, set_pattern_scale, commit_pattern_scale); }},
    {459,
     [](call_t c) { drag_value_case(c, set_red_component, track_rgb_components, apply_rgb_components); }},
    {461, [](call_t c) { index_case(c, set_selection_style); }},
    {463, [](call_t) { (void)shape_attributes_dialog(1); }},
    {464, [](call_t) { edit_current_shape_attributes(); }},
    {467, [](call_t c) { value_case(c, set_line_width_field, apply_line_width_to_selection); }},
    {469, [](call_t c) { index_case(c, set_stroke_type, build_tool_property_bar); }},
    {470,
     [](call_t c) {
         int16_t index;
         // The control lists the alignments in the reverse order of the setting: index 0 gives 2,
         // index 1 gives 1 and index 2 gives 0. A change to the order of the control's choices has
         // to be matched here.
         if (control_index(c.control, &index)) set_text_align(static_cast<int16_t>(2 - index));
     }},
    {471, [](call_t c) { drag_value_case(c, set_text_blur, track_text_blur, commit_text_blur); }},
    {472,
     [](call_t c) {
         // The three functions must belong to the same setting and keep this order of set, track
         // and commit. The other text sliders follow the same pattern.
         drag_value_case(c, set_text_blur_direction, track_text_blur_direction, commit_text_blur_direction);
     }},
    {473, [](call_t c) { index_case(c, set_text_composite_method); }},
    {474,
     [](call_t c) {
         drag_value_case(c, set_text_curve_centering, track_text_curve_centering,
                         commit_text_curve_centering);
     }},
    {475, [](call_t c) { index_case(c, set_text_curve_style); }},
    {476,
     [](call_t c) {
         int16_t index;
         // Leaving early also skips font_menu_choice, so a control without an index does not set
         // off a font choice with the old font.
         if (!control_index(c.control, &index)) return;
         // The control counts from 0 and the font setting from 1, so the first font in the
         // control, index 0, is stored as 1.
         set_text_font_index(static_cast<int16_t>(index + 1));
         // Takes no argument, so the new font index has to be stored before this call.
         font_menu_choice();
     }},
    {477, [](call_t c) { drag_value_case(c, set_text_leading, track_text_leading, commit_text_leading); }},
    {478, [](call_t c) { drag_value_case(c, set_text_opacity, track_text_opacity, commit_text_opacity); }},
    {479,
     [](call_t c) {
         drag_value_case(c, set_text_point_size, track_text_point_size, commit_text_point_size);
     }},
    {480,
     [](call_t c) {
         int16_t index;
         // Swaps the two choices: index 0 gives target 1 and index 1 gives target 0.
         if (control_index(c.control, &index)) set_text_settings_target(static_cast<int16_t>(1 - index));
     }},
    {481,
     [](call_t c) {
         int16_t index;
         // Reversed like the alignment: index 0 gives state 2, index 1 gives 1 and index 2 gives
         // 0.
         if (control_index(c.control, &index)) set_text_shadow_state(static_cast<int16_t>(2 - index));
     }},
    {482, [](call_t c) { drag_value_case(c, set_text_tracking, track_text_tracking, commit_text_tracking); }},
    {483, [](call_t c) { index_case(c, select_tool_by_index); }},
    {485, [](call_t c) { value_case(c, keep_wand_feather, wand_feather_slider_moved); }},
    {487, [](call_t c) { value_case(c, keep_wand_tolerance, wand_tolerance_slider_moved); }},
    {488, [](call_t c) { index_case(c, select_weave_by_index); }},
    {489, [](call_t c) { value_case(c, set_weave_h_scale, commit_weave_h_scale); }},
    {490, [](call_t c) { value_case(c, set_weave_h_thickness, commit_weave_h_thickness); }},
    {491, [](call_t c) { value_case(c, set_weave_v_scale, commit_weave_v_scale); }},
    {492, [](call_t c) { value_case(c, set_weave_v_thickness, commit_weave_v_thickness); }},
    {495, [](call_t c) { index_case(c, set_bucket_layer_option); }},
    {496, [](call_t c) { index_case(c, set_zoom_popup_index, apply_zoom_popup_index); }},
    {506, [](call_t c) { script_state_button(c, single_step_script); }},
    {511, [](call_t) { start_net_painting(); }},
    {512, [](call_t) { stop_net_painting(); }},
    {513, [](call_t c) { script_state_button(c, stop_script); }},
    {519, [](call_t c) { state_case(c, set_4_point_tiling); }},
    {523, [](call_t) {}},
    {527, [](call_t c) { state_case(c, set_bucket_antialias); }},
    {530, [](call_t) { toggle_color_set_lock(); }},
    {531, [](call_t) { toggle_color_set_palette(); }},
    {532, [](call_t c) { state_case_with_zero(c, set_continuous_time_deposition); }},
    {534, [](call_t c) { state_case(c, set_copy_source_selection); }},
    {535, [](call_t c) { state_case(c, set_crop_aspect_locked); }},
    {538, [](call_t c) { state_case(c, set_color_set_grid_display); }},
    {539, [](call_t c) { state_case(c, set_color_set_text_display); }},
    {540, [](call_t) { toggle_show_selection_marquee(); }},
    {541, [](call_t c) { state_case_with_zero(c, set_diffuse_accurate); }},
    {542, [](call_t c) { state_case_with_zero(c, set_delayed_diffuse); }},
    {543, [](call_t) { toggle_drop_with_mask(); }},
    {544, [](call_t c) { state_case_with_zero(c, set_expression_angle_invert); }},
    {545, [](call_t c) { state_case_with_zero(c, set_expression_bleed_invert); }},
    {546, [](call_t c) { state_case_with_zero(c, set_expression_color_invert); }},
    {547, [](call_t c) { state_case_with_zero(c, set_expression_depth_invert); }},
    {548, [](call_t c) { state_case_with_zero(c, set_expression_feature_size_invert); }},
    {549, [](call_t c) { state_case_with_zero(c, set_expression_flow_invert); }},
    {550, [](call_t c) { state_case_with_zero(c, set_expression_grain_invert); }},
};

} // namespace

// The dispatcher calls this once, while building its array on first use, and copies the function
// of each row. Rows outside ids 59 to 755 would be dropped there without notice.
std::span<const named_case_row> named_cases_431_550() {
    // The array has static storage, so the returned view does not dangle.
    return kCases;
}
