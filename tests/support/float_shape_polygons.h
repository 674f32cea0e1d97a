#pragma once
// Float shape nodes built for tests: polygons of straight cubic segments, owned by the caller (freed
// with delete_float_shape(node, 1)).
#include <cstdint>
#include <vector>

#include "Platform/Tollix/tollix_allocator.h"
#include "Shapes/float_shape.h"

namespace floatshapes {

constexpr uint32_t kCubic = 0x10000;
constexpr uint32_t kCorner = 0x100000;

// A polygon of straight cubic segments (controls at a third and two thirds); closed ones get the
// closing copy, open ones a last record on their first point.
inline float_shape* polygon(const std::vector<float_point>& corners, bool closed = true) {
    auto* node = new float_shape;
    init_float_shape(node);
    const auto n = static_cast<int16_t>(corners.size());
    node->points = static_cast<float_shape_point*>(QXmalloc(sizeof(float_shape_point) * (n + 1)));
    for (int16_t i = 0; i < n; ++i) {
        const float_point a = corners[i], b = corners[(i + 1) % n];
        node->points[i] = {kCubic | kCorner,
                           a,
                           {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
                           {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3}};
    }
    node->points[n] = node->points[0];
    node->point_count = n;
    if (closed) node->flags &= ~kFloatShapeOpen;
    return node;
}

inline float_shape* square(float x0, float y0, float x1, float y1) {
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A circle of four cubic quarters (the usual 0.5523 control length), counter-clockwise on screen when
// reversed is false: each quarter's controls leave and reach its anchors along the tangents.
inline float_shape* circle(float cx, float cy, float r, bool reversed = false) {
    constexpr float k = 0.5522847f;
    const float s = reversed ? -1.0f : 1.0f;
    auto* node = new float_shape;
    init_float_shape(node);
    node->points = static_cast<float_shape_point*>(QXmalloc(sizeof(float_shape_point) * 5));
    for (int i = 0; i < 4; ++i) {
        // Anchors at angles 0, 90, 180, 270 degrees, turning by s.
        const float c0[4] = {1, 0, -1, 0}, s0[4] = {0, 1, 0, -1};
        const int j = (i + 1) % 4;
        const float_point a{cx + r * c0[i], cy + s * r * s0[i]}, b{cx + r * c0[j], cy + s * r * s0[j]};
        // The tangent at angle t, turning by s, is (-sin t, cos t) scaled by s on y.
        const float_point ta{-s0[i], s * c0[i]}, tb{-s0[j], s * c0[j]};
        node->points[i] = {kCubic, a, {a.x + k * r * ta.x, a.y + k * r * ta.y}, {b.x - k * r * tb.x, b.y - k * r * tb.y}};
    }
    node->points[4] = node->points[0];
    node->point_count = 4;
    node->flags &= ~kFloatShapeOpen;
    return node;
}

} // namespace floatshapes
