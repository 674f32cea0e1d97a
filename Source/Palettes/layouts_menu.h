#pragma once
// The layouts menu (Window > Arrange Palettes): the 'PLYT' layouts of the preferences file (ids below
// 11000, at most 33 looked at), one item each named as the layout, after the menu's own items. Start-up
// finds the menu and lists them; choosing an item applies the layout of its name.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

void init_layouts_menu(int16_t prefs_file);
MenuHandle layouts_menu();
void rebuild_layouts_menu(int16_t prefs_file);
// The n-th layout item (1 the first); an item's layout of id 11000 or more stands for the one 1000 below.
void apply_layout_item(int16_t prefs_file, int16_t n);
int16_t layout_item_count();
