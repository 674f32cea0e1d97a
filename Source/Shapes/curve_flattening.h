#pragma once
// The one flattener of 16.16 cubics: a piece is halved until each part lies within the tolerance of its
// chord (at least once, at most nine levels deep), into a shared buffer of points that stays valid until
// the next piece is flattened. The buffers are made once for the whole program.
#include <cstdint>

#include "Base/fixed_point.h"

// A flattened point; t (16.16, 0 at the segment's start, 1.0 at its end) only in the 12-byte form.
struct flat_point_record {
    Fixed h;
    Fixed v;
    Fixed t;
};

constexpr int16_t kFlatPointsMost = 513;

// Makes both work buffers on the first call that can have them; true when they exist.
[[nodiscard]] bool init_shape_buffers();
// Flattens anchor p0, controls p1, p2 and end p3 into the buffer as 8-byte points (h, v); gives the
// count, 0 when the buffers cannot be made. A piece whose controls lie on its ends gives its two ends.
int16_t flatten_cubic(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3,
                      Fixed tolerance);
// The same with 12-byte points carrying t.
int16_t flatten_cubic_with_params(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2,
                                  const FixedPoint& p3, Fixed tolerance);
// The points of the last flattening and their count: FixedPoints after flatten_cubic, flat_point_records
// after flatten_cubic_with_params; null before any.
const FixedPoint* flattened_points();
const flat_point_record* flattened_points_with_params();
int16_t flattened_point_count();
