// The table-driven vector length against the square root, including the components of -32768 whose
// magnitude once read back negative and sent the table index out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "DrawKit/fast_distance.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/fresh_process.h"

namespace {

double exact_length(int32_t dx, int32_t dy) {
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 65536.0;
}

// The tables quantise the ratio to 1/4096 (rounded down) and the angle to 1/65536 of a turn, so the
// length comes out mostly short of the square root (by up to 1.9e-4 of it over every ratio and
// magnitude) and at most 4.7e-5 long.
constexpr double kShortBy = 2.5e-4;
constexpr double kLongBy = 6.0e-5;

void expect_close(int16_t dx, int16_t dy) {
    const double want = exact_length(dx, dy);
    const double got = fast_distance_fixed(dx, dy);
    EXPECT_GE(got, want * (1.0 - kShortBy)) << dx << ", " << dy;
    EXPECT_LE(got, want * (1.0 + kLongBy) + 1.0) << dx << ", " << dy;
}

TEST(FastDistance, WorkedExamples) {
    EXPECT_EQ(fast_distance_fixed(0, 0), 0u);
    EXPECT_EQ(fast_distance_fixed(7, 0), 7u << 16);
    EXPECT_EQ(fast_distance_fixed(0, -7), 7u << 16);
    expect_close(3, 4);
    EXPECT_NEAR(fast_distance_fixed(3, 4) / 65536.0, 5.0, 5.0 * kShortBy);
    // Signs and order of the components do not matter.
    const uint32_t d = fast_distance_fixed(3, 4);
    EXPECT_EQ(fast_distance_fixed(-3, 4), d);
    EXPECT_EQ(fast_distance_fixed(3, -4), d);
    EXPECT_EQ(fast_distance_fixed(-3, -4), d);
    EXPECT_EQ(fast_distance_fixed(4, 3), d);
}

TEST(FastDistance, MostNegativeComponentHasItsFullMagnitude) {
    EXPECT_EQ(fast_distance_fixed(-32768, 0), 32768u << 16);
    EXPECT_EQ(fast_distance_fixed(0, -32768), 32768u << 16);
    const int16_t partners[] = {1, 5, -300, 32767, -32767, -32768};
    for (int16_t p : partners) {
        expect_close(-32768, p);
        expect_close(p, -32768);
    }
    // The longest vector there is: the result needs all 32 bits.
    EXPECT_GT(fast_distance_fixed(-32768, -32768), 0x80000000u);
}

TEST(FastDistance, EveryRatioStaysInTheTables) {
    // Every ratio index at the two largest magnitudes; an index outside the tables would read past
    // their blocks.
    for (int32_t hi : {32767, 32768}) {
        for (int32_t lo = 0; lo <= 32767; lo += 1) {
            const int16_t a = static_cast<int16_t>(-hi), b = static_cast<int16_t>(lo);
            ASSERT_GE(fast_distance_fixed(a, b), static_cast<uint32_t>(hi) << 16) << hi << ", " << lo;
        }
    }
}

TEST(FastDistance, AgreesWithTheSquareRoot) {
    for (int32_t dx = -64; dx <= 64; ++dx)
        for (int32_t dy = -64; dy <= 64; ++dy)
            if (dx != 0 || dy != 0) expect_close(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    uint32_t s = 12345;
    for (int i = 0; i < 20000; ++i) {
        s = s * 1103515245u + 12345u;
        const int16_t dx = static_cast<int16_t>(s >> 16);
        s = s * 1103515245u + 12345u;
        const int16_t dy = static_cast<int16_t>(s >> 16);
        if (dx != 0 || dy != 0) expect_close(dx, dy);
    }
}

// Run alone in a fresh process (below), where the tables have not been built yet.
TEST(FastDistanceFresh, DISABLED_RefusedTablesGiveZeroUntilTheyCanBeMade) {
    set_memory_fail_countdown(1); // the ratio table
    EXPECT_EQ(fast_distance_fixed(3, 4), 0u);
    set_memory_fail_countdown(2); // the ratio table is made, the secant table is refused
    EXPECT_EQ(fast_distance_fixed(3, 4), 0u);
    set_memory_fail_countdown(0);
    EXPECT_NEAR(fast_distance_fixed(3, 4) / 65536.0, 5.0, 5.0 * kShortBy);
    EXPECT_EQ(fast_distance_fixed(0, 0), 0u);
}

TEST(FastDistance, RefusedTablesGiveZeroUntilTheyCanBeMade) {
    run_in_fresh_process("FastDistanceFresh", "RefusedTablesGiveZeroUntilTheyCanBeMade");
}

} // namespace
