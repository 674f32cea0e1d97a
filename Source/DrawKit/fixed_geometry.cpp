#include "DrawKit/fixed_geometry.h"

#include <cmath>

#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"

FixedPoint FixedPoint::FromInt(int32_t x, int32_t y) {
    return FixedPoint{static_cast<Fixed>(static_cast<uint32_t>(x) << 16),
                      static_cast<Fixed>(static_cast<uint32_t>(y) << 16)};
}

void FixedPoint::Add(const FixedPoint& q) {
    h = wrap_add32(h, q.h);
    v = wrap_add32(v, q.v);
}

void FixedPoint::Subtract(const FixedPoint& q) {
    h = wrap_sub32(h, q.h);
    v = wrap_sub32(v, q.v);
}

FixedPoint& FixedPoint::Negated(FixedPoint& out) const {
    out = FixedPoint{wrap_sub32(0, h), wrap_sub32(0, v)};
    return out;
}

void FixedPoint::Scale(Fixed s) {
    Scale(s, *this);
}

FixedPoint& FixedPoint::Scale(Fixed s, FixedPoint& out) const {
    out = FixedPoint{fixed_product(s, h), fixed_product(s, v)};
    return out;
}

void FixedPoint::Divide(Fixed s) {
    Divide(s, *this);
}

FixedPoint& FixedPoint::Divide(Fixed s, FixedPoint& out) const {
    if (s == 0) {
        out = *this;
        return out;
    }
    // 1 / (s / 65536) as 16.16 is 2^32 / s.
    const Fixed reciprocal = round_to_int32(4294967296.0 / s);
    return Scale(reciprocal, out);
}

Fixed FixedPoint::Length() const {
    return fixed_hypot(h, v);
}

Fixed FixedPoint::LengthSquared() const {
    return wrap_add32(fixed_product(h, h), fixed_product(v, v));
}

void FixedPoint::Normalize() {
    if (h == 0 && v == 0) return;
    const double length = std::sqrt(static_cast<double>(h) * h + static_cast<double>(v) * v);
    const double nh = h / length * 65536.0, nv = v / length * 65536.0;
    h = round_to_int32(nh);
    v = round_to_int32(nv);
}

Fixed fixed_point_dot(const FixedPoint& p, const FixedPoint& q) {
    return wrap_add32(fixed_product(p.h, q.h), fixed_product(p.v, q.v));
}

Fixed fixed_point_cross(const FixedPoint& p, const FixedPoint& q) {
    return round_over_65536(static_cast<kit_int128>(static_cast<int64_t>(p.h) * q.v) -
                            static_cast<int64_t>(p.v) * q.h);
}

Fixed fixed_hypot(int32_t x, int32_t y) {
    const double dx = x, dy = y;
    return round_to_int32(std::sqrt(dx * dx + dy * dy));
}

void fixed_point_to_float(const FixedPoint& p, float out[2]) {
    out[0] = static_cast<float>(p.h / 65536.0);
    out[1] = static_cast<float>(p.v / 65536.0);
}

namespace {
// Truncation toward zero as the processor converts: what it cannot hold gives 0x80000000.
Fixed truncate_to_fixed(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<Fixed>(x);
}
} // namespace

Fixed float_to_fixed(float x) {
    return truncate_to_fixed(static_cast<double>(x) * 65536.0 + 0.5);
}

FixedPoint float_to_fixed_point(float x, float y) {
    return FixedPoint{float_to_fixed(x), float_to_fixed(y)};
}
