/*
 * Seeds 0 and -5 must both give state 0x1234567, while positive seeds are kept unchanged.
 */
#include "BrushControls/brush_generator.h"

#include <gtest/gtest.h>

namespace {

TEST(BrushGenerator, ASeedOfZeroOrBelowBecomesTheFirstState) {
    struct row {
        int32_t seed, state;
    };
    const row rows[] = {{0, 0x1234567}, {-5, 0x1234567}, {7, 7}, {0x7FFFFFFE, 0x7FFFFFFE}};
    // The generator's state is global, so it is put back afterwards.
    const int32_t saved = brush_generator_state();
    for (const row& r : rows) {
        seed_brush_generator(r.seed);
        EXPECT_EQ(brush_generator_state(), r.state) << r.seed;
        EXPECT_NE(brush_generator_next(), 0) << "the generator steps on";
    }
    seed_brush_generator(saved);
}

} // namespace
