// Path outline services: the polygon rebuilt from curve segments, the flattened edges, the inside test
// (edges, vertices, holes, groups, open paths) and the control and window bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/path_outline.h"
#include "Shapes/curve_flattening.h"
#include "support/path_test_paths.h"

namespace {

using path_test::pt;

class PathOutline : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(init_shape_buffers()); }
    // Refusals are ended before the paths are freed, so one left armed by a test does not reach
    // the next.
    void TearDown() override {
        set_memory_fail_countdown(0);
        for (frisket* f : owned_)
            free_frisket(f);
    }
    // Top paths are registered here for freeing; children joined with add_child are not.
    frisket* own(frisket* f) {
        owned_.push_back(f);
        return f;
    }
    std::vector<frisket*> owned_;
};

TEST_F(PathOutline, StraightSegmentsFlattenToTheirAnchorsAndClearTheOutOfDateFlags) {
    frisket* f = own(path_test::square_path(1, 2, 11, 7));
    // Both flags are set beforehand, so the last check shows that flattening clears them.
    f->flags |= frisket_outline_pending | frisket_control_points;
    flatten_path(f);
    const std::vector<frisket_point> p = path_test::polygon_of(f);
    ASSERT_EQ(f->point_count, 4);
    // The polygon holds five points although point_count is 4: a copy of the first point closes it
    // and is not counted.
    const std::vector<FixedPoint> want = {pt(1, 2), pt(11, 2), pt(11, 7), pt(1, 7), pt(1, 2)};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p[i].x, want[i].h) << i;
        EXPECT_EQ(p[i].y, want[i].v) << i;
    }
    EXPECT_EQ(f->flags & (frisket_outline_pending | frisket_control_points | frisket_segments_in_use), 0);
}

TEST_F(PathOutline, CurvedSegmentsFlattenCloseToTheCurveAndChildrenToo) {
    // A half disc: one cubic bulging upward from (0, 10) to (20, 10), and the straight way back.
    frisket* f = own(new_frisket());
    // A segment lists its anchor, outgoing handle and incoming handle; its end is the anchor of
    // the next segment, and for the last one the first anchor.
    path_test::set_segments(f, {{path_segment_cubic, pt(0, 10), pt(0, -3), pt(20, -3)},
                                {path_segment_cubic, pt(20, 10), pt(20, 10), pt(0, 10)}});
    frisket* hole = path_test::square_path(8, 5, 12, 8);
    path_test::add_child(f, hole);
    flatten_path(f);
    ASSERT_GT(f->point_count, 4);
    const std::vector<frisket_point> p = path_test::polygon_of(f);
    EXPECT_EQ(p.front().x, p.back().x);
    EXPECT_EQ(p.front().y, p.back().y);
    // The last polygon point before the closing one is the start of the straight way back.
    EXPECT_EQ(p[p.size() - 2].x, pt(20, 10).h);
    // Flattened to a quarter pixel, every chord of the curved part stays within an eighth of a pixel of the
    // curve, measured at its middle against a dense sampling of the cubic.
    std::vector<std::pair<double, double>> curve;
    for (int k = 0; k <= 4000; ++k) {
        const double t = k / 4000.0, u = 1 - t;
        // The cubic written out for y values 10, -3, -3, 10, where 3 * 3 is the weight 3 times the
        // handle's 3 and the minus its sign. At t = 0.5 this gives y = 0.25 and x = 10, the top of
        // the bulge.
        const double y = 10 * u * u * u - 3 * 3 * u * u * t - 3 * 3 * u * t * t + 10 * t * t * t;
        curve.push_back({20 * (3 * u * t * t + t * t * t), y});
    }
    // The bound leaves out the last edge, which is the straight way back and not part of the
    // curve.
    for (size_t i = 0; i + 2 < p.size(); ++i) {
        // Dividing the sum by 131072, twice 65536, takes the middle and converts from 16.16 to
        // pixels in one step.
        const double mx = (p[i].x + p[i + 1].x) / 131072.0, my = (p[i].y + p[i + 1].y) / 131072.0;
        double nearest = 1e9;
        for (const auto& [cx, cy] : curve)
            nearest = std::min(nearest, std::hypot(mx - cx, my - cy));
        EXPECT_LE(nearest, 0.125) << i;
    }
    EXPECT_EQ(hole->point_count, 4) << "the hole is flattened after the outline";
}

