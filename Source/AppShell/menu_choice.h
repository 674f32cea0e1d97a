#pragma once
// Menu choices and the menu states that follow the program's state.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Handles a packed menu choice (menu id << 16 | item) with the event's modifiers.
void do_menu_choice(int32_t choice, uint16_t modifiers, int32_t flag);
// Refreshes the "Last Effect" items of the menus.
void update_last_effect_items();
// Refreshes the Edit menu before it opens.
void update_edit_menu();
// Opens a help page by its item number.
void open_help_page(int16_t page);
// Follows the mouse on the menu bar from a global point; the packed choice, 0 for none.
int32_t track_menu_bar(Point where);
void clear_menu_highlight();
void redraw_menu_bar();
// Sets or clears the check mark of a menu item.
void set_menu_item_checked(void* menu, int16_t item, bool checked);
// Number of menu choices handled so far (for tests).
uint32_t menu_choice_count();
