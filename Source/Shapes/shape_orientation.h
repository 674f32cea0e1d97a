#pragma once
// Which way a shape's closed path turns, turning it round, and the alternating orders of a compound
// path's sub-paths that the non-zero rule and the selection paths made from shapes need.
#include <cstdint>

struct shape_layer;

// 1 when the shape's own path turns clockwise on the screen (v growing downwards) or encloses no area,
// 0 when it turns the other way; measured over the path flattened at 4 pixels.
int16_t shape_path_orientation(shape_layer* shape);
// Runs the shape's own path the other way: the point records in reverse order, each segment's control
// points exchanged, the closing copy following point 0. Paths of fewer than two points stay as they are.
void reverse_shape_path(shape_layer* shape);
// Runs an open path the other way, so that its first anchor becomes its last: the records in reverse
// order, each segment the old one run backwards, the new last point without a segment and with its first
// handle mirrored from the handle that leads into it, the closing copy following point 0. Nothing for
// fewer than two points.
void reverse_path(shape_layer* shape);
// Gives a closed shape the orientation (1 clockwise on the screen, 0 the other way) and its child shapes,
// level by level, the alternating one. An open shape and its children are left as they are.
void set_shape_winding(shape_layer* shape, int16_t orientation);
