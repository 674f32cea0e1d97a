#pragma once
// The start-up step that opens the palettes a user had: the custom palettes kept at quit, then the card
// palettes of the saved palette layout, each with the cards it held.
#include <cstdint>

struct palette_layout;
struct card_descriptor;

// Makes one card palette for a saved entry (its id and its cards in order); answers whether one was made.
using saved_palette_maker = bool (*)(int16_t palette_id, int count, const card_descriptor* cards);

// Walks the saved list: for every entry of a card palette, its cards in order, at most nine and up to the
// first card number 0, become card records (taken from the cards' palette, card value -1, no element name,
// the saved open and shown bytes, menu id and height); an entry with at least one card makes its palette.
// Answers the number of palettes made; nothing without a list.
int open_saved_palettes(const palette_layout* list, saved_palette_maker make);
// At start-up, before the saved layout is applied: the custom palettes of the user folder are read
// without windows, then the current layout's card palettes are made, taking them in where the layout
// kept them (those it does not place are dropped later in start-up).
void open_saved_palettes();
