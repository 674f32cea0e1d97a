/*
 * Flattens a chain of cubics into points with a running length and a direction at each. Segments
 * are split recursively, first half first, and each finished piece is appended to three parallel
 * arrays, while one length total is carried by reference through all the segments. Directions are
 * provisional until the whole chain is in place; then a last pass smooths the inner ones from
 * their neighbours.
 */
#include "Shapes/curve_polyline.h"

#include <cmath>

namespace {

// Twelve halvings give 4096 pieces a segment: far below any tolerance a person can see, and a bound on
// the recursion for tolerances of 0 and for coordinates too large to split.
constexpr int kMaxSplitDepth = 12;

float point_distance(float_point a, float_point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The direction of the new piece also replaces the one at its starting point, so the first point
// loses its placeholder (1, 0) as soon as a piece is added. When an append fails, the arrays can
// differ in count until they are emptied.
bool append_piece(curve_polyline& poly, float_point p3, float u, float& s) {
    s += u;
    float_point tangent{1.0f, 0.0f};
    if (poly.points.count > 0) {
        const float_point last = poly.points[poly.points.count - 1];
        // A piece of zero length keeps the direction the polyline had.
        if (u > 0.0f)
            tangent = {(p3.x - last.x) / u, (p3.y - last.y) / u};
        else if (poly.tangents.count > 0)
            tangent = poly.tangents[poly.tangents.count - 1];
        if (poly.tangents.count > 0) poly.tangents[poly.tangents.count - 1] = tangent;
    }
    return poly.tangents.array_append(tangent) && poly.points.array_append(p3) &&
           poly.lengths.array_append(s);
}

bool flatten_piece(curve_polyline& poly, float_point p0, float_point c1, float_point c2, float_point p3,
                   float& s, float tol, int depth) {
    const float u = point_distance(p0, p3);
    const float dx = p3.x - p0.x, dy = p3.y - p0.y;
    const bool small = u < tol && point_distance(p0, c1) < tol && point_distance(c2, p3) < tol;
    // Each cross product is u times a control's distance from the chord, so comparing with u * tol
    // needs no division. With u = 0, as in a loop whose ends meet, both sides are 0 and the >=
    // still asks for a split; only the small test or the depth limit ends it.
    const bool bent = std::fabs((c1.x - p0.x) * dy - dx * (c1.y - p0.y)) >= u * tol ||
                      std::fabs((p3.x - c2.x) * dy - dx * (p3.y - c2.y)) >= u * tol;
    if (bent && !small && depth < kMaxSplitDepth) {
        const float_point l1 = float_midpoint(p0, c1), r2 = float_midpoint(c2, p3),
                          h = float_midpoint(c1, c2);
        // Halves the curve at its middle m, which ends one half and starts the other. The first
        // half must be done first, since points and lengths are appended in order along the curve.
        const float_point l2 = float_midpoint(l1, h), r1 = float_midpoint(h, r2), m = float_midpoint(l2, r1);
        return flatten_piece(poly, p0, l1, l2, m, s, tol, depth + 1) &&
               flatten_piece(poly, m, r1, r2, p3, s, tol, depth + 1);
    }
    return append_piece(poly, p3, u, s);
}

void empty_polyline(curve_polyline& poly) {
    poly.points.array_remove_range(0, poly.points.count);
    poly.tangents.array_remove_range(0, poly.tangents.count);
    poly.lengths.array_remove_range(0, poly.lengths.count);
}

} // namespace

bool flatten_curve_segment(curve_polyline& poly, float_point p0, const curve_segment& seg, float& s,
                           float tol) {
    return flatten_piece(poly, p0, seg.control1, seg.control2, seg.end, s, tol, 0);
}

bool build_curve_polyline(curve_polyline& poly, cubic_curve& c, float tol) {
    empty_polyline(poly);
    float s = 1.0f;
    bool grown = poly.tangents.array_append({1.0f, 0.0f}) && poly.points.array_append(c.start) &&
                 poly.lengths.array_append(s);
    float_point p0 = c.start;
    for (uint32_t i = 0; grown && i < c.segments.count; ++i) {
        curve_segment& seg = c.segments[i];
        grown = flatten_curve_segment(poly, p0, seg, s, tol);
        // Point 0 is the curve's start, so a first segment cut into 4 pieces gets index 4.
        seg.last_polyline_index = static_cast<int32_t>(poly.points.count) - 1;
        p0 = seg.end;
    }
    // A polyline missing a point would put text in the wrong place: it is all there or not at all.
    if (!grown) {
        empty_polyline(poly);
        for (uint32_t i = 0; i < c.segments.count; ++i)
            c.segments[i].last_polyline_index = -1;
        return false;
    }
    const uint32_t n = poly.points.count;
    // Inner points take the direction from the point before to the point after, so (0, 0), (1, 0),
    // (1, 1) gives the middle one about (0.707, 0.707). The two ends keep the direction of their
    // only piece.
    for (uint32_t i = 1; n > 2 && i + 1 < n; ++i) {
        const float_point a = poly.points[i - 1], b = poly.points[i + 1];
        const float d = point_distance(a, b);
        poly.tangents[i] =
            d < 1e-15f ? float_point{1.0f, 0.0f} : float_point{(b.x - a.x) / d, (b.y - a.y) / d};
    }
    return true;
}

void destroy_curve_polyline(curve_polyline* poly, uint32_t flags) {
    poly->points.array_release();
    poly->tangents.array_release();
    poly->lengths.array_release();
    if (flags & 1) delete poly;
}

// Frees the segments only; the cubic_curve itself stays with the caller.
void destroy_cubic_curve(cubic_curve& c) {
    c.segments.array_release();
}
