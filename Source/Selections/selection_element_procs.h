#pragma once
// The selection and mask widgets of the palettes: the mask colour, the current selection, the mask list and
// the selection list.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The mask list and the selection path library are not built yet: the lists draw nothing and take no clicks.
// The colour masks are shown in (a click on it chooses another: SelectionOps/selection_display_commands.h).
void draw_mask_color(GrafPtr target, const Rect* area, int16_t phase);
void draw_current_selection(palette_obj* widget, RgnHandle update);
void draw_mask_list(palette_obj* widget, RgnHandle update);
bool click_mask_list(palette_obj* widget, event_record* event);
bool click_mask_list_scroll(palette_obj* widget, event_record* event);
void mask_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                            int16_t* visible);
bool click_selection_list_scroll(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_selection_element_procs();
