/*
 * Connects other modules to the shell and to each other: one installer passes out function
 * pointers, and small functions and lambdas adapt a routine where it does not fit its hook
 * directly. The adapters read globals such as current_variant, current_canvas and g_grid when they
 * are called, so a later change of brush, canvas or grid needs no new installation. Where a module
 * already has a set of services, the installer copies the set, replaces some members and hands it
 * back, so the remaining members survive.
 */
#include "AppShell/shell_hooks.h"

#include <cstring>
#include <new>

#include "Base/pending_change.h"
#include "BrushControls/dab_method.h"
#include "Color/underpainting.h"
#include "Commands/selection_drawing.h"
#include "Commands/command_conditions.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/brush_lab_palette.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "SelectionOps/underpainting_services.h"

#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "AppShell/file_dialogs.h"
#include "AppShell/file_types.h"
#include "AppShell/network_dialogs.h"
#include "AppShell/floating_windows.h"
#include "AppShell/menu_choice.h"
#include "AppShell/mouse_down.h"
#include "AppShell/preferences.h"
#include "AppShell/shell_services.h"
#include "Base/menu_state.h"
#include "BrushLab/brush_lab_window.h"
#include "Brushes/look_library.h"
#include "Brushes/brush_variant.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/colour_formula_dialog.h"
#include "Color/colour_formula_engine.h"
#include "Color/color_set_scripts.h"
#include "Color/colour_swatches.h"
#include "Color/current_colors.h"
#include "Color/printable_colors.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/gradient_record.h"
#include "Libraries/gradient_script_commands.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_kinds.h"
#include "AppShell/resource_byte_order.h"
#include "FileFormats/gradient_editor.h"
#include "ColorManagement/separation_tables.h"
#include "Libraries/paper_commands.h"
#include "Libraries/library_choice_scripts.h"
#include "Libraries/paper_grain.h"
#include "Libraries/image_browser.h"
#include "Libraries/image_browser_entries.h"
#include "Libraries/paper_selector.h"
#include "Libraries/nozzle_library.h"
#include "Libraries/pattern_library.h"
#include "Commands/effect_catalogue.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_step.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "FileFormats/hueprose_preview_control.h"
#include "DocumentWindows/curve_drag.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/selection_adjuster.h"
#include "DocumentWindows/shape_point_tools.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/color_mask_command.h"
#include "EditOps/formula_document.h"
#include "EditOps/edit_ops_script_commands.h"
#include "EditOps/layer_transform.h"
#include "EditOps/rotation_state.h"
#include "EditOps/scale_dialog.h"
#include "EditOps/transform_commands.h"
#include "Effects/effects_script_commands.h"
#include "Effects/focus_effects.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/image_processor_command.h"
#include "Base/lighting_library_location.h"
#include "Effects/effect_startup.h"
#include "Effects/lighting_effect.h"
#include "Effects/text_tool_accessors.h"
#include "FileFormats/acquired_image.h"
#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/document_types.h"
#include "FileFormats/open_preview.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/psd_writer.h"
#include "FileFormats/rotation_routines.h"
#include "FileFormats/saved_sf_state.h"
#include "FileFormats/text_file_reader.h"
#include "Palettes/internet_prefs.h"
#include "WetMedia/script_library_refnum.h"
#include "Network/session_notices.h"
#include "CommandRegistry/menu_refresh.h"
#include "Network/session_lights.h"
#include "Network/network_commands.h"
#include "Network/session_messages.h"
#include "Network/session_chat_panel.h"
#include "Palettes/network_element_procs.h"
#include "Network/type_extension.h"
#include "Palettes/tool_selection.h"
#include "Palettes/custom_palette_commands.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "PixelPasses/float_field_pass_table.h"
#include "PixelPasses/image_processor_passes.h"
#include "PixelPasses/pixel_passes_script_commands.h"
#include "PixelPasses/row_passes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_platform.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/host_suites.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/plugin_layer_copies.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_from_event.h"
#include "Strokes/stroke_target.h"
#include "Scripts/script_registry.h"
#include "Scripts/session_script_library.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/selection_ops_script_commands.h"
#include "SelectionOps/shape_attribute_commands.h"
#include "SelectionOps/text_layer_conversion.h"
#include "SelectionOps/text_to_layers.h"
#include "Selections/canvas_selection.h"
#include "Selections/select_mask.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_colors.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_transform.h"
#include "Shapes/shape_tool_prefs.h"
#include "Strokes/autopaint_playback.h"
#include "Text/text_colors.h"
#include "Text/text_layer.h"
#include "Text/text_tool_commands.h"
#include "WetMedia/liquid_ink_layer.h"
#include "BrushControls/dab_method.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "WetMedia/mixer_file.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/mixer_pickup.h"
#include "WetMedia/water_color_commands.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"
#include "WetMedia/wet_layer_commit.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int kPrintResourcesItem = 2;

