// The colour histogram: made cleared, counted by the top bits of each channel with counters that stop at
// 0xffff (a stopped counter adds nothing to the total), released any number of times, and made afresh.
#include <gtest/gtest.h>

#include <vector>

#include "FileFormats/color_histogram.h"

namespace {

TEST(ColorHistogram, CountsByTopBitsAndStopsAtTheTop) {
    ASSERT_TRUE(alloc_color_histogram(2));
    const struct {
        uint32_t pixel;
        uint32_t cell; // 2 bits a channel: red, green, blue
    } rows[] = {
        {0x000000, 0},       {0x3F3F3F, 0}, // below the top bits' first step
        {0xC00000, 3u << 4},                // red's top bits 11
        {0x004000, 1u << 2},                // green 01
        {0x0000FF, 3},                      // blue 11
        {0xFFFFFF, 63},
    };
    for (const auto& r : rows)
        EXPECT_EQ(histogram_cell(r.pixel, 2), r.cell) << std::hex << r.pixel;
    const std::vector<uint32_t> many(0x10005, 0xFFFFFF);
    histogram_add_pixels(many.data(), int32_t(many.size()), 2);
    const uint32_t two[2] = {0x000000, 0x3F3F3F};
    histogram_add_pixels(two, 2, 2);
    EXPECT_EQ(color_histogram[63], 0xFFFF) << "stops at the top";
    EXPECT_EQ(color_histogram[0], 2);
    EXPECT_EQ(color_histogram_total, 0xFFFFu + 2u) << "pixels past a stopped counter are not counted";
    histogram_add_pixels(two, 2, 3);
    EXPECT_EQ(color_histogram[0], 2) << "other bits than the histogram's: nothing";
    free_color_histogram();
}

TEST(ColorHistogram, ReleasingTwiceIsHarmlessAndTheNextIsFresh) {
    free_color_histogram(); // before any
    EXPECT_EQ(color_histogram, nullptr);
    ASSERT_TRUE(alloc_color_histogram(3));
    const uint32_t px[3] = {0x102030, 0x102030, 0xFFFFFF};
    histogram_add_pixels(px, 3, 3);
    EXPECT_EQ(color_histogram_total, 3u);
    free_color_histogram();
    EXPECT_EQ(color_histogram, nullptr);
    EXPECT_EQ(color_histogram_total, 3u) << "the total keeps its value";
    free_color_histogram();
    EXPECT_EQ(color_histogram, nullptr);
    ASSERT_TRUE(alloc_color_histogram(3));
    EXPECT_EQ(color_histogram_total, 0u);
    for (uint32_t i = 0; i < (1u << 9); ++i)
        EXPECT_EQ(color_histogram[i], 0) << i;
    // Bits outside 1 to 8 make none.
    EXPECT_FALSE(alloc_color_histogram(0));
    EXPECT_FALSE(alloc_color_histogram(9));
    free_color_histogram();
}

} // namespace
