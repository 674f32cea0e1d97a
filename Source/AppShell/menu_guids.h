#pragma once
// Menus found by the GUID of the command group or submenu they were built from.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_menu_list.h"

struct guid_menu_entry {
    MenuHandle menu = nullptr;
    int16_t menu_id = 0;
};

// The menu built for the GUID; an entry with a null menu when none was.
guid_menu_entry find_menu_by_guid(const std::string& guid);
// Maps the GUID to the menu (a null menu forgets it).
void set_menu_for_guid(const std::string& guid, MenuHandle menu);

// Enables or disables as a whole the menu kept for a command group's GUID (menu_modal_state.cpp).
void set_group_menus_enabled(const std::string& group, bool on);

// Builds the menus of a command group (top-level menus or submenus) and keeps them by GUID; with insert
// they join the menu bar. Menus come from the command bar data, which is not read yet: nothing is built.
constexpr int kTopLevelMenus = 0, kSubmenus = 1;
void build_group_menus(const char* group_guid, int kind, bool insert);
// Lets the menus' opening and the mouse wheel reach the program.
void install_menu_and_wheel_handler();
