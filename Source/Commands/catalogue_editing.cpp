// GUID command handlers of editing, layers, selections, masks, transforms and effects.
#include "Controls/window_record.h"
#include "Base/brush_control_values.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Color/colour_command_services.h"
#include "PixelPasses/brightness_contrast.h"
#include "CommandRegistry/command_state.h"
#include "Commands/guid_catalogue.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Commands/menu_item_states.h"
#include "Controls/alert_runs.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "EditOps/canvas_bounds.h"
#include "EditOps/layer_rotation.h"
#include "EditOps/feather_command.h"
#include "EditOps/canvas_flips.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/channel_clear_invert.h"
#include "EditOps/picture_flips.h"
#include "EditOps/resize_dialog.h"
#include "EditOps/scale_dialog.h"
#include "Effects/effect_dialogs.h"
#include "FileFormats/rotation_routines.h"
#include "Network/network_session.h"
#include "Palettes/layer_command_recorders.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_windows.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_selection.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_floater_menu.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_copies.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/mask_attribute_dialogs.h"
#include "SelectionOps/shape_attributes_dialog.h"
#include "SelectionOps/shape_point_editing.h"
#include "SelectionOps/shape_selection_model.h"
#include "SelectionOps/text_layer_conversion.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_commands.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_context_choices.h"
#include "Selections/mask_channel_commands.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_point_commands.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kDryUndoCommand = 65;
// Bit tested in an event's modifier word. float_command looks at this bit alone, so 0x900 counts
// as Option held (0x900 & 0x800 = 0x800) and 0x100 does not.
constexpr uint16_t kOptionKey = 0x800;

// A null record counts as inactive, so a handler that asks this does nothing when it is called
// without one. Handlers that leave their parameter unnamed never ask, and run whatever the record
// says.
bool active(const menu_item_record* record) {
    return record && record->active != 0;
}

// The record's value field holds the address of an event as a plain number. A null record or a
// value of zero gives null, so a caller has to test the result before it reads the modifiers.
event_record* event_of(menu_item_record* record) {
    return record ? reinterpret_cast<event_record*>(record->value) : nullptr;
}

constexpr int16_t kTracingPaperAlert = 81;

// Makes the same call as clear_layer_command, so positions 7 and 471 of the table do the same work
// under two GUIDs. A change meant for one of them needs its own call.
void delete_floater_command(menu_item_record*) {
    clear_current_layer_content(0);
}

void floater_marquee_command(menu_item_record* record) {
    if (!active(record)) return;
    toggle_show_selection_marquee();
}

void invert_select_command(menu_item_record* record) {
    if (!active(record)) return;
    invert_selection(true);
}

// The current layer's parent group becomes current (none when it is the canvas itself).
void select_parent_command(menu_item_record* record) {
    if (!active(record) || !current_canvas) return;
    picture* layer = current_canvas->current_layer;
    if (!layer) return;
    // Done while layer still points to the old current layer: the lines after this one move the
    // canvas on to the parent or to no layer.
    layer->selected = 0;
    picture* parent = find_layer_parent(current_canvas, layer);
    // The canvas is itself a picture, so it can come back as the parent and must not become its
    // own current layer. For a layer in a group that lies directly on the canvas, the first run
    // makes the group current, the second finds the canvas and leaves no current layer, and a
    // third returns at the null test above.
    set_current_layer(current_canvas, parent == current_canvas ? nullptr : parent);
    update_layer_controls(true);
}

void paste_normal_command(menu_item_record*) {
    paste_clipboard(false, 0, 0);
}

// Only a current group that can be collapsed: anything else leaves no undo step and no token.
void collapse_group_command(menu_item_record* record) {
    if (!active(record) || !current_group_is_collapsible()) return;
    collapse_current_group();
}

void select_all_floaters_command(menu_item_record* record) {
    if (!active(record)) return;
    select_all_layers();
}

void drop_selection_command(menu_item_record* record) {
    // An active item does not prove that a document is open, so both are tested before the canvas
    // is handed on.
    if (!active(record) || !current_canvas) return;
    clear_selection(current_canvas);
}

void last_effect_command(menu_item_record* record) {
    if (!active(record)) return;
    // The record is passed on whole, so the repeated effect sees the same item and event as this
    // handler.
    run_last_effect(record);
}

void clear_canvas_command(menu_item_record*) {
    if (current_canvas) clear_canvas(current_canvas);
}

