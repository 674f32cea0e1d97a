#pragma once
// Scrolling lists of the window layer: a grid of cells in a rectangle of a window, with an optional
// vertical scroll bar (a layer control) at its right. The layer keeps which cells are selected and which
// rows and columns are in view; the cells themselves are drawn by the program's list definition
// procedure, named by an 'LDEF' resource (dar_list_definitions.h). Cells are addressed as Point
// (v = row, h = column), from 0.
#include <cstdint>

#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct layer_window;
struct list_record;
using ListHandle = list_record*;

// Selection flags: only one cell may be selected at a time.
constexpr uint8_t list_only_one = 0x80;

// view: the cells' rectangle in the window's local coordinates (the scroll bar lies outside it, to its
// right). data_bounds: the first rows and columns (top, left 0; bottom rows, right columns). The 'LDEF'
// of definition_id is looked for in the open resource files; without a registered procedure the cells
// are left blank. Null when memory is short.
[[nodiscard]] ListHandle new_list(const Rect* view, const Rect* data_bounds, Point cell_size,
                                  int16_t definition_id, layer_window* window, bool drawing, bool grow_box,
                                  bool horizontal_scroll, bool vertical_scroll);
// Tells the definition the list is going (close message), then frees it and its scroll bar.
void dispose_list(ListHandle list);

// Rows and columns are inserted before index at (appended when at is past the end); the number of the
// first one added.
int16_t add_list_rows(int16_t count, int16_t at, ListHandle list);
int16_t add_list_columns(int16_t count, int16_t at, ListHandle list);
// count 0, or more than there are, removes every row (or column) from at.
void delete_list_rows(int16_t count, int16_t at, ListHandle list);
void delete_list_columns(int16_t count, int16_t at, ListHandle list);

void set_list_cell_size(Point size, ListHandle list);
Point get_list_cell_size(ListHandle list);
// The data bounds: rows in bottom, columns in right.
Rect get_list_data_bounds(ListHandle list);
// The cells in view: top and left the first row and column shown, bottom and right one past the last.
Rect get_list_visible(ListHandle list);
Rect get_list_view(ListHandle list);
// Gives the cells' rectangle a new width and height (top-left kept); the scroll bar follows.
void size_list(int16_t width, int16_t height, ListHandle list);

void set_list_drawing(ListHandle list, bool drawing);
void set_list_selection_flags(ListHandle list, uint8_t flags);
void set_list_options(ListHandle list, int32_t options);
int32_t get_list_options(ListHandle list);
void set_list_reference(ListHandle list, void* reference);
void* get_list_reference(ListHandle list);

// Selects or deselects a cell (with list_only_one, selecting one deselects the others). Cells outside
// the data bounds are ignored.
void set_list_selection(bool selected, Point cell, ListHandle list);
// From *cell on (row by row), the first selected cell into *cell; false when there is none.
bool get_list_selection(Point* cell, ListHandle list);

// Scrolls by columns and rows; the first cell in view stays within the data.
void scroll_list(int16_t columns, int16_t rows, ListHandle list);
// Draws the scroll bar and every cell in view (the region is the caller's area to draw; null for all).
void update_list(RgnHandle region, ListHandle list);
void draw_list_cell(Point cell, ListHandle list);
// A press at a local point: on the scroll bar it scrolls (tracking the mouse); on a cell in view it
// selects that cell. True when it was a second press on the same cell within the double-click time.
bool click_list(Point local, uint16_t modifiers, ListHandle list);
// The cell under a local point, false when the point lies on no cell of the data in view.
bool list_cell_at(Point local, ListHandle list, Point* cell);
