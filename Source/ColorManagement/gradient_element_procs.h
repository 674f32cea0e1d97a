#pragma once
// The gradient widgets of the palettes: the current gradient, its linear ramp, the angle ring and the
// animated square.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// Until the gradient library is built, the current gradient is the ramp from the current colour to the
// background colour.
void draw_current_gradient(GrafPtr target, const Rect* area, int16_t phase);
// The gradient as a linear ramp, left to right.
void draw_linear_gradient(GrafPtr target, const Rect* area, int16_t phase);
void draw_current_gradient_preview(palette_obj* widget, RgnHandle update);
bool click_current_gradient_preview(palette_obj* widget, event_record* event);
bool click_gradient_angle_ring(palette_obj* widget, event_record* event);
void gradient_angle_ring_marker(palette_obj* widget);
bool click_animate_gradient_square(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_gradient_element_procs();
