#pragma once
// Card palettes as far as the custom palettes need them: a card palette window made by code, the laying
// out of its cards (each card's title bar, then its widgets in a grid of 44-pixel cells), showing and
// hiding a card, and the Window menu check mark of a card.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
class score_card_object;

constexpr int16_t kCardCell = 44;      // one cell of a card's button grid
constexpr int16_t kCardCellInset = 10; // from the card's left edge and from below its title bar
constexpr int16_t kCardTitleHeight = 16;

// A card palette with a shown window whose content is the rectangle (global coordinates); null when the
// record or its window cannot be had. The palette takes the first free palette id from 100 up.
palette_record* new_palette_window(const Rect& r);
// Places the palette's cards one below the other and their widgets in their cells, and sizes the
// palette's content to them; false when the palette holds no card.
bool layout_cards(palette_record* palette, bool redraw, bool resize);
// Sizes the window to the laid-out cards.
void fit_card_palette(palette_record* palette, const Rect* limit, bool redraw);
// Card palettes made by code show no scroll bar: their window grows with their cards.
void place_card_scroll_bar(palette_record* palette, bool redraw);
// Opens the card (its widgets shown below its title).
void expand_card(score_card_object* card, bool redraw);
// Shows the card's palette window when it is hidden, hides it when it is shown; nothing for an empty slot.
void toggle_card(int16_t card_number);
// The Window menu item of a custom palette card is checked while the card's window is shown.
void update_card_menu_mark(int16_t card_number);
void update_all_card_menu_marks();
