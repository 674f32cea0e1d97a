#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/activation.h"
#include "AppShell/app_startup.h"
#include "Controls/contents_manager.h"
#include "AppShell/cursor_family.h"
#include "AppShell/document_menus.h"
#include "AppShell/menu_guids.h"
#include "AppShell/recent_documents.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/dropped_files.h"
#include "AppShell/floating_windows.h"
#include "Base/light_list.h"
#include "Base/menu_state.h"
#include "Controls/monitor_manager.h"
#include "AppShell/mouse_down.h"
#include "AppShell/preferences.h"
#include "AppShell/quit.h"
#include "AppShell/resource_menus.h"
#include "AppShell/splash_screen.h"
#include "AppShell/support_file_ref.h"
#include "AppShell/welcome_screen.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "BrushLab/brush_lab_startup.h"
#include "Brushes/brush_library_startup.h"
#include "Color/color_set_file.h"
#include "Color/colour_startup.h"
#include "Color/dye_tables.h"
#include "Color/engine_color_state.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/gradient_library.h"
#include "Controls/dialog_startup.h"
#include "EditOps/cubic_weights.h"
#include "EditOps/mask_feather.h"
#include "Effects/effect_startup.h"
#include "Effects/text_tool_accessors.h"
#include "Libraries/material_library_startup.h"
#include "Network/network_startup.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/interface_pictures.h"
#include "Palettes/internet_prefs.h"
#include "Palettes/layouts_menu.h"
#include "Palettes/palette_startup.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/picture_startup.h"
#include "PlugIns/plugin_menus.h"
#include "PlugIns/plugin_startup.h"
#include "Scripts/script_library_startup.h"
#include "Scripts/script_scanner_startup.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_library_places.h"
#include "Selections/wand_color_sets.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_render.h"
#include "Strokes/stroke_startup.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/wet_media_startup.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/last_effect.h"
#include "Controls/alerts.h"
#include "Controls/resource_files.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/view_scrolling.h"
#include "Effects/mosaic_tile_store.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/row_coding.h"
#include "FileFormats/saved_sf_state.h"
#include "FileFormats/twain_acquisition.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/palette_drawing.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_services.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_registry.h"
#include "DocumentWindows/clipboard_window_ops.h"
#include "Pictures/clipboard_picture_ops.h"
#include "SelectionOps/clipboard_selection_ops.h"
#include "Selections/clipboard_sync.h"
#include "Strokes/tablet_input.h"
#include "Text/text_tool_commands.h"

