#include "AppShell/menu_guids.h"

#include <map>

namespace {
std::map<std::string, MenuHandle>& guid_menus() {
    static std::map<std::string, MenuHandle> table;
    return table;
}
} // namespace

guid_menu_entry find_menu_by_guid(const std::string& guid) {
    auto it = guid_menus().find(guid);
    if (it == guid_menus().end() || !it->second) return {};
    return guid_menu_entry{it->second, get_menu_id(it->second)};
}

void set_menu_for_guid(const std::string& guid, MenuHandle menu) {
    if (menu)
        guid_menus()[guid] = menu;
    else
        guid_menus().erase(guid);
}

void build_group_menus(const char*, int, bool) {}
