#include "Palettes/picked_menu_item.h"

namespace {
int16_t g_menu_id = 0;
int16_t g_item = 0;
} // namespace

void record_picked_menu_item(int16_t menu_id, int16_t item) {
    g_menu_id = menu_id;
    g_item = item;
}

void get_picked_menu_item(int16_t* menu_id, int16_t* item) {
    if (menu_id) *menu_id = g_menu_id;
    if (item) *item = g_item;
}
