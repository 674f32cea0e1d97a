/*
 * Turns the list of suite plug-ins into menus, and a chosen item back into its plug-in. Building
 * records each menu with its category in g_menus, from which lookup, enabling and freeing then
 * work. No item stores its plug-in: the lookup walks the plug-in list again and counts, so it
 * depends on the same list order and grouping as the build. The list must therefore be filled
 * before the menus are built and stay unchanged while they exist.
 */
#include "PlugIns/plugin_menus.h"

#include <string>
#include <vector>

#include "CommandRegistry/menu_registry.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "PlugIns/plugin_floater_menu.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"

int16_t last_plugin_menu_id = kFirstPluginMenuId - 1;

namespace {

// A plug-in menu and where it hangs.
struct built_menu {
    int16_t id = 0;
    MenuHandle menu = nullptr;
    std::string category; // a category menu's; empty for the filter and layer menus
};
std::vector<built_menu> g_menus;
bool g_built = false;

constexpr char kInvokeFilter[] = "Invoke AI Filter Plugin";
// A placeholder first, then the text itself, so that no character of a plug-in's text acts as markup.
const uint8_t kPlaceholder[] = "\x02XX";

void append_item(MenuHandle menu, const unsigned char* text) {
    append_menu(menu, kPlaceholder);
    set_menu_item_text(menu, count_menu_items(menu), text);
}

void hang_from(MenuHandle parent, const unsigned char* title, int16_t id, bool after_line) {
    static const uint8_t kLine[] = "\x01-";
    if (after_line) append_menu(parent, kLine);
    append_item(parent, title);
    const int16_t item = count_menu_items(parent);
    set_menu_item_command_char(parent, item, kSubmenuCommandChar);
    // On an item with the submenu command character, the mark holds the id of the menu it opens
    // instead of a check mark.
    set_menu_item_mark(parent, item, id);
}

std::string category_of(const suite_plugin* plugin) {
    return std::string(reinterpret_cast<const char*>(plugin->category + 1), plugin->category[0]);
}

// The categories of the filters, in the order they first come, as many as have a menu id.
std::vector<std::string> filter_categories() {
    std::vector<std::string> out;
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n) {
        if (plugin->kind != kFilterPluginKind || plugin->category[0] == 0) continue;
        const std::string c = category_of(plugin);
        bool known = false;
        for (const std::string& k : out)
            known = known || k == c;
        // Ids 62 to 79 leave room for 18 categories; a nineteenth is not listed, and home_of then
        // sends its filters to the filter menu.
        if (!known && out.size() < size_t(kLastCategoryMenuId - kFirstCategoryMenuId + 1)) out.push_back(c);
    }
    return out;
}

// The menu a filter's item is in: its category's, else the filter menu.
std::string home_of(const suite_plugin* plugin, const std::vector<std::string>& categories) {
    const std::string c = category_of(plugin);
    for (const std::string& k : categories)
        if (k == c) return c;
    // Empty stands for the filter menu, which is itself recorded with an empty category.
    return std::string();
}

MenuHandle new_plugin_menu(int16_t id, const unsigned char* title, const std::string& category) {
    MenuHandle menu = create_menu(id, title);
    if (menu == nullptr) return nullptr;
    g_menus.push_back({id, menu, category});
    // Holds the highest id, not the latest: after category menus 62 and 63, building layer menu 61
    // leaves it at 63.
    if (id > last_plugin_menu_id) last_plugin_menu_id = id;
    return menu;
}

// The filters of one menu (a category, or none for the filter menu itself), each running its plug-in.
void fill_filter_menu(MenuHandle menu, int16_t id, const std::string& home,
                      const std::vector<std::string>& categories) {
    register_menu(menu, 0);
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n) {
        if (plugin->kind != kFilterPluginKind || home_of(plugin, categories) != home) continue;
        append_item(menu, plugin->menu_text);
        insert_menu_item(id, count_menu_items(menu), kInvokeFilter);
    }
    insert_menu(menu, -1);
}

