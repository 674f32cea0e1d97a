#pragma once
// The brush menu's list of variants: the variants of the current category as the variant selector holds
// them (the current variant alone while no library is open).
#include <cstdint>

#include "Brushes/current_variant.h"
#include "Platform/DAR32_14/dar_menu_list.h"

// Appends the names of the current category's variants after the menu's first count items.
void append_variant_menu_items(MenuHandle menu, int16_t count);
// The current variant's place in its category, from 0; -1 without a variant.
int16_t current_variant_index();
