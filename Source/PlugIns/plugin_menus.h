#pragma once
// The plug-in menus: the filter plug-ins of the suite plug-in list as the items of one menu, a submenu of
// the menu the shell gives (Effects), whose items run "Invoke AI Filter Plugin" with their menu and item;
// the filters a 'PIPL' gives a category are grouped in a menu of that category hanging from the filter
// menu. The plug-in layer plug-ins are the items of a second menu, a submenu of the Layers menu; choosing
// one makes its layer ("Plugin Floater Menu Hit"). Plug-in menus take menu ids from kFirstPluginMenuId up.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

struct suite_plugin;

constexpr int16_t kFirstPluginMenuId = 60;
constexpr int16_t kPluginFilterMenuId = kFirstPluginMenuId;
constexpr int16_t kPluginLayerMenuId = kFirstPluginMenuId + 1;
// Category menus take the ids from here to kLastCategoryMenuId; the filters of categories past them are
// items of the filter menu itself.
constexpr int16_t kFirstCategoryMenuId = kFirstPluginMenuId + 2;
constexpr int16_t kLastCategoryMenuId = kFirstPluginMenuId + 19;
// The last plug-in menu id built, kFirstPluginMenuId - 1 while there is none.
extern int16_t last_plugin_menu_id;

// Builds the filter menu from the filter plug-ins (kind 2) in list order, each item showing the plug-in's
// menu text as it stands: those without a category first, then an item opening each category's menu
// (in the order the categories first come), registers them and appends a separator and an item opening
// the filter menu to parent. Then the same for the plug-in layer plug-ins (kind 3) and layers_parent,
// the layer menu registered as the menu of plug-in items. Nothing for a menu without plug-ins or a
// parent; built once.
void build_plugin_menus(MenuHandle parent, MenuHandle layers_parent = nullptr);
// Takes the plug-in menus out of the menu list and frees them (the parents keep no item opening them).
void free_plugin_menus();
// The filter plug-in behind an item (from 1) of the filter menu or a category menu; null for another
// menu, an item opening a category, or past its end.
suite_plugin* plugin_of_menu_item(int16_t menu_id, int16_t item);
// A choice in the plug-in layer menu: its item-th plug-in layer plug-in is told (invoke_plugin_floater).
// False for another menu.
bool run_plugin_menu_choice(int16_t menu_id, int16_t item);
// Enables or greys every item of every plug-in menu.
void set_plugin_menus_enabled(bool on);
