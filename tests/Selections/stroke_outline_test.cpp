// The stroke outliner: an open stroke's outline with each cap, a closed stroke's ring (the inner side a
// hole of the outer), right-angle corners mitred or bevelled by the miter limit, repeated points adding
// nothing, the arc steps per turn for thin and wide pens, the crossing count, and the point-in-stroke test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Selections/frisket.h"
#include "Selections/stroke_outline.h"

namespace {

constexpr Fixed px(double v) {
    return Fixed(v * 65536.0);
}

std::vector<frisket_point> points_of(const frisket* f) {
    const auto* p = reinterpret_cast<const frisket_point*>(*f->points);
    return {p, p + f->point_count + 1};
}

frisket* stroke(const std::vector<FixedPoint>& path, uint8_t style, bool open, Fixed miter = px(10)) {
    begin_stroke_outline({px(10), style, miter, open, nullptr});
    start_stroke_outline(path.front());
    for (size_t i = 1; i < path.size(); ++i)
        stroke_outline_point(path[i]);
    return finish_stroke_outline();
}

TEST(StrokeOutline, OpenStrokesGetTheirCaps) {
    struct row {
        const char* what;
        uint8_t style;
        Fixed left, right; // the outline's x bounds; y is -5 .. 5
        int32_t corners;   // point_count, 0: more than eight (an arc)
    } const rows[] = {
        {"butt", 0, px(0), px(100), 4},
        {"projecting", 2, px(-5), px(105), 4},
        {"round", 1, px(-5), px(105), 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        frisket* f = stroke({{px(0), px(0)}, {px(100), px(0)}, {px(100), px(0)}}, r.style, true);
        ASSERT_NE(f, nullptr);
        const auto p = points_of(f);
        EXPECT_EQ(p.front().x, p.back().x);
        EXPECT_EQ(p.front().y, p.back().y);
        if (r.corners) {
            EXPECT_EQ(f->point_count, r.corners);
        } else {
            EXPECT_GT(f->point_count, 8);
        }
        EXPECT_NEAR(f->bounds[0], r.left, 2);
        EXPECT_NEAR(f->bounds[2], r.right, 2);
        EXPECT_NEAR(f->bounds[1], px(-5), 2);
        EXPECT_NEAR(f->bounds[3], px(5), 2);
        EXPECT_TRUE(frisket_contains_point(px(50), px(0), f));
        EXPECT_FALSE(frisket_contains_point(px(50), px(6), f));
        // A round cap covers the middle of its half disc but not the corner beyond it.
        if (r.style == 1) {
            EXPECT_TRUE(frisket_contains_point(px(-4), px(0), f));
            EXPECT_FALSE(frisket_contains_point(px(-4), px(4), f));
        }
        free_frisket(f);
    }
}

TEST(StrokeOutline, AClosedSquareIsARingWithTheInnerSideAsAHole) {
    frisket* f = stroke({{px(0), px(0)}, {px(40), px(0)}, {px(40), px(40)}, {px(0), px(40)}, {px(0), px(0)}},
                        0, false);
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(list_is_empty(&f->holes));
    EXPECT_TRUE(frisket_contains_point(px(0), px(20), f)) << "on the stroke";
    EXPECT_TRUE(frisket_contains_point(px(-4), px(-4), f)) << "the mitred outer corner";
    EXPECT_FALSE(frisket_contains_point(px(20), px(20), f)) << "inside the ring";
    EXPECT_FALSE(frisket_contains_point(px(-6), px(20), f)) << "outside the ring";
    EXPECT_NEAR(f->bounds[0], px(-5), 2);
    EXPECT_NEAR(f->bounds[2], px(45), 2);
    free_frisket(f);
}

TEST(StrokeOutline, ARightAngleIsMitredUnlessTheLimitIsBelowItsRatio) {
    struct row {
        Fixed limit;
        bool corner_covered; // (104, -4), the outer corner's tip region
    } const rows[] = {{px(1.4), false}, {px(1.5), true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.limit);
        frisket* f = stroke({{px(0), px(0)}, {px(100), px(0)}, {px(100), px(100)}}, 0, true, r.limit);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(frisket_contains_point(px(104), px(-4), f), r.corner_covered);
        EXPECT_TRUE(frisket_contains_point(px(101), px(-1), f));
        free_frisket(f);
    }
}

TEST(StrokeOutline, RepeatedPointsAddNothing) {
    frisket* once = stroke({{px(0), px(0)}, {px(100), px(0)}}, 0, true);
    frisket* repeated = stroke({{px(0), px(0)}, {px(0), px(0)}, {px(100), px(0)}, {px(100), px(0)}}, 0, true);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(points_of(once).size(), points_of(repeated).size());
    free_frisket(once);
    free_frisket(repeated);
    EXPECT_EQ(stroke({{px(3), px(3)}, {px(3), px(3)}}, 0, true), nullptr) << "one point is no stroke";
}

TEST(StrokeOutline, ArcStepsFollowTheHalfWidth) {
    EXPECT_EQ(stroke_arc_steps(0.5, 0.5), 8);
    EXPECT_EQ(stroke_arc_steps(1000, 0.5), 100);
    EXPECT_EQ(stroke_arc_steps(2, 0.5), 12);
}

TEST(StrokeOutline, CrossingsCountTheRayToTheRight) {
    struct row {
        FixedPoint t, s1, s2;
        int32_t count;
    } const rows[] = {
        {{px(0), px(5)}, {px(10), px(0)}, {px(10), px(10)}, 1},
        {{px(0), px(5)}, {px(10), px(10)}, {px(10), px(0)}, -1},
        {{px(20), px(5)}, {px(10), px(0)}, {px(10), px(10)}, 0},
        {{px(0), px(5)}, {px(0), px(5)}, {px(10), px(5)}, 0},
        {{px(-30000), px(5)}, {px(30000), px(-30000)}, {px(30000), px(30000)}, 1},
    };
    for (const row& r : rows)
        EXPECT_EQ(edge_crossing_count(r.t, r.s1, r.s2), r.count);
}

// The point-in-stroke test follows the same outline: each cap, the ring of a closed stroke (its inside is
// not on the stroke), under both fill rules, with repeated points adding nothing.
TEST(StrokeOutline, PointsOnTheStroke) {
    const std::vector<FixedPoint> line{{px(0), px(0)}, {px(100), px(0)}, {px(100), px(0)}};
    // A closed path ends on its first point again.
    const std::vector<FixedPoint> square{
        {px(0), px(0)}, {px(100), px(0)}, {px(100), px(100)}, {px(0), px(100)}, {px(0), px(0)}};
    struct row {
        const char* what;
        const std::vector<FixedPoint>* path;
        uint8_t style;
        bool open;
        double x, y;
        bool on;
    } const rows[] = {
        {"butt: the middle", &line, 0, true, 50, 3, true},
        {"butt: beside", &line, 0, true, 50, 6, false},
        {"butt: before the start", &line, 0, true, -3, 0, false},
        {"projecting: before the start", &line, 2, true, -3, 0, true},
        {"projecting: after the end", &line, 2, true, 103, 1, true},
        {"round: in the start's half disc", &line, 1, true, -4, 0, true},
        {"round: beyond the half disc", &line, 1, true, -4, 4, false},
        {"closed square: on the top side", &square, 0x20, false, 50, 2, true},
        {"closed square: outside the outer side", &square, 0x20, false, 50, -6, false},
        {"closed square: on the left side", &square, 0x20, false, -4, 50, true},
        {"closed square: inside the ring", &square, 0x20, false, 50, 50, false},
        {"closed square with round joins: inside the ring", &square, 0x11, false, 50, 50, false},
        {"closed square with round joins: on the bottom", &square, 0x11, false, 50, 103, true},
    };
    for (bool even_odd : {false, true}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (even_odd ? ", even-odd" : ", winding"));
            begin_stroke_hit_test({px(10), r.style, px(10), r.open, nullptr}, {px(r.x), px(r.y)}, even_odd);
            start_stroke_outline(r.path->front());
            for (size_t i = 1; i < r.path->size(); ++i)
                stroke_outline_point((*r.path)[i]);
            EXPECT_EQ(finish_stroke_hit_test(), r.on);
        }
    }
    // A later outline walk gathers its sides again.
    frisket* f = stroke(line, 0, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->point_count, 4);
    free_frisket(f);
}

} // namespace
