#include "AppShell/quit.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/document_commands.h"
#include "AppShell/file_dialogs.h"
#include "Brushes/look_library.h"
#include "Brushes/brush_library_quit.h"
#include "Brushes/brush_selectors.h"
#include "Color/colour_set_quit.h"
#include "Libraries/image_portfolio.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_selector.h"
#include "Libraries/pattern_library.h"
#include "Network/network_quit.h"
#include "Network/session_flags.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/mixer_palette.h"
#include "FileFormats/document_types.h"
#include "Pictures/layer_tree.h"

#include "AppShell/activation.h"
#include "AppShell/cursor_tracking.h"
#include "Controls/contents_manager.h"
#include "AppShell/preferences.h"
#include "Base/app_globals.h"
#include "Base/byte_fields.h"
#include "Color/current_colors.h"
#include "Palettes/shortcut_manager.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_windows.h"
#include "AppShell/welcome_screen.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_services.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Tollix/tollix_resource_file.h"
#include "Selections/clipboard_sync.h"
#include "Controls/monitor_manager.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_save.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kSaveChangesAlert = 210;
constexpr int16_t kSaveButton = 1, kCancelButton = 2;
constexpr uint16_t kCloseScriptOpcode = 57;
constexpr int kMaxUnsavedCopies = 99;
constexpr int16_t kNativeType = 1;
constexpr int kUserFolder = 2;

// Keeps the template's size and centres it on the monitor in use, vertically within the part of it below
// a strip as high as the menu bar.
void place_below_menu_bar(Handle h) {
    const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    if (!monitor) return;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    const int top = int16_t(be_get16(p)), left = int16_t(be_get16(p + 2));
    const int bottom = int16_t(be_get16(p + 4)), right = int16_t(be_get16(p + 6));
    const int width = right - left, height = bottom - top;
    const int bar = GetSystemMetrics(SM_CYMENU);
    const int new_left = monitor->left + (monitor->right - monitor->left - width) / 2;
    const int new_top = monitor->top + bar + (monitor->bottom - monitor->top - bar - height) / 2;
    be_put16(p, uint16_t(new_top));
    be_put16(p + 2, uint16_t(new_left));
    be_put16(p + 4, uint16_t(new_top + height));
    be_put16(p + 6, uint16_t(new_left + width));
}

// Y, Return and Enter save; C and Escape cancel; N does not save; every other key is the alert's.
bool shell_alert_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    if (!event || event->kind != key_down_event) return alert_event_filter(dialog, event, item);
    int16_t chosen = 0;
    switch (event->message & 0xFF) {
    case 3:
    case 13:
    case 'Y':
    case 'y':
        chosen = 1;
        break;
    case 27:
    case 'C':
    case 'c':
        chosen = 2;
        break;
    case 'N':
    case 'n':
        chosen = 3;
        break;
    default:
        return alert_event_filter(dialog, event, item);
    }
    if (item) *item = chosen;
    return true;
}

} // namespace

