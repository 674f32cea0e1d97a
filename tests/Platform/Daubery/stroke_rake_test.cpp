// The rake: bristle count, contact angle, spread by pressure, turn and the softened edge.
#include <cmath>

#include "stroke_test_fixture.h"

namespace {

constexpr float kHalfPi = 1.5707963f;

} // namespace

// The count is gaps plus one, the gaps being the whole feature sizes that fit in the width: 20 / 5
// gives 4 gaps and 5 bristles. With pressure_radius on, pressure 0.5 leaves a width of 10, so 2
// gaps and 3 bristles. A radius that is not a number still yields one bristle.
TEST(StrokeRake, BristleCountFromWidthAndFeatureSize) {
    struct Case {
        float radius, feature;
        uint8_t spread_by_pressure;
        float pressure;
        int expected;
    } cases[] = {
        {10, 5, 0, 1.0f, 5},  // 20 pixels wide, a bristle every 5
        {10, 3, 0, 1.0f, 7},  // 20 / 3 -> 6 gaps
        {10, 0, 0, 1.0f, 21}, // feature sizes below one pixel count as one
        {10, 5, 1, 0.5f, 3},  // pressure narrows the rake
        {10, 5, 1, 0.0f, 1},  // at no pressure one bristle is left
        {500, 1, 0, 1.0f, kMaxRakeBristles},
        {NAN, 5, 0, 1.0f, 1},
    };
    for (const Case& c : cases) {
        BrushVariant v;
        v.pressure_radius = c.spread_by_pressure;
        EXPECT_EQ(rake_bristle_count(v, c.radius, c.feature, c.pressure), c.expected)
            << c.radius << " " << c.feature << " " << c.pressure;
    }
}

class RakeStroke : public StrokeWorld {
  protected:
    void SetUp() override {
        // The base must run first: it writes its own radius, advance and stroke type, which would
        // otherwise replace the rake's.
        StrokeWorld::SetUp();
        variant.stroke_type = stroke_rake;
        variant.radius = 10.0f;
        variant.feature_size = 5.0f;
        variant.advance = 1.0f; // a place every 20 pixels
        variant.turn = 1.0f;
        // Keeps the outer bristles at full opacity; the softened edge test clears it.
        variant.behavior_flags = behavior_full_edge;
    }
};

TEST_F(RakeStroke, EachPlaceLaysARowOfBristlesAcrossTheStroke) {
    line(40, 100, 80, 100, 4); // places at 40, 60, 80
    ASSERT_EQ(dabs.size(), 3u * 5u);
    for (int place = 0; place < 3; ++place) {
        for (int i = 0; i < 5; ++i) {
            // Dabs arrive place by place, five to a row. Bristle i sits (i - 2) * 5 from the path,
            // so a row spans y 90 to 110.
            const DabInstance& b = dabs[size_t(place * 5 + i)];
            EXPECT_NEAR(b.x, 40.0f + 20.0f * float(place), 1e-4f) << "a row across a level stroke";
            EXPECT_NEAR(b.y, 100.0f + (float(i) - 2.0f) * 5.0f, 1e-4f);
            EXPECT_NEAR(b.radius, 2.5f, 1e-5f);
            EXPECT_FLOAT_EQ(b.opacity, 1.0f);
        }
    }
}

TEST_F(RakeStroke, TurnDecidesWhetherTheRakeFollowsTheStroke) {
    variant.turn = 0.0f;
    variant.base_angle = kHalfPi; // held across a level stroke: the row lies along it
    line(40, 100, 80, 100, 2);
    ASSERT_EQ(dabs.size(), 3u * 5u);
    for (int i = 0; i < 5; ++i) {
        // Index 5 + i picks the middle place, at x 60. Bristle 0 lies at 70 and bristle 4 at 50.
        EXPECT_NEAR(dabs[size_t(5 + i)].y, 100.0f, 1e-4f);
        EXPECT_NEAR(dabs[size_t(5 + i)].x, 60.0f - (float(i) - 2.0f) * 5.0f, 1e-4f);
    }
}

TEST_F(RakeStroke, ContactAngleKeepsOuterBristlesOffUntilPressed) {
    variant.contact_angle = kHalfPi;
    line(40, 100, 80, 100, 2, 0.5, 0.5);
    EXPECT_EQ(dabs.size(), 3u * 3u) << "half pressure at a steep angle reaches the middle half";
    // Strokes append to the kept dabs, so the first count must go before the second.
    dabs.clear();
    line(40, 100, 80, 100, 2, 1.0, 1.0);
    EXPECT_EQ(dabs.size(), 3u * 5u) << "full pressure lays the whole rake down";
}

TEST_F(RakeStroke, SoftenedEdgeLightensTheOuterBristles) {
    variant.behavior_flags = 0;
    stroke({point(50, 100)});
    ASSERT_EQ(dabs.size(), 5u);
    EXPECT_FLOAT_EQ(dabs[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(dabs[2].opacity, 1.0f);
    EXPECT_FLOAT_EQ(dabs[4].opacity, 0.5f);
}

TEST_F(RakeStroke, BristleScaleSizesEachBristle) {
    variant.bristle_scale = 2.0f;
    stroke({point(50, 100)});
    ASSERT_EQ(dabs.size(), 5u);
    // The plain bristle radius is 2.5, half the feature size, and the scale doubles it.
    EXPECT_FLOAT_EQ(dabs[0].radius, 5.0f);
}
