#pragma once
// The menu item the user chose while the custom palette add-command dialog waited for a menu choice.
#include <cstdint>

void record_picked_menu_item(int16_t menu_id, int16_t item);
// The last item recorded; 0 and 0 before any.
void get_picked_menu_item(int16_t* menu_id, int16_t* item);
