#pragma once
// Float geometry placed as the text stands on the canvas: through the placement's own transform and its
// frame curve, plus an offset; and float shape trees (glyph outlines) turned into shape layers that way.
#include "Shapes/float_geometry.h"

class CObjectPlacement;
struct float_shape;
struct float_shape_point;
struct picture;
struct shape_layer;

struct placement_mapper {
    CObjectPlacement* placement; // not owned
    float_point offset;
    float_point reference;
};

// out = the placement's mapping of in (with the mapper's reference) plus the offset.
void map_placement_point(const placement_mapper& mapper, const float_point& in, float_point& out);
// The anchor and both controls mapped as map_placement_point maps them; the flags word is copied.
void map_placement_segment(const placement_mapper& mapper, const float_shape_point& in, float_shape_point& out);
// The bounds of the mapped rectangle, moved by the offset.
void map_placement_rect(const placement_mapper& mapper, const float_rect& in, float_rect& out);

// A new glyph shape tree (type 104, depth 2) from the node and its children in order, every point record
// (the closing one too) mapped through the mapper and stored in 16.16; children alternate their point
// order below the root and the bounds are computed. A child that cannot be made is left out. Null, with
// nothing kept, when the root's record or its points cannot be had. A null mapper keeps the points where
// they are. The picture is only handed down.
shape_layer* float_shape_to_shape_layer(const float_shape* node, picture* pic, const placement_mapper* mapper);
