/*
 * Pins down the arithmetic of the 16.16 and 2.30 fixed-point formats and the byte layouts of
 * stored extended numbers. Most checks are tables of operands and exact results, so a change in
 * rounding by one unit shows up. Multiplication sends exact halves toward plus infinity while
 * division sends them away from zero, and results beyond the range are pinned to its ends. The
 * byte-order tests convert in both directions and compare every byte.
 */
#include "Platform/DAR32_14/dar_math.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Operands and result are raw 32-bit patterns; the test using a row decides whether they mean
// 16.16 or 2.30 numbers.
struct BinaryCase {
    int32_t a, b, expected;
};

// The rows fit (a * b + 0x8000) >> 16: 0x8000 * 1 gives 0x10000 >> 16 = 1, while -0x8000 * 1 gives
// 0.
TEST(DarMath, FixedMulRoundsToNearestAndPins) {
    const BinaryCase cases[] = {
        {0x10000, 0x10000, 0x10000},
        {0x18000, 0x20000, 0x30000},
        {0x8000, 1, 1},  // one half rounds up
        {-0x8000, 1, 0}, // minus one half rounds toward plus infinity
        {0x7FFF, 1, 0},  // just below one half
        {-0x10000, 0x28000, -0x28000},
        {0x7FFFFFFF, 0x20000, 0x7FFFFFFF}, // beyond the range: pinned
        {INT32_MIN, 0x20000, INT32_MIN},
        {INT32_MIN, -0x20000, 0x7FFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_mul(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

// The quotient is a * 65536 / b, so 1 / 0x20000 is exactly one half and becomes 1, and its
// negative becomes -1. With a zero divisor the sign of the dividend picks the end of the range,
// and 0 / 0 counts as positive.
TEST(DarMath, FixedDivRoundsAndGivesSignedMaximumForZero) {
    const BinaryCase cases[] = {
        {0x10000, 0x30000, 0x5555},   // 0.33333 rounds down
        {0x20000, 0x30000, 0xAAAB},   // 0.66667 rounds up
        {-0x20000, 0x30000, -0xAAAB}, // symmetric for negatives
        {1, 0x20000, 1},              // exact half rounds away from zero
        {-1, 0x20000, -1},
        {0x50000, 0x20000, 0x28000},
        {5, 0, 0x7FFFFFFF},
        {0, 0, 0x7FFFFFFF},
        {-5, 0, INT32_MIN},
        {0x7FFFFFFF, 1, 0x7FFFFFFF}, // quotient beyond the range: pinned
        {INT32_MIN, 1, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_div(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// Takes whole numbers and gives 16.16, with the rounding and the zero-divisor results of
// fixed_div: 2/3 is 43690.67 units and becomes 0xAAAB.
TEST(DarMath, FixedRatio) {
    EXPECT_EQ(fixed_ratio(1, 2), 0x8000);
    EXPECT_EQ(fixed_ratio(-3, 2), -0x18000);
    EXPECT_EQ(fixed_ratio(1, 3), 0x5555);
    EXPECT_EQ(fixed_ratio(2, 3), 0xAAAB);
    EXPECT_EQ(fixed_ratio(7, 0), 0x7FFFFFFF);
    EXPECT_EQ(fixed_ratio(-7, 0), INT32_MIN);
    EXPECT_EQ(fixed_ratio(32767, 1), 0x7FFF0000);
}

TEST(DarMath, FractMulAndDiv) {
    // 1.0 in 2.30, where the range runs from -2.0 to just below 2.0.
    const int32_t one = 0x40000000;
    const BinaryCase mul_cases[] = {
        {one, one, one},
        {one / 2, one / 2, one / 4},
        {-one, one / 2, -one / 2},
        {1, 0x20000000, 1},                 // exact half rounds up
        {-1, 0x20000000, 0},                // minus one half toward plus infinity
        {INT32_MIN, INT32_MIN, 0x7FFFFFFF}, // (-2) * (-2) = 4 does not fit
    };
    for (const auto& c : mul_cases)
        EXPECT_EQ(frac_mul(c.a, c.b), c.expected) << c.a << " * " << c.b;
    // One quarter over three quarters is 2^30 / 3 = 357913941.33 units, which rounds down to
    // 0x15555555.
    const BinaryCase div_cases[] = {
        {one, one, one},
        {one / 2, one, one / 2},
        {one / 4, 3 * (one / 4), 0x15555555}, // 1/3
        {-one, one, -one},
        {one, 0, 0x7FFFFFFF},
        {-one, 0, INT32_MIN},
        {0x7FFFFFFF, one / 4, 0x7FFFFFFF}, // 8.0 does not fit: pinned
    };
    for (const auto& c : div_cases)
        EXPECT_EQ(frac_div(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// Read as signed, 0x80000000 would be -2.0 and have no root; read as unsigned it is 2.0.
TEST(DarMath, FracSqrtReadsItsArgumentUnsigned) {
    const struct {
        uint32_t x, expected;
    } cases[] = {
        {0, 0},
        {0x40000000, 0x40000000}, // sqrt(1) = 1
        {0x10000000, 0x20000000}, // sqrt(1/4) = 1/2
        {0x80000000, 0x5A82799A}, // sqrt(2.0): the argument is unsigned
        {0x64000000, 0x50000000}, // sqrt(1.5625) = 1.25
        {0xFFFFFFFF, 0x80000000}, // just below 4.0 rounds to 2.0
        {1, 0x8000},              // sqrt(2^-30) = 2^-15
    };
    // The root of 0xFFFFFFFF is 0x80000000, negative as a signed value, so the result is compared
    // as unsigned.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(frac_sqrt(static_cast<Fract>(c.x))), c.expected) << std::hex << c.x;
}

TEST(DarMath, TrigonometryInFixedAndFract) {
    EXPECT_EQ(frac_cos(0), 0x40000000);
    EXPECT_EQ(frac_sin(0), 0);
    const Fixed half_pi = 102944; // pi/2 in 16.16
    // The constant is off from pi/2 by about 0.29 of a 16.16 step, and one such step is 1 << 14
    // units of 2.30. The cosine is steep here and passes that error on, about 4800 units; the sine
    // is flat, so 64 units are enough for it.
    EXPECT_NEAR(frac_cos(half_pi), 0, 1 << 14);
    EXPECT_NEAR(frac_sin(half_pi), 0x40000000, 64);
    EXPECT_NEAR(frac_sin(-half_pi), -0x40000000, 64);
    EXPECT_EQ(fixed_atan2(0, 0), 0);
    EXPECT_EQ(fixed_atan2(0x10000, 0), 0);
    EXPECT_EQ(fixed_atan2(0, 0x10000), 102944);  // (x, y) = (0, 1) is pi/2
    EXPECT_EQ(fixed_atan2(-0x10000, 0), 205887); // pi
    // The arguments are x and then y, so this is the angle of (1, -1): -pi/4, or -51471.85 units
    // before rounding.
    EXPECT_EQ(fixed_atan2(0x10000, -0x10000), -51472);
}

TEST(DarMath, FixedConversions) {
    EXPECT_EQ(long_to_fixed(3), 0x30000);
    // The whole part of a 16.16 number ends at 32767, so 40000 is pinned.
    EXPECT_EQ(long_to_fixed(40000), 0x7FFFFFFF);
    EXPECT_EQ(fixed_round(0x18000), 2);
    // -1.5 goes to -1 and not to -2: halves round toward plus infinity, as in fixed_mul.
    EXPECT_EQ(fixed_round(-0x18000), -1);
    EXPECT_EQ(double_to_fixed(1.5), 0x18000);
    EXPECT_EQ(double_to_fixed(1e12), 0x7FFFFFFF);
    // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
    EXPECT_EQ(double_to_fixed(NAN), 0);
    EXPECT_DOUBLE_EQ(fixed_to_double(-0x8000), -0.5);
}

TEST(DarMath, StoredExtendedValues) {
    // 1.0: exponent 0x3FFF, significand with only the integer bit.
    const uint8_t one[12] = {0x3F, 0xFF, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(stored_extended_to_long_double(one), 1.0L);
    // The round trip is compared for equality. 0.1 has no finite binary form and so fills the
    // significand, which would show a lost low bit.
    const long double values[] = {0.0L, 1.0L, -2.5L, 0.1L, 1e300L, -3.0e-300L, 65536.0L};
    for (long double v : values) {
        uint8_t stored[12];
        long_double_to_stored_extended(v, stored);
        // Bytes 2 and 3 are padding between exponent and significand and must be written as zero,
        // not left as they were.
        EXPECT_EQ(stored[2], 0);
        EXPECT_EQ(stored[3], 0);
        EXPECT_EQ(stored_extended_to_long_double(stored), v);
    }
    uint8_t stored[12];
    long_double_to_stored_extended(1.0L, stored);
    EXPECT_EQ(0, std::memcmp(stored, one, 12));
    long_double_to_stored_extended(HUGE_VALL, stored);
    EXPECT_TRUE(std::isinf(stored_extended_to_long_double(stored)));
    long_double_to_stored_extended(std::nanl(""), stored);
    // NaN is unequal even to itself, so the test asks isnan instead of comparing.
    EXPECT_TRUE(std::isnan(stored_extended_to_long_double(stored)));
}

TEST(DarMath, SwapExtendedMovesFieldsBothWays) {
    const uint8_t stored[12] = {0xC0, 0x01, 0, 0, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88};
    uint8_t p[12];
    std::memcpy(p, stored, 12);
    swap_extended(p, kExtendedToNative);
    // The eight significand bytes come first in reversed order, then the two exponent bytes
    // reversed, and the padding moves to the end.
    const uint8_t native[12] = {0x88, 0x87, 0x86, 0x85, 0x84, 0x83, 0x82, 0x81, 0x01, 0xC0, 0, 0};
    EXPECT_EQ(0, std::memcmp(p, native, 12));
    swap_extended(p, kExtendedToStored);
    EXPECT_EQ(0, std::memcmp(p, stored, 12));
}

// The two halves change places while the bytes inside each keep their order, which a full byte
// swap would not do.
TEST(DarMath, SwapWordHalves) {
    uint8_t p[4] = {1, 2, 3, 4};
    swap_word_halves(p);
    const uint8_t expected[4] = {3, 4, 1, 2};
    EXPECT_EQ(0, std::memcmp(p, expected, 4));
}

} // namespace
