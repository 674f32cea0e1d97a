#pragma once
// The selection and mask widgets of the palettes: the mask colour, the current selection and the selection
// list (the Mask List's are the selection operations').
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The selection path library is not built yet: its list draws nothing and takes no clicks.
// The colour masks are shown in (a click on it chooses another: SelectionOps/selection_display_commands.h).
void draw_mask_color(GrafPtr target, const Rect* area, int16_t phase);
void draw_current_selection(palette_obj* widget, RgnHandle update);
bool click_selection_list_scroll(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_selection_element_procs();