namespace {

constexpr int16_t kStartupMessages = 9876;
constexpr int kPrefsItem = 1;
constexpr int kSupportItem = 17;
constexpr int16_t kMainResourceName = 68; // item of string list 3
constexpr OSType kPrefsFileType = four_cc("FSST");
constexpr int16_t kResetAlert = 320;
constexpr int16_t kShowMaximised = 3;
constexpr int16_t kShowMinimised = 2;

constexpr int16_t kPrefsKeptAside = 13;
constexpr int32_t kRandomFloats = 10000;
constexpr OSType kTranslationType = four_cc("TRSL");
constexpr int16_t kTranslationId = 10000;
constexpr OSType kPaletteLocationsType = four_cc("PLOC");
constexpr int16_t kPaletteLocationsId = 2;
constexpr int kBrushFolderItem = 15;
constexpr int kPathLibraryItem = 3;
constexpr int16_t kPalettesError = 288;

// Without a display that can show an alert, its text goes to standard error as well, so that a start-up
// that ends or goes on differently never does so without a word.
void tell_without_display(int16_t list, int16_t n) {
    if (std::strcmp(display::current().name(), "headless") != 0) return;
    Str255 text{};
    get_indexed_pstring(text, list, n);
    const std::string expanded = expand_param_texts(reinterpret_cast<const char*>(text + 1), text[0]);
    std::fprintf(stderr, "%s\n", expanded.c_str());
}

bool fail_with_message(int16_t n) {
    tell_without_display(kStartupMessages, n);
    show_message_alert(kStartupMessages, n);
    return false;
}

bool fail_with_file(const unsigned char* name) {
    set_param_texts(nullptr, nullptr, nullptr, name);
    tell_without_display(kMessageList, message_support_file_missing);
    report_error(message_support_file_missing);
    return false;
}

bool open_contents_item(GessaryContents& item, int number, OSType type) {
    Str255 name{};
    ContentsManager::Instance()->GetItemName(name, number, 0);
    if (item.Open(name, 2, type) != noErr) return fail_with_file(name);
    return true;
}

// A preferences file that is not a readable resource file (damaged, or empty) is kept aside, never
// deleted, and a fresh one made in its place; the user is told, and start-up goes on.
bool open_preferences(GessaryContents& item) {
    Str255 name{};
    ContentsManager::Instance()->GetItemName(name, kPrefsItem, 0);
    if (item.Open(name, 2, kPrefsFileType) == noErr) return true;
    unsigned char aside[64] = {};
    FSSpec existing{};
    // Only a file that is there can be kept aside; a folder that cannot be made stays an error.
    if (FSMakeFSSpec(item.GetVRefNum(), item.GetDirID(), name, &existing) != noErr ||
        !keep_aside(item.GetVRefNum(), item.GetDirID(), name, aside) ||
        item.Open(name, 2, kPrefsFileType) != noErr)
        return fail_with_file(name);
    set_param_texts(aside, nullptr, nullptr, nullptr);
    tell_without_display(kStartupMessages, kPrefsKeptAside);
    show_message_alert(kStartupMessages, kPrefsKeptAside);
    return true;
}

void place_frame(Rect saved) {
    const frame_placement p = place_frame_from(saved, g_shell.show_command);
    if (p.move)
        SetWindowPos(g_shell.frame_window, nullptr, p.rect.left, p.rect.top, p.rect.right - p.rect.left,
                     p.rect.bottom - p.rect.top, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    ShowWindow(g_shell.frame_window, p.show);
    UpdateWindow(g_shell.frame_window);
}

bool fail_with_error(int16_t n) {
    tell_without_display(kMessageList, n);
    report_error(n);
    return false;
}

void library_name_of(int offset, Str255 name) {
    const std::string text = general_prefs.library_name(offset);
    set_pstring(name, text, 64);
}

// The stored selection paths: the library the preferences name, made in the user folder when missing.
// Start-up goes on without one.
void open_preferred_path_library() {
    ContentsManager* contents = ContentsManager::Instance();
    Str255 name{};
    library_name_of(prefs_offset::path_library, name);
    if (name[0] == 0) contents->GetItemName(name, kPathLibraryItem, 0);
    if (contents->pathLibrary.Open(name, 2, kPathLibraryFileType) != noErr) return;
    (void)open_path_library(name, contents->pathLibrary.GetVRefNum(), contents->pathLibrary.GetDirID());
}

bool open_preferred_color_set() {
    ContentsManager* contents = ContentsManager::Instance();
    Str255 name{};
    library_name_of(prefs_offset::color_set, name);
    (void)contents->colorSetFile.Open(name, 2, 0);
    return read_color_set(name, contents->colorSetFile.GetVRefNum(), contents->colorSetFile.GetDirID());
}

void queue_command_line_document() {
    int16_t message = 0, count = 0;
    Handle list = nullptr;
    get_application_files(&message, &count, &list);
    if (count > 0 && list) {
        const AppFile* first = reinterpret_cast<const AppFile*>(*list);
        int16_t volume = 0;
        int32_t folder = 0;
        if (resolve_folder_ref(first->vRefNum, &volume, &folder) == noErr) {
            uint8_t first_print = 1;
            queue_document_to_open(first->name, volume, folder, message != 0, &first_print);
        }
    }
    if (list) free_handle(list);
}

bool make_selector_popup() {
    Rect bounds{0, 0, 1, 1};
    static const unsigned char empty_title[1] = {0};
    // A frameless list that stands in front of the palettes whose selectors open it.
    WindowPtr window =
        new_window(&bounds, empty_title, false, plain_box_definition, window_in_front(), false, nullptr);
    if (!window) return false;
    auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    if (!record) return false;
    init_window_record(record, wr_kind_window_object);
    record->attach(record, window);
    set_selector_popup(window, record);
    return true;
}

} // namespace

frame_placement place_frame_from(Rect saved, int show_command) {
    frame_placement p{show_command, false, saved};
    if (saved.bottom < saved.top) {
        p.show = kShowMaximised;
        p.rect.bottom = int16_t(saved.top + (saved.top - saved.bottom));
    }
    if (p.rect.top < p.rect.bottom)
        p.move = true;
    else if (p.show != kShowMinimised)
        p.show = kShowMaximised;
    return p;
}

bool init_application() {
    // 1. The contents manager, the diffusion's random table and the brush engine's context.
    ContentsManager* contents = ContentsManager::Instance();
    build_random_float_table(kRandomFloats);
    build_engine_context();

    // 2. Shift held at start asks whether the user's support folder is reset.
    bool reset = false;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) reset = run_shell_alert(kResetAlert) == 1;

