#pragma once
// The colour set window (dialog 117): a floating window that lists the current colour set as cells of
// its layout (square, spacing and name strip) in rows and columns, with a vertical scroll bar. A click
// picks a cell's colour, an Alt-click (modifier 0x800) stores the current colour into it, a double click
// renames it. Command state 65 says whether it shows. And the Find Swatch dialog (133), which finds a
// swatch by colour or by part of its name.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

// The list's columns and rows: the set's columns, at most as many cells of (square width + spacing) as
// the screen width less 16 holds (at least 1 each way), and rows enough for count entries.
struct color_set_list_layout {
    int16_t columns = 1;
    int16_t rows = 0;
    int16_t cell_width = 1;  // square width + spacing
    int16_t cell_height = 1; // spacing + square height + text height
};
color_set_list_layout color_set_list_layout_for(int32_t screen_width);

// Makes the window on first use (shown when show is true) and builds its list; later calls build it
// again and show it as it was shown. Called after a colour set was read or appended.
void open_color_set_window(bool show);
// The set or its layout changed: the list is built again and the window redrawn (nothing without it).
void rebuild_color_set_window_list();
// Hides the window; command state 65 off.
void close_color_set_window();
// Shows the window (made when missing); command state 65 on.
void show_color_set_window();
WindowPtr color_set_window();
// A mouse press in the window (the point global): picks, stores or renames as above. After message 521
// while the networked session lets the user not change the picture.
void click_color_set_window(event_record* event);
// Selects entry i's cell and scrolls the list so that it shows.
void select_color_set_window_cell(int32_t index);
// The selected cell's entry, -1 for none; the list's first visible row.
int32_t color_set_window_selection();
int16_t color_set_window_first_row();
// The cell of entry i in the window's local coordinates, from the first visible row.
Rect color_set_window_cell_rect(int32_t index);

// Draws entry i into the cell (a swatch of the square size, the name below it when the text height is
// at least 7 and the square width at least 5); a swatch with colour variability is speckled.
void draw_color_set_cell(int32_t index, const Rect& cell, bool selected);
// The entry's colour varied by its hue, saturation and value variability (16.16 each), one random draw
// each.
uint32_t varied_swatch_color(uint32_t color, int32_t hue, int32_t saturation, int32_t value);

// Find Swatch...: finds by colour (the nearest to the current colour) or by part of a name (the name
// with the fewest other characters, the earlier of equals); OK makes the found colour current and
// selects its swatch in the grid and the window.
void find_swatch_dialog();
// The entry whose name contains the text (case-sensitive) with the fewest characters beyond it; -1 for
// none (also for an empty text).
int32_t find_swatch_by_name(const std::string& text);
