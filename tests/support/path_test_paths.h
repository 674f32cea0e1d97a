/*
 * Builds friskets for tests and reads their contents back as plain vectors. straight_path and
 * square_path turn corners into cubic segments stored through set_segments, while polygon_path
 * fills only the point list and the bounds. add_child nests one path in another as a hole, and
 * segments_of and polygon_of copy the handles out so a test can compare them.
 */
#pragma once
// Selection paths for the path outline and curve fitting tests: paths of straight segments, closed cubic
// outlines and polygons, in whole or fractional pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"

namespace path_test {

// 16.16 fixed point, cut toward zero: 1.5 becomes 98304.
inline Fixed px(double v) {
    return static_cast<Fixed>(v * 65536.0);
}
inline FixedPoint pt(double x, double y) {
    return {px(x), px(y)};
}

// Expects a fresh frisket, since cpoints is overwritten without disposing of an earlier handle;
// the count must fit 16 bits.
inline void set_segments(frisket* f, const std::vector<path_segment>& segments) {
    f->cpoint_count = static_cast<int16_t>(segments.size());
    f->cpoints = NewHandle(static_cast<int32_t>(segments.size() * sizeof(path_segment)));
    std::memcpy(*f->cpoints, segments.data(), segments.size() * sizeof(path_segment));
}

// A closed path (unless open) of straight segments through the corners, in pixels.
inline frisket* straight_path(const std::vector<FixedPoint>& corners, bool closed = true) {
    frisket* f = new_frisket();
    std::vector<path_segment> s;
    for (size_t i = 0; i < corners.size(); ++i) {
        const FixedPoint& next = corners[(i + 1) % corners.size()];
        // Naming the corner twice puts the control point on it, which keeps the segment straight.
        // The modulo makes the last segment name the first corner, for an open path too; only the
        // flag differs.
        s.push_back({path_segment_cubic, corners[i], corners[i], next});
    }
    set_segments(f, s);
    if (closed) f->flags |= frisket_bezier_closed;
    return f;
}

inline frisket* square_path(double l, double t, double r, double b) {
    return straight_path({pt(l, t), pt(r, t), pt(r, b), pt(l, b)});
}

// A closed polygon-only path (the way a traced outline comes), with its bounds.
inline frisket* polygon_path(const std::vector<frisket_point>& points) {
    frisket* f = new_frisket();
    std::vector<frisket_point> p = points;
    // The first point is repeated at the end but left out of point_count: four corners give a
    // count of 4 and five stored points. At least one point is needed.
    p.push_back(p.front());
    f->point_count = static_cast<int16_t>(points.size());
    f->points = NewHandle(static_cast<int32_t>(p.size() * sizeof(frisket_point)));
    std::memcpy(*f->points, p.data(), p.size() * sizeof(frisket_point));
    Fixed l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
    for (const frisket_point& q : p) {
        l = std::min(l, q.x);
        r = std::max(r, q.x);
        t = std::min(t, q.y);
        b = std::max(b, q.y);
    }
    f->bounds[0] = l;
    f->bounds[1] = t;
    f->bounds[2] = r;
    f->bounds[3] = b;
    f->flags |= frisket_bezier_closed;
    return f;
}

inline void add_child(frisket* parent, frisket* child) {
    // Inserting after the list's last node appends, so holes keep the order of the calls.
    list_insert_after(parent->holes.prev, as_node(child));
}

inline std::vector<path_segment> segments_of(const frisket* f) {
    std::vector<path_segment> s(static_cast<size_t>(path_segment_count(f)));
    if (!s.empty()) std::memcpy(s.data(), *f->cpoints, s.size() * sizeof(path_segment));
    return s;
}

inline std::vector<frisket_point> polygon_of(const frisket* f) {
    if (f->points == nullptr) return {};
    // One more than point_count, to take in the repeated closing point.
    std::vector<frisket_point> p(static_cast<size_t>(f->point_count + 1));
    std::memcpy(p.data(), *f->points, p.size() * sizeof(frisket_point));
    return p;
}

} // namespace path_test
