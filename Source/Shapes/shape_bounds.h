#pragma once
// A shape's two rectangles: the 16.16 outline bounds of its flattened tree, widened by the stroke (caps
// and miter tips included), and the header's whole-pixel Rect and origin derived from them; the box of
// its control points; and the deep copy of a shape tree.
#include "Base/long_rect.h"

struct path_point;
struct shape_layer;

// compute_shape_bounds is declared with the record (shape_layer.h), as every subsystem calls it.
// The header Rect (floor of left and top, ceiling of right and bottom) and origin from the outline bounds.
void set_shape_header_bounds(shape_layer* shape);
// Marks the renderings out of date and gives the box of every anchor and control point of the tree.
void compute_shape_control_bounds(shape_layer* shape, LongRect* out);
// The box of a segment's four control points.
void segment_control_box(const path_point* point, const path_point* next, LongRect* out);
// A deep copy with its own points and children (the note text kept, no mask, no renderings); null, with
// nothing left over, when memory runs out.
shape_layer* copy_shape_tree(const shape_layer* shape);
