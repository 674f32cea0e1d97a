// GUID command handlers of the tools and brushes: choosing tools, the brush draw style, the tool key
// mode, brush size steps and opacity presets, the cloner variants, and the brush, look, stroke, clone and
// brush lab commands. Each handler tests its guard and calls the operation of the subsystem that owns
// the work.
#include <cmath>

#include "AppShell/brush_draw_style.h"
#include "AppShell/brush_engine_options.h"
#include "BrushLab/brush_lab_window.h"
#include "Base/general_prefs.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushLab/brush_lab_commands.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_chooser.h"
#include "Brushes/brush_library_commands.h"
#include "Brushes/legacy_brush_import.h"
#include "Brushes/look_library.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_swap.h"
#include "Color/color_set_edit.h"
#include "Color/underpainting.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Commands/color_set_from_picture.h"
#include "Commands/catalogue_tools_brushes.h"
#include "Commands/guid_catalogue.h"
#include "Commands/menu_item_states.h"
#include "Controls/alerts.h"
#include "Controls/drop_down_list.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Base/menu_state.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/grid_options_dialog.h"
#include "DocumentWindows/rulers_view.h"
#include "EditOps/channel_clear_invert.h"
#include "EditOps/color_mask_command.h"
#include "EditOps/mask_generation.h"
#include "EditOps/transform_commands.h"
#include "Effects/annotation_display.h"
#include "Effects/align_dialog.h"
#include "Effects/clone_commands.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_mover.h"
#include "Palettes/layer_command_recorders.h"
#include "Palettes/palette_commands.h"
#include "Palettes/tool_selection.h"
#include "PixelPasses/dry_command.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_stacking.h"
#include "SelectionOps/blend_dialog.h"
#include "SelectionOps/frisket_script_commands.h"
#include "SelectionOps/layer_dragging.h"
#include "SelectionOps/selection_edges.h"
#include "SelectionOps/shape_attributes_dialog.h"
#include "SelectionOps/shape_blend.h"
#include "SelectionOps/shape_duplicates.h"
#include "SelectionOps/shape_point_editing.h"
#include "SelectionOps/shape_selection_conversion.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_list.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_store.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"
#include "Shapes/shape_marquee.h"
#include "Shapes/paths_to_shapes.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_marker.h"
#include "Text/font_menu.h"
#include "WetMedia/water_color_layer.h"
#include "WetMedia/wet_layer_creation.h"

uint8_t tool_key_mode = 0;

