#pragma once
// The last two effects the user ran, so that Last Effect and 2nd Last Effect can run them again. Neither
// is saved: every start begins with Apply Surface Texture last and Fill before it.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

struct menu_item_record;

// Records an effect's GUID after its handler ran. Null, or the GUID already last (compared byte for
// byte, case and all), changes nothing; otherwise the last GUID moves to second place.
void remember_last_effect(const char* guid);
// Run the remembered effect through its GUID command, with its enable check; a refused or unknown
// command runs nothing.
void run_last_effect(menu_item_record* argument);
void run_second_last_effect(menu_item_record* argument);
// Copies of the two remembered GUIDs.
std::string last_effect_guid();
std::string second_last_effect_guid();

// The menu items of the last two effects that ran from the menus (menu id and item; both 0 for none).
struct effect_menu_item {
    int16_t menu_id = 0;
    int16_t item = 0;
};
// Notes the menu item of an effect that has just run. With menu id and item both 0 the item is found by
// its command name; an item other than the last becomes the last and the last the one before it, and
// the Last Effect groups are refreshed.
void track_last_effect(int16_t menu_id, int16_t item, ConstStringPtr name);
effect_menu_item last_effect_menu_item();
effect_menu_item second_last_effect_menu_item();
// Last Effect and 2nd Last Effect items are enabled exactly while the menu item of their effect is (its
// menu enabled as a whole and the item itself); while that menu is not in the menu list they are left
// alone.
void refresh_last_effect_items();
