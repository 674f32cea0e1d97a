// Pen values held to the 16.16 range: the conversion of reals shared with the tablet packets, and the
// rounding of positions to whole pixels, which must not overflow at the edge of the range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Strokes/fixed_range.h"

namespace {

TEST(FixedRange, RealsAreHeldToTheRange) {
    struct Case {
        double scaled;
        int32_t fixed;
    };
    const Case cases[] = {
        {0.0, 0},
        {65536.75, 65536},
        {-65536.75, -65536},
        {2147483646.0, 2147483646},
        {2147483647.0, INT32_MAX},
        {1e12, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-1e12, INT32_MIN},
        {INFINITY, INT32_MAX},
        {-INFINITY, INT32_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saturate_fixed(c.scaled), c.fixed) << c.scaled;
}

TEST(FixedRange, PositionsRoundToWholePixelsUpToTheEdge) {
    struct Case {
        int32_t fixed;
        int16_t pixel;
    };
    const Case cases[] = {
        {0, 0},
        {0x7FFF, 0},
        {0x8000, 1},  // halves round up
        {-0x8000, 0}, // -0.5
        {-0x8001, -1},
        {0x18000, 2},
        {0x7FFF7FFF, 32767}, // the largest sum that fits
        {0x7FFF8000, 32767}, // 32767.5: the sum is held to the range
        {INT32_MAX, 32767},
        {INT32_MIN, -32768},
        {INT32_MIN + 0x8000, -32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(round_fixed_to_pixel(c.fixed), c.pixel) << std::hex << c.fixed;
}

} // namespace
