// GUID command handlers of the tools and brushes: choosing tools, the brush draw style, the tool key
// mode, brush size steps and opacity presets, the cloner variants, and the brush, look, stroke, clone and
// brush lab commands. Each handler tests its guard and calls the operation of the subsystem that owns
// the work.
#include <cmath>

#include "AppShell/brush_draw_style.h"
#include "AppShell/brush_engine_options.h"
#include "AppShell/brush_lab_window.h"
#include "AppShell/preferences.h"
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
#include "Color/underpainting.h"
#include "Commands/catalogue_tools_brushes.h"
#include "Commands/guid_catalogue.h"
#include "Commands/menu_item_states.h"
#include "Controls/alerts.h"
#include "Controls/drop_down_list.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/grid_options_dialog.h"
#include "DocumentWindows/rulers_view.h"
#include "Effects/annotation_display.h"
#include "Effects/clone_commands.h"
#include "Palettes/palette_commands.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Scripts/script_token.h"
#include "Shapes/brush_tool_kind.h"
#include "Strokes/stroke_marker.h"
#include "Text/text_idle.h"
#include "WetMedia/wet_layer_creation.h"

uint8_t tool_key_mode = 0;

namespace {

constexpr int16_t kBrushDrawStyleElement = 42;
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

// The Window menu's Info item shows or hides the Info palette.
void toggle_info_command(menu_item_record*) {
    toggle_info_palette();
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

// Message 590: the layer could not be made.
void new_liquid_ink_layer_command(menu_item_record*) {
    if (!add_new_liquid_ink_layer()) report_error(590);
}

// The ruler and guide toggles flip the setting their check mark shows and redraw the front document
// window, so that a user can show rulers and guides at all.
void toggle_rulers_command(menu_item_record*) {
    toggle_rulers();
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
    set_element_short_value(kBrushDrawStyleElement, get_brush_draw_style(), false);
}

// The brush drawing straight lines.
void straight_line_brush_command(menu_item_record*) {
    select_tool(tool_kind_brush);
    set_brush_draw_style(kStraightLines);
    erase_stroke_marker();
    set_element_short_value(kBrushDrawStyleElement, get_brush_draw_style(), false);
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
void quick_clone_command(menu_item_record*) {
    const uint8_t options = general_prefs.u8(prefs_offset::effect_options);
    quick_clone(options & 1, (options >> 1) & 1, (options >> 2) & 1, (options >> 3) & 1);
}

void reset_underpainting_command(menu_item_record*) {
    reset_underpainting(underpainting());
}

void apply_underpainting_command(menu_item_record*) {
    apply_underpainting(underpainting());
}

// With Command held the clone source comes from a file instead of the current document.
void clone_command(menu_item_record* record) {
    if (event_modifiers(record) & kCommandKey)
        open_clone_source_file(0, 0);
    else
        clone_current_document();
}

void open_clone_source_command(menu_item_record*) {
    open_clone_source_file(0, 0);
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
    {0, {"25287EC2-94B6-4703-B13F-2E098428E118", kNoNamedCommand, brush_tool_command<tool_kind_brush>}},
    {1,
     {"EA996750-417D-453D-8B2B-29F749940D01", kNoNamedCommand, brush_tool_command<tool_kind_rubber_stamp>}},
    {2, {"7336B669-2820-45E2-9453-D9188812C46C", kNoNamedCommand, brush_tool_command<tool_kind_cloner>}},
    {3, {"E47C2E0E-7461-4BC2-B046-3103B686C021", kNoNamedCommand, brush_tool_command<tool_kind_eraser>}},
    {4, {"8A25F7CC-5D5A-4BFF-8C87-B38BDC879B66", kNoNamedCommand, active_tool_command<tool_kind_shape_edit>}},
    {5, {"F2648A09-7AEE-4257-B539-662DE9CE05D8", kNoNamedCommand, active_tool_command<tool_kind_crop>}},
    {10, {"2C6795D1-6EAA-4A39-B510-07A4C65D872A", 725, align_to_path_command}}, // Toggle Align to Path
    {32,
     {"7F7CC136-131C-4215-96E8-18062E7F8F9C", 597, use_clone_color_command,
      condition_rule_state}}, // Toggle Use Clone Color
    {43, {"12C9D452-111A-473F-BAA3-7E797A4B779C", kNoNamedCommand, active_tool_command<tool_kind_dropper>}},
    {44,
     {"BD98A29E-926F-48D7-8CC8-5B568CE2796D", kNoNamedCommand, active_tool_command<tool_kind_rotate_page>}},
    {45,
     {"49E11DB4-7B50-48ED-B2BE-27C248C0747B", kNoNamedCommand,
      active_tool_command<tool_kind_layer_adjuster>}},
    {46, {"66CE4D2E-6094-4DAA-9B87-278646A3A82F", kNoNamedCommand, tool_command<tool_kind_grabber>}},
    {47,
     {"4A89C385-4FA0-4BC7-BFC0-257BB3AF04E0", kNoNamedCommand,
      active_tool_command<tool_kind_shape_selection>}},
    {52,
     {"4B4580E5-72B6-415C-8141-0184BD5BDD49", kNoNamedCommand, active_tool_command<tool_kind_paint_bucket>}},
    {53, {"AE69A598-BE4D-43A0-825F-CCA8C8A141DF", kNoNamedCommand, tool_command<tool_kind_lasso>}},
    {54, {"668FAEA7-9B61-438F-BD4B-C7564D48F209", kNoNamedCommand, tool_command<tool_kind_magnifier>}},
    {57, {"A8EDB16D-69EA-4819-A0CA-2C276DB4A1F7", kNoNamedCommand, tool_command<tool_kind_oval_selection>}},
    {60,
     {"EF249566-959B-4820-B096-A25B94F0AE60", kNoNamedCommand,
      tool_command<tool_kind_rectangular_selection>}},
    {61, {"A9828CE3-F380-4A70-ACBC-570FC6A70D8C", kNoNamedCommand, key_mode_tool_8_command}},
    {62, {"B75CA89E-F146-48AB-82E0-88589DA09908", kNoNamedCommand, key_mode_option_command}},
    {63, {"3AE206D7-77B4-4874-A351-0C2B6120AC5C", kNoNamedCommand, text_tool_command}},
    {64, {"39C4E071-8161-434E-AD02-328F53FCE3E9", kNoNamedCommand, straight_line_brush_command}},
    {71,
     {"8C3D6F56-0742-48B4-951F-B526B836D29B", 37, build_brush_command, condition_rule_state}}, // Build Brush
    {73, {"7AE420A9-F452-430C-BA54-65B6FBAD2DB1", 651, brush_lab_command, condition_rule_state}}, // Brush Lab
    {74, {"42A2018A-03A8-4C86-8E9D-BA79F56C18C8", kNoNamedCommand, flip_tool_key_mode_command}},
    {148,
     {"C4D78CC4-D34B-4A28-B9D9-AB26C033BE00", 522, auto_build_brush_command,
      condition_rule_state}}, // Toggle Auto Build Brush
    {149,
     {"D6671EDB-8F00-48E2-8A3C-76972C212410", 46, capture_brush_command,
      condition_rule_state}},                                                 // Capture Brush
    {150, {"6E7F1AA1-11B1-46B4-B9C4-A16B5C8A2280", 282, save_brush_command}}, // Save Brush
    {151,
     {"4F609004-37B6-40E4-8CD8-38A85D0C8121", 161, import_brush_library_command}}, // Import Brush Library
    {185,
     {"C896B568-789B-4137-87EE-A1F93EF33EDB", 101, delete_variant_handler,
      delete_variant_state}},                                                  // Delete Variant
    {186, {"CA919721-0D67-42E7-A008-35C19B6C89B8", 83, copy_variant_command}}, // Copy Variant
    {187,
     {"9CF8C2EE-9A53-4C35-9EBD-056CA04EF622", 265, record_stroke_command,
      condition_rule_state}}, // Record Stroke
    {189,
     {"757665F4-D1F3-4AA7-AF92-A74595A3D150", 26, auto_playback_handler,
      condition_rule_state}}, // Auto Playback
    {190,
     {"B6E84067-4848-4FDC-AECC-176BBFD7EDB2", 289, save_stroke_command, condition_rule_state}}, // Save Stroke
    {191,
     {"12C6D14A-5EAF-494F-A913-B2646ED4BF81", 598, use_stroke_data_command,
      condition_rule_state}},                                                  // Toggle Use Stroke Data
    {198, {"525FEAF1-AC39-45EE-9D73-4C454F08B466", 221, new_look_command}},    // New Look
    {243, {"5249919B-4554-463C-943F-3AA653907E1D", 738, quick_clone_command}}, // Apply Quick Clone
    {244, {"B66A0EDD-205C-4AD8-BA92-C86E47193847", 739, reset_underpainting_command}}, // Reset Underpainting
    {245, {"24584793-79DC-4F65-89B3-2B6960BE41CC", 740, apply_underpainting_command}}, // Apply Underpainting
    {356, {"1BD47FEE-A334-416D-8A1A-FC3DF18188EA", 61, clone_command, condition_rule_state}}, // Clone
    {357, {"A928E43E-C52E-40B4-AFBF-522A2327053B", 62, quick_clone_command, condition_rule_state}},
    {371,
     {"037CE626-91E0-46B2-BF19-250C46EAE946", 272,
      restore_default_variant_command}}, // Restore Default Variant
    {390,
     {"18B17A60-2C08-464B-9491-4499C0593C73", 226, open_looks_library_command}}, // Open Brush Looks Library
    {397, {"9FC7AF61-84D2-413B-9A4E-BC0329C94169", 225, open_brush_library_handler}}, // Open Brush Library
    {398,
     {"4EBAEEEF-641C-4CA6-BB31-E762CEA71C4C", 273,
      restore_all_default_variants_command}}, // Restore All Default Variants
    {439, {"6EEFA212-DD7E-45CF-BC0F-9DCF509B63C3", kNoNamedCommand, brush_size_up_command}},
    {440, {"140366CF-F2A4-449B-AC61-F82EDB312D4E", kNoNamedCommand, brush_size_down_command}},
    {441, {"26C0FD20-852D-46BA-8F38-B7334164F1E5", kNoNamedCommand, opacity_preset_command<10>}},
    {442, {"A9F8213E-837C-4A42-AA89-D1FAB5858547", kNoNamedCommand, opacity_preset_command<20>}},
    {443, {"B82F8FAF-C17F-4894-8633-5E93BE71FBCC", kNoNamedCommand, opacity_preset_command<30>}},
    {444, {"0F8EE198-91C2-41B0-ABCD-631027669366", kNoNamedCommand, opacity_preset_command<40>}},
    {445, {"EBD31EB7-47F4-42B9-8DF2-082523D52D26", kNoNamedCommand, opacity_preset_command<50>}},
    {446, {"0EA965BF-E605-434E-8926-19F611548E18", kNoNamedCommand, opacity_preset_command<60>}},
    {447, {"81A2030C-BBB1-479E-8639-EBBD24AEA6FB", kNoNamedCommand, opacity_preset_command<70>}},
    {448, {"27FE1E31-11F1-4151-B22D-B39EAAEC0E95", kNoNamedCommand, opacity_preset_command<80>}},
    {449, {"9EAE440B-FBAF-486A-9527-B51540E98866", kNoNamedCommand, opacity_preset_command<90>}},
    {450, {"AF83BC5C-B9EF-4B33-B4BF-432CD2C32BF4", kNoNamedCommand, opacity_preset_command<100>}},
    {451,
     {"24C57220-1CAA-4994-AFB2-A280586257D8", 42, lab_background_command<42>,
      brush_lab_background_state}}, // Canvas None
    {452,
     {"A9761D75-7591-40B3-9B07-C4DB96FA89EE", 41, lab_background_command<41>,
      brush_lab_background_state}}, // Canvas Color
    {453,
     {"F7ACECC2-C0D8-4A0D-9B03-09E87951851F", 40, lab_background_command<40>,
      brush_lab_background_state}}, // Canvas Checkered Box
    {454,
     {"42EDF77A-213A-478B-8363-D70F6652B2A4", 43, lab_background_command<43>,
      brush_lab_background_state}},                                                  // Canvas Pattern
    {455, {"CEFCE7D9-6067-4C1B-87EB-FB8D83AA61D9", 44, lab_background_command<44>}}, // Canvas Select Color
    {456,
     {"6B5ED643-605E-4F1A-9ED5-AEA318B7DBFC", 683, lab_background_document_command,
      brush_lab_background_state}}, // Set BrushLab Background Image
    {464,
     {"A93F9016-99AC-4683-9DAE-52C30BA23E64", kNoNamedCommand, open_clone_source_command,
      condition_rule_state}},
    {480, {"F949DF1F-AB79-4912-8104-F84D4F0D8905", 729, cloner_hard_edge_command}}, // Cloner Hard Edge
    {481, {"60446822-CF55-463B-9F5D-EBCEC7D1D5A9", 730, cloner_soft_edge_command}}, // Cloner Soft Edge
    {11, {"5FC5446C-F0C7-4E98-A91F-FB4AE52A1998", 123, do_nothing_command}},        // Edit Grad
    {12,
     {"18AC0326-CF82-47BB-801F-C76938EFD828", 10, do_nothing_command, condition_rule_state}}, // Adjust Colors
    {13,
     {"258DB03B-E285-4BB5-9AF8-ABBFAB39E0FD", 13, do_nothing_command,
      condition_rule_state}}, // Adjust Selected Colors
    {15,
     {"BDE23BF2-2232-48E1-91AA-6F0F8EA4849A", 71, do_nothing_command,
      condition_rule_state}}, // Commit Transform
    {16,
     {"B364BEC8-78A6-423D-B3D9-E276CF981ACF", 184, do_nothing_command,
      condition_rule_state}}, // Load Selection
    {19,
     {"7687D90A-B29D-45C8-8E6D-0DB91F1B899A", 84, do_nothing_command,
      condition_rule_state}}, // Correct Colors
    {20, {"A739E85A-38CC-466F-B21B-D21F18115D09", kNoNamedCommand, do_nothing_command}},
    {21, {"2513CDF2-85C2-41E4-A750-244EB0C6EA63", 24, do_nothing_command, condition_rule_state}}, // Auto Mask
    {25,
     {"D48B73F0-1091-4AFC-8F7C-733756207A95", 585, do_nothing_command,
      condition_rule_state}}, // Toggle Shape Marquee
    {26,
     {"7E5D27F4-2AE8-4785-884C-E752F4EDF260", 5, do_nothing_command,
      condition_rule_state}}, // Add Current Color To Color Set
    {27,
     {"FB5C6F4E-B74A-46C3-B395-330CAF64B9F0", 58, do_nothing_command, condition_rule_state}}, // Clear Mask
    {29,
     {"86409475-6707-4307-B69D-F9263ADF06B8", 698, do_nothing_command,
      condition_rule_state}}, // Paste In Place
    {40,
     {"E2754388-5FF2-4346-8889-81826425EBCB", 588, toggle_snap_to_guides_command,
      condition_rule_state}}, // Toggle Snap To Guides
    {42, {"FFD673D2-3CF9-4727-ACF7-EA012D9BDB75", kNoNamedCommand, do_nothing_command}},
    {48, {"533214C7-34FA-486B-B8A6-18E0ED0A3849", kNoNamedCommand, do_nothing_command}},
    {50, {"613A6C9F-0211-4388-8017-97D8142ED6AD", kNoNamedCommand, do_nothing_command}},
    {51,
     {"0A716E37-5A74-4588-965A-6FF1463196C6", 177, do_nothing_command,
      condition_rule_state}}, // Join Endpoints
    {55, {"C2532A6F-E190-4E01-A20C-C1E4AE93C2AA", kNoNamedCommand, do_nothing_command}},
    {56, {"25B16E0D-91C6-4C58-814A-7BBE9C59BDF6", kNoNamedCommand, do_nothing_command}},
    {58, {"6E7B6CAA-294D-4443-8A2B-1462636B1976", kNoNamedCommand, do_nothing_command}},
    {59, {"A02DC1B1-95C5-4445-AB58-88458C8F8BCF", kNoNamedCommand, do_nothing_command}},
    {65, {"8D118DF9-5C19-41BB-9C87-4FB040EC865D", kNoNamedCommand, do_nothing_command}},
    {66, {"AA73C089-6B79-47EF-9B77-052403436905", kNoNamedCommand, do_nothing_command}},
    {68, {"9CFE1992-089A-4139-A1E1-6B3CAA4938EE", kNoNamedCommand, do_nothing_command}},
    {69, {"ADD25F39-5460-420E-9E26-67A0F0807053", kNoNamedCommand, do_nothing_command}},
    {70, {"64FA763F-DDC4-4850-A0DE-1E22CF83C379", kNoNamedCommand, do_nothing_command}},
    {82,
     {"9B5DE4D3-5DD1-4606-AE84-8A8FC74B7929", 121, do_nothing_command,
      condition_rule_state}},                                                // Duplicate Shape
    {89, {"D35E4245-E6B2-40C2-97FF-221824D17A53", 183, do_nothing_command}}, // Load Nozzle
    {90, {"7C170287-BEE9-42D4-8276-3925FF383341", 213, do_nothing_command, condition_rule_state}}, // Negative
    {102, {"C06C1168-F6DD-4327-9B70-3FF3E91F5949", 291, save_variant_command}}, // Save Variant
    {104, {"9BF1B876-DD67-48F2-9B90-669C62B423DE", 462, do_nothing_command}},   // Set Shape Attributes
    {106,
     {"A97BC781-715E-4181-AAE7-6ADBA93767B8", 558, toggle_guides_command,
      condition_rule_state}}, // Toggle Guides
    {107,
     {"DBD466CB-72A8-4936-AC04-51CC3C5B86AF", 580, toggle_rulers_command,
      condition_rule_state}}, // Toggle Rulers
    {109,
     {"B685F302-D6E5-46B7-8F8E-3BB3517FEEC9", 583, do_nothing_command,
      condition_rule_state}}, // Toggle Selection Marquee
    {111,
     {"E8B6FDF5-C62A-435B-A963-4EF420824EBE", 654, do_nothing_command, palette_toggle_state}}, // Toggle Mixer
    {112,
     {"CBC57CA6-CC7F-485E-8496-BFBBA52C3AD0", 655, do_nothing_command,
      palette_toggle_state}}, // Toggle Swatches
    {116,
     {"3CF6DC84-0F59-4E08-BD29-5ED36439090C", 660, do_nothing_command,
      palette_toggle_state}}, // Toggle Channels
    {117,
     {"640C5FD5-C7A4-4FFE-9A2E-86C6264F398D", 661, toggle_info_command, palette_toggle_state}}, // Toggle Info
    {118,
     {"05EE7648-E010-4563-BEF0-DAE9A5933DA8", 663, do_nothing_command,
      palette_toggle_state}}, // Toggle Gradients
    {119,
     {"F0DCC77C-5833-473A-BD0F-8AB12545918E", 664, do_nothing_command,
      palette_toggle_state}}, // Toggle Patterns
    {120,
     {"150448EC-9B3B-4DDC-A223-1E56322CDD6B", 668, do_nothing_command, palette_toggle_state}}, // Toggle Text
    {122,
     {"1E8CA19B-233D-40A5-9152-0E62EA0148D7", 28, do_nothing_command,
      condition_rule_state}}, // Average Points
    {123,
     {"AC3E4351-5515-4EEC-9AAB-B2BCAE16EC05", 185, do_nothing_command,
      condition_rule_state}}, // Make Compound
    {124,
     {"E5C02C80-133D-4AC3-8ED9-2BFF17007760", 267, do_nothing_command,
      condition_rule_state}},                                                 // Release Compound
    {125, {"E0F3D5BA-13E3-4F27-B4D3-35FCB00A8110", 385, do_nothing_command}}, // Set Duplicate Transform
    {126,
     {"8E3E4976-A4B2-4488-8B90-038A9D5879D6", 78, do_nothing_command,
      condition_rule_state}}, // Convert To Floater
    {127,
     {"3E9E22A3-789D-475F-9869-C208C4F99DE3", 79, do_nothing_command,
      condition_rule_state}}, // Convert To Selection
    {128, {"D04A030C-7FAF-4643-B96B-DBE2632B5181", 29, do_nothing_command, condition_rule_state}}, // Blend
    {134, {"4B918058-DBF7-4B4B-AAD7-A24885DEBB32", 240, do_nothing_command}}, // Paper Mover
    {138,
     {"C0D468EC-E1D4-4CB5-875B-F87CD76BF1BB", 284, do_nothing_command, condition_rule_state}}, // Save Grad
    {139, {"8BD39449-BADA-46A1-9E59-8BAE4928E504", 148, do_nothing_command}},                  // Grad Mover
    {141,
     {"9796A320-FFCF-4796-901C-D18DBFB471DE", 628, toggle_perspective_grid_command,
      condition_rule_state}},                                                 // Toggle Perspective Grid
    {146, {"8C1665FF-6009-4A7F-B04C-EFD9B2646C34", 615, do_nothing_command}}, // Weave Mover
    {152,
     {"BAD037C3-C3FF-47CB-BF10-5B53D13A60F6", 617, do_nothing_command, condition_rule_state}}, // Wet Paint
    {153,
     {"AB481F50-6F56-4C7F-A7AF-DC351854F69C", 220, new_liquid_ink_layer_command,
      condition_rule_state}}, // New Liquid Ink Layer
    {159,
     {"1DFE8734-E940-4A9A-8543-C0252A06DDD5", 114, do_nothing_command,
      condition_rule_state}}, // Drop All Floaters
    {161,
     {"56296200-063E-4221-A774-3733EB0056C6", 556, do_nothing_command,
      condition_rule_state}}, // Toggle Floater Lock
    {162,
     {"A90A07B9-74E1-41F6-B2C9-1E43C01BD0BA", 115, do_nothing_command,
      condition_rule_state}}, // Drop Floater With Mask
    {163,
     {"588821F3-395F-4131-B160-61EE49DB8132", 140, do_nothing_command,
      condition_rule_state}}, // Floater Attributes
    {167,
     {"48AC9AD3-828A-4D12-BD6C-333B6335D96A", 179, do_nothing_command,
      condition_rule_state}}, // Lift Canvas To Watercolor Layer
    {168,
     {"48D78363-DCA3-4284-BA39-E425619BA228", 616, do_nothing_command,
      condition_rule_state}}, // Wet Entire Watercolor Layer
    {169,
     {"A6925A65-529F-4D6F-AE8C-71AFC8D25E31", 118, do_nothing_command,
      condition_rule_state}}, // Dry Watercolor Layer
    {170,
     {"70C2A3A4-8409-450E-8F9D-16378CC81CE4", 719, do_nothing_command,
      condition_rule_state}},                                                 // Diffuse Digital Watercolor
    {183, {"C7C278EB-E465-442F-94A1-7CF8C7C8EFF3", 294, do_nothing_command}}, // Script Mover
    {184, {"FEFC9871-51DF-4C34-8F0A-6C7B48C7E265", 283, do_nothing_command}}, // Save Built Variant
    {188,
     {"39FC8789-9770-4389-A90B-F978F35765DE", 576, do_nothing_command,
      condition_rule_state}}, // Toggle Playback Stroke
    {192,
     {"6490C16E-DD63-4A4A-B33C-50AE649980A0", 587, do_nothing_command,
      condition_rule_state}}, // Toggle Snap To Grid
    {193,
     {"9D116525-7089-4F63-B619-7B8B4D2C21E6", 149, grid_options_command,
      condition_rule_state}}, // Grid Options
    {194,
     {"FDD44DF4-864B-4516-A8FA-41277CFF91D9", 589, toggle_snap_to_rulers_command,
      condition_rule_state}}, // Toggle Snap To Rulers
    {195,
     {"5B033EC0-15C9-4D89-B168-083710776168", 278, ruler_options_command,
      condition_rule_state}}, // Ruler Options
    {196,
     {"6128D73F-35A5-4794-B70D-ADE415909AC4", 520, toggle_annotations_command,
      condition_rule_state}}, // Toggle Annotations
    {197, {"D41377A7-AA52-48A3-9B1E-48E81DBC9C74", 16, do_nothing_command, condition_rule_state}}, // Annotate
    {199, {"BF8879AF-57C6-4D2E-9525-70326AD0FF68", 34, do_nothing_command}}, // Brush Look Mover
    {202,
     {"8EE151E3-99F1-4410-ACCD-5046B2DB64E6", 145, do_nothing_command, condition_rule_state}}, // Get Info
    {203,
     {"948637D7-125E-48C3-9705-3244D8B138C5", 618, do_nothing_command,
      condition_rule_state}}, // Widen Selection
    {204,
     {"9EDCF4A7-4D63-4DEF-B52B-7B78611DBB98", 73, do_nothing_command,
      condition_rule_state}}, // Contract Selection
    {205,
     {"026BD052-06D5-422B-A415-E5C7CBBAABAF", 507, do_nothing_command,
      condition_rule_state}}, // Smooth Selection
    {206,
     {"624CA561-8DB2-4E50-A5D0-8FD0AAE939E3", 31, do_nothing_command,
      condition_rule_state}}, // Border Selection
    {212,
     {"B0EF4D3D-E932-4ACB-AB09-7F3C96D79F52", 142, do_nothing_command, function_keys_state}}, // Function Keys
    {213, {"3E0F1AD3-1C4E-423A-BB09-7F135759EEAC", 643, do_nothing_command}},                 // Save Prefs
    {214, {"011D95FE-200F-4F6C-B0B0-5AC337648804", 645, do_nothing_command}}, // Palettes Prefs
    {216, {"BC490DD9-BE63-4585-B13C-A3177EA2889B", 619, do_nothing_command}}, // Windows Prefs
    {217, {"3D9FCCC2-C219-4E17-8529-27C9699B607E", 609, do_nothing_command}}, // Undo Prefs
    {218, {"034597F5-B441-4952-80C9-332079FC425F", 497, do_nothing_command}}, // Shapes Prefs
    {219, {"B0EC84FD-6413-425C-BC6F-C6F9D100FB9A", 168, do_nothing_command}}, // Internet Prefs
    {220,
     {"FB78D72D-3EF9-486B-A31F-8C6C3B1953FC", 119, do_nothing_command,
      condition_rule_state}}, // Duplicate Layer
    {221,
     {"CCDACDB8-53E5-4228-9A9D-8A955F3E38DC", 206, do_nothing_command,
      condition_rule_state}}, // Move Floater To Back
    {222,
     {"B9230A9D-8A19-4613-AF7C-9E62813A7E73", 207, do_nothing_command,
      condition_rule_state}}, // Move Floater To Front
    {223,
     {"0699C5E0-420D-4F9C-AB29-37B6660BC8EE", 204, do_nothing_command,
      condition_rule_state}}, // Move Floater Back One Layer
    {224,
     {"A456FC53-C035-403C-8113-03028A53E567", 205, do_nothing_command,
      condition_rule_state}}, // Move Floater Forwards One Layer
    {225,
     {"CD40C0EC-86DD-4C83-B92C-3E98E9347100", 684, do_nothing_command,
      condition_rule_state}}, // Layer Mask New
    {226,
     {"27A5A513-6B32-4737-B6AC-6D2B67675301", 685, do_nothing_command,
      condition_rule_state}}, // Layer Mask New From Transparency
    {227,
     {"6FD819AA-6D03-41BC-8CAC-CBF687E35C51", 686, do_nothing_command,
      condition_rule_state}}, // Layer Mask Enable
    {228,
     {"22B9E659-FF59-4744-BA2B-5385AF17CDEA", 687, do_nothing_command,
      condition_rule_state}}, // Layer Mask Apply
    {229,
     {"2E029D22-AB4D-4ACC-ABE2-73D2065B5318", 688, do_nothing_command,
      condition_rule_state}}, // Layer Mask Delete
    {232, {"34AD31F9-3D51-44E3-B618-CD5424031EEA", 107, do_nothing_command, condition_rule_state}}, // Distort
    {235,
     {"E40C8CBF-730B-4D24-B13D-EA0B3C0CBF1B", 141, do_nothing_command,
      condition_rule_state}}, // Free Transform
    {236,
     {"3D45D4D7-664D-4B3F-ADB4-B2F0276AB5CC", 484, do_nothing_command,
      condition_rule_state}}, // Set Transform
    {237,
     {"8941315E-55D5-4D85-A88F-34E4DE28F1B4", 256, do_nothing_command, condition_rule_state}}, // Posterize
    {238,
     {"16614035-69A6-4C5B-9666-331C8A218E1B", 613, do_nothing_command,
      condition_rule_state}}, // Video Legal Colors
    {239,
     {"3CF56320-417E-4B87-92A1-09CAE3BC1D43", 257, do_nothing_command,
      condition_rule_state}}, // Posterize Using Color Set
    {241,
     {"EA4C5EC1-4356-40C3-926D-E501C44D691A", 20, do_nothing_command, condition_rule_state}}, // Apply Screen
    {246,
     {"1D566214-E558-40E3-876E-97F984BCC1D2", 68, do_nothing_command, condition_rule_state}}, // Color Overlay
    {247,
     {"2A2E7E76-DA19-494B-B63F-E7599C652AEF", 122, do_nothing_command,
      condition_rule_state}}, // Dye Concentration
    {249,
     {"FA660904-FB00-4168-AABF-24EC68240E14", 159, do_nothing_command, condition_rule_state}}, // Image Warp
    {251,
     {"C95884E1-1A4C-4FC2-A0F5-1AAB4F993AD6", 262, do_nothing_command, condition_rule_state}}, // Quick Warp
    {253,
     {"D3F12569-D6C2-4207-98F5-44DE05FACEAA", 108, do_nothing_command, condition_rule_state}}, // Distress
    {254,
     {"F672E4BA-3ACA-4122-8375-94EF0CBDCE74", 509, do_nothing_command, condition_rule_state}}, // Spot Color
    {256,
     {"41F6A3F6-2145-42D4-9B12-B32583F61A2B", 39, do_nothing_command,
      condition_rule_state}}, // Camera Motion Blur
    {257,
     {"0CB1F151-744E-4CCA-8B4E-D2ABA0964B4B", 102, do_nothing_command,
      condition_rule_state}}, // Depth Of Field
    {258,
     {"883F49BD-9EFA-4940-AFDE-99ADC30CFAD7", 147, do_nothing_command,
      condition_rule_state}}, // Glass Distortion
    {259,
     {"0673C6DB-34CD-4B08-8E22-17F9AA76D234", 203, do_nothing_command, condition_rule_state}}, // Motion Blur
    {262,
     {"0DD61C94-3C8E-486E-9AAF-7AA2361EA057", 516, do_nothing_command, condition_rule_state}}, // Super Soften
    {263,
     {"A5ED8823-E8B7-40CE-BFAD-2C025A581A04", 621, do_nothing_command, condition_rule_state}}, // Zoom Blur
    {264,
     {"D64024DA-2885-4DA7-9CCC-2668EEEBAF07", 19, do_nothing_command,
      condition_rule_state}}, // Apply Marbling
    {266, {"F7424B00-2532-44E9-AEC1-DC789611FB89", 30, do_nothing_command, condition_rule_state}}, // Blobs
    {267,
     {"066599AC-3201-4A63-8891-2E42A8DA7B28", 87, do_nothing_command, condition_rule_state}}, // Custom Tile
    {268,
     {"48B89F2A-EBE0-418A-9CD1-85681FCA1875", 150, do_nothing_command, condition_rule_state}}, // Grid Paper
    {269, {"C11C4E32-0B0D-47E2-A1A2-D7C89FED8A0B", 153, do_nothing_command, condition_rule_state}}, // Growth
    {270,
     {"40CD4608-15FC-4F8B-A0B7-1C4C0F2C0435", 158, do_nothing_command, condition_rule_state}}, // Highpass
    {271, {"65E49C58-AD24-43F9-9C7E-DFDB8B9C86EF", 198, do_nothing_command, condition_rule_state}}, // Maze
    {272,
     {"ED4D3D34-74CC-47B7-99F6-DA6BEBCB8EBF", 247, do_nothing_command,
      condition_rule_state}}, // Place Elements
    {273,
     {"5BAD48D3-17C0-4E2F-AA12-2A8FC71E4DCB", 255, do_nothing_command, condition_rule_state}}, // Pop Art Fill
    {274,
     {"D8C12F5E-AFF9-4C71-BD22-638D5B51ED34", 85, do_nothing_command,
      condition_rule_state}}, // Create Drop Shadow
    {275, {"2A2456BD-7428-40D1-92DC-8D8FD6602F6C", 14, do_nothing_command, condition_rule_state}}, // Align
    {277,
     {"B154A77A-E2FD-426A-A0DD-6C76560433EC", 190, do_nothing_command, condition_rule_state}}, // Make Mosaic
    {278,
     {"517A9A05-6D52-44DD-B062-B08F049C5D3C", 196, do_nothing_command,
      condition_rule_state}}, // Make Tesselation
    {279,
     {"8808EDE2-48A1-4410-BC6B-2B0FFF78F4F2", 160, do_nothing_command,
      condition_rule_state}}, // Impasto Lighting
    {280,
     {"B8ED089B-590E-4242-8C6A-70559008F3BA", 57, do_nothing_command, condition_rule_state}}, // Clear Impasto
    {283,
     {"6112FF0A-C739-4F44-8E40-034AD6F51781", 237, do_nothing_command,
      condition_rule_state}}, // Output Preview Options
    {285,
     {"D67BAC80-6878-47DC-8074-CCFD9C94DEDC", 514, do_nothing_command,
      condition_rule_state}}, // Stroke Selection
    {287,
     {"ECF3A052-0306-4D0A-B526-1B23395DD203", 25, do_nothing_command, condition_rule_state}}, // Auto Select
    {288,
     {"92F1D01E-670C-4BEC-B7B7-7AB22CCC160F", 69, do_nothing_command, condition_rule_state}}, // Color Select
    {289,
     {"12DC7530-EE95-4662-8704-EA183201F596", 74, do_nothing_command,
      condition_rule_state}}, // Convert Selection to Path
    {290,
     {"67D8E344-29C0-4DE7-9218-4C21CCD00C88", 75, do_nothing_command,
      condition_rule_state}}, // Convert Selection to Shape
    {291,
     {"88CF0C86-E91D-4273-AEBA-7092F647FF5B", 288, do_nothing_command,
      condition_rule_state}},                                                 // Save Selection
    {307, {"D5B7494D-1695-4DFE-9C5C-F7A13843798A", 224, do_nothing_command}}, // Nozzle Mover
    {314, {"15A5C6C7-7BBC-42A0-80B7-77E07984C5D2", 245, do_nothing_command}}, // Pattern Mover
    {316,
     {"BBD0E6B2-CBCA-4317-B3CA-DDBD7C8D6078", 6, do_nothing_command, condition_rule_state}}, // Add Frames
    {317,
     {"007980E0-547B-4BCB-9F43-4A6EE52C7F72", 99, do_nothing_command, condition_rule_state}}, // Delete Frames
    {318,
     {"26B5CBDC-7556-443B-B2A4-3868ADEC7050", 127, do_nothing_command, condition_rule_state}}, // Erase Frames
    {319,
     {"0CA72C19-EF7F-4B55-977F-5F12F569554D", 146, do_nothing_command, condition_rule_state}}, // Go To Frame
    {320,
     {"5EBF11CC-B6A4-4CF4-9644-0B873E809629", 528, do_nothing_command,
      condition_rule_state}}, // Toggle Clear New Frames
    {321,
     {"80EC589D-CF1D-4A70-AD5E-5DD78C7B87B8", 166, do_nothing_command, condition_rule_state}}, // Insert Movie
    {322,
     {"FF9BA0CE-6876-4EF6-B2F1-397B429965F4", 21, do_nothing_command,
      condition_rule_state}}, // Apply Script To Movie
    {323,
     {"AEF9A21D-223D-49C0-9E91-DAECE255E6D8", 17, do_nothing_command,
      condition_rule_state}}, // Apply Brush Stroke To Movie
    {324,
     {"22C9AAF7-D803-46CA-8F72-A229FDD3B482", 409, do_nothing_command,
      condition_rule_state}}, // Set Grain Position
    {325,
     {"CC954C26-ADCF-4FCB-A895-6415572CA20D", 427, do_nothing_command,
      condition_rule_state}}, // Set Movie Clone Source
    {329,
     {"04DEDB89-9E41-425C-BBBE-C85359136802", 656, do_nothing_command,
      palette_toggle_state}}, // Toggle Color Info
    {332,
     {"F790EDF5-FE16-4875-9D9A-D073C314C358", kNoNamedCommand, brush_controls_page_command<0>,
      palette_toggle_state}}, // Brush Controls
    {333,
     {"514F9EDF-9C8C-47D2-A527-ABF118C67E6E", kNoNamedCommand, brush_controls_page_command<1>,
      palette_toggle_state}}, // General
    {334,
     {"B11D676F-FFA1-4FA2-9FDB-57170D143ABE", kNoNamedCommand, brush_controls_page_command<2>,
      palette_toggle_state}}, // Size
    {335,
     {"D23CDFB3-1C9F-4F91-AC50-1B745A0578E3", kNoNamedCommand, brush_controls_page_command<3>,
      palette_toggle_state}}, // Spacing
    {336,
     {"68ED70A3-6E48-45B1-95C6-5988E2F0986A", kNoNamedCommand, brush_controls_page_command<4>,
      palette_toggle_state}}, // Angle
    {337,
     {"053E09F6-F709-416D-9304-A38E72A7D940", kNoNamedCommand, brush_controls_page_command<7>,
      palette_toggle_state}}, // Bristle
    {338,
     {"CF1D0FDC-8862-4573-825C-8B9AC1C97D80", kNoNamedCommand, brush_controls_page_command<9>,
      palette_toggle_state}}, // Well
    {339,
     {"12D18BA0-741B-4479-B18A-DEB347540D67", kNoNamedCommand, brush_controls_page_command<8>,
      palette_toggle_state}}, // Rake
    {340,
     {"C40E892C-3E78-4E75-988A-663911BDD721", kNoNamedCommand, brush_controls_page_command<14>,
      palette_toggle_state}}, // Random: the jitter page
    {341,
     {"3956EB9F-758D-48B5-8FDB-C5BCD50BACBE", kNoNamedCommand, brush_controls_page_command<13>,
      palette_toggle_state}}, // Mouse
    {342,
     {"7F7A9995-AF0E-4756-99A1-CD5B1F71081D", kNoNamedCommand, brush_controls_page_command<15>,
      palette_toggle_state}}, // Cloning
    {343,
     {"250909D9-89C5-4FCC-A229-06A5E4682A97", kNoNamedCommand, brush_controls_page_command<6>,
      palette_toggle_state}}, // Impasto
    {344,
     {"8B5FAEC5-326D-4F64-B931-603002D65676", kNoNamedCommand, brush_controls_page_command<12>,
      palette_toggle_state}}, // Water
    {345,
     {"A5B77490-F98E-4EF3-B6C8-A87CA92972B7", kNoNamedCommand, brush_controls_page_command<10>,
      palette_toggle_state}}, // Liquid Ink
    {346,
     {"B90DA318-C9B6-4E50-918A-58330FB22A5C", kNoNamedCommand, brush_controls_page_command<11>,
      palette_toggle_state}}, // Artists' Oils
    {347,
     {"30D3C7D5-4853-49B0-AB02-901500A9DD37", 657, do_nothing_command,
      palette_toggle_state}}, // Toggle Color Variability
    {348,
     {"9A126AA1-5AE6-4C99-BE9F-1CAA78A78763", 658, do_nothing_command,
      palette_toggle_state}}, // Toggle Color Expression
    {349,
     {"4F528AAE-71FC-48BB-9705-0C49D2DCB32C", 662, do_nothing_command,
      palette_toggle_state}}, // Toggle Papers
    {350,
     {"E62E79F9-B874-4E02-B987-C889CBA556F2", 665, do_nothing_command,
      palette_toggle_state}}, // Toggle Weaves
    {351,
     {"50135EBD-9F40-4860-86E7-36009BC0580A", 666, do_nothing_command,
      palette_toggle_state}}, // Toggle Image Portfolio
    {352,
     {"1DAA8586-DB4D-4113-A7C6-7EC9E2ADAF4D", 667, do_nothing_command,
      palette_toggle_state}}, // Toggle Selection Portfolio
    {353,
     {"398A5E2F-704E-4B4C-B5E4-0FD9AAFA9909", 669, toggle_scripts_card_command,
      palette_toggle_state}}, // Toggle Scripts
    {354,
     {"7773C078-C0A8-44CF-A175-18A9E71C5FD6", 652, do_nothing_command,
      palette_toggle_state}},                                                 // Toggle Tracker Palette
    {360, {"8BDF1746-FFF6-49F0-8880-63CDC83C9055", 619, do_nothing_command}}, // Windows Prefs
    {361, {"DE35A149-CE7F-47AF-A951-E54DB2BE1EAE", 86, do_nothing_command}},  // Custom Palette Organizer
    {363, {"FF713CC4-FC58-4e00-9E36-4BAC1777E859", 287, do_nothing_command}}, // Save Palette Layout
    {364, {"64BBB0A9-C3BD-4003-99E1-C67AABF0CABB", 268, do_nothing_command}}, // Remove Palette Layout
    {367, {"D1BC2B75-2410-4626-BDF6-E38C40272A0D", 244, do_nothing_command}}, // Path Mover
    {369,
     {"9DE110ED-46FA-4A6F-A379-1A8EE4EB4BF2", 559, do_nothing_command,
      condition_rule_state}}, // Toggle HSV RGB Square
    {370, {"3F1FB8E6-A69B-404B-933C-775512427260", 264, do_nothing_command, condition_rule_state}},
    {373, {"536CF52B-E0CC-4D9F-B05D-8A0862CD7C67", 139, do_nothing_command}}, // Floater Mover
    {375, {"24FD980F-E6CA-46BB-A800-9E53DB04BB15", 604, do_nothing_command}}, // Tracker Clear Selected
    {376, {"F83BEB72-9599-4074-B18E-1D53DF793BA5", 603, do_nothing_command}}, // Tracker Clear All
    {377, {"2B6255FC-FE6D-4BC7-B5E5-ACB87CB9A4E4", 605, do_nothing_command}}, // Tracker Save Variant
    {378,
     {"B40B2702-0E24-4251-AD79-3644559FA660", 217,
      do_nothing_command}}, // New Color Set / New Empty Swatch Set
    {379,
     {"3F5352B7-0CF5-4141-85CF-19A9C9F23374", 187, do_nothing_command,
      condition_rule_state}}, // New Swatch Set from Image / Make Image Color Set
    {380,
     {"448EB668-C567-4185-9AA6-DA86B9939C6C", 188, do_nothing_command,
      condition_rule_state}}, // New Swatch Set from Layer / Make Layer Color Set
    {381,
     {"E9C2395D-A949-40D9-8035-53D6C75F243F", 195, do_nothing_command,
      float_selection_state}}, // New Swatch Set from Selection / Make Selection Color Set
    {386, {"6D0C3D6A-D99A-4B2B-852B-D04E2C2B6DE5", 714, do_nothing_command}}, // Launch Gradients
    {387, {"D11CE8CE-712E-4F4F-9DB3-EA99B9047D50", 715, do_nothing_command}}, // Launch Papers
    {388, {"5DFF8DCC-AB8D-4D25-9D69-85B959EF5AF1", 716, do_nothing_command}}, // Launch Patterns
    {389, {"D6048084-54F1-4482-8C56-641F2866F3ED", 717, do_nothing_command}}, // Launch Weaves
    {422,
     {"4B571972-8F23-4958-B009-33A7BD21286F", 529, do_nothing_command,
      condition_rule_state}}, // Toggle Color Info HSV
    {424,
     {"7C097C80-A248-42ED-A84E-EEDBB36E207B", 647, do_nothing_command,
      condition_rule_state}}, // Selection List Mode
    {425,
     {"B6B98AD4-A3D4-49F0-8606-FFEE218600F4", 648, do_nothing_command,
      condition_rule_state}}, // Selection Thumb Mode
    {426,
     {"92BE8D6E-3AA5-49BB-8123-89B1880827E7", 649, do_nothing_command,
      condition_rule_state}}, // Image List Mode
    {427,
     {"BDDB72DD-3ED8-4DF0-A224-24365A1CD3E8", 650, do_nothing_command,
      condition_rule_state}}, // Image Thumb Mode
    {428,
     {"571662E0-6656-42A2-B7BB-B5B8771790BF", 711, do_nothing_command,
      tracker_mode_state}}, // Tracker List Mode
    {429,
     {"7604E724-B2F9-484D-83F6-93AB9153F50C", 713, do_nothing_command,
      tracker_mode_state}}, // Tracker Thumb Mode
    {430,
     {"A9D5709B-7E45-408D-BAEF-5A3C84253CB6", 712, do_nothing_command,
      tracker_mode_state}}, // Tracker Stroke Mode
    {431,
     {"24FD980F-E6CA-46BB-A800-9E53DB04BBE4", 726, do_nothing_command,
      condition_rule_state}}, // Tracker Lock Selected / Toggle Variant Lock
};

} // namespace

std::span<const catalogue_row> tool_brush_catalogue() {
    return kRows;
}
