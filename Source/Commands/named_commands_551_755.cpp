// Cases of the named command switch for ids 551 to 755: brush option toggles, tool choices and tool
// resets, view commands (zoom, centring, rotation), the perspective grid, the underpainting and
// auto-painting palettes, and Upgrade Now, Use Command and Toggle Palette Closed State.
#include <span>

#include "AppShell/picture_show.h"
#include "AppShell/brush_draw_style.h"
#include "AppShell/document_zoom.h"
#include "AppShell/named_command_services.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushLab/brush_lab_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Color/printable_colors.h"
#include "Color/underpainting_settings.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/view_setting_commands.h"
#include "Effects/grid_line_colors.h"
#include "EditOps/fill_tool_settings.h"
#include "Effects/center_image.h"
#include "Effects/text_tool_accessors.h"
#include "Libraries/material_choices.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_control_commands.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_buttons.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Selections/wand_color_sets.h"
#include "Selections/selection_tool_settings.h"
#include "SelectionOps/shape_attribute_commands.h"
#include "Shapes/brush_tool_kind.h"
#include "Shapes/shape_tool_settings.h"
#include "Strokes/autopaint_playback.h"
#include "Text/font_menu.h"
#include "Text/text_tool_commands.h"

namespace {

using call_t = const named_command_call&;

// 1.0 in 16.16 fixed point, a zoom of 100 percent.
constexpr Fixed kActualPixels = 0x10000;
// The same 1.0 for settings held as 32-bit fixed point: 32 * kOne is 2097152 and stands for 32.0.
constexpr int32_t kOne = 0x10000;

// The choice of a control read without asking whether it has one: a control without a choice gives -1.
// A missing control gives nothing.
bool raw_index(call_t c, int16_t* index) {
    // The index is left unset here, so callers must test the result before reading it.
    if (!c.control) return false;
    *index = c.control->GetIndex();
    // Success does not mean that there is a choice: -1 also arrives with true, and each caller has
    // to deal with it.
    return true;
}

// Tool choices of the selection and shape tool pop-ups, by index.
void select_tool_from(call_t c, std::span<const int16_t> tools) {
    int16_t index;
    if (!raw_index(c, &index)) return;
    // The range test drops the -1 of a control without a choice, and an index past the list. With
    // three tools, 0 to 2 select and 3 does nothing.
    if (index >= 0 && index < static_cast<int16_t>(tools.size())) select_tool(tools[index]);
}
// Lets a case write its tools as a braced list. The list's array lives until the calling
// expression ends, which is long enough because the span is used up inside the call and not kept.
void select_tool_from(call_t c, std::initializer_list<int16_t> tools) {
    // The span is built explicitly so that the call goes to the overload above and not back to
    // this one.
    select_tool_from(c, std::span<const int16_t>(tools.begin(), tools.size()));
}

// Acts on the current layer of the current canvas and ignores the control. Without a canvas or a
// current layer nothing changes and the palette is not refreshed.
void unlock_floater(call_t) {
    canvas* c = current_canvas;
    if (!c || !canvas_has_current_layer(c)) return;
    // Clears the lock bit alone; the layer's other flags keep their values.
    c->current_layer->flags &= ~layer_flag_locked;
    refresh_layers_palette();
}

// Serves both 626 and 681. Cases 625 and 627 each do one half of it, the zoom or the centring.
void reset_zoom(call_t) {
    if (!front_document_window()) return;
    // The zoom comes first so that the image is centred at its new scale; the other way round, the
    // zoom change would follow the centring.
    set_document_zoom(kActualPixels, nullptr);
    center_image();
}

void set_clone_tool(call_t c) {
    int16_t index;
    if (!control_index(c.control, &index)) return;
    // Index 0 runs the rubber stamp command and every other index the cloner. The record is passed
    // on for this call only: its value field holds the address of an event local to
    // dispatch_named_command, so it must not be kept after the dispatch ends.
    run_command_by_guid(index == 0 ? kGuidToolsRubberStamp : kGuidToolsCloner, c.record);
}

// The mode is written twice, to the setting and to the element that shows it. A new default has to
// be changed in both places.
void reset_selection_tool(call_t) {
    set_selection_mode(2);
    set_element_short_value(kElementSelectionModeUpdate, 2, false);
    // The selection is stored after the mode is set, and only if there is a canvas to store it
    // for. The tool itself is reset even with no document open.
    if (current_canvas) store_saved_selection(current_canvas);
}

// Turns automatic layer selection off in the setting and then in its element, so that the two
// agree.
void reset_layer_adjuster(call_t) {
    set_auto_select_layer(0, 0);
    set_element_state(kElementAutoSelectLayer, false, false);
}

// Restores colours, visibility and spacing, bringing the elements into line along the way, and
// redraws the canvas window last.
void reset_perspective_grid(call_t) {
    set_grid_horizontal_color(0x8080FF);
    set_grid_vertical_color(0x8000FF);
    // The colour buttons are redrawn after both colours are set, so that they can show the new
    // ones.
    redraw_element(kElementVerticalColorButton, false);
    redraw_element(kElementHorizontalColorButton, false);
    // These flags are written directly, so the two elements below need their own calls to show the
    // same state.
    g_perspective.vertical_shown = 1;
    g_perspective.horizontal_shown = 1;
    set_element_state(kElementShowVerticalGrid, true, false);
    set_element_state(kElementShowHorizontalGrid, true, false);
    // The cell size is held as a whole number, while the spacing element takes 16.16 fixed point.
    // The same 100 is therefore written as 100 * kOne, or 6553600, further down.
    g_perspective.cell_size = 100;
    // The next drawing places the vanishing point from the document's size again.
    g_perspective.reset_to_document = 1;
    set_element_value(kElementPerspectiveGridSpacing, 100 * kOne, false);
    // Kept at the end, when all the grid's new values are in place for the next drawing.
    invalidate_canvas_window();
}

// Goes through the bucket's setters alone; unlike the crop and wand resets, it makes no element
// calls of its own.
void reset_paint_bucket(call_t) {
    set_bucket_fill_source(0);
    set_bucket_layer_option(0);
    // 32.0 in fixed point, the same default tolerance as the magic wand's. A bare 32 would be a
    // tiny fraction, 32/65536.
    set_bucket_tolerance(32 * kOne);
    set_bucket_feather(0);
    set_bucket_antialias(1);
}

// Mode 2 goes to both the setting and its element, as in the selection tool's reset, but through
// the wand's own mode. Tolerance, antialiasing and contiguity are set without element calls here.
void reset_magic_wand(call_t) {
    set_wand_selection_mode(2);
    set_element_short_value(kElementWandSelectionMode, 2, false);
    set_wand_tolerance(32 * kOne);
    set_wand_antialias(1);
    set_wand_contiguous(1);
    // Needs a canvas, but the settings before it and the wand state after it are reset without one
    // too.
    if (current_canvas) store_saved_selection(current_canvas);
    reset_wand_state();
}

// Gives a ratio of 1.0 to 1.0 with the aspect lock off. The settings are written first and the
// three elements then receive the same values.
void reset_crop(call_t) {
    set_crop_ratio_width(kOne);
    set_crop_ratio_height(kOne);
    set_crop_aspect_locked(0);
    set_element_value(kElementCropRatioHeight, kOne, false);
    set_element_value(kElementCropRatioWidth, kOne, false);
    set_element_state(kElementCropAspectRatio, false, false);
}


void grid_presets_popup(call_t c) {
    // Room for the longest Pascal string: one length byte and 255 characters.
    unsigned char text[256];
    // The buffer is not initialised, so it may be read only when control_text reports that it has
    // filled it.
    if (control_text(c.control, text)) load_perspective_grid_preset(text);
}

void upgrade_now(call_t) {
    // The help page is marked as pending only if the picture show returns true; otherwise the flag
    // keeps the value it had.
    if (run_picture_show()) g_app.help_page_pending = 1;
}

void use_command(call_t c) {
    if (!c.control) return;
    // The command comes from the control itself, so this one id can stand for many commands. A
    // control with none attached does nothing.
    if (CCommand* command = attached_command(c.control)) command->Run();
}

void toggle_palette_closed_state(call_t c) {
    if (c.control) toggle_palette_closed(owning_palette(c.control));
}

// Adapts the two-argument setter to the index-only form that row 744 hands to index_case, by
// supplying the playback settings.
void autopaint_stroke(int16_t index) {
    set_autopaint_stroke(get_playback_settings(), index);
}

// Several ids may share a case, as 584 and 674 do, but one id must not have two rows, since the
// later would win. The empty cases of 629 and 635 keep those ids off the default path through
// run_command_by_id.
const named_case_row kCases[] = {
    {551, [](call_t c) { state_case_with_zero(c, set_expression_jitter_invert); }},
    {552, [](call_t c) { state_case_with_zero(c, set_expression_opacity_invert); }},
    {553, [](call_t c) { state_case_with_zero(c, set_expression_resaturation_invert); }},
    {554, [](call_t c) { state_case_with_zero(c, set_expression_size_invert); }},
    {555, [](call_t c) { state_case_with_zero(c, set_expression_volume_invert); }},
    {561, [](call_t c) { state_case_with_zero(c, set_impasto_invert); }},
    {562, [](call_t c) { state_case_with_zero(c, set_impasto_negative_depth); }},
    {566, [](call_t c) { state_case_with_zero(c, set_nozzle_rank1_invert); }},
    {567, [](call_t c) { state_case_with_zero(c, set_nozzle_rank2_invert); }},
    {568, [](call_t c) { state_case_with_zero(c, set_nozzle_rank3_invert); }},
    {570, [](call_t c) { state_case(c, set_obey_source_selection); }},
    {572, [](call_t c) { state_case_with_zero(c, set_oil_dirty_mode); }},
    {573, toggle_palette_closed_state},
    {578, [](call_t c) { state_case_with_zero(c, set_brush_grain_random); }},
    {579, [](call_t c) { state_case_with_zero(c, set_clone_source_random); }},
    {582, [](call_t) { toggle_script_recording(); }},
    {584, [](call_t c) { state_case(c, set_selected_shapes_filled); }},
    {586, [](call_t c) { state_case(c, set_printable_colors_only); }},
    {590, [](call_t c) { state_case_with_zero(c, set_rake_soften_bristle_edge); }},
    {591, [](call_t c) { state_case_with_zero(c, set_rake_spread_bristles); }},
    {592,
     [](call_t c) {
         int16_t state;
         // Any nonzero state counts as on, so a state of 2 has the same effect as 1.
         if (control_state(c.control, &state)) set_text_directional_blur(state != 0);
     }},
    {595, [](call_t c) { state_case_with_zero(c, set_two_dimensional_well); }},
    {596, [](call_t c) { state_case_with_zero(c, set_subtractive_color); }},
    {599, [](call_t c) { state_case(c, set_wand_antialias); }},
    {600, [](call_t c) { state_case(c, set_wand_contiguous); }},
    {601,
     [](call_t c) {
         int16_t index;
         // Folds the index to two fiber types: 0 stays 0 and everything else becomes 1. That
         // includes the -1 raw_index gives for a control without a choice.
         if (raw_index(c, &index)) set_weave_fiber_type(index != 0 ? 1 : 0);
     }},
    {606, [](call_t) { trim_current_layer(); }},
    {611, unlock_floater},
    {625,
     [](call_t) {
         // Changes the zoom without centring, which is what sets this apart from 626.
         if (front_document_window()) set_document_zoom(kActualPixels, nullptr);
     }},
    {626, reset_zoom},
    {627,
     [](call_t) {
         if (front_document_window()) center_image();
     }},
    {629, [](call_t) {}},
    {633,
     [](call_t) {
         // Flips the flag itself and does not read the control's state. Any nonzero value becomes
         // 0, so the flag stays 0 or 1.
         g_perspective.vertical_shown = g_perspective.vertical_shown ? 0 : 1;
         invalidate_canvas_window();
     }},
    {634,
     [](call_t) {
         g_perspective.horizontal_shown = g_perspective.horizontal_shown ? 0 : 1;
         invalidate_canvas_window();
     }},
    {635, [](call_t) {}},
    {636, [](call_t) { set_canvas_rotation(0.0); }},
    {637,
     [](call_t c) {
         int32_t value;
         // Turns 16.16 fixed point into a double: 5898240 gives 90.0. Since 65536 is a power of
         // two, the conversion loses nothing.
         if (control_value32(c.control, &value)) set_canvas_rotation(value * (1.0 / 65536.0));
     }},
    {638,
     [](call_t c) {
         select_tool_from(c, kShapeEditToolChoices);
     }},
    {639, reset_selection_tool},
    {640,
     [](call_t c) {
         // The position in the list is the index in the pop-up: 0 is the lasso, 1 the oval and 2
         // the rectangular selection. Reordering either one alone would select the wrong tool.
         select_tool_from(c, {tool_kind_lasso, tool_kind_oval_selection, tool_kind_rectangular_selection});
     }},
    {641, [](call_t c) { index_case(c, set_selection_mode); }},
    {642, reset_layer_adjuster},
    {673, [](call_t c) { state_case(c, set_selected_shapes_stroked); }},
    {674, [](call_t c) { state_case(c, set_selected_shapes_filled); }},
    {675, [](call_t c) { state_case(c, set_default_stroked); }},
    {676, [](call_t c) { state_case(c, set_default_filled); }},
    {677,
     [](call_t c) {
         // Four tools by pop-up index, 0 to 3. In each pair the variant named second comes before
         // the plain one, so the order matters here as well.
         select_tool_from(c, {tool_kind_shape_maker_second, tool_kind_shape_maker,
                              tool_kind_shape_mover_second, tool_kind_shape_mover});
     }},
    {679, [](call_t) { add_perspective_grid_preset(); }},
    {680, [](call_t) { delete_perspective_grid_preset(); }},
    {681, reset_zoom},
    {682, [](call_t c) { index_case(c, set_wand_selection_mode); }},
    {683,
     [](call_t c) {
         // Skipped when there is no menu choice, that is, when both numbers are zero. The item is
         // passed on as it came, without the offset that the clone source menu takes off.
         if (c.menu_id != 0 || c.item != 0) set_brush_lab_background_document(c.item, current_canvas);
     }},
    {701, grid_presets_popup},
    {702, reset_perspective_grid},
    {703, reset_paint_bucket},
    {704, reset_magic_wand},
    {705, reset_crop},
    {706, [](call_t) { reset_shape_tool(); }},
    {707, [](call_t) { reset_text_tool(); }},
    {708, [](call_t c) { index_case(c, select_tool_by_index); }},
    {720, upgrade_now},
    {721, use_command},
    {723, [](call_t c) { state_case_with_zero(c, set_multi_color_loading); }},
    {725, [](call_t) { toggle_align_to_path(); }},
    {727, [](call_t c) { index_case(c, set_artists_oils_brush_tip); }},
    {731, set_clone_tool},
    {732,
     [](call_t c) {
         int16_t index;
         // The first choice turns the mode on: index 0 gives 1, any other index gives 0. A control
         // without an index leaves the mode alone.
         if (control_index(c.control, &index)) set_rubber_stamp_mode(index == 0 ? 1 : 0);
     }},
    {733,
     [](call_t c) {
         int16_t index;
         // The same inversion as for the rubber stamp: index 0 gives eraser mode 1.
         if (control_index(c.control, &index)) set_eraser_mode(index == 0 ? 1 : 0);
     }},
    {734, [](call_t) { restore_default_rubber_stamp_variant(); }},
    {735, [](call_t) { restore_default_eraser_variant(); }},
    {737, [](call_t c) { value_case(c, set_underpainting_smart_blur); }},
    {742, [](call_t) { play_autopaint_script(get_playback_settings()); }},
    {743, [](call_t) { stop_autopaint_script(get_playback_settings()); }},
    {744, [](call_t c) { index_case(c, autopaint_stroke); }},
    {745, [](call_t c) { value_case(c, set_autopaint_randomness); }},
    {746, [](call_t c) { state_case(c, set_autopaint_pressure_random); }},
    {747, [](call_t c) { value_case(c, set_autopaint_pressure); }},
    {748, [](call_t c) { state_case(c, set_autopaint_length_random); }},
    {749, [](call_t c) { value_case(c, set_autopaint_length); }},
    {750, [](call_t c) { state_case(c, set_autopaint_direction_random); }},
    {751, [](call_t c) { value_case(c, set_autopaint_direction); }},
    {752, [](call_t c) { value_case(c, set_autopaint_size); }},
    {753, [](call_t c) { value_case(c, set_underpainting_edge_amount); }},
    {754, [](call_t c) { index_case(c, set_underpainting_style); }},
    {755, [](call_t c) { index_case(c, set_underpainting_edge_type); }},
};

} // namespace

// Gives the dispatcher a view of the static table, not a copy. The upper end of this block, 755,
// is also the last id the dispatcher's array has room for, so a row with a higher id would be
// ignored.
std::span<const named_case_row> named_cases_551_755() {
    return kCases;
}
