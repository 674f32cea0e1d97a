#pragma once
// The menus whose items stand for named commands: a fixed table of registered menus, searched in index
// order, each entry with one command name per item. An entry is free while its menu id is -1. Choosing an
// item of a registered menu runs its command name through the named command dispatcher.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

constexpr int kRegisteredMenuCount = 100;
// A command name is at most 63 characters; its record holds the length byte too.
constexpr int kItemNameSize = 64;

struct item_name_record {
    unsigned char command_name[kItemNameSize]; // length-prefixed
};

struct registered_menu {
    int16_t menu_id = -1;
    int16_t item_count = 0;
    MenuHandle menu = nullptr;
    Handle item_names = nullptr; // item count + 1 pointers to item_name_records; pointer n is item n's
};

// Frees every entry.
void init_menu_registry();
// Takes the first free entry for the menu with item_count named items; with none free the menu stays
// unregistered. Short memory leaves the entry without item names, or without the records after the
// first refused one.
void register_menu(MenuHandle menu, int16_t item_count);
// Frees the entry of that menu id with its item names. Its links stay in their groups and act again on
// the menu next registered into the entry.
void unregister_menu(int16_t menu_id);
// The entry of that menu id, or null.
registered_menu* find_registered_menu(int16_t menu_id);
// The whole table, kRegisteredMenuCount entries.
registered_menu* registered_menus();
// The record of an item (1 to item count), or null when the entry has none for it.
item_name_record* registered_item_name(const registered_menu* entry, int16_t item);

// Registers the menu and gives every item its command name (the text after a '|', else the whole item
// text), its links and its key.
void build_menu_item_table(MenuHandle menu);
// Item text "visible|name": cuts the text to its visible part and puts the name into name (a 64-byte
// buffer); false (both unchanged) when the text holds no such '|'. A name over 63 characters is no name:
// the text is cut and the name left empty.
bool split_item_text(StringPtr text, StringPtr name);
// Stores the name as the item's command name and links the item.
void set_item_command_name(int16_t menu_id, int16_t item, ConstStringPtr name);
// Gives the item the caller has just put into the menu at position (1 to item count + 1) its command name
// (zero-terminated); the names of the items after it move down one.
void insert_menu_item(int16_t menu_id, int16_t position, const char* name);
// Drops the name of the item the caller has just deleted from the menu; positions outside 1 to the item
// count are ignored.
void remove_registered_item(int16_t menu_id, int16_t position);
// Registers the plug-in host's menu of plug-in items with the fixed links of plug-ins.
void register_plugin_menu(MenuHandle menu);
// Runs the item's command name (or records the item while a custom palette waits for a menu choice).
void run_registered_menu_item(registered_menu* entry, int16_t item, int16_t modifiers, palette_obj* control);
