#include "AppShell/quit.h"

#include "AppShell/activation.h"
#include "AppShell/app_globals.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/contents_manager.h"
#include "AppShell/preferences.h"
#include "Color/current_colors.h"
#include "Palettes/palette_windows.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_services.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Tollix/tollix_resource_file.h"
#include "Selections/clipboard_sync.h"
#include "AppShell/byte_fields.h"
#include "AppShell/monitor_manager.h"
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

bool request_quit() {
    if (!g_app.waiting) return false;
    close_welcome_dialog();
    if (g_app.quitting) {
        g_app.quit = 1;
        return true;
    }
    if (g_app.movie_operation || display_mode_flag) return false;

    // Documents close one by one, each asking to save; a cancel keeps those not yet closed.
    while (front_document_window() && current_canvas) {
        if (!close_current_document()) return false;
        record_command(kCloseScriptOpcode);
    }

    if (has_clipboard_picture()) export_clipboard_picture();
    TQXResourceFile::ShutDown();
    // The shell regions stay until the main loop has ended: its wait may still be using one.
    general_prefs.set_u32(prefs_offset::primary_color, primary_color());
    general_prefs.set_u32(prefs_offset::secondary_color, secondary_color());
    save_prefs_at_quit(ContentsManager::Instance()->prefsFile.GetRefNum());
    release_sampling_tiles();
    RIP_instance().GetTileManager().cleanupTiles();
    delete_tablet();

    g_app.quitting = 1;
    g_app.quit = 1;
    return true;
}

bool ask_save_changes(canvas* c) {
    // An unchanged document closes without a question.
    if (!c || !c->changed) return true;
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

void create_selector_singletons() {}
void free_application_singletons() {
    ContentsManager::DeleteInstance();
    SavedSFState::DeleteInstance();
}
