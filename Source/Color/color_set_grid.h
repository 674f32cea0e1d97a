#pragma once
// The Color Set card's swatch grid (element 113 "Color Set List") and its scroll bar: the current colour
// set drawn in the palette's rectangle from the first visible row, either as squares (text height 5 or
// less) or as one swatch a row with its name beside it. A click picks the swatch's colour and its
// variability, a Ctrl-click (modifier 0x100) stores the current colour into it, a double click renames
// it. Every division of the layout is by a size of at least 1, whatever a damaged file held.
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

// The grid's rows, columns and sizes for a rectangle width less one (w): rows are the square height (16
// with names), columns the square width (w with names); columns is w / column width, or 1 with names or
// when either is not positive.
struct swatch_grid_layout {
    int16_t row_height = 1;
    int16_t column_width = 1;
    int16_t columns = 1;
    bool names = false;
};
swatch_grid_layout swatch_grid_layout_for(int32_t w);
int16_t swatches_per_row(int32_t column_width, int32_t w, bool names);

// The entry a point (local to the palette) of the grid's rectangle falls on, counted from the first
// visible row; the count when it lies right of the last column (no swatch).
int32_t swatch_index_at(const Rect& grid, Point local);
// The cell of entry i in the rectangle, from the first visible row (it may lie outside the rectangle).
Rect swatch_cell_rect(const Rect& grid, int32_t index);
// The frame of the selected swatch: dark on a light colour (an average of red, green, blue of 128 or
// more), light on a dark one.
uint32_t swatch_frame_color(uint32_t color);

// The swatch shown as selected: -1 before any click, possibly an index outside the set after a click
// on an empty place.
extern int16_t color_set_current_swatch;
// Forgets the selection and the last click and shows the grid from its first row (a new, read or written
// set).
void reset_palette_swatch_grid();

// Element 113's procedures. The palette's window is the port while they run.
void draw_palette_swatch_grid(palette_obj* widget, RgnHandle update);
void draw_palette_swatch(int32_t index, const Rect& cell, const Rect& clip);
bool click_palette_swatch_grid(palette_obj* widget, event_record* event);
void resize_palette_swatch_grid(int16_t dh, int16_t dv);
// Selects entry i (nothing outside the set) and scrolls the grid so that its row shows.
void select_palette_swatch(int32_t index);
// The bar's range: 0, the rows of the whole set, the first visible row and the rows that show.
void get_palette_grid_scroll_range(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                   int16_t* visible);
// A press on the grid's scroll bar at a local point: arrows step one row, the page parts a page (the
// smaller of the visible rows less one and half the bar's range, at least 2), the thumb where it is let
// go. False when the press missed the bar.
bool track_palette_grid_scroll_bar(ControlHandle bar, Point local);
// The scroll bar's action while the press is held on a part.
void scroll_palette_grid(ControlHandle bar, int16_t part);
int16_t palette_grid_page_step(int16_t visible_rows, int16_t maximum);

// Picking entry i: its colour variability becomes the brush's, its colour the edited colour (recorded),
// and the variability shows on elements 150-152. False outside the set.
bool pick_color_set_entry(int32_t index);
