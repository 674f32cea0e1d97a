// Curve fitting of path outlines: straight polygons keep their edges, smooth outlines become few cubics
// that stay near the polygon, strict mode keeps fewer edges straight, and a refused work array leaves the
// path as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/path_curve_fit.h"
#include "Selections/path_outline.h"
#include "Shapes/curve_flattening.h"
#include "support/path_test_paths.h"

namespace {

using path_test::pt;
using path_test::px;

// Straight means that both handles lie exactly on the segment's two ends. The comparison is exact,
// so a handle that is merely in line with the ends still makes the segment count as curved.
bool is_straight(const path_segment& s, const FixedPoint& end) {
    return s.control_out == s.anchor && s.control_in == end;
}

// The last segment is measured against the first anchor, so the count takes the path as closed; on
// an open path the final segment would be judged against a point it does not run to.
int straight_segments(const frisket* f) {
    const std::vector<path_segment> s = path_test::segments_of(f);
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (is_straight(s[i], s[(i + 1) % s.size()].anchor)) ++count;
    return count;
}

std::vector<frisket_point> points_of(const std::vector<std::pair<double, double>>& xy) {
    std::vector<frisket_point> p;
    for (const auto& [x, y] : xy)
        p.push_back({px(x), px(y)});
    return p;
}

// An ellipse as a polygon of n points.
std::vector<frisket_point> ellipse(double cx, double cy, double rx, double ry, int n) {
    std::vector<frisket_point> p;
    // The loop stops short of the full turn, so the first point is not repeated and the closing
    // edge stays implied.
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({px(cx + rx * std::cos(a)), px(cy + ry * std::sin(a))});
    }
    return p;
}

// The pixel outline of a disc of radius r, as a tracer gives it: steps along whole pixel edges.
std::vector<frisket_point> traced_disc(int r) {
    std::vector<int> left, right;
    for (int j = -r; j < r; ++j) {
        const double y = j + 0.5;
        // The half width is taken at the middle of the pixel row and rounded to whole pixels. For
        // r = 12 and j = -12, y is -11.5, the root of 11.75 is about 3.43, and the row runs from
        // -3 to 3.
        const int half = static_cast<int>(std::floor(std::sqrt(double(r) * r - y * y) + 0.5));
        left.push_back(-half);
        right.push_back(half);
    }
    std::vector<frisket_point> p;
    const int rows = static_cast<int>(right.size());
    // The right side is walked towards larger y and the left side back again, with the two ends of
    // a row swapped, so the points go round the disc once.
    for (int k = 0; k < rows; ++k) {
        const int j = k - r;
        p.push_back({px(right[k]), px(j)});
        p.push_back({px(right[k]), px(j + 1)});
    }
    for (int k = rows - 1; k >= 0; --k) {
        const int j = k - r;
        p.push_back({px(left[k]), px(j + 1)});
        p.push_back({px(left[k]), px(j)});
    }
    // Drop the repeats where rows share a corner; the fitting removes the collinear points itself.
    std::vector<frisket_point> out;
    for (const frisket_point& q : p)
        if (out.empty() || out.back().x != q.x || out.back().y != q.y) out.push_back(q);
    if (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y) out.pop_back();
    return out;
}

double distance_to_segment(double x, double y, const frisket_point& a, const frisket_point& b) {
    const double ax = a.x / 65536.0, ay = a.y / 65536.0, bx = b.x / 65536.0, by = b.y / 65536.0;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // t is the place of the nearest point along the line, 0 at a and 1 at b. A segment of no
    // length takes t = 0, which avoids a division by zero and measures to the point itself.
    double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
    // Beyond an end the distance is taken to that end: from (13, 4) to the segment (0, 0)-(10, 0),
    // t drops from 1.3 to 1 and the result is 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The last point is joined to the first. A polygon that already repeats its first point merely
// adds a segment of no length, and an empty one gives 1e9, far above the limits tested.
double distance_to_polygon(double x, double y, const std::vector<frisket_point>& p) {
    double best = 1e9;
    for (size_t i = 0; i < p.size(); ++i)
        best = std::min(best, distance_to_segment(x, y, p[i], p[(i + 1) % p.size()]));
    return best;
}

class PathCurveFit : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(init_shape_buffers());
        // The flag is global and outlives a test, so a refusal in an earlier test would otherwise
        // show up in this one.
        fit_out_of_memory = 0;
    }
    void TearDown() override {
        // Ends any refusals a test left armed before the paths are freed.
        set_memory_fail_countdown(0);
        for (frisket* f : owned_)
            free_frisket(f);
    }
    // Registers a test's top path for freeing in TearDown and hands it back. Children joined with
    // add_child are not registered here.
    frisket* own(frisket* f) {
        owned_.push_back(f);
        return f;
    }
    std::vector<frisket*> owned_;
};

