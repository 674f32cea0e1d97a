#pragma once
// Card palettes: palette windows made by code that stack cards, each card showing one page of a source
// palette (the standard cards, from palette 4) or a custom palette's buttons (cards from 9 up). Cards
// open and close, hide, scroll with their palette, and move between card palettes by dragging their
// title bars; a card palette's cards are described for the saved layout and restored from it.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

struct palette_record;
struct palette_state;
class palette_obj;
class score_card_object;

constexpr int16_t kCardCell = 44;      // one cell of a card's button grid
constexpr int16_t kCardCellInset = 10; // from the card's left edge and from below its title bar
constexpr int16_t kCardTitleHeight = 16;
constexpr int16_t kCardTitleBar = 17; // a card's title bar as laid out in its palette
constexpr int16_t kCardMinWidth = 200;
constexpr int16_t kCardSourcePalette = 4;

// A card's widgets form a ring through their next links: a widget joins it at the end, or leaves it (no
// change when it is not in it).
void append_card_child(score_card_object* card, palette_obj* o);
void unlink_card_child(score_card_object* card, palette_obj* o);

// A card's description in a saved layout: 10 bytes each, a list ended by card number 0.
struct card_description {
    int32_t number = 0;
    uint8_t open = 0, shown = 0;
    int16_t menu_id = -1;
    int16_t content_height = 0;
};
constexpr int32_t kCardDescriptionBytes = 10;
constexpr int kMaxSavedCards = 8; // the layout entry's 90 bytes: 8 descriptions and the closing 0

// What a card palette is built from.
struct card_descriptor {
    int16_t source_id = kCardSourcePalette, number = 0, value = -1, menu_id = -1;
    Str63 element_name = {};
    uint8_t open = 0, shown = 1;
    int16_t requested_height = 0;
};

// A card palette with a shown window whose content is the rectangle (global coordinates) and its scroll
// bar; null when the record or its window cannot be had. The palette takes the first free id from 6 up.
palette_record* new_palette_window(const Rect& r);
// Shows or hides the window (unless forced, nothing when it already shows so); remember sets the shown
// flags of its window record too.
void show_palette_window(palette_record* palette, bool show, bool remember, bool force);
// Takes the palette out of the list and the table, disposes of its window and frees the record; the
// cards it still holds stay in the card list.
void dispose_card_palette(palette_record* palette);
// Gives the standard cards' widgets back to their pages and frees the cards (before the palettes go).
void release_standard_cards();
void notify_palette_shown(palette_record* palette, bool shown);

// The page of a palette by ids.
bool find_palette_state(int16_t palette_id, int16_t state_id, palette_record** palette,
                        palette_state** state);
// Adds card n (made from page n of the source palette, or an existing card moved here) at the end of the
// card palette; y runs down the stacked titles. False when the page does not exist or memory is short.
bool add_card(palette_record* palette, int16_t source_id, int16_t number, int16_t value,
              const unsigned char* element_name, int16_t menu_id, bool open, bool shown,
              int16_t requested_height, int16_t* y);
void move_state_into_card(palette_record* source, palette_state* state, palette_record* cards,
                          score_card_object* card);
void move_card_into_state(palette_record* cards, score_card_object* card, palette_record* source,
                          palette_state* state);
void change_card_source(score_card_object* card, int16_t palette_id, int16_t state_id);
// A card palette of the given cards, at the saved place of the id when the layout has one.
palette_record* new_card_palette(int16_t id, int count, const card_descriptor* descriptors);

// Writes one description per card of the palette (at most kMaxSavedCards) and the closing 0; answers the
// number written before the 0. out must hold kMaxSavedCards + 1 descriptions.
int describe_cards(const palette_record* palette, card_description* out);
// Moves the described cards (in order) to the palette's end, opening or closing and showing or hiding
// each; numbers without a card are skipped. At most count descriptions are read; a 0 ends them.
void restore_cards(palette_record* palette, const card_description* descriptions, int count);

void expand_card(score_card_object* card, bool redraw);
void collapse_card(score_card_object* card, bool redraw);
void hide_card(score_card_object* card, bool redraw);
void show_card(score_card_object* card, bool redraw);
void set_card_shown(score_card_object* card, bool show, bool open);
// The Window menu command of a card: shows a hidden card (or one in a hidden window), hides a shown one.
void toggle_card(int16_t card_number);
void open_only_card(palette_record* palette, score_card_object* card);
void open_all_cards(palette_record* palette);
void close_all_cards(palette_record* palette);
score_card_object* find_card_at_point(WindowPtr window, Point global);
score_card_object* card_by_number(int16_t number);

// The Window menu marks of cards: cards 1 to 8 through their command groups, custom cards as checked
// items of the menu's card list.
void update_card_menu_mark(int16_t card_number);
void update_all_card_menu_marks();
void update_palette_card_marks(palette_record* palette);
// The show or hide text (string list 402) of the Window menu command of a standard card; out unchanged
// for other commands or a missing card.
void card_menu_item_text(int16_t command, StringPtr out);

// Places the shown cards one below the other from the scroll offset; with resize the window takes their
// size (at least 200 wide), with show a palette with a shown card is shown. False without cards.
bool layout_cards(palette_record* palette, bool resize, bool show);
// Grows or shrinks the window to the cards within the room on its monitor, keeping the card (when given)
// in view; unlimited takes any room below.
void fit_card_palette(palette_record* palette, score_card_object* keep, bool unlimited);
void place_card_scroll_bar(palette_record* palette, bool clamp);
// The room below the window: to its monitor's bottom, the frame's client bottom or a palette below it.
int16_t card_palette_room_below(const palette_record* palette);
struct card_metrics {
    int16_t minimum = 0, total = 0, scroll = 0, visible = 0;
};
card_metrics card_palette_metrics(const palette_record* palette);
void scroll_card_palette(palette_record* palette, int16_t offset);
void scroll_cards_to(palette_record* palette, int16_t offset);
// The scroll bar's part codes, and a press on it.
constexpr int16_t kPartUp = 20, kPartDown = 21, kPartPageUp = 22, kPartPageDown = 23, kPartThumb = 129;
int16_t card_scroll_part(const palette_record* palette, Point local);
bool card_scroll_click(palette_obj* bar, const event_record& event);
void drag_scroll_cards(palette_record* palette, const event_record& event);
// Drags a card by its title bar to another place of a card palette, or out to a new card palette.
void drag_card(palette_record* palette, score_card_object* card, const event_record& event);
// The card a drop at the point (global) goes next to, and whether before it; null for none.
score_card_object* find_card_drop_target(Point global, const score_card_object* dragged, bool* before);
