#pragma once
// The custom palettes in the Window menu, and tearing menu commands off into custom palettes: a modal
// dialog in which the user picks a menu item (from the menu bar, or a palette's menu bar or card) and a
// custom palette; a push button running that item's command is then added to the palette.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class score_card_object;

// While the dialog runs, the shell's menu capture flag is set: a menu item chosen anywhere is stored as
// the picked item (Palettes/picked_menu_item.h), never run.
// The picked item of the last dialog: menu id << 16 | item; 0 for none.
int32_t tear_off_choice();

// initial_pick: menu id << 16 | item, or 0.
void run_tear_off_dialog(int32_t initial_pick);
// The pick becomes a push button on the card (a new custom palette without one); nothing is added for an
// item without a 'GUID' property.
void add_menu_choice_to_custom_palette(int32_t pick, score_card_object* card);
// The custom palette items of the Window menu after its separator, one per card from 9 up, checked while
// shown.
void rebuild_custom_palette_menu();
// The (position)-th existing custom palette card, counting from card number 9; null when there is none.
score_card_object* nth_custom_palette(int position);
