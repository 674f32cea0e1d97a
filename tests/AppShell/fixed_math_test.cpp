#include "Base/fixed_math.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(FixedMath, FixMulRound) {
    const struct {
        int32_t a, b, expected;
    } cases[] = {
        {0x8000, 1, 1},  // one half rounds up
        {-0x8000, 1, 0}, // minus one half rounds toward plus infinity
        {-0x8001, 1, -1},
        {0x10000, 0x10000, 0x10000},
        {0x18000, -0x20000, -0x30000},
        {0x7FFFFFFF, 0x20000, -2}, // beyond the range the low 32 bits are kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(fix_mul_round(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(FixedMath, FixDivTruncates) {
    EXPECT_EQ(fix_div(1, 3), 21845);
    EXPECT_EQ(fix_div(-1, 3), -21845);
    EXPECT_EQ(fix_div(0x20000, 0x30000), 0xAAAA); // 0.6667 truncated, unlike the layer's fixed_div
    EXPECT_EQ(fix_div(0x30000, 0x20000), 0x18000);
}

TEST(FixedMath, FastDistance) {
    const struct {
        int32_t a, b, expected;
    } cases[] = {
        {0, 0, 0},
        {3, 4, 4},    // the smaller component is below 8 and ignored
        {30, 40, 50}, // every intermediate value is exact
        {0, -100, 100},
        {-40, 30, 50},
        {8, 8, 11},                // 1 + 1 = 2.0 reaches the square root as 0x80000000
        {0x10000, 0x10000, 92681}, // sqrt(2) in 16.16
        {INT32_MIN, 0, INT32_MIN}, // |min int| keeps its low 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(fast_distance(c.a, c.b), c.expected) << c.a << ", " << c.b;
    // Never below the larger component, and close to the true length.
    for (int32_t a = 8; a < 5000; a += 97) {
        for (int32_t b = 8; b < 5000; b += 89) {
            int32_t d = fast_distance(a, b);
            EXPECT_GE(d, std::max(a, b));
            EXPECT_NEAR(d, std::hypot(double(a), double(b)), 1.0);
        }
    }
}

TEST(FixedMath, RintFloatToShort) {
    const struct {
        float x;
        int16_t expected;
    } cases[] = {
        {0.5f, 1},         {1.5f, 2},          {-0.5f, -1}, {2.5f, 2},   {3.5f, 4},
        {4.5f, 4},         {0.49999997f, 1},   {0.4f, 0},   {-2.5f, -2}, {-1.5f, -2},
        {32767.0f, 32767}, {32768.0f, -32768}, // the low 16 bits as a signed value
        {65537.0f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rint_float_to_short(c.x), c.expected) << c.x;
}

TEST(FixedMath, RintDoubleToShort) {
    const struct {
        double x;
        int16_t expected;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.5, 1}, {4.5, 5}, {0.5 - 0x1p-24, 1}, {0.4, 0}, {-0.4, 0}, {70000.0, 4464},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rint_double_to_short(c.x), c.expected) << c.x;
}

} // namespace
