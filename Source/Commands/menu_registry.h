#pragma once
// The menus whose items stand for named commands: a fixed table of registered menus, searched in index
// order. An entry is free while its menu id is -1.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

constexpr int kRegisteredMenuCount = 100;

struct registered_menu {
    int16_t menu_id = -1;
    int16_t item_count = 0;
    MenuHandle menu = nullptr;
};

// Frees every entry.
void init_menu_registry();
// Takes the first free entry for the menu; with none free the menu stays unregistered.
void register_menu(MenuHandle menu, int16_t item_count);
// Frees the entry of that menu id; the menu field keeps its old handle.
void unregister_menu(int16_t menu_id);
// The entry of that menu id, or null.
registered_menu* find_registered_menu(int16_t menu_id);
// The whole table, kRegisteredMenuCount entries.
registered_menu* registered_menus();
