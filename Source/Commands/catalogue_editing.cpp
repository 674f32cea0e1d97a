// GUID command handlers of editing, layers, selections, masks, transforms and effects.
#include "AppShell/window_record.h"
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Color/colour_command_services.h"
#include "Commands/command_state.h"
#include "Commands/guid_catalogue.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "Commands/menu_item_states.h"
#include "Controls/alert_runs.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "EditOps/canvas_edit_commands.h"
#include "Effects/effect_dialogs.h"
#include "FileFormats/frame_stack_commands.h"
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
#include "PixelPasses/tone_dialogs.h"
#include "PlugIns/plugin_floater_menu.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_point_commands.h"
#include "Text/text_conversion_commands.h"
#include "WetMedia/mixer_commands.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr char kBrightnessContrast[] = "1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA";
constexpr char kSurfaceEffect[] = "A35FE5E2-487E-4B3E-8600-F05F2DA47010";
constexpr char kEqualize[] = "E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B";
constexpr char kFill[] = "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68";
constexpr char kRotate[] = "0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816";
constexpr char kScale[] = "98EE46D3-79A3-48DC-AEB3-9C25810D1DB7";
constexpr char kFlipHorizontal[] = "B538EC5D-0196-40A2-842C-61A2C440C7E2";
constexpr char kFlipVertical[] = "AC126DB3-448F-4362-9EA0-93D67D265524";
constexpr char kApplyLighting[] = "009A56C0-4625-44FE-83AD-246B34AB91AA";
constexpr char kSurfaceTexture[] = "B86FF1C4-9DCB-4353-BAE5-D74908566F64";
constexpr char kExpressTexture[] = "7DABCBD0-6B57-401E-8310-40EE4E48BC3A";
constexpr char kWoodcut[] = "386099BE-0D55-4165-B96E-635414299CAE";
constexpr char kSketch[] = "13A8D3C2-3BC2-40DE-943A-AFB8974CA430";
constexpr char kSharpen[] = "C7999BF9-D249-4F25-B370-8903A82BA18F";
constexpr char kSoften[] = "1AEE7DAA-56F2-4B52-94AD-DDB096A74845";
constexpr char kAutoBrushwork[] = "7D4F9D9F-AD60-4738-A8FB-CEED1226D61A";

constexpr int16_t kTracingPaperAlert = 81;
constexpr int16_t kDryUndoCommand = 65;
constexpr uint16_t kOptionKey = 0x800;

bool active(const menu_item_record* record) {
    return record && record->active != 0;
}

event_record* event_of(menu_item_record* record) {
    return record ? reinterpret_cast<event_record*>(record->value) : nullptr;
}

void delete_floater_command(menu_item_record*) {
    clear_current_layer_content(0);
}

// Tracing paper shows the clone source over the picture, which the dialog's preview would mix in: the
// user may turn it off first (button 1) or leave the command.
void brightness_contrast_command(menu_item_record* record) {
    if (!active(record)) return;
    if (clone_source_document && tracing_paper_on) {
        if (run_error_alert(kTracingPaperAlert) != 1) return;
        tracing_paper_on = 0;
        set_command_enabled(command_group_document_tracing_paper, 0);
        if (WindowPtr window = front_document_window()) {
            GrafPtr saved = get_port();
            set_port(window);
            Rect whole{};
            get_window_port_rect(window, &whole);
            invalidate_window_rect(window, &whole);
            set_port(saved);
        }
    }
    brightness_contrast_dialog(0, 0, 0);
    remember_last_effect(kBrightnessContrast);
}

void floater_marquee_command(menu_item_record* record) {
    if (!active(record)) return;
    toggle_show_selection_marquee();
}

void invert_select_command(menu_item_record* record) {
    if (!active(record)) return;
    invert_selection(0, 1);
}

// The current layer's parent group becomes current (none when it is the canvas itself).
void select_parent_command(menu_item_record* record) {
    if (!active(record) || !current_canvas) return;
    picture* layer = current_canvas->current_layer;
    if (!layer) return;
    layer->selected = 0;
    picture* parent = find_layer_parent(current_canvas, layer);
    set_current_layer(current_canvas, parent == current_canvas ? nullptr : parent);
    update_layer_controls(true);
}

void resize_command(menu_item_record* record) {
    if (!active(record) || !current_canvas) return;
    if (current_canvas->frame_stack) return;
    resize_image_dialog();
}