void copy_menu_command(menu_item_record*) {
    copy_selection();
}

void cut_menu_command(menu_item_record*) {
    cut_selection();
}

void deselect_command(menu_item_record*) {
    // Goes through store_saved_selection, where drop_selection_command calls clear_selection
    // directly. reselect_command works on the saved selection, so the two ways of dropping a
    // selection are not interchangeable.
    if (current_canvas) store_saved_selection(current_canvas);
}

// Dries the wet paint of the current pixel layer, or of the canvas when another kind (or none) is
// current, in an undo step that is closed also when nothing was wet.
void dry_canvas_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (!c) return;
    picture* layer = c->current_layer;
    // The canvas is the fallback target. It stays so when no layer is current and also when the
    // current layer is, for example, a shape or a plug-in layer.
    picture* target = c;
    if (layer && layer->kind == picture_kind_pixel) {
        target = layer;
        // The undo step has to cover the picture that DryAll changes: a layer step for a pixel
        // layer, the full canvas bounds for the canvas. Changing target without changing the kind
        // of step would make Undo restore the wrong pixels.
        begin_layer_undo(c, nullptr, false, kDryUndoCommand);
    } else {
        begin_undo_rect(c, &c->bounds, kDryUndoCommand);
    }
    // A picture that has no wet paint object skips the drying but still goes on to the commit
    // below.
    if (target->wet_paint) target->wet_paint->DryAll(target, static_cast<uint32_t>(g_wet_fringe_amount));
    // Closes the step that either branch opened. A return placed between the two would leave that
    // step open.
    commit_undo_record();
}

void group_floaters_command(menu_item_record*) {
    group_layers_and_record();
}

void ungroup_floaters_command(menu_item_record*) {
    if (current_canvas) ungroup_layers_and_record();
}

void new_floater_command(menu_item_record*) {
    create_new_layer(false, true, 0xff000000);
}

// The step may have changed the current layer's settings (a text layer's font or size): its controls
// show them again.
void redo_command(menu_item_record*) {
    perform_redo();
    update_layer_controls(false);
}

void undo_command(menu_item_record*) {
    perform_undo(false);
    // The refresh has to come after the step, as in redo_command; done before it, the controls
    // would show the settings that the undo is about to replace.
    update_layer_controls(false);
}

void reselect_command(menu_item_record*) {
    if (current_canvas) reselect_saved_selection(current_canvas);
}

void select_all_command(menu_item_record*) {
    // Typing in a palette field, Select All is the field's.
    if (select_palette_focus_text()) return;
    // With a shape selection tool in hand Select All selects every shape's points, not the pixels.
    if (is_shape_selection_tool(0)) {
        select_all_shape_points();
        return;
    }
    do_select_all(false);
}

void drop_command(menu_item_record*) {
    // The canvas test comes first because the second test is handed that canvas. With no current
    // layer the command does nothing.
    if (!current_canvas || !canvas_has_current_layer(current_canvas)) return;
    drop_current_layer();
}

void deselect_all_floaters_command(menu_item_record*) {
    if (current_canvas) deselect_layers(current_canvas, 1);
}

void layer_options_command(menu_item_record*) {
    if (!current_canvas) return;
    picture* layer = current_canvas->current_layer;
    if (!layer) return;
    // The kind of the current layer picks the dialog, and kinds without a case, such as a pixel
    // layer, do nothing. The shape dialog is not given the layer, while the other two calls are.
    switch (layer->kind) {
    case picture_kind_liquid_ink:
        liquid_ink_layer_options(layer);
        break;
    case picture_kind_shape:
        shape_attributes_dialog(0);
        break;
    case picture_kind_plugin:
        plugin_floater_options(layer);
        break;
    default:
        break;
    }
}

void convert_to_default_layer_command(menu_item_record*) {
    convert_to_default_layer();
}

void revert_to_original_command(menu_item_record*) {
    revert_plugin_layer_to_original();
}

void convert_text_command(menu_item_record*) {
    convert_text_layer_to_shapes();
}

void paste_new_image_command(menu_item_record*) {
    paste_into_new_picture();
}

void clear_menu_command(menu_item_record*) {
    clear_selection_contents(true);
}