// The print resources file, opened read-only where the program keeps it; -1 before the contents manager
// knows its folders, or when the file cannot be opened (the contents item has told the user).
int16_t open_print_resources() {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents->IsInitialised()) return -1;
    Str255 name{};
    contents->GetItemName(name, kPrintResourcesItem, 0);
    // The reference number is asked for only after Open has returned noErr. The open file stays
    // with the contents manager, not with the caller, who ends its use through
    // close_print_resources.
    if (contents->printResources.Open(name, 0, 0) != noErr) return -1;
    return contents->printResources.GetRefNum();
}

// Closes the same printResources member that open_print_resources opens, so the caller does not
// have to pass the reference number back.
void close_print_resources() {
    ContentsManager::Instance()->printResources.Close();
}

// The save dialog of colour set files, starting where the last colour set was chosen.
bool ask_color_set_file(FSSpec* spec, ConstStringPtr prompt, ConstStringPtr default_name) {
    // The dialog gets the address of a local, so a type written there ends with this function; the
    // caller gets back the file spec and the yes or no answer. The same type is also passed by
    // value as the type to save.
    OSType type = four_cc("PCST");
    return ask_save_file(spec, &type, prompt, default_name, nullptr, nullptr, type,
                         SavedSFState::Instance().Slot(sf_slot_color_sets));
}

// The colour set entries carry the current brush's colour variability.
color_variability brush_color_variability() {
    return {current_variant.h_jitter, current_variant.s_jitter, current_variant.v_jitter};
}
// Stores all three jitters before the first redraw, so a control that draws from the variant shows
// its new value. The values are stored as given, without a range check, so the caller has to keep
// them in range.
void set_brush_color_variability(const color_variability& v) {
    current_variant.h_jitter = v.hue;
    current_variant.s_jitter = v.saturation;
    current_variant.v_jitter = v.value;
    for (int16_t e :
         {kElementColorVariabilityHue, kElementColorVariabilitySaturation, kElementColorVariabilityValue})
        redraw_element(e, false);
}

} // namespace