    // 3. Support folders.
    if (contents->Init(g_app.application_volume, g_app.application_folder_id, g_app.main_resource_file,
                       reset) != 0)
        return fail_with_message(12);

    // 4. The main resource file.
    Str255 main_name{};
    get_indexed_pstring(main_name, 3, kMainResourceName);
    g_app.main_resource_file =
        open_resource_file(contents->GetFolderVolume(1), contents->GetFolderDirID(1), main_name, fsRdPerm);
    if (g_app.main_resource_file == -1) return fail_with_file(main_name);

    // 5. The splash screen and its first status line.
    set_current_resource_file(g_app.main_resource_file);
    show_splash_screen();
    Str255 status{};
    get_indexed_pstring(status, 400, 222);
    splash_screen_status(status, nullptr);

    // 6. The file dialogs start in the contents manager's default folder.
    SavedSFState::Instance().InitDefaults();

    // 7. The character translation table, when the resources carry one.
    if (Handle table = get_resource(kTranslationType, kTranslationId)) {
        InitAsciiTranslationTable(*table, get_resource_size(table));
        release_resource(table);
    }

    // 8. Interface sizes, the dialog table, the current colours, an empty palette list.
    load_ui_font_sizes();
    register_dialog_table();
    register_element_procedures();
    register_clipboard_picture_ops();
    register_clipboard_selection_ops();
    register_clipboard_window_ops();
    reset_colors();

    // 9 to 11.
    if (!load_palette_definitions()) return fail_with_message(1);
    if (!register_script_commands()) return fail_with_message(2);
    if (!alloc_composite_buffers()) return fail_with_message(3);
    if (!init_view_tile_pixmaps()) return false;

    // 12, 13. The preferences file (kept aside and made anew when unreadable) and the support file.
    if (!open_preferences(contents->prefsFile)) return false;
    if (!open_contents_item(contents->supportFile, kSupportItem, 0)) return false;
    support_resource_file = contents->supportFile.GetRefNum();

    // 14. The command bars and their keys.
    if (!load_command_bar_data()) return false;

    // 15. The lighting and gradient libraries kept in the support file.
    Str255 support_name{};
    contents->GetItemName(support_name, kSupportItem, 0);
    const int16_t support_volume = contents->supportFile.GetVRefNum();
    const int32_t support_folder = contents->supportFile.GetDirID();
    if (!open_lighting_library(support_name, support_volume, support_folder)) return false;
    if (!open_gradient_library(support_name, support_volume, support_folder)) return false;

    // 16.
    load_tracking_settings();

