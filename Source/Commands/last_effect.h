#pragma once
// The last two effects the user ran, so that Last Effect and 2nd Last Effect can run them again. Neither
// is saved: every start begins with Apply Surface Texture last and Fill before it.
#include <string>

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
