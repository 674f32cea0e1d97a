#pragma once
// A shape layer whose outline is the closed polygon of the given canvas points (pixels), with its fill
// and stroke colours and its bounds computed; no flags set.
#include <initializer_list>
#include <utility>

#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"

inline shape_layer* make_polygon_shape(std::initializer_list<std::pair<double, double>> points, uint32_t fill,
                                       uint32_t stroke) {
    shape_layer* s = new_shape_layer();
    if (s == nullptr) return nullptr;
    s->path = new_frisket();
    s->path->point_count = static_cast<int16_t>(points.size());
    s->path->points = NewHandle(static_cast<int32_t>((points.size() + 1) * sizeof(frisket_point)));
    auto* p = reinterpret_cast<frisket_point*>(*s->path->points);
    int i = 0;
    for (auto [x, y] : points)
        p[i++] = frisket_point{static_cast<Fixed>(x * 65536), static_cast<Fixed>(y * 65536)};
    p[i] = p[0];
    s->point_count = s->path->point_count;
    s->fill_color = fill;
    s->stroke_color = stroke;
    compute_shape_bounds(s);
    return s;
}