namespace {

volatile std::sig_atomic_t g_terminate = 0;

void on_terminate(int) {
    g_terminate = 1;
}

// Writes a changed document as a native file under a new name beside its own file (an untitled one in
// the file dialogs' default folder): "<name> (unsaved).RIF", or "(unsaved n)" when that is taken. The
// document keeps its own name and file; false when nothing could be written.
bool keep_unsaved_copy(canvas* c) {
    unsigned char kept_name[sizeof c->file_name];
    std::memcpy(kept_name, c->file_name, sizeof kept_name);
    const int16_t kept_volume = c->file_volume, kept_type = canvas_type_index(c);
    const int32_t kept_folder = c->file_directory;
    std::string stem(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    int16_t volume = c->file_volume;
    int32_t folder = c->file_directory;
    if (!c->has_file) {
        // The folder the save dialog would open in, else the open dialog's, else the user's folder.
        SavedSFState& dialogs = SavedSFState::Instance();
        const folder_location* slot = dialogs.Slot(sf_slot_save);
        if (!slot || slot->negated_volume == 0) slot = dialogs.Slot(sf_slot_open);
        if (slot && slot->negated_volume != 0) {
            volume = int16_t(-slot->negated_volume);
            folder = slot->folder_id;
        } else if (dialog_default_volume != 0) {
            volume = int16_t(-dialog_default_volume);
            folder = dialog_default_folder_id;
        } else {
            volume = ContentsManager::Instance()->GetFolderVolume(kUserFolder);
            folder = ContentsManager::Instance()->GetFolderDirID(kUserFolder);
        }
    }
    bool written = false;
    for (int i = 1; i <= kMaxUnsavedCopies && !written; ++i) {
        const std::string suffix = i == 1 ? " (unsaved).RIF" : " (unsaved " + std::to_string(i) + ").RIF";
        const std::string name = stem.substr(0, std::min(stem.size(), 63 - suffix.size())) + suffix;
        unsigned char pname[64] = {uint8_t(name.size())};
        std::memcpy(pname + 1, name.data(), name.size());
        FSSpec taken{};
        if (FSMakeFSSpec(volume, folder, pname, &taken) == noErr) continue;
        std::memcpy(c->file_name, pname, sizeof pname);
        c->file_volume = volume;
        c->file_directory = folder;
        set_canvas_type_index(c, kNativeType);
        written = save_document_in_format(c, true, false) == 0;
        std::memcpy(c->file_name, kept_name, sizeof kept_name);
        c->file_volume = kept_volume;
        c->file_directory = kept_folder;
        set_canvas_type_index(c, kept_type);
        break;
    }
    return written;
}

// What every quit does once the documents are closed.
void shut_down() {
    restore_pending_brush_category();
    save_changed_variant_files();
    save_brush_library_file();
    leave_network_session();
    if (clipboard_has_own_content()) export_clipboard_picture();
    TQXResourceFile::ShutDown();
    // The shell regions stay until the main loop has ended: its wait may still be using one.
    save_colors_to_prefs();
    const int16_t prefs_file = ContentsManager::Instance()->prefsFile.GetRefNum();
    // The custom palettes go with the layout that places them at the next start; a failed write keeps
    // the file of the last quit.
    (void)save_custom_palettes();
    save_palette_layout(prefs_file, kPaletteLocationsType, kPaletteLocationsId,
                        reinterpret_cast<ConstStringPtr>("\x19Palette Default Locations"));
    // Each paper's adjustments are kept for the next run.
    save_current_grain_state();
    delete_grain_state_archiver();
    save_prefs_at_quit(prefs_file);
    release_sampling_tiles();
    // The current pattern (perhaps the clone source) and the portfolio's layers hold tiles of the pool
    // that goes next: nothing may read them after it.
    release_current_pattern();
    clear_image_portfolio();
    RIP_instance().GetTileManager().cleanupTiles();
    delete_tablet();

    g_app.quitting = 1;
    g_app.quit = 1;
}

} // namespace

bool request_quit() {
    if (!g_app.waiting) return false;
    close_welcome_dialog();
    if (g_app.quitting) {
        g_app.quit = 1;
        return true;
    }
    if (g_app.movie_operation || display_mode_flag) return false;
    if (!save_color_set_if_modified()) return false;
    (void)save_mixer_state();
    // A modal dialog holds the menus: it has to end first.
    if (g_app.menus_modal) return false;

    // Documents close one by one, each asking to save; a cancel keeps those not yet closed.
    const closing_all_documents closing;
    while (front_document_window() && current_canvas) {
        if (!close_current_document()) return false;
        record_command(kCloseScriptOpcode);
    }
    shut_down();
    return true;
}

void install_terminate_handler() {
    struct sigaction action {};
    action.sa_handler = on_terminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

bool terminate_requested() {
    return g_terminate != 0;
}

void quit_on_terminate() {
    g_terminate = 0;
    if (g_app.quitting) {
        g_app.quit = 1;
        return;
    }
    close_welcome_dialog();
    // Nobody is there to answer a question: a changed document is kept as a copy beside its file, never
    // written over the file the user last saved.
    while (current_canvas) {
        canvas* c = current_canvas;
        if (document_has_changes(c) && !c->is_brush_lab && !c->frame_stack && !keep_unsaved_copy(c))
            std::fprintf(stderr, "The changes to a document could not be kept.\n");
        c->changed = 0;
        c->thumbnails_dirty = 0;
        if (!c->window) break;
        close_document_window(c);
        dispose_layer(c);
    }
    shut_down();
}

bool ask_save_changes(canvas* c) {
    // An unchanged document closes without a question.
    if (!document_has_changes(c)) return true;
    set_cursor_by_id(cursor_arrow, false);
    set_current_resource_file(g_app.main_resource_file);
    set_param_texts(c->file_name, nullptr, nullptr, nullptr);
    switch (run_shell_alert(kSaveChangesAlert)) {
    case kSaveButton:
        return save_document(c, false, false, true);
    case kCancelButton:
        return false;
    default:
        return true;
    }
}

int16_t run_shell_alert(int16_t alert_id) {
    Handle h = get_resource(kAlertTemplateType, alert_id);
    alert_template fields;
    if (!h || !read_alert_template(h, &fields)) {
        show_text_alert("unable to issue an alert");
        return kCancelButton;
    }
    if (alerts_silenced()) {
        MessageBeep(0xFFFFFFFF);
        return kSaveButton;
    }
    lock_handle(h);
    place_below_menu_bar(h);
    set_cursor_by_id(cursor_arrow, false);
    const int16_t item = show_alert(alert_id, shell_alert_filter);
    unlock_handle(h);
    return item;
}

void create_selector_singletons() {
    get_brush_selector();
    get_variant_selector();
}

void free_application_singletons() {
    free_variant_selector();
    free_brush_selector();
    free_look_selector();
    delete_paper_selector();
    ContentsManager::DeleteInstance();
    SavedSFState::DeleteInstance();
    get_shortcut_manager().DeleteTables();
    release_liquid_ink_buffers();
}
