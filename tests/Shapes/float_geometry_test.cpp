// Float points, rectangles and transforms: the accumulator, empty rectangles left alone, conversions
// to and from 16.16, the inverse of a singular transform and the length scale of a mirrored one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Base/fixed_affine_record.h"
#include "Base/long_rect.h"
#include "Shapes/float_geometry.h"
#include "support/float_rect_check.h"

namespace {

// 1.0 in 16.16 fixed point.
constexpr int32_t kOne = 65536;

// Copying the bytes reads the float's pattern without breaking the aliasing rules, as a pointer
// cast would.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(FloatGeometry, TheEmptyAccumulatorGrowsIntoWhatItIsGiven) {
    // The two patterns differ only in the sign bit: x0 is a huge positive number and x1 its
    // negative. Taking minimum and maximum against them therefore yields the other operand, and a
    // union needs no special first step.
    EXPECT_EQ(bits(empty_float_rect.x0), 0x7E967699u);
    EXPECT_EQ(bits(empty_float_rect.x1), 0xFE967699u);
    EXPECT_TRUE(float_rect_is_empty(empty_float_rect));

    float_rect r = empty_float_rect;
    union_float_rect(r, {1, 2, 3, 4});
    expect_float_rect(r, 1, 2, 3, 4);
    union_float_rect(r, empty_float_rect);
    expect_float_rect(r, 1, 2, 3, 4);
    // The point (-2, 10) pulls x0 from 1 to -2 and pushes y1 from 4 to 10; the other two sides
    // already enclose it.
    union_float_rect_fixed_point(r, {-2 * kOne, 10 * kOne});
    expect_float_rect(r, -2, 2, 3, 10);

    // Equal sides are not empty. Only a side that has crossed its opposite makes a rectangle
    // empty, so a single point counts as content.
    float_rect point{5, 5, 5, 5};
    EXPECT_FALSE(float_rect_is_empty(point));
    EXPECT_EQ(float_rect_width(point), 0.0f);

    // The larger of the low sides and the smaller of the high sides remain: x from max(0, 5) to
    // min(10, 20), y from max(0, -5) to min(10, 4).
    float_rect meet{0, 0, 10, 10};
    intersect_float_rect(meet, {5, -5, 20, 4});
    expect_float_rect(meet, 5, 0, 10, 4);
    intersect_float_rect(meet, {20, 20, 30, 30});
    EXPECT_TRUE(float_rect_is_empty(meet));
}

// Offsets, insets and mappings leave an empty rectangle exactly as it was.
TEST(FloatGeometry, EmptyRectanglesStayUnchanged) {
    // Crossed on both axes, on x alone and on y alone: one crossed axis is enough.
    const float_rect empties[] = {empty_float_rect, {5, 0, 3, 10}, {0, 9, 10, 2}};
    const float_affine turn{0, 1, -1, 0, 7, 7};
    for (const float_rect& e : empties) {
        float_rect r = e;
        // Without the early exit an outset could bring an empty rectangle to life: {5, 0, 3, 10}
        // grown by 100 would run from -95 to 103 in x.
        offset_float_rect(r, {3, 4});
        inset_float_rect(r, -100, -100);
        inset_float_rect_fixed(r, -kOne, -kOne);
        transform_float_rect(turn, r);
        transform_float_rect_inverse(turn, r);
        expect_float_rect(r, e.x0, e.y0, e.x1, e.y1);
        // The width is 0 and not the difference of the sides, which for {5, 0, 3, 10} would be -2.
        EXPECT_EQ(float_rect_width(r), 0.0f);
        EXPECT_EQ(float_rect_height(r), 0.0f);
    }
    float_rect r{0, 0, 4, 4};
    // An inset may itself empty a rectangle: x0 becomes 3 and x1 becomes 1.
    inset_float_rect(r, 3, 1);
    EXPECT_TRUE(float_rect_is_empty(r));
    float_rect grown{0, 0, 4, 4};
    inset_float_rect_fixed(grown, -kOne / 2, -kOne);
    expect_float_rect(grown, -0.5f, -1, 4.5f, 5);
}

TEST(FloatGeometry, RectanglesConvertToWholePixelsOutwards) {
    LongRect out;
    // Left and top round down, right and bottom round up, so the result covers the whole source:
    // -0.5 goes to -1 and 3.25 to 4, while 2.0 stays.
    float_rect_to_long_rect({0.5f, -0.5f, 2.0f, 3.25f}, out);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.top, -1);
    EXPECT_EQ(out.right, 2);
    EXPECT_EQ(out.bottom, 4);
    // Each side is kept to 16 bits, sign-extended.
    float_rect_to_long_rect({40000.0f, 0, 40001.0f, 1}, out);
    EXPECT_EQ(out.left, 40000 - 65536);

    float_rect back;
    // Left 5 lies beyond right 4. The result is the standard empty rectangle and not the crossed
    // sides, so it can serve as the start of a union.
    float_rect_from_long_rect(back, LongRect{5, 0, 4, 10});
    EXPECT_TRUE(float_rect_is_empty(back));
    expect_float_rect(back, empty_float_rect.x0, empty_float_rect.y0, empty_float_rect.x1,
                      empty_float_rect.y1);
    float_rect_from_long_rect(back, LongRect{1, 2, 3, 4});
    expect_float_rect(back, 1, 2, 3, 4);
}

