// The kit's conversions and fixed-point quotients: the exact values of their rounding rules, and
// references computed exactly over seeded random operands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "DrawKit/float_rounding.h"
#include "DrawKit/kit_arithmetic.h"
#include "DrawKit/kit_random.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FloatToShort {
    float in;
    int16_t out;
};

TEST(KitRounding, FloatToShortNearest) {
    const FloatToShort cases[] = {
        // Below 2 the nudge turns halves away from zero; from 2 up halves go to the even neighbour.
        {0.5f, 1},
        {-0.5f, -1},
        {1.5f, 2},
        {-1.5f, -2},
        {2.5f, 2},
        {-2.5f, -2},
        {3.5f, 4},
        {-3.5f, -4},
        {126.5f, 126},
        {127.5f, 128},
        {0.0f, 0},
        {-0.0f, 0},
        {0.4f, 0},
        {-0.6f, -1},
        // The nudge is added in single precision: it carries a value one step below a half onto the half
        // while that step is at most twice the nudge (magnitudes below 4), and is lost above.
        {0.49999997f, 1},
        {1.4999999f, 2},
        {3.4999998f, 4},
        {5.4999995f, 5},
        // The low 16 bits of the 32-bit result: no clamping.
        {32767.0f, 32767},
        {32767.5f, -32768},
        {32768.0f, -32768},
        {40000.0f, -25536},
        {-40000.0f, 25536},
        {65539.0f, 3},
        {1e9f, -13824},
        // What the 32-bit conversion cannot hold gives 0x80000000, whose low bits are 0.
        {1e10f, 0},
        {-1e10f, 0},
        {kInf, 0},
        {-kInf, 0},
        {kNaN, 0}};
    for (const FloatToShort& c : cases)
        EXPECT_EQ(float_to_short_nearest(c.in), c.out) << c.in;
}

