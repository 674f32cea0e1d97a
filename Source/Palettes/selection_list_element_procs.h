#pragma once
// The Selections palette's widgets that the program draws: the chosen stored path's name under the list,
// and the list's scroll bar, which moves the list of the current path library's paths by rows.
#include "Controls/element_roles.h"

class palette_obj;

void draw_current_selection(palette_obj* widget, RgnHandle update);
bool click_selection_list_scroll(palette_obj* widget, event_record* event);
void get_selection_list_scroll_values(palette_obj* widget, int16_t* minimum, int16_t* maximum, int16_t* value,
                                      int16_t* page);
// Registers these procedures with the element binders.
void register_selection_list_element_procs();
