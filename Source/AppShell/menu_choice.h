#pragma once
// Menu choices and the menu states that follow the program's state.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

// Handles a packed menu choice (menu id << 16 | item) with the event's modifiers and the palette control
// that showed the menu (null for the menu bar): an item of a registered menu runs its command name, an
// item carrying a command's 'GUID' property runs that command. Then the title highlight goes and the menu
// bar is drawn when it needs it.
void do_menu_choice(int32_t choice, uint16_t modifiers, palette_obj* control);
// One zoom step of the zoom menu: in by 10/9 up to 16.0, out by 9/10 down to 0.01 (16.16 values); the
// zoom unchanged at its limit.
Fixed menu_zoom_step(Fixed zoom, bool in);
// The shell's answers to the menu state calls of Base/menu_state.h, which install_shell_hooks installs:
// update_last_effect_items and set_modal_menu_state (menu_modal_state.cpp), update_edit_menu
// (document_menus.cpp).
void refresh_shell_menus();
void set_shell_menus_modal(bool on);
void update_shell_edit_menu();
// Opens help page `page` of string list 400 (document_menus.cpp).
void open_help_page(int16_t page);
// Follows the mouse on the menu bar from a global point; the packed choice, 0 for none.
int32_t track_menu_bar(Point where);
void clear_menu_highlight();
void redraw_menu_bar();
// Sets or clears the check mark of a menu item.
void set_menu_item_checked(void* menu, int16_t item, bool checked);
// Number of menu choices handled so far (for tests).
uint32_t menu_choice_count();
