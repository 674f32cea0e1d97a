#pragma once
// Shell commands that menus and command tables reach but that the shell does not run yet: opening a
// recent document by its menu item, the Preferences dialog, and the Window menu's item numbers that turn
// a chosen item into a layout or a custom palette.
#include <cstdint>

// Opens the recent-files entry that a menu item number names: the item after first_recent_file_item is
// the first entry. Items that name no entry open nothing.
void open_recent_file(int16_t item);
extern int16_t first_recent_file_item;

// Item numbers of the Window menu that start-up sets when it builds the menu (0 until then): the first
// palette layout item and the first custom palette item. Its first document item is the document menus'.
extern int16_t first_palette_layout_item;
extern int16_t first_custom_palette_item;
