#pragma once
// Float shape trees (glyph outlines) turned into shape layers as the text stands on the canvas: through
// a placement mapper (Shapes/placement_mapping.h).
#include "Shapes/placement_mapping.h"

struct float_shape;
struct picture;
struct shape_layer;

// A new glyph shape tree (type 104, depth 2) from the node and its children in order, every point record
// (the closing one too) mapped through the mapper and stored in 16.16; children alternate their point
// order below the root and the bounds are computed. A child that cannot be made is left out. Null, with
// nothing kept, when the root's record or its points cannot be had. A null mapper keeps the points where
// they are. The picture is only handed down.
shape_layer* float_shape_to_shape_layer(const float_shape* node, picture* pic, const placement_mapper* mapper);
