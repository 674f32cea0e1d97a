/*
 * Runs CBezierFlattener over cubic curves and judges its polylines in two independent ways. One is
 * a recursive subdivision in the same fixed-point arithmetic, which the output must match to the
 * last unit; the other is the curve evaluated in doubles, which would also show a mistake that
 * both subdivisions shared. Tests set a depth first, since that is what gives a flattener its
 * buffers, then flatten and read the points back through one helper. The last tests cover missing
 * and refused buffers, reuse of buffers and the shared instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/fixed_geometry.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Coordinates are 16.16 fixed point: 0x10000 is one pixel, and one unit is 1/65536 of a pixel.
constexpr int32_t kOne = 0x10000;
constexpr int32_t kQuarterPixel = 0x4000;

struct Cubic {
    FixedPoint p0, c1, c2, p3;
};

// Rounds to the nearest 1/65536. A 32-bit 16.16 value holds magnitudes below 32768 pixels, so
// callers must keep coordinates inside that.
FixedPoint px(double x, double y) {
    return {Fixed(std::lround(x * kOne)), Fixed(std::lround(y * kOne))};
}

// Copies the points out, so the result outlives the next Flatten and the flattener itself. Counts
// of 0 and -1 both come back as an empty vector; a test that must tell them apart has to call
// GetPoints itself.
std::vector<FixedPoint> flatten(CBezierFlattener& f, const Cubic& c, int32_t tolerance) {
    f.Flatten(c.p0, c.c1, c.c2, c.p3, tolerance);
    int16_t count = 0;
    FixedPoint* points = nullptr;
    f.GetPoints(count, points);
    return count > 0 ? std::vector<FixedPoint>(points, points + count) : std::vector<FixedPoint>{};
}

// ---- The exact curve, in double precision ----------------------------------------------------------

struct Pt {
    double x, y;
};

Pt to_pixels(const FixedPoint& p) {
    return {p.h / double(kOne), p.v / double(kOne)};
}

Pt curve_at(const Cubic& c, double t) {
    const Pt a = to_pixels(c.p0), b = to_pixels(c.c1), d = to_pixels(c.c2), e = to_pixels(c.p3);
    const double s = 1 - t;
    const double k0 = s * s * s, k1 = 3 * s * s * t, k2 = 3 * s * t * t, k3 = t * t * t;
    return {k0 * a.x + k1 * b.x + k2 * d.x + k3 * e.x, k0 * a.y + k1 * b.y + k2 * d.y + k3 * e.y};
}

double distance(const Pt& a, const Pt& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The distance of a point from the curve: the nearest of a dense sampling, refined by bisection of the
// parameter around it.
double distance_to_curve(const Cubic& c, const Pt& p) {
    constexpr int kSamples = 512;
    int best = 0;
    double best_d = 1e300;
    for (int i = 0; i <= kSamples; ++i) {
        const double d = distance(curve_at(c, double(i) / kSamples), p);
        if (d < best_d) best_d = d, best = i;
    }
    // The nearest curve point may lie on either side of the best sample, so the bracket reaches
    // one sample each way, cut off at the curve's ends.
    double lo = std::max(0.0, double(best - 1) / kSamples), hi = std::min(1.0, double(best + 1) / kSamples);
    // Each round drops the third of the bracket next to the farther probe. Sixty rounds shrink its
    // width of 2/512 by (2/3)^60, to about 1e-13.
    for (int i = 0; i < 60; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (distance(curve_at(c, a), p) < distance(curve_at(c, b), p))
            hi = b;
        else
            lo = a;
    }
    // Keeping the sampled minimum means the refinement can never make the answer worse, even where
    // the distance has more than one dip inside the bracket.
    return std::min(best_d, distance(curve_at(c, (lo + hi) / 2), p));
}

double distance_to_segment(const Pt& p, const Pt& a, const Pt& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; t = 0 then measures to its single point. The
    // clamp keeps the foot of the perpendicular between the two ends.
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// The largest distance of the curve from the polyline.
double curve_to_polyline(const Cubic& c, const std::vector<FixedPoint>& line) {
    // This looks from curve to polyline, the opposite of distance_to_curve: points lying on the
    // curve say nothing about how far it bulges between them. With fewer than two points there is
    // no segment, nearest stays at 1e300, and a tolerance check fails.
    double worst = 0;
    for (int i = 0; i <= 4000; ++i) {
        const Pt p = curve_at(c, i / 4000.0);
        double nearest = 1e300;
        for (size_t k = 0; k + 1 < line.size(); ++k)
            nearest = std::min(nearest, distance_to_segment(p, to_pixels(line[k]), to_pixels(line[k + 1])));
        worst = std::max(worst, nearest);
    }
    return worst;
}

// ---- The same subdivision written recursively ------------------------------------------------------

FixedPoint halve(const FixedPoint& a, const FixedPoint& b) {
    // The sum is taken in 64 bits, and the shift rounds down, not toward zero: halving -1 and 0
    // gives -1 where a division would give 0. Exact comparison with the flattener depends on this
    // rounding.
    return {Fixed((int64_t(a.h) + b.h) >> 1), Fixed((int64_t(a.v) + b.v) >> 1)};
}

// One de Casteljau step at t = 1/2, then either two smaller pieces or two points. A piece never
// emits its own start, because the piece before it, or reference() for the first, has already done
// so; joints therefore appear once.
void subdivide(std::vector<FixedPoint>& out, const Cubic& c, int level, int depth, int32_t tolerance) {
    const FixedPoint m01 = halve(c.p0, c.c1), m12 = halve(c.c1, c.c2), m23 = halve(c.c2, c.p3);
    const FixedPoint m012 = halve(m01, m12), m123 = halve(m12, m23), mid = halve(m012, m123);
    // Starting at the tolerance makes the root pass the split test unmeasured, so it splits
    // whenever depth is above 1.
    int64_t d = tolerance;
    if (level > 0) {
        FixedPoint unit, to_mid;
        fixed_point_difference(unit, c.p3, c.p0);
        // Crossing the unit chord with the vector to the midpoint gives the midpoint's distance
        // from the chord's line. The rounding of the unit vector is part of the measure, so a more
        // exact formula here could split differently.
        unit.Normalize();
        fixed_point_difference(to_mid, mid, c.p0);
        d = std::abs(int64_t(fixed_point_cross(unit, to_mid)));
    }
    // A distance equal to the tolerance still splits. At tolerance 0 every piece passes, and depth
    // alone ends the recursion.
    if (d >= tolerance && level + 1 < depth) {
        // The half nearer p0 goes first, which keeps the output in curve order.
        subdivide(out, {c.p0, m01, m012, mid}, level + 1, depth, tolerance);
        subdivide(out, {mid, m123, m23, c.p3}, level + 1, depth, tolerance);
    } else {
        out.push_back(mid);
        out.push_back(c.p3);
    }
}

std::vector<FixedPoint> reference(const Cubic& c, int depth, int32_t tolerance) {
    std::vector<FixedPoint> out{c.p0};
    subdivide(out, c, 0, depth, tolerance);
    return out;
}

Cubic random_cubic(std::mt19937& rng, double span) {
    std::uniform_real_distribution<double> at(-span, span);
    return {px(at(rng), at(rng)), px(at(rng), at(rng)), px(at(rng), at(rng)), px(at(rng), at(rng))};
}

// Each output point is a midpoint of de Casteljau's construction, off the exact curve only by the
// halvings' truncation: a few 1/65536 of a pixel per level.
constexpr double kOnCurve = 64.0 / kOne;

// ---- Tests -----------------------------------------------------------------------------------------

TEST(BezierFlattener, RandomCubicsAgainstTheExactCurve) {
    std::mt19937 rng(9);
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    struct Case {
        double span;
        int32_t tolerance;
    };
    for (const Case& c :
         {Case{20, kQuarterPixel}, Case{200, kQuarterPixel}, Case{2000, kOne}, Case{5, 0x800}}) {
        for (int trial = 0; trial < 25; ++trial) {
            SCOPED_TRACE(testing::Message()
                         << "span " << c.span << ", tolerance " << c.tolerance << ", trial " << trial);
            const Cubic cubic = random_cubic(rng, c.span);
            const std::vector<FixedPoint> got = flatten(f, cubic, c.tolerance);
            // At depth 9 the root splits into at least 2 leaves and at most 2^8 = 256. Each leaf
            // adds 2 points to the starting one, hence 5 and 513.
            ASSERT_GE(got.size(), 5u);
            ASSERT_LE(got.size(), 513u);
            EXPECT_EQ(got.front(), cubic.p0);
            EXPECT_EQ(got.back(), cubic.p3);
            EXPECT_EQ(got, reference(cubic, 9, c.tolerance));
            for (const FixedPoint& p : got)
                ASSERT_LE(distance_to_curve(cubic, to_pixels(p)), kOnCurve);
        }
    }
}

TEST(BezierFlattener, PointsNearTheEndsOfTheRangeHalveWithoutWrapping) {
    // Sums of two such values leave 32 bits; every midpoint must still be the halved 64-bit sum.
    std::mt19937 rng(10);
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    for (int trial = 0; trial < 25; ++trial) {
        // 32000 pixels is 2097152000 units, which fits in 32 bits, but two of them add up to
        // 4194304000, which does not.
        const Cubic cubic = random_cubic(rng, 32000);
        EXPECT_EQ(flatten(f, cubic, kOne), reference(cubic, 9, kOne)) << "trial " << trial;
    }
}

TEST(BezierFlattener, PiecesNearTheToleranceSplitAsTheRoundedMeasureHasThem) {
    // Shallow arches in many directions, their height stepped a unit at a time around the heights where
    // the pieces of the first and second level measure the tolerance, on short and on long chords: the
    // split follows the measure by the rounded unit vector to the last unit.
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    struct Case {
        double chord;
        int32_t tolerance;
    };
    for (const Case& c : {Case{3, kQuarterPixel}, Case{40, kQuarterPixel}, Case{900, kOne}, Case{30000, kOne}}) {
        for (int turn = 0; turn < 24; ++turn) {
            // Steps of 0.2718 radian take 24 directions almost once round, and none after the
            // first falls on an axis.
            const double a = turn * 0.2718, ux = std::cos(a), uy = std::sin(a);
            const double x0 = -ux * c.chord / 2, y0 = -uy * c.chord / 2;
            // With both controls at height h, the arch rises 3h/4. Each split quarters the bulge,
            // to 3h/16 and then 3h/64 before the tilt of the smaller chords counts; these equal
            // the tolerance at h = 16/3 and 64/3 of it.
            for (double level_height : {16.0 / 3, 64.0 / 3}) {
                const double centre = level_height * c.tolerance;
                for (int step = -40; step <= 40; ++step) {
                    const double h = (centre + step) / kOne;
                    SCOPED_TRACE(testing::Message() << "chord " << c.chord << ", turn " << turn << ", height " << h);
                    // The controls sit at the thirds of the chord, moved by h along its
                    // perpendicular (-uy, ux).
                    const Cubic arch{px(x0, y0), px(x0 + ux * c.chord / 3 - uy * h, y0 + uy * c.chord / 3 + ux * h),
                                     px(x0 + ux * c.chord * 2 / 3 - uy * h, y0 + uy * c.chord * 2 / 3 + ux * h),
                                     px(-x0, -y0)};
                    ASSERT_EQ(flatten(f, arch, c.tolerance), reference(arch, 9, c.tolerance));
                }
            }
        }
    }
}

TEST(BezierFlattener, ArcsStayWithinTheTolerance) {
    // Quarter circles: without an inflection, a piece whose midpoint is flat is flat all along.
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    // The usual control distance, 4/3 * (sqrt(2) - 1) of the radius, for a quarter circle as one
    // cubic.
    constexpr double kappa = 0.5522847498;
    for (double r : {3.0, 30.0, 300.0}) {
        for (int32_t tolerance : {kQuarterPixel, kOne / 16, kOne}) {
            SCOPED_TRACE(testing::Message() << "radius " << r << ", tolerance " << tolerance);
            const Cubic arc{px(r, 0), px(r, r * kappa), px(r * kappa, r), px(0, r)};
            const std::vector<FixedPoint> got = flatten(f, arc, tolerance);
            // Depth must not be what stops the splitting here. The largest arc bows about 88
            // pixels from its chord, and 88 / 4^6 = 0.02 is already below the finest tolerance of
            // 1/16 at level 6, while depth 9 reaches level 8.
            EXPECT_LE(curve_to_polyline(arc, got), tolerance / double(kOne));
        }
    }
}

TEST(BezierFlattener, ChordsGiveTheirEndsAlone) {
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    const FixedPoint a = px(1, 2), b = px(30, -7);
    struct Case {
        const char* name;
        Cubic cubic;
    };
    const Case cases[] = {
        {"controls on their own ends", {a, a, b, b}},
        {"both controls at the start", {a, a, a, b}},
        {"both controls at the end", {a, b, b, b}},
        {"every point the same", {a, a, a, a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not compared with reference(), which splits the root regardless and would give at least
        // 5 points. Even four equal points must yield both ends.
        EXPECT_EQ(flatten(f, c.cubic, kQuarterPixel), (std::vector<FixedPoint>{c.cubic.p0, c.cubic.p3}));
    }
}

TEST(BezierFlattener, ControlsMeetingMidChordSplitOnTheChord) {
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    // The curve is flat, yet its controls are on neither end, so it is not reduced to two points
    // like the chords above.
    const Cubic straight{px(0, 5), px(50, 5), px(50, 5), px(100, 5)};
    const std::vector<FixedPoint> got = flatten(f, straight, kQuarterPixel);
    EXPECT_GE(got.size(), 5u);
    for (const FixedPoint& p : got)
        EXPECT_EQ(p.v, 5 * kOne);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const FixedPoint& p, const FixedPoint& q) { return p.h < q.h; }));
}

TEST(BezierFlattener, DepthLimitsTheSplitting) {
    // A large half-circle-like curve: at tolerance 0, or too big for its depth, every leaf is at the
    // deepest level.
    const Cubic semi{px(0, 0), px(0, 30000), px(25000, 30000), px(25000, 0)};
    struct Case {
        int16_t depth;
        int32_t tolerance;
        size_t points;
    };
    // When every piece splits, depth n gives 2^(n-1) leaves and 2^n + 1 points: 3 at depth 1,
    // 16385 at depth 14.
    for (const Case& c : {Case{1, 0, 3}, Case{2, 0, 5}, Case{3, 0, 9}, Case{9, 0, 513},
                          Case{9, kQuarterPixel, 513}, Case{14, 0, 16385}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", tolerance " << c.tolerance);
        CBezierFlattener f;
        ASSERT_TRUE(f.SetDepth(c.depth));
        const std::vector<FixedPoint> got = flatten(f, semi, c.tolerance);
        EXPECT_EQ(got.size(), c.points);
        for (const FixedPoint& p : got)
            ASSERT_LE(distance_to_curve(semi, to_pixels(p)), kOnCurve);
    }
}

TEST(BezierFlattener, LoopBackToItsStart) {
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    // Start and end coincide, so the whole curve has no chord direction to measure against. The
    // unmeasured first split moves the joint to (32.5, 13.75), which gives both halves a real
    // chord.
    const Cubic loop{px(10, 10), px(40, 0), px(40, 30), px(10, 10)};
    const std::vector<FixedPoint> got = flatten(f, loop, kQuarterPixel);
    EXPECT_GE(got.size(), 5u);
    EXPECT_EQ(got, reference(loop, 9, kQuarterPixel));
    for (const FixedPoint& p : got)
        ASSERT_LE(distance_to_curve(loop, to_pixels(p)), kOnCurve);
}

TEST(BezierFlattener, WithoutBuffersNothingIsFlattened) {
    CBezierFlattener f;
    int16_t count = 0;
    FixedPoint* points = nullptr;
    f.GetPoints(count, points);
    // -1 is the count before any Flatten; a Flatten without buffers turns it into 0, as checked
    // below.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(f.depth, -1);
    const Cubic c{px(0, 0), px(1, 5), px(4, 5), px(5, 0)};
    EXPECT_TRUE(flatten(f, c, kQuarterPixel).empty());
    f.GetPoints(count, points);
    EXPECT_EQ(count, 0);
    // Depth 15 could need 2^15 + 1 = 32769 points, more than the int16_t count can hold.
    for (int16_t bad : {int16_t(0), int16_t(-1), int16_t(15)})
        EXPECT_FALSE(f.SetDepth(bad)) << bad;
}

TEST(BezierFlattener, RefusedBuffersLeaveNone) {
    const Cubic c{px(0, 0), px(1, 5), px(4, 5), px(5, 0)};
    // Refuses the first request, then the second. In the second case one buffer has already been
    // granted, and it must not remain either.
    for (int32_t refused : {1, 2}) {
        SCOPED_TRACE(refused);
        CBezierFlattener f;
        set_memory_fail_countdown(refused);
        EXPECT_FALSE(f.SetDepth(9));
        set_memory_fail_countdown(0);
        EXPECT_EQ(f.points, nullptr);
        EXPECT_EQ(f.stack, nullptr);
        EXPECT_EQ(f.depth, -1);
        EXPECT_TRUE(flatten(f, c, kQuarterPixel).empty());
        // A later attempt may succeed.
        ASSERT_TRUE(f.SetDepth(9));
        EXPECT_GE(flatten(f, c, kQuarterPixel).size(), 5u);
    }
}

TEST(BezierFlattener, SameDepthKeepsItsBuffers) {
    CBezierFlattener f;
    ASSERT_TRUE(f.SetDepth(9));
    FixedPoint* before = f.points;
    set_memory_fail_countdown(1);
    EXPECT_TRUE(f.SetDepth(9)); // nothing asked of the layer
    // The countdown was never used up, so it has to be cleared or the SetDepth(4) below would meet
    // the refusal.
    set_memory_fail_countdown(0);
    EXPECT_EQ(f.points, before);
    ASSERT_TRUE(f.SetDepth(4));
    EXPECT_EQ(f.depth, 4);
}

TEST(BezierFlattener, KitFlattenerIsMadeOnceWithDepthNine) {
    CBezierFlattener& first = kit_flattener();
    EXPECT_EQ(&first, &kit_flattener());
    EXPECT_EQ(first.depth, 9);
    EXPECT_NE(&first, bezier_flattener); // the palettes' own is another instance
}

} // namespace
