#pragma once
// The 16.16 affine transform of the view, the effects and the float geometry's conversions.
#include <cstdint>

// x' = nearest((a (x - ox) + c (y - oy)) / 65536) + tx, y' = nearest((b (x - ox) + d (y - oy)) / 65536) + ty.
struct FixedAffine {
    int32_t a, b, c, d;
    int32_t tx, ty;
    int32_t ox, oy;
};
