#include "DrawKit/kit_arithmetic.h"

#include <bit>
#include <cmath>

#include "DrawKit/float_rounding.h"

namespace {
// At 1.5 * 2^36 a double's last mantissa bit is worth 2^-16, so the addition itself rounds the quotient
// to 16.16 (to nearest, ties to even) and leaves it in the low 32 bits in two's complement.
constexpr double kQuotientShift = 103079215104.0;

int32_t quotient_bits(double quotient) {
    const uint64_t bits = std::bit_cast<uint64_t>(quotient + kQuotientShift);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}
} // namespace

int32_t fixed_quotient(int32_t a, int32_t b) {
    return quotient_bits(static_cast<double>(a) / static_cast<double>(b));
}

int32_t fixed_quotient16(int16_t a, int16_t b) {
    return quotient_bits(static_cast<double>(a) / static_cast<double>(b));
}

int32_t frac_ratio(int32_t a, int32_t b) {
    return round_to_int32(static_cast<double>(a) / static_cast<double>(b) * 1073741824.0);
}

int32_t frac_scale(int32_t a, int32_t b) {
    // The product is exact in 64 bits; rounding it here avoids the double's loss above 2^53.
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p >> 30;
    const int64_t rest = p & ((int64_t(1) << 30) - 1);
    constexpr int64_t half = int64_t(1) << 29;
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    if (q < INT32_MIN || q > INT32_MAX) return INT32_MIN;
    return static_cast<int32_t>(q);
}

int32_t sqrt_scaled(uint32_t x) {
    // sqrt(x) * 32768 is sqrt(x * 2^30): the integer root, then one step up when the remainder passes
    // the root (a square root of an integer never lies exactly halfway).
    const uint64_t n = static_cast<uint64_t>(x) << 30;
    uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    if (n - s * s > s) ++s;
    // Only x = 0xffffffff reaches 2^31, which comes out as 0x80000000.
    return static_cast<int32_t>(static_cast<uint32_t>(s));
}

uint32_t fill_words32(uint32_t* words, uint16_t n, uint32_t value) {
    for (uint16_t i = 0; i < n; ++i)
        words[i] = value;
    return value;
}
