/*
 * Strokes small paths with CStroker and checks the outcome in two ways. The first group of tests
 * captures the edges in a RecordingConverter and compares them, exact to the fixed-point unit,
 * with outlines worked out by hand, or checks that they close into loops. The coverage tests send
 * the same kind of shape through a real scan converter into a Canvas and compare it pixel by
 * pixel, and as a total area, with coverage computed in floating point from the geometry. Shapes
 * are built from 16.16 points by polyline and px, while the reference takes plain doubles and half
 * the width, so both descriptions of a stroke have to be kept in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/stroker.h"
#include "stroke_reference.h"

namespace {

using stroke_reference::Cap;
using stroke_reference::Join;
using stroke_reference::Pt;
using stroke_reference::StrokeRegion;
using stroke_reference::StrokeSpec;

// 1.0 in 16.16 fixed point: 65536 units to a pixel.
constexpr int32_t kOne = 0x10000;

// Rounds to the nearest unit instead of truncating, so whole and half pixels convert exactly and
// other values are at most half a unit off: 0.01 is 655.36 units and becomes 655.
FixedPoint px(double x, double y) {
    return {Fixed(std::lround(x * kOne)), Fixed(std::lround(y * kOne))};
}

// A directed edge: the same two points the other way round make a different edge, so comparisons
// also check which way an outline runs.
struct Edge {
    FixedPoint from, to;
    // Orders by all four coordinates, so only identical edges tie. Two lists with the same edges
    // therefore sort to the same sequence, whatever order the stroker emitted them in.
    bool operator<(const Edge& o) const {
        return std::tie(from.h, from.v, to.h, to.v) < std::tie(o.from.h, o.from.v, o.to.h, o.to.v);
    }
    bool operator==(const Edge& o) const { return from == o.from && to == o.to; }
};

// Keeps every edge it is given, in order.
class RecordingConverter : public CScanConverterBase {
  public:
    bool Begin(uint8_t, int16_t, int16_t) override { return true; }
    // Accepts the edge without storing it; only what arrives through AddLine reaches the checks.
    bool AddLineFloat(float, float, float, float) override { return true; }
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        edges.push_back({{x0, y0}, {x1, y1}});
        return true;
    }
    bool Render(void*, ScanSpanProc) override { return true; }

    std::vector<Edge> edges;
};

// The cap sits in the low bits and the join starts at bit 4. The shift binds tighter than the |,
// so only the join is moved.
uint8_t styles(Cap cap, Join join) {
    const uint8_t c = cap == Cap::Round ? kCapRound : cap == Cap::Square ? kCapSquare : kCapButt;
    const uint8_t j = join == Join::Round ? kJoinRound : join == Join::Bevel ? kJoinBevel : kJoinMiter;
    return uint8_t(c | j << 4);
}

// Needs at least one point, since points[0] is read unconditionally. The width is the full one in
// pixels, not the half width that StrokeSpec takes, and the miter limit is already in 16.16, where
// 4 * kOne means four half widths.
std::unique_ptr<CShape> polyline(const std::vector<FixedPoint>& points, bool closed, double width,
                                 uint8_t line_styles, int32_t miter_limit = 4 * kOne) {
    auto s = std::make_unique<CShape>();
    s->BeginPath();
    s->MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        s->LineTo(points[i]);
    // The closing side comes from this call, so callers list the first point only once.
    if (closed) s->ClosePath();
    s->stroke_width = Fixed(std::lround(width * kOne));
    s->line_styles = line_styles;
    s->miter_limit = miter_limit;
    return s;
}

FixedMatrix identity() {
    FixedMatrix m;
    m.SetIdentity();
    return m;
}

// Returns the edges in the order they were emitted. Tests that do not care about that order pass
// the result through sorted(); comparing two results directly checks the order too.
std::vector<Edge> stroke_edges(CShape& shape, const FixedMatrix& m = identity(),
                               LongRect target = {0, 0, 100, 100}) {
    RecordingConverter rec;
    CStroker stroker(&rec, &kit_flattener(), &shape, m, target);
    stroker.Stroke();
    return rec.edges;
}

// Each point where an edge starts is where as many edges end: the edges make closed loops.
bool loops_close(const std::vector<Edge>& edges) {
    // Compares the starts and ends as multisets: a point used by two loops must appear twice in
    // both lists, and one missing edge leaves a start or an end without its partner. An empty list
    // passes, so a test that expects output has to check the edges or their number as well.
    std::vector<std::pair<int32_t, int32_t>> starts, ends;
    for (const Edge& e : edges) {
        starts.push_back({e.from.h, e.from.v});
        ends.push_back({e.to.h, e.to.v});
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    return starts == ends;
}

// Works on its own copy, so the caller's list keeps the order of emission.
std::vector<Edge> sorted(std::vector<Edge> e) {
    std::sort(e.begin(), e.end());
    return e;
}

Edge edge(double x0, double y0, double x1, double y1) {
    return {px(x0, y0), px(x1, y1)};
}

// The match is exact to 1/65536 of a pixel, with no tolerance.
bool has_endpoint(const std::vector<Edge>& edges, const FixedPoint& p) {
    return std::any_of(edges.begin(), edges.end(), [&](const Edge& e) { return e.from == p || e.to == p; });
}

// ---- Set-up and the edges themselves -----------------------------------------------------------------

TEST(Stroker, ArcStepsGrowWithTheSquareRootOfTheHalfWidth) {
    struct Case {
        double width;
        int steps; // per full turn
    };
    // The counts are 2 * pi * sqrt(half width), truncated and held to 8 to 100. Width 32 has half
    // width 16, giving 25.13 and so 25 steps; width 2 gives 6.28 and is raised to 8. Widths 506
    // and 508 give 99.94 and 100.14, either side of the upper limit.
    const Case cases[] = {{2, 8}, {32, 25}, {8, 12}, {0, 8}, {1, 8}, {506, 99}, {508, 100}, {4000, 100}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        auto s = polyline({px(10, 10), px(40, 10)}, false, k.width, styles(Cap::Round, Join::Round));
        RecordingConverter rec;
        // Built here and not through stroke_edges, because arc_step and half_width are read from
        // the stroker after Stroke().
        CStroker stroker(&rec, &kit_flattener(), s.get(), identity(), {0, 0, 100, 100});
        stroker.Stroke();
        EXPECT_DOUBLE_EQ(stroker.arc_step, 2 * std::numbers::pi / k.steps);
        EXPECT_DOUBLE_EQ(stroker.half_width, std::trunc(k.width * kOne / 2) / kOne);
        // Each rounded cap is half a turn: k = steps / 2 rounded, k - 1 points between its two ends;
        // the left side has one edge, the right side two caps of k and k + 1 edges.
        // For an odd count the half turn lands on a half step, which either rounding may take.
        const double half = k.steps / 2.0;
        // With k points' worth of steps per cap the total is k + (k + 1) + 1 = 2k + 2. Eight steps
        // give k = 4 and exactly 10 edges; 25 steps give 12.5, so anything from 26 to 28 passes.
        EXPECT_GE(rec.edges.size(), 2 * size_t(std::floor(half)) + 2);
        EXPECT_LE(rec.edges.size(), 2 * size_t(std::ceil(half)) + 2);
        EXPECT_TRUE(loops_close(rec.edges));
    }
}

TEST(Stroker, StraightButtLineIsTheRectangleOfItsOffsets) {
    auto s = polyline({px(10, 10), px(30, 10)}, false, 4, styles(Cap::Butt, Join::Miter));
    // The edges come relative to the target's top-left corner.
    const auto edges = stroke_edges(*s, identity(), {5, 3, 60, 60});
    // The offsets lie at y = 8 and 12; taking off the target's left 5 and top 3 leaves x from 5 to
    // 25 and y at 5 and 9. The loop runs clockwise on the screen: up the start, along the top,
    // down the end and back.
    EXPECT_EQ(sorted(edges),
              sorted({edge(5, 9, 5, 5), edge(5, 5, 25, 5), edge(25, 5, 25, 9), edge(25, 9, 5, 9)}));
}

TEST(Stroker, CapsAtBothEnds) {
    struct Case {
        const char* name;
        Cap cap;
        std::vector<Edge> edges;
    };
    // The half width is 2, so square caps move the ends from x = 10 and 30 to 8 and 32, while the
    // long sides stay at y = 8 and 12 in both cases.
    const Case cases[] = {
        {"square caps project by half the width",
         Cap::Square,
         {edge(8, 12, 8, 8), edge(8, 8, 32, 8), edge(32, 8, 32, 12), edge(32, 12, 8, 12)}},
        {"butt caps end at the path's ends",
         Cap::Butt,
         {edge(10, 12, 10, 8), edge(10, 8, 30, 8), edge(30, 8, 30, 12), edge(30, 12, 10, 12)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = polyline({px(10, 10), px(30, 10)}, false, 4, styles(k.cap, Join::Miter));
        EXPECT_EQ(sorted(stroke_edges(*s)), sorted(k.edges));
    }
    // A rounded cap: every point of the arcs lies half a width from its end, on the far side.
    auto s = polyline({px(10, 10), px(30, 10)}, false, 8, styles(Cap::Round, Join::Miter));
    const auto edges = stroke_edges(*s);
    EXPECT_TRUE(loops_close(edges));
    for (const Edge& e : edges) {
        const double x = e.from.h / 65536.0, y = e.from.v / 65536.0;
        // Points between the two ends belong to the straight sides and are left out; only those
        // beyond an end are on an arc, and x tells which end is its centre.
        if (x < 10 || x > 30) {
            const double cx = x < 10 ? 10 : 30;
            EXPECT_NEAR(std::hypot(x - cx, y - 10), 4, 1e-4) << x << "," << y;
        }
    }
}

TEST(Stroker, CollinearPointsAddNothingBeyondTheirOffsets) {
    // Without a turn the middle point gives one offset point per side, (20, 8) and (20, 12), and
    // no arc although the join is round: six edges where the plain line has four.
    auto s = polyline({px(10, 10), px(20, 10), px(30, 10)}, false, 4, styles(Cap::Butt, Join::Round));
    EXPECT_EQ(sorted(stroke_edges(*s)),
              sorted({edge(10, 12, 10, 8), edge(10, 8, 20, 8), edge(20, 8, 30, 8), edge(30, 8, 30, 12),
                      edge(30, 12, 20, 12), edge(20, 12, 10, 12)}));
}

TEST(Stroker, RightAngleMiterAgainstItsLimit) {
    // Right, then down: the outer side is the left (above and right of the corner at (30, 10)).
    const std::vector<FixedPoint> path = {px(10, 10), px(30, 10), px(30, 30)};
    // With half width 2 the outer offsets are y = 8 and x = 32, which meet at the tip. A bevel
    // cuts from (30, 8) to (32, 10) instead. The inner offsets y = 12 and x = 28 meet at the same
    // point for either join.
    const FixedPoint tip = px(32, 8), bevel_a = px(30, 8), bevel_b = px(32, 10), inner = px(28, 12);
    struct Case {
        const char* name;
        int32_t limit;
        uint8_t join;
        bool miter;
    };
    // A right-angle miter is sqrt(2) half widths long: 1.41421356 * 65536 = 92681.9. The limit is
    // inclusive, so this value keeps the miter and one unit less does not.
    const int32_t root2 = 92682; // sqrt(2) in 16.16, rounded
    const Case cases[] = {
        {"limit 1 bevels", kOne, kJoinMiter, false},
        {"limit 2 keeps the miter", 2 * kOne, kJoinMiter, true},
        {"a limit of exactly the miter's length keeps it", root2, kJoinMiter, true},
        {"one unit under it bevels", root2 - 1, kJoinMiter, false},
        {"a bevel join whatever the limit", 2 * kOne, kJoinBevel, false},
        {"an unknown join style mitres", 2 * kOne, 7, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The style byte is put together by hand because styles() cannot produce the unknown join
        // 7.
        auto s = polyline(path, false, 4, uint8_t(kCapButt | k.join << 4), k.limit);
        const auto edges = stroke_edges(*s);
        EXPECT_TRUE(loops_close(edges));
        EXPECT_TRUE(has_endpoint(edges, inner));
        EXPECT_EQ(has_endpoint(edges, tip), k.miter);
        EXPECT_EQ(has_endpoint(edges, bevel_a), !k.miter);
        EXPECT_EQ(has_endpoint(edges, bevel_b), !k.miter);
        // Each mitred side has three points, start, corner and end, so the loop has six edges; a
        // bevel puts a second point on the outer corner and adds one.
        EXPECT_EQ(edges.size(), k.miter ? 6u : 7u);
    }
}

TEST(Stroker, ClosedPathJoinsItsFirstCornerLast) {
    // The round cap has no effect, as a closed path has no ends. The limit of 2 is above the
    // sqrt(2) that right angles need, so the result is two squares, 8 to 32 outside and 12 to 28
    // inside.
    auto s = polyline({px(10, 10), px(30, 10), px(30, 30), px(10, 30)}, true, 4,
                      styles(Cap::Round, Join::Miter), 2 * kOne);
    // Two loops: the outer forward (clockwise) and the inner backward, every corner mitred.
    EXPECT_EQ(sorted(stroke_edges(*s)), sorted({edge(8, 8, 32, 8), edge(32, 8, 32, 32), edge(32, 32, 8, 32),
                                                edge(8, 32, 8, 8), edge(12, 12, 12, 28), edge(12, 28, 28, 28),
                                                edge(28, 28, 28, 12), edge(28, 12, 12, 12)}));
}

TEST(Stroker, ElementsWithoutSegmentsAddNoPoints) {
    auto s =
        polyline({px(0, 0), px(10, 0), px(10, 10), px(20, 10)}, false, 2, styles(Cap::Square, Join::Bevel));
    // This element would bring in (10, 10). Passed over, the path goes from (10, 0) straight to
    // (20, 10), which is the path of direct.
    set_segment_kind(s->elements[1], kSegmentNone);
    auto direct = polyline({px(0, 0), px(10, 0), px(20, 10)}, false, 2, styles(Cap::Square, Join::Bevel));
    // Compared unsorted: the order of the edges has to agree as well.
    EXPECT_EQ(stroke_edges(*s), stroke_edges(*direct));
}

TEST(Stroker, ChildrenAreLoopsOfTheirOwn) {
    auto s = polyline({px(10, 10), px(30, 10)}, false, 4, styles(Cap::Butt, Join::Miter));
    // release() gives up the unique_ptr's ownership, so the test itself no longer deletes the
    // child.
    s->AddChild(polyline({px(10, 40), px(30, 40)}, false, 1, styles(Cap::Round, Join::Round)).release());
    const auto edges = stroke_edges(*s);
    // The child takes the parent's width and butt caps.
    EXPECT_EQ(sorted(edges), sorted({edge(10, 12, 10, 8), edge(10, 8, 30, 8), edge(30, 8, 30, 12),
                                     edge(30, 12, 10, 12), edge(10, 42, 10, 38), edge(10, 38, 30, 38),
                                     edge(30, 38, 30, 42), edge(30, 42, 10, 42)}));
}

TEST(Stroker, SinglePointDrawsNothing) {
    for (bool closed : {false, true}) {
        // The two points coincide, so there is no segment to take a direction from. The round caps
        // leave no dot, and the list is empty instead of holding a loop of no area.
        auto s = polyline({px(10, 10), px(10, 10)}, closed, 4, styles(Cap::Round, Join::Round));
        EXPECT_TRUE(stroke_edges(*s).empty());
    }
}

// A long zigzag with wide rounded joins (the most arc points, about half a turn at each) puts more than
// 65536 points on each side; the sides still join up into loops.
TEST(Stroker, VeryLongOutlinesStillClose) {
    // The 0.01 step keeps the path creeping downwards, so it nearly doubles back at each corner
    // without retracing itself, and the turns alternate between left and right.
    std::vector<FixedPoint> zigzag;
    for (int i = 0; i < 2800; ++i)
        zigzag.push_back(px(i % 2 ? 300 : 100, 100 + i * 0.01));
    // Half width 10000 reaches the limit of 100 steps per turn, so a corner adds about 50 arc
    // points on its outer side. The 2798 corners are split between the two sides: 1399 * 50 is
    // about 70000 points on each.
    auto s = polyline(zigzag, false, 20000, styles(Cap::Round, Join::Round));
    const auto edges = stroke_edges(*s);
    EXPECT_GT(edges.size(), 2u * 65536u);
    EXPECT_TRUE(loops_close(edges));
}

// ---- Coverage against a supersampled reference --------------------------------------------------------

struct Canvas {
    // Size in pixels. The cells are stored row by row, and the first is the pixel at the target's
    // top-left corner, not at the origin of the plane.
    int32_t w = 0, h = 0;
    std::vector<double> coverage; // 0 .. 1
};

// Receives a run of count pixels from column x of a row, in 16.16, where 32768 is half coverage.
// It does no bounds check, so the Canvas must already have its full size.
void collect(void* context, int32_t row, int32_t x, int32_t count, const int32_t* values) {
    auto* c = static_cast<Canvas*>(context);
    // The limit to 0..1 applies to each value before it is added, not to the sum in the cell.
    for (int32_t i = 0; i < count; ++i)
        c->coverage[size_t(row) * size_t(c->w) + size_t(x + i)] += std::clamp(values[i] / 65536.0, 0.0, 1.0);
}

// Draws into a canvas of the target's size. The sides are cast to int16_t for Begin, so a target
// may be at most 32767 pixels wide or high.
Canvas render_stroke(CShape& shape, const FixedMatrix& m, const LongRect& target) {
    Canvas c;
    c.w = target.right - target.left;
    c.h = target.bottom - target.top;
    // Has to come before Render: collect adds to these cells and indexes them directly.
    c.coverage.assign(size_t(c.w) * size_t(c.h), 0.0);
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    EXPECT_TRUE(sc->Begin(1, int16_t(c.w), int16_t(c.h)));
    CStroker stroker(sc.get(), &kit_flattener(), &shape, m, target);
    stroker.Stroke();
    // The result is dropped on purpose of the cast; pixels that never reach collect stay at 0 and
    // show up as differences in the comparison.
    static_cast<void>(sc->Render(&c, collect));
    return c;
}

// The two measures complement each other: worst finds one bad pixel, area_error a small bias
// spread over many.
struct Comparison {
    double worst = 0;      // the largest difference of one pixel
    double area_error = 0; // of the whole, in pixels
    double area = 0;
};

// Both sides must hold the same pixels in the same order. Errors of opposite sign cancel in
// area_error but not in worst: 100 pixels that are all 0.02 too high give a worst of 0.02 and an
// area error of 2.
Comparison compare(const Canvas& got, const std::vector<double>& want) {
    Comparison r;
    double sum_got = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        r.worst = std::max(r.worst, std::abs(got.coverage[i] - want[i]));
        sum_got += got.coverage[i];
        r.area += want[i];
    }
    r.area_error = std::abs(sum_got - r.area);
    return r;
}

// Sixteen by sixteen samples measure a pixel crossed by straight boundaries to well within a sixteenth.
constexpr double kSampling = 1.0 / 16;

// How far the polygon of a rounded join or cap of half width w falls inside its circle: the sagitta of
// its longest step (a step may be up to half again the arc step).
double arc_shortfall(double w) {
    // The same step count that the arc step test expects. For w = 2.5 it is 9.93, so 9 steps of 40
    // degrees. The longest step is 60 degrees, the sagitta takes half of that, and 2.5 * (1 - cos
    // 30) is about 0.33 pixels.
    double steps = std::trunc(2 * std::numbers::pi * std::sqrt(w));
    steps = std::clamp(steps, 8.0, 100.0);
    return w * (1 - std::cos(0.75 * 2 * std::numbers::pi / steps));
}

struct Figure {
    const char* name;
    std::vector<Pt> points;
    bool closed;
};

// The zigzag turns both ways, and the triangle is walked in both directions, so outer corners are
// tested on the left and on the right of the path.
const Figure kFigures[] = {
    {"open zigzag", {{8, 10}, {32, 12}, {14, 24}, {36, 34}}, false},
    {"closed triangle clockwise", {{8, 8}, {34, 12}, {14, 34}}, true},
    {"closed triangle counter-clockwise", {{14, 34}, {34, 12}, {8, 8}}, true},
};

TEST(StrokerCoverage, EveryCapAndJoinMatchesTheSupersampledStroke) {
    struct Style {
        Cap cap;
        Join join;
        // In half widths. On these figures 1.5 bevels all corners and 10 mitres them all; 2.5
        // mitres the triangle but splits the zigzag, whose corner of 3.0 is bevelled while that of
        // 2.1 keeps its miter.
        double limit;
    };
    // The zigzag's corners need about 3.0 and 2.1 half widths for a miter, the triangle's 1.8 to 2.2.
    const Style styles_to_try[] = {
        {Cap::Butt, Join::Miter, 1.5}, {Cap::Butt, Join::Miter, 2.5}, {Cap::Butt, Join::Miter, 10},
        {Cap::Butt, Join::Bevel, 4},   {Cap::Butt, Join::Round, 4},   {Cap::Round, Join::Round, 4},
        {Cap::Round, Join::Bevel, 4},  {Cap::Square, Join::Bevel, 4}, {Cap::Square, Join::Miter, 2.5},
        {Cap::Square, Join::Round, 4},
    };
    const double width = 5;
    // The corner is away from the origin, so a missing or reversed shift by left and top would
    // displace the picture against the reference. The canvas is 46 by 47 pixels.
    const LongRect target{-2, -3, 44, 44};
    for (const Figure& f : kFigures) {
        for (const Style& st : styles_to_try) {
            if (f.closed && st.cap != Cap::Butt) continue; // caps do not apply
            SCOPED_TRACE(std::string(f.name) + " cap " + std::to_string(int(st.cap)) + " join " +
                         std::to_string(int(st.join)) + " limit " + std::to_string(st.limit));
            std::vector<FixedPoint> fixed;
            for (const Pt& p : f.points)
                fixed.push_back(px(p.x, p.y));
            auto shape = polyline(fixed, f.closed, width, styles(st.cap, st.join),
                                  Fixed(std::lround(st.limit * kOne)));
            const Canvas got = render_stroke(*shape, identity(), target);
            // StrokeSpec takes the half width, 2.5, where polyline was given the full 5.
            const StrokeRegion region({f.points, f.closed, width / 2, st.cap, st.join, st.limit});
            const auto want = stroke_reference::supersample(region, got.w, got.h, target.left, target.top);
            const bool rounded = st.cap == Cap::Round || st.join == Join::Round;
            // Straight outlines only have the sampling error of 1/16. Round ones add the gap
            // between the arc's polygon and the true circle, which brings the bound to about 0.40.
            const double tolerance = kSampling + (rounded ? arc_shortfall(width / 2) : 0);
            const Comparison c = compare(got, want);
            EXPECT_LT(c.worst, tolerance);
            EXPECT_LT(c.area_error, rounded ? 0.01 * c.area + 1.0 : 0.001 * c.area + 0.1);

            // The stroked bounds hold every covered pixel.
            shape->flags |= kShapeStroked;
            shape->ComputeBounds();
            LongRect pixels;
            shape->bounds.FixedToInt(pixels);
            for (int32_t y = 0; y < got.h; ++y)
                for (int32_t x = 0; x < got.w; ++x)
                    if (got.coverage[size_t(y) * size_t(got.w) + size_t(x)] > 0) {
                        // Column x of the canvas is x + target.left in the plane, so column 0 is
                        // -2. The right and bottom bounds are exclusive. ASSERT ends the test at
                        // the first stray pixel instead of reporting each one.
                        ASSERT_GE(x + target.left, pixels.left);
                        ASSERT_LT(x + target.left, pixels.right);
                        ASSERT_GE(y + target.top, pixels.top);
                        ASSERT_LT(y + target.top, pixels.bottom);
                    }
        }
    }
}

TEST(StrokerCoverage, TheMatrixMapsThePathButNotTheWidth) {
    // Shape coordinates halved, then rotated by 30 degrees and moved; the width stays in target pixels.
    const double angle = std::numbers::pi / 6, scale = 2;
    FixedMatrix m;
    m.Set(Fixed(std::lround(scale * std::cos(angle) * kOne)),
          Fixed(std::lround(scale * std::sin(angle) * kOne)),
          Fixed(std::lround(-scale * std::sin(angle) * kOne)),
          Fixed(std::lround(scale * std::cos(angle) * kOne)), 20 * kOne, 4 * kOne);
    const std::vector<Pt> shape_points = {{2, 3}, {12, 4}, {6, 12}};
    std::vector<FixedPoint> fixed;
    std::vector<Pt> mapped;
    for (const Pt& p : shape_points) {
        fixed.push_back(px(p.x, p.y));
        // TransformPoint changes its argument in place, hence the separate copy: the shape keeps
        // the unmapped points and the stroker applies m, while the reference gets points that are
        // already mapped.
        FixedPoint q = px(p.x, p.y);
        m.TransformPoint(q);
        mapped.push_back({q.h / 65536.0, q.v / 65536.0});
    }
    auto shape = polyline(fixed, false, 3, styles(Cap::Square, Join::Miter), 3 * kOne);
    const LongRect target{0, 0, 40, 40};
    const Canvas got = render_stroke(*shape, m, target);
    // Half of the width 3 as given. Had the matrix's scale of 2 applied to the width too, this
    // would have to be 3.
    const StrokeRegion region({mapped, false, 1.5, Cap::Square, Join::Miter, 3});
    const auto want = stroke_reference::supersample(region, got.w, got.h, 0, 0);
    const Comparison c = compare(got, want);
    EXPECT_LT(c.worst, kSampling);
    EXPECT_LT(c.area_error, 0.001 * c.area + 0.1);
}

// The distance from p to the cubic, by dense sampling refined around the nearest sample.
double distance_to_cubic(const Pt b[4], Pt p) {
    const auto at = [&](double t) {
        const double u = 1 - t;
        return b[0] * (u * u * u) + b[1] * (3 * u * u * t) + b[2] * (3 * u * t * t) + b[3] * (t * t * t);
    };
    constexpr int kSamples = 150;
    // Larger than any distance met here, so the first sample replaces it.
    double best = 1e300, best_t = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = double(i) / kSamples;
        const double d = stroke_reference::length(at(t) - p);
        if (d < best) best = d, best_t = t;
    }
    // The nearest point lies within one sample of the best one. At an end of the curve the range
    // is cut to 0..1, so the search cannot run past the end points.
    double lo = std::max(0.0, best_t - 1.0 / kSamples), hi = std::min(1.0, best_t + 1.0 / kSamples);
    // Ternary search: a pass drops the third next to the farther probe, and 40 passes shrink the
    // range to about 9e-8 of its size. It relies on the distance having a single minimum in the
    // range.
    for (int i = 0; i < 40; ++i) {
        const double a = lo + (hi - lo) / 3, c = hi - (hi - lo) / 3;
        if (stroke_reference::length(at(a) - p) < stroke_reference::length(at(c) - p))
            hi = c;
        else
            lo = a;
    }
    // Taking the smaller of the two means that the refinement can never give a worse answer than
    // the coarse samples.
    return std::min(best, stroke_reference::length(at((lo + hi) / 2) - p));
}

TEST(StrokerCoverage, CurveWithRoundCapsCoversWhatLiesWithinHalfTheWidth) {
    const Pt b[4] = {{6, 30}, {10, 2}, {30, 2}, {36, 28}};
    CShape s;
    s.BeginPath();
    s.MoveTo(px(b[0].x, b[0].y));
    s.CurveTo(px(b[1].x, b[1].y), px(b[2].x, b[2].y), px(b[3].x, b[3].y));
    s.stroke_width = 6 * kOne;
    s.line_styles = styles(Cap::Round, Join::Round);
    const LongRect target{0, 0, 42, 36};
    const Canvas got = render_stroke(s, identity(), target);
    // Pixels whose centre lies well inside or outside need no samples: a pixel reaches 0.71 from its centre.
    std::vector<double> want(got.coverage.size());
    for (int32_t y = 0; y < got.h; ++y)
        for (int32_t x = 0; x < got.w; ++x) {
            // With round caps and joins the stroke is the set of points within 3 of the curve,
            // because beyond an end the nearest point is the end itself. Butt or square caps would
            // not fit this test.
            const double d = distance_to_cubic(b, {x + 0.5, y + 0.5});
            double& cell = want[size_t(y) * size_t(got.w) + size_t(x)];
            if (d < 3 - 0.75 || d > 3 + 0.75) {
                // Only distances below 2.25 or above 3.75 get here, and the distance changes by no
                // more than 0.71 within the pixel, so all of it is on one side of 3.
                cell = d < 3 ? 1 : 0;
                continue;
            }
            int hits = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    hits += distance_to_cubic(b, {x + (i + 0.5) / 8, y + (j + 0.5) / 8}) <= 3 ? 1 : 0;
            cell = hits / 64.0;
        }
    const Comparison c = compare(got, want);
    // The flattened curve stays within a quarter pixel of the curve.
    EXPECT_LT(c.worst, 2.0 / 8 + 0.25 + arc_shortfall(3));
    // The limit for a single pixel is loose, about 0.83, so it is this total that would show a
    // stroke slightly too wide or too narrow along its whole length.
    EXPECT_LT(c.area_error, 0.01 * c.area);
}

} // namespace
