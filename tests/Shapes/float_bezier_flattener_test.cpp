// The float flattener: straight segments in two points, the quarter points of a gentle curve, the
// depth limit of a tolerance of 0, and the shared instance's buffers made once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Shapes/float_bezier_flattener.h"
#include "support/float_cubic_point.h"

namespace {

// Ties the buffers to a scope, so they are released even when a failed ASSERT leaves the test
// early. The 0 keeps the delete from freeing f itself, which is a member and not a heap object.
struct Flattener {
    Flattener() { init_bezier_flattener(&f); }
    ~Flattener() { delete_bezier_flattener(&f, 0); }
    float_bezier_flattener f;
};

TEST(FloatBezierFlattener, PointCountsOfSegments) {
    // The gentle and the straight curve both give 5 points, two halvings deep, so neither a
    // straight shape nor a wide tolerance alone reduces a segment to its ends. Controls that
    // coincide with the ends do, even at tolerance 0. A count of 0 asks only for the general
    // range.
    const struct {
        const char* name;
        float_point p0, p1, p2, p3;
        float tolerance;
        int16_t count;
    } cases[] = {
        {"controls on the ends", {0, 0}, {0, 0}, {10, 5}, {10, 5}, 0.0f, 2},
        {"a gentle curve", {0, 0}, {10, 1}, {20, 1}, {30, 0}, 5.0f, 5},
        {"a straight line with inner controls", {0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.25f, 5},
        {"tolerance 0", {0, 0}, {0, 50}, {50, 50}, {50, 0}, 0.0f, 513},
        {"a closed loop at tolerance 0", {3, 3}, {3, 3}, {4, 4}, {3, 3}, 0.0f, 513},
        {"NaN", {0, 0}, {NAN, 1}, {2, 2}, {3, 0}, 0.5f, 0},
    };
    Flattener fl;
    // Level 9 allows nine halvings in a row: 2^9 = 512 pieces, hence at most 513 points with the
    // start.
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, 9));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flatten_bezier(&fl.f, c.p0, c.p1, c.p2, c.p3, c.tolerance);
        const float_point* pts = nullptr;
        const int16_t n = get_flattened_points(&fl.f, &pts);
        if (c.count != 0) {
            EXPECT_EQ(n, c.count);
        }
        // Holds for the NaN curve too: comparisons with a NaN are false, yet the halving must
        // still end within the level and deliver both ends.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 513);
        EXPECT_EQ(pts[0].x, c.p0.x);
        EXPECT_EQ(pts[n - 1].x, c.p3.x);
        EXPECT_EQ(pts[n - 1].y, c.p3.y);
    }
}

TEST(FloatBezierFlattener, TheGentleCurveGivesItsQuarterPoints) {
    Flattener fl;
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, 9));
    const float_point p0{0, 0}, p1{10, 1}, p2{20, 1}, p3{30, 0};
    flatten_bezier(&fl.f, p0, p1, p2, p3, 5.0f);
    const float_point* pts = nullptr;
    ASSERT_EQ(get_flattened_points(&fl.f, &pts), 5);
    for (int i = 0; i < 5; ++i) {
        // Two even halvings put the points at t = 0, 1/4, 1/2, 3/4 and 1. At t = 1/4 the curve is
        // at (7.5, 0.5625).
        const float_point want = float_cubic_point(p0, p1, p2, p3, float(i) / 4.0f);
        EXPECT_NEAR(pts[i].x, want.x, 1e-5f) << i;
        EXPECT_NEAR(pts[i].y, want.y, 1e-5f) << i;
    }
    // A tight tolerance: more points, each on the curve and in order along it.
    flatten_bezier(&fl.f, p0, {0, 40}, {30, 40}, p3, 0.05f);
    const int16_t n = get_flattened_points(&fl.f, &pts);
    EXPECT_GT(n, 9);
    // The x controls 0, 0, 30, 30 never decrease, so x cannot fall along the curve and its order
    // stands for the order of the points. The slack covers rounding.
    for (int i = 1; i < n; ++i)
        EXPECT_GE(pts[i].x, pts[i - 1].x - 1e-4f) << i;
}