TEST(FloatGeometry, CornersInOrderAndInSixteenSixteen) {
    // y1 lies just below zero and so above y0 = 2. The corners are still handed out from the
    // stored sides, clockwise on screen from (x0, y0), with no check for emptiness.
    const float_rect r{1, 2, 3.5f, -1.7f / kOne};
    float_point c[4];
    float_rect_corners(r, c);
    const float_point want[4] = {{1, 2}, {3.5f, 2}, {3.5f, r.y1}, {1, r.y1}};
    FixedPoint f[4];
    float_rect_corners_fixed(r, f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].x, want[i].x) << i;
        EXPECT_EQ(c[i].y, want[i].y) << i;
    }
    EXPECT_EQ(f[1].h, 3 * kOne + kOne / 2);
    // value x 65536 + 0.5 truncated toward zero: -1.7 / 65536 gives -1, not -2.
    EXPECT_EQ(f[2].v, -1);

    float_rect s{0, 0, 0, 0};
    // Each setter replaces just the two sides that meet at its corner, so later calls override
    // earlier ones: x1 goes from 4 to 6 and y1 from 5 to 8.
    set_float_rect_bottom_right(s, {4, 5});
    set_float_rect_top_right_fixed(s, {6 * kOne, -kOne});
    set_float_rect_bottom_left(s, {-2, 8});
    expect_float_rect(s, -2, -1, 6, 8);
}

TEST(FloatGeometry, FixedConversions) {
    int32_t out[6];
    float_affine_to_fixed({1.0f, -1.0f, 0.5f, -2.5f, 0.0f, -1.7f / kOne}, out);
    // Adding 0.5 and truncating toward zero moves exact negative values up by one unit: -65536 +
    // 0.5 truncates to -65535, and -163840 + 0.5 to -163839.
    const int32_t want[6] = {65536, -65535, 32768, -163839, 0, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], want[i]) << i;

    // Identity, translation (10, 20) and origin (3, 4): the origin folds into the translation.
    float_affine m;
    // Mapping p gives p - origin + translation here, so tx = 10 - 3 and ty = 20 - 4.
    float_affine_from_fixed(m, FixedAffine{kOne, 0, 0, kOne, 10 * kOne, 20 * kOne, 3 * kOne, 4 * kOne});
    EXPECT_EQ(m.tx, 7.0f);
    EXPECT_EQ(m.ty, 16.0f);
    FixedPoint p{5 * kOne, 6 * kOne};
    apply_float_affine_fixed(m, p);
    EXPECT_EQ(p.h, 12 * kOne);
    EXPECT_EQ(p.v, 22 * kOne);
    apply_float_affine_inverse_fixed(m, p);
    EXPECT_EQ(p.h, 5 * kOne);
    EXPECT_EQ(p.v, 6 * kOne);

    // The shift by (1, -1) turns the translation into (8, 15).
    translate_float_affine_fixed(m, {kOne, -kOne});
    float_point q;
    float_point_from_fixed(q, {kOne / 4, -kOne});
    EXPECT_EQ(q.x, 0.25f);
    // The call maps q in place and also returns it, so the check of q.y below already sees the
    // mapped point: -1 + 15 = 14.
    EXPECT_EQ(apply_float_affine(m, q).x, 8.25f);
    EXPECT_EQ(q.y, 14.0f);
}

TEST(FloatGeometry, InverseMappings) {
    // The determinant is 0, so no inverse exists. The answer is the origin for each point, where a
    // division would give infinities or NaN.
    const float_affine singular{0, 0, 0, 0, 5, 5};
    for (float_point p : {float_point{0, 0}, float_point{3, -9}, float_point{1e6f, 2}}) {
        apply_float_affine_inverse(singular, p);
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
    const float_affine m{2, 0, 0, 4, 10, 20};
    float_point p{3, 5};
    // The inner call returns a reference to p, so both mappings work on the same point: (3, 5)
    // goes to (16, 40) and back.
    apply_float_affine_inverse(m, apply_float_affine(m, p));
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 5);
    float_point v{3, 5};
    // The linear forms leave out the translation, as suits a distance or direction: (3, 5) becomes
    // (6, 20).
    apply_float_affine_linear(m, v);
    EXPECT_EQ(v.x, 6);
    EXPECT_EQ(v.y, 20);
    apply_float_affine_inverse_linear(m, v);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 5);

    float_rect r{0, 0, 1, 2};
    // This matrix sends (x, y) to (-y, x), so x spans -2 to 0 and y spans 0 to 1. A quarter turn
    // keeps the sides on the axes, which is why the inverse recovers the rectangle exactly.
    transform_float_rect({0, 1, -1, 0, 0, 0}, r);
    expect_float_rect(r, -2, 0, 0, 1);
    transform_float_rect_inverse({0, 1, -1, 0, 0, 0}, r);
    expect_float_rect(r, 0, 0, 1, 2);
}