void build_filter_menus(MenuHandle parent) {
    bool any = false;
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n)
        any = any || plugin->kind == kFilterPluginKind;
    if (!any) return;
    static const uint8_t kTitle[] = "\x0fPlug-in Filters";
    MenuHandle filters = new_plugin_menu(kPluginFilterMenuId, kTitle, std::string());
    if (filters == nullptr) return;
    const std::vector<std::string> categories = filter_categories();
    // The filter menu's own filters go in before the items that open categories.
    // plugin_of_menu_item relies on this: with three such filters, items 1 to 3 are plug-ins, and
    // item 4, the first category, counts past them and gives null.
    fill_filter_menu(filters, kPluginFilterMenuId, std::string(), categories);
    int16_t id = kFirstCategoryMenuId;
    for (const std::string& c : categories) {
        Str255 title{};
        set_pstring(title, c.c_str(), sizeof title);
        if (MenuHandle menu = new_plugin_menu(id, title, c)) {
            fill_filter_menu(menu, id, c, categories);
            hang_from(filters, title, id, false);
        }
        // The id advances even when a menu could not be made, so a category's id follows from its
        // position alone.
        ++id;
    }
    hang_from(parent, kTitle, kPluginFilterMenuId, true);
}

void build_layer_menu(MenuHandle parent) {
    // next stays null until the first layer plug-in is added, so it is tested before the list is
    // read.
    if (layer_plugin_list.next == nullptr || list_is_empty(&layer_plugin_list)) return;
    static const uint8_t kTitle[] = "\x0ePlug-in Layers";
    MenuHandle menu = new_plugin_menu(kPluginLayerMenuId, kTitle, std::string());
    if (menu == nullptr) return;
    for (list_node* n = layer_plugin_list.next; n != &layer_plugin_list; n = n->next)
        append_item(menu, reinterpret_cast<suite_plugin*>(n)->menu_text);
    register_plugin_menu(menu);
    insert_menu(menu, -1);
    hang_from(parent, kTitle, kPluginLayerMenuId, true);
}

const built_menu* built(int16_t id) {
    for (const built_menu& m : g_menus)
        if (m.id == id) return &m;
    return nullptr;
}

} // namespace

void build_plugin_menus(MenuHandle parent, MenuHandle layers_parent) {
    if (g_built) return;
    if (parent != nullptr) build_filter_menus(parent);
    if (layers_parent != nullptr) build_layer_menu(layers_parent);
    // A call that makes no menu leaves this false, so a later call can try again.
    g_built = !g_menus.empty();
}

void free_plugin_menus() {
    for (const built_menu& m : g_menus) {
        // Each menu leaves the registry and the menu list before it is freed, so that neither is
        // left with a dead handle.
        unregister_menu(m.id);
        remove_menu(m.menu);
        free_menu(m.menu);
    }
    g_menus.clear();
    g_built = false;
    last_plugin_menu_id = kFirstPluginMenuId - 1;
}

suite_plugin* plugin_of_menu_item(int16_t menu_id, int16_t item) {
    const built_menu* m = built(menu_id);
    if (m == nullptr || menu_id == kPluginLayerMenuId || item < 1) return nullptr;
    const std::vector<std::string> categories = filter_categories();
    int16_t seen = 0;
    // Example: with filters A (category Blur), B (no category) and C (category Blur), item 2 of
    // the Blur menu passes over B and gives C.
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n)
        if (plugin->kind == kFilterPluginKind && home_of(plugin, categories) == m->category && ++seen == item)
            return plugin;
    return nullptr;
}

bool run_plugin_menu_choice(int16_t menu_id, int16_t item) {
    if (menu_id != kPluginLayerMenuId || built(menu_id) == nullptr) return false;
    // The item number can be passed on as it is, since the menu was filled from layer_plugin_list
    // in order, counting from 1.
    invoke_plugin_floater(item);
    return true;
}

void set_plugin_menus_enabled(bool on) {
    for (const built_menu& m : g_menus)
        for (int16_t item = 1; item <= count_menu_items(m.menu); ++item)
            on ? enable_menu_item(m.menu, item) : disable_menu_item(m.menu, item);
}