void paste_normal_command(menu_item_record*) {
    paste_command(0, 0, 0);
}

// Only a current group that can be collapsed: anything else leaves no undo step and no token.
void collapse_group_command(menu_item_record* record) {
    if (!active(record) || !current_group_is_collapsible()) return;
    collapse_current_group();
}

void surface_effect_command(menu_item_record* record) {
    if (!active(record)) return;
    remember_last_effect(kSurfaceEffect);
}

void select_all_floaters_command(menu_item_record* record) {
    if (!active(record)) return;
    select_all_layers();
}

void drop_selection_command(menu_item_record* record) {
    if (!active(record) || !current_canvas) return;
    clear_selection(current_canvas);
}

void last_effect_command(menu_item_record* record) {
    if (!active(record)) return;
    run_last_effect(record);
}

void clear_canvas_command(menu_item_record*) {
    if (current_canvas) clear_canvas(current_canvas);
}

void copy_menu_command(menu_item_record*) {
    copy_command();
}

void cut_menu_command(menu_item_record*) {
    cut_command();
}

void deselect_command(menu_item_record*) {
    if (current_canvas) save_selection(current_canvas);
}

// Dries the wet paint of the current pixel layer, or of the canvas when another kind (or none) is
// current, in an undo step that is closed also when nothing was wet.
void dry_canvas_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (!c) return;
    picture* layer = c->current_layer;
    picture* target = c;
    if (layer && layer->kind == picture_kind_pixel) {
        target = layer;
        begin_layer_undo(c, nullptr, false, kDryUndoCommand);
    } else {
        begin_undo_rect(c, &c->bounds, kDryUndoCommand);
    }
    if (target->wet_paint) target->wet_paint->DryAll(target, global_dry_value);
    commit_undo_record();
}

void equalize_command(menu_item_record*) {
    equalize_dialog(0);
    remember_last_effect(kEqualize);
}

void fade_command(menu_item_record*) {
    fade_dialog();
}

