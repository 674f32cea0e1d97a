// FixedMatrix against exact long-double references (ties to even) over seeded matrices and points, the
// worked values of its rounding, and its parameter records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "Base/long_rect.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/transform_params.h"
#include "fixed_reference.h"
#include "support/long_rect_check.h"

namespace {

// Checks the 16.16 matrix in two ways: worked cases with results set out by hand, and seeded loops
// that run an operation on a copy and compare it with a value built from the reference functions.
// Forward mapping, Concat and ScaleAbout must agree bit for bit, wrapped overflow included, while
// inverses may differ by a few units. The later tests turn transform parameters into a matrix and
// back. Each test builds its own matrices and, where it needs one, its own generator with a fixed
// seed, so tests share no state and run in any order.
constexpr Fixed kOne = 0x10000;

// Prints the raw 16.16 integers in the argument order of matrix(), so the values in a failure
// message can be copied straight into a new worked case.
std::string text(const FixedMatrix& m) {
    return "[" + std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.c) + " " +
           std::to_string(m.d) + " " + std::to_string(m.tx) + " " + std::to_string(m.ty) + "]";
}

bool same(const FixedMatrix& m, const FixedMatrix& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

// The argument order follows the mapping h' = a h + c v + tx, v' = b h + d v + ty. So b carries h
// into v' and c carries v into h'; swapping them transposes the matrix and turns rotations the
// other way.
FixedMatrix matrix(Fixed a, Fixed b, Fixed c, Fixed d, Fixed tx, Fixed ty) {
    FixedMatrix m{};
    m.Set(a, b, c, d, tx, ty);
    return m;
}

// Six operands; one matrix in four scales or translates only, for the shortcuts.
FixedMatrix random_matrix(Operands& o, int i) {
    FixedMatrix m = matrix(o.next(), o.next(), o.next(), o.next(), o.next(), o.next());
    // Indices 1, 5, 9 and so on keep their random a, d and translation but lose the cross terms,
    // which leaves a scale with a move.
    if (i % 4 == 1) m.b = m.c = 0;
    // Indices 3, 11, 19 and so on become a pure translation. The comma operators put all four
    // assignments under the one condition.
    if (i % 8 == 3) m.a = m.d = kOne, m.b = m.c = 0;
    return m;
}

TEST(FixedMatrix, IdentityAndTranslationAreExact) {
    FixedMatrix m{};
    m.SetIdentity();
    EXPECT_TRUE(same(m, matrix(kOne, 0, 0, kOne, 0, 0)));
    Operands o(1);
    // Multiplying by 1.0 and rounding back must lose nothing even for coordinates near the ends of
    // the 32-bit range, hence the exact comparison on random points.
    for (int i = 0; i < 1000; ++i) {
        const FixedPoint p{o.next(), o.next()};
        FixedPoint q = p;
        m.TransformPoint(q);
        ASSERT_EQ(q, p);
    }
    // Translations accumulate by plain addition: 3 + 0x10000 gives 0x10003 and -5 + 1 gives -4.
    m.Translate(FixedPoint{3, -5});
    m.Translate(FixedPoint{0x10000, 1});
    EXPECT_TRUE(same(m, matrix(kOne, 0, 0, kOne, 0x10003, -4))) << text(m);
    FixedPoint p{1, INT32_MAX}, out{};
    // Scaling INT32_MAX by 1.0 needs a product wider than 32 bits; the expected INT32_MAX - 4
    // shows that no high bits are lost before the translation is added.
    m.TransformPoint(p, out);
    EXPECT_EQ(out, (FixedPoint{0x10004, INT32_MAX - 4}));
    EXPECT_EQ(p, (FixedPoint{1, INT32_MAX})); // the second form leaves the point alone
    Fixed a, b, c, d, tx, ty;
    m.Get(a, b, c, d, tx, ty);
    EXPECT_TRUE(same(matrix(a, b, c, d, tx, ty), m));
}

TEST(FixedMatrix, ScalingRoundsEachCoordinateOnce) {
    // Scales of 1.5 and 0.5 put small odd coordinates exactly on ties, which go to the even
    // neighbour: h of 1, 3 and 5 gives 1.5, 4.5 and 7.5, rounded to 2, 4 and 8, and v gives 0.5,
    // 1.5 and 2.5, rounded to 0, 2 and 2. Negative inputs mirror this, which rounding halves up
    // would not do.
    const FixedMatrix m = matrix(0x18000, 0, 0, 0x8000, 10, -10);
    const struct {
        Fixed h, v, h_out, v_out;
    } cases[] = {{1, 1, 2 + 10, 0 - 10}, {3, 3, 4 + 10, 2 - 10},     {5, 5, 8 + 10, 2 - 10},
                 {-1, -1, -2 + 10, -10}, {-3, -3, -4 + 10, -2 - 10}, {kOne, kOne, 0x18000 + 10, 0x8000 - 10}};
    for (const auto& c : cases) {
        FixedPoint p{c.h, c.v};
        m.TransformPoint(p);
        EXPECT_EQ(p, (FixedPoint{c.h_out, c.v_out})) << c.h << ", " << c.v;
    }
}

TEST(FixedMatrix, GeneralMappingRoundsTheSumOnce) {
    // a h = 0.5 and c v = 0.5 (in units of 1/65536): rounded together 1, separately 0 + 0.
    FixedMatrix m = matrix(0x8000, 0, 0x8000, kOne, 0, 0);
    FixedPoint p{1, 1};
    m.TransformPoint(p);
    EXPECT_EQ(p.h, 1);
    p = FixedPoint{1, 1};
    m.TransformVector(p);
    EXPECT_EQ(p.h, 0);
}

TEST(FixedMatrix, PointsAndVectorsMatchTheReference) {
    Operands o(2024);
    for (int i = 0; i < 50000; ++i) {
        const FixedMatrix m = random_matrix(o, i);
        const FixedPoint p{o.next(), o.next()};
        FixedPoint got = p;
        m.TransformPoint(got);
        // For a point the two products are added at full width and rounded together, then the
        // translation is added modulo 2^32. Many random operands overflow, so the wrapped value is
        // part of the result being checked.
        ASSERT_EQ(got.h, wrapped_sum(reference_product_sum(m.a, p.h, m.c, p.v), m.tx)) << text(m);
        ASSERT_EQ(got.v, wrapped_sum(reference_product_sum(m.b, p.h, m.d, p.v), m.ty)) << text(m);
        got = p;
        m.TransformVector(got);
        // A vector ignores the translation and rounds its two products separately. Sharing the
        // point's single rounding here would change results by a unit wherever the two discarded
        // fractions add up differently.
        ASSERT_EQ(got.h, wrapped_sum(reference_product(m.a, p.h), reference_product(m.c, p.v))) << text(m);
        ASSERT_EQ(got.v, wrapped_sum(reference_product(m.b, p.h), reference_product(m.d, p.v))) << text(m);
    }
}

TEST(FixedMatrix, ConcatMatchesTheReference) {
    Operands o(77);
    for (int i = 0; i < 30000; ++i) {
        // The offset of one in the index means a simplified matrix meets one with six random
        // values: m is simplified at odd indices other than 7, 15 and so on, n at the even indices
        // just before those.
        const FixedMatrix m = random_matrix(o, i), n = random_matrix(o, i + 1);
        FixedMatrix got = m;
        got.Concat(n);
        // The linear part is the product m n, with each of its products rounded before the sum.
        // The translation is n's translation mapped by m's linear part plus m's own. Sums wrap
        // modulo 2^32, so the order of the additions cannot change the result.
        const FixedMatrix want = matrix(
            wrapped_sum(reference_product(m.a, n.a), reference_product(m.c, n.b)),
            wrapped_sum(reference_product(m.b, n.a), reference_product(m.d, n.b)),
            wrapped_sum(reference_product(m.a, n.c), reference_product(m.c, n.d)),
            wrapped_sum(reference_product(m.b, n.c), reference_product(m.d, n.d)),
            wrapped_sum(wrapped_sum(reference_product(m.a, n.tx), m.tx), reference_product(m.c, n.ty)),
            wrapped_sum(wrapped_sum(reference_product(m.b, n.tx), m.ty), reference_product(m.d, n.ty)));
        ASSERT_TRUE(same(got, want)) << text(m) << " after " << text(n) << " gave " << text(got);
    }
    // A matrix concatenated with itself.
    FixedMatrix m = matrix(2 * kOne, 0, kOne, 3 * kOne, 5, 7);
    // The argument is the object being changed, so old values must be read before new ones replace
    // them. Storing a = 4 too early would make c come out as 4 * 1 + 1 * 3 = 7 instead of 2 * 1 +
    // 1 * 3 = 5.
    m.Concat(m);
    EXPECT_TRUE(same(m, matrix(4 * kOne, 0, 5 * kOne, 9 * kOne, 2 * 5 + 5 + 7, 7 + 3 * 7))) << text(m);
}

TEST(FixedMatrix, ConcatAppliesTheOtherMatrixFirst) {
    const FixedMatrix scale = matrix(2 * kOne, 0, 0, 3 * kOne, 0, 0);
    const FixedMatrix move = matrix(kOne, 0, 0, kOne, 10 * kOne, 20 * kOne);
    FixedMatrix m = scale;
    m.Concat(move); // move, then scale
    FixedPoint p = FixedPoint::FromInt(1, 1);
    m.TransformPoint(p);
    // Moving first takes (1, 1) to (11, 21) and scaling then gives (22, 63). The opposite order
    // would give (12, 23).
    EXPECT_EQ(p, FixedPoint::FromInt(22, 63));
}

TEST(FixedMatrix, ScaleAboutKeepsThePointFixed) {
    FixedMatrix m{};
    m.SetIdentity();
    const FixedPoint centre = FixedPoint::FromInt(10, 20);
    m.ScaleAbout(2 * kOne, centre);
    // The translation that holds the centre still is (1 - 2) * 10 = -10 across and (1 - 2) * 20 =
    // -20 down, so the centre maps to 2 * 10 - 10 = 10 and 2 * 20 - 20 = 20.
    EXPECT_TRUE(same(m, matrix(2 * kOne, 0, 0, 2 * kOne, -10 * kOne, -20 * kOne))) << text(m);
    FixedPoint p = centre;
    m.TransformPoint(p);
    EXPECT_EQ(p, centre);

    Operands o(9);
    for (int i = 0; i < 30000; ++i) {
        const FixedMatrix before = random_matrix(o, i);
        const Fixed s = o.next();
        const FixedPoint q{o.next(), o.next()};
        FixedMatrix got = before;
        got.ScaleAbout(s, q);
        // Scaling about q after the matrix turns a translation t into s t + (1 - s) q, which
        // equals t + (1 - s)(q - t). The second form has one product and so one rounding. Both
        // differences are taken in long double because either can leave the 32-bit range.
        const long double keep = static_cast<long double>(kOne) - s;
        const FixedMatrix want = matrix(
            reference_product(s, before.a), reference_product(s, before.b), reference_product(s, before.c),
            reference_product(s, before.d),
            wrapped_sum(before.tx, reference_round(keep * (static_cast<long double>(q.h) - before.tx))),
            wrapped_sum(before.ty, reference_round(keep * (static_cast<long double>(q.v) - before.ty))));
        ASSERT_TRUE(same(got, want)) << text(before) << " by " << s << " gave " << text(got);
    }
}

// The real inverse of a matrix in long double, each value rounded once.
FixedMatrix reference_inverse(const FixedMatrix& m) {
    const long double a = m.a / 65536.0L, b = m.b / 65536.0L, c = m.c / 65536.0L, d = m.d / 65536.0L;
    // The determinant must not be zero, since it is divided by here; the caller takes its matrices
    // from invertible_matrix for that reason.
    const long double f = 1.0L / (a * d - b * c);
    const long double na = d * f, nb = -b * f, nc = -c * f, nd = a * f;
    const long double x = m.tx / 65536.0L, y = m.ty / 65536.0L;
    const auto fixed = [](long double v) { return static_cast<Fixed>(std::nearbyint(v * 65536.0L)); };
    // The translation uses the inverse entries before they are rounded. Rounded entries would
    // carry an error of up to half a unit each, multiplied by translations of up to 1024 pixels.
    return matrix(fixed(na), fixed(nb), fixed(nc), fixed(nd), fixed(-(na * x + nc * y)),
                  fixed(-(nb * x + nd * y)));
}

// Matrices of entries up to 2.0 with a determinant of at least 1, translations up to 1024 pixels.
FixedMatrix invertible_matrix(Operands& o) {
    // Draws again until the determinant is large enough. With entries of at most 2.0 this also
    // bounds the entries of the inverse by 2.0, which the tolerances of the inverse test rely on.
    for (;;) {
        const FixedMatrix m = matrix(o.within(2 * kOne), o.within(2 * kOne), o.within(2 * kOne),
                                     o.within(2 * kOne), o.within(1024 * kOne), o.within(1024 * kOne));
        // A product of two 16.16 values has 32 fraction bits, so dividing by 2^32 gives the real
        // determinant.
        const double det = (static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) / 4294967296.0;
        if (std::fabs(det) >= 1.0) return m;
    }
}

TEST(FixedMatrix, InversesMatchTheReference) {
    Operands o(404);
    for (int i = 0; i < 20000; ++i) {
        const FixedMatrix m = invertible_matrix(o);
        const FixedMatrix want = reference_inverse(m);
        FixedMatrix got = m;
        got.Invert();
        // The double and the long double may part on a value within a hair of a half.
        const Fixed gv[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
        const Fixed wv[6] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
        for (int k = 0; k < 6; ++k)
            ASSERT_LE(std::abs(gv[k] - wv[k]), 1) << text(m) << " value " << k;

        // Inverse-mapping the image of a point gives the point back, up to the rounding of the image (half
        // a unit a coordinate, which the inverse, of entries up to 2 over a determinant of at least 1,
        // can make two).
        const FixedPoint p{o.within(1024 * kOne), o.within(1024 * kOne)};
        FixedPoint image = p;
        // A coordinate of the image is at most 2 * 1024 + 2 * 1024 + 1024 = 5120 pixels, well
        // inside 16.16, so no wrapping disturbs the way back.
        m.TransformPoint(image);
        FixedPoint back = image;
        m.InverseTransformPoint(back);
        ASSERT_LE(std::abs(back.h - p.h), 3) << text(m);
        ASSERT_LE(std::abs(back.v - p.v), 3) << text(m);
        // The inverted matrix agrees with it apart from the rounding of its six values.
        FixedPoint via = image;
        got.TransformPoint(via);
        // Rounding leaves each inverse entry up to half a unit off, and that error grows with the
        // coordinate it multiplies. An image at (100, 50) pixels can drift by 75 units from this;
        // the slack there is 2 + 150 = 152.
        const int32_t slack = 2 + (std::abs(image.h) + std::abs(image.v)) / kOne;
        ASSERT_LE(std::abs(via.h - back.h), slack) << text(m);
        ASSERT_LE(std::abs(via.v - back.v), slack) << text(m);

        FixedPoint vector = p;
        m.TransformVector(vector);
        m.InverseTransformVector(vector);
        // The limit is wider than for points because the forward vector mapping rounds twice,
        // leaving each coordinate up to one unit off. Inverse entries of up to 2 make that 2 + 2 =
        // 4, with one unit left for rounding on the way back.
        ASSERT_LE(std::abs(vector.h - p.h), 5) << text(m);
        ASSERT_LE(std::abs(vector.v - p.v), 5) << text(m);
    }
}

TEST(FixedMatrix, ExactInverses) {
    FixedMatrix m = matrix(2 * kOne, 0, 0, 4 * kOne, 10 * kOne, -8 * kOne);
    m.Invert();
    // The scales become 1/2 and 1/4, and the translation is negated and scaled by them: -10 / 2 =
    // -5 and 8 / 4 = 2.
    EXPECT_TRUE(same(m, matrix(0x8000, 0, 0, 0x4000, -5 * kOne, 2 * kOne))) << text(m);
    const FixedMatrix rotate = matrix(0, kOne, -kOne, 0, 3 * kOne, 0); // a quarter turn, then moved
    // This matrix maps (x, y) to (3 - y, x), so (3, 1) comes from (1, 0). The vector below skips
    // the 3: (0, 2) comes from (2, 0).
    FixedPoint p = FixedPoint::FromInt(3, 1);
    rotate.InverseTransformPoint(p);
    EXPECT_EQ(p, FixedPoint::FromInt(1, 0));
    p = FixedPoint::FromInt(0, 2);
    rotate.InverseTransformVector(p);
    EXPECT_EQ(p, FixedPoint::FromInt(2, 0));
}

TEST(FixedMatrix, SingularMatricesInvertToZeros) {
    const FixedMatrix singular[] = {matrix(0, 0, 0, 0, 5, 6),
                                    matrix(kOne, 2 * kOne, 2 * kOne, 4 * kOne, 7, 8),
                                    matrix(3, 0, 0, 0, kOne, kOne)};
    // The translations are nonzero so that the test sees them cleared too. The const inverse
    // mappings must give the same origin that the zeroed matrix would, for points and for vectors.
    for (const FixedMatrix& m : singular) {
        FixedMatrix inv = m;
        inv.Invert();
        EXPECT_TRUE(same(inv, matrix(0, 0, 0, 0, 0, 0))) << text(m) << " gave " << text(inv);
        FixedPoint p = FixedPoint::FromInt(9, -9);
        m.InverseTransformPoint(p);
        EXPECT_EQ(p, (FixedPoint{0, 0})) << text(m);
        p = FixedPoint::FromInt(9, -9);
        m.InverseTransformVector(p);
        EXPECT_EQ(p, (FixedPoint{0, 0})) << text(m);
    }
}

TEST(FixedMatrix, Rectangles) {
    const FixedMatrix rotate = matrix(0, kOne, -kOne, 0, 0, 0); // (x, y) -> (-y, x)
    const struct {
        const char* name;
        FixedMatrix m;
        LongRect in, out;
    } cases[] = {
        {"empty across is left alone", rotate, {10, 0, 5, 10}, {10, 0, 5, 10}},
        {"empty down is left alone", rotate, {0, 10, 10, 5}, {0, 10, 10, 5}},
        {"bounds start is left alone",
         rotate,
         {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
         {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
        {"quarter turn", rotate, {1, 2, 3, 5}, {-5, 1, -2, 3}},
        {"zero width: a mapped segment", rotate, {4, 0, 4, 6}, {-6, 4, 0, 4}},
        {"shear", matrix(kOne, 0, kOne, kOne, 0, 0), {0, 0, 10, 10}, {0, 0, 20, 10}},
        {"halving rounds corners", matrix(0x8000, 0, 0, 0x8000, 0, 0), {1, 3, 5, 7}, {0, 2, 2, 4}},
    };
    // The result is the box around the mapped corners: the shear sends (10, 10) to (20, 10), which
    // widens the box to 20. Halving the edges 1, 3, 5 and 7 gives 0.5, 1.5, 2.5 and 3.5, rounded
    // to 0, 2, 2 and 4. Equal opposite edges are still mapped; crossed ones mark an empty
    // rectangle, which must come back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LongRect r = c.in;
        c.m.TransformRect(r);
        EXPECT_TRUE(same(r, c.out)) << text(r);
    }
    LongRect r{-5 * kOne, 2 * kOne, 5 * kOne, 4 * kOne};
    matrix(2 * kOne, 0, 0, 2 * kOne, kOne, 0).InverseTransformRect(r);
    // Undoing the move and then the doubling gives (-5 - 1) / 2 = -3 and (5 - 1) / 2 = 2 across,
    // and 2 / 2 = 1 and 4 / 2 = 2 down.
    EXPECT_TRUE(same(r, (LongRect{-3 * kOne, kOne, 2 * kOne, 2 * kOne}))) << text(r);
    LongRect empty{5, 5, 4, 4};
    rotate.InverseTransformRect(empty);
    EXPECT_TRUE(same(empty, (LongRect{5, 5, 4, 4})));
}

TEST(FixedMatrix, DeterminantAndScaleFactor) {
    const struct {
        FixedMatrix m;
        double det;
        Fixed scale;
    } cases[] = {{matrix(2 * kOne, 0, 0, 2 * kOne, 9, 9), 4.0, 2 * kOne},
                 {matrix(0, kOne, -kOne, 0, 0, 0), 1.0, kOne},
                 {matrix(kOne, 0, 0, -kOne, 0, 0), 1.0, kOne}, // a flip: the absolute value
                 {matrix(kOne, 2 * kOne, 2 * kOne, 4 * kOne, 0, 0), 0.0, 0},
                 {matrix(3 * kOne, kOne, kOne, kOne, 0, 0), 2.0, 92682},
                 {matrix(0x8000, 0, 0, 1, 0, 0), 0.0, 0}}; // rne(0.5 / 65536) is 0
    // The scale factor is the square root of the determinant in 16.16: for a determinant of 2 it
    // is 1.41421 * 65536 = 92681.9, rounded to 92682. In the last case the product is rounded to
    // 16.16 before the root is taken; unrounded, it would give a scale of about 181 instead of 0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.m.Determinant(), c.det) << text(c.m);
        EXPECT_EQ(c.m.ScaleFactor(), c.scale) << text(c.m);
    }
}

TEST(TransformParamsOps, IdentityAndKinds) {
    TransformParams p{};
    p.SetIdentity();
    EXPECT_TRUE(p.IsSimilarity());
    EXPECT_TRUE(p.IsTranslation());
    FixedMatrix m{};
    m.FromParams(p);
    EXPECT_TRUE(same(m, matrix(kOne, 0, 0, kOne, 0, 0))) << text(m);

    // The initializers run: two flips, scale_x, scale_y, skew, uniform scale, angle, translation.
    // A similarity may move, turn and scale evenly; a translation may only move. The skew of 1e-9
    // shows that even a tiny departure disqualifies a record.
    const struct {
        const char* name;
        TransformParams params;
        bool similarity, translation;
    } kinds[] = {
        {"moved", {0, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 5.0, 6.0}, true, true},
        {"turned", {0, 0, 1.0, 1.0, 0.0, 1.0, 0.5, 0.0, 0.0}, true, false},
        {"scaled", {0, 0, 1.0, 1.0, 0.0, 2.0, 0.0, 0.0, 0.0}, true, false},
        {"flipped", {1, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0}, false, false},
        {"flipped vertically", {0, 1, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0}, false, false},
        {"stretched", {0, 0, 1.0, 1.5, 0.0, 1.0, 0.0, 0.0, 0.0}, false, false},
        {"skewed", {0, 0, 1.0, 1.0, 1e-9, 1.0, 0.0, 0.0, 0.0}, false, false},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(k.params.IsSimilarity(), k.similarity) << k.name;
        EXPECT_EQ(k.params.IsTranslation(), k.translation) << k.name;
    }
}

TEST(TransformParamsOps, MatrixAgreesWithTheMapping) {
    TransformParams p{};
    p.Set(0, 1, 1.25, 0.75, 0.2, 2.0, 0.3, 12.5, -3.0);
    FixedMatrix m{};
    m.FromParams(p);
    // The expected entries compose the flip, the separate scales, the skew, the turn, the uniform
    // scale and the translation. The leading minus in c and d comes from the vertical flip; the
    // one in b belongs to the turn.
    const double cs = std::cos(0.3), sn = std::sin(0.3);
    EXPECT_EQ(m.a, static_cast<Fixed>(std::nearbyint(2.0 * cs * 1.25 * 65536.0)));
    EXPECT_EQ(m.b, static_cast<Fixed>(std::nearbyint(-2.0 * sn * 1.25 * 65536.0)));
    EXPECT_EQ(m.c, static_cast<Fixed>(std::nearbyint(-2.0 * 0.75 * (sn + 0.2 * cs) * 65536.0)));
    EXPECT_EQ(m.d, static_cast<Fixed>(std::nearbyint(-2.0 * 0.75 * (cs - 0.2 * sn) * 65536.0)));
    EXPECT_EQ(m.tx, 12 * kOne + 0x8000);
    EXPECT_EQ(m.ty, -3 * kOne);

    const double points[][2] = {{0, 0}, {1, 0}, {0, 1}, {-7.5, 3.25}, {100, -40}};
    for (const auto& q : points) {
        double x = q[0], y = q[1];
        p.MapPoint(x, y);
        FixedPoint f{static_cast<Fixed>(q[0] * 65536), static_cast<Fixed>(q[1] * 65536)};
        m.TransformPoint(f);
        // The tolerance covers the rounded matrix entries: half a unit each over coordinates of
        // 100 and 40 adds up to 70 / 65536, about 0.0011, before the final rounding.
        EXPECT_NEAR(f.h / 65536.0, x, 2e-3) << q[0] << ", " << q[1];
        EXPECT_NEAR(f.v / 65536.0, y, 2e-3) << q[0] << ", " << q[1];
        double vx = q[0], vy = q[1];
        p.MapVector(vx, vy);
        // A vector is mapped like a point but without the translation, so the two results differ
        // by exactly the 12.5 and -3.0 set above, apart from floating-point error.
        EXPECT_NEAR(vx, x - 12.5, 1e-12);
        EXPECT_NEAR(vy, y + 3.0, 1e-12);
    }
    // A horizontal flip negates x before the mapping.
    TransformParams flip{};
    flip.Set(1, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0);
    double x = 2.0, y = 3.0;
    flip.MapPoint(x, y);
    EXPECT_EQ(x, -2.0);
    EXPECT_EQ(y, 3.0);
}

TEST(TransformParamsOps, MatrixGivesItsPartsBack) {
    // These records keep scale_x at 1 and no horizontal flip because a matrix cannot tell such
    // parts from others: a horizontal flip equals a vertical one with a half turn, and scale_x can
    // be folded into the uniform scale. The quarter turns round a to 0, so the angle must be found
    // without dividing by a.
    const TransformParams cases[] = {
        {0, 0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0},
        {0, 0, 1.0, 1.5, 0.25, 2.0, 0.3, 12.5, -3.0},
        {0, 1, 1.0, 0.75, -0.4, 0.5, -2.0, 1.0, 2.0},
        {0, 0, 1.0, 1.0, 0.0, 3.0, std::numbers::pi / 2, 0, 0},
        {0, 0, 1.0, 2.0, 0.5, 1.0, std::numbers::pi / 2, 0, 0},
    };
    for (const TransformParams& want : cases) {
        FixedMatrix m{};
        m.FromParams(want);
        TransformParams got{};
        m.ToParams(got);
        SCOPED_TRACE(text(m));
        EXPECT_EQ(got.flip_horizontal, 0);
        EXPECT_EQ(got.flip_vertical, want.flip_vertical);
        EXPECT_EQ(got.scale_x, 1.0);
        EXPECT_NEAR(got.scale_y, want.scale_y, 1e-4);
        EXPECT_NEAR(got.skew, want.skew, 1e-4);
        EXPECT_NEAR(got.uniform_scale, want.uniform_scale, 1e-4);
        EXPECT_NEAR(got.angle, want.angle, 1e-4);
        EXPECT_NEAR(got.tx, want.tx, 1e-4);
        EXPECT_NEAR(got.ty, want.ty, 1e-4);
    }
    // A first column of zero stops the decomposition after the translation.
    TransformParams got{};
    // Nonzero values go in first, so the zeros expected below must have been written by ToParams
    // and cannot be left over from initialization.
    got.Set(1, 1, 9, 9, 9, 9, 9, 9, 9);
    matrix(0, 0, kOne, kOne, 3 * kOne, kOne / 2).ToParams(got);
    EXPECT_EQ(got.flip_horizontal, 0);
    EXPECT_EQ(got.flip_vertical, 0);
    EXPECT_EQ(got.uniform_scale, 0.0);
    EXPECT_EQ(got.tx, 3.0);
    EXPECT_EQ(got.ty, 0.5);
    // A skew below a millionth is stored as none.
    matrix(kOne, 0, 0, kOne, 0, 0).ToParams(got);
    EXPECT_EQ(got.skew, 0.0);
    EXPECT_EQ(got.angle, 0.0);
}

} // namespace
