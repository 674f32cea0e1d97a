#pragma once
// Shell services that named commands call: the rectangle selection dialog, the palette layout index and
// its menu, the clone source document and the picture show.
#include <cstdint>

#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Dialog 150 on a canvas rectangle (top, left, bottom, right) with its mode (1 width and height, 0
// right and bottom). The dialog is not built yet: it ends as Cancel (false) and the rectangle stays.
bool edit_rect_selection_dialog(Rect* rect, uint8_t* mode);

// The palette layouts menu; null until start-up takes it.
extern MenuHandle palette_layouts_menu;
int16_t get_palette_layout_index();
void set_palette_layout_index(int16_t index);

// Set by Reset Grid Position: the canvas display centres the grid when it next draws it and clears it.
extern uint8_t grid_recentre_pending;

// Makes an open document's canvas the clone source.
void set_clone_source_document(canvas* c);
