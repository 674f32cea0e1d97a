#pragma once
// Hiding and showing all floating windows at once, and the default arrangement of the palettes.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

void hide_all_floating_windows();
void show_all_floating_windows();
void toggle_floating_windows();
// One floating window is shown on its own while all are hidden.
void leave_hidden_mode();
void update_hidden_mode();
// The menu text of the hide/show command (a length-prefixed string).
void floating_windows_menu_text(unsigned char* buffer);
// layer > 0 loads that saved layout; otherwise the default places within area (null: the frame's client
// area).
void arrange_palettes(int16_t layout, const Rect* area);
// Fits the docked palettes to a frame that changed size; when the docked bar's height changed with its
// width and a palette lay against its bottom or lies under it now, the default arrangement places the
// palettes below the bar again.
void refit_palettes_to_resized_frame();