TEST(KitRounding, FloatToIntNearest) {
    const struct {
        float in;
        int32_t out;
    } cases[] = {{0.5f, 1},
                 {-0.5f, -1},
                 {2.5f, 2},
                 {1e9f, 1000000000},
                 {40000.0f, 40000},
                 {8388609.0f, 8388609},
                 {-2147483648.0f, INT32_MIN},
                 {2147483520.0f, 2147483520},
                 {2147483648.0f, INT32_MIN},
                 {3e9f, INT32_MIN},
                 {kNaN, INT32_MIN},
                 {-kInf, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(float_to_int_nearest(c.in), c.out) << c.in;
}

// The 32-bit conversion ties to even and takes 0x80000000 for what it cannot hold; everywhere else it is
// the default mode's nearbyint, checked on seeded values of every size up to the range's ends.
TEST(KitRounding, RoundToInt32) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {-0.5, 0},
                 {-1.5, -2},
                 {-2.5, -2},
                 {0.49999999999999994, 0},
                 {1073741824.25, 1073741824},
                 {2147483647.49, 2147483647},
                 {2147483646.5, 2147483646},
                 {2147483647.5, INT32_MIN},
                 {-2147483648.5, -2147483647 - 1}, // to the even end of the range
                 {-2147483648.51, INT32_MIN},
                 {-2147483647.5, -2147483648},
                 {double(kNaN), INT32_MIN},
                 {double(kInf), INT32_MIN},
                 {-double(kInf), INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(round_to_int32(c.in), c.out) << c.in;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double unit = double(seed >> 11) / 9007199254740992.0 - 0.5; // -0.5 .. 0.5
        const double x = std::ldexp(unit, int(seed % 32));                   // up to 2^30 either way
        ASSERT_EQ(round_to_int32(x), int32_t(std::nearbyint(x))) << x;
    }
}

TEST(KitRounding, CeilingsAndFloors) {
    const struct {
        const char* name;
        double in;
        int32_t float_ceil, float_floor, double_ceil, double_floor;
    } cases[] = {
        {"1.0", 1.0, 1, 1, 1, 1},
        {"1.2", 1.2, 2, 1, 2, 1},
        {"-0.5", -0.5, 0, -1, 0, -1},
        {"0", 0.0, 0, 0, 0, 0},
        {"-1.0", -1.0, -1, -1, -1, -1},
        {"-1.2", -1.2, -1, -2, -1, -2},
        {"1.7", 1.7, 2, 1, 2, 1},
        {"2.5", 2.5, 3, 2, 3, 2},
        {"1000000.25", 1000000.25, 1000001, 1000000, 1000001, 1000000},
        {"-40000.5", -40000.5, -40000, -40001, -40000, -40001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float f = static_cast<float>(c.in);
        EXPECT_EQ(float_ceil_int(f), c.float_ceil);
        EXPECT_EQ(float_floor_int(f), c.float_floor);
        EXPECT_EQ(double_ceil_int(c.in), c.double_ceil);
        EXPECT_EQ(double_floor_int(c.in), c.double_floor);
        EXPECT_EQ(float_ceil_short(f), static_cast<int16_t>(c.float_ceil));
        EXPECT_EQ(floor_float_to_short(f), static_cast<int16_t>(c.float_floor));
    }
    // The 16-bit forms keep the low bits; what cannot be converted gives 0.
    EXPECT_EQ(float_ceil_short(40000.5f), -25535);
    EXPECT_EQ(floor_float_to_short(40000.5f), -25536);
    EXPECT_EQ(floor_float_to_short(kNaN), 0);
    EXPECT_EQ(floor_float_to_short(-kInf), 0);
    // Within 2^-23 of an integer the float forms no longer see the difference.
    EXPECT_EQ(float_ceil_int(2.0000002f), 2);
    EXPECT_EQ(double_ceil_int(2.0000002), 3);
}

// round(n / d) to nearest, ties to even, exactly.
int64_t rounded_quotient(__int128 n, __int128 d) {
    if (d < 0) n = -n, d = -d;
    __int128 q = n / d, r = n % d;
    if (r < 0) q -= 1, r += d;
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) q += 1;
    return static_cast<int64_t>(q);
}

TEST(KitArithmetic, FixedQuotientExamples) {
    const struct {
        int32_t a, b, out;
    } cases[] = {{1, 2, 0x8000},
                 {1, 3, 21845},
                 {2, 3, 43691},
                 {-1, 3, -21845},
                 {-2, 3, -43691},
                 {3, 1, 3 << 16},
                 {-7, -2, 0x38000},
                 // Ties go to the even neighbour.
                 {1, 131072, 0},
                 {3, 131072, 2},
                 {5, 131072, 2},
                 {-3, 131072, -2},
                 {-5, 131072, -2},
                 // Beyond the 16.16 range only the low 32 bits remain; a zero divisor gives 0.
                 {100000, 1, static_cast<int32_t>(100000u << 16)},
                 {7, 0, 0},
                 {-7, 0, 0},
                 {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fixed_quotient(c.a, c.b), c.out) << c.a << " / " << c.b;
    EXPECT_EQ(fixed_quotient16(1, 4), 0x4000);
    EXPECT_EQ(fixed_quotient16(-32768, -1), INT32_MIN);
    EXPECT_EQ(fixed_quotient16(1, 3), 21845);
}

TEST(KitArithmetic, QuotientsMatchExactRounding) {
    // With divisors up to 2^20 no quotient lies close enough to a half for the double to mis-round.
    CRandom r;
    r.SetSeed(4242);
    int checked_fixed = 0, checked_frac = 0;
    for (int i = 0; i < 20000; ++i) {
        const int32_t b = (r.Next() & 0x1fffff) - 0x100000;
        if (b == 0) continue;
        const int32_t a = r.Next() - 0x40000000;
        const int64_t fixed = rounded_quotient(static_cast<__int128>(a) << 16, b);
        if (fixed > INT32_MIN && fixed < INT32_MAX) {
            ASSERT_EQ(fixed_quotient(a, b), fixed) << a << " / " << b;
            ++checked_fixed;
        }
        // Numerators within twice the divisor keep the 2.30 quotient in range.
        const int32_t n =
            static_cast<int32_t>(static_cast<int64_t>(b) * ((r.Next() & 0xffff) - 0x8000) / 0x4000);
        const int64_t frac = rounded_quotient(static_cast<__int128>(n) << 30, b);
        if (frac > INT32_MIN && frac < INT32_MAX) {
            ASSERT_EQ(frac_ratio(n, b), frac) << n << " / " << b;
            ++checked_frac;
        }
    }
    EXPECT_GT(checked_fixed, 10000);
    EXPECT_GT(checked_frac, 10000);
}

TEST(KitArithmetic, FracExamples) {
    EXPECT_EQ(frac_ratio(1, 2), 1 << 29);
    EXPECT_EQ(frac_ratio(1, 3), 357913941);
    EXPECT_EQ(frac_ratio(-1, 3), -357913941);
    EXPECT_EQ(frac_ratio(1, 1), 1 << 30);
    EXPECT_EQ(frac_ratio(2, 1), INT32_MIN); // 2^31 does not fit
    const struct {
        int32_t a, b, out;
    } products[] = {{1 << 30, 1 << 30, 1 << 30},
                    {1 << 29, 3, 2},
                    {1 << 29, 5, 2},
                    {-(1 << 29), 3, -2},
                    {1 << 29, 1, 0},
                    {3 << 28, 1, 1},
                    {-(1 << 30), 7, -7},
                    {0x7fffffff, 0x7fffffff, INT32_MIN}};
    for (const auto& c : products)
        EXPECT_EQ(frac_scale(c.a, c.b), c.out) << c.a << " * " << c.b;
}

TEST(KitArithmetic, FracScaleMatchesExactRounding) {
    CRandom r;
    r.SetSeed(777);
    for (int i = 0; i < 20000; ++i) {
        const int32_t a = static_cast<int32_t>(r.Next()) - 0x40000000;
        const int32_t b = static_cast<int32_t>(r.Next() >> (i % 24)) * ((i & 1) != 0 ? -1 : 1);
        const int64_t want = rounded_quotient(static_cast<__int128>(a) * b, int64_t(1) << 30);
        if (want < INT32_MIN || want > INT32_MAX) {
            ASSERT_EQ(frac_scale(a, b), INT32_MIN) << a << " * " << b;
        } else {
            ASSERT_EQ(frac_scale(a, b), want) << a << " * " << b;
        }
    }
}

TEST(KitArithmetic, SqrtScaled) {
    const struct {
        uint32_t x;
        int32_t out;
    } cases[] = {{0, 0},
                 {1, 32768},
                 {4, 65536},
                 {2, 46341},
                 {3, 56756},
                 {0xfffffffe, INT32_MAX},
                 {0xffffffff, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(sqrt_scaled(c.x), c.out) << c.x;
    CRandom r;
    r.SetSeed(99);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t x = static_cast<uint32_t>(r.Next()) << (i % 2);
        const long double want = std::nearbyint(std::sqrt(static_cast<long double>(x)) * 32768.0L);
        ASSERT_EQ(sqrt_scaled(x), static_cast<int64_t>(want)) << x;
    }
}

TEST(KitArithmetic, FillWords) {
    uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(fill_words32(words + 1, 0, 0xdeadbeef), 0xdeadbeefu);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(fill_words32(words + 1, 4, 0xcafef00d), 0xcafef00du);
    const uint32_t want[6] = {1, 0xcafef00d, 0xcafef00d, 0xcafef00d, 0xcafef00d, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(words[i], want[i]) << i;
}

TEST(KitArithmetic, DoubleClickInterval) {
    static_assert(double_click_ticks() == 32);
    EXPECT_EQ(double_click_ticks(), 32u);
}

} // namespace
