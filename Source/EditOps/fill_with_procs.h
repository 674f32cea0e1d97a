#pragma once
// The Fill With widget: what the paint bucket fills with.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The current colour, which the bucket fills with by default.
void draw_fill_with(GrafPtr target, const Rect* area, int16_t phase);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_fill_with_procs();
