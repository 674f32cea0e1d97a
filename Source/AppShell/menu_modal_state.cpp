// The menus while a modal dialog or a playing script holds the program, and their refresh afterwards.
#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "AppShell/window_procs.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/last_effect.h"
#include "CommandRegistry/menu_refresh.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Scripts/playback_state.h"

namespace {
constexpr int16_t kWelcomeItem = 1;
// The command groups whose menus make the menu bar and its submenus.
} // namespace

void set_shell_menus_modal(bool on) {
    if (on) {
        enable_all_menus(false);
        // The application menu stays open for help, but its welcome item would start another dialog.
        enable_menu_item(g_app.menu_1, 0);
        disable_menu_item(g_app.menu_1, kWelcomeItem);
        g_app.menus_modal = 1;
        set_group_menus_enabled(kGuidMenuBar, false);
        set_group_menus_enabled(kGuidAsideMenuBar, false);
        draw_menu_bar();
        notify_modal_menu_state(0);
        return;
    }
    g_app.menus_modal = 0;
    set_group_menus_enabled(kGuidMenuBar, true);
    set_group_menus_enabled(kGuidAsideMenuBar, true);
    refresh_shell_menus();
    notify_modal_menu_state(1);
}

void refresh_shell_menus() {
    if (playing || g_app.menus_modal || g_app.menu_capture_mode) return;
    refresh_all_commands();
    // Last Effect and 2nd Last Effect follow the menu items of the effects they repeat.
    refresh_last_effect_items();
    g_app.menu_bar_dirty = 1;
}
