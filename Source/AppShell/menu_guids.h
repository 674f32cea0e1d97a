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

struct CommandBar;

// Enables or disables as a whole each menu built for an item of the command group.
void set_group_menus_enabled(const std::string& group, bool on);

// Builds one menu per item of the command group and keeps it by the item's GUID: titled with the item's
// display text ("Bad Resource" without one), filled from the group that the item's command names. With
// insert a top-level menu joins the end of the menu bar and a submenu the menu list outside the bar.
// Menu ids count up from 100. Nothing for a group the command-bar data does not hold.
constexpr int kTopLevelMenus = 0, kSubmenus = 1;
void build_group_menus(const char* group_guid, int kind, bool insert);
guid_menu_entry build_item_menu(const std::string& guid, int kind, bool insert);
// Appends an item per group item: the separator GUID gives a line, any other its display text; an item
// whose command the shortcut manager knows carries the command ('RUVI'/'GUID', its 32-bit reference) and
// shows its shortcut; a command naming a group opens a submenu built from that group.
void fill_menu_from_group(MenuHandle menu, const CommandBar& group);
// Lets the menus' opening and the mouse wheel reach the program.
void install_menu_and_wheel_handler();
