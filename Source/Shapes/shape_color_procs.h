#pragma once
// The shape colour buttons.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

bool click_set_shape_fill_color(palette_obj* widget, event_record* event);
bool click_set_shape_stroke_color(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_shape_color_procs();
