#pragma once
// The plug-in menus: the filter plug-ins of the suite plug-in list as the items of one menu, a submenu of
// the menu the shell gives (Effects), whose items run "Invoke AI Filter Plugin" with their menu and item.
// Plug-in menus take menu ids from kFirstPluginMenuId up.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

struct suite_plugin;

constexpr int16_t kFirstPluginMenuId = 60;
constexpr int16_t kPluginFilterMenuId = kFirstPluginMenuId;
// The last plug-in menu id built, kFirstPluginMenuId - 1 while there is none.
extern int16_t last_plugin_menu_id;

// Builds the filter menu from the filter plug-ins (kind 2) in list order, each item showing the plug-in's
// menu text as it stands, registers it and appends a separator and an item opening it to parent. Nothing
// without a filter plug-in or a parent; built once.
void build_plugin_menus(MenuHandle parent);
// Takes the plug-in menus out of the menu list and frees them (the parent keeps no item opening them).
void free_plugin_menus();
// The plug-in behind an item (from 1) of a plug-in menu; null for another menu or past its end.
suite_plugin* plugin_of_menu_item(int16_t menu_id, int16_t item);
// Enables or greys every item of every plug-in menu.
void set_plugin_menus_enabled(bool on);
