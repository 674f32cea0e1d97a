#pragma once
// Shape layers for tests: a filled free path with full opacities, the default cap, join, miter limit and
// flatness, no stroke width and no path; and one whose path is the
// closed polygon of the given canvas points (pixels), straight segments, with its fill and stroke colours
// and its bounds computed.
#include <initializer_list>
#include <utility>
#include <vector>

#include "Shapes/shape_layer.h"

inline shape_layer* new_plain_shape() {
    shape_layer* s = new_shape_record();
    if (s == nullptr) return nullptr;
    s->flags = shape_flag_filled;
    s->shape_type = kShapeTypePath;
    s->cap_join = default_shape_attributes.cap_join;
    s->miter_limit = default_shape_attributes.miter_limit;
    s->flatness = default_shape_attributes.flatness;
    s->fill_opacity = s->stroke_opacity = 0xFFFF;
    return s;
}

// Gives the shape the closed path of the points (16.16): straight segments between corner points.
inline bool set_polygon_path(shape_layer* s, const std::vector<FixedPoint>& points) {
    if (alloc_shape_points(s, static_cast<int16_t>(points.size())) != 0) return false;
    path_point* p = shape_points(s);
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
        p[k] = path_point{path_point_cubic | path_point_corner, points[k], points[k], points[(k + 1) % n], {0, 0, 0}};
    p[n] = p[0];
    return true;
}

inline shape_layer* make_polygon_shape(std::initializer_list<std::pair<double, double>> points, uint32_t fill,
                                       uint32_t stroke) {
    shape_layer* s = new_plain_shape();
    if (s == nullptr) return nullptr;
    std::vector<FixedPoint> fixed;
    for (auto [x, y] : points)
        fixed.push_back(FixedPoint{static_cast<Fixed>(x * 65536), static_cast<Fixed>(y * 65536)});
    set_polygon_path(s, fixed);
    s->fill_color = fill;
    s->stroke_color = stroke;
    compute_shape_bounds(s);
    return s;
}
