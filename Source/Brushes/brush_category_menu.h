#pragma once
// The brush category menu: one item per category of the current brush library, the current one checked.
// It has an id of its own; the strokes menu keeps 202 (stroke_menu.h), so that the two never stand for
// each other in the menu list.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"

constexpr int16_t kBrushCategoryMenuId = 203;

// The menu, made on first use; null when memory is short.
MenuHandle get_brush_category_menu();
void free_brush_category_menu();
// Start-up: empties the category menu and lists the categories of the category selector again, and lists
// the saved strokes in the strokes menu again.
void build_brush_category_menu();
