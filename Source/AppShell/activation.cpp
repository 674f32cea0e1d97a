#include "AppShell/activation.h"

#include "Base/app_globals.h"
#include "Brushes/pen_variants.h"
#include "Controls/fpu_control.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Palettes/palette_windows.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Selections/clipboard_sync.h"

namespace {
TQXTablet* g_tablet = nullptr;
uint8_t g_tablet_present = 0;

template <typename Fn> void for_each_visible_toggle_window(Fn fn) {
    window_record* head = window_list_head();
    if (!head) return;
    for (window_record* r = head->next; r != head; r = r->next)
        if ((r->kind_flags & wr_kind_toggle) && r->window && r->window->visible) fn(r->window);
}
} // namespace

void resume_application(bool sync_clipboard_now) {
    g_app.application_active = 1;
    if (g_tablet) g_tablet->Resume();
    if (sync_clipboard_now) sync_clipboard();
    for_each_visible_toggle_window([](WindowPtr w) { set_window_highlight(w, true); });
    if (WindowPtr front_doc = front_document_window()) {
        if (!is_window_highlighted(front_doc)) set_window_highlight(front_doc, true);
        draw_document_window_frame(front_doc);
    }
}

void suspend_application() {
    if (g_app.quitting) return;
    g_app.application_active = 0;
    if (g_tablet) g_tablet->Suspend();
    if (clipboard_has_own_content()) export_clipboard_picture();
    stop_repeating_dab_fill();
    if (palette_tooltip_shown()) hide_palette_tooltip();
    for_each_visible_toggle_window([](WindowPtr w) { set_window_highlight(w, false); });
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        if (!is_document_window(w)) continue;
        if (is_window_highlighted(w)) set_window_highlight(w, false);
        draw_document_window_frame(w);
    }
}

void create_tablet() {
    g_tablet_present = 0;
    g_tablet = TQXTablet::Create(250, 10000);
    if (!g_tablet) exit_program();
    if (g_tablet && g_tablet->present) g_tablet_present = 1;
    set_fpu_control(g_app.saved_fpu_control);
}

void delete_tablet() {
    delete g_tablet;
    g_tablet = nullptr;
    set_fpu_control(g_app.saved_fpu_control);
}

bool tablet_present() { return g_tablet_present != 0; }

TQXTablet* tablet_object() { return g_tablet; }
