#pragma once
// The shared flattening buffer of the shape and path code: one cubic piece at a time, its polyline with
// both ends included, valid until the next piece is flattened.
#include <cstdint>

#include "Base/fixed_point.h"

// Halves the piece until each part is flat to within the tolerance (16.16) or the depth limit is reached;
// a piece whose control points lie on its ends gives its two ends alone. Gives no points when the shared
// buffers cannot be made (init_shape_buffers).
void flatten_curve_segment(const FixedPoint& anchor, const FixedPoint& control_out,
                           const FixedPoint& control_in, const FixedPoint& end, Fixed tolerance);
// The points of the last flatten_curve_segment; count 0 when there were none.
void flattened_curve_points(int16_t& count, FixedPoint*& points);
