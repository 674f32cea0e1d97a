#pragma once
// The brush lab's tracker list scroll bar.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

bool click_tracker_scroll(palette_obj* widget, event_record* event);
