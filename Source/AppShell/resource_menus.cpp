#include "AppShell/resource_menus.h"

#include <map>

#include "Base/app_globals.h"
#include "CommandRegistry/menu_registry.h"

namespace {

constexpr int16_t kApplicationMenu = 1;

// Menus whose items name commands, kept out of the menu bar.
constexpr int16_t kNamedItemMenus[] = {24, 28, 29, 30, 33, 25, 31, 165};
constexpr int16_t kLoadedOnly = 26;
constexpr int16_t kMoreNamedItemMenus[] = {34, 36};
// Submenus whose items name commands.
constexpr int16_t kNamedItemSubmenus[] = {542, 23, 541, 32};
// Submenus without command names (the brush controls' pop-ups among them), and the text tool's pop-ups on
// its property bar page, the Underpainting palette's two, the Gradients palette's type and order and the
// Mixer palette's tool.
constexpr int16_t kPlainSubmenus[] = {167,  166,  187,  188,  189,  9,    7,   1034,
                                      1035, 1036, 1040, 1041, 1042, 1043, 1044};

std::map<int16_t, MenuHandle>& menus() {
    static std::map<int16_t, MenuHandle> table;
    return table;
}

MenuHandle load(int16_t id) {
    MenuHandle menu = load_menu(id);
    if (menu) menus()[id] = menu;
    return menu;
}

void load_named(int16_t id) {
    if (MenuHandle menu = load(id)) build_menu_item_table(menu);
}

} // namespace

void load_resource_menus() {
    init_menu_registry();
    g_app.palette_menu_149_id = -1;

    g_app.menu_1 = load(kApplicationMenu);
    if (g_app.menu_1) {
        append_resource_menu(g_app.menu_1, four_cc("DRVR"));
        insert_menu(g_app.menu_1, 0);
    }
    for (int16_t id : kNamedItemMenus)
        load_named(id);
    load(kLoadedOnly);
    for (int16_t id : kMoreNamedItemMenus)
        load_named(id);
    for (int16_t id : kNamedItemSubmenus) {
        if (MenuHandle menu = load(id)) {
            build_menu_item_table(menu);
            insert_menu(menu, kHierarchicalMenu);
        }
    }
    for (int16_t id : kPlainSubmenus)
        if (MenuHandle menu = load(id)) insert_menu(menu, kHierarchicalMenu);
}

MenuHandle resource_menu(int16_t menu_id) {
    auto it = menus().find(menu_id);
    return it == menus().end() ? nullptr : it->second;
}
