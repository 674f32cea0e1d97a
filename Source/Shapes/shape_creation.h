#pragma once
// Making shape layers from outlines: a new shape of n points named from the document's shape counter,
// the alternating point order of a shape and its holes and the bounds brought up to date.
#include <cstdint>

struct canvas;
struct frisket;
struct shape_layer;
struct Rect;

constexpr int16_t kShapeTypeOutline = 100;

// A shape layer of the type with room for point_count segments (the ring closed back to the first),
// taking the current default fill, stroke and third bit when flags is -1; named "Shape n" after the
// canvas's shape counter is raised by one. Null, with the counter unchanged, when memory is short.
shape_layer* create_shape(canvas* c, const Rect* rect, int16_t type, int16_t point_count, int32_t flags);
// Gives the shape's outline the point order of its nesting level (even: clockwise on the screen, odd:
// counter-clockwise) and its hole shapes the next level's, then rebuilds their polygons.
void set_shape_winding(shape_layer* shape, int16_t level);
// Rebuilds the polygon and the bounds and marks the shape's area for redraw on the current document.
void update_shape_bounds(shape_layer* shape);