TEST_F(PathCurveFit, ARectangleBecomesFourStraightSegmentsAtItsCorners) {
    frisket* f = own(path_test::polygon_path(points_of({{2, 3}, {42, 3}, {42, 23}, {2, 23}})));
    fit_path_curves(f, nullptr, false);
    const std::vector<path_segment> s = path_test::segments_of(f);
    ASSERT_EQ(s.size(), 4u);
    const FixedPoint corners[] = {pt(2, 3), pt(42, 3), pt(42, 23), pt(2, 23)};
    for (int i = 0; i < 4; ++i) {
        // Straight edges are stored as cubics too, so the kind does not tell them from curves; the
        // handles do.
        EXPECT_EQ(s[i].kind, path_segment_cubic);
        EXPECT_TRUE(s[i].anchor == corners[i]) << i;
        EXPECT_TRUE(is_straight(s[i], corners[(i + 1) % 4])) << i;
    }
    EXPECT_EQ(f->flags & (frisket_bezier_closed | frisket_marked | frisket_control_points),
              frisket_bezier_closed | frisket_marked | frisket_control_points);
    EXPECT_EQ(f->flags & (frisket_segments_in_use | frisket_points_pinned), 0);
    // The bounds are left, top, right and bottom, in the same 16.16 units as the points.
    EXPECT_EQ(f->bounds[0], px(2));
    EXPECT_EQ(f->bounds[1], px(3));
    EXPECT_EQ(f->bounds[2], px(42));
    EXPECT_EQ(f->bounds[3], px(23));
    EXPECT_EQ(fit_out_of_memory, 0);
}

TEST_F(PathCurveFit, CollinearAndNearlyRepeatedPointsAreDroppedBeforeFitting) {
    // A rectangle with points along its edges and a point 1/32 pixel from a corner.
    frisket* f = own(path_test::polygon_path(
        points_of({{0, 0}, {10, 0}, {20, 0}, {40, 0}, {40, 20}, {40.03125, 20.03125}, {0, 20}, {0, 7}})));
    fit_path_curves(f, nullptr, false);
    // The points (10, 0), (20, 0) and (0, 7) lie on edges and one of the close pair goes, which
    // leaves 4 of the 8.
    EXPECT_EQ(f->point_count, 4);
    const std::vector<path_segment> s = path_test::segments_of(f);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(straight_segments(f), 4);
    EXPECT_TRUE(s[2].anchor == pt(40.03125, 20.03125)) << "of two close points the later stays";
}

// The far end of a two-point polygon lies on the line of its neighbours (both are the first point), and
// so does the tip of a thin spike; neither may be simplified away.
TEST_F(PathCurveFit, ATwoPointPolygonGoesThereAndBack) {
    frisket* f = own(path_test::polygon_path(points_of({{0, 0}, {30, 10}})));
    fit_path_curves(f, nullptr, false);
    const std::vector<path_segment> s = path_test::segments_of(f);
    // The path is closed, so two points give one segment out and one back.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].anchor == pt(0, 0));
    EXPECT_TRUE(s[1].anchor == pt(30, 10));
    EXPECT_EQ(straight_segments(f), 2);
}

TEST_F(PathCurveFit, TheTipOfASpikeOnAStraightEdgeStays) {
    // A square whose top edge runs out to a spike at (40, 0) and back along the same line.
    frisket* f = own(path_test::polygon_path(points_of({{0, 0}, {40, 0}, {20, 0}, {20, 20}, {0, 20}})));
    fit_path_curves(f, nullptr, false);
    bool tip = false;
    for (const path_segment& s : path_test::segments_of(f))
        tip = tip || s.anchor == pt(40, 0);
    EXPECT_TRUE(tip);
    // (20, 0) is a true corner between the way back and the edge to (20, 20), so all five points
    // remain.
    EXPECT_EQ(f->point_count, 5);
}

TEST_F(PathCurveFit, PolygonsOfNoPointAndOnePointGiveNoSegments) {
    for (const std::vector<frisket_point>& p : {std::vector<frisket_point>{}, points_of({{5, 5}})}) {
        frisket* f = own(p.empty() ? new_frisket() : path_test::polygon_path(p));
        // An old segment is put in first, so that a count of 0 shows the fitting removed it.
        path_test::set_segments(f, {{path_segment_cubic, pt(0, 0), pt(0, 0), pt(1, 1)}});
        fit_path_curves(f, nullptr, false);
        EXPECT_EQ(path_segment_count(f), 0) << p.size();
        EXPECT_NE(f->flags & frisket_bezier_closed, 0);
    }
}

struct SmoothCase {
    const char* what;
    double rx, ry;
    int points;
};

