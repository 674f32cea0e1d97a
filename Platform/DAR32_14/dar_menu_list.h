#pragma once
// The window layer's menus: each has a 16-bit id and items numbered from 1, and keeps an enabled state
// for the menu as a whole (item 0) and for every item. Menus put into the menu list are found by id.
#include <cstdint>

struct dar_menu;
using MenuHandle = dar_menu*;

// An empty, enabled menu with that id and title (length-prefixed); null when memory is short.
MenuHandle create_menu(int16_t menu_id, const unsigned char* title);
// Puts the menu into the menu list; position -1 keeps it outside the menu bar.
void insert_menu(MenuHandle menu, int16_t position);
// Takes the menu out of the menu list and frees it.
void remove_menu(MenuHandle menu);
// The menu of that id in the menu list, or null.
MenuHandle get_menu_by_id(int16_t menu_id);
// The id the menu was created with; 0 for null.
int16_t get_menu_id(MenuHandle menu);
int16_t count_menu_items(MenuHandle menu);
// Adds an enabled item at the end.
void append_menu(MenuHandle menu, const unsigned char* text);
// Item 0 stands for the whole menu; items outside the menu are ignored.
void enable_menu_item(MenuHandle menu, int16_t item);
void disable_menu_item(MenuHandle menu, int16_t item);
// False for a null menu or an item outside it.
bool is_menu_item_enabled(MenuHandle menu, int16_t item);
