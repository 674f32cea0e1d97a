#pragma once
// The shape colour buttons: a double click on the fill (465) or stroke (466) button gives every selected
// shape the default fill or stroke colour of new shapes, one undo step recorded as shape_fill_color or
// shape_stroke_color; a single click changes nothing.

void fill_color_double_click();
void stroke_color_double_click();

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_shape_color_procs();
