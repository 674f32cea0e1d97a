#pragma once
// Which shape and text layers the row compositor takes from pixels while the window draws the others
// as vectors (flag 0x100), and the pixel renditions of shapes.
#include <cstdint>

#include "Pictures/picture.h"

// Marks with flag 0x100 the shape and text layers that need pixels (something above them that meets
// them is drawn from pixels, or their options need it) and the pixel layers that force it; with
// drop_renditions shapes lose their renditions first. Returns the number of layers drawn straight.
int16_t classify_vector_layers(canvas* c, bool drop_renditions);
// Renders the fill and stroke renditions of the shapes of c (only those marked 0x100 when only_marked;
// hidden ones only with include_hidden); error 11 once for the first failure. Returns the number made.
int16_t render_vector_layer_renditions(canvas* c, bool only_marked, bool include_hidden);
// Gives a shape its renditions anew (the old ones are freed); false when they cannot be made.
bool remake_shape_renditions(picture* shape);
// Whether the shape draws anything: filled, or stroked with a width, with more than one point.
bool shape_draws_something(const picture* shape);
// Before a shape is drawn or sampled from its renditions: true when it draws something and has them,
// made anew when one it draws with is missing; false when it draws nothing or they cannot be made.
bool ensure_shape_renditions(picture* shape);
// Before a document is written in a format that keeps no shape layers: the renditions of every drawable
// shape (hidden ones too with include_hidden), each marked 0x100; the marked ones only, hidden ones
// passed over; and dropping them again. The first two return the number of renditions made.
int16_t render_shape_layers(canvas* c, bool include_hidden);
int16_t render_marked_shape_layers(canvas* c);
void clear_shape_renderings(canvas* c);
