#include "Platform/DAR32_14/dar_menu_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_pstring.h"

struct dar_menu {
    int16_t id = 0;
    std::string title;
    // Slot 0 is the menu as a whole, slot n item n.
    std::vector<bool> enabled{true};
    std::vector<std::string> texts{std::string()};
    bool listed = false;
};

namespace {

std::vector<std::unique_ptr<dar_menu>>& menu_list() {
    static std::vector<std::unique_ptr<dar_menu>> list;
    return list;
}

void set_enabled(MenuHandle menu, int16_t item, bool on) {
    if (!menu || item < 0 || static_cast<size_t>(item) >= menu->enabled.size()) return;
    menu->enabled[static_cast<size_t>(item)] = on;
}

} // namespace

MenuHandle create_menu(int16_t menu_id, const unsigned char* title) {
    auto* menu = new (std::nothrow) dar_menu;
    if (!menu) return nullptr;
    menu->id = menu_id;
    menu->title = pstring_text(title);
    return menu;
}

void insert_menu(MenuHandle menu, int16_t position) {
    (void)position;
    if (!menu || menu->listed) return;
    menu_list().emplace_back(menu);
    menu->listed = true;
}

void remove_menu(MenuHandle menu) {
    if (!menu) return;
    auto& list = menu_list();
    auto it = std::find_if(list.begin(), list.end(), [menu](const auto& m) { return m.get() == menu; });
    if (it != list.end()) {
        list.erase(it);
        return;
    }
    delete menu;
}

MenuHandle get_menu_by_id(int16_t menu_id) {
    for (const auto& menu : menu_list())
        if (menu->id == menu_id) return menu.get();
    return nullptr;
}

int16_t get_menu_id(MenuHandle menu) {
    return menu ? menu->id : 0;
}

int16_t count_menu_items(MenuHandle menu) {
    return menu ? static_cast<int16_t>(menu->enabled.size() - 1) : 0;
}

void append_menu(MenuHandle menu, const unsigned char* text) {
    if (!menu || menu->enabled.size() > INT16_MAX) return;
    menu->enabled.push_back(true);
    menu->texts.push_back(pstring_text(text));
}

void enable_menu_item(MenuHandle menu, int16_t item) {
    set_enabled(menu, item, true);
}

void disable_menu_item(MenuHandle menu, int16_t item) {
    set_enabled(menu, item, false);
}

bool is_menu_item_enabled(MenuHandle menu, int16_t item) {
    if (!menu || item < 0 || static_cast<size_t>(item) >= menu->enabled.size()) return false;
    return menu->enabled[static_cast<size_t>(item)];
}