TEST_F(PathOutline, ARefusedPolygonBlockKeepsTheOldPolygonFlagsAndChildren) {
    frisket* f = own(path_test::square_path(0, 0, 10, 10));
    frisket* hole = path_test::square_path(2, 2, 4, 4);
    path_test::add_child(f, hole);
    f->flags |= frisket_outline_pending;
    // A countdown of 1 refuses the very first request, which here is the polygon block.
    set_memory_fail_countdown(1);
    flatten_path(f);
    set_memory_fail_countdown(0);
    EXPECT_EQ(f->points, nullptr);
    EXPECT_EQ(f->point_count, 0);
    EXPECT_NE(f->flags & frisket_outline_pending, 0);
    // The in-use mark must be released on the failing way out as well, or the segments would stay
    // marked as held.
    EXPECT_EQ(f->flags & frisket_segments_in_use, 0);
    // The hole still has no polygon, so a refusal for the parent stops the walk before its
    // children.
    EXPECT_EQ(hole->points, nullptr);
}

TEST_F(PathOutline, AGroupFlattensItsMembersAndAPathWithoutSegmentsStaysAsItIs) {
    frisket* group = own(new_frisket());
    group->group = 1;
    frisket* a = path_test::square_path(0, 0, 5, 5);
    // This member has neither segments nor points, so there is nothing to rebuild and its points
    // stay null.
    frisket* b = new_frisket();
    path_test::add_child(group, a);
    path_test::add_child(group, b);
    flatten_path(group);
    EXPECT_EQ(group->points, nullptr);
    EXPECT_EQ(a->point_count, 4);
    EXPECT_EQ(b->points, nullptr);
}

TEST_F(PathOutline, EdgesAreVisitedInSegmentOrderWithIndicesPerSegment) {
    frisket* f = own(new_frisket());
    // A straight edge, a curve from (10, 0) to (10, 10) and a straight way back. The straight ones
    // give one edge each, so at least four edges means the curve was divided.
    path_test::set_segments(f, {{path_segment_cubic, pt(0, 0), pt(0, 0), pt(10, 0)},
                                {path_segment_cubic, pt(10, 0), pt(15, 0), pt(15, 10)},
                                {path_segment_cubic, pt(10, 10), pt(10, 10), pt(0, 0)}});
    struct Seen {
        std::vector<int16_t> indices;
        std::vector<FixedPoint> firsts;
    } seen;
    // The callback captures nothing and reaches the record through the context pointer.
    for_each_path_edge(
        f,
        [](const FixedPoint* a, const FixedPoint*, int16_t index, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->indices.push_back(index);
            s->firsts.push_back(*a);
        },
        &seen);
    ASSERT_GE(seen.indices.size(), 4u);
    EXPECT_EQ(seen.indices.front(), 0);
    EXPECT_TRUE(seen.firsts[0] == pt(0, 0));
    EXPECT_EQ(seen.indices[1], 0) << "the second segment starts its own count";
    EXPECT_TRUE(seen.firsts[1] == pt(10, 0));
    EXPECT_EQ(seen.indices.back(), 0);
    EXPECT_TRUE(seen.firsts.back() == pt(10, 10));
    // Starts after the curve's first edge and stops before the last edge, which belongs to the
    // third segment and has index 0 again.
    for (size_t i = 2; i + 1 < seen.indices.size(); ++i)
        EXPECT_EQ(seen.indices[i], seen.indices[i - 1] + 1);
    EXPECT_EQ(f->flags & frisket_segments_in_use, 0);
}

struct InsideCase {
    const char* what;
    double x, y;
    bool inside;
};

