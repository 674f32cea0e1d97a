// Walks over float shape trees: points inside with holes and islands, the crossing rule's half-open
// ends, orientation, bounds with caps and miter tips, translation and alternating orientation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Tollix/tollix_allocator.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_visitors.h"
#include "support/float_rect_check.h"
#include "support/float_shape_polygons.h"

namespace {

using floatshapes::polygon;
using floatshapes::square;

// The three squares nest, so each probe tests a depth: (5, 5) lies in one contour and is inside,
// (11, 11) lies in two and is outside, (15, 15) lies in three and is inside again. The parent owns
// what is appended to it, so deleting the outer square at the end frees all three.
TEST(FloatShapeVisitors, HolesAndIslands) {
    float_shape* outer = square(0, 0, 30, 30);
    float_shape* hole = square(10, 10, 20, 20);
    float_shape* island = square(13, 13, 17, 17);
    ASSERT_TRUE(hole->children.array_append(island));
    ASSERT_TRUE(outer->children.array_append(hole));
    const struct {
        float_point p;
        bool inside;
    } cases[] = {
        {{5, 5}, true},   {{25, 15}, true},  {{11, 11}, false},
        {{15, 15}, true}, {{40, 15}, false}, {{-1, 15}, false},
    };
    // All three squares run the same way round. A winding sum over the whole tree would give 2 at
    // (11, 11) and call it inside, so this expectation holds only while each contour is tested
    // apart from its parent.
    for (const auto& c : cases)
        EXPECT_EQ(float_shape_contains_point(outer, c.p), c.inside) << c.p.x << "," << c.p.y;
    // Both rules agree on nested contours, each counted by itself.
    outer->flags |= kFloatShapeEvenOdd;
    for (const auto& c : cases)
        EXPECT_EQ(float_shape_contains_point(outer, c.p), c.inside) << c.p.x << "," << c.p.y;
    delete_float_shape(outer, 1);
}

// The ray runs towards greater x, and an edge's y range excludes its smaller end and includes its
// larger one. Where two edges going the same way meet at y = 10, just one of them counts the
// shared vertex, so a point level with a corner is not counted twice. On the slanted edge x is 5
// at y = 5: 4 crosses, while 5 and 6 do not.
TEST(FloatShapeVisitors, CrossingRule) {
    const struct {
        const char* name;
        float_point t, current, previous;
        int16_t result;
    } cases[] = {
        {"upward edge right of the point", {0, 5}, {5, 0}, {5, 10}, 1},
        {"downward edge", {0, 5}, {5, 10}, {5, 0}, -1},
        {"left of the point", {10, 5}, {5, 0}, {5, 10}, 0},
        {"level with the lower end", {0, 0}, {5, 0}, {5, 10}, 0},
        {"level with the upper end", {0, 10}, {5, 0}, {5, 10}, 1},
        {"horizontal", {0, 5}, {5, 5}, {9, 5}, 0},
        {"slanted, crossing right", {4, 5}, {0, 0}, {10, 10}, 1},
        {"slanted, crossing left", {6, 5}, {0, 0}, {10, 10}, 0},
        {"on the edge", {5, 5}, {0, 0}, {10, 10}, 0},
        {"above", {0, 11}, {5, 0}, {5, 10}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edge_ray_crossing(c.t, c.current, c.previous), c.result) << c.name;
}

TEST(FloatShapeVisitors, OrientationOfASquare) {
    float_shape* s = square(0, 0, 10, 10);
    EXPECT_EQ(float_shape_orientation(s), 0);
    reverse_float_shape_path(s);
    EXPECT_EQ(float_shape_orientation(s), 1);
    delete_float_shape(s, 1);
}

// A parent's bounds take in its children: x reaches 25 and y reaches 30 through the child alone,
// and the child's own bounds are filled in by the same call.
TEST(FloatShapeVisitors, BoundsWithStrokesCapsAndChildren) {
    float_shape* s = square(0, 0, 10, 10);
    ASSERT_TRUE(s->children.array_append(square(20, 2, 25, 30)));
    ASSERT_TRUE(compute_float_shape_bounds(s));
    expect_float_rect(s->bounds, 0, 0, 25, 30);
    expect_float_rect(s->children[0]->bounds, 20, 2, 25, 30);
    delete_float_shape(s, 1);

    // An open stroked path with cap 2 grows by half the width and half of that again.
    float_shape* open = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    open->flags |= kFloatShapeStroked;
    // Half of 4 is 2 and half of that is 1, so each side moves out by 3 and 0..10 becomes -3..13.
    open->stroke_width = 4;
    open->cap_join = 0x12; // round joins: no miter tips
    ASSERT_TRUE(compute_float_shape_bounds(open));
    expect_float_rect(open->bounds, -3, -3, 13, 13);
    delete_float_shape(open, 1);
}

// A right-angled corner has a miter ratio of about 1.41, which a limit of 2 admits and a limit of
// 1 refuses. With half the width being 1, the admitted tips lie at (-1, -1) and (11, 11).
TEST(FloatShapeVisitors, MiterTipsWithinTheLimit) {
    const struct {
        float miter_limit;
        bool tips;
    } cases[] = {{2.0f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        float_shape* s = square(0, 0, 10, 10);
        s->stroke_width = 2;
        s->miter_limit = c.miter_limit;
        // Starting from an empty rectangle shows what the tips alone add; bounds already holding
        // the square would hide a refused tip.
        s->bounds = empty_float_rect;
        ASSERT_TRUE(add_float_miter_tips(s));
        if (c.tips) {
            expect_float_rect(s->bounds, -1, -1, 11, 11);
        } else {
            EXPECT_TRUE(float_rect_is_empty(s->bounds));
        }
        delete_float_shape(s, 1);
    }
}

TEST(FloatShapeVisitors, TranslationMovesTheTreeAndTheClosingCopy) {
    float_shape* s = square(0, 0, 10, 10);
    float_shape* open = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    // Copied before the move, since translation changes the records in place.
    const float_point last_control = open->points[2].control2;
    ASSERT_TRUE(s->children.array_append(open));
    // The bounds must exist before the move, because translation shifts them along with the
    // points.
    ASSERT_TRUE(compute_float_shape_bounds(s));
    ASSERT_TRUE(translate_float_shape(s, {5, -2}));
    EXPECT_EQ(s->points[0].anchor.x, 5);
    EXPECT_EQ(s->points[0].control2.x, 5 + 20.0f / 3);
    EXPECT_EQ(s->points[3].control2.y, -2 + 10 - 20.0f / 3);
    EXPECT_EQ(std::memcmp(&s->points[4], &s->points[0], sizeof(float_shape_point)), 0);
    expect_float_rect(s->bounds, 5, -2, 15, 8);
    EXPECT_EQ(open->points[1].anchor.x, 15);
    // The second control of an open path's last record does not move.
    EXPECT_EQ(open->points[2].control2.x, last_control.x);
    delete_float_shape(s, 1);
}

TEST(FloatShapeVisitors, TreesGetAlternatingOrientation) {
    float_shape* outer = square(0, 0, 30, 30); // orientation 0 already
    float_shape* hole = square(10, 10, 20, 20);
    ASSERT_TRUE(outer->children.array_append(hole));
    // Five records are four corners and the closing copy, so the comparison also catches a
    // needless reversal that leaves the orientation number right.
    std::vector<float_shape_point> before(outer->points, outer->points + 5);
    ASSERT_TRUE(orient_float_shape_tree(outer, 0));
    EXPECT_EQ(std::memcmp(before.data(), outer->points, sizeof(float_shape_point) * 5), 0);
    EXPECT_EQ(float_shape_orientation(outer), 0);
    EXPECT_EQ(float_shape_orientation(hole), 1);
    // Asking for the other orientation at the root flips both levels, as each child takes the
    // opposite of its parent.
    ASSERT_TRUE(orient_float_shape_tree(outer, 1));
    EXPECT_EQ(float_shape_orientation(outer), 1);
    EXPECT_EQ(float_shape_orientation(hole), 0);
    delete_float_shape(outer, 1);
}

} // namespace