void fill_command(menu_item_record*) {
    fill_dialog({-1, -1.0, 1});
    remember_last_effect(kFill);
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

void redo_command(menu_item_record*) {
    perform_redo();
}

void undo_command(menu_item_record*) {
    perform_undo(false);
}

void reselect_command(menu_item_record*) {
    if (current_canvas) reselect(current_canvas);
}

void select_all_command(menu_item_record* record) {
    // Typing in a palette field, Select All is the field's.
    if (select_palette_focus_text()) return;
    reset_operation_area(record && record->active == 0 ? 1 : 0);
}

void drop_command(menu_item_record*) {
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
    revert_plugin_layer();
}

void convert_text_command(menu_item_record*) {
    convert_text_to_shapes();
}

void paste_new_image_command(menu_item_record*) {
    paste_into_new_image();
}

void clear_menu_command(menu_item_record*) {
    clear_command(1);
}

// Only while no networked session is busy.
void invoke_plugin_floater_command(menu_item_record*) {
    if (!current_canvas || in_network_session()) return;
    const int16_t index = layer_plugin_index_of_current();
    if (index != -1) invoke_plugin_floater(static_cast<int16_t>(index + 1));
}

void commit_plugin_floater_command(menu_item_record*) {
    if (!current_canvas || !current_canvas->current_layer) return;
    commit_layers(nullptr);
}

void rotate_command(menu_item_record*) {
    rotate_selection_command();
    remember_last_effect(kRotate);
}

void scale_command(menu_item_record*) {
    scale_selection_command();
    remember_last_effect(kScale);
}

void flip_horizontal_menu_command(menu_item_record*) {
    flip_horizontal_command();
    remember_last_effect(kFlipHorizontal);
}

void flip_vertical_menu_command(menu_item_record*) {
    flip_vertical_command();
    remember_last_effect(kFlipVertical);
}

void apply_lighting_command(menu_item_record*) {
    apply_lighting_dialog(0);
    remember_last_effect(kApplyLighting);
}

void surface_texture_command(menu_item_record*) {
    apply_surface_texture_dialog(0);
    remember_last_effect(kSurfaceTexture);
}

void express_texture_command(menu_item_record*) {
    express_texture_dialog(0);
    remember_last_effect(kExpressTexture);
}

void woodcut_command(menu_item_record*) {
    woodcut_dialog(0);
    remember_last_effect(kWoodcut);
}

void sketch_command(menu_item_record*) {
    sketch_dialog(0);
    remember_last_effect(kSketch);
}

void sharpen_command(menu_item_record*) {
    sharpen_soften_dialog(1, 0);
    remember_last_effect(kSharpen);
}

void soften_command(menu_item_record*) {
    sharpen_soften_dialog(0, 0);
    remember_last_effect(kSoften);
}

void auto_brushwork_menu_command(menu_item_record*) {
    auto_brushwork_command(0);
    remember_last_effect(kAutoBrushwork);
}

void canvas_size_command(menu_item_record*) {
    change_canvas_bounds(0, 0, 0, 0, 0);
}

// Lifts the selection of the current layer (or the canvas) into a new layer; the Option key floats a copy.
void float_selection_of(bool option) {
    canvas* c = current_canvas;
    if (!c) return;
    uint8_t rectangular = 0;
    if (!canvas_has_selection(c, &rectangular)) return;
    picture* source = c->current_layer ? c->current_layer : c;
    float_selection(c, source, rectangular, option ? 1 : 0, 1, 1);
    invalidate_layer_area(c, c->current_layer);
    clear_selection(c);
}

void float_command(menu_item_record* record) {
    const event_record* event = event_of(record);
    float_selection_of(event && (event->modifiers & kOptionKey) != 0);
}

void float_with_option_command(menu_item_record* record) {
    if (event_record* event = event_of(record)) event->modifiers = kOptionKey;
    float_selection_of(true);
}

void feather_select_command(menu_item_record*) {
    feather_dialog(0, 1);
}

void new_mask_menu_command(menu_item_record*) {
    new_mask_command();
}

void color_mask_command(menu_item_record*) {
    color_mask_dialog(0, 0);
}

void duplicate_mask_command(menu_item_record*) {
    duplicate_mask_dialog();
}

void delete_mask_menu_command(menu_item_record*) {
    delete_mask_command();
}

void invert_mask_command(menu_item_record*) {
    invert_mask(0);
}

void feather_mask_command(menu_item_record*) {
    feather_dialog(0, 0);
}

void layer_mask_attributes_menu_command(menu_item_record*) {
    layer_mask_attributes_command();
}

void second_last_effect_command(menu_item_record* record) {
    run_second_last_effect(record);
}

void mask_attributes_menu_command(menu_item_record*) {
    mask_attributes_command();
}

bool active_with_document(const menu_item_record* record) {
    return active(record) && current_canvas;
}

// Both flips inside one undo step, recorded as one rotation by 180 degrees.
void rotate_180_command(menu_item_record* record) {
    if (!active_with_document(record)) return;
    flip_canvas_horizontal(1);
    flip_canvas_vertical(1);
    record_canvas_rotation_180();
}

void rotate_270_command(menu_item_record* record) {
    if (active_with_document(record)) rotate_canvas(270.0);
}

void rotate_90_command(menu_item_record* record) {
    if (active_with_document(record)) rotate_canvas(90.0);
}

void rotate_canvas_command(menu_item_record* record) {
    if (active_with_document(record)) rotate_canvas_dialog();
}

void flip_canvas_horizontal_command(menu_item_record* record) {
    if (active_with_document(record)) flip_canvas_horizontal(0);
}

void flip_canvas_vertical_command(menu_item_record* record) {
    if (active_with_document(record)) flip_canvas_vertical(0);
}

// The Delete key: shape points with a shape tool, the selection path with the path tool, else the
// selected area or layers.
void delete_key_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (!c) return;
    if (is_shape_tool_current(0)) {
        delete_shape_points(1);
    } else if (current_tool_kind == tool_kind_selection_adjuster) {
        clear_selection_path();
    } else if (canvas_has_selection(c) || canvas_has_current_layer(c)) {
        delete_selection_contents(c, 0, 0);
        record_delete_command(0);
    }
}

void clear_layer_command(menu_item_record*) {
    clear_current_layer_content(0);
}

