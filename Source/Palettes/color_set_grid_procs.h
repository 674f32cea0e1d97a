#pragma once
// The scroll bar of the Color Set card's swatch grid (element 113): the press on the palette's bar control
// goes to the grid's tracking (Color/color_set_grid.h), which lies below the palettes' widgets.
#include "Controls/element_roles.h"

class palette_obj;

bool click_color_set_grid_scroll(palette_obj* widget, event_record* event);

// Registers the procedure with the element binders.
void register_color_set_grid_procs();
