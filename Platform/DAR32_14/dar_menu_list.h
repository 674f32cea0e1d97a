#pragma once
// The window layer's menus: each has a 16-bit id, a title and items numbered from 1; item 0 stands for
// the menu as a whole. An item keeps its text, enabled state, mark (a check mark, or for an item that
// opens a submenu, whose command character is 27, the submenu's id), command character, the modifiers
// and key text shown with its key, and tagged properties. Menus put into the menu list are found by id;
// those inserted at position 0 (or before another bar menu) form the menu bar, in order.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct dar_menu;
using MenuHandle = dar_menu*;

constexpr uint8_t kSubmenuCommandChar = 27;
constexpr int16_t kCheckMark = 18;
constexpr int16_t kHierarchicalMenu = -1; // insert_menu position: in the list, outside the bar

// Modifier flags shown with an item's key.
constexpr uint8_t kMenuShiftModifier = 1;
constexpr uint8_t kMenuOptionModifier = 2;
constexpr uint8_t kMenuControlModifier = 4;
constexpr uint8_t kMenuNoCommandModifier = 8;

constexpr OSErr menuPropertyNotFoundErr = -5603;
constexpr OSErr menuItemNotFoundErr = -5620;

// An empty, enabled menu with that id and title (length-prefixed); null when memory is short.
MenuHandle create_menu(int16_t menu_id, ConstStringPtr title);
// A menu built from the 'MENU' resource of that id; null when there is none or it is damaged. The menu
// is not in the menu list until inserted.
MenuHandle load_menu(int16_t menu_id);
// Puts the menu into the menu list: position 0 at the end of the menu bar, -1 outside the bar (a submenu
// or hidden menu), any other value before the bar menu of that id (at the end when there is none). A
// menu already in the list stays where it is.
void insert_menu(MenuHandle menu, int16_t position);
// Takes the menu out of the menu list (and the bar); the menu itself lives on until free_menu.
void remove_menu(MenuHandle menu);
// Takes the menu out of the list and frees it; null is ignored.
void free_menu(MenuHandle menu);
// The menu of that id in the menu list, or null.
MenuHandle get_menu_by_id(int16_t menu_id);
// The id the menu was created with; 0 for null.
int16_t get_menu_id(MenuHandle menu);
// The title, length-prefixed, into a 256-byte buffer.
void get_menu_title(MenuHandle menu, StringPtr out);
// The font the items show in when the menu pops up: a font number and a size in pixels. A size of 0 or
// less gives the menu back the layer's own font, which every menu starts with.
void set_menu_font(MenuHandle menu, int16_t font, int16_t size);
// False, and nothing written, for a null menu or one in the layer's own font.
bool get_menu_font(MenuHandle menu, int16_t* font, int16_t* size);
// A 32-bit reference to a live menu (never 0), and the menu it refers to (null once freed).
uint32_t get_menu_reference(MenuHandle menu);
MenuHandle menu_from_reference(uint32_t reference);
// True while the menu is one of the menu bar's.
bool is_menu_in_bar(MenuHandle menu);
// The menu bar's menus, from 0 in bar order.
int16_t count_bar_menus();
MenuHandle get_bar_menu(int16_t index);

int16_t count_menu_items(MenuHandle menu);
// Adds an item at the end. "(-" (or "-") gives a separator line; a text starting with "(" gives a
// disabled item showing the rest.
void append_menu(MenuHandle menu, ConstStringPtr text);
// Inserts an item after item after_item (0: first), with the same text markup as append_menu; an
// item number past the end appends.
void insert_menu_item_after(MenuHandle menu, ConstStringPtr text, int16_t after_item);
// Appends the names of every resource of that type in the open resource files, in index order, as
// literal item texts; unnamed resources add nothing.
void append_resource_menu(MenuHandle menu, ResType type);
// Removes the item; numbers outside the menu are ignored.
void delete_menu_item(MenuHandle menu, int16_t item);
// Item text, length-prefixed, into a 256-byte buffer (empty for an item outside the menu).
void get_menu_item_text(MenuHandle menu, int16_t item, StringPtr out);
// Replaces the visible text, taken literally.
void set_menu_item_text(MenuHandle menu, int16_t item, ConstStringPtr text);
bool is_menu_item_separator(MenuHandle menu, int16_t item);

// Item 0 stands for the whole menu; items outside the menu are ignored.
void enable_menu_item(MenuHandle menu, int16_t item);
void disable_menu_item(MenuHandle menu, int16_t item);
// False for a null menu or an item outside it.
bool is_menu_item_enabled(MenuHandle menu, int16_t item);

// Any non-zero flag sets the check mark, 0 clears it.
void check_menu_item(MenuHandle menu, int16_t item, int16_t flag);
// The mark: 0 none, kCheckMark, or a submenu's id when the command character is 27.
void set_menu_item_mark(MenuHandle menu, int16_t item, int16_t mark);
int16_t get_menu_item_mark(MenuHandle menu, int16_t item);
// The keyboard equivalent; 0 shows no key (and forgets the key text), 27 makes the item open the
// submenu named by its mark.
void set_menu_item_command_char(MenuHandle menu, int16_t item, uint8_t ch);
uint8_t get_menu_item_command_char(MenuHandle menu, int16_t item);
void set_menu_item_modifiers(MenuHandle menu, int16_t item, uint8_t flags);
uint8_t get_menu_item_modifiers(MenuHandle menu, int16_t item);
// The key's text, at most 31 characters (longer texts are cut); shown in place of the character.
void set_menu_item_key_text(MenuHandle menu, int16_t item, ConstStringPtr text);
// The submenu an item opens (command character 27 and a listed menu of the mark's id), or null.
MenuHandle get_menu_item_submenu(MenuHandle menu, int16_t item);
// The key as the menu shows it, modifiers first ("Ctrl+Shift+S"); empty when the item shows none.
void get_menu_item_shown_key(MenuHandle menu, int16_t item, StringPtr out);

// Tagged item properties: any number of bytes under a creator and a tag. Reading gives the stored size
// in actual_size (when not null) and copies at most buffer_size bytes.
OSErr set_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag, uint32_t size,
                             const void* data);
OSErr get_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag, uint32_t buffer_size,
                             uint32_t* actual_size, void* data);
OSErr remove_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag);

// Counts every change to menus, so that a shown copy knows when to follow.
uint32_t menu_change_count();
// Frees every menu (the layer stopping, tests).
void free_all_menus();