TEST_F(PathCurveFit, SmoothOutlinesBecomeFewCurvesWithinOneAndAHalfPixelsOfTheirPolygon) {
    const SmoothCase cases[] = {
        {"circle", 40, 40, 64},
        {"wide ellipse", 80, 25, 90},
        {"small circle", 8, 8, 24},
    };
    for (const SmoothCase& c : cases) {
        const std::vector<frisket_point> polygon = ellipse(100, 100, c.rx, c.ry, c.points);
        frisket* f = own(path_test::polygon_path(polygon));
        fit_path_curves(f, nullptr, false);
        const int n = path_segment_count(f);
        EXPECT_GE(n, 4) << c.what << ": split at the extremes of x and y";
        // A third of the points allows 21, 30 and 8 segments for the three cases.
        EXPECT_LE(n, c.points / 3) << c.what;
        EXPECT_EQ(straight_segments(f), 0) << c.what;
        // Flattening replaces the path's polygon with points on the fitted curves; the polygon it
        // was fitted to survives only in the local copy.
        flatten_path(f);
        const std::vector<frisket_point> curve = path_test::polygon_of(f);
        double worst = 0;
        for (const frisket_point& q : curve)
            worst = std::max(worst, distance_to_polygon(q.x / 65536.0, q.y / 65536.0, polygon));
        EXPECT_LE(worst, 1.5) << c.what;
        // And the polygon stays near the curves.
        double back = 0;
        // Both directions are needed: curves covering just part of the outline would pass the
        // first check alone.
        for (const frisket_point& q : polygon)
            back = std::max(back, distance_to_polygon(q.x / 65536.0, q.y / 65536.0, curve));
        EXPECT_LE(back, 1.5) << c.what;
    }
}

TEST_F(PathCurveFit, StrictModeKeepsFewerEdgesStraight) {
    for (int r : {12, 30}) {
        // Fitting changes the path in place, so each mode gets its own copy of the outline.
        frisket* normal = own(path_test::polygon_path(traced_disc(r)));
        frisket* strict = own(path_test::polygon_path(traced_disc(r)));
        fit_path_curves(normal, nullptr, false);
        fit_path_curves(strict, nullptr, true);
        EXPECT_GT(straight_segments(normal), 0) << r;
        EXPECT_LT(straight_segments(strict), straight_segments(normal)) << r;
    }
}

TEST_F(PathCurveFit, GroupMembersAndChildrenAreFittedInNormalMode) {
    frisket* alone = own(path_test::polygon_path(traced_disc(30)));
    fit_path_curves(alone, nullptr, false);

    frisket* group = own(new_frisket());
    group->group = 1;
    frisket* member = path_test::polygon_path(traced_disc(30));
    path_test::add_child(group, member);
    frisket* hole = path_test::polygon_path(traced_disc(30));
    path_test::add_child(member, hole);
    // Strict is asked for on the group, yet the member and its hole must come out like the path
    // fitted alone in normal mode.
    fit_path_curves(group, nullptr, true);
    EXPECT_EQ(path_segment_count(group), 0) << "a group is not fitted itself";
    EXPECT_EQ(group->flags & frisket_marked, 0);
    EXPECT_EQ(straight_segments(member), straight_segments(alone));
    EXPECT_EQ(straight_segments(hole), straight_segments(alone));
    EXPECT_EQ(path_segment_count(hole), path_segment_count(alone));
}

TEST_F(PathCurveFit, ARefusedWorkArrayLeavesThePathAndItsChildrenAsTheyWere) {
    frisket* f = own(path_test::polygon_path(ellipse(50, 50, 20, 20, 32)));
    // The ellipse spans 30 to 70, so this segment near the origin cannot be mistaken for a fitted
    // one.
    path_test::set_segments(f, {{path_segment_cubic, pt(1, 2), pt(3, 4), pt(5, 6)}});
    frisket* hole = path_test::polygon_path(points_of({{45, 45}, {55, 45}, {55, 55}, {45, 55}}));
    path_test::add_child(f, hole);
    // The polygon block shrinks first; the work array is the second request.
    set_memory_fail_countdown(2);
    fit_path_curves(f, nullptr, false);
    set_memory_fail_countdown(0);
    EXPECT_EQ(fit_out_of_memory, 1);
    ASSERT_EQ(path_segment_count(f), 1);
    EXPECT_TRUE(path_test::segments_of(f)[0].anchor == pt(1, 2));
    EXPECT_EQ(f->flags & frisket_marked, 0);
    // The hole had no segments before; still having none shows that the refusal ended the work
    // before the children were reached.
    EXPECT_EQ(path_segment_count(hole), 0);
}

TEST_F(PathCurveFit, APointCountBeyondThePolygonBlockIsHeldToTheBlock) {
    frisket* f = own(path_test::polygon_path(points_of({{0, 0}, {40, 0}, {40, 20}, {0, 20}})));
    // The block was made for four points, so a loop that believed this count would read far past
    // its end.
    f->point_count = 300;
    fit_path_curves(f, nullptr, false);
    // The count in the record is itself corrected, not just limited while fitting.
    EXPECT_EQ(f->point_count, 4);
    EXPECT_EQ(path_segment_count(f), 4);
}

} // namespace
