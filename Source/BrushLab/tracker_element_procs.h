#pragma once
// The brush lab's tracker list scroll bar.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

bool click_tracker_scroll(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_tracker_element_procs();
