#pragma once
// The strokes menu, whose items select a recorded stroke: one item per saved stroke of the user's
// support file, the loaded one checked.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

constexpr int16_t kStrokeMenuId = 202;

// The menu, made on first use; null when memory is short.
MenuHandle get_stroke_menu();
void free_stroke_menu();
// The name under which the kept stroke is saved, and the checked item (0 none).
extern uint8_t current_stroke_name[64];
extern int16_t checked_stroke_item;

// Empties the menu and lists the saved strokes in resource order.
void rebuild_stroke_menu();
// Checks the item of the name among the first items (as many as resources of the type) and clears the
// others' checks; the checked item or 0.
int16_t check_stroke_menu_item(MenuHandle menu, uint32_t type, const uint8_t* name);
// Selects the recorded stroke of the menu item; with move_check the check mark moves to it.
void select_stroke_menu_item(int16_t item, bool move_check);
// Save Stroke: asks for a name (dialog 318, starting with the current stroke name) and stores the kept
// stroke under it in the support file, asking first (alert 319) before a stroke of that name is replaced;
// then the menu lists it, checked. The checked item; 0 when the kept stroke is empty, the user cancelled
// or nothing could be stored (the stroke saved before under that name then stays).
int16_t save_current_stroke();
// Lists the strokes again and names the next saved stroke "Untitled".
void reset_stroke_menu();