    // 17. Palette locations from the preferences file alone.
    const int16_t prefs_ref = contents->prefsFile.GetRefNum();
    set_current_resource_file(prefs_ref);
    Handle locations = get_current_file_resource(kPaletteLocationsType, kPaletteLocationsId);
    if (locations && !palette_locations_valid(locations)) {
        delete_resource(locations);
        locations = nullptr;
    }
    const bool default_locations = locations == nullptr;
    if (default_locations) locations = default_palette_locations();

    // 18.
    init_frame_stack_defaults();

    // 19. The frame where it was, or maximised.
    place_frame(default_locations ? Rect{0, 0, 0, 0} : saved_frame_rect(locations));

    // 20, 21. The file dialogs' saved state and the undo depth.
    set_current_resource_file(prefs_ref);
    SavedSFState::Instance().Load();
    g_app.undo_depth = load_undo_depth(prefs_ref);
    load_network_prefs(prefs_ref);

    // 22.
    set_current_resource_file(g_app.main_resource_file);
    layer_set_masks(0xFFFF, 0xFFFF);

    // 23. The tile library's callbacks.
    IRIP& rip = RIP_instance();
    rip.SetFreeMemoryRequestCallback(discard_oldest_undo_for_memory);
    rip.SetReportRipErrorCallback(report_rip_error);

    // 24.
    set_platform_flags(0, 0, 0x1004, 0x1004);

    // 25 to 29.
    if (!alloc_huffman_tables()) return fail_with_message(5);
    if (!alloc_sampling_buffers()) return fail_with_message(6);
    if (!create_working_frisket()) return fail_with_message(7);
    if (!start_brush_engine()) return fail_with_message(8);
    if (!init_script_scanner()) return fail_with_message(9);
    // The user's script library, where recordings are kept.
    open_user_script_library();

    // 30. The magic wand, the general preferences and the cursor family they name.
    init_wand_quantizers();
    load_general_prefs(prefs_ref);
    select_cursor_family(general_prefs.u16(prefs_offset::cursor_family));
    set_current_resource_file(g_app.main_resource_file);

    // 31. The tile library.
    if (!rip.init()) return false;

    // 32.
    init_default_shape_attributes();
    load_shape_prefs(prefs_ref);
    load_internet_settings();
    load_internet_prefs(prefs_ref);
    init_palette_list();

    // 33, 34. The brush folder and the current brush file.
    Str255 brush_folder{};
    contents->GetItemName(brush_folder, kBrushFolderItem, 0);
    if (contents->brushFolder.Open(brush_folder, 2, 0) != noErr) return false;
    if (!open_current_brush_file()) return false;

    // 35, 36. Paper, image portfolio, pattern and nozzle libraries; all are tried before a failure ends
    // start-up.
    if (!open_material_libraries_at_start()) return false;
    open_preferred_path_library();

    // 37, 38. The shell's regions and the drag bounds.
    if (!create_shell_regions()) return false;
    const Rect desktop = desktop_bounds;
    g_app.drag_bounds = Rect{int16_t(desktop.top + 4), int16_t(desktop.left + 4), int16_t(desktop.bottom - 4),
                             int16_t(desktop.right - 4)};

    // 39, 40. The menu registry and the resource menus.
    load_resource_menus();

    // 41.
    init_brush_lab_palette();
    load_thumb_list_settings();

    // 42. Menus from the command groups.
    build_group_menus(kGuidMenuBar, kTopLevelMenus, true);
    build_group_menus(kGuidAsideMenuBar, kSubmenus, true);
    prepare_command_group(kGuidBrushLabKeys);
    build_group_menus(kGuidBrushLabMenuBar, kTopLevelMenus, false);
    prepare_command_group(kGuidProgramKeys);

    // 43.
    build_brush_category_menu();
    load_plugins();
    build_plugin_menus(find_menu_by_guid(kGuidEffectsMenu).menu, find_menu_by_guid(kGuidLayersMenu).menu);

    // 44. Menus kept by GUID; the Window menu's documents start two items below its own.
    if (MenuHandle window_menu = find_menu_by_guid(kGuidWindowMenu).menu)
        window_menu_first_document_item = int16_t(count_menu_items(window_menu) + 2);
    // The saved palette layouts as items of the Arrange Palettes menu.
    init_layouts_menu(prefs_ref);

