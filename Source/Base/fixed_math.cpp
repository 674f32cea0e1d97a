#include "Base/fixed_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Platform/DAR32_14/dar_math.h"

namespace {

// The low 16 bits of a rounded real; values beyond the 64-bit range give 0, as the processor's
// conversion gives its "indefinite" value whose low bits are zero.
int16_t low_short(double rounded) {
    if (!(std::fabs(rounded) < 9.2e18)) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(rounded)));
}

} // namespace

int32_t fix_mul_round(int32_t a, int32_t b) {
    int64_t p = static_cast<int64_t>(a) * b + 0x8000;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(p >> 16)));
}

int32_t fix_div(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<int64_t>(a) * 65536 / b);
}

int32_t fast_distance(int32_t a, int32_t b) {
    int64_t x = a < 0 ? -static_cast<int64_t>(a) : a;
    int64_t y = b < 0 ? -static_cast<int64_t>(b) : b;
    int64_t max = x > y ? x : y;
    int64_t min = x > y ? y : x;
    if (min < 8) return static_cast<int32_t>(max);
    int64_t ratio = (min << 30) / max;
    auto squared = static_cast<uint32_t>(static_cast<uint64_t>(ratio * ratio) >> 30);
    // 1 + ratio^2 reaches 2.0 (0x80000000) when the components are equal; frac_sqrt reads it unsigned.
    Fract root = frac_sqrt(static_cast<Fract>(squared + 0x40000000u));
    int64_t length = (max * static_cast<int64_t>(static_cast<uint32_t>(root))) >> 30;
    return static_cast<int32_t>(static_cast<uint32_t>(length));
}

int16_t rint_float_to_short(float x) {
    const float nudge = 0x1p-23f;
    float nudged = x >= 0 ? x + nudge : x - nudge;
    return low_short(std::nearbyint(nudged));
}

int16_t rint_double_to_short(double x) {
    const double nudge = 0x1p-23;
    double nudged = x >= 0 ? x + nudge : x - nudge;
    return low_short(std::nearbyint(nudged));
}

Fixed pinned_fixed_sum(int64_t a, int64_t b, int64_t c) {
    return Fixed(std::clamp<int64_t>(a + b + c, INT32_MIN, INT32_MAX));
}
