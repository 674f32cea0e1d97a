#pragma once
// A chain of cubic segments and its flattened form: points with a unit tangent at each and the
// cumulative length up to each (the first 1.0), so that a distance along the curve turns into a
// position and a direction.
#include <cstdint>

#include "DrawKit/growable_array.h"
#include "Shapes/float_geometry.h"

struct curve_segment {
    float_point control1, control2, end;
    int32_t last_polyline_index; // the polyline point at this segment's end, written when it is built
    int32_t kind;                // anchor kind of the segment's end: 1 smooth, 2 corner
};

struct cubic_curve {
    float_point start;
    growable_array<curve_segment> segments; // each starts where the previous one ends
};

// The three arrays always have the same count, and the lengths never decrease.
struct curve_polyline {
    growable_array<float_point> points;
    growable_array<float_point> tangents;
    growable_array<float> lengths;
};

// Flattens the curve into the polyline (emptied first) within tol picture units of it, and writes each
// segment's last polyline index. False, with the polyline left empty, when its arrays cannot grow.
bool build_curve_polyline(curve_polyline& poly, cubic_curve& c, float tol);
// Appends the pieces of one segment starting at p0, adding their lengths to s. Segments are split in
// halves until each piece is within tol of its chord, at most a fixed number of times, so a tolerance
// of 0 or a curve no float can split still ends. False when an array could not grow.
bool flatten_curve_segment(curve_polyline& poly, float_point p0, const curve_segment& seg, float& s,
                           float tol);
// Releases the three arrays; bit 0 of flags also deletes a polyline made with new.
void destroy_curve_polyline(curve_polyline* poly, uint32_t flags);
void destroy_cubic_curve(cubic_curve& c);
