#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/activation.h"
#include "AppShell/app_globals.h"
#include "AppShell/app_startup.h"
#include "AppShell/contents_manager.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/dropped_files.h"
#include "AppShell/floating_windows.h"
#include "AppShell/menu_choice.h"
#include "AppShell/monitor_manager.h"
#include "AppShell/mouse_down.h"
#include "AppShell/preferences.h"
#include "AppShell/quit.h"
#include "AppShell/resource_menus.h"
#include "AppShell/splash_screen.h"
#include "AppShell/support_file_ref.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/window_record.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/resource_files.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/view_scrolling.h"
#include "Effects/mosaic_tile_store.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/row_coding.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/palette_drawing.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_services.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Daubery/color_converter.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_registry.h"
#include "Selections/clipboard_sync.h"
#include "Strokes/tablet_input.h"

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
constexpr int kMaxAsideTries = 99;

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

// Renames an unreadable file in its folder to "<name> (unreadable)" or "<name> (unreadable n)", a name not
// yet taken; the new name in aside. False when it could not be renamed.
bool keep_aside(int16_t volume, int32_t folder, const unsigned char* name, unsigned char* aside) {
    FSSpec spec{};
    if (FSMakeFSSpec(volume, folder, name, &spec) != noErr) return false;
    const std::string base = pstring_text(name);
    for (int i = 1; i <= kMaxAsideTries; ++i) {
        const std::string suffix = i == 1 ? " (unreadable)" : " (unreadable " + std::to_string(i) + ")";
        const std::string candidate = base.substr(0, std::min(base.size(), 63 - suffix.size())) + suffix;
        aside[0] = uint8_t(candidate.size());
        std::memcpy(aside + 1, candidate.data(), candidate.size());
        FSSpec taken{};
        if (FSMakeFSSpec(volume, folder, aside, &taken) == noErr) continue;
        return rename_file_spec(spec, aside) == noErr;
    }
    return false;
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

void place_frame() {
    // Without saved palette locations the frame opens maximised unless it was asked to start minimised.
    int show = g_shell.show_command;
    if (show != kShowMinimised) show = kShowMaximised;
    ShowWindow(g_shell.frame_window, show);
    UpdateWindow(g_shell.frame_window);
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
    WindowPtr window = new_window(&bounds, empty_title, false, 1, window_in_front(), false, nullptr);
    if (!window) return false;
    auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    if (!record) return false;
    init_window_record(record, wr_kind_window_object);
    record->attach(record, window);
    set_selector_popup(window, record);
    return true;
}

} // namespace

bool init_application() {
    ContentsManager* contents = ContentsManager::Instance();
    build_engine_context();

    bool reset = false;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) reset = run_shell_alert(kResetAlert) == 1;

    if (contents->Init(g_app.application_volume, g_app.application_folder_id, g_app.main_resource_file,
                       reset) != 0)
        return fail_with_message(12);

    Str255 main_name{};
    get_indexed_pstring(main_name, 3, kMainResourceName);
    g_app.main_resource_file =
        open_resource_file(contents->GetFolderVolume(1), contents->GetFolderDirID(1), main_name, fsRdPerm);
    if (g_app.main_resource_file == -1) return fail_with_file(main_name);

    set_current_resource_file(g_app.main_resource_file);
    Str255 status{};
    get_indexed_pstring(status, 400, 222);
    splash_screen_status(status, nullptr);
    SavedSFState::Instance().InitDefaults();

    reset_brush_colours();
    if (!register_script_commands()) return fail_with_message(2);
    if (!alloc_composite_buffers()) return fail_with_message(3);
    if (!init_view_tile_pixmaps()) return false;
    if (!open_preferences(contents->prefsFile)) return false;
    if (!open_contents_item(contents->supportFile, kSupportItem, 0)) return false;
    support_resource_file = contents->supportFile.GetRefNum();

    place_frame();

    int16_t prefs_ref = contents->prefsFile.GetRefNum();
    set_current_resource_file(prefs_ref);
    SavedSFState::Instance().Load();
    g_app.undo_depth = load_undo_depth(prefs_ref);

    set_current_resource_file(g_app.main_resource_file);

    IRIP& rip = RIP_instance();
    rip.SetFreeMemoryRequestCallback(discard_oldest_undo_for_memory);
    rip.SetReportRipErrorCallback(report_rip_error);

    set_platform_flags(0, 0, 0x1004, 0x1004);
    if (!alloc_huffman_tables()) return fail_with_message(5);
    if (!start_brush_engine()) return fail_with_message(8);

    load_general_prefs(prefs_ref);
    set_current_resource_file(g_app.main_resource_file);
    if (!rip.init()) return false;
    rip.SetAbsorbtionDensityTables(ColorConverter::m_atab, ColorConverter::m_dtab);

    if (!create_shell_regions()) return false;
    Rect desktop = desktop_bounds;
    g_app.drag_bounds = Rect{int16_t(desktop.top + 4), int16_t(desktop.left + 4), int16_t(desktop.bottom - 4),
                             int16_t(desktop.right - 4)};
    load_resource_menus();

    set_primary_and_secondary_colors(general_prefs.u32(prefs_offset::primary_color),
                                     general_prefs.u32(prefs_offset::secondary_color));

    // The palettes' widgets register their elements as they are built.
    reset_element_registry();
    // The drawing kit's shared converter, flattener and fonts, before any palette draws its text.
    if (!init_palette_drawing()) return false;
    create_tablet();
    rebuild_pressure_table();
    prepare_desired_memory();
    sync_clipboard();
    update_last_effect_items();
    update_hidden_mode();

    g_app.no_document_opened_yet = 1;
    g_app.application_active = 1;
    queue_command_line_document();

    if (!make_selector_popup()) return false;
    // The mosaic's record table; a failure only leaves mosaic commands refusing.
    init_mosaic_store();
    init_frame_stack_defaults();

    if (general_prefs.u8(prefs_offset::show_welcome) && g_app.no_document_opened_yet)
        show_welcome_dialog(0, 1);
    return true;
}
