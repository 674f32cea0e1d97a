#pragma once
// The Fill With widget: what the paint bucket fills with.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// A swatch of what the bucket and the Fill command fill with: the current colour, the current gradient, or
// the clone source's corner (the colour while there is no clone source, and for the weave).
void draw_fill_with(GrafPtr target, const Rect* area, int16_t phase);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_fill_with_procs();
