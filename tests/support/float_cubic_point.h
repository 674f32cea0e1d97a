#pragma once
// The point at t of the float cubic p0 .. p3 (controls p1, p2), from the Bernstein form: the tests' own
// reckoning to check flattened and reversed curves against.
#include "Shapes/float_geometry.h"

inline float_point float_cubic_point(float_point p0, float_point p1, float_point p2, float_point p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}