    // 45.
    load_recent_documents();
    draw_menu_bar();
    install_menu_and_wheel_handler();

    // 46 to 49.
    if (!build_resample_tables()) return false;
    install_mask_feather();
    init_light_list();
    init_print_tables();
    start_twain();
    init_palette_background_pref();
    // The palette background tile, then the interface pictures, from the start-up resource file.
    load_palette_background(g_app.main_resource_file, false);
    load_interface_pictures(g_app.main_resource_file);
    reserve_palette_memory();
    free_palette_scratch();
    psts_settings psts{};
    load_psts_settings(prefs_ref, &psts);
    if (!load_dye_tables()) return false;
    rip.SetAbsorbtionDensityTables(engine_color_state.absorbance, engine_color_state.density);
    reset_channel_luts();

    // 50.
    install_welcome_folder();
    close_splash_screen();

    // 51, 52. The element registry, then the palettes, whose widgets register their elements.
    lock_ai_plugin();
    layer_set_option(0x7FFC00);
    reset_element_registry();
    if (!init_palette_drawing()) return false;
    if (!create_palettes(g_app.main_resource_file)) return fail_with_error(kPalettesError);
    // The text page's controls show the text tool's settings before any text layer gives them its own.
    show_text_tool_settings();
    text_startup_hook();

    // 53. The colour set named in the preferences.
    if (!open_preferred_color_set()) return false;

    // 54 to 58.
    create_selector_singletons();
    restore_brush_palette_state();
    if (default_locations) arrange_palettes(0, nullptr);
    open_custom_palettes();
    fit_palettes_to_frame();
    refresh_all_palettes();
    reset_and_apply_colors();
    finish_palette_setup();

    // 59.
    set_primary_and_secondary_colors(general_prefs.u32(prefs_offset::primary_color),
                                     general_prefs.u32(prefs_offset::secondary_color));

    // 60 to 64.
    load_quick_guide_home_page();
    init_floating_palettes();
    init_fractal_texture();
    // The Last Effect groups, when effects are remembered.
    const effect_menu_item last = last_effect_menu_item(), before = second_last_effect_menu_item();
    if (last.menu_id != 0 || last.item != 0) set_command_enabled(command_group_last_effect, 1);
    if (before.menu_id != 0 || before.item != 0) set_command_enabled(command_group_second_last_effect, 1);
    update_last_effect_items();
    clear_palette_key_names();
    load_palette_keys();
    init_network_session_lists();
    set_auto_select_layer(0, general_prefs.u8(prefs_offset::auto_select_layer));
    set_preserve_transparency(general_prefs.u8(prefs_offset::preserve_transparency));
    set_pick_up_underlying_color(general_prefs.u8(prefs_offset::pick_up_underlying));
    layer_set_option(0x800000);
    g_app.application_active = 1;
    // The mosaic's record table; a failure only leaves mosaic commands refusing.
    init_mosaic_store();

    // 65, 66.
    if (!init_shape_buffers()) return fail_with_message(10);
    if (!alloc_shape_render_buffer()) return fail_with_message(11);

    // 67.
    create_tablet();
    rebuild_pressure_table();
    init_stroke_driver();
    prepare_desired_memory();
    sync_clipboard();
    init_color_mixer();
    update_last_effect_items();
    update_hidden_mode();
    fit_palettes_to_frame();

    // 68. The document named on the command line.
    g_app.no_document_opened_yet = 1;
    queue_command_line_document();

    // 69, 70.
    if (!make_selector_popup()) return false;
    init_brush_lab_previews();
    refresh_all_palettes();

    // 71. The welcome screen, unless a document is on its way.
    if (general_prefs.u8(prefs_offset::show_welcome) && g_app.no_document_opened_yet)
        show_welcome_dialog(0, 1);
    return true;
}
