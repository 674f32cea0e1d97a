#pragma once
// Making shape layers from outlines: the alternating point order of a shape and its holes and the bounds
// brought up to date. (create_shape: shape_layer.h)
#include <cstdint>

struct canvas;
struct frisket;
struct shape_layer;
struct Rect;

// Gives the shape's path the point order of its nesting level (even: clockwise on the screen, odd:
// counter-clockwise) and its hole shapes the next level's.
void set_shape_winding(shape_layer* shape, int16_t level);
// Recomputes the bounds and marks the shape's area for redraw on the current document.
void update_shape_bounds(shape_layer* shape);
