/*
 * Works out blur step schedules and the pixel margins a blur reaches, from 16.16 sizes and angles
 * in radians.
 */
#include "DrawKit/blur_margins.h"

#include <cmath>
#include <cstdlib>

#include "DrawKit/float_rounding.h"

BlurSchedule blur_schedule(int32_t size) {
    // The size must be positive. Size 6 has the base-2 logarithm 2.585, split into level 2 and
    // fraction 38336.
    const int32_t l = round_to_int32(std::log(size / 65536.0) / std::log(2.0) * 65536.0);
    return {l >> 16, l & 0xFFFF};
}

int16_t blur_spacing(int32_t i) {
    return static_cast<int16_t>(1 << (i & 31));
}

int16_t blur_margin(int32_t radius) {
    if (radius == 0) return 0;
    return static_cast<int16_t>(((int64_t{radius} + (radius >> 2)) >> 16) + 1);
}

int32_t fixed_cosine(int32_t angle) {
    return round_to_int32(std::cos(angle / 65536.0) * 65536.0);
}

int32_t fixed_sine(int32_t angle) {
    return round_to_int32(std::sin(angle / 65536.0) * 65536.0);
}

void directional_blur_margins(int32_t length, int32_t angle, int16_t& horizontal, int16_t& vertical) {
    if (length == 0) {
        horizontal = vertical = 0;
        return;
    }
    // The reach is a quarter longer than the length, plus one pixel: length 8 at angle 0 gives
    // margins 11 and 1.
    const int64_t x = int64_t{length} + (length >> 2);
    auto reach = [x](int32_t q) {
        const auto n =
            static_cast<int64_t>(std::nearbyint(static_cast<double>(q) * static_cast<double>(x) / 65536.0));
        return static_cast<int16_t>((std::llabs(n) >> 16) + 1);
    };
    horizontal = reach(fixed_cosine(angle));
    vertical = reach(fixed_sine(angle));
}
