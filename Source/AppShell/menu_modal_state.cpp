// The menus while a modal dialog or a playing script holds the program, and their refresh afterwards.
#include "AppShell/app_globals.h"
#include "AppShell/menu_choice.h"
#include "Commands/menu_refresh.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Scripts/playback_state.h"

namespace {
constexpr int16_t kWelcomeItem = 1;
}

void set_modal_menu_state(bool on) {
    if (on) {
        enable_all_menus(false);
        // The application menu stays open for help, but its welcome item would start another dialog.
        enable_menu_item(g_app.menu_1, 0);
        disable_menu_item(g_app.menu_1, kWelcomeItem);
        g_app.menus_modal = 1;
        draw_menu_bar();
        return;
    }
    g_app.menus_modal = 0;
    update_last_effect_items();
}

void update_last_effect_items() {
    if (playing || g_app.menus_modal || g_app.menu_capture_mode) return;
    refresh_all_commands();
    g_app.menu_bar_dirty = 1;
}
