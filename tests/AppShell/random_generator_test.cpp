/*
 * Checks the random generator's step arithmetic, its word and deviation draws, and its seeding on
 * first use. The generator keeps its state in two globals, a current value and a seeded flag.
 * Tests that set them to fix a sequence hold a SavedRandomState, which puts both back when the
 * test ends.
 */
#include "Base/random_generator.h"

#include <gtest/gtest.h>

namespace {

struct SavedRandomState {
    int32_t state = random_state;
    uint8_t seeded = random_seeded;
    ~SavedRandomState() {
        random_state = state;
        random_seeded = seeded;
    }
};

TEST(RandomGenerator, StepEdgeCases) {
    // 127773 steps to 16807*0 - 2836*1, which is not positive, so the modulus is added.
    EXPECT_EQ(random_step(127773), 0x7fffffff - 2836);
    // The modulus is 16807 * 127773 + 2836, so the step gives 16807*2836 - 2836*16807 = 0, and
    // adding the modulus returns it unchanged.
    EXPECT_EQ(random_step(0x7fffffff), 0x7fffffff);
    EXPECT_EQ(random_step(1), 16807);
}

TEST(RandomGenerator, SeededSequenceRepeats) {
    SavedRandomState saved;
    auto draw = [] {
        random_state = 0x1234567;
        random_seeded = 1;
        std::vector<uint16_t> words;
        for (int i = 0; i < 8; ++i) words.push_back(random_word());
        return words;
    };
    auto first = draw();
    EXPECT_EQ(first, draw());
    // A word is bits 15..30 of the state after the step.
    random_state = 0x1234567;
    random_seeded = 1;
    uint16_t w = random_word();
    EXPECT_EQ(w, uint16_t(uint32_t(random_step(0x1234567)) >> 15));
}

TEST(RandomGenerator, SeedsOnFirstUse) {
    SavedRandomState saved;
    random_seeded = 0;
    random_state = 0;
    // With the flag cleared this call chooses the seed; the later call finds the flag set and
    // returns the same value.
    int32_t seed = random_get_seed();
    EXPECT_EQ(random_seeded, 1);
    EXPECT_NE(seed, 0);
    EXPECT_EQ(random_get_seed(), seed);
}

TEST(RandomGenerator, Mean3DeviationRange) {
    SavedRandomState saved;
    random_state = 0x1234567;
    random_seeded = 1;
    for (int i = 0; i < 1000; ++i) {
        int32_t d = random_mean3_deviation();
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 65536);
    }
}

} // namespace
