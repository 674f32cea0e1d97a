// The kit's 16.16 points and the 16.16 LongRect operations: exact values of the rounding rule (products
// to nearest, ties to even) and long-double references over seeded operands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Base/long_rect.h"
#include "DrawKit/fixed_geometry.h"
#include "fixed_reference.h"
#include "support/long_rect_check.h"

namespace {

// Checks 16.16 point and rectangle arithmetic first on small tables of exact values, then on
// seeded operands against the long-double references. Bare integers in the tables are raw units of
// 1/65536, so {5, -7} is a tiny vector, while values times kOne are whole numbers. Many operations
// come both in place and with an output argument, and the tests use both forms since they must
// agree. Products round to nearest with ties to even, and where several products are summed it
// matters whether each is rounded or just the total.
constexpr Fixed kOne = 0x10000;

// The argument is evaluated once, so a call that changes something may be passed. A braced point
// needs parentheses around it, because the preprocessor splits arguments at commas inside braces.
#define EXPECT_POINT(actual, eh, ev)                                                                         \
    do {                                                                                                     \
        const FixedPoint point_ = (actual);                                                                  \
        EXPECT_EQ(point_.h, (eh));                                                                           \
        EXPECT_EQ(point_.v, (ev));                                                                           \
    } while (0)

TEST(FixedPointOps, SumsDifferencesAndNegation) {
    EXPECT_POINT(FixedPoint::FromInt(3, -2), 3 * kOne, -2 * kOne);
    // -32768 is the lowest whole number 16.16 can hold, and its raw value is exactly INT32_MIN.
    EXPECT_POINT(FixedPoint::FromInt(-32768, 32767), INT32_MIN, 32767 * kOne);
    FixedPoint p{5, -7};
    p.Add(FixedPoint{10, 20});
    EXPECT_POINT(p, 15, 13);
    p.Subtract(FixedPoint{16, 13});
    EXPECT_POINT(p, -1, 0);
    FixedPoint out{};
    // The operations with an output return a reference to it, so the address is compared as well
    // as the value.
    EXPECT_EQ(&fixed_point_sum(out, FixedPoint{1, 2}, FixedPoint{30, 40}), &out);
    EXPECT_POINT(out, 31, 42);
    // The second point is taken from the first: 1 - 30 = -29.
    EXPECT_EQ(&fixed_point_difference(out, FixedPoint{1, 2}, FixedPoint{30, 40}), &out);
    EXPECT_POINT(out, -29, -38);
    EXPECT_EQ(&(FixedPoint{4, -9}.Negated(out)), &out);
    EXPECT_POINT(out, -4, 9);
    // Adds wrap at 32 bits.
    p = FixedPoint{INT32_MAX, INT32_MIN};
    p.Add(FixedPoint{1, -1});
    EXPECT_POINT(p, INT32_MIN, INT32_MAX);
}

TEST(FixedPointOps, Equality) {
    EXPECT_TRUE((FixedPoint{1, 2}.Equals(FixedPoint{1, 2})));
    EXPECT_FALSE((FixedPoint{1, 2}.Equals(FixedPoint{2, 1})));
    EXPECT_TRUE((FixedPoint{1, 2} == FixedPoint{1, 2}));
    EXPECT_TRUE((FixedPoint{1, 2} != FixedPoint{1, 3}));
}

// By 1.5 the raw values 1, 3 and 5 become 1.5, 4.5 and 7.5, all ties, and go to 2, 4 and 8.
// Rounding halves up would give 5 for the second, so these cases tell the two rules apart.
TEST(FixedPointOps, ScaleRoundsToEven) {
    const struct {
        Fixed s, h, h_out;
    } cases[] = {{0x18000, 1, 2},   {0x18000, 3, 4},   {0x18000, 5, 8},
                 {0x18000, -1, -2}, {0x18000, -3, -4}, {0x8000, 1, 0},
                 {0x8000, 3, 2},    {0x8000, -1, 0},   {2 * kOne, kOne, 2 * kOne},
                 {-kOne, 7, -7},    {0x4000, 6, 2}};
    for (const auto& c : cases) {
        FixedPoint p{c.h, c.h};
        p.Scale(c.s);
        EXPECT_POINT(p, c.h_out, c.h_out);
        FixedPoint out{};
        EXPECT_EQ(&(FixedPoint{c.h, 0}.Scale(c.s, out)), &out);
        EXPECT_POINT(out, c.h_out, 0);
    }
}

TEST(FixedPointOps, DivideCarriesTheReciprocalsRounding) {
    FixedPoint p = FixedPoint::FromInt(3, -3);
    // The division multiplies by the rounded reciprocal: 3 * 21845 = 65535, one unit short of 1.0.
    p.Divide(3 * kOne); // 1/3 rounds to 21845 / 65536 first
    EXPECT_POINT(p, 65535, -65535);
    p = FixedPoint{3, 5};
    p.Divide(2 * kOne); // by 0.5: 1.5 and 2.5 go to even
    EXPECT_POINT(p, 2, 2);
    p = FixedPoint{12, -34};
    // Dividing by zero leaves the point as it is, and the form with an output hands back an
    // unchanged copy.
    p.Divide(0);
    EXPECT_POINT(p, 12, -34);
    FixedPoint out{1, 1};
    EXPECT_EQ(&p.Divide(0, out), &out);
    EXPECT_POINT(out, 12, -34);
    p.Divide(-kOne, out);
    EXPECT_POINT(out, -12, 34);
    EXPECT_POINT(p, 12, -34);
}

TEST(FixedPointOps, LengthsAndNormal) {
    // fixed_hypot works on raw values, so 3 and 4 give 5 whatever the scale.
    EXPECT_EQ(fixed_hypot(3, 4), 5);
    EXPECT_EQ((FixedPoint::FromInt(3, 4).Length()), 5 * kOne);
    EXPECT_EQ((FixedPoint{1, 1}.Length()), 1); // sqrt(2) rounds to 1
    EXPECT_EQ((FixedPoint::FromInt(2, 3).LengthSquared()), 13 * kOne);
    // Each square is 0x4000 raw, which is 0.25, and the sum is 0x8000.
    EXPECT_EQ((FixedPoint{0x8000, 0x8000}.LengthSquared()), 0x8000); // 0.25 + 0.25
    EXPECT_EQ((FixedPoint{1, 1}.LengthSquared()), 0);                // each square rounded on its own
    EXPECT_EQ((FixedPoint{0xB505, 0}.LengthSquared()), reference_product(0xB505, 0xB505));

    // 3/5 and 4/5 of 65536 are 39321.6 and 52428.8, hence 39322 and 52429. The raw vector {-3, 4}
    // gives the same sizes as one of whole units, so tiny vectors keep their direction. The zero
    // vector has none and stays zero.
    const struct {
        FixedPoint in;
        Fixed h, v;
    } normals[] = {{{5 * kOne, 0}, kOne, 0}, {{-3, 0}, -kOne, 0},
                   {{0, 7}, 0, kOne},        {{0, -kOne}, 0, -kOne},
                   {{0, 0}, 0, 0},           {{3 * kOne, 4 * kOne}, 39322, 52429},
                   {{-3, 4}, -39322, 52429}, {{kOne, kOne}, 46341, 46341}};
    for (const auto& c : normals) {
        FixedPoint p = c.in;
        p.Normalize();
        EXPECT_POINT(p, c.h, c.v);
    }
}

// The cross product subtracts in full precision before rounding. Here 98304 - 32768 = 65536 raw,
// which is 1 unit; rounding the two products first would give 2 - 0.
TEST(FixedPointOps, DotRoundsEachProductCrossRoundsOnce) {
    // (1.5 * 1/65536) - (1/65536 * 0.5): separately 2 - 0, once 1.
    EXPECT_EQ(fixed_point_cross(FixedPoint{0x18000, 1}, FixedPoint{0x8000, 1}), 1);
    EXPECT_EQ(fixed_point_dot(FixedPoint{0x18000, 1}, FixedPoint{1, -0x8000}), 2);
    EXPECT_EQ(fixed_point_cross(FixedPoint::FromInt(1, 0), FixedPoint::FromInt(0, 1)), kOne);
    EXPECT_EQ(fixed_point_cross(FixedPoint{0x8000, 0}, FixedPoint{0, 1}), 0);
    // 0.5 * 3 units is 1.5, a tie that goes to the even 2, while the 0.5 of the line before goes
    // to 0.
    EXPECT_EQ(fixed_point_cross(FixedPoint{0x8000, 0}, FixedPoint{0, 3}), 2);
    // The extremes: the difference needs 64 bits.
    EXPECT_EQ(fixed_point_cross(FixedPoint{INT32_MIN, INT32_MIN}, FixedPoint{INT32_MIN, INT32_MAX}),
              reference_round(static_cast<long double>(INT32_MIN) * INT32_MAX -
                              static_cast<long double>(INT32_MIN) * INT32_MIN));

    Operands r(31);
    for (int i = 0; i < 50000; ++i) {
        const FixedPoint p{r.next(), r.next()}, q{r.next(), r.next()};
        // Each product is rounded before the addition, and the sum wraps at 32 bits, so the
        // reference has to do the same in the same order.
        ASSERT_EQ(fixed_point_dot(p, q),
                  wrapped_sum(reference_product(p.h, q.h), reference_product(p.v, q.v)));
        ASSERT_EQ(fixed_point_cross(p, q),
                  reference_round(static_cast<long double>(p.h) * q.v - static_cast<long double>(p.v) * q.h));
        // Scale works on a copy because p is still needed for the squared length below.
        FixedPoint s = p;
        const Fixed k = r.next();
        s.Scale(k);
        ASSERT_EQ(s.h, reference_product(k, p.h));
        ASSERT_EQ(s.v, reference_product(k, p.v));
        ASSERT_EQ(p.LengthSquared(), wrapped_sum(reference_product(p.h, p.h), reference_product(p.v, p.v)));
    }
}

TEST(FixedPointOps, FloatConversions) {
    float out[2] = {};
    fixed_point_to_float(FixedPoint{0x18000, -0x4000}, out);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -0.25f);
    fixed_point_to_float(FixedPoint{0x7fffffff, 1}, out);
    EXPECT_EQ(out[0], 32768.0f); // nearest float to just below 32768
    EXPECT_EQ(out[1], 1.0f / 65536.0f);

