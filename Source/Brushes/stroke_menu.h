#pragma once
// The strokes menu, whose items select a recorded stroke.
#include <cstdint>

// Selects the recorded stroke of the menu item; with move_check the check mark moves to it.
void select_stroke_menu_item(int16_t item, bool move_check);