namespace {

constexpr int16_t kFreehand = 1;
constexpr int16_t kStraightLines = 0;
constexpr uint32_t kKeyModeOption = 8; // bit of the window layer's first option word
constexpr uint16_t kCommandKey = 0x100;
constexpr uint16_t kOptionKey = 0x800;
constexpr uint16_t kBrushSizeSlot = 105;
constexpr float kSmallestBrush = 1.0f;
constexpr float kLargestBrush = 750.0f;

constexpr int16_t kClonerNames = 1004; // string list: the cloner category and its variants
constexpr int16_t kClonerCategory = 3;
constexpr int16_t kHardEdgeVariant = 5;
constexpr int16_t kSoftEdgeVariant = 4;

// The modifier word of the event a run's record points to; a record without one holds no keys.
uint16_t event_modifiers(const menu_item_record* record) {
    if (!record || !record->value) return 0;
    return reinterpret_cast<const event_record*>(record->value)->modifiers;
}

bool is_active(const menu_item_record* record) {
    return record && record->active;
}

// Entries with no work of their own: their GUIDs still find them and their items keep their state.
void do_nothing_command(menu_item_record*) {}

// Each Mover item runs the library mover on its kind's current library.
template <int16_t kind> void library_mover_command(menu_item_record*) {
    run_library_mover(kind);
}

// File > Nozzles > Load Nozzle: a native document chosen by the user becomes the image hose's nozzle.
void load_nozzle_menu_command(menu_item_record*) {
    (void)load_nozzle_file();
}

void add_current_color_command(menu_item_record*) {
    add_current_color_to_color_set();
}

void new_color_set_command(menu_item_record*) {
    (void)new_color_set();
}

void image_color_set_command(menu_item_record*) {
    (void)make_color_set_from_picture(current_canvas, color_set_source::image);
}

void layer_color_set_command(menu_item_record*) {
    (void)make_color_set_from_picture(current_canvas, color_set_source::layer);
}

void selection_color_set_command(menu_item_record*) {
    (void)make_color_set_from_picture(current_canvas, color_set_source::selection);
}

// Colour select runs at once, with the settings colour mask's dialog left.
void color_select_command(menu_item_record*) {
    run_color_mask(false, true);
}

void widen_selection_command(menu_item_record*) {
    selection_edge_command(selection_edge::widen);
}
void contract_selection_command(menu_item_record*) {
    selection_edge_command(selection_edge::contract);
}
void smooth_selection_command(menu_item_record*) {
    selection_edge_command(selection_edge::smooth);
}
void border_selection_command(menu_item_record*) {
    selection_edge_command(selection_edge::border);
}
// Wet Layers > Diffuse Digital Watercolor: the current target's wet paint spreads, as one undo step; the
// item is greyed while the target holds none.
void diffuse_digital_watercolor_command(menu_item_record*) {
    (void)diffuse_wet_paint_step();
}
// The item reads "Stop Recording" while a script records: it starts and ends the recording as the
// Scripts card's menu item does.
void record_script_command(menu_item_record*) {
    toggle_script_recording();
}

// Shapes > Join Endpoints, Average Points, Make Compound and Release Compound: the path edits of the
// current document's selected points and shapes.
void join_endpoints_menu_command(menu_item_record*) {
    if (current_canvas != nullptr) (void)join_selected_endpoints();
}
// Shapes > Duplicate Shape: the selected layers copied with the duplicate transform.
void duplicate_shape_menu_command(menu_item_record*) {
    if (current_canvas != nullptr) duplicate_shapes();
}
void average_points_menu_command(menu_item_record*) {
    if (current_canvas != nullptr) average_selected_points(true, true);
}
void make_compound_menu_command(menu_item_record*) {
    if (current_canvas != nullptr) (void)make_compound_path();
}
void release_compound_menu_command(menu_item_record*) {
    if (current_canvas != nullptr) (void)release_compound_paths();
}
// Shapes > Blend: the Blend dialog's settings, then the selected shapes blended.
void blend_menu_command(menu_item_record*) {
    if (current_canvas != nullptr && blend_menu_state() == 0) (void)run_blend_dialog();
}

// Masks > Clear Mask: the current channel cleared (the selection dropped, a mask set to 255).
void clear_mask_menu_command(menu_item_record*) {
    if (canvas* c = current_canvas) clear_channel(static_cast<channel_entry*>(c->current_channel));
}

// Free Transform: the current layer in transform mode, its handles in hand with the layer adjuster.
void free_transform_menu_command(menu_item_record*) {
    begin_free_transform();
}

// Commit Transform: the transformed layer becomes an ordinary layer.
void commit_transform_menu_command(menu_item_record*) {
    if (canvas* c = current_canvas) duplicate_layer_for_transform(c->current_layer);
}

// Layers > Duplicate Layer: the selected layers' copies, each above its source, in one step.
void duplicate_layer_menu_command(menu_item_record*) {
    duplicate_layers_command(current_canvas);
}

// Layers > Bring to Front, Send to Back, Bring Forward, Send Backward: the current layer restacked in
// the list that holds it, one step and its token each; Drop All Layers: every layer into the canvas.
void bring_to_front_menu_command(menu_item_record*) {
    bring_current_layer_to_front();
}
void send_to_back_menu_command(menu_item_record*) {
    send_current_layer_to_back();
}
void bring_forward_menu_command(menu_item_record*) {
    move_current_layer_forward_one();
}
void send_backward_menu_command(menu_item_record*) {
    move_current_layer_backward_one();
}
void drop_all_layers_menu_command(menu_item_record*) {
    drop_all_and_record();
}

// Layers > Layer Mask: the current layer's mask made, made from the coverage, switched on or off, baked
// into the pixels and deleted.
void new_layer_mask_menu_command(menu_item_record*) {
    new_layer_mask_command();
}

void layer_mask_from_transparency_menu_command(menu_item_record*) {
    new_layer_mask_from_trans_command(nullptr);
}

void enable_layer_mask_menu_command(menu_item_record*) {
    toggle_layer_mask_enabled();
}

// A layer whose pixels are not yet its own is first committed to a pixel layer, when the user agrees.
void apply_layer_mask_menu_command(menu_item_record*) {
    picture* layer = current_canvas != nullptr ? current_canvas->current_layer : nullptr;
    if (layer == nullptr || layer->layer_mask == nullptr) return;
    if (!layer_pixels_are_own(layer) && !confirm_commit_layer(layer)) return;
    apply_layer_mask_command();
}

void delete_layer_mask_menu_command(menu_item_record*) {
    delete_layer_mask_command();
}

// The Window menu's Channels item shows or hides the Channels palette.
void toggle_channels_command(menu_item_record*) {
    toggle_channels_palette();
}

// The Window menu's Info item shows or hides the Info palette.
void toggle_info_command(menu_item_record*) {
    toggle_info_palette();
}

// Window > Brush Tracker shows or hides the Brush Tracker palette.
void toggle_tracker_palette_command(menu_item_record*) {
    toggle_brush_tracker_palette();
}

// Window > Color Palettes > Mixer shows or hides the Mixer palette.
void toggle_mixer_command(menu_item_record*) {
    toggle_mixer_palette();
}

// Window > Library Palettes > Gradients shows or hides the Gradients palette.
void toggle_gradients_menu_command(menu_item_record*) {
    toggle_gradients_palette();
}

// Window > Library Palettes > Patterns and Images show or hide the pattern library's and the image
// portfolio's palettes.
void toggle_patterns_menu_command(menu_item_record*) {
    toggle_patterns_palette();
}
void toggle_images_menu_command(menu_item_record*) {
    toggle_images_palette();
}
// Window > Library Palettes > Weaves shows or hides the weave library's palette.
void toggle_weaves_menu_command(menu_item_record*) {
    toggle_weaves_palette();
}

// Window > Library Palettes > Selections shows or hides the palette of the stored selection paths.
void toggle_selections_menu_command(menu_item_record*) {
    toggle_selections_palette();
}

// The Window menu's brush control items show or hide the brush controls palette at one of its pages (0:
// the page it holds).
template <int16_t Page> void brush_controls_page_command(menu_item_record*) {
    toggle_brush_controls_page(Page);
}

// The Window menu's Scripts item shows or hides the Scripts card.
void toggle_scripts_card_command(menu_item_record*) {
    toggle_palette_by_index(kScriptsCard);
}

// Window > Library Palettes > Papers shows or hides the Papers card.
void toggle_papers_card_command(menu_item_record*) {
    toggle_palette_by_index(kPapersCard);
}

// Message 590: the layer could not be made.
void new_liquid_ink_layer_command(menu_item_record*) {
    if (!add_new_liquid_ink_layer()) report_error(590);
}

// The canvas image becomes the deposited pigment of a watercolour layer, the canvas white.
void lift_canvas_to_water_color_command(menu_item_record*) {
    load_background_into_water_color(true);
}

void wet_entire_water_color_command(menu_item_record*) {
    wet_entire_water_color();
}

void dry_water_color_command(menu_item_record*) {
    dry_water_color();
}

// The selected shapes become pixel layers, one undo step, recorded as "convert_to_floater".
void convert_to_floater_item(menu_item_record*) {
    convert_selected_layers(0);
}

void convert_selection_to_path_item(menu_item_record*) {
    convert_selection_to_paths();
}

// The selection's paths (or its traced outline) become shape layers.
void convert_selection_to_shape_item(menu_item_record*) {
    do_convert_to_shape();
}

// Shapes > Set Shape Attributes: the attributes dialog on the selected shapes.
void set_shape_attributes_item(menu_item_record*) {
    edit_current_shape_attributes();
}

void convert_to_selection_item(menu_item_record*) {
    convert_to_selection();
}

// Select > Save Selection and Load Selection work on the current channel, replacing.
void save_selection_item(menu_item_record*) {
    save_selection_menu_command();
}
void load_selection_item(menu_item_record*) {
    load_selection_menu_command();
}

// The ruler and guide toggles flip the setting their check mark shows and redraw the front document
// window, so that a user can show rulers and guides at all.
void toggle_rulers_command(menu_item_record*) {
    toggle_rulers();
}
// The marquee of the current document's selection is hidden or shown again; the selection stays.
void toggle_selection_marquee_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    (void)set_marquee_visible(c->marquee_visible == 0);
    marquee_valid = 0;
    invalidate_document_window(c);
}

// The shape marquee is shown or hidden; the item's text follows, and the document is drawn again.
void toggle_shape_marquee_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    shape_marquee_shown = shape_marquee_shown ? 0 : 1;
    invalidate_document_window(c);
}

void toggle_snap_to_grid_command(menu_item_record*) {
    toggle_snap_to_grid();
    set_command_enabled(command_group_snap_to_grid, snap_to_grid_on);
    update_last_effect_items();
}
void toggle_layer_lock_command(menu_item_record*) {
    toggle_current_layer_lock();
}
void toggle_drop_with_mask_command(menu_item_record*) {
    toggle_drop_with_mask();
}
void layer_attributes_command(menu_item_record*) {
    edit_current_layer_attributes();
}

void toggle_guides_command(menu_item_record*) {
    toggle_guides();
}
// The vanishing point guides show with the grid, in its place, and hide with it.
void toggle_perspective_grid_command(menu_item_record*) {
    toggle_perspective_grid();
}
void toggle_snap_to_rulers_command(menu_item_record*) {
    toggle_snap_to_rulers();
}
void toggle_snap_to_guides_command(menu_item_record*) {
    toggle_snap_to_guides();
}
void toggle_annotations_command(menu_item_record*) {
    toggle_annotations();
}

