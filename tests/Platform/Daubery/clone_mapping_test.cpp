// Clone mapping: every clone type against a reference transform, degenerate points, tiling, the
// normal clone's offset fixed by a stroke, clone location variability and the clone source reads.
#include "Platform/Daubery/clone_mapping.h"

#include <cmath>
#include <functional>

#include "Platform/Daubery/stroke_random.h"
#include "stroke_test_fixture.h"

namespace {

using Map = std::function<void(double, double, double*, double*)>;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Destination points of a quadrilateral around the clone, corners in order around it.
const double kDest[4][2] = {{100, 50}, {220, 70}, {230, 190}, {90, 160}};
// One corner of the quadrilateral, four points inside it and one far outside, so a map that is
// right only at the control points or only within the shape still fails.
const double kProbes[][2] = {{100, 50}, {150, 100}, {200, 180}, {120, 150}, {160, 75}, {300, -20}};

// The six numbers are a 2x3 matrix in row order with the shift last in each row. It takes a
// destination point to its source, so {1, 0, -40, 0, 1, 25} sends (100, 50) to (60, 75).
void affine(const double m[6], double x, double y, double* sx, double* sy) {
    *sx = m[0] * x + m[1] * y + m[2];
    *sy = m[3] * x + m[4] * y + m[5];
}

// The corners run round the shape, so (u, v) = (1, 1) gives q[2] and (0, 1) gives q[3]. Swapping
// those two weights would cross the edges.
void bilinear(const double q[4][2], double u, double v, double* x, double* y) {
    *x = (1 - u) * (1 - v) * q[0][0] + u * (1 - v) * q[1][0] + u * v * q[2][0] + (1 - u) * v * q[3][0];
    *y = (1 - u) * (1 - v) * q[0][1] + u * (1 - v) * q[1][1] + u * v * q[2][1] + (1 - u) * v * q[3][1];
}

// The reference runs from destination to source, the same direction as apply_clone_mapping, so the
// two results compare directly.
struct TypeCase {
    int type;
    Map reference;
    int pairs;
};

// The matrices are static because the returned functions keep only a pointer to them. As plain
// locals they would be gone by the time a test calls the reference.
std::vector<TypeCase> reference_cases() {
    static const double offset[6] = {1, 0, -40, 0, 1, 25};
    static const double rot_scale[6] = {1.5 * std::cos(30 * kDeg), -1.5 * std::sin(30 * kDeg), 12,
                                        1.5 * std::sin(30 * kDeg), 1.5 * std::cos(30 * kDeg),  -8};
    static const double scale[6] = {0.75, 0, 30, 0, 0.75, 10};
    static const double rotate[6] = {std::cos(-40 * kDeg), -std::sin(-40 * kDeg), 5,
                                     std::sin(-40 * kDeg), std::cos(-40 * kDeg),  60};
    // A reflection about the x axis, then a turn of 25 degrees.
    static const double mirror[6] = {std::cos(25 * kDeg), std::sin(25 * kDeg),  3,
                                     std::sin(25 * kDeg), -std::cos(25 * kDeg), 200};
    // The two columns differ in length and are not perpendicular, so no mix of turning, even
    // scaling and mirroring reproduces this map; it takes three pairs to fix it.
    static const double shear[6] = {1.2, 0.4, -20, -0.3, 0.9, 15};
    auto from = [](const double* m) {
        return Map([m](double x, double y, double* sx, double* sy) { affine(m, x, y, sx, sy); });
    };
    return {
        {clone_no_offset_0, [](double x, double y, double* sx, double* sy) { *sx = x, *sy = y; }, 0},
        {clone_normal_1, from(offset), 1},
        {clone_rotate_scale_2, from(rot_scale), 2},
        {clone_scale_2, from(scale), 2},
        {clone_rotate_2, from(rotate), 2},
        {clone_rotate_mirror_2, from(mirror), 2},
        {clone_rotate_scale_shear_3, from(shear), 3},
    };
}

} // namespace

TEST(CloneMapping, PairsByType) {
    // Indexed by type number. Types 9 and 10, and the negative type tested after the loop, need no
    // point pairs.
    const int expected[] = {0, 1, 2, 2, 2, 2, 3, 4, 4, 0, 0};
    for (int t = 0; t <= 10; ++t)
        EXPECT_EQ(clone_pairs_for_type(t), expected[t]) << t;
    EXPECT_EQ(clone_pairs_for_type(-1), 0);
}

