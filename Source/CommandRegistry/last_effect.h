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

// True while Last Effect or 2nd Last Effect runs its command.
bool running_last_effect();

// The menu items of the two remembered effects (menu id and item; both 0 for none), found from their
// GUIDs' command names: the GUIDs are the one memory.
struct effect_menu_item {
    int16_t menu_id = 0;
    int16_t item = 0;
};
// Notes an effect that has just run, by its command name (the menu item is found from it): its GUID is
// remembered as by remember_last_effect, and the Last Effect groups are refreshed.
void track_last_effect(int16_t menu_id, int16_t item, ConstStringPtr name);
effect_menu_item last_effect_menu_item();
effect_menu_item second_last_effect_menu_item();
// Last Effect and 2nd Last Effect items are enabled exactly while the menu item of their effect is (its
// menu enabled as a whole and the item itself); while that menu is not in the menu list they are left
// alone.
void refresh_last_effect_items();
