#pragma once
// The kit's 16.16 point arithmetic beside FixedPoint's own operations: sums, products, lengths and the
// conversions to and from single precision.
#include <cstdint>

#include "Base/fixed_point.h"
#include "DrawKit/fixed_product.h"

// Inline: the curve flatteners take differences in their inner loops.
inline FixedPoint& fixed_point_sum(FixedPoint& out, const FixedPoint& p, const FixedPoint& q) {
    out = FixedPoint{wrap_add32(p.h, q.h), wrap_add32(p.v, q.v)};
    return out;
}
inline FixedPoint& fixed_point_difference(FixedPoint& out, const FixedPoint& p, const FixedPoint& q) {
    out = FixedPoint{wrap_sub32(p.h, q.h), wrap_sub32(p.v, q.v)};
    return out;
}
// rne(p.h q.h / 65536) + rne(p.v q.v / 65536): each product rounded on its own.
Fixed fixed_point_dot(const FixedPoint& p, const FixedPoint& q);
// rne((p.h q.v - p.v q.h) / 65536): the difference formed exactly, then rounded once.
Fixed fixed_point_cross(const FixedPoint& p, const FixedPoint& q);
// rne(sqrt(x^2 + y^2)) in double precision; for 16.16 inputs, the 16.16 length.
Fixed fixed_hypot(int32_t x, int32_t y);
// h / 65536 and v / 65536 in single precision.
void fixed_point_to_float(const FixedPoint& p, float out[2]);
// The value times 65536 plus 0.5, truncated toward zero: negative values round toward zero, so
// -1.7 / 65536 gives -1 and -2.5 gives -163839; what 32 bits cannot hold gives 0x80000000.
Fixed float_to_fixed(float x);
// Each value as float_to_fixed converts it.
FixedPoint float_to_fixed_point(float x, float y);
