#pragma once
// The brush menu's list of variants and the choice of a variant from it. Until the brush library with
// its categories is loaded, the current category holds the current variant alone.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

// Appends the names of the current category's variants after the menu's first count items.
void append_variant_menu_items(MenuHandle menu, int16_t count);
// The current variant's place in its category, from 0; -1 without a variant.
int16_t current_variant_index();
// Makes the category's variant at index current; false when there is none there.
bool select_variant_by_index(int16_t index);
