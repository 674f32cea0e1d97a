#pragma once
// Growing a palette window with the mouse from its grow box: a card palette with one card grows that
// card's content, other palettes grow within their least and largest rectangles.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
class score_card_object;

// The grow box of a palette showing one (window coordinates).
Rect palette_grow_box(const palette_record* palette);
// The least and the largest content (top-left at 0,0) the palette may be grown to.
Rect palette_minimum_rect(const palette_record* palette);
Rect palette_maximum_rect(const palette_record* palette);
// Follows the mouse from the press (window coordinates) until the button is released, sizing the window
// within its limits; with a card its content grows too, with card_limits its width may change as well.
// Answers 2 once the button was released.
int16_t grow_palette(palette_record* palette, Point press, score_card_object* card, bool card_limits);
// A press in the grow box: the card is the only card of a card palette, none otherwise.
int16_t grow_palette_box(palette_record* palette, const event_record& event);
// Sizes the palette to its least rectangle when it differs from its content size.
void size_palette_to_minimum(palette_record* palette);
// A card palette whose window with its frame is taller than most is cut to that height (its cards
// scroll); other palettes and shorter ones are left alone.
void limit_card_palette_height(palette_record* palette, int16_t most);

// The first palette of the list with that id, or null.
palette_record* find_palette_window(int16_t id);
// Whether the palette's window is shown.
bool palette_window_shown(const palette_record* palette);
// The first page of the palette with that id, or null.
struct palette_state;
palette_state* find_state_in_palette(const palette_record* palette, int16_t state_id);
