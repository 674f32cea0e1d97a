#include "DrawKit/blur_margins.h"

#include <cmath>
#include <cstdlib>

int16_t blur_margin(int32_t radius) {
    if (radius == 0) return 0;
    return static_cast<int16_t>(((int64_t{radius} + radius / 4) >> 16) + 1);
}

void motion_margins(int32_t length, int32_t angle, int16_t& horizontal, int16_t& vertical) {
    if (length == 0) {
        horizontal = vertical = 0;
        return;
    }
    const double t = angle / 65536.0;
    // The sine and cosine as 16.16 values rounded to nearest, as the kit's fixed-point trigonometry has them.
    const int64_t q_cos = std::llround(std::cos(t) * 65536.0);
    const int64_t q_sin = std::llround(std::sin(t) * 65536.0);
    const double reach = static_cast<double>(length) + length / 4;
    const int64_t n_h = std::llround(static_cast<double>(q_cos) * reach / 65536.0);
    const int64_t n_v = std::llround(static_cast<double>(q_sin) * reach / 65536.0);
    horizontal = static_cast<int16_t>((std::llabs(n_h) >> 16) + 1);
    vertical = static_cast<int16_t>((std::llabs(n_v) >> 16) + 1);
}