constexpr catalogue_row kRows[] = {
    {7, {"04950001-3DFD-4E0C-8855-1AECEEF74FC6", 98, delete_floater_command, condition_rule_state}},
    {14, {kBrightnessContrast, 32, brightness_contrast_command, condition_rule_state}},
    {17, {"4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE", 540, floater_marquee_command, condition_rule_state}},
    {18, {"7855FC9E-4F0D-4EC6-A7CA-D9DC72369423", 170, invert_select_command, condition_rule_state}},
    {22,
     {"8477569E-BDE3-406F-83CB-BFC8DF05651E", kNoNamedCommand, select_parent_command,
      select_parent_group_state}},
    {24, {"B6A8164A-1C1B-4712-B064-9AD39E1C72C8", 271, resize_command, condition_rule_state}},
    {28, {"1DA69568-085F-495C-AD48-02B37980C95F", 241, paste_normal_command, condition_rule_state}},
    {31, {"E423484C-845A-4F48-BA5A-C7E30148B1C1", 66, collapse_group_command, condition_rule_state}},
    {34, {kSurfaceEffect, 23, surface_effect_command, condition_rule_state}},
    {35, {"7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7", 297, select_all_floaters_command, condition_rule_state}},
    {36, {"EF44CCE9-E0FE-419B-80E4-F7C5D82F177B", kNoNamedCommand, drop_selection_command}},
    {41, {"D18C74F2-0020-466A-843B-302A6DB44B54", 178, last_effect_command, last_effect_state}},
    {76, {"865F6B64-063C-48C0-B265-5A72005AC20B", 56, clear_canvas_command}},
    {78, {"226CE589-CCAD-40A3-8319-C80C9CDA654C", 80, copy_menu_command, condition_rule_state}},
    {79, {"7E191F47-54A0-474A-BA49-E95840286F3C", 90, cut_menu_command, condition_rule_state}},
    {80, {"F0F5FE79-97F3-4F06-B15C-B66E48353C71", 103, deselect_command, condition_rule_state}},
    {81, {"E690FC85-436F-46BD-BDD0-B6E5DF98F2D5", 117, dry_canvas_command, condition_rule_state}},
    {83, {kEqualize, 126, equalize_command, condition_rule_state}},
    {84, {"7A197650-A332-4F46-A1FC-8AE11BE0114E", 131, fade_command, condition_rule_state}},
    {85, {kFill, 134, fill_command, condition_rule_state}},
    {87, {"5B6F9D69-FEAB-44B1-A5E2-323606AABC24", 151, group_floaters_command, condition_rule_state}},
    {88, {"4141284A-7E72-4295-A348-47CA105E1936", 610, ungroup_floaters_command, condition_rule_state}},
    {91, {"3D91AFD3-7FEE-49FE-9579-8B73A64B15E7", 219, new_floater_command, condition_rule_state}},
    {95, {"6A344866-C061-4C2B-A232-F67B8BDE8027", 266, redo_command, condition_rule_state}},
    {96, {"B69BA3BA-23B8-441A-AC58-853918C17AFA", 608, undo_command, condition_rule_state}},
    {97, {"E9D7426D-0479-4774-84C9-F042522FB079", 269, reselect_command, condition_rule_state}},
    {103, {"E5A38035-FDDD-479E-B64F-61362962B45B", 296, select_all_command, condition_rule_state}},
    {158, {"DA106E79-F49D-4502-9188-8EA4A832D302", 113, drop_command, condition_rule_state}},
    {160, {"4DE53F58-7B3B-4E8B-B137-2655CB75E970", 104, deselect_all_floaters_command, condition_rule_state}},
    {164, {"4706E80A-AFDD-49E4-85D3-1A40C0424D1C", 253, layer_options_command, condition_rule_state}},
    {165,
     {"67150DFF-0245-4F79-B193-978F644F2837", 77, convert_to_default_layer_command, condition_rule_state}},
    {166, {"0E315B97-D2CA-4332-9FF7-5E4AB5C00FC1", 275, revert_to_original_command, condition_rule_state}},
    {171, {"8E63043E-018B-4265-99F2-2621078CDFC0", 76, convert_text_command, condition_rule_state}},
    {207, {"D9838B23-3ABD-43F7-A7E8-D0CB69A6BD20", 242, paste_new_image_command, condition_rule_state}},
    {208, {"35E506E1-1BB6-4F93-B852-5DD8EE053FE4", 55, clear_menu_command, condition_rule_state}},
    {209, {"0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5", 174, invoke_plugin_floater_command, condition_rule_state}},
    {210, {"320F4676-96BB-4EE7-9B13-DF96709CBB09", 70, commit_plugin_floater_command, condition_rule_state}},
    {230, {kRotate, 277, rotate_command, condition_rule_state}},
    {231, {kScale, 293, scale_command, condition_rule_state}},
    {233, {kFlipHorizontal, 136, flip_horizontal_menu_command, condition_rule_state}},
    {234, {kFlipVertical, 137, flip_vertical_menu_command, condition_rule_state}},
    {240, {kApplyLighting, 18, apply_lighting_command, condition_rule_state}},
    {242, {kSurfaceTexture, 22, surface_texture_command, condition_rule_state}},
    {248, {kExpressTexture, 130, express_texture_command, condition_rule_state}},
    {252, {kWoodcut, 620, woodcut_command, condition_rule_state}},
    {255, {kSketch, 644, sketch_command, condition_rule_state}},
    {260, {kSharpen, 498, sharpen_command, condition_rule_state}},
    {261, {kSoften, 508, soften_command, condition_rule_state}},
    {265, {kAutoBrushwork, 27, auto_brushwork_menu_command, condition_rule_state}},
    {276, {"9C2DCD6C-02D0-4560-8644-7AB1F3BD265D", 45, canvas_size_command, condition_rule_state}},
    {284, {"DA7C44A1-123B-4EF2-A5A4-558BB271CE15", 138, float_command, float_selection_state}},
    {286, {"8ED5E05C-E451-4B76-A2DD-C9ECBA44F255", 133, feather_select_command, condition_rule_state}},
    {292, {"2ABC5639-1FC7-43FB-8C34-81AF57764CE4", 222, new_mask_menu_command, condition_rule_state}},
    {293, {"D7F57C90-0F39-4B37-9419-CF51A04BEA51", 67, color_mask_command, condition_rule_state}},
    {294, {"7E2A8A8D-7291-4156-9ADB-8DD5C5C033BA", 120, duplicate_mask_command, condition_rule_state}},
    {295, {"DFF1A363-5EAB-4324-96EE-F6E26B6CEB7A", 100, delete_mask_menu_command, condition_rule_state}},
    {296, {"B6415A48-F033-4F5D-B85E-70BB24D8AC2A", 169, invert_mask_command, condition_rule_state}},
    {297, {"27855769-8A5B-45C7-90B3-BBC8776AE72A", 132, feather_mask_command, condition_rule_state}},
    {298,
     {"F7906CCF-0089-43E1-A15A-C0C184670CC5", 689, layer_mask_attributes_menu_command, condition_rule_state}},
    {372, {"D6B9E31F-093A-4182-8D25-34717B4FC7D9", 2, second_last_effect_command, second_last_effect_state}},
    {423, {"0B890E17-416C-4CFD-B0A3-BDEE4C33A08B", 197, mask_attributes_menu_command, condition_rule_state}},
    {458,
     {"EF441548-2888-4583-B852-7B039B6AAF22", kNoNamedCommand, rotate_180_command, condition_rule_state}},
    {459,
     {"8DA8ECCB-AF70-4E2E-AED5-4D1EDF2204DA", kNoNamedCommand, rotate_270_command, condition_rule_state}},
    {460, {"652A22B5-4AD5-4B26-BAE3-7393B0AF313C", kNoNamedCommand, rotate_90_command, condition_rule_state}},
    {461,
     {"4F7A59E5-42DB-417E-8026-CB3F1DF6426F", kNoNamedCommand, rotate_canvas_command, condition_rule_state}},
    {462,
     {"173680B5-B61F-4F4C-BE4D-B7A1AC3A7C2D", kNoNamedCommand, flip_canvas_horizontal_command,
      condition_rule_state}},
    {463,
     {"5AE45FFC-0EDB-4175-BE1E-FDE87B68A629", kNoNamedCommand, flip_canvas_vertical_command,
      condition_rule_state}},
    {465,
     {"01DEBDC6-6EE4-46B3-A243-40679BCE22CC", kNoNamedCommand, float_with_option_command,
      condition_rule_state}},
    {470,
     {"3844A935-44C7-47AA-9F99-961A55E42D25", kNoNamedCommand, delete_key_command, condition_rule_state}},
    {471,
     {"196AF044-CFD6-4588-B8F5-4A276DB9029C", kNoNamedCommand, clear_layer_command, condition_rule_state}},
};

} // namespace

std::span<const catalogue_row> editing_catalogue() {
    return kRows;
}
