#include "Commands/menu_registry.h"

namespace {

registered_menu g_registry[kRegisteredMenuCount];

} // namespace

void init_menu_registry() {
    for (registered_menu& entry : g_registry)
        entry = registered_menu{};
}

void register_menu(MenuHandle menu, int16_t item_count) {
    if (!menu) return;
    for (registered_menu& entry : g_registry) {
        if (entry.menu_id != -1) continue;
        entry.menu_id = get_menu_id(menu);
        entry.menu = menu;
        entry.item_count = item_count;
        return;
    }
}

void unregister_menu(int16_t menu_id) {
    registered_menu* entry = find_registered_menu(menu_id);
    if (!entry) return;
    entry->menu_id = -1;
    entry->item_count = 0;
}

registered_menu* find_registered_menu(int16_t menu_id) {
    registered_menu* found = nullptr;
    for (registered_menu& entry : g_registry)
        if (entry.menu_id == menu_id) found = &entry;
    return found;
}

registered_menu* registered_menus() {
    return g_registry;
}
