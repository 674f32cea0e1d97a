#pragma once
// The path work behind blending two shapes: a segment cut in two at a parameter, the flattened lengths
// of segments and shapes, the cuts that put the segment ends of two shapes at the same fractions of their
// lengths, and whether two shape trees pair up child for child.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct layer_header;
struct path_point;
struct shape_layer;

// Inserts a point into segment s at parameter t (16.16): the two halves trace the old segment, the new
// point (record s + 1) a smooth unselected anchor. False, with nothing changed, when s is not a segment
// of the shape or the point block cannot grow.
bool split_shape_segment(shape_layer* shape, int16_t s, Fixed t);

// The length in pixels of the segment leaving the point, flattened at 1/16 pixel.
double segment_arc_length(const path_point* point);
// The sum of the shape's own segments (children not counted).
double shape_arc_length(shape_layer* shape);

// Cuts segments of a and b (two shapes, or two groups paired child for child) until their segment ends
// lie at the same fractions of their lengths (within 0.01), so that both have as many points. A path
// without length has its segment ends at equal steps. Children and compound sub-paths pair in list order.
void equalise_arc_lengths(layer_header* a, layer_header* b);

// Both shapes with the same open flag whose compound children pair up the same way, or both groups whose
// children do; point counts are not compared.
bool same_shape_structure(const layer_header* x, const layer_header* y);
// The trees pair up (as same_shape_structure) and each pair of shapes has as many points.
bool same_point_counts(const layer_header* x, const layer_header* y);
