#pragma once
// Making shape layers from outlines: the bounds brought up to date and the area redrawn. (create_shape:
// shape_layer.h; the alternating point orders: shape_orientation.h)
#include <cstdint>

struct canvas;
struct frisket;
struct shape_layer;
struct Rect;

// After a change of the shape: recomputes its bounds, drops its renditions (and so the thumbnails made of
// them) and marks its area for redraw on the current document.
void update_shape_bounds(shape_layer* shape);