// A 10 x 10 square with a hole from 3 to 7.
TEST_F(PathOutline, PointsAgainstASquareWithAHole) {
    frisket* f = own(path_test::square_path(0, 0, 10, 10));
    path_test::add_child(f, path_test::square_path(3, 3, 7, 7));
    // The hole follows the same edge rule with the outcome reversed: (3, 5) counts as in the hole
    // and so is outside the path, while (7, 5) is already past the hole and inside the square.
    const InsideCase cases[] = {
        {"inside", 1, 1, true},
        {"inside near the hole", 2.99, 5, true},
        {"in the hole", 5, 5, false},
        {"outside right", 11, 5, false},
        {"outside left", -1, 5, false},
        {"outside above", 5, -1, false},
        // On the left edge only the right edge crosses; on the right edge nothing does.
        {"on the left edge", 0, 5, true},
        {"on the right edge", 10, 5, false},
        // Level with the top the vertical edges count at neither of their lower-y ends.
        {"on the top edge", 5, 0, false},
        {"on the bottom edge", 5, 10, true},
        {"top left vertex", 0, 0, false},
        {"bottom right vertex", 10, 10, false},
        {"on the hole's left edge", 3, 5, false},
        {"on the hole's right edge", 7, 5, true},
    };
    for (const InsideCase& c : cases)
        EXPECT_EQ(point_in_path(f, pt(c.x, c.y)), c.inside) << c.what;
}

TEST_F(PathOutline, PointsLevelWithVerticesOfADiamond) {
    frisket* f = own(path_test::straight_path({pt(5, 0), pt(10, 5), pt(5, 10), pt(0, 5)}));
    // A vertex shared by two edges must not upset the count. Right of (2, 5), the vertex (10, 5)
    // counts for the edge that has it as its larger-y end and not for the other, giving one
    // crossing. Level with the top vertex neither edge counts, and with the bottom vertex both do,
    // so both points are outside. At y = 2.5 the slanted edge is at x = 7.5, between 7.4 and 7.6.
    const InsideCase cases[] = {
        {"level with both side vertices", 2, 5, true},
        {"level with the left vertex, left of it", -1, 5, false},
        {"level with the right vertex, right of it", 11, 5, false},
        {"level with the top vertex only", 2, 0, false},
        {"level with the bottom vertex only", 2, 10, false},
        {"centre", 5, 5, true},
        {"just inside a slanted edge", 7.4, 2.5, true},
        {"just outside a slanted edge", 7.6, 2.5, false},
    };
    for (const InsideCase& c : cases)
        EXPECT_EQ(point_in_path(f, pt(c.x, c.y)), c.inside) << c.what;
}

