/*
 * Carries points, segments and rectangles through a placement and adds the mapper's offset last,
 * so the placement never turns or bends the offset.
 */
#include "Shapes/placement_mapping.h"

#include "Shapes/float_shape.h"

// The input is copied before the output is written, so in and out may be the same point.
void map_placement_point(const placement_mapper& mapper, const float_point& in, float_point& out) {
    const float p[2] = {in.x, in.y}, reference[2] = {mapper.reference.x, mapper.reference.y};
    float mapped[2];
    mapper.placement->MapPoint(p, mapped, reference);
    out = {mapped[0] + mapper.offset.x, mapped[1] + mapper.offset.y};
}

void map_placement_segment(const placement_mapper& mapper, const float_shape_point& in, float_shape_point& out) {
    out.flags = in.flags;
    map_placement_point(mapper, in.anchor, out.anchor);
    map_placement_point(mapper, in.control1, out.control1);
    map_placement_point(mapper, in.control2, out.control2);
}

void map_placement_rect(const placement_mapper& mapper, const float_rect& in, float_rect& out) {
    const float reference[2] = {mapper.reference.x, mapper.reference.y};
    mapper.placement->MapBounds(in, out, reference);
    offset_float_rect(out, mapper.offset);
}
