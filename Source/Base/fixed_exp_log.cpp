/*
 * Both functions compute in double and saturate through to_fixed.
 */
#include "Base/fixed_exp_log.h"

#include <cmath>

namespace {
int32_t to_fixed(double x) {
    if (x > 32767.9999847) return INT32_MAX;
    if (x < -32768.0) return INT32_MIN;
    return static_cast<int32_t>(x * 65536.0 + 0.5);
}
} // namespace

int32_t fixed_exp(int32_t value) {
    return to_fixed(std::exp(value / 65536.0));
}

int32_t fixed_log(int32_t value) {
    // The logarithm of a negative is NaN, which would pass both range tests in to_fixed.
    if (value <= 0) return INT32_MIN;
    return to_fixed(std::log(value / 65536.0));
}
