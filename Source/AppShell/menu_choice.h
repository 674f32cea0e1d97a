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
// Brings the menus back to what the program's state offers, unless a modal dialog, a playing script or
// a menu capture holds them (menu_modal_state.cpp).
void update_last_effect_items();
// True disables the menus for a modal dialog or a playing script and sets the modal flag; false clears
// the flag and brings the menus back (menu_modal_state.cpp).
void set_modal_menu_state(bool on);
// Refreshes the Edit menu's paste, undo and redo items (document_menus.cpp).
void update_edit_menu();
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
