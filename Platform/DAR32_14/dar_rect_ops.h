#pragma once
// Unions, intersections, emptiness and offsets of the window layer's 16-bit rectangles (bottom and right
// lie outside). Every form is inline: the tile library uses them and links nothing of the layer.
//
// Empty rectangles are where callers differ, so each sum comes in the forms callers need:
// - rect_union lets an empty side add nothing; rect_union_of_edges takes the extreme edges of both as they
//   are, so an empty side (a start value such as {32767, 32767, -32767, -32767}, or a point) still counts.
// - rect_intersect gives the shared pixels and says whether there are any, an empty result always as
//   {0, 0, 0, 0}; rect_intersection_of_edges gives the inner edges as they are, possibly crossed.
// - rects_meet asks whether two rectangles share a pixel; rects_disjoint compares edges only, so an empty
//   rectangle lying inside another does not count as disjoint from it.
#include <algorithm>

#include "Platform/DAR32_14/dar_types.h"

constexpr bool rect_is_empty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

constexpr Rect rect_union_of_edges(const Rect& a, const Rect& b) {
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

// Both empty gives b.
constexpr Rect rect_union(const Rect& a, const Rect& b) {
    if (rect_is_empty(a)) return b;
    if (rect_is_empty(b)) return a;
    return rect_union_of_edges(a, b);
}

constexpr Rect rect_intersection_of_edges(const Rect& a, const Rect& b) {
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

// `out` may be a or b.
constexpr bool rect_intersect(const Rect& a, const Rect& b, Rect* out) {
    const Rect r = rect_intersection_of_edges(a, b);
    const bool any = !rect_is_empty(r);
    *out = any ? r : Rect{0, 0, 0, 0};
    return any;
}

constexpr bool rects_meet(const Rect& a, const Rect& b) {
    return !rect_is_empty(rect_intersection_of_edges(a, b));
}

// Rectangles that only touch are disjoint.
constexpr bool rects_disjoint(const Rect& a, const Rect& b) {
    return !(a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom);
}

// Each edge moves and keeps its low 16 bits, as the layer's own offsets do.
constexpr Rect rect_offset(const Rect& r, int dh, int dv) {
    return Rect{static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + dh),
                static_cast<int16_t>(r.bottom + dv), static_cast<int16_t>(r.right + dh)};
}

// Whether the pixel at the point lies inside (the bottom and right edges outside).
constexpr bool rect_contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}
