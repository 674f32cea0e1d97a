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
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Tollix/tollix_resource_file.h"
#include "Selections/clipboard_sync.h"

bool request_quit() {
    if (!g_app.waiting) return false;
    close_welcome_dialog();
    if (g_app.quitting) {
        g_app.quit = 1;
        return true;
    }
    if (g_app.movie_operation || display_mode_flag) return false;

    // Documents close one by one; without a document window there is nothing to ask.
    while (front_document_window() && current_canvas) {
        if (!ask_save_changes(current_canvas)) return false;
        current_canvas = nullptr;
    }

    if (has_clipboard_picture()) export_clipboard_picture();
    TQXResourceFile::ShutDown();
    free_shell_regions();
    general_prefs.set_u32(prefs_offset::primary_color, primary_color());
    general_prefs.set_u32(prefs_offset::secondary_color, secondary_color());
    save_prefs_at_quit(ContentsManager::Instance()->prefsFile.GetRefNum());
    RIP_instance().GetTileManager().cleanupTiles();
    delete_tablet();

    g_app.quitting = 1;
    g_app.quit = 1;
    return true;
}

bool ask_save_changes(canvas* c) {
    // An unchanged document closes without a question.
    return !c || !c->changed;
}

int16_t run_shell_alert(int16_t alert_id) {
    (void)alert_id;
    return 2;
}

void create_selector_singletons() {}
void free_application_singletons() {
    ContentsManager::DeleteInstance();
    SavedSFState::DeleteInstance();
}
