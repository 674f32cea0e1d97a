#pragma once
// The brush lab's tracker list scroll bar.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// A press on the Brush Tracker's scroll bar scrolls the list shown (false when none is, or off the bar).
bool click_tracker_scroll(palette_obj* widget, event_record* event);
// The bar's range, first row and rows shown, from the list shown (zeros while none is).
void tracker_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_tracker_element_procs();
