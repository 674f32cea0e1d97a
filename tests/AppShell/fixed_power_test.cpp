// The 16.16 power used by the pressure curve.
#include <gtest/gtest.h>

#include "Base/fixed_power.h"

namespace {

TEST(FixedPower, Cases) {
    const struct {
        int32_t x, p, expected;
    } cases[] = {
        {20, 0x10000, 0},                                            // at or below 20 / 65536: 0
        {-0x10000, 0x20000, 0},                                      // negative bases too
        {21, 0x10000, 21},                                           // just above: x itself for power 1
        {0x8000, 0x20000, 0x4000},                                   // 0.5 squared
        {0x8000, -0x10000, 0x20000},                                 // 0.5 to the power -1
        {0x10000, 0x7FFFFFFF, 0x10000},                              // 1 to any power
        {0x40000, 0x20000, 0x100000},                                // 4 squared
        {0x20000, 0x100000, 0x7FFFFFFF},                             // 2 to the 16th is beyond the range
        {0x8000, 0x8000, int32_t(0.7071067811865476 * 65536 + 0.5)}, // square root, rounded half up
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_pow(c.x, c.p), c.expected) << c.x << " ^ " << c.p;
}

} // namespace
