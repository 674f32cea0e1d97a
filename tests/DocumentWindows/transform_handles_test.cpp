// The steps of the transform handles' drags, one pointer position each, on a source lying at its own
// place under the identity: a scale about the opposite handle, Shift keeping a corner's proportions, a
// quarter turn about the centre, a slant of one edge; a step onto the anchor, a zero factor or a slant
// that collapses the layer changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DocumentWindows/transform_handles.h"
#include "EditOps/layer_transform.h"

namespace transform_handles_test {

constexpr Fixed kOne = 0x10000;

layer_transform identity_at(const Rect& b) {
    layer_transform t = translation_transform(b.left * kOne, b.top * kOne);
    t.source_x = b.left * kOne;
    t.source_y = b.top * kOne;
    return t;
}

FixedPoint at(double x, double y) {
    return FixedPoint{Fixed(std::lround(x * 65536.0)), Fixed(std::lround(y * 65536.0))};
}

double real(Fixed v) {
    return v / 65536.0;
}

TEST(TransformHandleSteps, ScaleSteps) {
    const Rect b{20, 10, 120, 210}; // 200 wide, 100 high
    const layer_transform t0 = identity_at(b);
    struct row {
        const char* name;
        int16_t handle;
        FixedPoint press, now;
        bool proportional;
        double xx, yy, dest_x, dest_y;
    };
    const row rows[] = {
        // The pointer's distance from the left edge doubles: the right edge goes twice as far.
        {"right middle doubles the width", 5, at(209, 70), at(408, 70), false, 2.0, 1.0, 10, 20},
        {"left middle about the right edge", 1, at(10, 70), at(-190, 40), false, 2.0, 1.0, -190, 20},
        {"bottom middle halves the height", 7, at(110, 119), at(110, 69.5), false, 1.0, 0.5, 10, 20},
        {"top-left corner about the bottom-right", 2, at(10, 20), at(110, 70), false, 0.5, 0.5, 110, 70},
        // A source wider than high takes the x factor's size for both axes.
        {"Shift keeps the proportions", 6, at(209, 119), at(408, 150), true, 2.0, 2.0, 10, 20},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        layer_transform t{};
        ASSERT_TRUE(scale_transform_step(t0, b, r.handle, r.press, r.now, r.proportional, &t));
        EXPECT_NEAR(real(t.forwards_xx), r.xx, 0.01);
        EXPECT_NEAR(real(t.forwards_yy), r.yy, 0.01);
        EXPECT_NEAR(real(t.backwards_xx), 1 / r.xx, 0.01);
        EXPECT_NEAR(real(t.backwards_yy), 1 / r.yy, 0.01);
        EXPECT_NEAR(real(t.dest_x), r.dest_x, 0.02);
        EXPECT_NEAR(real(t.dest_y), r.dest_y, 0.02);
        EXPECT_EQ(t.source_x, t0.source_x);
    }
}

TEST(TransformHandleSteps, StepsThatChangeNothing) {
    const Rect b{20, 10, 120, 210};
    const layer_transform t0 = identity_at(b);
    layer_transform t = t0;
    EXPECT_FALSE(scale_transform_step(t0, b, 6, at(209, 119), at(10, 20), false, &t)) << "onto the anchor";
    EXPECT_FALSE(scale_transform_step(t0, b, 5, at(209, 70), at(10, 90), false, &t)) << "a zero factor";
    EXPECT_FALSE(rotate_transform_step(t0, at(110, 70), at(150, 70), at(110, 70), &t)) << "onto the centre";
    // Handle 5 dragged back onto the left edge would make the layer a line.
    EXPECT_FALSE(skew_transform_step(t0, b, 5, at(210, 70), at(10, 70), &t)) << "a collapsed slant";
    EXPECT_EQ(std::memcmp(&t, &t0, sizeof t), 0) << "the refused steps wrote nothing";
}

TEST(TransformHandleSteps, AQuarterTurnAboutTheCentre) {
    const Rect b{0, 0, 50, 100};
    const layer_transform t0 = identity_at(b);
    layer_transform t{};
    const FixedPoint centre = at(50, 25);
    ASSERT_TRUE(rotate_transform_step(t0, centre, at(100, 25), at(50, 75), &t));
    EXPECT_NEAR(real(t.forwards_xx), 0.0, 0.001);
    EXPECT_NEAR(std::fabs(real(t.forwards_yx)), 1.0, 0.001);
    FixedPoint corner{0, 0};
    transform_point_fixed(t, &corner);
    EXPECT_NEAR(real(corner.h), 75, 0.01) << "the corner turns about the centre";
    EXPECT_NEAR(real(corner.v), -25, 0.01);
}

TEST(TransformHandleSteps, ASlantMovesTheDraggedEdgeAndKeepsTheOther) {
    const Rect b{0, 0, 50, 100};
    const layer_transform t0 = identity_at(b);
    layer_transform t{};
    ASSERT_TRUE(skew_transform_step(t0, b, 1, at(0, 25), at(-10, 45), &t));
    FixedPoint left{0, 0}, right{100 * kOne, 0};
    transform_point_fixed(t, &left);
    transform_point_fixed(t, &right);
    EXPECT_NEAR(real(left.h), -10, 0.01) << "the left edge follows the pointer";
    EXPECT_NEAR(real(left.v), 20, 0.01);
    EXPECT_NEAR(real(right.h), 100, 0.01) << "the right edge stays";
    EXPECT_NEAR(real(right.v), 0, 0.01);
}

} // namespace transform_handles_test