namespace {

// The underpainting's controls are off without a pixel target to restyle, or while another operation
// holds the document.
bool underpainting_controls_disabled() {
    // Conditions 0 and 3 must be nonzero and condition 17 must be zero. One failure settles the
    // answer, so the groups below are asked only when all three are met.
    if (command_condition(0) == 0 || command_condition(3) == 0 || command_condition(17) != 0) return true;
    for (int16_t group : {33, 25, 171, 40}) {
        // A group may have no opinion: kNoVerdict leaves the controls on just as 0 does, and any
        // other answer turns them off at once. Answers of 0, kNoVerdict, 0 and 1 for the four
        // groups disable the controls on the last one.
        const int16_t answer = command_condition(group);
        if (answer != kNoVerdict && answer != 0) return true;
    }
    return false;
}

// The watercolour passes read the current variant's settings.
water_color_settings variant_water_color_settings() {
    // The settings are returned by value, so a struct already handed out does not follow later
    // edits of the variant; a new call is needed to see them. A new setting has to be added to
    // this list as well, or it keeps its default here.
    const BrushVariant& v = current_variant;
    return {.wetness = v.wetness,
            .pickup = v.pickup,
            .dry_rate = v.dry_rate,
            .evaporation_threshold = v.evaporation_threshold,
            .diffusion_amount = v.diffusion_amount,
            .capillary_factor = v.capillary_factor,
            .grain_soak_in = v.grain_soak_in,
            .diffuse_direction = v.diffuse_direction,
            .diffuse_direction_amount = v.diffuse_direction_amount,
            .diffuse_accurate = v.diffuse_accurate,
            .delayed_diffuse = v.delayed_diffuse};
}

void install_underpainting_services() {
    // Works on a local copy of the picture services and replaces three members, so the others keep
    // what underpainting_picture_services gave them. The changes take effect through
    // set_underpainting_services; editing the copy after that call would change nothing.
    underpainting_services services = underpainting_picture_services();
    services.controls_disabled = underpainting_controls_disabled;
    // Just an answer of exactly 1 counts as an open document. This is stricter than the nonzero
    // test used for conditions 0 and 3 above.
    services.document_open = [] { return command_condition(2) == 1; };
    services.clear_focus = clear_palette_focus;
    set_underpainting_services(services);
    // The order of the two arguments carries the meaning: the routine that ends the underpainting
    // comes first, the one that cancels it second.
    set_pending_change_hooks(end_underpainting, cancel_underpainting);
}

// The mixer's file dialogs, each starting where the last of its kind was chosen.
bool ask_mixer_open(FSSpec* spec, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                    int16_t slot) {
    // The type starts as the first one offered, or as 0 when the list is null or the count is not
    // positive, so an absent or empty list is not read. The variable is local, and a type the
    // dialog writes to it is not passed on.
    OSType type = types && type_count > 0 ? types[0] : 0;
    return ask_open_file(spec, &type, prompt, type_count, types, nullptr, nullptr,
                         SavedSFState::Instance().Slot(slot));
}
bool ask_mixer_save(FSSpec* spec, ConstStringPtr prompt, ConstStringPtr default_name, OSType type,
                    int16_t slot) {
    // The type parameter is a copy, so a change made through its address stays here. The slot
    // number picks the remembered place, which lets the caller keep a separate starting folder for
    // each kind of mixer file.
    return ask_save_file(spec, &type, prompt, default_name, nullptr, nullptr, type,
                         SavedSFState::Instance().Slot(slot));
}

// The mixer pad's part of its palette window, drawn now.
void redraw_mixer_rect(palette_obj* element, const Rect& area) {
    // Draws nothing for a null element or for one that belongs to no palette, so the mixer can ask
    // for a redraw while its pad is not in a window. The area is passed on unchanged.
    if (element && element->palette) draw_palette_rect(element->palette, &area, 0);
}

// The mixer's colour set: the pad's colours reduced to 256 with 5 bits a channel.
bool begin_mixer_reduction(int32_t) {
    // First of three steps: begin, then the rows, then finish. No histogram is passed between
    // them, so they work on one shared histogram and two reductions cannot overlap. Five bits give
    // 32 levels a channel, or 32768 distinct colours, and the three steps must use the same depth.
    // The hook's argument is not used.
    return alloc_color_histogram(5);
}
void add_mixer_reduction_row(const uint32_t* pixels, int32_t count) {
    histogram_add_pixels(pixels, count, 5);
}
// Last step of the reduction. The histogram is freed on both ways out, so another reduction has to
// start again with begin_mixer_reduction. When the table cannot be made or built, the result is
// false and colors is left as it was.
bool finish_mixer_reduction(uint32_t colors[256]) {
    Handle table = new_palette_table(256);
    if (!table) {
        free_color_histogram();
        return false;
    }
    // The palette is built from the collected counts, so the histogram may be freed only after
    // this call. The result is kept in built because both the histogram and the table still have
    // to be released before returning.
    const bool built = build_reduced_palette(table, 0, 256, 5);
    free_color_histogram();
    if (built) {
        const color_table* t = table_of(table);
        // Table channels have 16 bits, and the high byte of each goes into a 0x00RRGGBB value;
        // dividing by 256 and shifting by 8 do the same here. Red 0xFFFF, green 0x8000 and blue
        // 0x1234 give 0xFF8012.
        for (int i = 0; i < 256; ++i)
            colors[i] = uint32_t(t->table[i].red / 256) << 16 | uint32_t(t->table[i].green >> 8) << 8 |
                        uint32_t(t->table[i].blue >> 8);
    }
    // The colours are already copied into the caller's array, so the table can go whether or not
    // the build succeeded. The pointer t must not be used after this.
    free_handle(table);
    return built;
}

} // namespace

