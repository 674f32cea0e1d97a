#include "Commands/menu_refresh.h"

#include "AppShell/app_globals.h"
#include "Commands/menu_registry.h"

void enable_all_menus(bool on) {
    enable_menu_item(g_app.menu_1, 0);
    registered_menu* entries = registered_menus();
    for (int i = 0; i < kRegisteredMenuCount; ++i) {
        const registered_menu& entry = entries[i];
        if (entry.menu_id == -1 || !entry.menu) continue;
        for (int16_t item = 0; item <= entry.item_count; ++item) {
            if (on)
                enable_menu_item(entry.menu, item);
            else
                disable_menu_item(entry.menu, item);
        }
    }
    g_app.menu_bar_dirty = 1;
}

void refresh_all_commands() {
    enable_menu_item(g_app.menu_1, 1);
    enable_menu_item(g_app.menu_1, 2);
    enable_all_menus(true);
    g_app.menu_bar_dirty = 1;
}