TEST(CloneMapping, EachTwoAndThreePointTypeReproducesItsTransform) {
    for (const TypeCase& c : reference_cases()) {
        // All four pairs are filled for every type. They all obey the same reference, so the
        // expected result is the same however many of them the type reads.
        double src[4][2] = {}, dst[4][2] = {};
        for (int i = 0; i < 4; ++i) {
            dst[i][0] = kDest[i][0], dst[i][1] = kDest[i][1];
            c.reference(dst[i][0], dst[i][1], &src[i][0], &src[i][1]);
        }
        CloneMapping m = build_clone_mapping(c.type, src, dst, false);
        for (const auto& p : kProbes) {
            double ex, ey, sx, sy;
            c.reference(p[0], p[1], &ex, &ey);
            apply_clone_mapping(m, p[0], p[1], &sx, &sy);
            EXPECT_NEAR(sx, ex, 1e-6) << "type " << c.type << " at " << p[0] << "," << p[1];
            EXPECT_NEAR(sy, ey, 1e-6) << "type " << c.type << " at " << p[0] << "," << p[1];
        }
    }
}

// Each type meets a pair that asks for more than it can do. It must keep the part it supports,
// ignore the rest, and still take the first destination point as its anchor.
TEST(CloneMapping, RestrictedTypesDropWhatTheyDoNotDo) {
    // The source pair is turned by 90 degrees and twice as long as the destination pair.
    double dst[4][2] = {{0, 0}, {10, 0}}, src[4][2] = {{50, 50}, {50, 70}};
    // The destination vector is (10, 0) and the source vector (0, 20). Turn and scale together
    // give (50, 70), the doubled length without the turn gives (70, 50), and the turn without the
    // scale gives (50, 60).
    struct Case {
        int type;
        double x, y; // where destination (10, 0) lands
    } cases[] = {{clone_rotate_scale_2, 50, 70}, {clone_scale_2, 70, 50}, {clone_rotate_2, 50, 60}};
    for (const Case& c : cases) {
        CloneMapping m = build_clone_mapping(c.type, src, dst, false);
        double sx, sy;
        apply_clone_mapping(m, 10, 0, &sx, &sy);
        EXPECT_NEAR(sx, c.x, 1e-9) << c.type;
        EXPECT_NEAR(sy, c.y, 1e-9) << c.type;
    }
}

TEST(CloneMapping, FourPointTypesMapTheQuadrilateral) {
    const double src[4][2] = {{10, 10}, {60, 5}, {70, 80}, {0, 50}};
    // Bilinear: the same (u, v) in both quadrilaterals.
    CloneMapping b = build_clone_mapping(clone_bilinear_4, src, kDest, false);
    // The values 0 and 1 put points on the corners and edges, the others inside. For u = 0.5 and v
    // = 0, destination (160, 60) must come back as source (35, 7.5).
    for (double u : {0.0, 0.3, 0.5, 1.0})
        for (double v : {0.0, 0.25, 0.9}) {
            double dx, dy, ex, ey, sx, sy;
            bilinear(kDest, u, v, &dx, &dy);
            bilinear(src, u, v, &ex, &ey);
            apply_clone_mapping(b, dx, dy, &sx, &sy);
            EXPECT_NEAR(sx, ex, 1e-6) << u << " " << v;
            EXPECT_NEAR(sy, ey, 1e-6) << u << " " << v;
        }
    // Perspective: a reference projective map takes the destination points to the source.
    const double h[9] = {0.8, 0.1, 15, -0.2, 1.1, 30, 0.0008, -0.0005, 1};
    auto project = [&](double x, double y, double* ox, double* oy) {
        double w = h[6] * x + h[7] * y + h[8];
        *ox = (h[0] * x + h[1] * y + h[2]) / w;
        *oy = (h[3] * x + h[4] * y + h[5]) / w;
    };
    double psrc[4][2];
    // Four pairs with no three points in line fix a projective map completely, so the built one
    // has to agree with the reference at every probe and not just at the corners.
    for (int i = 0; i < 4; ++i)
        project(kDest[i][0], kDest[i][1], &psrc[i][0], &psrc[i][1]);
    CloneMapping p = build_clone_mapping(clone_perspective_4, psrc, kDest, false);
    for (const auto& q : kProbes) {
        double ex, ey, sx, sy;
        project(q[0], q[1], &ex, &ey);
        apply_clone_mapping(p, q[0], q[1], &sx, &sy);
        EXPECT_NEAR(sx, ex, 1e-6) << q[0] << "," << q[1];
        EXPECT_NEAR(sy, ey, 1e-6) << q[0] << "," << q[1];
    }
}

