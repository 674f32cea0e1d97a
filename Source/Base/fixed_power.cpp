/*
 * Computes a power in double, saturating before the cast.
 */
#include "Base/fixed_power.h"

#include <cmath>

int32_t fixed_pow(int32_t x, int32_t p) {
    // Also keeps zero and negative bases from pow, which could return infinity or NaN.
    if (x <= 20) return 0;
    const double value = std::pow(x / 65536.0, p / 65536.0);
    if (value > 32767.9999847) return 0x7FFFFFFF;
    if (value < -32768.0) return static_cast<int32_t>(0x80000000u);
    return static_cast<int32_t>(value * 65536.0 + 0.5);
}
