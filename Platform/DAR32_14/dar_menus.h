#pragma once
// The frame's menu bar as the window layer offers it: tracking a press on it, highlighting, redrawing,
// and menu commands handed over from native command messages. A menu choice is packed as
// menu id << 16 | item; 0 means nothing was chosen.
#include "Platform/DAR32_14/dar_types.h"

#include <cstdint>

// Tracks the menu bar from a press at a global point and returns the choice. When a menu command is
// waiting (post_menu_command), returns that instead without tracking.
int32_t menu_select(Point global);
// Highlights a menu title; 0 removes the highlight.
void highlight_menu(int16_t menu_id);
int16_t get_highlighted_menu();
void draw_menu_bar();

// Native command values: the menu id in the high byte and the item in the low byte; 0 is the first item
// of menu 1; 0xFFFF closes the frame and is handed over unchanged.
int32_t menu_choice_of_command(uint32_t command);
// Hands a native menu command to the program: a mouse-down event is queued at a point that find_window
// reports as the menu bar, and the next menu_select gives the command's choice.
void post_menu_command(uint32_t command);
bool is_posted_menu_point(Point global);