// The length scale of every transform is a number: mirrored ones give their size, not NaN.
TEST(FloatGeometry, ScaleIsTheRootOfTheDeterminantsSize) {
    // The scale is sqrt(|ad - bc|). With unequal axes it is their geometric mean: 1 and -4 give
    // sqrt(4) = 2.
    const struct {
        float_affine m;
        float scale;
    } cases[] = {
        {{2, 0, 0, 2, 9, 9}, 2},  {{-2, 0, 0, 2, 0, 0}, 2}, {{0, 3, 3, 0, 0, 0}, 3},
        {{1, 0, 0, -4, 0, 0}, 2}, {{0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const float s = float_affine_scale(c.m);
        EXPECT_FALSE(std::isnan(s));
        EXPECT_FLOAT_EQ(s, c.scale);
    }
}

TEST(FloatGeometry, ScalingAboutAPointAndConcatenation) {
    float_affine m{1, 0, 0, 1, 10, 0};
    float_point centre{20, 20};
    scale_float_affine_about(m, 2, centre);
    float_point p{0, 0};
    // (0, 0) went to (10, 0) and is then scaled by 2 about (20, 20).
    apply_float_affine(m, p);
    // 20 + 2 x (10 - 20) = 0 and 20 + 2 x (0 - 20) = -20. The scaling is applied after what the
    // matrix already did.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, -20);
    scale_float_affine_about_fixed(m, kOne / 2, {20 * kOne, 20 * kOne});
    float_point back{0, 0};
    apply_float_affine(m, back);
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.y, 0);

    float_affine outer{0, 1, -1, 0, 5, 0};
    const float_affine inner{2, 0, 0, 3, 1, 1};
    // The result lands in outer and applies inner first: (1, 1) goes to (3, 4) and then to (1, 3).
    // As outer is overwritten, its former matrix is spelled out again below.
    concat_float_affine(outer, inner);
    float_point q{1, 1}, step{1, 1};
    apply_float_affine(outer, q);
    apply_float_affine(inner, step);
    apply_float_affine({0, 1, -1, 0, 5, 0}, step);
    EXPECT_EQ(q.x, step.x);
    EXPECT_EQ(q.y, step.y);
}

TEST(FloatGeometry, TransformParamsBuildTheirMatrix) {
    // The skew is scaled along with the rest: 0.5 x 2 gives c = 1. A flip negates its own axis, so
    // sy = 3 becomes d = -3. A positive angle gives b = -sin, the opposite turn to the matrix {0,
    // 1, -1, 0}.
    const struct {
        uint8_t flip_h, flip_v;
        double sx, sy, skew, scale, angle;
        float_affine m;
    } cases[] = {
        {0, 0, 1, 1, 0, 1, 0, {1, 0, 0, 1, 3, 4}},         {1, 0, 1, 1, 0, 1, 0, {-1, 0, 0, 1, 3, 4}},
        {0, 1, 2, 3, 0, 1, 0, {2, 0, 0, -3, 3, 4}},        {0, 0, 1, 1, 0.5, 2, 0, {2, 0, 1, 2, 3, 4}},
        {0, 0, 1, 1, 0, 1, M_PI / 2, {0, -1, 1, 0, 3, 4}},
    };
    for (const auto& c : cases) {
        transform_params p;
        init_transform_params(p, c.flip_h, c.flip_v, c.sx, c.sy, c.skew, c.scale, c.angle, {3, 4});
        float_affine m;
        params_to_matrix(p, m);
        // The slack is needed because M_PI / 2 is rounded and its cosine is not exactly 0. The
        // translation passes through no trigonometry and is compared exactly.
        EXPECT_NEAR(m.a, c.m.a, 1e-6);
        EXPECT_NEAR(m.b, c.m.b, 1e-6);
        EXPECT_NEAR(m.c, c.m.c, 1e-6);
        EXPECT_NEAR(m.d, c.m.d, 1e-6);
        EXPECT_EQ(m.tx, 3);
        EXPECT_EQ(m.ty, 4);
    }
}

} // namespace
