// The kit's generators against the published minimal standard sequence, and the jitter table against
// the draws it was made from.
#include <gtest/gtest.h>

#include <cstdint>

#include "DrawKit/kit_random.h"

namespace {

constexpr int64_t kModulus = 2147483647;
constexpr int64_t kInverseMultiplier = 1407677000; // 16807 * 1407677000 = 1 (mod 2^31 - 1)
constexpr double kScale = 1.0 / 2147483648.0;

int32_t step_back(int32_t seed) {
    return static_cast<int32_t>(static_cast<int64_t>(seed) * kInverseMultiplier % kModulus);
}

float jitter_of(int32_t draw) {
    return static_cast<float>(static_cast<double>(draw) * kScale * 0.6666667 + (-0.3333333));
}

TEST(CRandom, SeedOneGivesTheMinimalStandardSequence) {
    const int32_t first[] = {16807,     282475249, 1622650073, 984943658,  1144108930,
                             470211272, 101027544, 1457850878, 1458777923, 2007237709};
    CRandom r;
    r.SetSeed(1);
    for (int32_t expected : first)
        EXPECT_EQ(r.Next(), expected);
    for (int i = 10; i < 9999; ++i)
        r.Next();
    EXPECT_EQ(r.Next(), 1043618065); // the 10000th draw
    EXPECT_EQ(r.seed, 1043618065);
}

TEST(CRandom, SeedsOfZeroOrLessTakeTheFallback) {
    const struct {
        int32_t given, kept;
    } cases[] = {{0, 19088743}, {-5, 19088743}, {INT32_MIN, 19088743},
                 {1, 1},        {7, 7},         {2147483646, 2147483646}};
    for (const auto& c : cases) {
        CRandom r;
        r.SetSeed(c.given);
        EXPECT_EQ(r.seed, c.kept) << c.given;
    }
}

TEST(CRandom, ConstructionFillsTheJitterTableFromConsecutiveDraws) {
    CRandom r;
    EXPECT_EQ(r.table_position, 0);
    EXPECT_EQ(r.scale, 1.0f / 2147483648.0f);
    ASSERT_GE(r.seed, 1);
    ASSERT_LE(r.seed, 2147483646);
    // The seed is the last of the 191 draws; walking the generator back gives every earlier one.
    int32_t draw = r.seed;
    for (int i = kKitJitterCount - 1; i >= 0; --i) {
        EXPECT_EQ(r.jitter_table[i], jitter_of(draw)) << "entry " << i;
        EXPECT_GE(r.jitter_table[i], -0.3333333f) << "entry " << i;
        EXPECT_LE(r.jitter_table[i], 0.33333340f) << "entry " << i;
        draw = step_back(draw);
    }
}

TEST(CRandom, JitterRangeIsSetByTheExtremeDraws) {
    // The smallest and largest draws bound every table entry: just above -1/3 and just above 1/3 (the
    // constants are the decimals 0.6666667 and -0.3333333, not thirds).
    EXPECT_EQ(jitter_of(1), -0.3333333f);
    EXPECT_EQ(jitter_of(2147483646), 0.33333340f);
    EXPECT_LT(jitter_of(2147483646) - 1.0f / 3.0f, 1e-7f);
}

TEST(KitRandom, StepsTheGlobalState) {
    kit_random_state = {1, 1.0f / 2147483648.0f, 1};
    EXPECT_EQ(kit_random_next(), 16807);
    EXPECT_EQ(kit_random_state.seed, 16807);
    EXPECT_EQ(kit_random_unit(), static_cast<float>(282475249) / 2147483648.0f);
    EXPECT_EQ(kit_random_state.seed, 282475249);
    EXPECT_EQ(kit_random_next(), 1622650073);
}

TEST(KitRandom, FirstUseSeedsItself) {
    kit_random_state = {0, 0.0f, 0};
    const int32_t first = kit_random_next();
    EXPECT_EQ(kit_random_state.seeded, 1);
    EXPECT_EQ(kit_random_state.scale, 1.0f / 2147483648.0f);
    EXPECT_EQ(kit_random_state.seed, first);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 2147483646);
    // Later draws continue from there without seeding again.
    CRandom follow;
    follow.SetSeed(first);
    EXPECT_EQ(kit_random_next(), follow.Next());
    const float unit = kit_random_unit();
    EXPECT_EQ(unit, static_cast<float>(follow.Next()) / 2147483648.0f);
    EXPECT_GE(unit, 0.0f);
    EXPECT_LE(unit, 1.0f);
}

} // namespace