TEST(FloatBezierFlattener, ReservingTheSameLevelAllocatesOnce) {
    Flattener fl;
    EXPECT_EQ(fl.f.count, -1);
    EXPECT_EQ(fl.f.level, -1);
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, 9));
    // The address is kept to show that a second reserve at the same level leaves the buffer in
    // place.
    const float_point* buffer = fl.f.points;
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, 9));
    EXPECT_EQ(fl.f.points, buffer);
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, 3));
    EXPECT_EQ(fl.f.level, 3);
    flatten_bezier(&fl.f, {0, 0}, {0, 50}, {50, 50}, {50, 0}, 0.0f);
    // The lower level takes effect at once: 2^3 + 1 = 9 points at a tolerance that always asks for
    // more.
    EXPECT_EQ(get_flattened_points(&fl.f, &buffer), 9);
    // Levels whose points a 16-bit count cannot hold are refused, leaving no buffers.
    for (int16_t level : {int16_t{0}, int16_t{-2}, int16_t{15}}) {
        // Level 15 would need 32769 points, two more than an int16_t can count up to. The refusal
        // also drops the buffers of the earlier level, and flattening without buffers has to yield
        // no points instead of writing through null.
        EXPECT_FALSE(reserve_bezier_flattener(&fl.f, level));
        EXPECT_EQ(fl.f.points, nullptr);
        EXPECT_EQ(fl.f.frames, nullptr);
        flatten_bezier(&fl.f, {0, 0}, {0, 50}, {50, 50}, {50, 0}, 0.0f);
        EXPECT_EQ(get_flattened_points(&fl.f, &buffer), 0);
    }
    // A refused level does not spoil the flattener: a valid one can be reserved afterwards. Level
    // 14 is the largest that fits, with 16385 points.
    ASSERT_TRUE(reserve_bezier_flattener(&fl.f, kMaxBezierFlattenerLevel));
    flatten_bezier(&fl.f, {0, 0}, {0, 50}, {50, 50}, {50, 0}, 0.0f);
    EXPECT_EQ(get_flattened_points(&fl.f, &buffer), (1 << 14) + 1);
}

#if defined(__SSE2__)
// The vector halving against its scalar twin, bit for bit: curves of every size and bend, tolerance 0
// (as deep as the level goes), points that are not numbers, and levels 1 and 2.
TEST(FloatBezierFlattener, TheVectorHalvingGivesTheScalarPoints) {
    std::vector<std::array<float_point, 4>> curves = {
        {{{0, 0}, {10, 1}, {20, 1}, {30, 0}}},
        {{{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
        {{{3, 3}, {3, 3}, {4, 4}, {3, 3}}},
        {{{0, 0}, {NAN, 1}, {2, 2}, {3, 0}}},
        {{{1e30f, -1e30f}, {-1e30f, 1e30f}, {3e38f, 0}, {0, -3e38f}}},
        {{{0.1f, 0.2f}, {0.3f, 0.1f}, {0.2f, 0.4f}, {0.5f, 0.5f}}},
    };
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        // Unsigned overflow wraps, so the sequence is the same everywhere. The top 24 bits convert
        // to float exactly and are mapped to the range from -100 up to, but not including, 100.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) * 200.0f - 100.0f;
    };
    for (int i = 0; i < 200; ++i)
        curves.push_back({{{next(), next()}, {next(), next()}, {next(), next()}, {next(), next()}}});
    for (const float tolerance : {0.0f, 0.25f, 3.0f})
        for (const int32_t level : {1, 2, 9})
            for (const auto& c : curves) {
                std::vector<float_point> scalar, vector;
                auto to_scalar = [&scalar](float_point p) { scalar.push_back(p); };
                auto to_vector = [&vector](float_point p) { vector.push_back(p); };
                // Both halvings take the tolerance squared, which spares them a square root.
                const float t2 = tolerance * tolerance;
                bezier_halving::flatten_piece(c[0], c[1], c[2], c[3], t2, 0, level, to_scalar);
                bezier_halving::flatten_piece_pairs(bezier_halving::point_pair(c[0], c[1]),
                                                    bezier_halving::point_pair(c[2], c[3]), t2, 0, level, to_vector);
                // The sizes must agree first, since memcmp reads scalar.size() points from both
                // vectors. Comparing bytes lets identical NaNs match, which == would reject, and
                // tells 0 from -0.
                ASSERT_EQ(vector.size(), scalar.size()) << c[0].x << " level " << level;
                ASSERT_EQ(std::memcmp(vector.data(), scalar.data(), scalar.size() * sizeof(float_point)), 0)
                    << c[0].x << " level " << level;
            }
}
#endif

TEST(FloatBezierFlattener, TheSharedInstanceIsMadeOnce) {
    float_bezier_flattener* f = ensure_shared_bezier_flattener();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->level, 9);
    // The same pointer comes back and is not deleted here, because the instance is shared by its
    // callers.
    EXPECT_EQ(ensure_shared_bezier_flattener(), f);
}

} // namespace
