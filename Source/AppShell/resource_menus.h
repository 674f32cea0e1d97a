#pragma once
// The menus start-up reads from the resource files: menu 1 in the menu bar, the menus whose items name
// commands (registered with the menu registry), and the submenus. Each is kept for the whole run.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

// Starts the menu registry and loads the menus; a menu missing from the resources is left out.
void load_resource_menus();
// The menu of that id that start-up loaded, or null.
MenuHandle resource_menu(int16_t menu_id);