TEST(CloneMapping, TilingRepeatsTheQuadrilateral) {
    const double square[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const double src[4][2] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    for (int type : {int(clone_bilinear_4), int(clone_perspective_4)}) {
        CloneMapping tiled = build_clone_mapping(type, src, square, true);
        CloneMapping plain = build_clone_mapping(type, src, square, false);
        double ax, ay, bx, by;
        // The tile is 100 on a side, so (130, 260) wraps to (30, 60) and both calls must read the
        // same source point. Untiled, the half-size map simply continues to (65, 130).
        apply_clone_mapping(tiled, 130, 260, &ax, &ay);
        apply_clone_mapping(tiled, 30, 60, &bx, &by);
        EXPECT_NEAR(ax, bx, 1e-6) << type;
        EXPECT_NEAR(ay, by, 1e-6) << type;
        apply_clone_mapping(plain, 130, 260, &ax, &ay);
        EXPECT_NEAR(ax, 65, 1e-6) << "without tiling the map runs on beyond the quadrilateral";
        EXPECT_NEAR(ay, 130, 1e-6);
    }
}

TEST(CloneMapping, DegeneratePointsFallBackToTheFirstOffset) {
    const double same[4][2] = {{10, 10}, {10, 10}, {10, 10}, {10, 10}};
    const double line[4][2] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    // The edges from corner 0 to 1 and from 2 to 3 meet at (50, 50). No three corners are in line,
    // so the crossing itself has to be what triggers the fallback.
    const double bow[4][2] = {{0, 0}, {100, 100}, {100, 0}, {0, 100}}; // crossed edges
    const double src[4][2] = {{50, 40}, {60, 45}, {70, 90}, {20, 80}};
    struct Case {
        int type;
        const double (*dst)[2];
    } cases[] = {{clone_rotate_scale_2, same},
                 {clone_scale_2, same},
                 {clone_rotate_2, same},
                 {clone_rotate_mirror_2, same},
                 {clone_rotate_scale_shear_3, line},
                 {clone_bilinear_4, line},
                 {clone_bilinear_4, bow},
                 {clone_perspective_4, same},
                 {clone_perspective_4, bow}};
    for (const Case& c : cases) {
        // Tiling is requested as well, and the result must still be the plain offset.
        CloneMapping m = build_clone_mapping(c.type, src, c.dst, true);
        double sx, sy;
        // The probe lies (3, 4) from the first destination point, so a pure shift lands at (50 +
        // 3, 40 + 4) in every case, whichever destination set is used.
        apply_clone_mapping(m, c.dst[0][0] + 3, c.dst[0][1] + 4, &sx, &sy);
        EXPECT_NEAR(sx, 53, 1e-9) << c.type;
        EXPECT_NEAR(sy, 44, 1e-9) << c.type;
    }
}

TEST_F(StrokeWorld, TheFirstStrokeAfterASourcePointFixesTheNormalOffset) {
    variant.clone_type = clone_normal_1;
    source_points[0][0] = 120, source_points[0][1] = 30;
    source_x[0] = 120, source_y[0] = 30;
    dest_left = 1;
    clone_source.fill(100, 400, 0x000000);
    clone_ptr = clone_source.as_picture();
    // Stroke point (20, 10) becomes document point (25, 17), which makes the offset 120 - 25 = 95
    // across and 30 - 17 = 13 down.
    target.origin_h = 5, target.origin_v = 7; // a layer: its origin takes points to the document
    refigure_clone_mapping();
    stroke({point(70, 70)});
    EXPECT_EQ(dest_left, 1) << "a brush that does not clone leaves the destination to the next clone stroke";
    variant.pen_type = pen_clone_opacity;
    stroke({point(20, 10), point(40, 10)});
    EXPECT_EQ(dest_left, 0);
    EXPECT_EQ(dest_points[0][0], 25.0);
    EXPECT_EQ(dest_points[0][1], 17.0);
    EXPECT_EQ(dest_x[0], 25);
    EXPECT_EQ(dest_y[0], 17);
    EXPECT_EQ(offset_h, 95);
    EXPECT_EQ(offset_v, 13);
    float sx, sy;
    // Takes layer coordinates, so the origin is added before the offset: 20.5 + 5 + 95 = 120.5 and
    // 10.5 + 7 + 13 = 30.5.
    ASSERT_TRUE(clone_source_position(20.5f, 10.5f, &sx, &sy));
    EXPECT_FLOAT_EQ(sx, 120.5f);
    EXPECT_FLOAT_EQ(sy, 30.5f);

    // The next stroke keeps the offset wherever it starts.
    stroke({point(60, 60)});
    EXPECT_EQ(dest_points[0][0], 25.0);
    int16_t x = 100, y = 50;
    // Works in place on document coordinates: only the offset is added, not the layer origin, so
    // 100 becomes 195 and 50 becomes 63.
    map_clone_point(&x, &y);
    EXPECT_EQ(x, 195);
    EXPECT_EQ(y, 63);

    clone_ptr = nullptr;
    EXPECT_FALSE(clone_source_position(1, 1, &sx, &sy)) << "no clone source";
}

TEST_F(StrokeWorld, ClonedColourComesFromTheMappedSource) {
    clone_source.fill(100, 400, 0);
    // Each pixel holds its own column number, so a dab's colour tells which source column it was
    // read from.
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y)
            clone_source.pixels[size_t(y) * 400 + x] = uint32_t(x);
    clone_ptr = clone_source.as_picture();
    variant.clone_sample = 1;
    variant.clone_type = clone_normal_1;
    source_points[0][0] = 110, source_points[0][1] = 20;
    dest_points[0][0] = 10, dest_points[0][1] = 20;
    // The mapping is worked out from the points and clone type, so this call has to follow their
    // assignment. Here the offset is 100 across and 0 down, and the dab at x = 10 must carry
    // colour 110.
    refigure_clone_mapping();
    line(10, 20, 60, 20, 5);
    ASSERT_EQ(dabs.size(), 11u);
    for (const DabInstance& d : dabs)
        EXPECT_EQ(d.colour, uint32_t(d.x + 100)) << d.x;
}

