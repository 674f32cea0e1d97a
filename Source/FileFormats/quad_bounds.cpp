#include "FileFormats/quad_bounds.h"

#include <algorithm>

namespace {

// Values near the 32-bit limits must not wrap when 15 is added, so the sum is formed in 64 bits.
int16_t to_pixel(int32_t v) {
    return static_cast<int16_t>((static_cast<int64_t>(v) + 15) >> 16);
}

} // namespace

void fixed_quad_bounds_fixed(const FixedPoint quad[4], int32_t out[4]) {
    int32_t top = quad[0].v, left = quad[0].h, bottom = quad[0].v, right = quad[0].h;
    for (int i = 1; i < 4; ++i) {
        top = std::min(top, quad[i].v);
        bottom = std::max(bottom, quad[i].v);
        left = std::min(left, quad[i].h);
        right = std::max(right, quad[i].h);
    }
    out[0] = top;
    out[1] = left;
    out[2] = bottom;
    out[3] = right;
}

void fixed_quad_bounds(const FixedPoint quad[4], Rect* out) {
    int32_t b[4];
    fixed_quad_bounds_fixed(quad, b);
    out->top = to_pixel(b[0]);
    out->left = to_pixel(b[1]);
    out->bottom = static_cast<int16_t>(to_pixel(b[2]) + 1);
    out->right = static_cast<int16_t>(to_pixel(b[3]) + 1);
}
