/*
 * Checks isqrt against tabled roots, then against floating-point square roots over every small
 * argument and over widely spaced larger ones.
 */
#include "Palettes/integer_sqrt.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(IntegerSqrt, AnswersTheTabledRootsAndZeroForNonPositiveArguments) {
    struct row {
        int32_t x;
        int16_t root;
    };
    const row rows[] = {{1, 1},       {2, 2}, {4, 2},  {15, 4},    {100, 10},
                        {65535, 256}, {0, 0}, {-5, 0}, {1151, 33}, {1 << 29, 23170}};
    for (const row& r : rows)
        EXPECT_EQ(isqrt(r.x), r.root) << r.x;
}

// The added two shows just below a square: 2 gives 2, since 2 + 2 = 4.
TEST(IntegerSqrt, SmallArgumentsGiveTheFloorOfTheRootOfTwoMore) {
    // The grid of image hose pictures relies on this for every count it can be asked for.
    for (int32_t m = 1; m <= 1151; ++m)
        EXPECT_EQ(isqrt(m), int16_t(std::floor(std::sqrt(double(m) + 2.0)))) << m;
}

TEST(IntegerSqrt, StaysWithinOneOfTheRootBelowTwoToTheThirty) {
    // Counted in 64 bits, because the last step past the limit can exceed an int32_t.
    for (int64_t x = 1; x < (int64_t(1) << 30); x = x * 3 + 7) {
        const double root = std::sqrt(double(x));
        EXPECT_LE(std::fabs(double(isqrt(int32_t(x))) - root), 1.0) << x;
    }
}