// Only while no networked session is busy.
void invoke_plugin_floater_command(menu_item_record*) {
    if (!current_canvas || in_session()) return;
    const int16_t index = layer_plugin_index_of_current();
    // The callee takes a number one above the index, so index 0 is passed as 1. The value -1 means
    // there is no plug-in index and has to be filtered out first, or it would be passed on as 0.
    if (index != -1) invoke_plugin_floater(static_cast<int16_t>(index + 1));
}

void commit_plugin_floater_command(menu_item_record*) {
    // A current layer is required although it is not passed on: commit_layers gets null in its
    // place.
    if (!current_canvas || !current_canvas->current_layer) return;
    commit_layers(nullptr);
}

// Lifts the selection of the current layer (or the canvas) into a new layer; the Option key floats a copy.
void float_selection_of(bool option) {
    canvas* c = current_canvas;
    if (!c) return;
    uint8_t rectangular = 0;
    // Besides saying whether there is a selection, this call fills in rectangular, which
    // float_selection needs below. It therefore has to run before the floating and with the
    // selection still in place.
    if (!canvas_has_selection(c, &rectangular)) return;
    picture* source = c->current_layer ? c->current_layer : c;
    // Kept to find out whether a layer was made: float_selection's own result is not used, so
    // success is read from a change of the current layer. Null is a valid value here and stands
    // for floating from the canvas.
    picture* const before = c->current_layer;
    float_selection(c, source, rectangular, option ? 1 : 0, 1, 1);
    // The new floating layer becomes current; when none was made the selection stays for another try.
    if (c->current_layer == before) return;
    // By now current_layer is the new layer, so it is the new layer's area that is redrawn, not
    // the source's.
    invalidate_layer_area(c, c->current_layer);
    // Comes last, because float_selection works from this selection and a failed attempt has to
    // leave it in place.
    clear_selection(c);
}

void float_command(menu_item_record* record) {
    const event_record* event = event_of(record);
    // Without a record or an event no key counts as held, and the command makes a plain float, not
    // a copy.
    float_selection_of(event && (event->modifiers & kOptionKey) != 0);
}

void float_with_option_command(menu_item_record* record) {
    // Overwrites the whole modifier word, so other keys held in that event are lost to whoever
    // reads it later. The copy does not depend on this line: the call below passes true, so a
    // record without an event floats a copy too.
    if (event_record* event = event_of(record)) event->modifiers = kOptionKey;
    float_selection_of(true);
}

void feather_select_command(menu_item_record*) {
    // Feathering the selection and feathering a mask are one operation on the current channel. The
    // second argument is what differs: true here, false in feather_mask_command.
    feather_current_channel(false, true);
}

void new_mask_menu_command(menu_item_record*) {
    new_mask_operation();
}

void duplicate_mask_command(menu_item_record*) {
    run_copy_mask_dialog();
}

void delete_mask_menu_command(menu_item_record*) {
    if (current_canvas != nullptr)
        delete_mask_operation(static_cast<channel_entry*>(current_canvas->current_channel));
}

void invert_mask_command(menu_item_record*) {
    invert_current_channel(false);
}

void feather_mask_command(menu_item_record*) {
    feather_current_channel(false, false);
}

void layer_mask_attributes_menu_command(menu_item_record*) {
    edit_layer_mask_attributes();
}

void second_last_effect_command(menu_item_record* record) {
    run_second_last_effect(record);
}

void mask_attributes_menu_command(menu_item_record*) {
    edit_current_mask_attributes();
}

// Guard shared by the canvas rotation and flip handlers below: the item must be active and a
// document must be open.
bool active_with_document(const menu_item_record* record) {
    return active(record) && current_canvas;
}

// Both flips inside one undo step, recorded as one rotation by 180 degrees.
void rotate_180_command(menu_item_record* record) {
    // Two mirrorings make a half turn. In a picture 4 wide and 3 high, pixel (0, 0) goes to (3, 0)
    // by the horizontal flip and then to (3, 2) by the vertical one, which is the opposite corner.
    if (!active_with_document(record)) return;
    // A half that fails has rolled the whole turn back.
    if (!flip_canvas_horizontal_op(1) || !flip_canvas_vertical_op(1)) return;
    // Reached when both flips have succeeded. If the first fails the second is not tried, and
    // nothing is recorded.
    record_canvas_rotate_180();
}

// A positive angle turns the picture counter-clockwise on the screen: each item turns the way it names.
void rotate_counter_clockwise_command(menu_item_record* record) {
    if (active_with_document(record)) (void)rotate_canvas(90.0);
}

