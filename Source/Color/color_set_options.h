#pragma once
// Options of the colour set and its palette that the menus read: the set locked against editing, its
// grid shown, the names of its colours shown, and the palette's window (null until the palette is made).
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"

extern uint8_t color_set_locked;
extern uint8_t color_set_show_grid;
extern uint8_t color_set_display_names;
extern WindowPtr color_set_palette_window;