TEST_F(StrokeWorld, CloneLocationVariesByAmountAndInterval) {
    clone_source.fill(100, 400, 0);
    clone_ptr = clone_source.as_picture();
    refigure_clone_mapping();
    StrokeRandom rng;
    float sx, sy;

    variant.clone_jitter_amount = 0;
    clone_jitter_reset();
    clone_jitter_update(rng, 0, 50, 50);
    ASSERT_TRUE(clone_source_position(50, 50, &sx, &sy));
    EXPECT_EQ(sx, 50.0f);

    variant.clone_jitter_amount = 5;
    variant.clone_jitter_time_threshold = 0;
    float first_x = 0;
    bool varied = false;
    for (int i = 0; i < 50; ++i) {
        clone_jitter_update(rng, i, 50, 50);
        clone_source_position(50, 50, &sx, &sy);
        // The draw must stay within a circle of the jitter amount, not a square; the extra 1e-4
        // allows for float rounding.
        EXPECT_LE(std::hypot(sx - 50.0f, sy - 50.0f), 5.0f + 1e-4f);
        if (i == 0) first_x = sx;
        varied |= sx != first_x;
    }
    EXPECT_TRUE(varied) << "an interval of 0 redraws at every dab";

    variant.clone_jitter_time_threshold = 10;
    clone_jitter_reset();
    clone_jitter_update(rng, 100, 50, 50);
    clone_source_position(50, 50, &first_x, &sy);
    // The position drawn at tick 100 must hold through tick 109, as fewer than 10 ticks have
    // passed.
    for (int t = 101; t < 110; ++t) {
        clone_jitter_update(rng, t, 50, 50);
        clone_source_position(50, 50, &sx, &sy);
        EXPECT_EQ(sx, first_x) << "kept within the interval, tick " << t;
    }

    // The random lookup draws the source position anywhere in the clone source.
    variant.behavior_flags = behavior_random_clone_lookup;
    variant.clone_jitter_time_threshold = 0;
    // The jitter amount is still 5, which could not carry the position from 50 to beyond 350.
    // Reaching both ends of the 400 columns shows that the lookup ignores the dab's own place.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200; ++i) {
        clone_jitter_update(rng, i, 50, 50);
        clone_source_position(50, 50, &sx, &sy);
        ASSERT_TRUE(sx >= 0 && sx < 400 && sy >= 0 && sy < 100) << sx << "," << sy;
        lo = std::min(lo, sx), hi = std::max(hi, sx);
    }
    EXPECT_LT(lo, 50.0f);
    EXPECT_GT(hi, 350.0f);
}

TEST_F(StrokeWorld, CloneRowsAreFilledWholly) {
    uint32_t row[8];
    // A filler value that no expected result contains, so a pixel left unwritten shows up.
    std::fill(row, row + 8, 0xDEADBEEF);
    clone_get(10, 0, 8, row);
    for (uint32_t px : row)
        EXPECT_EQ(px, 0u) << "no clone source: every pixel still written";

    clone_source.fill(50, 50, 0);
    // Only row 12 is non-zero, so reading any other row gives 0 and fails.
    for (int x = 0; x < 50; ++x)
        clone_source.pixels[size_t(12) * 50 + x] = 0x100 + uint32_t(x);
    clone_ptr = clone_source.as_picture();
    variant.clone_type = clone_normal_1;
    source_points[0][0] = 3, source_points[0][1] = 12;
    dest_points[0][0] = 0, dest_points[0][1] = 10;
    refigure_clone_mapping();
    // The arguments are row, first column and count. The offset is 3 across and 2 down, so row 10
    // from column 0 reads source row 12 from column 3, and the first pixel is 0x103.
    clone_get(10, 0, 8, row);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row[i], 0x100u + uint32_t(i + 3));
    // Point takes the row first: row 10, column 4 maps to row 12, column 7, hence 0x107.
    EXPECT_EQ(clone_get_lum(Point{10, 4}), 0x107u);
}