// A brush tool drawn freehand, the draw style shown on its element.
template <int16_t Tool> void brush_tool_command(menu_item_record*) {
    select_tool(Tool);
    set_brush_draw_style(kFreehand);
    set_element_short_value(kElementBrushDrawStyle, get_brush_draw_style(), false);
}

// The brush drawing straight lines.
void straight_line_brush_command(menu_item_record*) {
    select_tool(tool_kind_brush);
    set_brush_draw_style(kStraightLines);
    erase_stroke_marker();
    set_element_short_value(kElementBrushDrawStyle, get_brush_draw_style(), false);
}

template <int16_t Tool> void tool_command(menu_item_record*) {
    select_tool(Tool);
}

template <int16_t Tool> void active_tool_command(menu_item_record* record) {
    if (!is_active(record)) return;
    select_tool(Tool);
}

void text_tool_command(menu_item_record* record) {
    if (!is_active(record)) return;
    build_font_menu();
    select_tool(tool_kind_text);
}

// In key mode the two entries clear and set the window layer's option; otherwise the first picks tool 8.
void key_mode_tool_8_command(menu_item_record* record) {
    if (!is_active(record)) return;
    if (tool_key_mode)
        set_platform_flags(kKeyModeOption, 0, 0, 0);
    else
        select_tool(tool_kind_selection_adjuster);
}

void key_mode_option_command(menu_item_record* record) {
    if (!is_active(record)) return;
    if (tool_key_mode) set_platform_flags(kKeyModeOption, kKeyModeOption, 0, 0);
}

void flip_tool_key_mode_command(menu_item_record*) {
    tool_key_mode = tool_key_mode == 0 ? 1 : 0;
}

void align_to_path_command(menu_item_record*) {
    toggle_align_to_path();
}

void use_clone_color_command(menu_item_record* record) {
    if (!is_active(record)) return;
    toggle_use_clone_color();
}

void build_brush_command(menu_item_record*) {
    build_brush_now();
}

void brush_lab_command(menu_item_record*) {
    open_brush_lab();
}

void auto_build_brush_command(menu_item_record*) {
    toggle_auto_build_brush();
}

void capture_brush_command(menu_item_record*) {
    capture_brush_dab();
}

void save_brush_command(menu_item_record*) {
    new_category_from_selection();
}

void import_brush_library_command(menu_item_record*) {
    uint8_t library[64] = {};
    if (!import_brush_file(library, nullptr)) return;
    (void)open_brush_library(library, true);
    sync_brush_selectors();
}

void delete_variant_handler(menu_item_record*) {
    delete_variant_command();
}

void grid_options_command(menu_item_record*) {
    (void)grid_options_dialog();
}

void ruler_options_command(menu_item_record*) {
    if (current_canvas) (void)ruler_options_dialog(current_canvas);
}

void save_variant_command(menu_item_record*) {
    save_variant_under_name();
}

void copy_variant_command(menu_item_record*) {
    copy_variant_dialog();
}

void record_stroke_command(menu_item_record*) {
    start_stroke_recording();
}

void auto_playback_handler(menu_item_record*) {
    auto_playback_command();
}

void save_stroke_command(menu_item_record*) {
    save_recorded_stroke();
}

void use_stroke_data_command(menu_item_record*) {
    toggle_use_stroke_data();
}

void new_look_command(menu_item_record*) {
    save_brush_look();
}

// Quick Clone with the four options the preferences keep in bits 0 to 3.
void quick_clone_menu_command(menu_item_record*) {
    const uint8_t options = general_prefs.u8(prefs_offset::effect_options);
    quick_clone_document(options & 1, (options >> 1) & 1, (options >> 2) & 1, (options >> 3) & 1);
}

void reset_underpainting_command(menu_item_record*) {
    reset_underpainting();
}

void apply_underpainting_command(menu_item_record*) {
    commit_underpainting();
}

void align_menu_command(menu_item_record*) {
    (void)run_align_dialog();
}

// With Command held the clone source comes from a file instead of the current document.
void clone_menu_command(menu_item_record* record) {
    if (event_modifiers(record) & kCommandKey)
        (void)clone_open_document(nullptr, 0);
    else
        clone_document();
}

void clone_open_menu_command(menu_item_record*) {
    (void)clone_open_document(nullptr, 0);
}

// Option held restores every variant of the library.
void restore_default_variant_command(menu_item_record* record) {
    restore_default_variant(static_cast<int16_t>(event_modifiers(record)));
}

void restore_all_default_variants_command(menu_item_record* record) {
    restore_default_variant(static_cast<int16_t>(event_modifiers(record) | kOptionKey));
}

void open_looks_library_command(menu_item_record*) {
    (void)choose_look_library();
}

void open_brush_library_handler(menu_item_record*) {
    choose_brush_library_command();
}

// The swap of the brush controls, made on first use and kept; null only when it cannot be made.
VariantSwap* controls_swap() {
    return get_preview_variant_swap();
}

// One step of the preferences' brush size step up or down, kept within 1 to 750 pixels. A step that is
// not a positive number (a damaged preference) changes nothing.
void step_brush_size(bool up) {
    VariantSwap* swap = controls_swap();
    if (!swap) return;
    const float step = general_prefs.f32(prefs_offset::brush_size_step);
    if (!std::isfinite(step) || step <= 0.0f) return;
    const float size = variant_swap_target_or_current(swap)->radius;
    float next = up ? size + step : size - step;
    if (up && next > kLargestBrush) next = kLargestBrush;
    if (!up && next < kSmallestBrush) next = kSmallestBrush;
    // A variant already past the largest size steps down into the range, never beyond 16.16.
    if (!std::isfinite(next) || next > kLargestBrush) next = kLargestBrush;
    set_brush_size(static_cast<int32_t>(next * 65536.0 + 0.5), variant_swap_target(swap) ? 1 : 0);
    record_long_value(kBrushSizeSlot, static_cast<int32_t>(displayed_brush_size * 65536.0 + 0.5));
    build_brush_if_needed();
    BLBrushController::Instance()->BroadcastVariantChanged();
}

void brush_size_up_command(menu_item_record*) {
    step_brush_size(true);
}

void brush_size_down_command(menu_item_record*) {
    step_brush_size(false);
}

// The brush's opacity while a brush tool is in hand, the selected layers' opacity while the layer tool
// is; other tools take no opacity.
template <int16_t Percent> void opacity_preset_command(menu_item_record*) {
    if (is_brush_tool_current()) {
        VariantSwap* swap = controls_swap();
        if (!swap) return;
        const float fraction = static_cast<float>(Percent) * 0.01f;
        set_brush_opacity(static_cast<int32_t>(fraction * 65536.0 + 0.5), variant_swap_target(swap) ? 1 : 0);
        apply_brush_opacity();
    } else if (current_tool_kind == tool_kind_layer_adjuster) {
        set_opacity_field(fixed_ratio(Percent, 100));
        apply_opacity_to_selected_layers();
    }
}