void rotate_clockwise_command(menu_item_record* record) {
    if (active_with_document(record)) (void)rotate_canvas(-90.0);
}

void rotate_canvas_command(menu_item_record* record) {
    if (active_with_document(record)) run_canvas_rotate_dialog();
}

void flip_canvas_horizontal_command(menu_item_record* record) {
    // The argument 0 marks a flip that stands alone; rotate_180_command passes 1 for its two
    // halves.
    if (active_with_document(record)) (void)flip_canvas_horizontal_op(0);
}

void flip_canvas_vertical_command(menu_item_record* record) {
    if (active_with_document(record)) (void)flip_canvas_vertical_op(0);
}

// The Delete key: shape points with a shape tool, the selection path with the path tool, else the
// selected area or layers.
void delete_key_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (!c) return;
    // The tool in hand decides before the selection does: with a shape selection tool, a selected
    // pixel area stays untouched even when no shape point is selected.
    if (is_shape_selection_tool(0)) {
        (void)delete_selected_control_points(1);
    } else if (current_tool_kind == tool_kind_selection_adjuster) {
        clear_selection_path();
    } else if (canvas_has_selection(c) || canvas_has_current_layer(c)) {
        delete_selection_contents(c, 0, 0);
        // Recorded in this branch alone, after the deletion; the two tool branches above make no
        // such call here.
        record_delete_command(0);
    }
}

void clear_layer_command(menu_item_record*) {
    clear_current_layer_content(0);
}

