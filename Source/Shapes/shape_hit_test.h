#pragma once
// Whether a point lies near a shape layer's path.
#include <cstdint>

struct picture;

// The hit distance of the shape tools: 20 pixels, 16.16.
constexpr int32_t kShapeHitDistance = 20 << 16;

// True when the layer is a shape whose path (its outline of straight segments, closed unless the shape
// or its outline is marked open) comes within tolerance (16.16 pixels) of the point (x, y, 16.16 canvas
// coordinates).
bool shape_hit_test(const picture* layer, int32_t x, int32_t y, int32_t tolerance, bool flag);
// The distance (pixels) from (x, y) (pixels) to the segment from (ax, ay) to (bx, by); a segment of no
// length is its end point.
double distance_to_segment(double x, double y, double ax, double ay, double bx, double by);
