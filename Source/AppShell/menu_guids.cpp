#include "AppShell/menu_guids.h"

#include <cstring>
#include <map>

#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSType kPropertyCreator = four_cc("RUVI"), kPropertyTag = four_cc("GUID");
const unsigned char kBadResource[] = "\x0c"
                                     "Bad Resource";
const unsigned char kPlaceholder[] = {1, ' '};
// Groups name their submenus; a data file whose groups name each other in a circle must not build
// menus without end.
constexpr int kMostSubmenuDepth = 8;

int16_t g_next_menu_id = 100;
// The zoom and script key menu the shell makes under its own id when a document window asks for it.
constexpr int16_t kZoomKeyMenu = 133;

// The next menu id from the counter that no other menu has: not one in the menu list, not one of the
// program's menu resources, not the zoom and script key menu. A built menu sharing an id with another
// would take that menu's choices.
int16_t take_menu_id() {
    for (;;) {
        const int16_t id = g_next_menu_id++;
        if (id == kZoomKeyMenu || get_menu_by_id(id)) continue;
        if (Handle resource = get_resource(four_cc("MENU"), id)) {
            release_resource(resource);
            continue;
        }
        return id;
    }
}

std::map<std::string, guid_menu_entry>& guid_menus() {
    static std::map<std::string, guid_menu_entry> table;
    return table;
}

// The display text of the GUID, or "Bad Resource" when the tables have none.
void title_of(const std::string& guid, Str255 title) {
    std::memcpy(title, kBadResource, sizeof kBadResource);
    const command_text_entry* entry = find_command_entry_by_guid(guid);
    if (!entry) return;
    Str255 text{};
    get_indexed_pstring(text, int16_t(entry->string_list_id), int16_t(entry->string_index));
    if (text[0] != 0) std::memcpy(title, text, size_t(text[0]) + 1);
}

void fill_menu(MenuHandle menu, const CommandBar& group, int depth) {
    int16_t n = 0;
    for (const std::string& guid : group.items) {
        Str255 title;
        title_of(guid, title);
        if (guid == kGuidSeparator) {
            // The separator's text is menu markup: a line.
            insert_menu_item_after(menu, title, n);
        } else {
            // Any other text is shown as it stands, even one that begins with a markup character.
            insert_menu_item_after(menu, kPlaceholder, n);
            set_menu_item_text(menu, int16_t(n + 1), title);
        }
        ++n;
        CommandItemData* command = find_command_by_guid(guid);
        if (!command) continue;
        const uint32_t reference = command_item_reference(command);
        set_menu_item_property(menu, n, kPropertyCreator, kPropertyTag, sizeof reference, &reference);
        show_menu_item_shortcut(menu, n, guid);
        if (command->flyout_bar.empty()) continue;
        const int16_t id = take_menu_id();
        MenuHandle submenu = create_menu(id, title);
        if (!submenu) continue;
        set_menu_item_command_char(menu, n, kSubmenuCommandChar);
        set_menu_item_mark(menu, n, id);
        const CommandBar* sub_group = get_shortcut_manager().FindCommandBar(command->flyout_bar);
        if (sub_group && depth < kMostSubmenuDepth) fill_menu(submenu, *sub_group, depth + 1);
        insert_menu(submenu, -1);
        guid_menus()[guid] = guid_menu_entry{submenu, id};
    }
}

} // namespace

guid_menu_entry find_menu_by_guid(const std::string& guid) {
    auto it = guid_menus().find(guid);
    if (it == guid_menus().end() || !it->second.menu) return {};
    return it->second;
}

void set_menu_for_guid(const std::string& guid, MenuHandle menu) {
    if (menu)
        guid_menus()[guid] = guid_menu_entry{menu, get_menu_id(menu)};
    else
        guid_menus().erase(guid);
}

void fill_menu_from_group(MenuHandle menu, const CommandBar& group) {
    if (menu) fill_menu(menu, group, 0);
}

guid_menu_entry build_item_menu(const std::string& guid, int kind, bool insert) {
    Str255 title;
    title_of(guid, title);
    const int16_t id = take_menu_id();
    MenuHandle menu = create_menu(id, title);
    if (!menu) return {};
    const CommandItemData* command = find_command_by_guid(guid);
    if (command && !command->flyout_bar.empty())
        if (const CommandBar* group = get_shortcut_manager().FindCommandBar(command->flyout_bar))
            fill_menu(menu, *group, 1);
    if (insert) insert_menu(menu, kind == kTopLevelMenus ? 0 : -1);
    guid_menu_entry entry{menu, id};
    guid_menus()[guid] = entry;
    return entry;
}

void build_group_menus(const char* group_guid, int kind, bool insert) {
    if (!group_guid) return;
    const CommandBar* group = get_shortcut_manager().FindCommandBar(group_guid);
    if (!group) return;
    // The group's list is copied: building may add bars to the manager.
    const std::vector<std::string> items = group->items;
    for (const std::string& item : items)
        build_item_menu(item, kind, insert);
}

void set_group_menus_enabled(const std::string& group_guid, bool on) {
    const CommandBar* group = get_shortcut_manager().FindCommandBar(group_guid);
    if (!group) return;
    for (const std::string& item : group->items) {
        const guid_menu_entry entry = find_menu_by_guid(item);
        if (!entry.menu) continue;
        if (on)
            enable_menu_item(entry.menu, 0);
        else
            disable_menu_item(entry.menu, 0);
    }
    g_app.menu_bar_dirty = 1;
}
