#include "Platform/DAR32_14/dar_math.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

int32_t pin(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The layer answers a division by zero with the largest value of the dividend's sign.
int32_t divide_by_zero(int32_t dividend) {
    return dividend >= 0 ? INT32_MAX : INT32_MIN;
}

// num / den rounded to nearest, exact halves away from zero; den is never 0.
int64_t divide_rounded(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) r = -r;
    int64_t d = den < 0 ? -den : den;
    if (2 * r >= d) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// Product shifted right by `shift` bits, halves toward plus infinity (add half, arithmetic shift).
int32_t shifted_product(int32_t a, int32_t b, int shift) {
    int64_t p = static_cast<int64_t>(a) * b;
    return pin((p + (int64_t(1) << (shift - 1))) >> shift);
}

// Integer square root rounded to nearest, digit by digit: no floating point, so the result never depends
// on the floating-point control word.
uint64_t isqrt_rounded(uint64_t n) {
    uint64_t root = 0;
    uint64_t remainder = n;
    uint64_t bit = uint64_t(1) << 62;
    while (bit > remainder)
        bit >>= 2;
    while (bit != 0) {
        if (remainder >= root + bit) {
            remainder -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    // Now n = root^2 + remainder; sqrt(n) >= root + 1/2 exactly when remainder > root.
    if (remainder > root) ++root;
    return root;
}

} // namespace

Fixed fixed_mul(Fixed a, Fixed b) {
    return shifted_product(a, b, 16);
}

Fixed fixed_div(Fixed a, Fixed b) {
    if (b == 0) return divide_by_zero(a);
    return pin(divide_rounded(static_cast<int64_t>(a) * 65536, b));
}

Fixed fixed_ratio(int16_t numerator, int16_t denominator) {
    if (denominator == 0) return divide_by_zero(numerator);
    return pin(divide_rounded(static_cast<int64_t>(numerator) * 65536, denominator));
}

Fract frac_mul(Fract a, Fract b) {
    return shifted_product(a, b, 30);
}

Fract frac_div(Fract a, Fract b) {
    if (b == 0) return divide_by_zero(a);
    return pin(divide_rounded(static_cast<int64_t>(a) * (int64_t(1) << 30), b));
}

Fract frac_sqrt(Fract x) {
    uint64_t n = static_cast<uint64_t>(static_cast<uint32_t>(x)) << 30;
    return static_cast<Fract>(static_cast<uint32_t>(isqrt_rounded(n)));
}

Fract frac_cos(Fixed angle) {
    return static_cast<Fract>(std::llround(std::cos(angle / 65536.0) * 1073741824.0));
}

Fract frac_sin(Fixed angle) {
    return static_cast<Fract>(std::llround(std::sin(angle / 65536.0) * 1073741824.0));
}

Fixed fixed_atan2(Fixed x, Fixed y) {
    if (x == 0 && y == 0) return 0;
    return static_cast<Fixed>(
        std::llround(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 65536.0));
}

Fixed long_to_fixed(int32_t n) {
    return pin(static_cast<int64_t>(n) * 65536);
}

int32_t fixed_round(Fixed f) {
    return static_cast<int32_t>((static_cast<int64_t>(f) + 0x8000) >> 16);
}

double fixed_to_double(Fixed f) {
    return f / 65536.0;
}

Fixed double_to_fixed(double x) {
    if (std::isnan(x)) return 0;
    double scaled = std::round(x * 65536.0);
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<Fixed>(scaled);
}

void swap_extended(uint8_t* p, int direction) {
    uint8_t in[12];
    std::memcpy(in, p, 12);
    if (direction == kExtendedToNative) {
        for (int i = 0; i < 8; ++i)
            p[i] = in[11 - i];
        p[8] = in[1];
        p[9] = in[0];
        p[10] = p[11] = 0;
    } else {
        p[0] = in[9];
        p[1] = in[8];
        p[2] = p[3] = 0;
        for (int i = 0; i < 8; ++i)
            p[4 + i] = in[7 - i];
    }
}

long double stored_extended_to_long_double(const uint8_t* p) {
    bool negative = (p[0] & 0x80) != 0;
    int exponent = ((p[0] & 0x7F) << 8) | p[1];
    uint64_t significand = 0;
    for (int i = 4; i < 12; ++i)
        significand = (significand << 8) | p[i];
    long double value;
    if (exponent == 0x7FFF) {
        value = (significand << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else {
        value = std::ldexp(static_cast<long double>(significand), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

void long_double_to_stored_extended(long double x, uint8_t* p) {
    std::memset(p, 0, 12);
    bool negative = std::signbit(x);
    int exponent = 0;
    uint64_t significand = 0;
    if (std::isnan(x)) {
        exponent = 0x7FFF;
        significand = 0xC000000000000000ull;
    } else if (std::isinf(x)) {
        exponent = 0x7FFF;
        significand = 0x8000000000000000ull;
    } else if (x != 0) {
        int e = 0;
        long double m = std::frexp(std::fabs(x), &e); // 0.5 <= m < 1
        significand = static_cast<uint64_t>(std::ldexp(m, 64));
        exponent = e - 1 + 16383;
        if (exponent <= 0) {
            // Below the normal range the significand loses its leading bits.
            int shift = 1 - exponent;
            significand = shift < 64 ? significand >> shift : 0;
            exponent = 0;
        }
    }
    p[0] = static_cast<uint8_t>((negative ? 0x80 : 0) | ((exponent >> 8) & 0x7F));
    p[1] = static_cast<uint8_t>(exponent & 0xFF);
    for (int i = 11; i >= 4; --i) {
        p[i] = static_cast<uint8_t>(significand & 0xFF);
        significand >>= 8;
    }
}

void swap_word_halves(uint8_t* p) {
    uint8_t a = p[0], b = p[1];
    p[0] = p[2];
    p[1] = p[3];
    p[2] = a;
    p[3] = b;
}
