#pragma once
// Enabling the registered menus and linked controls as a whole, bringing every command group up to date,
// and finding and enabling the items that carry one command name.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_types.h"

// Enables or disables every registered menu and all its items; the application menu stays enabled as a
// whole either way, and free registry entries are skipped. Marks the menu bar for drawing.
void enable_all_menus(bool on);
// Enables or disables every control linked in any group, once per link.
void enable_all_linked_controls(bool on);
// Enables the application menu's first two items, every linked control and every registered menu, then
// gives every command group its condition's state, and marks the menu bar.
void refresh_all_commands();
// Enables or disables the items and controls of the name's main group that carry the name.
void enable_items_of_command(ConstStringPtr name, bool on);
// Enables or disables the items of that registered menu that carry the name.
void enable_menu_items_named(ConstStringPtr name, MenuHandle menu, bool on);
// The first menu item of the group, in slot order, that carries the name: its menu id and item number,
// both 0 when there is none.
void find_item_of_command(int16_t group, ConstStringPtr name, int16_t* menu_id, int16_t* item);
