#pragma once
// The Mask List element's procedures: drawing the list, its clicks, and its scroll bar (minimum 0, maximum
// the entry count, value the scroll position, page the visible rows).
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void draw_mask_list(palette_obj* widget, RgnHandle update);
bool click_mask_list(palette_obj* widget, event_record* event);
bool track_mask_list_scroll(palette_obj* widget, event_record* event);
void get_mask_list_scroll_values(palette_obj* widget, int16_t* minimum, int16_t* maximum, int16_t* value,
                                 int16_t* page);

// Registers the procedures with the element binders.
void register_mask_list_element_procs();
