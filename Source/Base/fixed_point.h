#pragma once
// A 16.16 point, h then v, as positions cross between the view, clone mapping and strokes.
#include "Platform/DAR32_14/dar_types.h"

struct FixedPoint {
    Fixed h;
    Fixed v;

    // The drawing kit's operations (Source/DrawKit/fixed_geometry.cpp): adds wrap at 32 bits, and a
    // product of two 16.16 values is rounded to nearest, ties to even.
    static FixedPoint FromInt(int32_t x, int32_t y); // (x << 16, y << 16)
    void Add(const FixedPoint& q);
    void Subtract(const FixedPoint& q);
    FixedPoint& Negated(FixedPoint& out) const;
    void Scale(Fixed s);
    FixedPoint& Scale(Fixed s, FixedPoint& out) const;
    // Scales by 1 / s rounded to 16.16, so the quotient carries the reciprocal's rounding; s = 0 leaves
    // the point as it is (the second form copies it).
    void Divide(Fixed s);
    FixedPoint& Divide(Fixed s, FixedPoint& out) const;
    Fixed Length() const; // fixed_hypot (h, v)
    Fixed LengthSquared() const;
    // Unit length, each coordinate rounded to nearest; (0, 0) stays (0, 0).
    void Normalize();
    bool Equals(const FixedPoint& q) const { return h == q.h && v == q.v; }
    bool operator==(const FixedPoint& q) const { return Equals(q); }
};
