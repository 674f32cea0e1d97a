#pragma once
// How the colour set is shown, which the menus read: its grid and the names of its colours shown, the
// text height and spacing to bring back when they are shown again, the first row the palette's grid shows
// and the palette's window (null until the palette is made). The set's own record is current_color_set.h.
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"

extern uint8_t color_set_show_grid;
extern uint8_t color_set_display_names;
extern int16_t color_set_saved_text_height; // 14 until the names are first switched off
extern int16_t color_set_saved_spacing;     // 1 until the grid is first switched off
extern int16_t color_set_first_visible_row;
extern WindowPtr color_set_palette_window;
