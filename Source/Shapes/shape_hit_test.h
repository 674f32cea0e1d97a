#pragma once
// Whether a point lies near a shape layer's path as seen on the screen, and the distances that answer it:
// from a point to a shape's own path, to one flattened cubic segment and to a straight piece. Distances
// are 16.16 in picture units.
#include <cstdint>

#include "Base/fixed_point.h"

struct path_point;
struct shape_layer;

// The hit distance of the shape tools: 20 window pixels, 16.16.
constexpr int32_t kShapeHitDistance = 20 << 16;
// The distance given for a path that has no segment.
constexpr Fixed kNoPathDistance = 0x7fffffff;

// True when the distance from the point (picture coordinates, 16.16) to the shape's own path, seen at the
// current document's zoom, is below threshold (16.16 window pixels). False without a shape, and for a
// hidden shape unless include_hidden.
bool shape_hit_test(const shape_layer* shape, FixedPoint point, Fixed threshold, bool include_hidden);
// The smallest distance from the point to a segment of the shape's own path (children are not measured):
// from each point to the next, and for a closed path from the last point back to point 0; an open path's
// last point has no segment. kNoPathDistance without a segment.
Fixed shape_path_distance(const shape_layer* shape, FixedPoint point, Fixed threshold);
// The distance from the point to the cubic segment from point's anchor through its two control points to
// next's anchor, flattened at 1 pixel; a flattened piece not longer than threshold is measured at its
// first point.
Fixed segment_point_distance(const path_point& point, const path_point& next, FixedPoint p, Fixed threshold);
// The distance from p to the straight piece from s to e: to the foot of the perpendicular when it falls on
// the piece, else to the nearer end.
Fixed piece_point_distance(FixedPoint s, FixedPoint e, FixedPoint p);

// The distance (pixels) from (x, y) (pixels) to the segment from (ax, ay) to (bx, by); a segment of no
// length is its end point.
double distance_to_segment(double x, double y, double ax, double ay, double bx, double by);