    // The expected values follow from adding half a unit and then cutting towards zero: 1.7 units
    // become 2.2 and give 2, -1.7 become -1.2 and give -1. So -2.5, which is -163840 units, gives
    // -163839. A value below the 16.16 range gives INT32_MIN.
    const struct {
        float in;
        Fixed out;
    } cases[] = {{-0.5f / 65536.0f, 0},
                 {0.5f / 65536.0f, 1},
                 {-1.7f / 65536.0f, -1},
                 {1.7f / 65536.0f, 2},
                 {1.25f, 81920},
                 {-2.5f, -163839},
                 {0.0f, 0},
                 {-40000.0f, INT32_MIN}};
    for (const auto& c : cases) {
        // One coordinate is tested at a time with the other at zero, so a mix-up of h and v would
        // show.
        EXPECT_EQ(float_to_fixed_point(c.in, 0.0f).h, c.out) << c.in;
        EXPECT_EQ(float_to_fixed_point(0.0f, c.in).v, c.out) << c.in;
    }
}

// Left and top round down, right and bottom round up, so the whole-pixel rectangle covers the
// fixed one: 1.5 to 2.5 becomes 1 to 3, and -1.5 to -0.5 becomes -2 to 0. In the wrapping case
// 0x7fff0001 + 0xffff reaches 0x80000000, which reads as -32768.
TEST(KitLongRectFixed, FixedToIntCoversTheRect) {
    const struct {
        const char* name;
        LongRect in, out;
    } cases[] = {
        {"halves", {0x18000, 0x10000, 0x28000, 0x20000}, {1, 1, 3, 2}},
        {"whole pixels stay", {2 * kOne, 3 * kOne, 4 * kOne, 5 * kOne}, {2, 3, 4, 5}},
        {"just past", {2 * kOne + 1, 3 * kOne - 1, 4 * kOne + 1, 5 * kOne - 1}, {2, 2, 5, 5}},
        {"negative", {-0x18000, -0x4000, -0x8000, 0}, {-2, -1, 0, 0}},
        {"empty bounds start", {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, {32767, 32767, -32768, -32768}},
        // The round-up add wraps and every result is cut to 16 bits.
        {"wrapping up", {0x7fff0000, 0, 0x7fff0001, 0x7fff0000}, {32767, 0, -32768, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LongRect out{};
        c.in.FixedToInt(out);
        EXPECT_RECT(out, c.out);
        // The output may be the rectangle itself, and the result must not change for it.
        LongRect self = c.in;
        self.FixedToInt(self);
        EXPECT_RECT(self, c.out);
    }
}

TEST(KitLongRectFixed, IntToFixed) {
    LongRect r{};
    r.IntToFixed(LongRect{1, -2, 3, 4});
    EXPECT_RECT(r, (LongRect{kOne, -2 * kOne, 3 * kOne, 4 * kOne}));
    r.IntToFixed(LongRect{5, 0, 5, 0}); // zero size is not empty
    EXPECT_RECT(r, (LongRect{5 * kOne, 0, 5 * kOne, 0}));
    // One reversed axis is enough to make the rectangle empty, here right 4 below left 5. The
    // result is then the empty bounds start and not the scaled sides.
    r.IntToFixed(LongRect{5, 0, 4, 10});
    EXPECT_RECT(r, (LongRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
    r = LongRect{-1, -1, 1, 1};
    r.IntToFixed(r);
    EXPECT_RECT(r, (LongRect{-kOne, -kOne, kOne, kOne}));
}

TEST(KitLongRectFixed, ScaleByTwelveMultipliesOtherScalesRound) {
    LongRect r{1, 2, 3, 0x8000};
    r.Scale(0xC0000);
    EXPECT_RECT(r, (LongRect{12, 24, 36, 12 * 0x8000}));
    r = LongRect{1, 0x8000, 65536, 0x18000};
    // 0x8000 times this scale is 393215.5 and goes up to 393216, whereas 0x18000 gives 1179646.5
    // and goes down to 1179646; both land on the even neighbour.
    r.Scale(0xBFFFF); // 11.99998: each value rounded, ties to even
    EXPECT_RECT(r, (LongRect{12, 393216, 0xBFFFF, 1179646}));
    // An empty rectangle is left as it is.
    r = LongRect{10, 0, 5, 10};
    r.Scale(0xC0000);
    EXPECT_RECT(r, (LongRect{10, 0, 5, 10}));
    r.Scale(3 * kOne);
    EXPECT_RECT(r, (LongRect{10, 0, 5, 10}));

    Operands o(5);
    for (int i = 0; i < 20000; ++i) {
        // Right and bottom are built around 1 << 24, well above the 1 << 23 bound given for left
        // and top, so the rectangle is not empty. Scale would leave an empty one unscaled and the
        // reference would not match.
        const LongRect in{o.within(1 << 23), o.within(1 << 23), (1 << 24) + o.within(1 << 20),
                          (1 << 24) + o.within(1 << 20)};
        const Fixed s = o.next();
        LongRect got = in;
        got.Scale(s);
        const LongRect want{reference_product(s, in.left), reference_product(s, in.top),
                            reference_product(s, in.right), reference_product(s, in.bottom)};
        ASSERT_TRUE(same(got, want)) << text(in) << " by " << s;
    }
}

TEST(KitLongRectFixed, WidthHeightAndByteSwap) {
    // A rectangle reversed on one axis has neither width nor height: {10, 0, 5, 10} gives 0 and 0
    // although top and bottom are 10 apart. Zero width alone does not count as empty, so {5, 5, 5,
    // 9} still has height 4.
    const struct {
        LongRect r;
        int32_t width, height;
    } cases[] = {{{0, 0, 10, 20}, 10, 20},
                 {{5, 5, 5, 9}, 0, 4},
                 {{10, 0, 5, 10}, 0, 0},
                 {{0, 10, 10, 5}, 0, 0},
                 {{-7, -7, -2, 3}, 5, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.r.Width(), c.width) << text(c.r);
        EXPECT_EQ(c.r.Height(), c.height) << text(c.r);
    }
    LongRect r{0x11223344, 0x01, static_cast<int32_t>(0x80000000u), -2};
    // The bytes are reversed within each side and the sides keep their places: -2 is 0xfffffffe
    // and becomes 0xfeffffff.
    r.SwapBytes();
    EXPECT_RECT(r, (LongRect{0x44332211, 0x01000000, 0x80, static_cast<int32_t>(0xfeffffffu)}));
}

} // namespace