// Each row carries its own position number, so the order in the array does not set it: the first
// row is 7 and the next 17. The handler must match its GUID, as nothing here checks the pairing.
// Rows 36 and 76 name no state procedure and leave that field at its default.
constexpr catalogue_row kRows[] = {
    {7, {kGuidLayersDeleteLayer, 98, delete_floater_command, condition_rule_state}},
    {17, {kGuidLayersDisplayLayerMarquee, 540, floater_marquee_command, condition_rule_state}},
    {18, {kGuidSelectInvertSelect, 170, invert_select_command, condition_rule_state}},
    {22, {kGuidLayersSelectParentGroup, kNoNamedCommand, select_parent_command, select_parent_group_state}},
    {28, {kGuidEditPaste, 241, paste_normal_command, condition_rule_state}},
    {31, {kGuidLayersCollapseLayerGroup, 66, collapse_group_command, condition_rule_state}},
    {35, {kGuidLayersSelectAllLayers, 297, select_all_floaters_command, condition_rule_state}},
    {36, {kGuidSelectNone, kNoNamedCommand, drop_selection_command}},
    {41, {kGuidEffectsLastEffect, 178, last_effect_command, last_effect_state}},
    {76, {kGuidFillClear, 56, clear_canvas_command}},
    {78, {kGuidEditCopy, 80, copy_menu_command, condition_rule_state}},
    {79, {kGuidEditCut, 90, cut_menu_command, condition_rule_state}},
    {80, {kGuidSelectDeselect, 103, deselect_command, condition_rule_state}},
    {81, {kGuidCanvasDry, 117, dry_canvas_command, condition_rule_state}},
    {87, {kGuidLayersGroupLayers, 151, group_floaters_command, condition_rule_state}},
    {88, {kGuidLayersUngroupLayers, 610, ungroup_floaters_command, condition_rule_state}},
    {91, {kGuidLayersNewLayer, 219, new_floater_command, condition_rule_state}},
    {95, {kGuidEditRedo, 266, redo_command, condition_rule_state}},
    {96, {kGuidEditUndo, 608, undo_command, condition_rule_state}},
    {97, {kGuidSelectReselect, 269, reselect_command, condition_rule_state}},
    {103, {kGuidSelectAll, 296, select_all_command, condition_rule_state}},
    {158, {kGuidLayersDrop, 113, drop_command, condition_rule_state}},
    {160, {kGuidLayersDeselectAllLayers, 104, deselect_all_floaters_command, condition_rule_state}},
    {164, {kGuidLayersPluginLayerOption, 253, layer_options_command, condition_rule_state}},
    {165, {kGuidLayersConvertToDefaultLayer, 77, convert_to_default_layer_command, condition_rule_state}},
    {166, {kGuidLayersRevertToOriginal, 275, revert_to_original_command, condition_rule_state}},
    {171, {kGuidLayersConvertTextToShapes, 76, convert_text_command, condition_rule_state}},
    {207, {kGuidEditPasteIntoNewImage, 242, paste_new_image_command, condition_rule_state}},
    {208, {kGuidEditClear, 55, clear_menu_command, clear_state}},
    {209, {kGuidInvokeCurrentPluginFloater, 174, invoke_plugin_floater_command, condition_rule_state}},
    {210, {kGuidCommitPluginFloater, 70, commit_plugin_floater_command, condition_rule_state}},
    {284, {kGuidSelectFloat, 138, float_command, float_selection_state}},
    {286, {kGuidSelectFeatherSelect, 133, feather_select_command, condition_rule_state}},
    {292, {kGuidMasksNewMask, 222, new_mask_menu_command, condition_rule_state}},
    {294, {kGuidMasksDuplicateMask, 120, duplicate_mask_command, condition_rule_state}},
    {295, {kGuidMasksDeleteMask, 100, delete_mask_menu_command, condition_rule_state}},
    {296, {kGuidMasksInvertMask, 169, invert_mask_command, condition_rule_state}},
    {297, {kGuidMasksFeatherMask, 132, feather_mask_command, condition_rule_state}},
    {298, {kGuidLayerMaskAttributes, 689, layer_mask_attributes_menu_command, condition_rule_state}},
    {372, {kGuidEffects2ndLastEffect, 2, second_last_effect_command, second_last_effect_state}},
    {423, {kGuidMasksMaskAttributes, 197, mask_attributes_menu_command, condition_rule_state}},
    {458, {kGuidRotateCanvas180Degrees, kNoNamedCommand, rotate_180_command, condition_rule_state}},
    {459,
     {kGuidRotateCanvas90DegreesCounterClockwise, kNoNamedCommand, rotate_counter_clockwise_command,
      condition_rule_state}},
    {460,
     {kGuidRotateCanvas90DegreesClockwise, kNoNamedCommand, rotate_clockwise_command, condition_rule_state}},
    {461, {kGuidRotateCanvasArbitrary, kNoNamedCommand, rotate_canvas_command, condition_rule_state}},
    {462,
     {kGuidRotateCanvasFlipCanvasHorizontal, kNoNamedCommand, flip_canvas_horizontal_command,
      condition_rule_state}},
    {463,
     {kGuidRotateCanvasFlipCanvasVertical, kNoNamedCommand, flip_canvas_vertical_command,
      condition_rule_state}},
    {465, {kGuidSelectFloatCopy, kNoNamedCommand, float_with_option_command, condition_rule_state}},
    {470, {kGuidSelectDelete, kNoNamedCommand, delete_key_command, condition_rule_state}},
    {471, {kGuidLayersClearLayerContent, kNoNamedCommand, clear_layer_command, condition_rule_state}},
};

} // namespace

// Tracing paper shows the clone source over the picture, which the dialog's preview would mix in: the
// user may turn it off first (button 1) or leave the command, which then is no last effect.
bool run_brightness_contrast_item(menu_item_record* record) {
    // False means that the command did not run, either because the item was inactive or because
    // the user declined at the alert. True means that the dialog was called, not that the user
    // accepted its settings.
    if (!active(record)) return false;
    if (clone_source_document && tracing_paper_on) {
        // Asked before anything is changed, so any answer other than 1 leaves the tracing paper
        // and its menu state as they were.
        if (run_error_alert(kTracingPaperAlert) != 1) return false;
        tracing_paper_on = 0;
        // Keeps the menu's command state in step with the flag cleared just above; the two have to
        // change together.
        set_command_enabled(command_group_document_tracing_paper, 0);
        if (WindowPtr window = front_document_window()) {
            // The current port is global drawing state. It is saved here and put back after the
            // invalidation, or later drawing would go to the document window.
            GrafPtr saved = get_port();
            set_port(window);
            Rect whole{};
            // The whole window is invalidated because the tracing paper lay over all of the
            // visible picture.
            get_window_port_rect(window, &whole);
            invalidate_window_rect(window, &whole);
            set_port(saved);
        }
    }
    run_brightness_contrast(false, nullptr, nullptr);
    return true;
}

std::span<const catalogue_row> editing_catalogue() {
    // The span points at the static table and copies nothing, so it stays valid for as long as the
    // program runs.
    return kRows;
}