// The lambdas here capture nothing, which is what lets them convert to plain function pointers, so
// they may use their arguments and globals but no local of this function. The hook sets use
// designated initialisers: a member that is not named gets its default value, and the named ones
// must stay in the order in which the struct declares them.
void install_shell_hooks() {
    install_underpainting_services();
    install_brush_lab_palette_services();
    set_menu_state_hooks({.refresh = refresh_shell_menus,
                          .set_modal = set_shell_menus_modal,
                          .update_edit = update_shell_edit_menu});
    set_window_kind_hooks({.install_document_handlers = install_document_window_handlers,
                           .leave_hidden_mode = leave_hidden_mode,
                           .set_menu_item_checked = set_menu_item_checked});
    set_brush_lab_window_hooks({.new_lab_document = [] { return new_document(true); },
                                .activate_document = activate_document,
                                .draw_canvas = redraw_document_window,
                                .switch_command_bars =
                                    [](bool on) {
                                        // The bars are switched before the menu bar is drawn, so
                                        // that the drawing shows the new state and not the one
                                        // being left.
                                        switch_brush_lab_command_bars(on);
                                        draw_menu_bar();
                                    }});
    add_script_command_owner(selection_ops_script_handlers);
    add_script_command_owner(paper_script_handlers);
    add_script_command_owner(library_choice_script_handlers);
    set_browser_size_reader([](int16_t volume, int32_t folder, ConstStringPtr name, OSType type,
                               int32_t* height, int32_t* width) {
        // Gathers the browser's separate arguments into the record that query_picture_size takes.
        // The name starts empty and is filled in by the next statement.
        open_selection_record file{type, volume, folder, {}};
        // Names are Pascal strings: the first byte holds the length, so the copy takes one byte
        // more than that. A name of three letters copies four bytes, and an empty name still
        // copies its zero length byte.
        std::memcpy(file.name, name, size_t(name[0]) + 1);
        query_picture_size(file, file_type_index(type), height, width);
        // Success is judged by the sizes themselves: a picture counts as readable when both sides
        // are above zero, so a height of 100 with a width of 0 is reported as a failure.
        return *height > 0 && *width > 0;
    });
    set_browser_thumbnail_reader(load_folder_thumbnail);
    set_paper_command_maker([](ConstStringPtr library, ConstStringPtr paper) -> CCustomPalCommand* {
        // The paper's name is passed as both the second and the third argument, where the gradient
        // maker further down passes a separate label. When memory runs out the result is null and
        // no exception is thrown, so the caller has to test it; the command made here is not kept
        // and belongs to the caller.
        return new (std::nothrow) CCmdSetPaper(library, paper, paper);
    });
    add_script_command_owner(edit_ops_script_handlers);
    add_script_command_owner(effect_script_handlers);
    add_script_command_owner(effects_script_handlers);
    add_script_command_owner(focus_script_handlers);
    add_script_command_owner(image_processor_script_handlers);
    add_script_command_owner(lighting_script_handlers);
    add_script_command_owner(pixel_passes_script_handlers);
    add_script_command_owner(curve_drag_script_handlers);
    add_script_command_owner(shape_point_tool_handlers);
    add_script_command_owner(wet_media_script_handlers);
    add_script_command_owner(plugin_layer_script_handlers);
    add_script_command_owner(mixer_script_handlers);
    set_mixer_file_dialogs({.ask_open = ask_mixer_open, .ask_save = ask_mixer_save});
    set_mixer_rect_redraw(redraw_mixer_rect);
    set_mixer_pickup_services({.dab_changed = notify_dab_change,
                               .begin_reduction = begin_mixer_reduction,
                               .add_reduction_row = add_mixer_reduction_row,
                               .finish_reduction = finish_mixer_reduction});
    // Installs the function and not a set of values, so the watercolour code gets the variant in
    // use at the time of each call. Choosing another brush needs no new installation.
    set_water_color_settings_source(variant_water_color_settings);
    set_canvas_redraw(invalidate_canvas_rect);
    // The Network palette's lights draw from the token: a change redraws them.
    set_session_light_setter([](int16_t element, int32_t on) {
        // The value is set before the redraw, because the light would otherwise be drawn in its
        // old state.
        set_element_value(element, on, true);
        redraw_element(element, false);
    });
    set_chat_panel_refresher(layout_chat_panel);
    set_session_state_follower(refresh_all_commands);
    set_session_notice_hooks({.message = report_error,
                              .text = show_text_alert,
                              .progress_open =
                                  [](int16_t n) {
                                      // The message arrives as a number, and the title text is
                                      // looked up in the kMessageList string list. The title
                                      // starts as an empty string, so the progress display never
                                      // receives uninitialised text.
                                      Str255 title{};
                                      get_indexed_pstring(title, kMessageList, n);
                                      start_progress(title);
                                  },
                              .progress = [](double done) { return set_progress_fraction(done, true); },
                              .progress_close = close_progress});
    set_session_script_hooks({.open = open_session_script_streams,
                              .close = close_session_script_streams,
                              .play = play_peer_token});
    set_type_extensions_source([](uint32_t type, const char** first, const char** second) {
        // Searches the file type table up to its entry of type 0, so asking for type 0 finds
        // nothing. The first entry of a matching type wins. The two pointers lead to the table's
        // own text, so the caller must not free them, and they are left unset when the answer is
        // false.
        for (const file_type_entry* e = file_type_table(); e->type != 0; ++e)
            if (e->type == type) {
                *first = e->extension;
                *second = e->second_extension;
                return true;
            }
        return false;
    });
    set_network_dialog_hooks({.setup = run_network_setup_dialog,
                              .connect = run_network_connect_dialog,
                              .choose_file = choose_file_to_send});
    TQXPlatformUtilities::SetUnopenedURLNotice(wake_for_unopened_page);
    set_drawing_mode_frame_redraw([] {
        // Without a current document window there is no frame to draw, and the request is dropped.
        if (current_document_window) draw_document_window_frame(current_document_window);
    });
    set_text_file_dialog(ask_open_file);
    set_color_set_text_reader(
        {.read =
             [](unsigned char* name, int16_t* volume, int32_t* folder, ConstStringPtr prompt) {
                 // The reader uses the same remembered slot as ask_color_set_file, so opening and
                 // saving colour sets start from the same place. The hook's result is 16 bits
                 // wide, hence the conversion.
                 return int16_t(read_text_file_pcst(name, volume, folder, prompt, sf_slot_color_sets));
             },
         .next_line = next_text_line,
         .rewind = rewind_text,
         .release = free_text_file,
         .ask_save = ask_color_set_file});
    set_color_variability_access({.get = brush_color_variability, .set = set_brush_color_variability});
    add_script_command_owner(color_set_script_handlers);
    clear_marked_friskets_hook = clear_marked_friskets;
    // Acquired images, patterns and fractal textures are given the same opener, so a change to
    // open_document_window reaches all three.
    set_acquired_window_opener(open_document_window);
    set_pattern_window_opener(open_document_window);
    set_pattern_clone_source_hooks({.use = make_pattern_clone_source,
                                    .is_source = is_clone_source_picture,
                                    .use_document = set_clone_source_picture});
    set_nozzle_hose_hooks(
        {.grid_of = nozzle_grid_of, .use = use_library_nozzle, .drop = drop_library_nozzle});
    set_fractal_window_opener(open_document_window);
    set_fractal_base_colour_proc(new_picture_paper_color);
    // The angle is shared by address, so the rotation code and the owner of rotate_angle see each
    // other's changes. The outline is a global read when the lambda runs, so the outline drawn is
    // the one current at that moment.
    set_rotation_services({.rotate_angle = &rotate_angle,
                           .record_rotate_token = record_rotate_token,
                           .draw_rotate_outline = [](canvas* c) { draw_rotate_outline(c, rotate_outline); },
                           .rotate_shape_point = rotate_shape_point});
    // These are the same histogram routines that the mixer's reduction uses, working on the same
    // shared histogram. One user has to free it before the other allocates it.
    set_color_table_services({.alloc_histogram = alloc_color_histogram,
                              .add_pixels = histogram_add_pixels,
                              .build_palette = build_reduced_palette,
                              .free_histogram = free_color_histogram,
                              .table_seed = get_color_table_seed});
    set_image_processor_passes(image_processor_pass_table());
    set_float_field_passes(float_field_pass_table());
    set_undo_event_hook(text_undo_hook);
    set_shape_group_bounds_proc(compute_group_bounds);
    set_shape_look_changed_proc(invalidate_shape_thumbnails);
    set_text_layer_controls_proc([](layer_header* layer) { load_text_tool_controls(as_text(layer)); });
    set_auto_paint_controls_proc(refresh_auto_paint_controls);
    set_selected_shapes_color_proc(give_selected_shapes_color);
    set_primary_color_follower(text_color_changed);
    set_paper_color_store([](uint32_t color) {
        // The colour belongs to the current canvas. With no canvas there is nowhere to keep it,
        // and the call does nothing.
        if (current_canvas) current_canvas->paper_color = color;
    });
    set_text_layer_copier([](picture* layer) -> picture* {
        // static_cast does not check the type at run time, so the picture passed in must really be
        // a layer header. The copier is meant for text layers and must not be handed another kind.
        text_layer* copy = duplicate_text_layer(as_text(static_cast<layer_header*>(layer)));
        // A failed copy has to come back as null, so it is tested before the conversion to a
        // picture.
        return copy ? as_picture(static_cast<layer_header*>(copy)) : nullptr;
    });
    set_text_layer_converter([](picture* layer) {
        return convert_text_layer_to_layers(as_text(static_cast<layer_header*>(layer)), false);
    });
    // The preferences file's reference number is fetched when the preferences are written, not
    // now, so the file may be opened or reopened after the hooks are installed.
    set_shape_tool_prefs_writer(
        [] { save_shape_tool_prefs(ContentsManager::Instance()->prefsFile.GetRefNum()); });
    set_transform_rerender_proc(rerender_transformed_layer);
    // The mapping from picture to window comes first and its inverse second. The preview box
    // mappings further down are given the same pair in the same order, so both follow the same
    // view transform.
    set_rotate_outline_mapping(map_picture_to_window, map_window_to_picture);
    set_tool_chooser(select_tool);
    set_transform_commit_proc(duplicate_layer_for_transform);
    set_plugin_layer_copier(duplicate_plugin_layer);
    // Each layer kind has its own way to be committed. The plug-in routine takes a second argument
    // that the hook does not have, so it needs a wrapper; the watercolour and liquid ink routines
    // fit the hook as they are.
    set_layer_kind_commit(picture_kind_plugin,
                          [](picture* layer) { return replace_plugin_layer_by_copy(layer, true); });
    set_layer_kind_commit(picture_kind_water_color, convert_water_color_to_pixel_layer);
    set_layer_kind_commit(picture_kind_liquid_ink, commit_liquid_ink_layer);
    // Retain and release belong together: a pyramid that is retained through one hook has to be
    // released through the other, or its count no longer balances.
    set_pyramid_procs({.build = build_layer_pyramid,
                       .source_of = transform_source_picture,
                       .retain = retain_pyramid,
                       .release = release_pyramid});
    set_preview_box_mappings(map_picture_to_window, map_window_to_picture);
    // The library kinds whose materials live above the libraries.
    set_library_kind_services(library_kind_look, {.open = open_look_library,
                                                  .choose = select_look_by_name,
                                                  .reload_selector = reload_look_selector,
                                                  .current_file = look_library_refnum,
                                                  .picture_pixels = look_picture_to_handle});
    // The library open dialog's web page: the address the internet preferences keep, opened as help pages
    // are.
    set_library_web_address_source([](StringPtr address) {
        internet_prefs prefs;
        get_internet_prefs(&prefs);
        // Copies the length byte and the text after it. The length can be up to 255, so the
        // caller's buffer must have room for 256 bytes.
        std::memcpy(address, prefs.doc_name, size_t(prefs.doc_name[0]) + 1);
    });
    set_library_page_opener(open_url_in_browser);
    {
        // Lighting libraries are the lighting effect's: opened by it, its current one the mover's left side.
        library_kind_services lighting = library_kind_services_of(library_kind_lighting);
        // Changes two members of a copy of the kind's present services and leaves the others
        // alone. Building a fresh set, as is done for the look kind above, would reset the members
        // not named to their defaults.
        lighting.open = open_lighting_library;
        lighting.current_file = lighting_library_refnum;
        set_library_kind_services(library_kind_lighting, lighting);
    }
    {
        library_kind_services scripts = library_kind_services_of(library_kind_script);
        // Script libraries need just their current file replaced. As with the lighting kind, the
        // copy has to be handed back before the change counts.
        scripts.current_file = script_library_refnum;
        set_library_kind_services(library_kind_script, scripts);
    }
    {
        library_kind_services paths = library_kind_services_of(library_kind_selection_path);
        paths.current_file = get_path_library_refnum;
        set_library_kind_services(library_kind_selection_path, paths);
    }
    // The two file hooks are a pair around the reading of the separation tables. The opener may
    // answer -1, which has to be tested before the number is used as a file reference.
    set_separation_resource_hooks({.open_print_resources = open_print_resources,
                                   .close_print_resources = close_print_resources,
                                   .report_error = [](int16_t message) { report_error(message); }});
    set_color_plugin_road({.color_plugin = colour_plugin_of_host,
                           .query = query_suite_color_plugin,
                           .pixels = send_color_plugin_pixels,
                           .transform = send_color_plugin_transform});
    set_stroke_from_event_hook(paint_stroke_from_event);
    set_psd_view_hooks({.add_guide =
                            [](canvas* c, int32_t position, bool vertical) {
                                // A canvas may not have a guide set yet. The guide is added only
                                // once ensure_guide_set reports that there is one; otherwise this
                                // guide is skipped.
                                if (ensure_guide_set(c)) add_guide(c, position, vertical);
                            },
                        .set_grid_spacing =
                            [](float h, float v) {
                                // The spacing goes into the global grid, not into a canvas. The
                                // writer's grid_spacing hook below reads the same two fields, so
                                // both must keep the same units and the same order, horizontal
                                // first.
                                g_grid.spacing_h = h;
                                g_grid.spacing_v = v;
                            }});
    set_psd_writer_hooks({.each_guide =
                              [](const canvas* c, psd_guide_visitor visit, void* context) {
                                  // Calls visit once for each guide and hands context through
                                  // untouched. The result tells whether the canvas has a guide
                                  // set, not whether it has guides: a set with two empty lists
                                  // gives true without a visit.
                                  const auto* set = static_cast<const guide_set*>(c->guides);
                                  if (!set) return false;
                                  // Vertical guides are visited before horizontal ones. The
                                  // address of the list head also tells the two apart, which gives
                                  // the visitor its vertical flag.
                                  for (const list_node* head : {&set->vertical, &set->horizontal}) {
                                      // A head whose next is null was never linked, and following
                                      // it would dereference null. An empty list that is linked
                                      // points back to its own head and ends the loop below at
                                      // once.
                                      if (!head->next) continue;
                                      // The lists are circular, so the walk ends on returning to
                                      // the head, which is not a guide itself. Head, A, B, head
                                      // visits A and B. The cast from node to guide relies on the
                                      // node being at the very start of the guide struct.
                                      for (const list_node* n = head->next; n != head; n = n->next)
                                          visit(context, {reinterpret_cast<const guide*>(n)->position,
                                                          head == &set->vertical});
                                  }
                                  return true;
                              },
                          .grid_spacing =
                              [](float* h, float* v) {
                                  *h = g_grid.spacing_h;
                                  *v = g_grid.spacing_v;
                              },
                          .text_to_layers = render_text_to_layers});
    set_color_variability_slot(&stroke_driver.engine_callback_b);
    // Swatches and gradients are sent through the same preview routine, so a colour is treated
    // alike in both places.
    set_swatch_output_preview(run_pixels_through_output_preview);
    set_gradient_output_preview(run_pixels_through_output_preview);
    install_gradient_recorders();
    {
        // Runs after install_gradient_recorders, so the copy taken here holds the recorders just
        // installed. Only dab_changed is replaced; doing this first could let the installer
        // overwrite it.
        gradient_recorders recorders = gradient_recording();
        recorders.dab_changed = notify_dab_change;
        set_gradient_recorders(recorders);
    }
    set_gradient_command_maker(
        [](ConstStringPtr library, ConstStringPtr name, ConstStringPtr label) -> CCustomPalCommand* {
            // As with the paper command, a failed allocation gives null, and the command belongs
            // to the caller.
            return new (std::nothrow) CCmdSetGrad(library, name, label);
        });
    add_script_command_owner(gradient_script_handlers);
    set_gradient_byte_order([](bool to_file, std::vector<uint8_t>& record) {
        // The byte order routine works with a position in the type table, so the type is looked up
        // first. An unlisted type gives -1 and the record stays unconverted, as does an empty one.
        const int16_t index = resource_type_index(0x46535241u); // 'FSRA'
        // Converts the record in place: with to_file true it goes from memory order to stored
        // order, otherwise the other way. The same buffer must therefore not be converted twice in
        // one direction.
        if (index >= 0 && !record.empty())
            swap_resource_by_type(to_file ? kResourceToStored : kResourceToMemory, index,
                                  int32_t(record.size()), record.data());
    });
    set_gradient_colour_source({.primary = primary_color,
                                .secondary = secondary_color,
                                .edited_colour_at = gradient_color_at,
                                .prepare_edited = init_gradient_editor});
    set_formula_grain_row(get_grain_row);
    set_grain_layer_origin_proc([](int16_t* row, int16_t* column) {
        // When there is no target, or the target is the canvas itself, row and column are not
        // written, so the caller must set them to its default first. For a layer, the vertical
        // origin gives the row and the horizontal one the column.
        if (current_target && !current_target->is_canvas) {
            *row = current_target->origin_v;
            *column = current_target->origin_h;
        }
    });
    set_formula_document_steps(formula_document_steps_of_pictures());
    set_formula_preview_hooks(
        {.attach =
             [](WindowPtr dialog, int16_t item, canvas* picture) {
                 // The preview is tied to its dialog item before it gets a picture. The hooks
                 // below reach the preview through the same hueprose_preview call, so attach has
                 // to come before them and detach ends the use.
                 hueprose_preview().Attach(dialog, item);
                 hueprose_preview().SetPicture(picture);
             },
         .render = [](const formula_area* target, const formula_area* second, const formula_instruction* code,
                      int16_t count) { hueprose_preview().SetFormula(target, second, code, count); },
         .draw = [] { hueprose_preview().Redraw(); },
         .click = [](const event_record& event) { return hueprose_preview().TrackClick(event); },
         .detach = [] { hueprose_preview().Detach(); }});
    set_color_mask_window_mapper(map_window_to_picture_short);
    set_dialog_event_filter([](event_record* event, WindowPtr dialog) {
        // Passes the same last two arguments as the shell's dialog loop, so dialogs run elsewhere
        // get the same treatment from the program. The numeric answer becomes a bool, with any
        // nonzero value giving true.
        return modal_dialog_filter(event, dialog, 1, nullptr) != 0;
    });
}
