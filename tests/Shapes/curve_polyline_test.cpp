// Curves flattened into polylines: points on the curve, unit tangents, lengths from 1.0, each segment's
// last index, and a polyline that cannot grow or a tolerance that never satisfies still ending.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Shapes/curve_polyline.h"
#include "support/float_cubic_point.h"

namespace {

// A curve_segment holds two controls and an end but no start, so the caller passes the previous
// segment's end, or the curve's start for the first segment.
float_point bezier_at(float_point p0, const curve_segment& s, float t) {
    return float_cubic_point(p0, s.control1, s.control2, s.end, t);
}

// Distance from q to the nearest of many samples of the segment.
float distance_to_segment(float_point q, float_point p0, const curve_segment& s) {
    float best = 1e30f;
    // The result is the distance to the nearest sample, so it can slightly exceed the distance to
    // the curve itself. The default arch moves fastest at its ends, 3 x |(70, -70)| or about 297
    // per unit of t, so neighbouring samples lie at most about 0.015 apart, within the 0.02 the
    // caller allows.
    for (int i = 0; i <= 20000; ++i) {
        const float_point c = bezier_at(p0, s, float(i) / 20000.0f);
        best = std::fmin(best, std::hypot(c.x - q.x, c.y - q.y));
    }
    return best;
}

void expect_consistent(const curve_polyline& poly) {
    ASSERT_EQ(poly.points.count, poly.tangents.count);
    ASSERT_EQ(poly.points.count, poly.lengths.count);
    ASSERT_GT(poly.points.count, 0u);
    // Lengths count from 1, so entry i is 1 plus the chords walked from the start to point i.
    EXPECT_EQ(poly.lengths[0], 1.0f);
    for (uint32_t i = 0; i < poly.points.count; ++i) {
        const float_point t = poly.tangents[i];
        EXPECT_NEAR(std::hypot(t.x, t.y), 1.0f, 1e-4f) << i;
        if (i > 0) {
            // Equal neighbours are allowed: a segment whose four points coincide adds a point but
            // no length.
            EXPECT_GE(poly.lengths[i], poly.lengths[i - 1]) << i;
        }
    }
}

TEST(CurvePolyline, ShapesOfCurves) {
    const struct {
        const char* name;
        float_point start;
        std::vector<curve_segment> segments;
        float tol;
        uint32_t points; // 0: only checked for lying on the curve
    } cases[] = {
        {"no segments", {3, 4}, {}, 0.5f, 1},
        {"straight, controls on the chord", {0, 0}, {{{10, 0}, {20, 0}, {30, 0}, 0, 1}}, 0.5f, 2},
        {"default arch", {0, 0}, {{{70, -70}, {130, -70}, {200, 0}, 0, 1}}, 0.5f, 0},
        {"two segments",
         {0, 0},
         {{{0, 50}, {50, 50}, {50, 0}, 0, 1}, {{50, -50}, {100, -50}, {100, 0}, 0, 2}},
         0.25f,
         0},
        {"a point", {5, 5}, {{{5, 5}, {5, 5}, {5, 5}, 0, 1}}, 0.5f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cubic_curve curve;
        curve.start = c.start;
        for (const curve_segment& s : c.segments)
            ASSERT_TRUE(curve.segments.array_append(s));
        curve_polyline poly;
        ASSERT_TRUE(build_curve_polyline(poly, curve, c.tol));
        expect_consistent(poly);
        if (c.points != 0) {
            EXPECT_EQ(poly.points.count, c.points);
        }
        EXPECT_EQ(poly.points[0].x, c.start.x);
        float_point p0 = c.start;
        float sum = 1.0f;
        // Point 0 is the curve's start and belongs to no segment. Each segment then owns the
        // points from first to its last_polyline_index, and a joint between two segments is stored
        // once, as the end of the earlier one.
        uint32_t first = 1;
        for (uint32_t k = 0; k < curve.segments.count; ++k) {
            const curve_segment& s = curve.segments[k];
            const auto last = static_cast<uint32_t>(s.last_polyline_index);
            // An index of -1 becomes 4294967295 in the cast, so this check also stops an unset
            // index before it is used to read a point.
            ASSERT_LT(last, poly.points.count);
            EXPECT_EQ(poly.points[last].x, s.end.x);
            EXPECT_EQ(poly.points[last].y, s.end.y);
            for (uint32_t i = first; i <= last; ++i) {
                EXPECT_LT(distance_to_segment(poly.points[i], p0, s), 0.02f) << i;
                sum += std::hypot(poly.points[i].x - poly.points[i - 1].x,
                                  poly.points[i].y - poly.points[i - 1].y);
            }
            first = last + 1;
            p0 = s.end;
        }
        // The slack is relative because the rounding of a running float sum grows with the total.
        EXPECT_NEAR(poly.lengths[poly.lengths.count - 1], sum, sum * 1e-5f);
    }
}

TEST(CurvePolyline, AStraightSegmentIsOnePiece) {
    cubic_curve curve;
    curve.start = {0, 0};
    ASSERT_TRUE(curve.segments.array_append({{10, 0}, {20, 0}, {30, 0}, 0, 1}));
    curve_polyline poly;
    ASSERT_TRUE(build_curve_polyline(poly, curve, 0.5f));
    ASSERT_EQ(poly.points.count, 2u);
    // The starting 1 plus a single chord of 30.
    EXPECT_EQ(poly.lengths[1], 31.0f);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(poly.tangents[i].x, 1.0f);
        EXPECT_EQ(poly.tangents[i].y, 0.0f);
    }
    EXPECT_EQ(curve.segments[0].last_polyline_index, 1);
}

// A tolerance of 0, or coordinates too large to halve into flat pieces, would split without end.
TEST(CurvePolyline, SplittingIsBounded) {
    // 3e38 lies just under the largest float, about 3.4e38, so adding two such coordinates
    // overflows to infinity. That is why only the counts are checked for these curves, not lengths
    // or tangents.
    const struct {
        float_point c1, c2, end;
        float tol;
    } cases[] = {
        {{0, 100}, {100, 100}, {100, 0}, 0.0f},
        {{0, 3e38f}, {3e38f, 3e38f}, {3e38f, 0}, 0.5f},
        {{0, 100}, {100, 100}, {100, 0}, -1.0f},
    };
    for (const auto& c : cases) {
        cubic_curve curve;
        curve.start = {0, 0};
        ASSERT_TRUE(curve.segments.array_append({c.c1, c.c2, c.end, 0, 1}));
        curve_polyline poly;
        ASSERT_TRUE(build_curve_polyline(poly, curve, c.tol));
        // 4097 is 2^12 + 1: the ends of 4096 pieces and the start point.
        EXPECT_LE(poly.points.count, 4097u);
        EXPECT_EQ(poly.points.count, poly.lengths.count);
    }
}

// A polyline missing some of its points would lay text in the wrong place: it is built whole or left
// empty, and rebuilding afterwards starts afresh.
TEST(CurvePolyline, APolylineThatCannotGrowFailsWhole) {
    cubic_curve curve;
    curve.start = {0, 0};
    ASSERT_TRUE(curve.segments.array_append({{70, -70}, {130, -70}, {200, 0}, 0, 1}));
    curve_polyline poly;
    float room[4];
    // The array's own storage goes first, since the lines below overwrite the pointer to it. With
    // fixed storage of four floats it then refuses the fifth length, while points and tangents
    // could still grow.
    poly.lengths.array_release();
    poly.lengths.flags = growable_array_base::kFixedStorage | growable_array_base::kOwnsStorage | 1;
    poly.lengths.items = room;
    poly.lengths.capacity = 4;
    EXPECT_FALSE(build_curve_polyline(poly, curve, 0.5f));
    EXPECT_EQ(poly.points.count, 0u);
    EXPECT_EQ(poly.tangents.count, 0u);
    EXPECT_EQ(poly.lengths.count, 0u);
    // -1 names no point, so the segment does not refer into the emptied polyline.
    EXPECT_EQ(curve.segments[0].last_polyline_index, -1);
    // The flags say the array owns its storage, but room is on the stack. The pointer must be
    // cleared before poly is destroyed, so that nothing tries to free it.
    poly.lengths.items = nullptr;
    poly.lengths.capacity = 0;
}

TEST(CurvePolyline, DestroyingReleasesTheArrays) {
    auto* poly = new curve_polyline;
    cubic_curve curve;
    curve.start = {0, 0};
    ASSERT_TRUE(curve.segments.array_append({{70, -70}, {130, -70}, {200, 0}, 0, 1}));
    ASSERT_TRUE(build_curve_polyline(*poly, curve, 0.5f));
    // With 0 the arrays are released but the object stays, so its fields can still be read. The
    // call with 1 also gives back the memory from new, after which poly must not be touched; it
    // meets arrays that are already released.
    destroy_curve_polyline(poly, 0);
    EXPECT_EQ(poly->points.items, nullptr);
    destroy_curve_polyline(poly, 1);
    destroy_cubic_curve(curve);
    EXPECT_EQ(curve.segments.items, nullptr);
}

} // namespace
