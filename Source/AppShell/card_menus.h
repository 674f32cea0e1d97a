#pragma once
// The menu a card palette's card opens from the arrow of its title bar.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

// The menu of the id among the layer's menus; null for -1 or an id no menu has.
MenuHandle card_menu_for_id(int16_t menu_id);