// The brush lab's canvas backgrounds act on the current document; without one there is nothing to set.
template <int16_t Kind> void lab_background_command(menu_item_record*) {
    if (!current_canvas) return;
    set_brush_lab_canvas_background(Kind, current_canvas);
}

void lab_background_document_command(menu_item_record* record) {
    if (!current_canvas || !record) return;
    set_brush_lab_background_document(record->item, current_canvas);
}

void choose_by_name(CDropDownListControl* selector, int16_t string_index) {
    if (!selector) return;
    Str255 name{};
    get_indexed_pstring(name, kClonerNames, string_index);
    selector->SelectItemByName(name);
    selector->CommitChoice();
}

// The cloner tool with a cloner variant of the cloner category.
void choose_cloner_variant(int16_t variant) {
    select_tool(tool_kind_cloner);
    choose_by_name(get_brush_selector(), kClonerCategory);
    choose_by_name(get_variant_selector(), variant);
}

void cloner_hard_edge_command(menu_item_record*) {
    choose_cloner_variant(kHardEdgeVariant);
}

void cloner_soft_edge_command(menu_item_record*) {
    choose_cloner_variant(kSoftEdgeVariant);
}

// Position in the table, GUID, named twin, handler and state procedure (none: the default state).
constexpr catalogue_row kRows[] = {
    {0, {kGuidToolsBrush, kNoNamedCommand, brush_tool_command<tool_kind_brush>}},
    {1, {kGuidToolsRubberStamp, kNoNamedCommand, brush_tool_command<tool_kind_rubber_stamp>}},
    {2, {kGuidToolsCloner, kNoNamedCommand, brush_tool_command<tool_kind_cloner>}},
    {3, {kGuidToolsEraser, kNoNamedCommand, brush_tool_command<tool_kind_eraser>}},
    {4, {kGuidShapeEditTool, kNoNamedCommand, active_tool_command<tool_kind_remove_point>}},
    {5, {kGuidToolsCrop, kNoNamedCommand, active_tool_command<tool_kind_crop>}},
    {10, {kGuidBrushesAlignToPath, 725, align_to_path_command}}, // Toggle Align to Path
    {32,
     {kGuidBrushesUseCloneColor, 597, use_clone_color_command,
      condition_rule_state}}, // Toggle Use Clone Color
    {43, {kGuidToolsDropper, kNoNamedCommand, active_tool_command<tool_kind_dropper>}},
    {44, {kGuidToolsRotatePage, kNoNamedCommand, active_tool_command<tool_kind_rotate_page>}},
    {45, {kGuidToolsLayerAdjuster, kNoNamedCommand, active_tool_command<tool_kind_layer_adjuster>}},
    {46, {kGuidToolsGrabber, kNoNamedCommand, tool_command<tool_kind_grabber>}},
    {47, {kGuidToolsShapeSelection, kNoNamedCommand, active_tool_command<tool_kind_shape_selection>}},
    {52, {kGuidToolsPaintBucket, kNoNamedCommand, active_tool_command<tool_kind_paint_bucket>}},
    {53, {kGuidToolsLasso, kNoNamedCommand, tool_command<tool_kind_lasso>}},
    {54, {kGuidToolsMagnifier, kNoNamedCommand, tool_command<tool_kind_magnifier>}},
    {57, {kGuidToolsOvalSelection, kNoNamedCommand, tool_command<tool_kind_oval_selection>}},
    {60, {kGuidToolsRectangularSelection, kNoNamedCommand, tool_command<tool_kind_rectangular_selection>}},
    {61, {kGuidToolsSelectionAdjuster, kNoNamedCommand, key_mode_tool_8_command}},
    {62, {kGuidKeyModeOption, kNoNamedCommand, key_mode_option_command}},
    {63, {kGuidToolsText, kNoNamedCommand, text_tool_command}},
    {64, {kGuidToolsBrushNoStrokeMarker, kNoNamedCommand, straight_line_brush_command}},
    {71, {kGuidBuildBrush, 37, build_brush_command, condition_rule_state}},     // Build Brush
    {73, {kGuidBrushesBrushLab, 651, brush_lab_command, condition_rule_state}}, // Brush Lab
    {74, {kGuidFlipToolKeyMode, kNoNamedCommand, flip_tool_key_mode_command}},
    {148,
     {kGuidToggleAutoBuildBrush, 522, auto_build_brush_command,
      condition_rule_state}}, // Toggle Auto Build Brush
    {149, {kGuidBrushesCaptureDab, 46, capture_brush_command, condition_rule_state}}, // Capture Brush
    {150, {kGuidBrushesSaveBrush, 282, save_brush_command}},                          // Save Brush
    {151, {kGuidBrushLibraryImportBrushLibrary, 161, import_brush_library_command}},  // Import Brush Library
    {185, {kGuidBrushesDeleteVariant, 101, delete_variant_handler, delete_variant_state}}, // Delete Variant
    {186, {kGuidBrushesCopyVariant, 83, copy_variant_command}},                            // Copy Variant
    {187, {kGuidStrokesRecordStroke, 265, record_stroke_command, condition_rule_state}},   // Record Stroke
    {189, {kGuidStrokesAutoPlayback, 26, auto_playback_handler, condition_rule_state}},    // Auto Playback
    {190, {kGuidStrokesSaveStroke, 289, save_stroke_command, condition_rule_state}},       // Save Stroke
    {191,
     {kGuidStrokesUseStrokeData, 598, use_stroke_data_command,
      condition_rule_state}},                                           // Toggle Use Stroke Data
    {198, {kGuidBrushesNewLook, 221, new_look_command}},                // New Look
    {243, {kGuidApplyQuickClone, 738, quick_clone_menu_command}},            // Apply Quick Clone
    {244, {kGuidResetUnderpainting, 739, reset_underpainting_command}}, // Reset Underpainting
    {245, {kGuidApplyUnderpainting, 740, apply_underpainting_command}}, // Apply Underpainting
    {356, {kGuidFileClone, 61, clone_menu_command, condition_rule_state}},   // Clone
    {357, {kGuidFileQuickClone, 62, quick_clone_menu_command, condition_rule_state}},
    {371,
     {kGuidBrushLibraryRestoreDefaultVariant, 272,
      restore_default_variant_command}},                                         // Restore Default Variant
    {390, {kGuidOpenBrushLooksLibrary, 226, open_looks_library_command}},        // Open Brush Looks Library
    {397, {kGuidBrushLibraryOpenBrushLibrary, 225, open_brush_library_handler}}, // Open Brush Library
    {398,
     {kGuidBrushLibraryRestoreAllDefaultVariants, 273,
      restore_all_default_variants_command}}, // Restore All Default Variants
    {439, {kGuidBrushesLargerBrush, kNoNamedCommand, brush_size_up_command}},
    {440, {kGuidBrushesSmallerBrush, kNoNamedCommand, brush_size_down_command}},
    {441, {kGuidOpacity10, kNoNamedCommand, opacity_preset_command<10>}},
    {442, {kGuidOpacity20, kNoNamedCommand, opacity_preset_command<20>}},
    {443, {kGuidOpacity30, kNoNamedCommand, opacity_preset_command<30>}},
    {444, {kGuidOpacity40, kNoNamedCommand, opacity_preset_command<40>}},
    {445, {kGuidOpacity50, kNoNamedCommand, opacity_preset_command<50>}},
    {446, {kGuidOpacity60, kNoNamedCommand, opacity_preset_command<60>}},
    {447, {kGuidOpacity70, kNoNamedCommand, opacity_preset_command<70>}},
    {448, {kGuidOpacity80, kNoNamedCommand, opacity_preset_command<80>}},
    {449, {kGuidOpacity90, kNoNamedCommand, opacity_preset_command<90>}},
    {450, {kGuidOpacity100, kNoNamedCommand, opacity_preset_command<100>}},
    {451,
     {kGuidBrushLabCanvasNone, 42, lab_background_command<42>,
      brush_lab_background_state<42>}}, // Canvas None
    {452,
     {kGuidBrushLabCanvasColor, 41, lab_background_command<41>,
      brush_lab_background_state<41>}}, // Canvas Color
    {453,
     {kGuidBrushLabCanvasCheckeredBox, 40, lab_background_command<40>,
      brush_lab_background_state<40>}}, // Canvas Checkered Box
    {454,
     {kGuidBrushLabCanvasPattern, 43, lab_background_command<43>,
      brush_lab_background_state<43>}},                                      // Canvas Pattern
    {455, {kGuidBrushLabCanvasSelectColor, 44, lab_background_command<44>}}, // Canvas Select Color
    {456,
     {kGuidSetBrushLabBackgroundImage, 683, lab_background_document_command,
      brush_lab_background_state<5>}}, // Set BrushLab Background Image
    {464, {kGuidFileCloneSourceFile, kNoNamedCommand, clone_open_menu_command, condition_rule_state}},
    {480, {kGuidClonerHardEdge, 729, cloner_hard_edge_command}},                         // Cloner Hard Edge
    {481, {kGuidClonerSoftEdge, 730, cloner_soft_edge_command}},                         // Cloner Soft Edge
    {11, {kGuidGradientsEditGrad, 123, do_nothing_command}},                             // Edit Grad
    {12, {kGuidTonalControlAdjustColors, 10, do_nothing_command, condition_rule_state}}, // Adjust Colors
    {13,
     {kGuidTonalControlAdjustSelectedColors, 13, do_nothing_command,
      condition_rule_state}}, // Adjust Selected Colors
    {15, {kGuidOrientationCommitTransform, 71, commit_transform_menu_command, condition_rule_state}}, // Commit Transform
    {16, {kGuidSelectLoadSelection, 184, load_selection_item, condition_rule_state}},      // Load Selection
    {19, {kGuidTonalControlCorrectColors, 84, do_nothing_command, condition_rule_state}},  // Correct Colors
    {20, {kGuidReserved1, kNoNamedCommand, do_nothing_command}},
    {25, {kGuidSelectShapeMarquee, 585, toggle_shape_marquee_command, condition_rule_state}}, // Toggle Shape Marquee
    {26,
     {kGuidColorAddCurrentColorToColorSet, 5, add_current_color_command,
      condition_rule_state}}, // Add Current Color To Color Set
    {27, {kGuidMasksClearMask, 58, clear_mask_menu_command, condition_rule_state}}, // Clear Mask
    {29, {kGuidEditPasteInPlace, 698, do_nothing_command, condition_rule_state}}, // Paste In Place
    {40,
     {kGuidViewSnapToGuides, 588, toggle_snap_to_guides_command,
      condition_rule_state}}, // Toggle Snap To Guides
    {42, {kGuidNoOperation, kNoNamedCommand, do_nothing_command}},
    {48, {kGuidReserved2, kNoNamedCommand, do_nothing_command}},
    {50, {kGuidReserved3, kNoNamedCommand, do_nothing_command}},
    {51, {kGuidShapesJoinEndpoints, 177, join_endpoints_menu_command, condition_rule_state}}, // Join Endpoints
    {55, {kGuidReserved4, kNoNamedCommand, do_nothing_command}},
    {56, {kGuidReserved5, kNoNamedCommand, do_nothing_command}},
    {58, {kGuidReserved6, kNoNamedCommand, do_nothing_command}},
    {59, {kGuidReserved7, kNoNamedCommand, do_nothing_command}},
    {65, {kGuidReserved8, kNoNamedCommand, do_nothing_command}},
    {66, {kGuidReserved9, kNoNamedCommand, do_nothing_command}},
    {68, {kGuidReserved10, kNoNamedCommand, do_nothing_command}},
    {69, {kGuidReserved11, kNoNamedCommand, do_nothing_command}},
    {70, {kGuidReserved12, kNoNamedCommand, do_nothing_command}},
    {82, {kGuidShapesDuplicateShape, 121, duplicate_shape_menu_command, condition_rule_state}}, // Duplicate Shape
    {89, {kGuidNozzlesLoadNozzle, 183, load_nozzle_menu_command}},                    // Load Nozzle
    {90, {kGuidTonalControlNegative, 213, do_nothing_command, condition_rule_state}}, // Negative
    {102, {kGuidBrushesSaveVariant, 291, save_variant_command}},                      // Save Variant
    {104, {kGuidShapesSetShapeAttributes, 462, set_shape_attributes_item, condition_rule_state}}, // Set Shape Attributes
    {106, {kGuidViewShowGuides, 558, toggle_guides_command, condition_rule_state}},   // Toggle Guides
    {107, {kGuidViewShowRulers, 580, toggle_rulers_command, condition_rule_state}},   // Toggle Rulers
    {109,
     {kGuidSelectSelectionMarquee, 583, toggle_selection_marquee_command,
      condition_rule_state}}, // Toggle Selection Marquee
    {111, {kGuidColorPalettesMixer, 654, toggle_mixer_command, condition_rule_state}},     // Toggle Mixer
    {112, {kGuidColorPalettesSwatches, 655, do_nothing_command, condition_rule_state}},    // Toggle Swatches
    {116, {kGuidWindowChannels, 660, toggle_channels_command, condition_rule_state}},           // Toggle Channels
    {117, {kGuidWindowInfo, 661, toggle_info_command, condition_rule_state}},              // Toggle Info
    {118, {kGuidLibraryPalettesGradients, 663, toggle_gradients_menu_command, condition_rule_state}}, // Toggle Gradients
    {119, {kGuidLibraryPalettesPatterns, 664, toggle_patterns_menu_command, condition_rule_state}}, // Toggle Patterns
    {120, {kGuidWindowText, 668, do_nothing_command, condition_rule_state}},               // Toggle Text
    {122, {kGuidShapesAveragePoints, 28, average_points_menu_command, condition_rule_state}}, // Average Points
    {123, {kGuidShapesMakeCompound, 185, make_compound_menu_command, condition_rule_state}}, // Make Compound
    {124, {kGuidShapesReleaseCompound, 267, release_compound_menu_command, condition_rule_state}}, // Release Compound
    {125, {kGuidShapesSetDuplicateTransform, 385, do_nothing_command}}, // Set Duplicate Transform
    {126, {kGuidLayersConvertToLayer, 78, convert_to_floater_item, condition_rule_state}}, // Convert To Floater
    {127,
     {kGuidSelectConvertToSelection, 79, convert_to_selection_item, condition_rule_state}}, // Convert To Selection
    {128, {kGuidShapesBlend, 29, blend_menu_command, condition_rule_state}},         // Blend
    {134, {kGuidMoversPaperMover, 240, library_mover_command<library_kind_paper>}}, // Paper Mover
    {138, {kGuidGradientsSaveGrad, 284, do_nothing_command, condition_rule_state}},  // Save Grad
    {139, {kGuidMoversGradientMover, 148, library_mover_command<library_kind_gradient>}}, // Grad Mover
    {141,
     {kGuidViewVanishingPointGuides, 628, toggle_perspective_grid_command,
      condition_rule_state}},                                                       // Toggle Perspective Grid
    {146, {kGuidMoversWeaveMover, 615, library_mover_command<library_kind_weave>}}, // Weave Mover
    {152, {kGuidWetLayersWetPaint, 617, do_nothing_command, condition_rule_state}}, // Wet Paint
    {153,
     {kGuidWetLayersNewLiquidInkLayer, 220, new_liquid_ink_layer_command,
      condition_rule_state}},                                                         // New Liquid Ink Layer
    {159, {kGuidLayersDropAllLayers, 114, drop_all_layers_menu_command, condition_rule_state}}, // Drop All Floaters
    {161, {kGuidLayersLayerLock, 556, toggle_layer_lock_command, condition_rule_state}}, // Toggle Floater Lock
    {162,
     {kGuidLayersDropLayerWithMask, 115, toggle_drop_with_mask_command,
      condition_rule_state}}, // Drop Floater With Mask
    {163, {kGuidLayersLayerAttributes, 140, layer_attributes_command, condition_rule_state}}, // Floater Attributes
    {167,
     {kGuidWetLayersLiftCanvasToWatercolorLayer, 179, lift_canvas_to_water_color_command,
      condition_rule_state}}, // Lift Canvas To Watercolor Layer
    {168,
     {kGuidWetLayersWetEntireWatercolorLayer, 616, wet_entire_water_color_command,
      condition_rule_state}}, // Wet Entire Watercolor Layer
    {169,
     {kGuidWetLayersDryWatercolorLayer, 118, dry_water_color_command,
      condition_rule_state}}, // Dry Watercolor Layer
    {170,
     {kGuidWetLayersDiffuseDigitalWatercolor, 719, diffuse_digital_watercolor_command,
      condition_rule_state}},                                       // Diffuse Digital Watercolor
    {183, {kGuidScriptsScriptMover, 294, library_mover_command<library_kind_script>}}, // Script Mover
    {184, {kGuidBrushesSaveBuiltVariant, 283, do_nothing_command}}, // Save Built Variant
    {188,
     {kGuidStrokesPlaybackStroke, 576, do_nothing_command, condition_rule_state}},  // Toggle Playback Stroke
    {192, {kGuidViewSnapToGrid, 587, toggle_snap_to_grid_command, condition_rule_state}}, // Toggle Snap To Grid
    {193, {kGuidViewGridOptions, 149, grid_options_command, condition_rule_state}}, // Grid Options
    {194,
     {kGuidViewSnapToRulers, 589, toggle_snap_to_rulers_command,
      condition_rule_state}},                                                         // Toggle Snap To Rulers
    {195, {kGuidViewRulerOptions, 278, ruler_options_command, condition_rule_state}}, // Ruler Options
    {196,
     {kGuidCanvasShowAnnotations, 520, toggle_annotations_command,
      condition_rule_state}},                                                            // Toggle Annotations
    {197, {kGuidCanvasAnnotate, 16, do_nothing_command, condition_rule_state}},          // Annotate
    {199, {kGuidMoversLookMover, 34, library_mover_command<library_kind_look>}}, // Brush Look Mover
    {202, {kGuidFileGetInfo, 145, do_nothing_command, condition_rule_state}},            // Get Info
    {203, {kGuidSelectWidenSelection, 618, widen_selection_command, condition_rule_state}}, // Widen Selection
    {204,
     {kGuidSelectContractSelection, 73, contract_selection_command, condition_rule_state}}, // Contract Selection
    {205, {kGuidSelectSmoothSelection, 507, smooth_selection_command, condition_rule_state}}, // Smooth Selection
    {206, {kGuidSelectBorderSelection, 31, border_selection_command, condition_rule_state}}, // Border Selection
    {212, {kGuidPreferencesFunctionKeys, 142, do_nothing_command, function_keys_state}}, // Function Keys
    {213, {kGuidPreferencesSavePreferences, 643, do_nothing_command}},                   // Save Prefs
    {214, {kGuidPreferencesPalettes, 645, do_nothing_command}},                          // Palettes Prefs
    {216, {kGuidPreferencesWindows, 619, do_nothing_command}},                           // Windows Prefs
    {217, {kGuidPreferencesUndo, 609, do_nothing_command}},                              // Undo Prefs
    {218, {kGuidPreferencesShapes, 497, do_nothing_command}},                            // Shapes Prefs
    {219, {kGuidPreferencesInternet, 168, do_nothing_command}},                          // Internet Prefs
    {220, {kGuidLayersDuplicateLayer, 119, duplicate_layer_menu_command, condition_rule_state}}, // Duplicate Layer
    {221, {kGuidLayersSendToBack, 206, send_to_back_menu_command, condition_rule_state}},   // Move Floater To Back
    {222, {kGuidLayersBringToFront, 207, bring_to_front_menu_command, condition_rule_state}}, // Move Floater To Front
    {223,
     {kGuidLayersSendBackward, 204, send_backward_menu_command, condition_rule_state}}, // Move Floater Back One Layer
    {224,
     {kGuidLayersBringForward, 205, bring_forward_menu_command,
      condition_rule_state}}, // Move Floater Forwards One Layer
    {225, {kGuidLayerMaskNewLayerMask, 684, new_layer_mask_menu_command, condition_rule_state}}, // Layer Mask New
    {226,
     {kGuidLayerMaskNewMaskFromTransparency, 685, layer_mask_from_transparency_menu_command,
      condition_rule_state}}, // Layer Mask New From Transparency
    {227,
     {kGuidLayerMaskEnableLayerMask, 686, enable_layer_mask_menu_command, condition_rule_state}},     // Layer Mask Enable
    {228, {kGuidLayerMaskApplyLayerMask, 687, apply_layer_mask_menu_command, condition_rule_state}}, // Layer Mask Apply
    {229,
     {kGuidLayerMaskDeleteLayerMask, 688, delete_layer_mask_menu_command, condition_rule_state}}, // Layer Mask Delete
    {232, {kGuidOrientationDistort, 107, do_nothing_command, condition_rule_state}},  // Distort
    {235, {kGuidOrientationFreeTransform, 141, free_transform_menu_command, condition_rule_state}}, // Free Transform
    {236, {kGuidOrientationSetTransform, 484, do_nothing_command, condition_rule_state}},  // Set Transform
    {237, {kGuidTonalControlPosterize, 256, do_nothing_command, condition_rule_state}},    // Posterize
    {238,
     {kGuidTonalControlVideoLegalColors, 613, do_nothing_command,
      condition_rule_state}}, // Video Legal Colors
    {239,
     {kGuidTonalControlPosterizeUsingColorSet, 257, do_nothing_command,
      condition_rule_state}}, // Posterize Using Color Set
    {241, {kGuidSurfaceControlApplyScreen, 20, do_nothing_command, condition_rule_state}}, // Apply Screen
    {246, {kGuidTonalControlColorOverlay, 68, do_nothing_command, condition_rule_state}},  // Color Overlay
    {247,
     {kGuidSurfaceControlDyeConcentration, 122, do_nothing_command,
      condition_rule_state}},                                                             // Dye Concentration
    {249, {kGuidSurfaceControlImageWarp, 159, do_nothing_command, condition_rule_state}}, // Image Warp
    {251, {kGuidSurfaceControlQuickWarp, 262, do_nothing_command, condition_rule_state}}, // Quick Warp
    {253, {kGuidSurfaceControlDistress, 108, do_nothing_command, condition_rule_state}},  // Distress
    {254, {kGuidTonalControlSpotColor, 509, do_nothing_command, condition_rule_state}},   // Spot Color
    {256, {kGuidFocusCameraMotionBlur, 39, do_nothing_command, condition_rule_state}},   // Camera Motion Blur
    {257, {kGuidFocusDepthOfField, 102, do_nothing_command, condition_rule_state}},      // Depth Of Field
    {258, {kGuidFocusGlassDistortion, 147, do_nothing_command, condition_rule_state}},   // Glass Distortion
    {259, {kGuidFocusMotionBlur, 203, do_nothing_command, condition_rule_state}},        // Motion Blur
    {262, {kGuidFocusSuperSoften, 516, do_nothing_command, condition_rule_state}},       // Super Soften
    {263, {kGuidFocusZoomBlur, 621, do_nothing_command, condition_rule_state}},          // Zoom Blur
    {264, {kGuidEsotericaApplyMarbling, 19, do_nothing_command, condition_rule_state}},  // Apply Marbling
    {266, {kGuidEsotericaBlobs, 30, do_nothing_command, condition_rule_state}},          // Blobs
    {267, {kGuidEsotericaCustomTile, 87, do_nothing_command, condition_rule_state}},     // Custom Tile
    {268, {kGuidEsotericaGridPaper, 150, do_nothing_command, condition_rule_state}},     // Grid Paper
    {269, {kGuidEsotericaGrowth, 153, do_nothing_command, condition_rule_state}},        // Growth
    {271, {kGuidEsotericaMaze, 198, do_nothing_command, condition_rule_state}},          // Maze
    {272, {kGuidEsotericaPlaceElements, 247, do_nothing_command, condition_rule_state}}, // Place Elements
    {273, {kGuidEsotericaPopArtFill, 255, do_nothing_command, condition_rule_state}},    // Pop Art Fill
    {274, {kGuidObjectsCreateDropShadow, 85, do_nothing_command, condition_rule_state}}, // Create Drop Shadow
    {275, {kGuidObjectsAlign, 14, align_menu_command, condition_rule_state}},            // Align
    {277, {kGuidEsotericaMakeMosaic, 190, do_nothing_command, condition_rule_state}},    // Make Mosaic
    {278, {kGuidEsotericaMakeTesselation, 196, do_nothing_command, condition_rule_state}}, // Make Tesselation
    {279, {kGuidCanvasSurfaceLighting, 160, do_nothing_command, condition_rule_state}},    // Impasto Lighting
    {280, {kGuidCanvasClearImpasto, 57, do_nothing_command, condition_rule_state}},        // Clear Impasto
    {283,
     {kGuidCanvasOutputPreviewOptions, 237, do_nothing_command,
      condition_rule_state}}, // Output Preview Options
    {285, {kGuidSelectStrokeSelection, 514, do_nothing_command, condition_rule_state}}, // Stroke Selection
    {287, {kGuidSelectAutoSelect, 25, do_nothing_command, condition_rule_state}},       // Auto Select
    {288, {kGuidSelectColorSelect, 69, color_select_command, condition_rule_state}},    // Color Select
    {289,
     {kGuidSelectConvertSelectionToPath, 74, convert_selection_to_path_item,
      condition_rule_state}}, // Convert Selection to Path
    {290,
     {kGuidSelectConvertSelectionToShape, 75, convert_selection_to_shape_item,
      condition_rule_state}}, // Convert Selection to Shape
    {291, {kGuidSelectSaveSelection, 288, save_selection_item, condition_rule_state}}, // Save Selection
    {307, {kGuidMoversNozzleMover, 224, library_mover_command<library_kind_nozzle>}}, // Nozzle Mover
    {314, {kGuidMoversPatternMover, 245, library_mover_command<library_kind_pattern>}}, // Pattern Mover
    {316, {kGuidMovieAddFrames, 6, do_nothing_command, condition_rule_state}},         // Add Frames
    {317, {kGuidMovieDeleteFrames, 99, do_nothing_command, condition_rule_state}},     // Delete Frames
    {318, {kGuidMovieEraseFrames, 127, do_nothing_command, condition_rule_state}},     // Erase Frames
    {319, {kGuidMovieGoToFrame, 146, do_nothing_command, condition_rule_state}},       // Go To Frame
    {320,
     {kGuidMovieClearNewFrames, 528, do_nothing_command, condition_rule_state}},   // Toggle Clear New Frames
    {321, {kGuidMovieInsertMovie, 166, do_nothing_command, condition_rule_state}}, // Insert Movie
    {322,
     {kGuidMovieApplyScriptToMovie, 21, do_nothing_command, condition_rule_state}}, // Apply Script To Movie
    {323,
     {kGuidMovieApplyBrushStrokeToMovie, 17, do_nothing_command,
      condition_rule_state}}, // Apply Brush Stroke To Movie
    {324, {kGuidMovieSetGrainPosition, 409, do_nothing_command, condition_rule_state}}, // Set Grain Position
    {325,
     {kGuidMovieSetMovieCloneSource, 427, do_nothing_command,
      condition_rule_state}}, // Set Movie Clone Source
    {329, {kGuidColorPalettesColorInfo, 656, do_nothing_command, condition_rule_state}}, // Toggle Color Info
    {332,
     {kGuidBrushControlPalettesBrushControls, kNoNamedCommand, brush_controls_page_command<0>,
      condition_rule_state}}, // Brush Controls
    {333,
     {kGuidBrushControlPalettesGeneral, kNoNamedCommand, brush_controls_page_command<1>,
      condition_rule_state}}, // General
    {334,
     {kGuidBrushControlPalettesSize, kNoNamedCommand, brush_controls_page_command<2>,
      condition_rule_state}}, // Size
    {335,
     {kGuidBrushControlPalettesSpacing, kNoNamedCommand, brush_controls_page_command<3>,
      condition_rule_state}}, // Spacing
    {336,
     {kGuidBrushControlPalettesAngle, kNoNamedCommand, brush_controls_page_command<4>,
      condition_rule_state}}, // Angle
    {337,
     {kGuidBrushControlPalettesBristle, kNoNamedCommand, brush_controls_page_command<7>,
      condition_rule_state}}, // Bristle
    {338,
     {kGuidBrushControlPalettesWell, kNoNamedCommand, brush_controls_page_command<9>,
      condition_rule_state}}, // Well
    {339,
     {kGuidBrushControlPalettesRake, kNoNamedCommand, brush_controls_page_command<8>,
      condition_rule_state}}, // Rake
    {340,
     {kGuidBrushControlPalettesRandom, kNoNamedCommand, brush_controls_page_command<14>,
      condition_rule_state}}, // Random: the jitter page
    {341,
     {kGuidBrushControlPalettesMouse, kNoNamedCommand, brush_controls_page_command<13>,
      condition_rule_state}}, // Mouse
    {342,
     {kGuidBrushControlPalettesCloning, kNoNamedCommand, brush_controls_page_command<15>,
      condition_rule_state}}, // Cloning
    {343,
     {kGuidBrushControlPalettesImpasto, kNoNamedCommand, brush_controls_page_command<6>,
      condition_rule_state}}, // Impasto
    {344,
     {kGuidBrushControlPalettesWater, kNoNamedCommand, brush_controls_page_command<12>,
      condition_rule_state}}, // Water
    {345,
     {kGuidBrushControlPalettesLiquidInk, kNoNamedCommand, brush_controls_page_command<10>,
      condition_rule_state}}, // Liquid Ink
    {346,
     {kGuidBrushControlPalettesArtistsOils, kNoNamedCommand, brush_controls_page_command<11>,
      condition_rule_state}}, // Artists' Oils
    {347,
     {kGuidColorPalettesColorVariability, 657, do_nothing_command,
      condition_rule_state}}, // Toggle Color Variability
    {348,
     {kGuidColorPalettesColorExpression, 658, do_nothing_command,
      condition_rule_state}}, // Toggle Color Expression
    {349, {kGuidLibraryPalettesPapers, 662, toggle_papers_card_command, condition_rule_state}}, // Toggle Papers
    {350, {kGuidLibraryPalettesWeaves, 665, toggle_weaves_menu_command, condition_rule_state}}, // Toggle Weaves
    {351,
     {kGuidLibraryPalettesImages, 666, toggle_images_menu_command, condition_rule_state}}, // Toggle Image Portfolio
    {352,
     {kGuidLibraryPalettesSelections, 667, toggle_selections_menu_command,
      condition_rule_state}}, // Toggle Selection Portfolio
    {353, {kGuidWindowScripts, 669, toggle_scripts_card_command, condition_rule_state}}, // Toggle Scripts
    {354,
     {kGuidWindowBrushTracker, 652, toggle_tracker_palette_command,
      condition_rule_state}}, // Toggle Tracker Palette
    {360, {kGuidWindowsPrefs, 619, do_nothing_command}},                             // Windows Prefs
    {361, {kGuidCustomPaletteOrganizer, 86, do_nothing_command}},       // Custom Palette Organizer
    {363, {kGuidArrangePalettesSaveLayout, 287, do_nothing_command}},   // Save Palette Layout
    {364, {kGuidArrangePalettesDeleteLayout, 268, do_nothing_command}}, // Remove Palette Layout
    {367, {kGuidMoversPathMover, 244, library_mover_command<library_kind_selection_path>}}, // Path Mover
    {369, {kGuidColorHSVRGBSquare, 559, do_nothing_command, condition_rule_state}}, // Toggle HSV RGB Square
    {370, {kGuidScriptsRecordScript, 264, record_script_command, condition_rule_state}},
    {373, {kGuidMoversLayerMover, 139, library_mover_command<library_kind_image_portfolio>}}, // Floater Mover
    {375, {kGuidBrushTrackerClearSelected, 604, do_nothing_command}},  // Tracker Clear Selected
    {376, {kGuidBrushTrackerClearAll, 603, do_nothing_command}},       // Tracker Clear All
    {377, {kGuidBrushTrackerSaveVariant, 605, do_nothing_command}},    // Tracker Save Variant
    {378, {kGuidColorSetsNewEmptySwatchSet, 217, new_color_set_command}}, // New Color Set / New Empty Swatch Set
    {379,
     {kGuidColorSetsMakeImageColorSet, 187, image_color_set_command,
      condition_rule_state}}, // New Swatch Set from Image / Make Image Color Set
    {380,
     {kGuidColorSetsMakeLayerColorSet, 188, layer_color_set_command,
      condition_rule_state}}, // New Swatch Set from Layer / Make Layer Color Set
    {381,
     {kGuidColorSetsMakeSelectionColorSet, 195, selection_color_set_command,
      float_selection_state}}, // New Swatch Set from Selection / Make Selection Color Set
    {386, {kGuidLaunchGradients, 714, do_nothing_command}},                        // Launch Gradients
    {387, {kGuidLaunchPapers, 715, do_nothing_command}},                           // Launch Papers
    {388, {kGuidLaunchPatterns, 716, do_nothing_command}},                         // Launch Patterns
    {389, {kGuidLaunchWeaves, 717, do_nothing_command}},                           // Launch Weaves
    {422, {kGuidInfoColorInfoHSV, 529, do_nothing_command, condition_rule_state}}, // Toggle Color Info HSV
    {424, {kGuidSelectionsList, 647, do_nothing_command, condition_rule_state}},   // Selection List Mode
    {425, {kGuidSelectionsThumbnails, 648, do_nothing_command, condition_rule_state}}, // Selection Thumb Mode
    {426, {kGuidImagesList, 649, do_nothing_command, condition_rule_state}},           // Image List Mode
    {427, {kGuidImagesThumbnails, 650, do_nothing_command, condition_rule_state}},     // Image Thumb Mode
    {428, {kGuidBrushTrackerList, 711, do_nothing_command, tracker_mode_state}},       // Tracker List Mode
    {429, {kGuidBrushTrackerThumbnails, 713, do_nothing_command, tracker_mode_state}}, // Tracker Thumb Mode
    {430, {kGuidBrushTrackerStrokeMode, 712, do_nothing_command, tracker_mode_state}}, // Tracker Stroke Mode
    {431,
     {kGuidBrushTrackerVariantLock, 726, do_nothing_command,
      condition_rule_state}}, // Tracker Lock Selected / Toggle Variant Lock
};

} // namespace

std::span<const catalogue_row> tool_brush_catalogue() {
    return kRows;
}
