#pragma once
// Moving every point of a layer's shapes through one function, with undo: the flips, transforms and
// rotations of shape layers and groups of shapes use it.
#include "Base/fixed_point.h"

struct picture;

// Changes one 16.16 point in place.
using shape_point_function = void (*)(FixedPoint* point);

// How a group's bounds are made again from its members; the pictures, which lie above the shapes, install
// it (compute_group_bounds).
void set_shape_group_bounds_proc(picture* (*recompute)(picture* group));

// A shape: saves its points (and each child's) in the open undo step, calls f on the anchor and the two
// control points of every point, keeps the closing record a copy of the first, does the same for the child
// shapes and recomputes the bounds. A group: notes it in the open undo step, does this for every member in
// list order and recomputes the group's bounds. Any other kind is left as it is.
void transform_shape_points(picture* layer, shape_point_function f);
