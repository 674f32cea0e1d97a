#include "DrawKit/float_rounding.h"

#include <cmath>

namespace {
constexpr float kNudge = 1.0f / 8388608.0f;       // 2^-23
constexpr float kAlmostHalf = 0.5f - kNudge;      // 0.49999988 in single precision
constexpr double kAlmostHalfDouble = kAlmostHalf; // the same value, for the double forms
} // namespace

int16_t float_to_short_nearest(float x) {
    return static_cast<int16_t>(float_to_int_nearest(x));
}

int32_t float_to_int_nearest(float x) {
    // The nudge is added in single precision: from 2 up it is below half a unit of x, so halves there
    // still round to even.
    const float nudged = x >= 0.0f ? x + kNudge : x - kNudge;
    return round_to_int32(nudged);
}

int32_t float_ceil_int(float x) {
    const float shifted = x + kAlmostHalf;
    return round_to_int32(shifted);
}

int32_t float_floor_int(float x) {
    const float shifted = x - kAlmostHalf;
    return round_to_int32(shifted);
}

int16_t float_ceil_short(float x) {
    return static_cast<int16_t>(float_ceil_int(x));
}

int16_t floor_float_to_short(float x) {
    return static_cast<int16_t>(float_floor_int(x));
}

int32_t double_ceil_int(double x) {
    return round_to_int32(x + kAlmostHalfDouble);
}

int32_t double_floor_int(double x) {
    return round_to_int32(x - kAlmostHalfDouble);
}