TEST_F(PathOutline, GroupsOpenPathsAndPathsWithoutSegments) {
    frisket* group = own(new_frisket());
    group->group = 1;
    frisket* left = path_test::square_path(0, 0, 10, 10);
    path_test::add_child(left, path_test::square_path(3, 3, 7, 7));
    path_test::add_child(group, left);
    path_test::add_child(group, path_test::square_path(20, 0, 30, 10));
    // The same outline when closed would contain (5, 5); being open is what makes the answer
    // false.
    frisket* open = own(path_test::straight_path({pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, false));
    frisket* empty = own(new_frisket());
    // Marked closed, so that the lack of segments and not an open end decides the result.
    empty->flags |= frisket_bezier_closed;
    const struct {
        const char* what;
        frisket* path;
        double x, y;
        bool inside;
    } cases[] = {
        {"first member", group, 1, 1, true},
        {"second member", group, 25, 5, true},
        {"between the members", group, 15, 5, false},
        {"in the first member's hole", group, 5, 5, false},
        {"open path", open, 5, 5, false},
        {"no segments", empty, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(point_in_path(c.path, pt(c.x, c.y)), c.inside) << c.what;
}

TEST_F(PathOutline, ControlBoundsTakeEveryControlPointButTheOpenEnd) {
    frisket* f = own(new_frisket());
    path_test::set_segments(f, {{path_segment_cubic, pt(0, 0), pt(-2, 3), pt(4, 12)},
                                {path_segment_cubic, pt(5, 5), pt(30, 5), pt(6, -7)}});
    LongRect b;
    f->flags |= frisket_bezier_closed;
    // Closed, the handles of both segments count: -2 comes from the first, 30 and -7 from the
    // second. The box encloses the handles and may be larger than the curve itself.
    path_control_bounds(f, &b);
    EXPECT_EQ(b.left, pt(-2, 0).h);
    EXPECT_EQ(b.top, pt(0, -7).v);
    EXPECT_EQ(b.right, pt(30, 0).h);
    EXPECT_EQ(b.bottom, pt(0, 12).v);
    f->flags &= static_cast<uint16_t>(~frisket_bezier_closed);
    path_control_bounds(f, &b);
    EXPECT_EQ(b.right, pt(5, 0).h) << "the last segment of an open path adds only its anchor";
    EXPECT_EQ(b.top, 0);

    frisket* empty = own(new_frisket());
    path_control_bounds(empty, &b);
    // Without points the box stays inside out, with left and top at the largest value and right
    // and bottom at its negative, so a caller must not use it as a real rectangle.
    EXPECT_EQ(b.left, 0x7fffffff);
    EXPECT_EQ(b.top, 0x7fffffff);
    EXPECT_EQ(b.right, static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(b.bottom, static_cast<int32_t>(0x80000001u));
    Rect r{};
    // The result is 1 when there is nothing to bound and 0 on success; the empty path is answered
    // even with a null canvas.
    EXPECT_EQ(path_window_bounds(empty, &r, nullptr), 1);
}

TEST_F(PathOutline, WindowBoundsMapTheControlBoundsAndGrowByFour) {
    canvas c{};
    c.width = 100;
    c.height = 100;
    c.zoom = 2 * 0x10000;
    c.view_centre[0] = c.view_centre[1] = 0;
    c.view_anchor[0] = c.view_anchor[1] = 0;
    // Elements 0 and 3 are 1.0 in 16.16 and the other two are zero from the initialiser, so the
    // view is not rotated.
    c.view_rotation[0] = c.view_rotation[3] = 0x10000;
    // Has to come after the view fields are set and before any mapping through this canvas.
    rebuild_canvas_view(&c);
    frisket* f = own(path_test::square_path(2, 3, 10, 20));
    Rect r{};
    ASSERT_EQ(path_window_bounds(f, &r, &c), 0);
    // The expected corners go through the same mapping, so the test does not depend on where the
    // picture's origin falls in the window.
    const Point tl = map_picture_to_window(&c, pt(2, 3)), br = map_picture_to_window(&c, pt(10, 20));
    EXPECT_EQ(r.left, tl.h - 4);
    EXPECT_EQ(r.top, tl.v - 4);
    EXPECT_EQ(r.right, br.h + 4);
    EXPECT_EQ(r.bottom, br.v + 4);
    // The path is 8 pixels wide, from 2 to 10, which makes 16 in the window.
    EXPECT_EQ(br.h - tl.h, 16) << "the window is at zoom 2";
}

// A count in the record larger than its block (a damaged or half-built path) is held to the block.
TEST_F(PathOutline, ASegmentCountBeyondItsBlockIsHeldToTheBlock) {
    frisket* f = own(path_test::square_path(0, 0, 10, 10));
    // The block holds four segments; the count, the flattening, the inside test and the bounds
    // must all ignore the other 36.
    f->cpoint_count = 40;
    EXPECT_EQ(path_segment_count(f), 4);
    flatten_path(f);
    EXPECT_EQ(f->point_count, 4);
    EXPECT_TRUE(point_in_path(f, pt(5, 5)));
    LongRect b;
    path_control_bounds(f, &b);
    EXPECT_EQ(b.right, pt(10, 0).h);
}

} // namespace
