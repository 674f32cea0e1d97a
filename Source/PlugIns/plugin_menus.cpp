#include "PlugIns/plugin_menus.h"

#include "CommandRegistry/menu_registry.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"

int16_t last_plugin_menu_id = kFirstPluginMenuId - 1;

namespace {

MenuHandle g_filter_menu = nullptr;
MenuHandle g_parent = nullptr;
int16_t g_parent_item = 0; // the parent's item opening the filter menu; 0 for none

constexpr char kInvokeFilter[] = "Invoke AI Filter Plugin";
// A placeholder first, then the text itself, so that no character of a plug-in's text acts as markup.
const uint8_t kPlaceholder[] = "\x02XX";

void append_item(MenuHandle menu, const unsigned char* text) {
    append_menu(menu, kPlaceholder);
    set_menu_item_text(menu, count_menu_items(menu), text);
}

} // namespace

void build_plugin_menus(MenuHandle parent) {
    if (parent == nullptr || g_filter_menu != nullptr) return;
    bool any = false;
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n)
        any = any || plugin->kind == kFilterPluginKind;
    if (!any) return;
    static const uint8_t kTitle[] = "\x0fPlug-in Filters";
    MenuHandle menu = create_menu(kPluginFilterMenuId, kTitle);
    if (menu == nullptr) return;
    register_menu(menu, 0);
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n) {
        if (plugin->kind != kFilterPluginKind) continue;
        append_item(menu, plugin->menu_text);
        insert_menu_item(kPluginFilterMenuId, count_menu_items(menu), kInvokeFilter);
    }
    insert_menu(menu, -1);
    g_filter_menu = menu;
    last_plugin_menu_id = kPluginFilterMenuId;
    static const uint8_t kLine[] = "\x01-";
    append_menu(parent, kLine);
    append_item(parent, kTitle);
    g_parent = parent;
    g_parent_item = count_menu_items(parent);
    set_menu_item_command_char(parent, g_parent_item, kSubmenuCommandChar);
    set_menu_item_mark(parent, g_parent_item, kPluginFilterMenuId);
}

void free_plugin_menus() {
    if (g_filter_menu == nullptr) return;
    unregister_menu(kPluginFilterMenuId);
    remove_menu(g_filter_menu);
    free_menu(g_filter_menu);
    g_filter_menu = nullptr;
    g_parent = nullptr;
    g_parent_item = 0;
    last_plugin_menu_id = kFirstPluginMenuId - 1;
}

suite_plugin* plugin_of_menu_item(int16_t menu_id, int16_t item) {
    if (menu_id != kPluginFilterMenuId || g_filter_menu == nullptr || item < 1) return nullptr;
    int16_t seen = 0;
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n)
        if (plugin->kind == kFilterPluginKind && ++seen == item) return plugin;
    return nullptr;
}

void set_plugin_menus_enabled(bool on) {
    if (g_filter_menu == nullptr) return;
    for (int16_t item = 1; item <= count_menu_items(g_filter_menu); ++item)
        on ? enable_menu_item(g_filter_menu, item) : disable_menu_item(g_filter_menu, item);
}
